#include "gui/panel/WinMain.h"

#include "gui/panel/PanelLabel.h"
#include "gui/panel/PanelSymbols.h"
#include "core/text/Localisation.h"
#include "gui/util/AppFlags.h"
#include "core/util/Version.h"
#include "gui/veil/WinTransp.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QMenu>
#include <QMenuBar>
#include <QSlider>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// The layout was drawn with points of 1/72 inch on a 72-dpi screen, a point to a pixel: sized in
// points of a 96-dpi desktop, the texts would no longer fit their labels.
void setTextStyle(QWidget *w, int points, bool bold)
{
    QFont font = w->font();
    font.setPixelSize(points);
    font.setBold(bold);
    w->setFont(font);
}

PanelLabel *makeLabel(QWidget *parent, const char *name, const QRect &geometry, const QString &text, int points,
                      bool bold, Qt::Alignment alignment, const QString &toolTip)
{
    auto *label = new PanelLabel(parent);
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

WinMain::WinMain(AppFlags &flags, WinTransp &veil, QMenuBar *menuBar)
    : m_flags(flags), m_veil(veil), m_menuBar(menuBar)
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
        m_menuBar->setParent(nullptr);
    }
}

bool WinMain::hasMenuBar() const
{
    return layout() && layout()->menuBar();
}

void WinMain::open()
{
    Event_Open();
}

void WinMain::Layout()
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // Native menu bars take no room; otherwise it sits above the controls.
    layout->setMenuBar(m_menuBar);
    // An earlier panel may have hidden it; shortcuts act only from a visible menu bar.
    m_menuBar->setVisible(true);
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
}

void WinMain::CreateControls()
{
    QWidget *c = m_content;
    const QString waiting = Localisation::Txt_Attente();
    const Qt::Alignment right = Qt::AlignRight;

    auto *slider = new QSlider(Qt::Horizontal, c);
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

    makeLabel(c, "StTextCoordMouse", QRect(30, 5, 66, 14), waiting, 10, false, right, {});
    makeLabel(c, "StTextPCentTransp", QRect(139, 39, 26, 14), waiting, 9, false, right, {});
    makeLabel(c, "StTextTaillRect", QRect(99, 5, 66, 14), waiting, 10, false, right,
              Localisation::StTextTaillRect_HT());

    auto *triangle = new QToolButton(c);
    triangle->setObjectName(QStringLiteral("DisclosTriang"));
    triangle->setGeometry(2, 11, 18, 18);
    triangle->setCheckable(true);
    triangle->setChecked(true);  // open
    triangle->setAutoRaise(true);
    // No bevel: the pressed look of the open triangle would run under the front button.
    triangle->setStyleSheet(QStringLiteral("QToolButton { border: none; padding: 0px; margin: 0px; }"));
    PanelSymbols::apply(triangle, PanelSymbols::triangle(true));
    triangle->setFocusPolicy(Qt::NoFocus);

    auto *check = new QCheckBox(Localisation::ChBoxLoupe(), c);
    check->setObjectName(QStringLiteral("CheckBoxLoupe"));
    check->setToolTip(Localisation::shown(Localisation::ChBoxLoupe_HT()));
    setTextStyle(check, 10, false);
    check->setGeometry(5, 65, 152, 20);
    check->setChecked(false);
    // The space bar belongs to the measurement: it must never launch or quit the magnifier.
    check->setFocusPolicy(Qt::NoFocus);

    makeLabel(c, "StaticTextVersion", QRect(108, 139, 57, 16), Version::text(), 10, true, right,
              Localisation::StTextVersion_HT());
    makeLabel(c, "StaticTextNomProg", QRect(5, 98, 160, 36), QStringLiteral("Veilometer"), 16, true,
              Qt::AlignHCenter, Localisation::StTextNomProg_HT());
    makeLabel(c, "StaticTextBuild", QRect(5, 139, 57, 16), waiting, 10, true, Qt::AlignLeft,
              Localisation::StTextBuild_HT());
    makeBevel(c, "BevButtFront", QRect(2, 1, 12, 12), QStringLiteral("[ ]"), PanelSymbols::front(),
              Localisation::Btn_AppFront_HT(), true);
    makeBevel(c, "BevButtImgFd", QRect(15, 1, 12, 12), QString(QChar(0x2388)), PanelSymbols::picture(),
              Localisation::Btn_ImgFond_HT(), false);
    makeLabel(c, "StTextDiagRect", QRect(99, 19, 66, 14), waiting, 10, false, right,
              Localisation::StTextDiagRect_HT());
    makeLabel(c, "StTextAngRect", QRect(30, 19, 66, 14), waiting, 10, false, right,
              Localisation::StTextAngRect_HT());

    // Tab order by the designed indexes (9 is unused).
    const QList<QWidget *> tabOrder{slider,
                                    StTextCoordMouse(),
                                    StTextPCentTransp(),
                                    StTextTaillRect(),
                                    triangle,
                                    check,
                                    StaticTextVersion(),
                                    StaticTextNomProg(),
                                    StaticTextBuild(),
                                    BevButtFront(),
                                    BevButtImgFd(),
                                    StTextDiagRect(),
                                    StTextAngRect()};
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
    QSlider *slider = SliderTransp();
    QToolButton *triangle = DisclosTriang();
    QCheckBox *check = CheckBoxLoupe();

    connect(slider, &QSlider::valueChanged, this, &WinMain::SliderTransp_ValueChanged);
    connect(triangle, &QToolButton::toggled, this, &WinMain::DisclosTriang_Action);
    connect(check, &QCheckBox::toggled, this, &WinMain::CheckBoxLoupe_Action);
    connect(BevButtFront(), &QToolButton::toggled, this, &WinMain::BevButtFront_Action);
    connect(BevButtImgFd(), &QToolButton::clicked, this, &WinMain::BevButtImgFd_Action);
    connect(StTextTaillRect(), &PanelLabel::mouseDown, this, &WinMain::StTextTaillRect_MouseDown);
    connect(StTextTaillRect(), &PanelLabel::mouseUp, this, &WinMain::StTextTaillRect_MouseUp);
    connect(StTextDiagRect(), &PanelLabel::mouseDown, this, &WinMain::StTextDiagRect_MouseDown);
    connect(StTextDiagRect(), &PanelLabel::mouseUp, this, &WinMain::StTextDiagRect_MouseUp);
    connect(StTextAngRect(), &PanelLabel::mouseDown, this, &WinMain::StTextAngRect_MouseDown);
    connect(StTextAngRect(), &PanelLabel::mouseUp, this, &WinMain::StTextAngRect_MouseUp);
    PanelLabel *version = StaticTextVersion();
    connect(version, &PanelLabel::mouseDown, this, &WinMain::StaticTextVersion_MouseDown);
    connect(version, &PanelLabel::mouseUp, this, &WinMain::StaticTextVersion_MouseUp);
    connect(version, &PanelLabel::mouseEnter, this, &WinMain::StaticTextVersion_MouseEnter);
    connect(version, &PanelLabel::mouseExit, this, &WinMain::StaticTextVersion_MouseExit);
    PanelLabel *name = StaticTextNomProg();
    connect(name, &PanelLabel::mouseDown, this, &WinMain::StaticTextNomProg_MouseDown);
    connect(name, &PanelLabel::mouseUp, this, &WinMain::StaticTextNomProg_MouseUp);
    connect(name, &PanelLabel::mouseEnter, this, &WinMain::StaticTextNomProg_MouseEnter);
    connect(name, &PanelLabel::mouseExit, this, &WinMain::StaticTextNomProg_MouseExit);
    PanelLabel *build = StaticTextBuild();
    connect(build, &PanelLabel::mouseDown, this, &WinMain::StaticTextBuild_MouseDown);
    connect(build, &PanelLabel::mouseUp, this, &WinMain::StaticTextBuild_MouseUp);
    connect(build, &PanelLabel::mouseEnter, this, &WinMain::StaticTextBuild_MouseEnter);
    connect(build, &PanelLabel::mouseExit, this, &WinMain::StaticTextBuild_MouseExit);
}

QSlider *WinMain::SliderTransp() const { return findChild<QSlider *>(QStringLiteral("SliderTransp")); }
PanelLabel *WinMain::StTextCoordMouse() const { return findChild<PanelLabel *>(QStringLiteral("StTextCoordMouse")); }
PanelLabel *WinMain::StTextPCentTransp() const { return findChild<PanelLabel *>(QStringLiteral("StTextPCentTransp")); }
PanelLabel *WinMain::StTextTaillRect() const { return findChild<PanelLabel *>(QStringLiteral("StTextTaillRect")); }
QToolButton *WinMain::DisclosTriang() const { return findChild<QToolButton *>(QStringLiteral("DisclosTriang")); }
QCheckBox *WinMain::CheckBoxLoupe() const { return findChild<QCheckBox *>(QStringLiteral("CheckBoxLoupe")); }
PanelLabel *WinMain::StaticTextVersion() const { return findChild<PanelLabel *>(QStringLiteral("StaticTextVersion")); }
PanelLabel *WinMain::StaticTextNomProg() const { return findChild<PanelLabel *>(QStringLiteral("StaticTextNomProg")); }
PanelLabel *WinMain::StaticTextBuild() const { return findChild<PanelLabel *>(QStringLiteral("StaticTextBuild")); }
QToolButton *WinMain::BevButtFront() const { return findChild<QToolButton *>(QStringLiteral("BevButtFront")); }
QToolButton *WinMain::BevButtImgFd() const { return findChild<QToolButton *>(QStringLiteral("BevButtImgFd")); }
PanelLabel *WinMain::StTextDiagRect() const { return findChild<PanelLabel *>(QStringLiteral("StTextDiagRect")); }
PanelLabel *WinMain::StTextAngRect() const { return findChild<PanelLabel *>(QStringLiteral("StTextAngRect")); }

QMenu *WinMain::EditMenu() const { return m_menuBar->findChild<QMenu *>(QStringLiteral("EditMenu")); }
QAction *WinMain::EditClear() const { return m_menuBar->findChild<QAction *>(QStringLiteral("EditClear")); }
QMenu *WinMain::FichMenu() const { return m_menuBar->findChild<QMenu *>(QStringLiteral("FichMenu")); }
QAction *WinMain::FichierQuitter() const { return m_menuBar->findChild<QAction *>(QStringLiteral("FichierQuitter")); }
QAction *WinMain::FichierPrefs() const { return m_menuBar->findChild<QAction *>(QStringLiteral("FichierPrefs")); }
QAction *WinMain::FichChoixLoupe() const { return m_menuBar->findChild<QAction *>(QStringLiteral("FichChoixLoupe")); }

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
    // The veil stays the active window behind its palette until another window takes over.
    if (event->type() == QEvent::ActivationChange && !isActiveWindow())
        m_veil.panelDeactivated();
    QWidget::changeEvent(event);
}

void WinMain::closeEvent(QCloseEvent *event)
{
    event->accept();
    closeProgram();
}
