#pragma once

// The kinds of an item parameter, which decide the editor that shows it.
struct ParameterKinds
{
    enum ValueType {
        Int = 0,
        String = 1,
        Enum = 2,
        FontFamily = 3,
        Bool = 4,
        Color = 5,
        FilePath = 6
    };
};
