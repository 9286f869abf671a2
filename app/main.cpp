#include "app/MainWindow.h"
#include "settings/DesignerLog.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDebug>
#include <QIcon>
#include <QSslSocket>

#include <cstdio>

int main(int argc, char *argv[])
{
    // The debug lines keep their plain texts, without the category's name in front.
    qSetMessagePattern(QStringLiteral("%{message}"));
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("led-layout-designer"));
    QApplication::setApplicationVersion(QStringLiteral(DESIGNER_VERSION));
    // The installed icon and desktop entry: the window and the task bar show the same icon as
    // the menu.
    QApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral("led-layout-designer")));
    QGuiApplication::setDesktopFileName(QStringLiteral("led-layout-designer"));

    // One layout file, as a file manager passes it, and the two options every program has.
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QApplication::translate("main", "Composes the picture of an LED scoreboard or display."));
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addPositionalArgument(QStringLiteral("FILE"),
        QApplication::translate("main", "The layout (.lay) to open at start."),
        QStringLiteral("[FILE]"));
    parser.process(application);
    const QStringList files = parser.positionalArguments();
    if (files.size() > 1) {
        fprintf(stderr, "%s\n",
            qPrintable(QApplication::translate(
                "main", "led-layout-designer opens one file at a time; see --help.")));
        return 2;
    }

    qCDebug(lcDesigner) << QSslSocket::sslLibraryBuildVersionString();
    MainWindow window;
    window.showMaximized();
    if (!files.isEmpty())
        window.openFile(files.first());
    return application.exec();
}
