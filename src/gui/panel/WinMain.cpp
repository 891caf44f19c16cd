// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "gui/panel/WinMain.h"

#include "gui/panel/LinkLabel.h"
#include "gui/panel/PanelLabel.h"
#include "gui/panel/PanelSymbols.h"
#include "core/text/Localisation.h"
#include "core/util/Version.h"
#include "gui/platform/System.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QMenu>
#include <QMenuBar>
#include <QSlider>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// Alt as the keyboard is at this moment, not as the click recorded it.
bool altNow() { return platform::system().altKey(); }

// The layout was drawn with points of 1/72 inch on a 72-dpi screen, a point to a pixel: sized in
// points of a 96-dpi desktop, the texts would no longer fit their labels.
void setTextStyle(QWidget *w, int points, bool bold)
{
    QFont font = w->font();
    font.setPixelSize(points);
    font.setBold(bold);
    w->setFont(font);
}

template<typename Label = PanelLabel>
Label *makeLabel(QWidget *parent, const char *name, const QRect &geometry, const QString &text, int points, bool bold,
                 Qt::Alignment alignment, const QString &toolTip)
{
    auto *label = new Label(parent);
    label->setObjectName(QLatin1String(name));
    label->setText(text);
    if (!toolTip.isEmpty())
        label->setToolTip(Localisation::shown(toolTip));
    setTextStyle(label, points, bold);
    label->setGeometry(geometry);
    label->setAlignment(alignment | Qt::AlignVCenter);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(false);
    label->setAutoFillBackground(true);
    label->setTextInteractionFlags(Qt::NoTextInteraction);
    return label;
}

// A readout's help: what it is and its unit, then what a click does.
QString withUnit(const QString &unit, const QString &help) { return unit + QLatin1Char('\r') + help; }

QToolButton *makeBevel(QWidget *parent, const char *name, const QRect &geometry, const QString &caption,
                       const QIcon &symbol, const QString &toolTip, bool toggle)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setToolTip(Localisation::shown(toolTip));
    setTextStyle(button, 8, false);
    button->setGeometry(geometry);
    button->setText(caption);
    button->setCheckable(toggle);
    button->setChecked(false);
    button->setFocusPolicy(Qt::NoFocus);
    button->setAutoRaise(false);
    button->setStyleSheet(QStringLiteral("QToolButton { padding: 0px; margin: 0px; }"));
    PanelSymbols::apply(button, symbol);
    return button;
}
} // namespace

WinMain::WinMain(const PanelMenus &menus) : m_menus(menus)
{
    setObjectName(QStringLiteral("WinMain"));
    Layout();
    CreateControls();
    // The settings check the panel's place against its real size.
    adjustSize();
}

WinMain::~WinMain()
{
    // The menu bar belongs to the application and outlives any panel.
    if (hasMenuBar()) {
        layout()->setMenuBar(nullptr);
        m_menus.bar->setParent(nullptr);
    }
}

bool WinMain::hasMenuBar() const { return layout() && layout()->menuBar(); }

void WinMain::Layout()
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // Native menu bars take no room; otherwise it sits above the controls.
    layout->setMenuBar(m_menus.bar);
    // An earlier panel may have hidden it; shortcuts act only from a visible menu bar.
    m_menus.bar->setVisible(true);
    m_content = new QWidget(this);
    m_content->setObjectName(QStringLiteral("WinMainContent"));
    m_content->setFixedSize(ContentWidth, UnfoldedHeight);
    layout->addWidget(m_content);
    // Without it Qt would widen the window to 200 px; the user cannot resize the panel.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    setWindowTitle(QStringLiteral("Veilometer"));
    setWindowFlags(Qt::Tool | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                   | Qt::WindowCloseButtonHint);
    setAttribute(Qt::WA_QuitOnClose, false);
    // The readouts' names must show while the keyboard stays with the veil or another program.
    setAttribute(Qt::WA_AlwaysShowToolTips);
}

void WinMain::CreateControls()
{
    QWidget *c = m_content;
    const QString waiting = Localisation::Txt_Attente();
    const Qt::Alignment right = Qt::AlignRight;

    auto *slider = m_sliderTransp = new QSlider(Qt::Horizontal, c);
    slider->setObjectName(QStringLiteral("SliderTransp"));
    slider->setToolTip(Localisation::shown(Localisation::SliderTransp_HT()));
    slider->setGeometry(5, 41, 120, 16);
    slider->setRange(0, 100);
    slider->setValue(1);
    slider->setSingleStep(1);
    slider->setPageStep(20);
    slider->setTracking(true);
    slider->setTickPosition(QSlider::NoTicks);
    // A palette: the keyboard stays with the measurement, the slider follows the mouse only.
    slider->setFocusPolicy(Qt::NoFocus);

    m_coordMouse = makeLabel(c, "StTextCoordMouse", QRect(30, 5, 66, 14), waiting, 10, false, right,
                             Localisation::StTextCoordMouse_HT());
    m_pcentTransp = makeLabel(c, "StTextPCentTransp", QRect(139, 39, 26, 14), waiting, 9, false, right,
                              Localisation::StTextPCentTransp_HT());
    m_taillRect = makeLabel(c, "StTextTaillRect", QRect(99, 5, 66, 14), waiting, 10, false, right,
                            withUnit(Localisation::Txt_UnitTaille(), Localisation::StTextTaillRect_HT()));

    auto *triangle = m_disclosTriang = new QToolButton(c);
    triangle->setObjectName(QStringLiteral("DisclosTriang"));
    triangle->setGeometry(2, 11, 18, 18);
    triangle->setCheckable(true);
    triangle->setChecked(true); // open
    triangle->setAutoRaise(true);
    // No bevel: the pressed look of the open triangle would run under the front button.
    triangle->setStyleSheet(QStringLiteral("QToolButton { border: none; padding: 0px; margin: 0px; }"));
    PanelSymbols::apply(triangle, PanelSymbols::triangle(true));
    triangle->setFocusPolicy(Qt::NoFocus);

    auto *check = m_checkBoxLoupe = new QCheckBox(Localisation::ChBoxLoupe(), c);
    check->setObjectName(QStringLiteral("CheckBoxLoupe"));
    check->setToolTip(Localisation::shown(Localisation::ChBoxLoupe_HT()));
    setTextStyle(check, 10, false);
    check->setGeometry(5, 65, 152, 20);
    check->setChecked(false);
    // The space bar belongs to the measurement: it must never launch or quit the magnifier.
    check->setFocusPolicy(Qt::NoFocus);

    m_version = makeLabel<LinkLabel>(c, "StaticTextVersion", QRect(108, 139, 57, 16), Version::text(), 10, true, right,
                                     Localisation::StTextVersion_HT());
    m_nomProg = makeLabel<LinkLabel>(c, "StaticTextNomProg", QRect(5, 98, 160, 36), QStringLiteral("Veilometer"), 16,
                                     true, Qt::AlignHCenter, Localisation::StTextNomProg_HT());
    m_build = makeLabel<LinkLabel>(c, "StaticTextBuild", QRect(5, 139, 57, 16), waiting, 10, true, Qt::AlignLeft,
                                   Localisation::StTextBuild_HT());
    m_bevButtFront = makeBevel(c, "BevButtFront", QRect(2, 1, 12, 12), QStringLiteral("[ ]"), PanelSymbols::front(),
                               Localisation::Btn_AppFront_HT(), true);
    m_bevButtImgFd = makeBevel(c, "BevButtImgFd", QRect(15, 1, 12, 12), QString(QChar(0x2388)), PanelSymbols::picture(),
                               Localisation::Btn_ImgFond_HT(), false);
    m_diagRect = makeLabel(c, "StTextDiagRect", QRect(99, 19, 66, 14), waiting, 10, false, right,
                           withUnit(Localisation::Txt_UnitDiag(), Localisation::StTextDiagRect_HT()));
    m_angRect = makeLabel(c, "StTextAngRect", QRect(30, 19, 66, 14), waiting, 10, false, right,
                          withUnit(Localisation::Txt_UnitAngle(), Localisation::StTextAngRect_HT()));

    // Tab order by the designed indexes (9 is unused).
    const QList<QWidget *> tabOrder{slider,         m_coordMouse, m_pcentTransp, m_taillRect, triangle,
                                    check,          m_version,    m_nomProg,     m_build,     m_bevButtFront,
                                    m_bevButtImgFd, m_diagRect,   m_angRect};
    const int indexes[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 10, 11, 12, 13};
    for (int i = 0; i < tabOrder.size(); ++i) {
        tabOrder[i]->setProperty("tabIndex", indexes[i]);
        if (i > 0)
            QWidget::setTabOrder(tabOrder[i - 1], tabOrder[i]);
    }
    connectControls();
}

void WinMain::connectControls()
{
    // Changes made in code are reported like the user's: the handlers decide whether they act.
    connect(m_sliderTransp, &QSlider::valueChanged, this, &WinMain::opacityRequested);
    connect(m_disclosTriang, &QToolButton::toggled, this, &WinMain::DisclosTriang_Action);
    connect(m_checkBoxLoupe, &QCheckBox::toggled, this,
            [this](bool checked) { emit magnifierToggled(checked, altNow()); });
    connect(m_bevButtFront, &QToolButton::toggled, this,
            [this](bool pressed) { emit frontToggled(pressed, altNow()); });
    connect(m_bevButtImgFd, &QToolButton::clicked, this, [this] { emit pictureClicked(altNow()); });
    for (PanelLabel *readout : {m_taillRect, m_diagRect, m_angRect}) {
        connect(readout, &PanelLabel::mouseDown, this, [this] { OnStxtTaillRect = true; });
        connect(readout, &PanelLabel::mouseUp, this, [this, readout](QPoint pos) { readoutMouseUp(readout, pos); });
    }
    connect(m_version, &LinkLabel::clicked, this, &WinMain::versionClicked);
    connect(m_nomProg, &LinkLabel::clicked, this, &WinMain::nameClicked);
    connect(m_build, &LinkLabel::clicked, this, &WinMain::buildClicked);
}

void WinMain::DisclosTriang_Action()
{
    // No start-up guard: the settings fold the panel before the program is ready.
    const bool open = m_disclosTriang->isChecked();
    m_disclosTriang->setIcon(PanelSymbols::triangle(open));
    setContentHeight(open ? UnfoldedHeight : FoldedHeight);
}

void WinMain::setContentHeight(int height)
{
    // The top-left corner stays; the panel grows or shrinks at the bottom.
    const QPoint topLeft = pos();
    m_content->setFixedHeight(height);
    adjustSize();
    move(topLeft);
}

void WinMain::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::ActivationChange && !isActiveWindow())
        emit deactivated();
    QWidget::changeEvent(event);
}

void WinMain::closeEvent(QCloseEvent *event)
{
    event->accept();
    emit closeRequested();
}
