#pragma once

// The part of an item frame that the pointer is over; numbered clockwise from the top-left corner.
enum class ResizeMode {
    None = 0,
    Move = 1,
    TopLeft = 2,
    Top = 3,
    TopRight = 4,
    Right = 5,
    BottomRight = 6,
    Bottom = 7,
    BottomLeft = 8,
    Left = 9,
};
