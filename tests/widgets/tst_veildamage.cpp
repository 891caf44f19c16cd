#include "Sandbox.h"
#include "TestMain.h"
#include "VeilInput.h"

#include "gui/veil/WinTransp.h"

#include <QPaintEvent>
#include <QScreen>

using veiltest::dragTo;
using veiltest::press;
using veiltest::release;
using veiltest::settle;

// How much of the veil each repaint covers: a drag repaints the shape's old and new boxes, the
// system's own repaints cover what it asks; and what the window shows stays what a whole
// repaint shows.

namespace {

WinTransp &veil() { return veiltest::veil(); }

// The regions of the paint events the veil receives.
class PaintRegions : public QObject {
public:
    explicit PaintRegions(QWidget &w) { w.installEventFilter(this); }
    QList<QRegion> regions;

    // The regions painted since the last call.
    QList<QRegion> take() { return std::exchange(regions, {}); }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            regions.append(static_cast<QPaintEvent *>(event)->region());
        return false;
    }
};

QImage shown()
{
    return veil().screen()->grabWindow(veil().winId()).toImage().convertToFormat(QImage::Format_RGB32);
}

// The veil painted whole, for the state it is in.
QImage wholeRepaint() { return veil().grab().toImage().convertToFormat(QImage::Format_RGB32); }

QList<QRegion> one(const QRegion &r) { return {r}; }

enum class Cause { ShownAgain, Resized, PictureRemoved };

} // namespace

Q_DECLARE_METATYPE(Cause)

class TestVeilDamage : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void dragRepaintsTheBoxesOnly();
    void systemRepaintsAll_data();
    void systemRepaintsAll();
};

void TestVeilDamage::init()
{
    veiltest::startWithWindowedVeil();
    QVERIFY(QTest::qWaitForWindowExposed(&veil()));
    QCOMPARE(veil().size(), QSize(400, 300));
    settle();
}

void TestVeilDamage::cleanup()
{
    if (veiltest::hasVeil() && veil().MouseDwn)
        release(QPoint(1, 1));
    veiltest::resetWindows();
}

void TestVeilDamage::dragRepaintsTheBoxesOnly()
{
    PaintRegions paints(veil());
    const auto step = [&](const QList<QRegion> &expected) {
        settle();
        QCOMPARE(paints.take(), expected);
        QCOMPARE(shown(), wholeRepaint());
        paints.take();  // the whole repaint's own pass
    };
    // Stops at the first step that fails: the later ones build on it.
#define STEP(expected)                                                                             \
    do {                                                                                           \
        step(expected);                                                                            \
        if (QTest::currentTestFailed())                                                            \
            return;                                                                                \
    } while (false)

    press(QPoint(100, 100));
    STEP(one(QRect(100, 100, 1, 1)));
    dragTo(QPoint(150, 120));
    STEP(one(QRect(100, 100, 51, 21)));
    // Across the anchor: two boxes, not their bounds.
    dragTo(QPoint(90, 95));
    STEP(one(QRegion(100, 100, 51, 21) | QRegion(90, 95, 11, 6)));
    // Several moves before one repaint: one pass, covering every box asked for.
    dragTo(QPoint(130, 140));
    dragTo(QPoint(120, 110));
    STEP(one(QRegion(90, 95, 11, 6) | QRegion(100, 100, 31, 41)));
    release(QPoint(120, 110));
    STEP(one(QRect(100, 100, 21, 11)));
    // Half beyond the right edge: the part inside the veil.
    veil().EffDessForm(PaintRequest::move(410, 295));
    STEP(one(QRegion(100, 100, 21, 11) | QRegion(390, 285, 10, 11)));
    veil().EffDessForm(PaintRequest::erase());
    STEP(one(QRect(390, 285, 10, 11)));
    // Nothing to repaint, but the pass still runs once.
    veil().EffDessForm(PaintRequest::erase());
    settle();
    QCOMPARE(paints.take().size(), 1);
    QVERIFY(!veil().DrapDess);
#undef STEP
}

void TestVeilDamage::systemRepaintsAll_data()
{
    QTest::addColumn<Cause>("cause");
    QTest::newRow("shown again") << Cause::ShownAgain;
    QTest::newRow("resized") << Cause::Resized;
    QTest::newRow("picture removed") << Cause::PictureRemoved;
}

void TestVeilDamage::systemRepaintsAll()
{
    QFETCH(Cause, cause);
    press(QPoint(100, 100));
    dragTo(QPoint(150, 120));
    settle();

    PaintRegions paints(veil());
    switch (cause) {
    case Cause::ShownAgain:
        veil().hide();
        settle();
        veil().show();
        QVERIFY(QTest::qWaitForWindowExposed(&veil()));
        break;
    case Cause::Resized:
        veil().resize(420, 310);
        break;
    case Cause::PictureRemoved:
        veil().EffImgDeFond();
        break;
    }
    settle();
    QVERIFY(!paints.regions.isEmpty());
    QCOMPARE(paints.regions.last(), QRegion(veil().rect()));
    QCOMPARE(shown(), wholeRepaint());
    // The drag goes on from where it was.
    dragTo(QPoint(160, 130));
    settle();
    QCOMPARE(paints.regions.last(), QRegion(100, 100, 61, 31));
}

VEIL_TEST_MAIN(TestVeilDamage)
#include "tst_veildamage.moc"
