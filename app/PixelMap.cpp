#include "app/PixelMap.h"

#include <QCoreApplication>
#include <QPoint>

namespace {
// The cells of a grid in the order the wiring visits them, starting in the origin's corner.
std::vector<QPoint> walk(const QSize &grid, PixelMap::Order order, PixelMap::Origin origin)
{
    const bool fromRight
        = origin == PixelMap::Origin::TopRight || origin == PixelMap::Origin::BottomRight;
    const bool fromBottom
        = origin == PixelMap::Origin::BottomLeft || origin == PixelMap::Origin::BottomRight;
    std::vector<QPoint> cells;
    cells.reserve(size_t(grid.width()) * size_t(grid.height()));
    for (int row = 0; row < grid.height(); ++row) {
        const int y = fromBottom ? grid.height() - 1 - row : row;
        // Every second row of a snake runs back the way the row before came.
        const bool backwards = fromRight != (order == PixelMap::Order::Serpentine && row % 2 == 1);
        for (int column = 0; column < grid.width(); ++column)
            cells.emplace_back(backwards ? grid.width() - 1 - column : column, y);
    }
    return cells;
}

QString tr(const char *text)
{
    return QCoreApplication::translate("PixelMap", text);
}
}

QString PixelMap::problem(const QSize &canvas, const Wiring &wiring)
{
    if (wiring.panels.width() < 1 || wiring.panels.height() < 1)
        return tr("the panel grid must have at least one column and one row");
    const QSize panel = wiring.panel.isEmpty() ? canvas : wiring.panel;
    const QSize covered(
        panel.width() * wiring.panels.width(), panel.height() * wiring.panels.height());
    if (covered != canvas) {
        return tr("%1 x %2 panels of %3 x %4 pixels make %5 x %6, but the layout is %7 x %8")
            .arg(wiring.panels.width())
            .arg(wiring.panels.height())
            .arg(panel.width())
            .arg(panel.height())
            .arg(covered.width())
            .arg(covered.height())
            .arg(canvas.width())
            .arg(canvas.height());
    }
    return {};
}

PixelMap::PixelMap(const QSize &canvas, const Wiring &wiring) : m_canvas(canvas)
{
    const QSize panel = wiring.panel.isEmpty() ? canvas : wiring.panel;
    const std::vector<QPoint> inPanel = walk(panel, wiring.order, wiring.origin);
    m_order.reserve(size_t(canvas.width()) * size_t(canvas.height()));
    for (const QPoint &cell : walk(wiring.panels, wiring.chain, wiring.origin)) {
        const QPoint corner(cell.x() * panel.width(), cell.y() * panel.height());
        for (const QPoint &pixel : inPanel)
            m_order.push_back((corner.y() + pixel.y()) * canvas.width() + corner.x() + pixel.x());
    }
}

bool PixelMap::parseOrder(const QString &text, Order *order)
{
    if (text == QLatin1String("rows"))
        *order = Order::Rows;
    else if (text == QLatin1String("serpentine"))
        *order = Order::Serpentine;
    else
        return false;
    return true;
}

bool PixelMap::parseOrigin(const QString &text, Origin *origin)
{
    const QStringList names { QStringLiteral("top-left"), QStringLiteral("top-right"),
        QStringLiteral("bottom-left"), QStringLiteral("bottom-right") };
    const int index = names.indexOf(text);
    if (index < 0)
        return false;
    *origin = Origin(index);
    return true;
}
