// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "TestMain.h"

#include "gui/platform/PlatformLoader.h"
#include "gui/platform/qt/QtSystem.h"
#include "gui/util/Fncts.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QProcess>
#include <QSignalSpy>

using namespace Qt::StringLiterals;

// The clipboard of a real X server, read back by Qt and by another X client.
class TestClipboard : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void pressPapTxt_data();
    void pressPapTxt();

private:
    QByteArray readWithXclip(const QStringList &extraArguments = {});
};

void TestClipboard::initTestCase()
{
    QCOMPARE(QGuiApplication::platformName(), u"xcb"_s);
    // The real clipboard, in place of the double's.
    static platform::QtSystem system;
    platform::install(&system);
}

// xclip asks this process for the data: the event loop must run while it waits.
QByteArray TestClipboard::readWithXclip(const QStringList &extraArguments)
{
    QProcess xclip;
    QSignalSpy finished(&xclip, &QProcess::finished);
    xclip.start(u"xclip"_s, QStringList{u"-selection"_s, u"clipboard"_s, u"-o"_s} + extraArguments);
    if (!xclip.waitForStarted(5000))
        return "<xclip did not start>";
    if (!finished.wait(10000))
        return "<xclip did not finish>";
    if (xclip.exitStatus() != QProcess::NormalExit || xclip.exitCode() != 0)
        return "<xclip failed: " + xclip.readAllStandardError() + '>';
    return xclip.readAllStandardOutput();
}

void TestClipboard::pressPapTxt_data()
{
    QTest::addColumn<QString>("text");
    // clang-format off
    QTest::newRow("readout") << u"6, 6"_s;
    QTest::newRow("angle") << u"-45°"_s;
    QTest::newRow("spaces, lines, tabs") << u" a\tb \nc\r\n "_s;
    QTest::newRow("unicode") << u"Été 日本 🙂"_s;
    QTest::newRow("empty") << QString();
    // clang-format on
}

void TestClipboard::pressPapTxt()
{
    QFETCH(QString, text);
    // Something else on the clipboard first, so that the empty text must replace it.
    QGuiApplication::clipboard()->setText(u"previous"_s);
    QTRY_COMPARE(QGuiApplication::clipboard()->text(), u"previous"_s);

    Fncts::PressPapTxt(text);

    QTRY_COMPARE(QGuiApplication::clipboard()->text(), text);
    QCOMPARE(QGuiApplication::clipboard()->mimeData()->formats(), QStringList{u"text/plain"_s});
    QCOMPARE(QString::fromUtf8(readWithXclip()), text);
}

VEIL_TEST_MAIN(TestClipboard)
#include "tst_clipboard.moc"
