// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "gui/util/FramePacer.h"
#include "gui/util/RepaintPacer.h"

#include <QLabel>

#include <QApplication>
#include <QElapsedTimer>
#include <QPaintEvent>
#include <QTest>
#include <QWidget>

// Repaints at most once a frame of the screen, at once after a quiet spell, and never lose what
// was asked in between.

namespace {

// A test widget that gathers damage for a FramePacer and records each paint's region and its time
// on clock.
class Counted : public QWidget {
public:
    Counted() { resize(200, 200); }
    // As the veil uses it: damage gathered until its frame.
    void ask(const QRect &r)
    {
        // Damage accumulates here, so a single paint that serves several requests still covers
        // every rectangle.
        damage += r;
        pacer.request();
    }
    QRegion damage;
    // The callback takes the gathered damage and resets it in one step, so requests that arrive
    // after the update start a new region.
    FramePacer pacer{this, [this] { update(std::exchange(damage, QRegion())); }};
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
        // Lets the exposure paints settle, so the next request meets a pacer that has been quiet.
        QTest::qWait(50);
        w.paints.clear();
        w.ask(QRect(10, 10, 5, 5));
        // After a quiet spell the request is not held back: it is handed to update() at once, and
        // one event pass paints it.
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
            w.ask(QRect(i * 4, 0, 4, 4));
            QTest::qWait(2);
        }
        QTRY_VERIFY(!w.pacer.pending());
        QCoreApplication::processEvents();
        const qint64 elapsed = w.clock.elapsed();
        // At most one paint per 16 ms frame, plus two of slack. About 80 ms of requests gives 80 /
        // 16 + 2 = 7.
        QVERIFY2(w.paints.size() <= elapsed / 16 + 2, qPrintable(QString::number(w.paints.size())));
        QVERIFY(w.paints.size() >= 2);
        // Consecutive paints must be at least 14 ms apart, which is one frame less 2 ms of
        // tolerance.
        for (int i = 1; i < w.times.size(); ++i)
            QVERIFY2(w.times[i] - w.times[i - 1] >= 14, qPrintable(QString::number(w.times[i] - w.times[i - 1])));
        // Every request was painted by some pass, the last one too.
        QRegion painted;
        for (const QRegion &r : w.paints)
            painted += r;
        for (int i = 0; i < 40; ++i)
            QVERIFY(painted.contains(QRect(i * 4, 0, 4, 4)));
    }

    void aWindowPacedAsAWholeShowsItsLastTexts()
    {
        QWidget window;
        window.resize(200, 50);
        // The pacer covers the whole window, so the label's own repaints after setText go through
        // it.
        RepaintPacer pacer(&window);
        struct Label : QLabel {
            using QLabel::QLabel;
            QStringList painted;
            void paintEvent(QPaintEvent *e) override
            {
                painted.append(text());
                QLabel::paintEvent(e);
            }
        } *label = new Label(QStringLiteral("start"), &window);
        label->resize(200, 50);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTest::qWait(50);
        label->painted.clear();
        QElapsedTimer clock;
        clock.start();
        for (int i = 0; i < 40; ++i) {
            label->setText(QString::number(i));
            QCOMPARE(label->text(), QString::number(i)); // the text itself changes at once
            QTest::qWait(2);
        }
        QTRY_VERIFY(!pacer.pending());
        QCoreApplication::processEvents();
        // The same frame budget applies, and the final painted text must be 39, so the last change
        // is never dropped.
        QVERIFY2(label->painted.size() <= clock.elapsed() / 16 + 2, qPrintable(label->painted.join(u' ')));
        QCOMPARE(label->painted.last(), QStringLiteral("39"));
    }

    void cancelledUpdateNeverRuns()
    {
        Counted w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.ask(QRect(0, 0, 2, 2));
        QCoreApplication::processEvents();
        w.paints.clear();
        w.ask(QRect(50, 50, 3, 3));
        QVERIFY(w.pacer.pending());
        w.pacer.cancel();
        QVERIFY(!w.pacer.pending());
        // 40 ms is more than two frames, long enough for a cancelled update to show up if it were
        // still scheduled.
        QTest::qWait(40);
        QCOMPARE(w.paints.size(), 0);
    }
};

int main(int argc, char **argv)
{
    // The widgets in these tests need a QApplication to exist before the test object runs.
    QApplication app(argc, argv);
    TestFramePacer test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_framepacer.moc"
