// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

// What the loupe asks the desktop portal's screen cast for, and the consent token it keeps.

#include "logic/PortalRequest.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

using namespace loupe;

// Checks the option map sent to the screen cast's SelectSources, the request object path built
// from a bus name, and the reading, writing and removing of the restore-token file.
class TestPortalRequest : public QObject {
    Q_OBJECT
private slots:
    void selectSources_data();
    void selectSources();
    void requestPath_data();
    void requestPath();
    void tokenFileRoundTrip_data();
    void tokenFileRoundTrip();
    void tokenFileRejectsWhatIsNotOurs_data();
    void tokenFileRejectsWhatIsNotOurs();
    void emptyTokenRemovesTheFile();
    void tokenFileMakesItsFolderPrivate();
    void tokenFileBesideTheSettings();
};

void TestPortalRequest::selectSources_data()
{
    // The bitmask of cursor modes the portal says it offers; 0 stands for not knowing them.
    QTest::addColumn<uint>("cursorModes");
    QTest::addColumn<QString>("token");
    QTest::addColumn<uint>("cursorMode");   // 0: no cursor_mode at all
    QTest::addColumn<QString>("sentToken"); // empty: no restore_token at all

    // Cursor modes: 1 hidden, 2 embedded, 4 metadata. The pointer is never drawn into the pixels.
    // clang-format off
    QTest::newRow("all modes, first time") << 7u << "" << 4u << "";
    // With only hidden on offer, hidden is asked for, and a valid token is passed through
    // unchanged.
    QTest::newRow("hidden offered, token") << 1u << "a1b2-c3" << 1u << "a1b2-c3";
    // Embedded is never chosen, so with nothing else offered, cursor_mode is left out of the map.
    QTest::newRow("embedded only") << 2u << "" << 0u << "";
    // Metadata is preferred over embedded: 6 = 4 | 2 gives 4.
    QTest::newRow("metadata and embedded") << 6u << "tok" << 4u << "tok";
    // 3 = 1 | 2, so hidden is taken over embedded.
    QTest::newRow("hidden and embedded") << 3u << "" << 1u << "";
    QTest::newRow("metadata only") << 4u << "" << 4u << "";
    QTest::newRow("modes unknown") << 0u << "" << 0u << "";
    // Whitespace around the token is trimmed before sending.
    QTest::newRow("token with spaces around") << 1u << "  tok\n" << 1u << "tok";
    QTest::newRow("blank token") << 1u << "   " << 1u << "";
    // A line break inside the token drops it entirely rather than cutting it.
    QTest::newRow("token with a line break") << 1u << "to\nken" << 1u << "";
    // A 600-character token is too long and is not sent.
    QTest::newRow("oversized token") << 1u << QString(600, QLatin1Char('x')) << 1u << "";
    // clang-format on
}

void TestPortalRequest::selectSources()
{
    QFETCH(uint, cursorModes);
    QFETCH(QString, token);
    QFETCH(uint, cursorMode);
    QFETCH(QString, sentToken);
    // "h1" is the handle token and must come back unchanged.
    const QVariantMap options = selectSourcesOptions(QStringLiteral("h1"), cursorModes, token);

    QCOMPARE(options.value(QStringLiteral("handle_token")).toString(), QStringLiteral("h1"));
    // The portal checks the D-Bus types: u for the masks and modes, b for multiple, s for tokens.
    QCOMPARE(options.value(QStringLiteral("types")).metaType(), QMetaType::fromType<uint>());
    // types, multiple and persist_mode do not depend on the row; only cursor_mode and
    // restore_token vary.
    QCOMPARE(options.value(QStringLiteral("types")).toUInt(), 1u);
    QCOMPARE(options.value(QStringLiteral("multiple")).metaType(), QMetaType::fromType<bool>());
    QCOMPARE(options.value(QStringLiteral("multiple")).toBool(), false);
    QCOMPARE(options.value(QStringLiteral("persist_mode")).metaType(), QMetaType::fromType<uint>());
    QCOMPARE(options.value(QStringLiteral("persist_mode")).toUInt(), 2u);
    // cursor_mode must be absent, not zero, when no mode is chosen.
    QCOMPARE(options.contains(QStringLiteral("cursor_mode")), cursorMode != 0);
    if (cursorMode != 0) {
        QCOMPARE(options.value(QStringLiteral("cursor_mode")).metaType(), QMetaType::fromType<uint>());
        QCOMPARE(options.value(QStringLiteral("cursor_mode")).toUInt(), cursorMode);
    }
    QCOMPARE(options.contains(QStringLiteral("restore_token")), !sentToken.isEmpty());
    if (!sentToken.isEmpty()) {
        QCOMPARE(options.value(QStringLiteral("restore_token")).metaType(), QMetaType::fromType<QString>());
        QCOMPARE(options.value(QStringLiteral("restore_token")).toString(), sentToken);
    }
}

void TestPortalRequest::requestPath_data()
{
    QTest::addColumn<QString>("sender");
    QTest::addColumn<QString>("path");

    // clang-format off
    QTest::newRow("unique name") << ":1.42" << "/org/freedesktop/portal/desktop/request/1_42/tok";
    QTest::newRow("several dots") << ":1.2.3" << "/org/freedesktop/portal/desktop/request/1_2_3/tok";
    QTest::newRow("no colon") << "1.7" << "/org/freedesktop/portal/desktop/request/1_7/tok";
    // clang-format on
}

void TestPortalRequest::requestPath()
{
    QFETCH(QString, sender);
    QFETCH(QString, path);
    // The leading colon is dropped and every dot becomes an underscore, so ":1.42" with "tok"
    // gives ".../request/1_42/tok".
    QCOMPARE(portalRequestPath(sender, QStringLiteral("tok")), path);
}

void TestPortalRequest::tokenFileRoundTrip_data()
{
    QTest::addColumn<QString>("token");
    QTest::addColumn<QString>("read");

    // clang-format off
    QTest::newRow("uuid") << "0f5c8a0e-3f7b-4a59-9c39-7b7a7d1e2f11" << "0f5c8a0e-3f7b-4a59-9c39-7b7a7d1e2f11";
    // Surrounding spaces are gone when the token is read back.
    QTest::newRow("spaces around") << "  tok  " << "tok";
    QTest::newRow("non-ascii") << QStringLiteral("jeton-\u00e9") << QStringLiteral("jeton-\u00e9");
    // clang-format on
}

void TestPortalRequest::tokenFileRoundTrip()
{
    QFETCH(QString, token);
    QFETCH(QString, read);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("token.txt"));
    // Writing "older" first makes the second write replace an existing file.
    QVERIFY(writeRestoreToken(path, QStringLiteral("older")));
    QVERIFY(writeRestoreToken(path, token));
    QCOMPARE(readRestoreToken(path), read);
    // Nothing left behind by the atomic write.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("token.txt")});
}

void TestPortalRequest::tokenFileRejectsWhatIsNotOurs_data()
{
    QTest::addColumn<QByteArray>("content");

    // clang-format off
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("two lines") << QByteArray("one\ntwo\n");
    QTest::newRow("binary") << QByteArray("\x01\x02\x03", 3);
    // 4096 bytes is more than the reader accepts.
    QTest::newRow("oversized") << QByteArray(4096, 'x');
    // clang-format on
}

void TestPortalRequest::tokenFileRejectsWhatIsNotOurs()
{
    QFETCH(QByteArray, content);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("token.txt"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
    file.close();
    // Each of these contents reads as an empty token rather than as a partial one.
    QCOMPARE(readRestoreToken(path), QString());
    // A folder of that name, or nothing at all.
    QCOMPARE(readRestoreToken(dir.path()), QString());
    QCOMPARE(readRestoreToken(dir.filePath(QStringLiteral("missing"))), QString());
}

void TestPortalRequest::emptyTokenRemovesTheFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("token.txt"));
    QVERIFY(writeRestoreToken(path, QStringLiteral("tok")));
    QVERIFY(writeRestoreToken(path, QString()));
    QVERIFY(!QFileInfo::exists(path));
    // Removing a token that is already gone still reports success.
    QVERIFY(writeRestoreToken(path, QString()));
}

void TestPortalRequest::tokenFileMakesItsFolderPrivate()
{
    QTemporaryDir dir;
    // Both missing parent folders are created by the write.
    const QString path = dir.filePath(QStringLiteral("new/folder/token.txt"));
    QVERIFY(writeRestoreToken(path, QStringLiteral("tok")));
    QCOMPARE(readRestoreToken(path), QStringLiteral("tok"));
    const QFile::Permissions others =
        QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;
    // No group or other permission bit may be left on the created folder.
    QCOMPARE(QFileInfo(dir.filePath(QStringLiteral("new/folder"))).permissions() & others, QFile::Permissions());
}

void TestPortalRequest::tokenFileBesideTheSettings()
{
    QTemporaryDir dir;
    // restoreTokenPath is expected to sit directly in XDG_CONFIG_HOME, which points at the
    // temporary folder here.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(dir.path()));
    QCOMPARE(QFileInfo(restoreTokenPath()).absolutePath(), QFileInfo(dir.path()).absoluteFilePath());
    QVERIFY(writeRestoreToken(restoreTokenPath(), QStringLiteral("tok")));
    QCOMPARE(readRestoreToken(restoreTokenPath()), QStringLiteral("tok"));
}

// No GUI application is needed, since nothing here paints or measures fonts.
QTEST_GUILESS_MAIN(TestPortalRequest)
#include "tst_portalrequest.moc"
