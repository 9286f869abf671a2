#include "app/ApplicationStyle.h"
#include "app/LayoutRenderer.h"
#include "settings/FontFamilyRegistry.h"

#include <QApplication>
#include <QLoggingCategory>

#include <csignal>
#include <cstdio>
#include <iostream>

int main(int argc, char *argv[])
{
    // No display is needed unless the user asks for a platform.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Standard error carries this program's one-line messages, not the designer's debug
    // lines or the toolkit's warnings; QT_LOGGING_RULES still switches them on.
    QLoggingCategory::setFilterRules(
        QStringLiteral("led.designer.debug=false\ndefault.warning=false\nqt.*.warning=false"));
    // A consumer that closes the stream ends it with a message, not with a signal.
    std::signal(SIGPIPE, SIG_IGN);

    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("led-layout-render"));
    QApplication::setApplicationVersion(QStringLiteral(DESIGNER_VERSION));
    ApplicationStyle::install();
    FontFamilyRegistry::registerFonts();

    LayoutRenderer renderer(std::cin, stdout, stderr);
    return renderer.run(QApplication::arguments());
}
