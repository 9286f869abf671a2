#pragma once

#include "app/PixelMap.h"

#include <QByteArray>

#include <array>

class QImage;

// What a board is sent for a frame of the canvas: 8-bit red, green and blue of each pixel in
// the order its LEDs are wired, at the board's brightness and through its gamma curve.
class BoardPixels final
{
public:
    // `brightness` in percent (0 to 100); `gamma` 1 leaves the levels linear.
    BoardPixels(const PixelMap &map, int brightness, double gamma);

    // The frame's pixels as the board takes them, 3 bytes each; the frame has the map's size.
    void wire(const QImage &frame, QByteArray *out) const;
    // The level sent for a channel's level in the picture.
    unsigned char level(int value) const { return m_levels[size_t(value)]; }

private:
    PixelMap m_map;
    std::array<unsigned char, 256> m_levels {};
};
