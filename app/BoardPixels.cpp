#include "app/BoardPixels.h"

#include <QImage>

#include <cmath>

BoardPixels::BoardPixels(const PixelMap &map, int brightness, double gamma) : m_map(map)
{
    // The curve first, then the brightness: dimming scales the LEDs' drive linearly.
    for (int value = 0; value < 256; ++value) {
        const double level = std::pow(value / 255.0, gamma) * 255.0 * brightness / 100.0;
        m_levels[size_t(value)] = static_cast<unsigned char>(std::lround(level));
    }
}

void BoardPixels::wire(const QImage &frame, QByteArray *out) const
{
    const std::vector<int> &order = m_map.order();
    out->resize(int(order.size() * 3));
    auto *bytes = reinterpret_cast<unsigned char *>(out->data());
    const int width = frame.width();
    const auto *pixels = reinterpret_cast<const QRgb *>(frame.constBits());
    const int stride = frame.bytesPerLine() / 4;
    // The canvas's picture is premultiplied; a translucent pixel is sent with its own colour,
    // as a picture file written from the frame holds it.
    const bool premultiplied = frame.format() == QImage::Format_ARGB32_Premultiplied;
    // A 32-bit picture's rows follow one another without padding: the index is the place.
    const bool packed = stride == width;
    for (const int index : order) {
        QRgb pixel = packed ? pixels[index] : pixels[(index / width) * stride + index % width];
        if (premultiplied && qAlpha(pixel) != 255)
            pixel = qUnpremultiply(pixel);
        *bytes++ = m_levels[size_t(qRed(pixel))];
        *bytes++ = m_levels[size_t(qGreen(pixel))];
        *bytes++ = m_levels[size_t(qBlue(pixel))];
    }
}
