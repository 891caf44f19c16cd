// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "gui/platform/BeneathRequest.h"
#include "gui/platform/SeeThrough.h"
#include "gui/platform/qt/BeneathGrab.h"

#include <QApplication>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <QWidget>

#include <memory>

// Qt's reading of what lies beneath a window: a composited veil steps aside without the GUI
// thread waiting, and always comes back, whether the reading is answered, cancelled or its
// window goes first; any other window is read at once.

namespace {

// A veil in miniature: records every stepping aside and coming back.
class Sheet : public QWidget, public platform::SeeThrough {
public:
    explicit Sheet(bool translucent)
    {
        setAttribute(Qt::WA_TranslucentBackground, translucent);
        resize(120, 80);
    }
    void setSheetHidden(bool hidden) override { steps.append(hidden); }
    bool hidden() const { return !steps.isEmpty() && steps.last(); }
    QList<bool> steps;
};

// The answers one request got.
struct Answers {
    explicit Answers(platform::BeneathRequest *request)
        : ready(request, &platform::BeneathRequest::ready), failed(request, &platform::BeneathRequest::failed)
    {
    }
    int count() const { return int(ready.size() + failed.size()); }
    QSignalSpy ready, failed;
};

} // namespace

class TestVeilBeneathGrab : public QObject {
    Q_OBJECT
private slots:
    void composedVeilStepsAsideUntilTheAnswer();
    void cancelledRequestBringsTheVeilBack();
    void windowGoneDuringTheWait();
    void otherWindowsReadAtOnce_data();
    void otherWindowsReadAtOnce();
};

void TestVeilBeneathGrab::composedVeilStepsAsideUntilTheAnswer()
{
    Sheet veil(true);
    veil.show();
    QVERIFY(QTest::qWaitForWindowExposed(&veil));
    platform::BeneathRequest request;
    Answers answers(&request);
    platform::grabBeneath(&veil, &request);
    // Aside now, answered only once the compositor had its frames: nothing waited here.
    QVERIFY(veil.hidden());
    QCOMPARE(answers.count(), 0);
    QTRY_COMPARE(answers.count(), 1);
    QCOMPARE(veil.steps, (QList<bool>{true, false}));
    if (!answers.ready.isEmpty()) {
        const QImage image = answers.ready.first().first().value<QImage>();
        QCOMPARE(image.size(), veil.size() * veil.devicePixelRatio());
        QCOMPARE(image.format(), QImage::Format_RGB32);
    }
    // Answered once, and back for good.
    QTest::qWait(300);
    QCOMPARE(answers.count(), 1);
    QCOMPARE(veil.steps, (QList<bool>{true, false}));
}

void TestVeilBeneathGrab::cancelledRequestBringsTheVeilBack()
{
    Sheet veil(true);
    veil.show();
    QVERIFY(QTest::qWaitForWindowExposed(&veil));
    auto request = std::make_unique<platform::BeneathRequest>();
    platform::grabBeneath(&veil, request.get());
    QVERIFY(veil.hidden());
    request.reset();
    QCOMPARE(veil.steps, (QList<bool>{true, false}));
    // The wait it was in ends with nothing left to touch.
    QTest::qWait(300);
    QCOMPARE(veil.steps, (QList<bool>{true, false}));
}

void TestVeilBeneathGrab::windowGoneDuringTheWait()
{
    auto veil = std::make_unique<Sheet>(true);
    veil->show();
    QVERIFY(QTest::qWaitForWindowExposed(veil.get()));
    platform::BeneathRequest request;
    Answers answers(&request);
    platform::grabBeneath(veil.get(), &request);
    veil.reset();
    QTRY_COMPARE(answers.failed.size(), 1);
    QCOMPARE(answers.ready.size(), 0);
}

void TestVeilBeneathGrab::otherWindowsReadAtOnce_data()
{
    QTest::addColumn<bool>("seeThrough");
    QTest::addColumn<bool>("translucent");
    QTest::addColumn<bool>("shown");
    // No compositor: a transparent pixel would show black, not what lies beneath.
    // clang-format off
    QTest::newRow("opaque veil") << true << false << true;
    QTest::newRow("hidden veil") << true << true << false;
    QTest::newRow("any other window") << false << true << true;
    // clang-format on
}

void TestVeilBeneathGrab::otherWindowsReadAtOnce()
{
    QFETCH(bool, seeThrough);
    QFETCH(bool, translucent);
    QFETCH(bool, shown);
    Sheet veil(translucent);
    QWidget plain;
    plain.setAttribute(Qt::WA_TranslucentBackground, translucent);
    plain.resize(120, 80);
    QWidget *window = seeThrough ? static_cast<QWidget *>(&veil) : &plain;
    if (shown) {
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window));
    }
    platform::BeneathRequest request;
    Answers answers(&request);
    platform::grabBeneath(window, &request);
    QCOMPARE(answers.count(), 1);
    QVERIFY(veil.steps.isEmpty());
}

QTEST_MAIN(TestVeilBeneathGrab)
#include "tst_veilbeneathgrab.moc"
