#pragma once

#include "gui/util/FileElement.h"
#include "gui/util/RepaintPacer.h"
#include "core/veil/ShapeState.h"

#include <QUrl>
#include <QWidget>

struct AppFlags;
class PanelLabel;
class QMenuBar;
class WinTransp;
class QAbstractButton;
class QAction;
class QCheckBox;
class QMenu;
class QSlider;
class QToolButton;
namespace platform {
class HttpClient;
}

// The floating control panel: live readouts, opacity slider, magnifier check box, links, the
// front and picture buttons and the fold triangle. Its opening and closing are the program's
// real start and end.
class WinMain : public QWidget {
    Q_OBJECT
public:
    static constexpr int ContentWidth = 170;
    static constexpr int FoldedHeight = 34;
    static constexpr int UnfoldedHeight = 160;

    // Lays out the controls; the veil and the menu bar are the program's, shared with the panel.
    WinMain(AppFlags &flags, WinTransp &veil, QMenuBar *menuBar);
    ~WinMain() override;
    // The opening sequence: the program's real start.
    void open();

    // Controls, by name
    QSlider *SliderTransp() const;            // the veil's opacity
    PanelLabel *StTextCoordMouse() const;     // the pointer's coordinates
    PanelLabel *StTextPCentTransp() const;    // the opacity in per cent
    PanelLabel *StTextTaillRect() const;      // readout: the shape's size
    QToolButton *DisclosTriang() const;       // folds the panel
    QCheckBox *CheckBoxLoupe() const;         // start the magnifier with the program
    PanelLabel *StaticTextVersion() const;    // the version: checks for a newer one
    PanelLabel *StaticTextNomProg() const;    // the program's name: web site, or e-mail with Alt
    PanelLabel *StaticTextBuild() const;      // the build: the FAQ page
    QToolButton *BevButtFront() const;        // brings the veil to the front or hides it
    QToolButton *BevButtImgFd() const;        // the background picture
    PanelLabel *StTextDiagRect() const;       // readout: the shape's diagonal
    PanelLabel *StTextAngRect() const;        // readout: the shape's angle
    // The version check's HTTP client: none until the first check.
    platform::HttpClient *Socket_Ver_MaJ() const { return m_socket; }

    // Menu items, by name, in the panel's menu bar
    QMenu *EditMenu() const;
    QAction *EditClear() const;
    QMenu *FichMenu() const;
    QAction *FichierQuitter() const;
    QAction *FichierPrefs() const;
    QAction *FichChoixLoupe() const;

    // The area under the menu bar that holds the controls.
    QWidget *content() const { return m_content; }

    FileElement ImgFondElt;   // the background picture, remembered for the settings

    // What the veil reports, shown on the panel
    void showPointer(qint16 x, qint16 y);
    // A repaint waits for the next frame of the screen.
    bool repaintPending() const { return m_repaintPacer.pending(); }
    void showReadouts(const Readouts &texts);
    void showOpacity(int percent);
    void rememberPicture(const FileElement &file);
    void forgetPicture();
    // Sets the front button without running its handler.
    void ChgBevButtFront(bool pressed);
    // Launches (or quits) the magnifier; ask: let the user choose it first.
    bool LaunchQuitLoupe(bool launch, bool ask);
    void chooseMagnifierFromMenu();

    // Control handlers
    void SliderTransp_ValueChanged();
    void DisclosTriang_Action();
    void BevButtFront_Action();
    void BevButtImgFd_Action();
    void CheckBoxLoupe_Action();
    bool StTextTaillRect_MouseDown();
    void StTextTaillRect_MouseUp(QPoint pos);
    bool StTextDiagRect_MouseDown();
    void StTextDiagRect_MouseUp(QPoint pos);
    bool StTextAngRect_MouseDown();
    void StTextAngRect_MouseUp(QPoint pos);
    bool StaticTextVersion_MouseDown();
    void StaticTextVersion_MouseUp(QPoint pos);
    void StaticTextVersion_MouseEnter();
    void StaticTextVersion_MouseExit();
    bool StaticTextNomProg_MouseDown();
    void StaticTextNomProg_MouseUp(QPoint pos);
    void StaticTextNomProg_MouseEnter();
    void StaticTextNomProg_MouseExit();
    bool StaticTextBuild_MouseDown();
    void StaticTextBuild_MouseUp(QPoint pos);
    void StaticTextBuild_MouseEnter();
    void StaticTextBuild_MouseExit();
    void Socket_Ver_MaJ_Error(int code);
    void Socket_Ver_MaJ_PageReceived(const QUrl &url, int status, const QByteArray &content);

    void Event_Open();
    void Event_Close();

    // Runs the closing sequence once, for the close box, Quit and a request from the system.
    void closeProgram();

signals:
    // The flags behind the menus' enabled states may have changed.
    void menusNeedUpdate();

protected:
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    friend class WinMainTestAccess;

    void Layout();
    void CreateControls();
    void connectControls();
    bool PrefsCharger();
    void PrefsSauver();
    void ChgtPleinEcr(bool fullScreen);
    static void waitForWindowManager(QWidget &window, QSize size);
    void readoutMouseUp(PanelLabel *label, QPoint pos);
    bool linkMouseUp(bool &pressFlag, PanelLabel *label, QPoint pos);
    void linkMouseEnter(PanelLabel *label);
    void linkMouseExit(PanelLabel *label);
    void startVersionCheck();
    void setContentHeight(int height);
    bool hasMenuBar() const;
    void magnifierAtOpening();
    void magnifierAtClosing();
    enum class LoupeLaunch { Launched, NotChosen, Failed };
    LoupeLaunch launchLoupe(bool ask);
    bool loupeRuns();
    void quitLoupe();
    void takeLoupe(const FileElement &chosen);
    void sayLoupeCannotStart(const FileElement &magnifier);
    void uncheckLoupeQuietly();

    AppFlags &m_flags;
    WinTransp &m_veil;
    QMenuBar *m_menuBar = nullptr;
    QWidget *m_content = nullptr;
    FileElement LoupeElt;
    bool LoupeWasRunning = false;
    // The process the program started for LoupeElt, as the platform numbers it; 0 when none.
    quint64 m_loupeLaunch = 0;
    bool OnStxtTaillRect = false;
    bool OnStxtVersion = false;
    bool OnStxtNomProg = false;
    bool OnStxtBuild = false;
    FileElement DossierPref;
    bool AlertVerAjour = false;
    bool m_closed = false;
    // Readouts change at every move; the panel shows them once a frame.
    RepaintPacer m_repaintPacer{this};
    platform::HttpClient *m_socket = nullptr;
};
