// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "VeilometerVersion.h"
#include "logic/CaptureNotice.h"
#include "logic/CommandLine.h"
#include "logic/Settings.h"
#include "window/CaptureSource.h"
#include "window/LoupeWindow.h"
#include "window/ScreenSources.h"
#include "window/VeilAbove.h"
#include "window/VeilPointerListener.h"
#include "window/VeilPointerSource.h"

#include "shared/TerminationSignal.h"
#include "shared/x11/XcbConnection.h"

#include <QApplication>
#include <QProcessEnvironment>

#include <cstdio>
#include <memory>
#include <optional>

namespace {

// --help and --version answer without a display: they are settled before the GUI exists.
std::optional<int> handleCommandLine(int argc, char **argv, Language::Choice language)
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    const loupe::CommandOutcome outcome = loupe::parseCommandLine(arguments, language);
    if (outcome.kind == loupe::CommandOutcome::Run)
        return std::nullopt;
    FILE *stream = outcome.kind == loupe::CommandOutcome::Print ? stdout : stderr;
    std::fputs(outcome.text.toLocal8Bit().constData(), stream);
    std::fflush(stream);
    return outcome.status;
}

// The loupe captures the screen through X11, also under XWayland, unless the user chose a
// platform.
void preferX11()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "xcb");
}

} // namespace

int main(int argc, char **argv)
{
    const Language::Choice language = Language::choose(Language::fromProcess());
    if (const std::optional<int> status = handleCommandLine(argc, argv, language))
        return *status;
    preferX11();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("veilometer-loupe"));
    QApplication::setApplicationVersion(QStringLiteral(VEILOMETER_VERSION));

    const std::unique_ptr<loupe::ScreenSource> desktop = loupe::sessionScreenSource();
    // In a Wayland session the pixels come from the compositor, XWayland's root being black.
    loupe::CaptureSource capture(*desktop, loupe::SessionEnvironment::from(QProcessEnvironment::systemEnvironment()));
    // Over the veil the program says where the pointer is, also where the X server cannot.
    loupe::VeilPointerListener veilPointer;
    loupe::VeilPointerSource source(capture.source(), veilPointer);
    auto window = std::make_unique<loupe::LoupeWindow>(source, loupe::settingsPath(), language);
    // A screen cast's pixels come once it is set up (the portal's once the user agreed): until
    // then, and if never, the notice.
    if (!capture.capturing())
        window->setNotice(loupe::noCaptureText(language));
    capture.onSettled([w = window.get(), language](bool capturing) {
        w->setNotice(capturing ? QString() : loupe::noCaptureText(language));
    });
    // Ending on a signal goes the way of the close box: settings saved, then the loop ends.
    shared::onTerminationSignal([w = window.get()] { w->close(); });
    window->show();
    std::unique_ptr<loupe::VeilAbove> aboveVeil;
    if (xcb_connection_t *connection = shared::x11::connection())
        aboveVeil = std::make_unique<loupe::VeilAbove>(window.get(), connection);
    return app.exec();
}
