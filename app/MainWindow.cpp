#include "app/MainWindow.h"

#include "screen/Screen.h"

namespace {
QStringList &fontFamilies()
{
    static QStringList families;
    return families;
}
}

MainWindow::MainWindow(QWidget *parent) : QMainWindow(parent)
{
    loadStyleSheet();
    loadFonts();
    createMenus();
    createUi();
}

MainWindow::~MainWindow() = default;

QStringList MainWindow::availableFontFamilies()
{
    return fontFamilies();
}

void MainWindow::loadStyleSheet() {}
void MainWindow::loadFonts() {}
void MainWindow::createMenus() {}

void MainWindow::createUi()
{
    m_screen = new Screen(this);
    setCentralWidget(m_screen);
    m_screen->setFixedSize(800, 400);
}

void MainWindow::openFile(QString) {}
void MainWindow::saveFile(QString) {}
void MainWindow::saveAsActionTriggered() {}
void MainWindow::openActionTriggered() {}
void MainWindow::newFileActionTriggered() {}
void MainWindow::saveActionTriggered() {}
void MainWindow::exportActionTriggered() {}
void MainWindow::exitActionTriggered() {}
void MainWindow::getUpdatesActionTrggered() {}
