#pragma once

#include "app/Flag.h"
#include "util/FileElement.h"

#include <QApplication>
#include <QStringConverter>

class WinMain;
class WinTransp;
class MenuBar1;

// The application object: the program's global flags and its application-wide events.
class App : public QApplication {
    Q_OBJECT
public:
    App(int &argc, char **argv);
    ~App() override;

    Flag DrapMenu{false};                 // menu commands may be used
    bool initProg = false;                // start-up done: control handlers may act
    QStringConverter::Encoding DefAppEncod = QStringConverter::Utf8;
    bool AppIsFront = false;
    FileElement DisqueDem;                // start-up disk: the volume of the Applications folder
    bool DrapDlgBox = false;              // the background-picture chooser is up

    void Event_EnableMenuItems();
    void Event_Open();
    void Event_Activate();
    void Event_Deactivate();
    bool _EditClear_Action();
    bool _FichierQuitter_Action();
    bool _FichChoixLoupe_Action();
    bool _FichierPrefs_Action();
    void ChgBevButtFront(bool pressed);

    bool notify(QObject *receiver, QEvent *event) override;

    // Reports an error that no handler caught, in the platform's plain message box.
    static void reportUnhandled(const QString &what);

private:
    void registerMenuHandlers();
};

// The single instances, reached by name from anywhere; the windows are created (and opened) on
// first use.
namespace vm {
::App &App();
::WinMain &WinMain();
::WinTransp &WinTransp();
::MenuBar1 &MenuBar1();
bool hasWinMain();
bool hasWinTransp();
} // namespace vm
