#include "gui/app/StartCheck.h"

#include "core/app/CommandLine.h"
#include "gui/platform/Display.h"

#include <QFileInfo>
#include <QStringList>
#include <cstdio>

namespace StartCheck {

namespace {
void write(FILE *stream, const QString &text)
{
    std::fputs(text.toLocal8Bit().constData(), stream);
    std::fflush(stream);
}
} // namespace

std::optional<int> run(int argc, char **argv)
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    const CommandLine::Outcome outcome = CommandLine::parse(arguments);
    switch (outcome.kind) {
    case CommandLine::Outcome::Print:
        write(stdout, outcome.text);
        return outcome.status;
    case CommandLine::Outcome::Fail:
        write(stderr, outcome.text);
        return outcome.status;
    case CommandLine::Outcome::Run:
        break;
    }
    const QString problem = platform::displayProblem(outcome.platform, outcome.display);
    if (!problem.isEmpty()) {
        const QString command = argc > 0 ? QFileInfo(arguments.first()).fileName() : QStringLiteral("veilometer");
        write(stderr, command + QStringLiteral(": ") + problem + QLatin1Char('\n'));
        return 1;
    }
    return std::nullopt;
}

} // namespace StartCheck
