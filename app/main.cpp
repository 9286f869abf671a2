#include "app/MainWindow.h"

#include <QApplication>
#include <QDebug>
#include <QSslSocket>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    qDebug() << QSslSocket::sslLibraryBuildVersionString();
    MainWindow window;
    window.showMaximized();
    return application.exec();
}
