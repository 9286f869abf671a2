#pragma once

#include <QSize>
#include <QString>

#include <vector>

// The order in which a board's controller takes the canvas's pixels: row by row or snaking,
// starting at one corner, optionally over a grid of chained panels whose pixels each come as
// one run. The n-th pixel sent is the canvas pixel at index y * width + x of `order()[n]`.
class PixelMap final
{
public:
    enum class Order { Rows, Serpentine };
    enum class Origin { TopLeft, TopRight, BottomLeft, BottomRight };

    // How the board is wired; a board without panels is one panel of the canvas's size.
    struct Wiring
    {
        Order order = Order::Rows;
        Origin origin = Origin::TopLeft;
        QSize panels { 1, 1 }; // columns x rows of panels
        QSize panel; // pixels of one panel; empty: the whole canvas
        Order chain = Order::Rows; // how the panels follow one another
    };

    // Why the wiring does not cover the canvas exactly; empty when it does.
    static QString problem(const QSize &canvas, const Wiring &wiring);
    // The wiring must cover the canvas (problem() is empty).
    PixelMap(const QSize &canvas, const Wiring &wiring);

    QSize canvas() const { return m_canvas; }
    const std::vector<int> &order() const { return m_order; }

    static bool parseOrder(const QString &text, Order *order);
    static bool parseOrigin(const QString &text, Origin *origin);

private:
    QSize m_canvas;
    std::vector<int> m_order;
};
