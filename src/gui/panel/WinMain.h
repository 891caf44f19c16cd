// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "gui/panel/LinkLabel.h"
#include "gui/util/FileElement.h"
#include "gui/util/RepaintPacer.h"
#include "core/veil/ShapeState.h"
#include "core/veil/Units.h"

#include <QWidget>

class QAction;
class QCheckBox;
class QMenu;
class QMenuBar;
class QSlider;
class QToolButton;

// The program's menu bar and the menus and items the panel names, handed over by the application.
struct PanelMenus {
    QMenuBar *bar = nullptr;
    QMenu *FichMenu = nullptr;
    QMenu *EditMenu = nullptr;
    QAction *FichChoixLoupe = nullptr;
    QAction *FichierPrefs = nullptr;
    QAction *FichierQuitter = nullptr;
    QAction *EditClear = nullptr;
};

// The floating control panel, as a view: live readouts, opacity slider, magnifier check box,
// links, the front and picture buttons and the fold triangle. It shows what it is told and says
// through its signals what the user asks; what follows is the business of the objects the
// application connects to it.
class WinMain : public QWidget {
    Q_OBJECT
public:
    static constexpr int ContentWidth = 170;
    static constexpr int FoldedHeight = 34;
    static constexpr int UnfoldedHeight = 160;

    // Lays out the controls under the program's menu bar, which outlives the panel.
    explicit WinMain(const PanelMenus &menus);
    ~WinMain() override;

    // Controls
    QSlider *SliderTransp() const { return m_sliderTransp; }        // the veil's opacity
    PanelLabel *StTextCoordMouse() const { return m_coordMouse; }   // the pointer's coordinates
    PanelLabel *StTextPCentTransp() const { return m_pcentTransp; } // the opacity in per cent
    PanelLabel *StTextTaillRect() const { return m_taillRect; }     // readout: the shape's size
    QToolButton *DisclosTriang() const { return m_disclosTriang; }  // folds the panel
    QCheckBox *CheckBoxLoupe() const { return m_checkBoxLoupe; }    // start the magnifier with the program
    LinkLabel *StaticTextVersion() const { return m_version; }      // the version: checks for a newer one
    LinkLabel *StaticTextNomProg() const { return m_nomProg; }      // the name: web site, or e-mail with Alt
    LinkLabel *StaticTextBuild() const { return m_build; }          // the build: the FAQ page
    QToolButton *BevButtFront() const { return m_bevButtFront; }    // brings the veil forward or hides it
    QToolButton *BevButtImgFd() const { return m_bevButtImgFd; }    // the background picture
    PanelLabel *StTextDiagRect() const { return m_diagRect; }       // readout: the shape's diagonal
    PanelLabel *StTextAngRect() const { return m_angRect; }         // readout: the shape's angle

    // Menus and items of the panel's menu bar
    QMenu *EditMenu() const { return m_menus.EditMenu; }
    QAction *EditClear() const { return m_menus.EditClear; }
    QMenu *FichMenu() const { return m_menus.FichMenu; }
    QAction *FichierQuitter() const { return m_menus.FichierQuitter; }
    QAction *FichierPrefs() const { return m_menus.FichierPrefs; }
    QAction *FichChoixLoupe() const { return m_menus.FichChoixLoupe; }

    // The area under the menu bar that holds the controls.
    QWidget *content() const { return m_content; }

    FileElement ImgFondElt; // the background picture, remembered for the settings

    // The controls' states. A change made here is reported like the user's own, as the
    // controls' events are; a quiet change is not reported.
    int opacityPercent() const;
    void setOpacityPercent(int percent);
    bool isUnfolded() const;
    void setUnfolded(bool open);
    bool isLoupeChecked() const;
    void setLoupeChecked(bool checked);
    void setLoupeCheckedQuietly(bool checked);
    bool isFrontPressed() const;
    void setFrontPressed(bool pressed);
    void setFrontPressedQuietly(bool pressed);
    // The size readout's text, as a click on it copies it.
    QString sizeReadout() const;
    // Shows the program's name in the front button's tip, in place of the text's mark.
    void putNameInFrontTip();
    // The longest form of the build label that its label shows whole.
    void showBuildLabel();

    // What the veil reports
    void showPointer(qint16 x, qint16 y); // device pixels
    // The unit and the ratio the pointer shows in; the readouts' tips name the unit.
    void setLengthFormat(const Veil::LengthFormat &format);
    void showReadouts(const Readouts &texts);
    void showOpacity(int percent);
    // A repaint waits for the next frame of the screen.
    bool repaintPending() const { return m_repaintPacer.pending(); }

signals:
    // Alt as the keyboard is when the control reports, not as the click recorded it.
    void opacityRequested(int percent);
    void frontToggled(bool pressed, bool alt);
    void pictureClicked(bool alt);
    void magnifierToggled(bool checked, bool alt);
    void versionClicked();
    void nameClicked(bool alt);
    void buildClicked();
    void readoutClicked(const QString &text);
    // The close box: the closing sequence decides.
    void closeRequested();
    // The panel stopped being the active window.
    void deactivated();

protected:
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void Layout();
    void CreateControls();
    void connectControls();
    void DisclosTriang_Action();
    void readoutMouseUp(PanelLabel *label, QPoint pos);
    void setContentHeight(int height);
    bool hasMenuBar() const;

    PanelMenus m_menus;
    QWidget *m_content = nullptr;
    QSlider *m_sliderTransp = nullptr;
    PanelLabel *m_coordMouse = nullptr;
    Veil::LengthFormat m_lengthFormat;
    PanelLabel *m_pcentTransp = nullptr;
    PanelLabel *m_taillRect = nullptr;
    QToolButton *m_disclosTriang = nullptr;
    QCheckBox *m_checkBoxLoupe = nullptr;
    LinkLabel *m_version = nullptr;
    LinkLabel *m_nomProg = nullptr;
    LinkLabel *m_build = nullptr;
    QToolButton *m_bevButtFront = nullptr;
    QToolButton *m_bevButtImgFd = nullptr;
    PanelLabel *m_diagRect = nullptr;
    PanelLabel *m_angRect = nullptr;
    // One press flag for the three readouts: a press on one and the release on it copies.
    bool OnStxtTaillRect = false;
    // Readouts change at every move; the panel shows them once a frame.
    RepaintPacer m_repaintPacer{this};
};
