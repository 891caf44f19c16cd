// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Sandbox.h"
#include "TestMain.h"
#include "VeilInput.h"

#include "gui/panel/PanelLabel.h"
#include "gui/panel/WinMain.h"

#include <QMouseEvent>

using namespace Qt::StringLiterals;
using platform::CursorChange;

// The name, version and build labels as links: cursor on entering and leaving, press, release
// inside or outside (edges included), Alt read at the release.

namespace {

// initTestCase puts this base into the environment, and every expected URL below is built from it.
const QString Base = u"http://127.0.0.1:8123"_s;
const QString Faq = Base + u"/site/programmes/quillware/Veilometer_FAQ.html"_s;
const QString VersionFile = Base + u"/site/programmes/quillware/Veilometer_V.txt"_s;
// The URL the name label opens when Alt is down at the release.
const QString Mail = u"mailto:author@veilometer.example.org?Subject=A%20propos%20de%20Veilometer%20v.1.0.7"_s;

WinMain &panel() { return veiltest::panel(); }
// Looks the label up by object name inside the panel's content widget.
PanelLabel *label(const QString &name) { return panel().content()->findChild<PanelLabel *>(name); }

// URLs are compared in encoded form, so percent escapes such as %20 in the mail subject must match
// exactly.
QStringList encoded(const QList<QUrl> &urls)
{
    QStringList texts;
    for (const QUrl &url : urls)
        texts.append(QString::fromLatin1(url.toEncoded()));
    return texts;
}

// Where a release lands relative to the label. The rows expect RightBottomEdge, at width and
// height exactly, to still count as a click.
enum class Where { Inside, TopLeft, RightBottomEdge, RightOfIt, BelowIt, LeftOfIt, AboveIt };

// For a 60 x 16 label, RightBottomEdge gives (60, 16), which counts as a click, while RightOfIt
// gives (61, 8), which does not.
QPoint releasePoint(const QWidget &w, Where where)
{
    const int width = w.width(), height = w.height();
    switch (where) {
    case Where::Inside:
        return {width / 2, height / 2};
    case Where::TopLeft:
        return {0, 0};
    case Where::RightBottomEdge:
        return {width, height};
    case Where::RightOfIt:
        return {width + 1, height / 2};
    case Where::BelowIt:
        return {width / 2, height + 1};
    case Where::LeftOfIt:
        return {-1, height / 2};
    case Where::AboveIt:
        return {width / 2, -1};
    }
    // Only reached for a value outside the enumerators. It gives the function a return value after
    // the switch.
    return {};
}

} // namespace

// Lets Where be used as a QTest data column and fetched with QFETCH.
Q_DECLARE_METATYPE(Where)

class TestLinks : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void click_data();
    void click();
    void releaseWithoutPress();
    void cursorOnEnterAndExit_data();
    void cursorOnEnterAndExit();
    void arrowAfterClickUntilReentered();
    void defaultSiteIsHttps();
};

// Set once for the whole case, before any label builds a URL from it.
void TestLinks::initTestCase() { qputenv("VEILOMETER_WEB_BASE", Base.toUtf8()); }

void TestLinks::init()
{
    // Every test starts from a windowed veil with the cursor and URL logs emptied.
    veiltest::startWithWindowedVeil();
    platform::FakePlatform &fake = veiltest::fake();
    fake.cursorLog.clear();
    fake.urls.clear();
    // A version check stays pending: its dialog is another test's.
    fake.httpAnswers.clear();
}

void TestLinks::cleanup()
{
    veiltest::fake().alt = false;
    veiltest::resetWindows();
}

void TestLinks::click_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<Where>("where");
    QTest::addColumn<bool>("altAtPress");
    QTest::addColumn<bool>("altAtRelease");
    QTest::addColumn<QStringList>("opened");
    QTest::addColumn<int>("requests"); // GETs of the version file

    const QStringList none;
    const QString name = u"StaticTextNomProg"_s, build = u"StaticTextBuild"_s, version = u"StaticTextVersion"_s;
    // clang-format off
    QTest::newRow("name: web site") << name << Where::Inside << false << false << QStringList{Base} << 0;
    // The URL choice follows Alt as it is at the release, whatever it was at the press.
    QTest::newRow("name, Alt at release: mail") << name << Where::Inside << false << true << QStringList{Mail} << 0;
    QTest::newRow("name, Alt let go before release: web site") << name << Where::Inside << true << false
                                                               << QStringList{Base} << 0;
    QTest::newRow("name, Alt through the click: mail") << name << Where::Inside << true << true
                                                       << QStringList{Mail} << 0;
    QTest::newRow("name, right and bottom edge") << name << Where::RightBottomEdge << false << false
                                                 << QStringList{Base} << 0;
    // Released below the label, nothing opens even with Alt held.
    QTest::newRow("name, released below") << name << Where::BelowIt << false << true << none << 0;
    QTest::newRow("build: FAQ") << build << Where::Inside << false << false << QStringList{Faq} << 0;
    QTest::newRow("build, top-left corner") << build << Where::TopLeft << true << true << QStringList{Faq} << 0;
    QTest::newRow("build, right and bottom edge") << build << Where::RightBottomEdge << false << false
                                                  << QStringList{Faq} << 0;
    QTest::newRow("build, released right of it") << build << Where::RightOfIt << false << false << none << 0;
    QTest::newRow("build, released above") << build << Where::AboveIt << false << false << none << 0;
    // The version label opens no URL. A click on it starts one GET of the version file, and a
    // release outside starts none.
    QTest::newRow("version: one check") << version << Where::Inside << false << false << none << 1;
    QTest::newRow("version, right and bottom edge") << version << Where::RightBottomEdge << false << false << none
                                                    << 1;
    QTest::newRow("version, released left of it") << version << Where::LeftOfIt << false << false << none << 0;
    // clang-format on
}

void TestLinks::click()
{
    QFETCH(QString, name);
    QFETCH(Where, where);
    QFETCH(bool, altAtPress);
    QFETCH(bool, altAtRelease);
    QFETCH(QStringList, opened);
    QFETCH(int, requests);
    platform::FakePlatform &fake = veiltest::fake();
    PanelLabel &target = *label(name);
    // The version text is saved so the test can show the click leaves it unchanged while the check
    // is still pending.
    const QString versionText = panel().StaticTextVersion()->text();

    fake.alt = altAtPress;
    // The press alone opens nothing and leaves the cursor untouched. Only the release acts.
    veiltest::sendMouse(target, QEvent::MouseButtonPress, QPoint(3, 3));
    QVERIFY(fake.urls.isEmpty());
    QVERIFY(fake.cursorLog.isEmpty());
    fake.alt = altAtRelease;
    veiltest::sendMouse(target, QEvent::MouseButtonRelease, releasePoint(target, where));

    QCOMPARE(encoded(fake.urls), opened);
    QCOMPARE(fake.httpRequests.size(), requests);
    if (requests)
        QCOMPARE(fake.httpRequests.constLast().toString(), VersionFile);
    // The arrow, click or not; nothing else shows, not even for a check under way.
    QCOMPARE(fake.cursorLog, QList{CursorChange::windowArrow(&veiltest::panel())});
    QVERIFY(fake.alerts.isEmpty());
    QCOMPARE(panel().StaticTextVersion()->text(), versionText);

    // The press is used up: another release alone does nothing.
    veiltest::sendMouse(target, QEvent::MouseButtonRelease, QPoint(3, 3));
    // The counts stay as they were after the first release: one arrow, the same URLs and the same
    // number of requests.
    QCOMPARE(fake.urls.size(), opened.size());
    QCOMPARE(fake.httpRequests.size(), requests);
    QCOMPARE(fake.cursorLog.size(), 1);
}

// A press on one label and its release reported by another: only the label's own press counts.
void TestLinks::releaseWithoutPress()
{
    platform::FakePlatform &fake = veiltest::fake();
    // The press is on the build label, and the next two releases go to the name and version
    // labels.
    veiltest::sendMouse(*panel().StaticTextBuild(), QEvent::MouseButtonPress, QPoint(3, 3));
    veiltest::sendMouse(*panel().StaticTextNomProg(), QEvent::MouseButtonRelease, QPoint(3, 3));
    veiltest::sendMouse(*panel().StaticTextVersion(), QEvent::MouseButtonRelease, QPoint(3, 3));
    QVERIFY(fake.urls.isEmpty());
    QVERIFY(fake.httpRequests.isEmpty());
    QVERIFY(fake.cursorLog.isEmpty());
    // The build label's own release still completes its press, even after the other labels'
    // releases, and opens the FAQ.
    veiltest::sendMouse(*panel().StaticTextBuild(), QEvent::MouseButtonRelease, QPoint(3, 3));
    QCOMPARE(encoded(fake.urls), QStringList{Faq});
}

void TestLinks::cursorOnEnterAndExit_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("enabled");
    for (const QString name : {u"StaticTextVersion"_s, u"StaticTextNomProg"_s, u"StaticTextBuild"_s}) {
        // clang-format off
        QTest::addRow("%s enabled", qPrintable(name)) << name << true;
        QTest::addRow("%s disabled", qPrintable(name)) << name << false;
        // clang-format on
    }
}

void TestLinks::cursorOnEnterAndExit()
{
    QFETCH(QString, name);
    QFETCH(bool, enabled);
    // The hand on entering, the arrow on leaving; neither over a disabled label.
    QList<CursorChange> log;
    // For a disabled label the expected log stays empty, because it changes the cursor neither on
    // entering nor on leaving.
    if (enabled)
        log = {CursorChange::windowHand(&panel()), CursorChange::windowArrow(&panel())};
    platform::FakePlatform &fake = veiltest::fake();
    PanelLabel &target = *label(name);
    target.setEnabled(enabled);

    veiltest::sendCrossing(target, true);
    // After entering, only the hand is logged; after leaving, the full hand and arrow pair.
    QCOMPARE(fake.cursorLog, log.mid(0, 1));
    veiltest::sendCrossing(target, false);
    QCOMPARE(fake.cursorLog, log);
    QVERIFY(fake.urls.isEmpty());
}

// The hand on entering, the arrow after the click while the pointer stays, the hand again only
// once it has left and come back.
void TestLinks::arrowAfterClickUntilReentered()
{
    platform::FakePlatform &fake = veiltest::fake();
    PanelLabel &build = *panel().StaticTextBuild();
    veiltest::sendCrossing(build, true);
    veiltest::sendMouse(build, QEvent::MouseButtonPress, QPoint(3, 3));
    veiltest::sendMouse(build, QEvent::MouseButtonRelease, QPoint(3, 3));
    veiltest::sendCrossing(build, false);
    veiltest::sendCrossing(build, true);
    const QWidget *window = &panel();
    // Two arrows in a row: one from the click while the pointer stays, one from leaving. Coming
    // back brings the hand again.
    QCOMPARE(fake.cursorLog, (QList{CursorChange::windowHand(window), CursorChange::windowArrow(window),
                                    CursorChange::windowArrow(window), CursorChange::windowHand(window)}));
    QCOMPARE(encoded(fake.urls), QStringList{Faq});
}

// Without the variable the pages come from the site set at build time, over TLS.
void TestLinks::defaultSiteIsHttps()
{
    // The base is saved and put back after the clicks, so the variable is restored for the rest of
    // the case.
    const QByteArray saved = qgetenv("VEILOMETER_WEB_BASE");
    qunsetenv("VEILOMETER_WEB_BASE");
    platform::FakePlatform &fake = veiltest::fake();
    // mouseClick presses and releases at the same point, so each label sees a complete click.
    QTest::mouseClick(panel().StaticTextBuild(), Qt::LeftButton, {}, QPoint(3, 3));
    QTest::mouseClick(panel().StaticTextNomProg(), Qt::LeftButton, {}, QPoint(3, 3));
    qputenv("VEILOMETER_WEB_BASE", saved);
    QCOMPARE(fake.urls.size(), 2);
    const QUrl faq = fake.urls.at(0), site = fake.urls.at(1);
    // Scheme and path are checked exactly. The host comes from the build and is only required to
    // be non-empty.
    QCOMPARE(faq.scheme(), u"https"_s);
    QVERIFY(!faq.host().isEmpty());
    QCOMPARE(faq.path(), u"/site/programmes/quillware/Veilometer_FAQ.html"_s);
    // Both links share scheme and host, and the site link opens the base with an empty path.
    QCOMPARE(site.adjusted(QUrl::RemovePath), faq.adjusted(QUrl::RemovePath));
    QVERIFY(site.path().isEmpty());
}

VEIL_TEST_MAIN(TestLinks)
#include "tst_links.moc"
