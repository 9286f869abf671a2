#include "app/MainWindow.h"
#include "settings/DesignerLog.h"

#include <QApplication>
#include <QDebug>
#include <QSslSocket>

int main(int argc, char *argv[])
{
    // The debug lines keep their plain texts, without the category's name in front.
    qSetMessagePattern(QStringLiteral("%{message}"));
    QApplication application(argc, argv);
    qCDebug(lcDesigner) << QSslSocket::sslLibraryBuildVersionString();
    MainWindow window;
    window.showMaximized();
    return application.exec();
}
