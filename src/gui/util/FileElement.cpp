// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "gui/util/FileElement.h"

#include "core/util/ColonPath.h"
#include "gui/util/Volumes.h"

#include <QDir>
#include <QFileInfo>

namespace {
// The root is the only path kept with a trailing slash, so parent() and child() treat it apart.
const QString Root = QStringLiteral("/");
}

FileElement::FileElement(const QString &absolutePath)
{
    // An empty string leaves the element null.
    if (absolutePath.isEmpty())
        return;
    // A relative path is taken against the current working directory at construction, and
    // cleanPath drops ".", "..", doubled and trailing slashes: "a/../b/" from "/home" becomes
    // "/home/b".
    m_path = QDir::cleanPath(QDir::isAbsolutePath(absolutePath) ? absolutePath
                                                                : QDir::current().absoluteFilePath(absolutePath));
}

QString FileElement::name() const
{
    if (isNull())
        return {};
    const std::optional<platform::Volume> volume = Volumes::holding(m_path);
    // Only the exact mount point takes the volume's name; anything below it keeps its last
    // component.
    if (volume && volume->mountPoint == m_path)
        return volume->name;
    // For "/usr/bin" the last slash is at index 4, giving "bin".
    return m_path.mid(m_path.lastIndexOf(QLatin1Char('/')) + 1);
}

FileElement FileElement::parent() const
{
    if (isNull() || m_path == Root)
        return {};
    const qsizetype slash = m_path.lastIndexOf(QLatin1Char('/'));
    // A slash at index 0 means the parent is the root: "/usr" gives "/" rather than an empty, null
    // element.
    return FileElement(slash == 0 ? Root : m_path.left(slash));
}

bool FileElement::exists() const
{
    if (isNull())
        return false;
    const QFileInfo info(m_path);
    // QFileInfo::exists follows links and is false for a dangling one, so the link test keeps such
    // a link counted as existing.
    return info.exists() || info.isSymbolicLink();
}

bool FileElement::isFolder() const { return !isNull() && QFileInfo(m_path).isDir(); }

bool FileElement::isAlias() const { return !isNull() && QFileInfo(m_path).isSymbolicLink(); }

FileElement FileElement::resolved() const
{
    if (!isAlias())
        return *this;
    // A dangling link or a loop of links cannot be followed: the link stands for itself.
    const QString target = QFileInfo(m_path).canonicalFilePath();
    return target.isEmpty() ? *this : FileElement(target);
}

QString FileElement::absolutePath() const
{
    if (isNull())
        return {};
    const std::optional<platform::Volume> volume = Volumes::holding(m_path);
    // A path on no mounted volume has no colon form and gives an empty string.
    if (!volume)
        return {};
    return ColonPath::fromPosix(m_path, volume->mountPoint, volume->name, isFolder());
}

QUrl FileElement::url() const { return isNull() ? QUrl() : QUrl::fromLocalFile(m_path); }

qint16 FileElement::volumeRefNum() const
{
    if (isNull())
        return 0;
    const std::optional<platform::Volume> volume = Volumes::holding(m_path);
    return volume ? volume->refNum : 0;
}

FileElement FileElement::child(const QString &name, bool resolveAlias) const
{
    // Only a real name leads one level down.
    if (isNull() || name.isEmpty() || name.contains(QLatin1Char('/')) || name == QLatin1String(".")
        || name == QLatin1String(".."))
        return {};
    // Joining at the root avoids a double slash: "/" and "tmp" give "/tmp".
    const FileElement item(m_path == Root ? Root + name : m_path + QLatin1Char('/') + name);
    // Only the last component is followed; a link higher up stays in the path as named.
    return resolveAlias ? item.resolved() : item;
}
