#include "veil/FramePacer.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPaintEvent>
#include <QTest>
#include <QWidget>

// Repaints at most once a frame of the screen, at once after a quiet spell, and never lose what
// was asked in between.

namespace {

class Counted : public QWidget {
public:
    Counted() : pacer(this) { resize(200, 200); }
    FramePacer pacer;
    QList<QRegion> paints;
    QList<qint64> times;
    QElapsedTimer clock;

protected:
    void paintEvent(QPaintEvent *event) override
    {
        pacer.painted();
        paints.append(event->region());
        times.append(clock.elapsed());
    }
};

} // namespace

class TestFramePacer : public QObject {
    Q_OBJECT
private slots:
    void firstRequestPaintsAtOnce()
    {
        Counted w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QTest::qWait(50);
        w.paints.clear();
        w.pacer.request(QRect(10, 10, 5, 5));
        QVERIFY(!w.pacer.pending());
        QCoreApplication::processEvents();
        QCOMPARE(w.paints.size(), 1);
        QVERIFY(w.paints.first().contains(QRect(10, 10, 5, 5)));
    }

    void aBurstIsPaintedOnceAFrameEndingWithTheLastRequest()
    {
        Counted w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QTest::qWait(50);
        w.paints.clear();
        w.times.clear();
        w.clock.start();
        // 40 requests 2 ms apart, as a fast mouse sends them: 80 ms, about five frames.
        for (int i = 0; i < 40; ++i) {
            w.pacer.request(QRect(i * 4, 0, 4, 4));
            QTest::qWait(2);
        }
        QTRY_VERIFY(!w.pacer.pending());
        QCoreApplication::processEvents();
        const qint64 elapsed = w.clock.elapsed();
        QVERIFY2(w.paints.size() <= elapsed / 16 + 2, qPrintable(QString::number(w.paints.size())));
        QVERIFY(w.paints.size() >= 2);
        for (int i = 1; i < w.times.size(); ++i)
            QVERIFY2(w.times[i] - w.times[i - 1] >= 14, qPrintable(QString::number(w.times[i] - w.times[i - 1])));
        // Every request was painted by some pass, the last one too.
        QRegion painted;
        for (const QRegion &r : w.paints)
            painted += r;
        for (int i = 0; i < 40; ++i)
            QVERIFY(painted.contains(QRect(i * 4, 0, 4, 4)));
    }

    void paintNowDoesNotWaitForTheFrame()
    {
        Counted w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.pacer.request(QRect(0, 0, 2, 2));
        QCoreApplication::processEvents();
        w.paints.clear();
        w.pacer.request(QRect(50, 50, 3, 3));
        QVERIFY(w.pacer.pending());
        w.pacer.paintNow();
        QVERIFY(!w.pacer.pending());
        QCOMPARE(w.paints.size(), 1);
        QVERIFY(w.paints.first().contains(QRect(50, 50, 3, 3)));
    }
};

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    TestFramePacer test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_framepacer.moc"
