// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The loupe's back-ends tried in turn, none waited for: which are started, which one wins, what
// the loupe is told, and that those given up are let go.

#include "window/CaptureRunner.h"

#include <QHash>
#include <QTest>

#include <set>

using namespace loupe;

Q_DECLARE_METATYPE(loupe::CaptureKind)

namespace {

const QHash<CaptureKind, QString> Names{{CaptureKind::X11, QStringLiteral("x11")},
                                        {CaptureKind::WlrScreencopy, QStringLiteral("wlr")},
                                        {CaptureKind::KWinScreenShot, QStringLiteral("kwin")},
                                        {CaptureKind::MutterScreenCast, QStringLiteral("mutter")},
                                        {CaptureKind::PortalScreenCast, QStringLiteral("portal")},
                                        {CaptureKind::None, QStringLiteral("none")}};

class FakeSource final : public ScreenSource {
public:
    FakeSource(CaptureKind kind, std::set<CaptureKind> &alive) : kind(kind), m_alive(alive) { m_alive.insert(kind); }
    ~FakeSource() override { m_alive.erase(kind); }
    QPoint pointer() const override { return {}; }
    QPoint devicePointer() const override { return {}; }
    void movePointer(QPoint) override {}
    std::optional<ScreenInfo> screenAt(QPoint) const override { return std::nullopt; }
    QImage grab(const QRect &, const ScreenInfo &) override { return {}; }

    const CaptureKind kind;

private:
    std::set<CaptureKind> &m_alive;
};

// How each back-end answers: "now" (ready before start returns), "fail" (no source), "inside"
// (a source, but false before start returns), "later" (the test answers through answer()).
// Unlisted back-ends fail.
class FakeBackends final : public CaptureBackends {
public:
    FakeBackends(QHash<QString, QString> modes, bool reachable) : m_modes(std::move(modes)), m_reachable(reachable) {}

    std::unique_ptr<ScreenSource> start(CaptureKind kind, std::function<void(bool)> settled) override
    {
        const QString name = Names.value(kind);
        tried << name;
        if (kind == CaptureKind::WlrScreencopy)
            m_answered = m_reachable;
        const QString mode = m_modes.value(name, QStringLiteral("fail"));
        if (mode == QLatin1StringView("fail"))
            return nullptr;
        auto source = std::make_unique<FakeSource>(kind, alive);
        if (mode == QLatin1StringView("now"))
            settled(true);
        else if (mode == QLatin1StringView("inside"))
            settled(false);
        else
            m_waiting.insert(kind, std::move(settled));
        return source;
    }

    bool compositorAnswered() const override { return m_answered; }

    bool waiting(CaptureKind kind) const { return m_waiting.contains(kind); }
    void answer(CaptureKind kind, bool ready) { m_waiting.value(kind)(ready); }

    QStringList tried;
    std::set<CaptureKind> alive;

private:
    QHash<QString, QString> m_modes;
    QHash<CaptureKind, std::function<void(bool)>> m_waiting;
    bool m_reachable;
    bool m_answered = false;
};

// The back-ends' answers, in order: "mutter:no" is given in turn, once mutter is started and the
// runner waits on it; "~mutter:yes" is given at once, whatever the runner is doing (a late word
// from one given up, or from the winner); "portal?" waits until the portal is started.
struct Answer {
    CaptureKind kind;
    bool ready = false;
    bool inTurn = true;
    bool waitOnly = false;
};

QList<Answer> answersFrom(const QString &text)
{
    QList<Answer> answers;
    for (QString word : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        Answer answer;
        if (word.endsWith(QLatin1Char('?'))) {
            answer.waitOnly = true;
            word.chop(1);
        } else if (word.startsWith(QLatin1Char('~'))) {
            answer.inTurn = false;
            word.remove(0, 1);
        }
        const QStringList parts = word.split(QLatin1Char(':'));
        answer.kind = Names.key(parts.at(0));
        answer.ready = parts.size() > 1 && parts.at(1) == QLatin1StringView("yes");
        answers.append(answer);
    }
    return answers;
}

QHash<QString, QString> modesFrom(const QString &text)
{
    QHash<QString, QString> modes;
    for (const QString &word : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const QStringList parts = word.split(QLatin1Char(':'));
        modes.insert(parts.at(0), parts.at(1));
    }
    return modes;
}

} // namespace

class TestCaptureRunner : public QObject {
    Q_OBJECT
private slots:
    void triesInTurn_data();
    void triesInTurn();
};

void TestCaptureRunner::triesInTurn_data()
{
    QTest::addColumn<QString>("sessionType");
    QTest::addColumn<QString>("desktop");
    QTest::addColumn<bool>("reachable");
    QTest::addColumn<QString>("modes");
    QTest::addColumn<QString>("answers");
    QTest::addColumn<bool>("decidedAtOnce");
    QTest::addColumn<QString>("tried");
    QTest::addColumn<CaptureKind>("expected");
    QTest::addColumn<QList<bool>>("told");

    const QList<bool> yes{true}, no{false};
    // clang-format off
    QTest::newRow("x11") << "x11" << "XFCE" << false << "x11:now" << "" << true << "x11" << CaptureKind::X11 << yes;
    QTest::newRow("sway") << "wayland" << "sway" << true << "wlr:now portal:later" << "" << true << "wlr"
                          << CaptureKind::WlrScreencopy << yes;
    QTest::newRow("kwin at once") << "wayland" << "KDE" << true << "kwin:now" << "" << true << "wlr kwin"
                                  << CaptureKind::KWinScreenShot << yes;
    // clang-format on
    // KWin was once asked before the compositor was known to be there.
    // clang-format off
    QTest::newRow("plasma, unreachable") << "wayland" << "KDE" << false << "kwin:now portal:now" << "" << true
                                         << "wlr" << CaptureKind::None << no;
    QTest::newRow("mutter set up later") << "wayland" << "GNOME" << true << "mutter:later portal:later"
                                         << "mutter:yes" << false << "wlr mutter" << CaptureKind::MutterScreenCast << yes;
    QTest::newRow("mutter refuses, portal later") << "wayland" << "GNOME" << true << "mutter:later portal:later"
                                                  << "mutter:no portal:yes" << false << "wlr mutter portal"
                                                  << CaptureKind::PortalScreenCast << yes;
    QTest::newRow("mutter refuses, no portal") << "wayland" << "GNOME" << true << "mutter:later"
                                               << "mutter:no" << false << "wlr mutter portal" << CaptureKind::None << no;
    QTest::newRow("all refuse later") << "wayland" << "GNOME" << true << "mutter:later portal:later"
                                      << "mutter:no portal:no" << false << "wlr mutter portal" << CaptureKind::None << no;
    QTest::newRow("refused inside start") << "wayland" << "GNOME" << true << "mutter:inside portal:now" << "" << true
                                          << "wlr mutter portal" << CaptureKind::PortalScreenCast << yes;
    QTest::newRow("kwin fails, portal later") << "wayland" << "KDE" << true << "portal:later" << "portal:yes" << false
                                              << "wlr kwin portal" << CaptureKind::PortalScreenCast << yes;
    // clang-format on
    // The winner that stops later is told, and stays the one chosen: nothing else is tried behind it.
    // clang-format off
    QTest::newRow("winner stops later") << "wayland" << "GNOME" << true << "mutter:later portal:later"
                                        << "mutter:yes ~mutter:no" << false << "wlr mutter"
                                        << CaptureKind::MutterScreenCast << QList<bool>{true, false};
    // clang-format on
    // A refusal, then a change of mind before and after the runner moved on: neither is heard.
    // clang-format off
    QTest::newRow("given up, then answers late") << "wayland" << "GNOME" << true << "mutter:later portal:later"
                                                 << "mutter:no ~mutter:yes portal? ~mutter:yes portal:yes" << false
                                                 << "wlr mutter portal" << CaptureKind::PortalScreenCast << yes;
    // clang-format on
}

void TestCaptureRunner::triesInTurn()
{
    QFETCH(QString, sessionType);
    QFETCH(QString, desktop);
    QFETCH(bool, reachable);
    QFETCH(QString, modes);
    QFETCH(QString, answers);
    QFETCH(bool, decidedAtOnce);
    QFETCH(QString, tried);
    QFETCH(CaptureKind, expected);
    QFETCH(QList<bool>, told);

    const QString display = sessionType == QLatin1StringView("wayland") ? QStringLiteral("wayland-1") : QString();
    FakeBackends backends(modesFrom(modes), reachable);
    CaptureRunner runner(captureTable(SessionEnvironment{display, sessionType, desktop}), backends);
    QList<bool> heard;
    runner.onSettled([&heard](bool capturing) { heard << capturing; });
    runner.start();
    // Nothing waits: a back-end that answers later leaves the runner undecided meanwhile.
    QCOMPARE(runner.decided(), decidedAtOnce);
    for (const Answer &answer : answersFrom(answers)) {
        if (answer.inTurn) {
            QTRY_VERIFY2(backends.waiting(answer.kind), qPrintable(Names.value(answer.kind)));
            if (answer.waitOnly)
                continue;
            QVERIFY(!runner.decided());
            QCOMPARE(runner.kind(), answer.kind);
            QVERIFY(!runner.source());
        }
        backends.answer(answer.kind, answer.ready);
    }
    QTRY_VERIFY(runner.decided());
    // A retry wrongly set off by the last answer has had its turn.
    QTest::qWait(20);
    QCOMPARE(backends.tried.join(QLatin1Char(' ')), tried);
    QCOMPARE(runner.kind(), expected);
    QCOMPARE(heard, told);
    // The winner's source is the one read; every other is let go.
    if (expected == CaptureKind::None) {
        QVERIFY(!runner.source());
        QTRY_VERIFY(backends.alive.empty());
    } else {
        const auto *source = dynamic_cast<FakeSource *>(runner.source());
        QVERIFY(source);
        QCOMPARE(source->kind, expected);
        QTRY_COMPARE(backends.alive, std::set<CaptureKind>{expected});
    }
}

QTEST_GUILESS_MAIN(TestCaptureRunner)
#include "tst_capturerunner.moc"
