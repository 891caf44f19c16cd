// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "gui/platform/qt/FileChooser.h"

#include <QFileDialog>
#include <QFileSystemModel>
#include <QSortFilterProxyModel>

namespace platform {

namespace {

// Keeps what the dialog's name filter lets through, folders, and files that can be run. The
// dialog's model greys out what its filter does not match instead of dropping it, so that the
// runnable files are still there to be shown.
class RunnableFilesToo : public QSortFilterProxyModel {
public:
    using QSortFilterProxyModel::QSortFilterProxyModel;

    Qt::ItemFlags flags(const QModelIndex &index) const override
    {
        Qt::ItemFlags flags = QSortFilterProxyModel::flags(index);
        if (runnable(mapToSource(index)))
            flags |= Qt::ItemIsEnabled | Qt::ItemIsSelectable;
        return flags;
    }

protected:
    bool filterAcceptsRow(int row, const QModelIndex &parent) const override
    {
        const QModelIndex index = sourceModel()->index(row, 0, parent);
        const auto *files = qobject_cast<const QFileSystemModel *>(sourceModel());
        if (!files || files->isDir(index) || files->flags(index).testFlag(Qt::ItemIsEnabled))
            return true;
        return runnable(index);
    }

private:
    bool runnable(const QModelIndex &sourceIndex) const
    {
        const auto *files = qobject_cast<const QFileSystemModel *>(sourceModel());
        if (!files || !sourceIndex.isValid())
            return false;
        // Links followed: a link to a program is a program.
        const QFileInfo info = files->fileInfo(sourceIndex);
        return info.isFile() && info.isExecutable();
    }
};

} // namespace

QFileDialog *makeFileChooser(const OpenFileRequest &request, QWidget *parent)
{
    auto *dialog = new QFileDialog(parent, request.title, request.startFolder);
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    dialog->setFileMode(QFileDialog::ExistingFile);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    if (request.executablesToo) {
        dialog->setProxyModel(new RunnableFilesToo(dialog));
        if (auto *files = dialog->findChild<QFileSystemModel *>())
            files->setNameFilterDisables(true);
    }
    dialog->setNameFilters(request.nameFilters);
    return dialog;
}

QString runFileChooser(const OpenFileRequest &request)
{
    QFileDialog *dialog = makeFileChooser(request);
    QString chosen;
    if (dialog->exec() == QDialog::Accepted && !dialog->selectedFiles().isEmpty())
        chosen = dialog->selectedFiles().constFirst();
    delete dialog;
    return chosen;
}

} // namespace platform
