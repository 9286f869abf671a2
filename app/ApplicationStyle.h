#pragma once

// The program's look: the style sheet of the resource bundle, installed for the whole
// application. The designer and the renderer install the same one, so texts lay out alike.
class ApplicationStyle final
{
public:
    // Installs ":/assets/style/style.qss"; without it the platform style stays.
    static void install();
};
