#pragma once

#include <QStringList>

class QString;

// The display fonts of the process: registers the bundled fonts and those of "./fonts/" once,
// and keeps the list of their families that the font family editor offers.
class FontFamilyRegistry final
{
public:
    // Registers the fonts on the first call (bundled ones first, then "./fonts/" of the
    // working directory) and writes the family list to the debug log on every call.
    static void registerFonts();
    // Registers the fonts unless they are registered: whatever shows a text in them or lists
    // their families calls it first, so the program may register them late (after the first
    // frame of its window) without a text ever being laid out before they are there.
    static void ensureRegistered();

    // The registered families, each once, in the order in which they were first met; the
    // fonts are registered first if they are not yet.
    static QStringList families();

private:
    static void registerFontsIn(const QString &folder);
    static QStringList &familyList();
};
