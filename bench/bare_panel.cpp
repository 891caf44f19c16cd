// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The floor of the program's start: a plain Qt window with the panel's controls and menus, no
// veil, no settings, no network. Its start time and peak memory are what the program's are
// measured against.

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QSlider>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWidget>

namespace {

// Only the pixel size and the weight change; the widget's current font family and other settings
// are kept, because the widget's own font is copied, altered and set back.
void setTextStyle(QWidget *w, int pixels, bool bold)
{
    QFont font = w->font();
    font.setPixelSize(pixels);
    font.setBold(bold);
    w->setFont(font);
}

// Creates a label at a fixed place inside parent, which owns it and deletes it with the panel.
// Nothing is returned, so its text cannot be changed later. Vertical centring is always added to
// whatever alignment is passed.
void label(QWidget *parent, const QRect &geometry, const QString &text, int pixels, bool bold, Qt::Alignment alignment)
{
    auto *l = new QLabel(text, parent);
    setTextStyle(l, pixels, bold);
    l->setGeometry(geometry);
    l->setAlignment(alignment | Qt::AlignVCenter);
    l->setTextFormat(Qt::PlainText);
    l->setAutoFillBackground(true);
    l->setToolTip(QStringLiteral("Cliquer pour copier"));
}

// Creates a small tool button owned by parent at a fixed place; toggle decides whether it stays
// down after a click.
void bevel(QWidget *parent, const QRect &geometry, const QString &caption, bool toggle)
{
    auto *b = new QToolButton(parent);
    setTextStyle(b, 8, false);
    b->setGeometry(geometry);
    b->setText(caption);
    b->setCheckable(toggle);
    // With no focus, clicking the button never takes keyboard focus from the other controls.
    b->setFocusPolicy(Qt::NoFocus);
    // With no padding or margin, the caption has the whole of a 12 x 12 geometry.
    b->setStyleSheet(QStringLiteral("QToolButton { padding: 0px; margin: 0px; }"));
}

// The bar has no parent here; setMenuBar in main hands it to the panel's layout. The menu roles
// let Qt move Preferences and Quit to the platform's application menu where one exists.
QMenuBar *menus()
{
    auto *bar = new QMenuBar;
    QMenu *file = bar->addMenu(QStringLiteral("Fichier"));
    file->addAction(QStringLiteral("Choisir la loupe…"))->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
    file->addAction(QStringLiteral("Préférences…"))->setMenuRole(QAction::PreferencesRole);
    QAction *quit = file->addAction(QStringLiteral("Quitter"));
    quit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
    quit->setMenuRole(QAction::QuitRole);
    QObject::connect(quit, &QAction::triggered, qApp, &QApplication::quit);
    bar->addMenu(QStringLiteral("Édition"))->addAction(QStringLiteral("Effacer"));
    return bar;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QWidget panel;
    auto *layout = new QVBoxLayout(&panel);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->setMenuBar(menus());
    // The controls below are placed by absolute geometry inside this fixed 170 x 160 child, not by
    // the layout.
    auto *c = new QWidget(&panel);
    c->setFixedSize(170, 160);
    layout->addWidget(c);
    // The window keeps exactly the size of the menu bar plus the 170 x 160 child, so the user
    // cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // Nothing changes the text of the labels given this value after start.
    const QString waiting = QStringLiteral("…");
    const Qt::Alignment right = Qt::AlignRight;
    auto *slider = new QSlider(Qt::Horizontal, c);
    slider->setGeometry(5, 41, 120, 16);
    slider->setRange(0, 100);
    slider->setValue(60);
    label(c, QRect(30, 5, 66, 14), waiting, 10, false, right);
    label(c, QRect(139, 39, 26, 14), QStringLiteral("60%"), 9, false, right);
    label(c, QRect(99, 5, 66, 14), waiting, 10, false, right);
    auto *triangle = new QToolButton(c);
    triangle->setGeometry(2, 11, 18, 18);
    triangle->setCheckable(true);
    triangle->setChecked(true);
    triangle->setArrowType(Qt::DownArrow);
    triangle->setAutoRaise(true);
    auto *check = new QCheckBox(QStringLiteral("Lancer la loupe"), c);
    setTextStyle(check, 10, false);
    check->setGeometry(5, 65, 152, 20);
    label(c, QRect(108, 139, 57, 16), QStringLiteral("1.0.7"), 10, true, right);
    label(c, QRect(5, 98, 160, 36), QStringLiteral("Veilometer"), 16, true, Qt::AlignHCenter);
    label(c, QRect(5, 139, 57, 16), waiting, 10, true, Qt::AlignLeft);
    bevel(c, QRect(2, 1, 12, 12), QStringLiteral("[ ]"), true);
    bevel(c, QRect(15, 1, 12, 12), QString(QChar(0x2388)), false);
    label(c, QRect(99, 19, 66, 14), waiting, 10, false, right);
    label(c, QRect(30, 19, 66, 14), waiting, 10, false, right);

    panel.setWindowTitle(QStringLiteral("Veilometer"));
    // A tool window kept above the others, whose only decorations are the title and the close
    // button.
    panel.setWindowFlags(Qt::Tool | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                         | Qt::WindowCloseButtonHint);
    panel.move(900, 100);
    panel.show();
    // Runs until Quit is triggered or the last window closes.
    return app.exec();
}
