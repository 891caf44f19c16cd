#include "Files.h"
#include "Sandbox.h"
#include "TestMain.h"

#include "gui/panel/WinMain.h"
#include "core/text/Localisation.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>

using namespace Qt::StringLiterals;

// The companion magnifier: what the check box, the menu command, the opening and the closing
// launch, ask about and quit, seen through the recording platform.

class WinMainTestAccess {
public:
    static FileElement &LoupeElt(WinMain &w) { return w.LoupeElt; }
};

namespace {

const QString Loupe = u"veilometer-loupe"_s;

WinMain &panel() { return veiltest::panel(); }
QCheckBox *box() { return panel().CheckBoxLoupe(); }

void click(QCheckBox *check, Qt::KeyboardModifiers modifiers = {})
{
    QTest::mouseClick(check, Qt::LeftButton, modifiers, QPoint(8, check->height() / 2));
}

void writeFile(const QString &path, const QByteArray &bytes, bool executable)
{
    veiltest::writeBytes(path, bytes);
    if (executable)
        QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
}

// The value of one key in the settings file written at the end.
QString savedValue(const QString &key)
{
    const QString text = QString::fromUtf8(veiltest::fileBytes(veiltest::prefsFile()));
    for (const QString &line : text.split(u'\n'))
        if (line.startsWith(key + u" :@: "_s))
            return line.mid(key.size() + 5);
    return u"<missing>"_s;
}

} // namespace

class TestMagnifier : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup() { veiltest::resetWindows(); }

    void checkingLaunchesWaitsAndComesBack_data();
    void checkingLaunchesWaitsAndComesBack();
    void altIsReadAtTheAction_data();
    void altIsReadAtTheAction();
    void noKnownMagnifierAsks_data();
    void noKnownMagnifierAsks();
    void uncheckingQuitsEvenAMagnifierThatRanBefore();
    void menuChoice_data();
    void menuChoice();
    void openingAndClosing_data();
    void openingAndClosing();
    void magnifierName_data();
    void magnifierName();
    void spaceBarNeverTogglesTheBox();

private:
    QString at(const QString &relative) const { return m_sandbox.at(relative); }
    // Settings with a windowed veil and the box as saved; the magnifier is the default one.
    void start(bool boxSaved);
    veiltest::Sandbox m_sandbox;
};

void TestMagnifier::init()
{
    m_sandbox.make({u"Applications"_s, u"Other Apps"_s});
    platform::FakePlatform &fake = veiltest::fake();
    fake.applications = at(u"Applications"_s);
    writeFile(at(u"app/"_s + Loupe), "#!/bin/sh\n", true);
    // A desktop entry whose program lies in a folder with a space, run with arguments.
    writeFile(at(u"Applications/zoom.desktop"_s),
              "[Desktop Entry]\nType=Application\nName=Zoom\nExec=\"/opt/My Tools/big-zoom\" --follow %U\n",
              false);
}

void TestMagnifier::start(bool boxSaved)
{
    veiltest::writeSettings({u"WinTransp PleinEcran :@: False"_s, u"Fenetre Transp :@: 20,50,400,300"_s,
                             u"Slider Transp :@: 60"_s,
                             u"Lancer Loupe :@: "_s + (boxSaved ? u"True"_s : u"False"_s)});
    veiltest::startProgram();
    QVERIFY(veiltest::app().initProg);
}

void TestMagnifier::checkingLaunchesWaitsAndComesBack_data()
{
    QTest::addColumn<bool>("runningBefore");
    QTest::addColumn<bool>("startsWhenLaunched");
    QTest::addColumn<int>("launches");
    QTest::addColumn<int>("queries");
    QTest::addColumn<int>("minTicks");
    QTest::addColumn<int>("maxTicks");

    // Each wait is 10 ticks; a query before the launch keeps a second copy from starting.
    QTest::newRow("already running: seen at the first look") << true << false << 0 << 2 << 20 << 40;
    QTest::newRow("starts at once") << false << true << 1 << 2 << 20 << 40;
    QTest::newRow("never seen: six looks, then on") << false << false << 1 << 7 << 70 << 100;
}

void TestMagnifier::checkingLaunchesWaitsAndComesBack()
{
    QFETCH(bool, runningBefore);
    QFETCH(bool, startsWhenLaunched);
    QFETCH(int, launches);
    QFETCH(int, queries);
    QFETCH(int, minTicks);
    QFETCH(int, maxTicks);
    platform::FakePlatform &fake = veiltest::fake();
    start(false);
    QVERIFY(!box()->isChecked());
    if (runningBefore)
        fake.running[Loupe] = {4242};
    if (startsWhenLaunched)
        fake.onLaunch = [&fake](const QStringList &) { fake.running[Loupe] = {4243}; };
    fake.processQueries.clear();
    const int eventsBefore = fake.processEventsCalls;
    const quint64 before = fake.now;

    click(box());

    QVERIFY(box()->isChecked());
    QCOMPARE(fake.launches.size(), launches);
    if (launches)
        QCOMPARE(fake.launches.first(), QStringList{at(u"app/"_s + Loupe)});
    QCOMPARE(fake.processQueries, QStringList(queries, Loupe));
    const quint64 waited = fake.now - before;
    QVERIFY2(waited >= quint64(minTicks) && waited < quint64(maxTicks), QByteArray::number(waited));
    // Nothing is handled while the magnifier starts; then the program is in front again.
    QCOMPARE(fake.processEventsCalls, eventsBefore);
    QCOMPARE(fake.activations, 1);
    QVERIFY(fake.fileRequests.isEmpty());
    QVERIFY(fake.terminated.isEmpty());
    QVERIFY(fake.messages.isEmpty());
}

void TestMagnifier::altIsReadAtTheAction_data()
{
    QTest::addColumn<bool>("altInClick");
    QTest::addColumn<bool>("altNow");
    QTest::addColumn<QString>("answer");  // the file chosen, relative to the sandbox; empty: cancel
    QTest::addColumn<QStringList>("launched");
    QTest::addColumn<bool>("checked");
    QTest::addColumn<QStringList>("terminated");

    const QStringList defaultLoupe{u"<sandbox>/app/veilometer-loupe"_s};
    QTest::newRow("plain click launches the known one") << false << false << QString() << defaultLoupe << true
                                                        << QStringList();
    QTest::newRow("Alt only in the click's event") << true << false << QString() << defaultLoupe << true
                                                   << QStringList();
    QTest::newRow("Alt now, cancelled: unchecked, the known one quit")
        << false << true << QString() << QStringList() << false << QStringList{Loupe};
    QTest::newRow("Alt now, another chosen")
        << false << true << u"Applications/zoom.desktop"_s
        << QStringList{u"/opt/My Tools/big-zoom"_s, u"--follow"_s} << true << QStringList();
}

void TestMagnifier::altIsReadAtTheAction()
{
    QFETCH(bool, altInClick);
    QFETCH(bool, altNow);
    QFETCH(QString, answer);
    QFETCH(QStringList, launched);
    QFETCH(bool, checked);
    QFETCH(QStringList, terminated);
    platform::FakePlatform &fake = veiltest::fake();
    start(false);
    fake.alt = altNow;
    if (!answer.isEmpty())
        fake.fileAnswers.enqueue(at(answer));

    click(box(), altInClick ? Qt::AltModifier : Qt::NoModifier);

    if (altNow) {
        QCOMPARE(fake.fileRequests.size(), 1);
        const platform::OpenFileRequest &dialog = fake.fileRequests.first();
        QCOMPARE(dialog.startFolder, at(u"Applications"_s));
        QCOMPARE(dialog.title, Localisation::Txt_SelectApplic());
    } else {
        QVERIFY(fake.fileRequests.isEmpty());
    }
    if (!launched.isEmpty() && launched.first().startsWith(u"<sandbox>/"_s))
        launched.first() = at(launched.first().mid(10));
    QCOMPARE(fake.launches, launched.isEmpty() ? QList<QStringList>() : QList<QStringList>{launched});
    QCOMPARE(box()->isChecked(), checked);
    QCOMPARE(fake.terminated, terminated);
    QCOMPARE(fake.activations, launched.isEmpty() ? 0 : 1);
    QVERIFY(fake.messages.isEmpty());
}

void TestMagnifier::noKnownMagnifierAsks_data()
{
    QTest::addColumn<bool>("onAVolume");
    QTest::addColumn<QString>("startFolder");
    QTest::addColumn<bool>("choose");

    QTest::newRow("removed: opens where it was, cancel") << true << u"app"_s << false;
    QTest::newRow("not on a mounted volume: Applications, cancel") << false << u"Applications"_s << false;
    QTest::newRow("removed: the one chosen is taken, not started twice") << true << u"app"_s << true;
}

void TestMagnifier::noKnownMagnifierAsks()
{
    QFETCH(bool, onAVolume);
    QFETCH(QString, startFolder);
    QFETCH(bool, choose);
    platform::FakePlatform &fake = veiltest::fake();
    start(false);
    QVERIFY(QFile::remove(at(u"app/"_s + Loupe)));
    if (!onAVolume)
        fake.volumes = {platform::Volume{u"/media/elsewhere"_s, u"Elsewhere"_s, 3}};
    fake.running[Loupe] = {4242};
    const QString other = at(u"Other Apps/"_s + Loupe);
    writeFile(other, "#!/bin/sh\n", true);
    if (choose)
        fake.fileAnswers.enqueue(other);

    click(box());

    QCOMPARE(fake.fileRequests.size(), 1);
    QCOMPARE(fake.fileRequests.first().startFolder, at(startFolder));
    QCOMPARE(box()->isChecked(), choose);
    QCOMPARE(WinMainTestAccess::LoupeElt(panel()).path(), at(choose ? u"Other Apps/"_s + Loupe : u"app/"_s + Loupe));
    // A magnifier whose file is gone is not asked to quit, even if something of its name runs.
    QVERIFY(fake.terminated.isEmpty());
    // The chosen one runs already (by its name): it is not started a second time.
    QVERIFY(fake.launches.isEmpty());
    QCOMPARE(fake.activations, choose ? 1 : 0);
    QVERIFY(fake.messages.isEmpty());
}

void TestMagnifier::uncheckingQuitsEvenAMagnifierThatRanBefore()
{
    platform::FakePlatform &fake = veiltest::fake();
    fake.running[Loupe] = {4242};
    start(false);
    // The running magnifier counts as chosen.
    QVERIFY(box()->isChecked());
    QVERIFY(fake.launches.isEmpty());

    click(box());

    QVERIFY(!box()->isChecked());
    QCOMPARE(fake.terminated, QStringList{Loupe});
    QVERIFY(panel().close());
    QCOMPARE(fake.terminated, QStringList{Loupe});
    QCOMPARE(savedValue(u"Lancer Loupe"_s), u"False"_s);
    QVERIFY(fake.launches.isEmpty());
}

void TestMagnifier::menuChoice_data()
{
    QTest::addColumn<bool>("checkedBefore");
    QTest::addColumn<bool>("choose");

    QTest::newRow("unchecked, chosen: launched once and checked") << false << true;
    QTest::newRow("checked, another chosen: the old one stays") << true << true;
    QTest::newRow("unchecked, cancelled") << false << false;
    QTest::newRow("checked, cancelled") << true << false;
}

void TestMagnifier::menuChoice()
{
    QFETCH(bool, checkedBefore);
    QFETCH(bool, choose);
    platform::FakePlatform &fake = veiltest::fake();
    start(checkedBefore);
    QCOMPARE(box()->isChecked(), checkedBefore);
    fake.launches.clear();
    fake.activations = 0;
    // The user chooses the desktop entry in Applications, even with a magnifier known.
    if (choose)
        fake.fileAnswers.enqueue(at(u"Applications/zoom.desktop"_s));

    panel().FichChoixLoupe()->trigger();

    QCOMPARE(fake.fileRequests.size(), 1);
    QCOMPARE(fake.fileRequests.first().startFolder, at(u"Applications"_s));
    QCOMPARE(box()->isChecked(), checkedBefore || choose);
    const QStringList zoom{u"/opt/My Tools/big-zoom"_s, u"--follow"_s};
    QCOMPARE(fake.launches, choose ? QList<QStringList>{zoom} : QList<QStringList>());
    QCOMPARE(fake.activations, choose ? 1 : 0);
    QVERIFY(fake.terminated.isEmpty());

    // What is kept: the box and the magnifier chosen.
    QVERIFY(panel().close());
    QCOMPARE(savedValue(u"Lancer Loupe"_s), checkedBefore || choose ? u"True"_s : u"False"_s);
    QVERIFY(savedValue(u"Chemin Loupe"_s).endsWith(choose ? u":Applications:zoom.desktop"_s : u":app:"_s + Loupe));
    // The magnifier the program launched is quit at the end: the one known then.
    if (checkedBefore || choose)
        QCOMPARE(fake.terminated, QStringList{choose ? u"big-zoom"_s : Loupe});
}

void TestMagnifier::openingAndClosing_data()
{
    QTest::addColumn<bool>("boxSaved");
    QTest::addColumn<bool>("fileThere");
    QTest::addColumn<bool>("running");
    QTest::addColumn<bool>("checked");
    QTest::addColumn<int>("launches");
    QTest::addColumn<bool>("quitAtEnd");

    QTest::newRow("saved unchecked, not running") << false << true << false << false << 0 << false;
    QTest::newRow("saved unchecked, running: checked, left running") << false << true << true << true << 0 << false;
    QTest::newRow("saved checked, not running: launched, quit") << true << true << false << true << 1 << true;
    QTest::newRow("saved checked, running: left running") << true << true << true << true << 0 << false;
    QTest::newRow("saved checked, no magnifier file: unchecked") << true << false << false << false << 0 << false;
}

void TestMagnifier::openingAndClosing()
{
    QFETCH(bool, boxSaved);
    QFETCH(bool, fileThere);
    QFETCH(bool, running);
    QFETCH(bool, checked);
    QFETCH(int, launches);
    QFETCH(bool, quitAtEnd);
    platform::FakePlatform &fake = veiltest::fake();
    if (!fileThere)
        QVERIFY(QFile::remove(at(u"app/"_s + Loupe)));
    if (running)
        fake.running[Loupe] = {4242};
    bool initProgAtLaunch = false;
    fake.onLaunch = [&initProgAtLaunch](const QStringList &) { initProgAtLaunch = veiltest::app().initProg; };

    start(boxSaved);

    QCOMPARE(box()->isChecked(), checked);
    QCOMPARE(fake.launches.size(), launches);
    // The opening launches while the controls are still inert.
    QVERIFY(!initProgAtLaunch);
    QVERIFY(fake.fileRequests.isEmpty());
    QVERIFY(fake.terminated.isEmpty());

    QVERIFY(panel().close());
    QCOMPARE(fake.terminated, quitAtEnd ? QStringList{Loupe} : QStringList());
    QCOMPARE(savedValue(u"Lancer Loupe"_s), checked ? u"True"_s : u"False"_s);
    QCOMPARE(fake.quits, QList<int>{0});
    QVERIFY(fake.messages.isEmpty());
}

void TestMagnifier::magnifierName_data()
{
    QTest::addColumn<QString>("element");
    QTest::addColumn<QString>("name");

    QTest::newRow("bundle: the extension goes") << u"Other Apps/Magnifier.app"_s << u"Magnifier"_s;
    QTest::newRow("no extension: the whole name") << u"Other Apps/Loupe"_s << u"Loupe"_s;
    QTest::newRow("desktop entry: its program") << u"Applications/zoom.desktop"_s << u"big-zoom"_s;
}

void TestMagnifier::magnifierName()
{
    QFETCH(QString, element);
    QFETCH(QString, name);
    platform::FakePlatform &fake = veiltest::fake();
    QVERIFY(QDir().mkpath(at(u"Other Apps/Magnifier.app"_s)));
    writeFile(at(u"Other Apps/Loupe"_s), "#!/bin/sh\n", true);
    start(false);
    WinMainTestAccess::LoupeElt(panel()) = FileElement(at(element));
    fake.running[name] = {4242};
    fake.processQueries.clear();

    click(box());
    QVERIFY(box()->isChecked());
    click(box());

    QVERIFY(!box()->isChecked());
    QCOMPARE(fake.processQueries.value(0), name);
    QCOMPARE(fake.terminated, QStringList{name});
}

void TestMagnifier::spaceBarNeverTogglesTheBox()
{
    platform::FakePlatform &fake = veiltest::fake();
    start(false);
    fake.onLaunch = [&fake](const QStringList &) { fake.running[Loupe] = {4243}; };
    QCOMPARE(box()->focusPolicy(), Qt::NoFocus);
    panel().activateWindow();
    QApplication::setActiveWindow(&panel());

    click(box());
    QVERIFY(box()->isChecked());
    QVERIFY(!box()->hasFocus());

    // Space pressed and released, then Tab through the panel: the box is never reached.
    for (int i = 0; i < 20; ++i) {
        QWidget *target = QApplication::focusWidget() ? QApplication::focusWidget() : &panel();
        QVERIFY(target != box());
        QTest::keyClick(target, Qt::Key_Space);
        QTest::keyClick(target, Qt::Key_Tab);
    }
    QVERIFY(box()->isChecked());
    QCOMPARE(fake.launches.size(), 1);
    QVERIFY(fake.terminated.isEmpty());
}

VEIL_TEST_MAIN(TestMagnifier)
#include "tst_magnifier.moc"
