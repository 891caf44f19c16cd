// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "gui/platform/qt/QtDialogs.h"

#include "gui/platform/DesktopWindows.h"
#include "gui/platform/qt/FileChooser.h"
#include "gui/platform/Folders.h"
#include "gui/platform/StateFolder.h"
#include "core/text/Localisation.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QShortcut>

namespace platform {

namespace {
// Ctrl+C puts the alert's texts on the clipboard, as Qt's message boxes do on other systems: a
// message or a server's notes can be pasted into a mail or a report.
void copyTextOnCtrlC(QMessageBox &box)
{
    auto *copy = new QShortcut(QKeySequence::Copy, &box);
    QObject::connect(copy, &QShortcut::activated, &box, [&box] {
        const QString rule = QStringLiteral("---------------------------\n");
        QString text = rule + box.windowTitle() + u'\n' + rule + box.text() + u'\n' + rule;
        if (!box.informativeText().isEmpty())
            text += box.informativeText() + u'\n' + rule;
        QStringList captions;
        for (QAbstractButton *button : box.buttons())
            captions.append(button->text().remove(u'&'));
        text += captions.join(QStringLiteral("   ")) + u'\n' + rule;
        QGuiApplication::clipboard()->setText(text);
    });
}

// The frame's close box is no button of the alert: it answers none and runs nothing. Qt's
// message box would take it for the escape button, whose action may open a page.
class AlertBox : public QMessageBox {
protected:
    void closeEvent(QCloseEvent *event) override
    {
        event->accept();
        reject();
    }
};
} // namespace

void QtDialogs::beep() { QApplication::beep(); }

void QtDialogs::messageBox(const QString &text)
{
    QMessageBox box;
    box.setText(Localisation::shown(text));
    box.setStandardButtons(QMessageBox::Ok);
    box.winId();
    desktop().clearWindowTitle(&box);
    box.exec();
}

int QtDialogs::alert(const AlertRequest &request)
{
    AlertBox box;
    box.setIcon(request.icon == 1 ? QMessageBox::Warning : QMessageBox::Information);
    box.setWindowTitle(QString());
    box.setText(Localisation::shown(request.message));
    if (!request.explanation.isEmpty()) {
        box.setInformativeText(Localisation::shown(request.explanation));
        // The explanation may come from a server (release notes): shown as written, never as HTML.
        if (auto *label = box.findChild<QLabel *>(QStringLiteral("qt_msgbox_informativelabel")))
            label->setTextFormat(Qt::PlainText);
    }
    QPushButton *action = request.action.isEmpty() ? box.addButton(QMessageBox::Ok)
                                                   : box.addButton(request.action, QMessageBox::AcceptRole);
    box.setDefaultButton(action);
    QPushButton *cancel = nullptr;
    QPushButton *alternate = nullptr;
    if (!request.cancel.isEmpty()) {
        cancel = box.addButton(request.cancel, QMessageBox::RejectRole);
        box.setEscapeButton(cancel);
    }
    if (!request.alternate.isEmpty())
        alternate = box.addButton(request.alternate, QMessageBox::DestructiveRole);
    copyTextOnCtrlC(box);
    box.winId();
    desktop().clearWindowTitle(&box);
    box.exec();
    QAbstractButton *clicked = box.clickedButton();
    if (clicked && clicked == action)
        return 1;
    if (clicked && clicked == cancel)
        return 2;
    if (clicked && clicked == alternate)
        return 3;
    return 0;
}

QString QtDialogs::chooseFile(const OpenFileRequest &request)
{
    if (request.executablesToo)
        return runFileChooser(request);
    return QFileDialog::getOpenFileName(nullptr, request.title, request.startFolder,
                                        request.nameFilters.join(QStringLiteral(";;")));
}

void QtDialogs::showNote(const QString &text)
{
    auto *box = new QMessageBox(QMessageBox::Information, QString(), Localisation::shown(text), QMessageBox::Ok);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::NonModal);
    box->winId();
    desktop().clearWindowTitle(box);
    box->show();
}

bool QtDialogs::firstTime(const QString &what)
{
    const QString folder = stateFolder();
    const QString marker = folder + QLatin1Char('/') + what;
    if (QFileInfo::exists(marker))
        return false;
    // Told once even when the mark cannot be kept: better twice than never.
    if (folders().makeFolder(folder)) {
        QFile file(marker);
        if (file.open(QIODevice::WriteOnly))
            file.close();
    }
    return true;
}

} // namespace platform
