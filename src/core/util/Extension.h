#pragma once

#include <QString>

namespace Fncts {

// The name's last extension with its dot: ".app", ".gz"; empty for "README" or ".profile".
QString Extension_f(const QString &name);

} // namespace Fncts
