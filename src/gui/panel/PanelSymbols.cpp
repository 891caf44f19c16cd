#include "panel/PanelSymbols.h"

#include <QToolButton>

namespace PanelSymbols {

namespace {
QIcon symbol(const char *name)
{
    return QIcon(QStringLiteral(":/veilometer/icons/%1.svg").arg(QLatin1String(name)));
}
} // namespace

QIcon front()
{
    return symbol("front");
}

QIcon picture()
{
    return symbol("picture");
}

QIcon triangle(bool open)
{
    return symbol(open ? "triangle-open" : "triangle-closed");
}

void apply(QToolButton *button, const QIcon &icon)
{
    button->setArrowType(Qt::NoArrow);
    button->setIcon(icon);
    button->setToolButtonStyle(Qt::ToolButtonIconOnly);
    // A 1-px bevel around a 12-px button leaves 10 px for the symbol.
    const int side = qMax(8, qMin(button->width(), button->height()) - 2);
    button->setIconSize(QSize(side, side));
}

} // namespace PanelSymbols
