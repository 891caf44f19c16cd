#include "FakeFolders.h"

#include <QDir>

namespace platform {

bool FakeFolders::makeFolder(const QString &path)
{
    return QDir().mkpath(path);
}

} // namespace platform
