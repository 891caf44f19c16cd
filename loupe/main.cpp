// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "VeilometerVersion.h"
#include "logic/Settings.h"
#include "window/LoupeWindow.h"
#include "window/QtScreenSource.h"

#include "shared/TerminationSignal.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QCoreApplication>

#include <memory>

namespace {

// --help and --version answer without a display: they are settled before the GUI exists.
void handleCommandLine(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("veilometer-loupe"));
    QCoreApplication::setApplicationVersion(QStringLiteral(VEILOMETER_VERSION));
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Loupe de Veilometer : montre l'\u00e9cran autour du pointeur, agrandi pixel par pixel.\n"
        "\n"
        "Molette, + / - : grossissement (2 \u00e0 32)\n"
        "Fl\u00e8ches : d\u00e9place le pointeur d'un pixel (Maj : 10)\n"
        "Espace : fige ou lib\u00e8re la vue\n"
        "Ctrl+C : copie la couleur du pixel central (#RRGGBB)\n"
        "\n"
        "R\u00e9glages : $XDG_CONFIG_HOME/Veilometer Loupe.txt (sinon ~/.config)."));
    parser.addHelpOption();
    parser.addVersionOption();
    parser.process(app); // exits after --help, --version or an unknown option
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
    handleCommandLine(argc, argv);
    preferX11();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("veilometer-loupe"));
    QApplication::setApplicationVersion(QStringLiteral(VEILOMETER_VERSION));

    loupe::QtScreenSource source;
    auto window = std::make_unique<loupe::LoupeWindow>(source, loupe::settingsPath());
    // Ending on a signal goes the way of the close box: settings saved, then the loop ends.
    shared::onTerminationSignal([w = window.get()] { w->close(); });
    window->show();
    return app.exec();
}
