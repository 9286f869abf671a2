#include "app/MainWindow.h"

#include "app/ApplicationStyle.h"
#include "app/BoardPreview.h"
#include "app/CanvasPicture.h"
#include "app/UpdateMagaer.h"
#include "items/ItemTypesDragBar.h"
#include "items/ScreenItem.h"
#include "items/ToolBarForScreenItem.h"
#include "screen/LayersPanel.h"
#include "screen/LayoutDocument.h"
#include "screen/Screen.h"
#include "screen/ScreenContainer.h"
#include "screen/ScreenSettings.h"
#include "settings/DesignerLog.h"
#include "settings/FontFamilyRegistry.h"
#include "settings/SettingsEditor.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDebug>
#include <QDir>
#include <QDockWidget>
#include <QEventLoop>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFutureWatcher>
#include <QImage>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QProgressDialog>
#include <QSaveFile>
#include <QScreen>
#include <QScrollBar>
#include <QShortcut>
#include <QStatusBar>
#include <QStyle>
#include <QUndoStack>
#include <QVBoxLayout>
#include <QtConcurrent>

namespace {
// Whether the file exists and may be written where it is, so that a save refused beside it
// can still overwrite it. Opened for appending, the file stays as it was.
bool mayOverwriteInPlace(const QString &path)
{
    if (!QFileInfo(path).isFile())
        return false;
    QFile existing(path);
    return existing.open(QIODevice::WriteOnly | QIODevice::Append);
}

// The built-in empty layout that New opens; Save never writes into it.
const char *const emptyLayoutPath = ":/assets/resources/empty.lay";

// Whether the widget with the focus (a text field, say) takes the key for itself, as it
// tells the toolkit before the key's shortcut would fire.
bool focusedFieldTakes(const QKeySequence &key)
{
    QWidget *focus = QApplication::focusWidget();
    if (!focus || key.isEmpty())
        return false;
    const int code = key[0];
    QKeyEvent wanted(QEvent::ShortcutOverride, code & ~Qt::KeyboardModifierMask,
        Qt::KeyboardModifiers(code & Qt::KeyboardModifierMask));
    wanted.ignore();
    QApplication::sendEvent(focus, &wanted);
    return wanted.isAccepted();
}

// Types the key into the widget with the focus when it takes it; whether it did.
bool sendToFocusedField(const QKeySequence &key)
{
    if (!focusedFieldTakes(key))
        return false;
    QWidget *focus = QApplication::focusWidget();
    const int code = key[0];
    const int keyCode = code & ~Qt::KeyboardModifierMask;
    const auto modifiers = Qt::KeyboardModifiers(code & Qt::KeyboardModifierMask);
    QKeyEvent press(QEvent::KeyPress, keyCode, modifiers);
    QApplication::sendEvent(focus, &press);
    QKeyEvent release(QEvent::KeyRelease, keyCode, modifiers);
    QApplication::sendEvent(focus, &release);
    return true;
}
}

MainWindow::MainWindow(QWidget *parent) : QMainWindow(parent)
{
    loadStyleSheet();
    createMenus();
    createUi();
    setSizeOnScreen();
    createEditMenu();
    createArrangeMenu();
    createViewMenu();
    QGuiApplication::setApplicationDisplayName(tr("LED Layout Designer"));
    // The title shows the document and, while the layout differs from the file, the
    // modified marker.
    connect(m_screen, &Screen::editedChanged, this, &MainWindow::setWindowModified);
    showFilePath();
}

void MainWindow::createEditMenu()
{
    m_editMenu = new QMenu(tr("Edit"), m_menuBar);
    QUndoStack *history = m_screen->undoStack();
    m_undoAction = new QAction(tr("Undo"), this);
    m_redoAction = new QAction(tr("Redo"), this);
    m_undoAction->setShortcuts(QKeySequence::Undo);
    m_redoAction->setShortcuts(
        { QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y) });
    m_undoAction->setEnabled(false);
    m_redoAction->setEnabled(false);
    connect(m_undoAction, &QAction::triggered, m_screen, &Screen::undo);
    connect(m_redoAction, &QAction::triggered, m_screen, &Screen::redo);
    connect(history, &QUndoStack::canUndoChanged, m_undoAction, &QAction::setEnabled);
    connect(history, &QUndoStack::canRedoChanged, m_redoAction, &QAction::setEnabled);
    QAction *undo = m_undoAction;
    QAction *redo = m_redoAction;
    connect(history, &QUndoStack::undoTextChanged, undo,
        [undo](const QString &step) { undo->setText(tr("Undo %1").arg(step).trimmed()); });
    connect(history, &QUndoStack::redoTextChanged, redo,
        [redo](const QString &step) { redo->setText(tr("Redo %1").arg(step).trimmed()); });
    m_editMenu->addAction(m_undoAction);
    m_editMenu->addAction(m_redoAction);
    m_editMenu->addSeparator();
    Screen *canvas = m_screen;
    m_cutAction = addEditAction(tr("Cut"), QKeySequence(Qt::CTRL | Qt::Key_X),
        [canvas] { canvas->cutShortcutActivated(); });
    m_copyAction = addEditAction(tr("Copy"), QKeySequence(Qt::CTRL | Qt::Key_C),
        [canvas] { canvas->copyShortcutActivated(); });
    m_pasteAction = addEditAction(tr("Paste"), QKeySequence(Qt::CTRL | Qt::Key_V),
        [canvas] { canvas->pasteShortcutActivated(); });
    m_deleteAction = addEditAction(tr("Delete"), QKeySequence(Qt::Key_Delete),
        [canvas] { canvas->deleteSelectedItems(); });
    m_editMenu->addSeparator();
    m_selectAllAction = addEditAction(tr("Select All"), QKeySequence(Qt::CTRL | Qt::Key_A),
        [canvas] { canvas->selectAllShortcutActivated(); });
    connect(m_editMenu, &QMenu::aboutToShow, this, &MainWindow::updateEditActions);
    updateEditActions();
    m_menuBar->insertMenu(m_helpMenu->menuAction(), m_editMenu);
}

void MainWindow::createArrangeMenu()
{
    m_arrangeMenu = new QMenu(tr("Arrange"), m_menuBar);
    QList<QAction *> aligning;
    const QList<QPair<QString, Screen::Alignment>> alignments
        = { { tr("Align Left"), Screen::Alignment::Left },
              { tr("Align Centres"), Screen::Alignment::Centre },
              { tr("Align Right"), Screen::Alignment::Right },
              { tr("Align Top"), Screen::Alignment::Top },
              { tr("Align Middles"), Screen::Alignment::Middle },
              { tr("Align Bottom"), Screen::Alignment::Bottom } };
    for (const auto &alignment : alignments) {
        QAction *action = m_arrangeMenu->addAction(alignment.first);
        const Screen::Alignment how = alignment.second;
        connect(action, &QAction::triggered, this,
            [this, how] { m_screen->alignSelection(how, m_alignToKeyItemAction->isChecked()); });
        aligning.append(action);
    }
    m_arrangeMenu->addSeparator();
    QList<QAction *> distributing;
    QAction *horizontally = m_arrangeMenu->addAction(tr("Distribute Horizontally"));
    connect(horizontally, &QAction::triggered, this,
        [this] { m_screen->distributeSelection(Qt::Horizontal); });
    QAction *vertically = m_arrangeMenu->addAction(tr("Distribute Vertically"));
    connect(vertically, &QAction::triggered, this,
        [this] { m_screen->distributeSelection(Qt::Vertical); });
    distributing << horizontally << vertically;
    m_arrangeMenu->addSeparator();
    m_alignToKeyItemAction = m_arrangeMenu->addAction(tr("Align to Key Item"));
    m_alignToKeyItemAction->setCheckable(true);

    // The entries follow the selection: each is enabled only when it can act.
    Screen *screen = m_screen;
    const auto follow = [screen, aligning, distributing] {
        for (QAction *action : aligning)
            action->setEnabled(screen->canAlign());
        for (QAction *action : distributing)
            action->setEnabled(screen->canDistribute());
    };
    connect(m_screen, &Screen::selectionChanged, m_arrangeMenu, follow);
    follow();
    m_menuBar->insertMenu(m_helpMenu->menuAction(), m_arrangeMenu);
}

void MainWindow::createViewMenu()
{
    m_viewMenu = new QMenu(tr("View"), m_menuBar);
    m_snapAction = new QAction(tr("Snap"), this);
    m_snapAction->setCheckable(true);
    m_snapAction->setChecked(m_screen->snapping());
    connect(m_snapAction, &QAction::toggled, m_screen, &Screen::setSnapping);
    m_showOutlinesAction = new QAction(tr("Show Outlines"), this);
    m_showOutlinesAction->setCheckable(true);
    m_showOutlinesAction->setChecked(m_screen->outlinesShown());
    m_showOutlinesAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_H));
    connect(m_showOutlinesAction, &QAction::toggled, m_screen, &Screen::setOutlinesShown);
    m_viewMenu->addAction(m_snapAction);
    m_viewMenu->addAction(m_showOutlinesAction);
    m_viewMenu->addSeparator();
    QAction *preview = m_boardPreviewDock->toggleViewAction();
    preview->setShortcut(QKeySequence(Qt::Key_F5));
    m_viewMenu->addAction(preview);
    m_menuBar->insertMenu(m_helpMenu->menuAction(), m_viewMenu);
}

QAction *MainWindow::addEditAction(
    const QString &text, const QKeySequence &key, const std::function<void()> &canvasAction)
{
    auto *action = new QAction(text, this);
    // The menu shows the key, but the key itself stays the canvas's (and the focused text
    // field's): as a window shortcut it would be ambiguous with the canvas's own.
    action->setShortcut(key);
    action->setShortcutContext(Qt::WidgetShortcut);
    connect(action, &QAction::triggered, this, [key, canvasAction] {
        if (!sendToFocusedField(key))
            canvasAction();
    });
    m_editMenu->addAction(action);
    return action;
}

void MainWindow::updateEditActions()
{
    const bool selected = !m_screen->selectedItems().isEmpty();
    const auto enable = [](QAction *action, bool canvasCanAct) {
        action->setEnabled(canvasCanAct || focusedFieldTakes(action->shortcut()));
    };
    enable(m_cutAction, selected);
    enable(m_copyAction, selected);
    enable(m_deleteAction, selected);
    enable(m_pasteAction, m_screen->clipboardHasItems());
    enable(m_selectAllAction, !m_screen->allItems().isEmpty());
}

void MainWindow::showFilePath()
{
    const bool untitled = m_filePath.isEmpty() || m_filePath == QLatin1String(emptyLayoutPath);
    setWindowFilePath(untitled ? tr("Untitled") : m_filePath);
}

MainWindow::~MainWindow()
{
    // The canvas goes with the window's children, after this part of the window: nothing it
    // reports while going may reach the window or its panels. (Only these connections: Qt's
    // own, such as the style's, must see the canvas go.)
    for (QObject *receiver :
        std::initializer_list<QObject *> { this, m_settingsEditor, m_screenSettings }) {
        disconnect(m_screen, nullptr, receiver, nullptr);
        disconnect(m_screen->undoStack(), nullptr, receiver, nullptr);
    }
    disconnect(m_screen->undoStack(), nullptr, m_undoAction, nullptr);
    disconnect(m_screen->undoStack(), nullptr, m_redoAction, nullptr);
}

QStringList MainWindow::availableFontFamilies()
{
    return FontFamilyRegistry::families();
}

void MainWindow::loadStyleSheet()
{
    ApplicationStyle::install();
}

void MainWindow::setSizeOnScreen()
{
    // Smaller, the canvas and the settings editor would leave too little room to work in;
    // the panels' own minimum (the toolbar beside the settings editor) is never undercut.
    const QSize usable(960, 600);
    ensurePolished();
    setMinimumSize(minimumSizeHint().expandedTo(usable));

    // Un-maximised, the window takes most of the screen's free area, in its middle.
    const QRect available = QWidget::screen()->availableGeometry();
    const QSize size = (available.size() * 0.8).expandedTo(minimumSize());
    QRect frame = QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, size, available);
    frame.moveTo(qMax(frame.x(), available.x()), qMax(frame.y(), available.y()));
    setGeometry(frame);
}

BoardPreview *MainWindow::boardPreview()
{
    if (!m_boardPreview) {
        m_boardPreview = new BoardPreview(m_screen, m_boardPreviewDock);
        m_boardPreviewDock->setWidget(m_boardPreview);
    }
    return m_boardPreview;
}

bool MainWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_boardPreviewDock && event->type() == QEvent::Show)
        boardPreview();
    return QMainWindow::eventFilter(watched, event);
}

bool MainWindow::event(QEvent *event)
{
    // The window paints its first frame now: the display fonts are registered right after
    // it (a layout opened at start has had them registered by its first text).
    if (event->type() == QEvent::Paint && !m_fontsAsked) {
        m_fontsAsked = true;
        QMetaObject::invokeMethod(
            this, [] { FontFamilyRegistry::ensureRegistered(); }, Qt::QueuedConnection);
    }
    return QMainWindow::event(event);
}

void MainWindow::createMenus()
{
    m_menuBar = new QMenuBar(this);
    m_fileMenu = new QMenu(tr("File"), m_menuBar);
    m_helpMenu = new QMenu(tr("Help"), m_menuBar);

    // The texts carry the shortcut hints; the keys themselves belong to window shortcuts.
    m_openAction = new QAction(tr("Open... (Ctrl + O)"), this);
    m_newAction = new QAction(tr("New... (Ctrl + N)"), this);
    m_saveAction = new QAction(tr("Save... (Ctrl+S)"), this);
    m_saveAsAction = new QAction(tr("Save As... (Ctrl+Shift+S)"), this);
    m_exportAction = new QAction(tr("Export"), this);
    m_exitAction = new QAction(tr("Exit (Ctrl + Q)"), this);

    m_openShortcut
        = new QShortcut(QKeySequence("Ctrl+o"), this, nullptr, nullptr, Qt::WindowShortcut);
    m_newShortcut
        = new QShortcut(QKeySequence("Ctrl+n"), this, nullptr, nullptr, Qt::WindowShortcut);
    m_saveShortcut
        = new QShortcut(QKeySequence("Ctrl+s"), this, nullptr, nullptr, Qt::WindowShortcut);
    m_saveAsShortcut
        = new QShortcut(QKeySequence("Ctrl+Shift+s"), this, nullptr, nullptr, Qt::WindowShortcut);
    m_exitShortcut
        = new QShortcut(QKeySequence("Ctrl+q"), this, nullptr, nullptr, Qt::WindowShortcut);
    connect(m_openShortcut, &QShortcut::activated, m_openAction, &QAction::trigger);
    connect(m_newShortcut, &QShortcut::activated, m_newAction, &QAction::trigger);
    connect(m_saveAsShortcut, &QShortcut::activated, m_saveAsAction, &QAction::trigger);
    connect(m_saveShortcut, &QShortcut::activated, m_saveAction, &QAction::trigger);
    connect(m_exitShortcut, &QShortcut::activated, m_exitAction, &QAction::trigger);

    connect(m_openAction, &QAction::triggered, this, &MainWindow::openActionTriggered);
    connect(m_saveAction, &QAction::triggered, this, &MainWindow::saveActionTriggered);
    connect(m_saveAsAction, &QAction::triggered, this, &MainWindow::saveAsActionTriggered);
    connect(m_exportAction, &QAction::triggered, this, &MainWindow::exportActionTriggered);
    connect(m_newAction, &QAction::triggered, this, &MainWindow::newFileActionTriggered);
    connect(m_exitAction, &QAction::triggered, this, &MainWindow::exitActionTriggered);

    m_aboutAction = new QAction(tr("About"), this);
    m_aboutDesignerAction = new QAction(tr("About LED Layout Designer"), this);
    m_checkForUpdatesAction = new QAction(tr("Check for Updates"), this);
    connect(m_aboutAction, &QAction::triggered, qApp, &QApplication::aboutQt);
    connect(m_aboutDesignerAction, &QAction::triggered, this,
        &MainWindow::aboutDesignerActionTriggered);
    connect(
        m_checkForUpdatesAction, &QAction::triggered, this, &MainWindow::getUpdatesActionTrggered);

    m_fileMenu->addAction(m_newAction);
    m_fileMenu->addAction(m_openAction);
    m_fileMenu->addAction(m_saveAction);
    m_fileMenu->addAction(m_saveAsAction);
    m_fileMenu->addAction(m_exportAction);
    m_fileMenu->addAction(m_exitAction);
    m_helpMenu->addAction(m_checkForUpdatesAction);
    m_helpMenu->addAction(m_aboutDesignerAction);
    m_helpMenu->addAction(m_aboutAction);
    m_menuBar->addMenu(m_fileMenu);
    m_menuBar->addMenu(m_helpMenu);
    setMenuBar(m_menuBar);
}

void MainWindow::createUi()
{
    auto *centralWidget = new QWidget(this);
    m_container = new ScreenContainer(centralWidget);
    setCentralWidget(centralWidget);

    m_screen = new Screen;
    m_container->setScreen(m_screen);
    m_container->setWidgetResizable(true);
    m_container->setHorizontalScrollBar(new QScrollBar(Qt::Horizontal, m_container));
    m_container->horizontalScrollBar()->setEnabled(true);

    m_screen->setFixedSize(800, 400);

    m_layerToolBar = new ToolBarForScreenItem(centralWidget);

    auto *centralLayout = new QVBoxLayout(centralWidget);
    centralLayout->setContentsMargins(0, 0, 0, 0);
    centralLayout->addWidget(m_layerToolBar);
    centralLayout->addWidget(m_container);
    m_layerToolBar->show();

    // Each panel is built inside its dock and each dock inside the window, in the order in
    // which they are added: a widget tree moved into a window under the style sheet is
    // styled again as a whole.
    m_settingsDock = new QDockWidget(this);
    m_settingsDock->setMinimumWidth(250);
    m_settingsEditor = new SettingsEditor(m_settingsDock);
    m_settingsDock->setWidget(m_settingsEditor);
    m_itemTypesDock = new QDockWidget(this);
    m_itemTypesPanel = new ItemTypesDragBar(m_itemTypesDock);
    m_itemTypesPanel->addItemTypes(ItemTypesDragBar::getItemTypes());
    m_itemTypesDock->setWidget(m_itemTypesPanel);
    m_screenSettingsDock = new QDockWidget(this);
    m_screenSettings = new ScreenSettings(m_screenSettingsDock);
    m_screenSettingsDock->setWidget(m_screenSettings);
    m_boardPreviewDock = new QDockWidget(tr("Board Preview"), this);
    m_boardPreviewDock->setObjectName(QStringLiteral("Board Preview"));
    // The preview is built when the dock first shows (or when it is asked for): the dock
    // is hidden at start, and the preview cost the start a tenth of the window.
    m_boardPreviewDock->installEventFilter(this);
    m_layersDock = new QDockWidget(tr("Layers"), this);
    m_layersPanel = new LayersPanel(m_layersDock);
    m_layersDock->setWidget(m_layersPanel);

    connect(m_itemTypesPanel, &ItemTypesDragBar::signalNewItem, m_screen, &Screen::newItem);
    connect(m_screen, &Screen::showSettingsFor, m_settingsEditor, &SettingsEditor::setActiveItem);
    m_layerToolBar->setScreen(m_screen);

    addDockWidget(Qt::RightDockWidgetArea, m_layersDock);
    // Beside the settings editor, above it: the editor keeps running down to the bottom edge.
    splitDockWidget(m_layersDock, m_settingsDock, Qt::Vertical);
    resizeDocks({ m_layersDock, m_settingsDock }, { 180, 600 }, Qt::Vertical);
    addDockWidget(Qt::TopDockWidgetArea, m_itemTypesDock);
    addDockWidget(Qt::BottomDockWidgetArea, m_screenSettingsDock);
    addDockWidget(Qt::RightDockWidgetArea, m_boardPreviewDock);
    // Opened from the View menu.
    m_boardPreviewDock->hide();
    // The settings editor runs down to the bottom edge; the screen settings stay under the canvas.
    setCorner(Qt::BottomRightCorner, Qt::RightDockWidgetArea);

    m_screenSettings->setScreen(m_screen);
    m_layersPanel->setScreen(m_screen);
    // It keeps its title, which names the list.
    m_layersDock->setFeatures(QDockWidget::NoDockWidgetFeatures);

    for (QDockWidget *dock : { m_settingsDock, m_itemTypesDock, m_screenSettingsDock }) {
        dock->setTitleBarWidget(new QWidget(dock));
        dock->setFeatures(QDockWidget::NoDockWidgetFeatures);
    }
    createZoomShortcuts();
    createStatusBar();
}

void MainWindow::createStatusBar()
{
    m_pointerLabel = new QLabel(this);
    m_gestureLabel = new QLabel(this);
    statusBar()->addWidget(m_pointerLabel);
    statusBar()->addWidget(m_gestureLabel);
    QLabel *pointer = m_pointerLabel;
    QLabel *gesture = m_gestureLabel;
    connect(m_screen, &Screen::pointerAt, pointer, [pointer](QPoint point) {
        pointer->setText(tr("Pointer %1, %2").arg(point.x()).arg(point.y()));
    });
    connect(m_screen, &Screen::gestureBoxChanged, gesture, [gesture](QRect box) {
        gesture->setText(box.isNull() ? QString()
                                      : tr("X %1  Y %2  W %3  H %4")
                                            .arg(box.x())
                                            .arg(box.y())
                                            .arg(box.width())
                                            .arg(box.height()));
    });
}

void MainWindow::createZoomShortcuts()
{
    connect(
        m_container, &ScreenContainer::zoomChanged, m_screenSettings, &ScreenSettings::showZoom);
    connect(m_screenSettings, &ScreenSettings::zoomChosen, this, [this](double zoom) {
        m_container->setZoom(zoom);
        // A typed zoom beyond the limits shows the zoom it came to.
        m_screenSettings->showZoom(m_container->zoom());
    });

    // Ctrl++ is Ctrl+Shift+= on many keyboards; Ctrl+= zooms in without the Shift.
    m_zoomInShortcut
        = new QShortcut(QKeySequence("Ctrl++"), this, nullptr, nullptr, Qt::WindowShortcut);
    m_zoomInEqualsShortcut
        = new QShortcut(QKeySequence("Ctrl+="), this, nullptr, nullptr, Qt::WindowShortcut);
    m_zoomOutShortcut
        = new QShortcut(QKeySequence("Ctrl+-"), this, nullptr, nullptr, Qt::WindowShortcut);
    m_actualSizeShortcut
        = new QShortcut(QKeySequence("Ctrl+0"), this, nullptr, nullptr, Qt::WindowShortcut);
    m_fitShortcut
        = new QShortcut(QKeySequence("Ctrl+9"), this, nullptr, nullptr, Qt::WindowShortcut);
    connect(m_zoomInShortcut, &QShortcut::activated, m_container, &ScreenContainer::zoomIn);
    connect(m_zoomInEqualsShortcut, &QShortcut::activated, m_container, &ScreenContainer::zoomIn);
    connect(m_zoomOutShortcut, &QShortcut::activated, m_container, &ScreenContainer::zoomOut);
    connect(m_actualSizeShortcut, &QShortcut::activated, m_container, &ScreenContainer::resetZoom);
    connect(m_fitShortcut, &QShortcut::activated, m_container, &ScreenContainer::fitToView);
}

void MainWindow::openFile(QString filePath)
{
    if (filePath.isEmpty())
        return;
    QFile file(filePath);
    if (!file.open(QIODevice::ReadOnly)) {
        showError(tr("Error!"), file.errorString(),
            tr("Opening %1 failed.").arg(QDir::toNativeSeparators(filePath)));
        return;
    }
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &parseError);
    if (parseError.error != QJsonParseError::NoError) {
        showError(tr("Error!"), parseError.errorString(),
            // One pass, so that a "%2" in the path stays as it is.
            tr("Opening %1 failed at offset %2.")
                .arg(QDir::toNativeSeparators(filePath), QString::number(parseError.offset)));
        return;
    }
    // A new document is shown at 100 %, as the program starts: the view is set up afresh for
    // it, and no zoom chosen for the old canvas's size carries over to the new one.
    m_container->resetZoom();
    // An array at the root reads as an empty object. Pictures kept beside the layout are
    // found there, wherever the layout has moved.
    m_screen->fromJson(LayoutDocument::withPicturePathsResolvedIn(
        document.object(), QFileInfo(filePath).absolutePath()));
    m_filePath = filePath;
    showFilePath();
}

void MainWindow::saveFile(QString filePath)
{
    writeLayout(filePath);
}

bool MainWindow::writeLayout(const QString &path)
{
    bool written = false;
    m_screen->commitEditing();
    if (!path.isEmpty()) {
        // The text goes to a new file that replaces the old one only once it is complete,
        // so a failed save leaves the previous file as it was.
        QSaveFile file(path);
        bool opened = file.open(QIODevice::WriteOnly);
        // A file the user may change in a folder that takes no new file (shared, say) can
        // only be overwritten in place; everywhere else saving stays atomic.
        if (!opened && mayOverwriteInPlace(path)) {
            file.setDirectWriteFallback(true);
            opened = file.open(QIODevice::WriteOnly);
        }
        if (!opened) {
            showError(tr("Error"), file.errorString(),
                tr("Saving %1 failed.").arg(QDir::toNativeSeparators(path)));
        } else {
            m_filePath = path;
            showFilePath();
            const QByteArray text
                = QJsonDocument(LayoutDocument::withPicturePathsRelativeTo(
                                    m_screen->toJson(), QFileInfo(path).absolutePath()))
                      .toJson();
            // commit() alone misses a short final write: check the write and the flush first.
            written = file.write(text) == text.size() && file.flush() && file.commit();
            if (written) {
                m_screen->markSaved();
            } else {
                const QString reason = file.errorString();
                file.cancelWriting();
                showError(tr("Error"),
                    tr("The layout could not be written to %1; the file "
                       "there is unchanged.\n%2")
                        .arg(QDir::toNativeSeparators(path), reason),
                    tr("Saving %1 failed.").arg(QDir::toNativeSeparators(path)));
            }
        }
    }
    qCDebug(lcDesigner) << "saveFile";
    return written;
}

QString MainWindow::askForLayoutSavePath()
{
    return askForSavePath(tr("Input lay file path"), tr("Lay file (*.lay)"), QStringLiteral("lay"));
}

QString MainWindow::askForSavePath(
    const QString &caption, const QString &filter, const QString &suffix)
{
    QString start;
    for (;;) {
        QString path = QFileDialog::getSaveFileName(this, caption, start, filter);
        if (path.isEmpty() || !QFileInfo(path).suffix().isEmpty())
            return path;
        if (!path.endsWith(QLatin1Char('.')))
            path += QLatin1Char('.');
        path += suffix;
        if (!QFileInfo::exists(path))
            return path;
        QMessageBox box(QMessageBox::Warning, caption,
            tr("%1 already exists.").arg(QFileInfo(path).fileName()),
            QMessageBox::Yes | QMessageBox::No, this);
        box.setTextFormat(Qt::PlainText);
        box.setInformativeText(tr("Do you want to replace it?"));
        box.setDefaultButton(QMessageBox::No);
        if (box.exec() == QMessageBox::Yes)
            return path;
        // Back to the dialog, at the name it gave, for another one.
        start = path;
    }
}

bool MainWindow::saveWithPrompt()
{
    QString path = m_filePath;
    if (path.isEmpty() || path == QLatin1String(emptyLayoutPath))
        path = askForLayoutSavePath();
    return writeLayout(path);
}

void MainWindow::saveAsActionTriggered()
{
    saveFile(askForLayoutSavePath());
}

void MainWindow::openActionTriggered()
{
    // Asked before the file dialog, as New asks before it replaces the layout.
    if (mayDiscardLayout(QMessageBox::Yes)) {
        // A layout saved without its suffix can still be opened.
        const QString path = QFileDialog::getOpenFileName(
            this, tr("Select lay file"), QString(), tr("Lay file (*.lay);;All files (*)"));
        if (!path.isEmpty())
            openFile(path);
    }
    qCDebug(lcDesigner) << "openActionTriggered";
}

void MainWindow::newFileActionTriggered()
{
    if (!mayDiscardLayout(QMessageBox::Yes))
        return;
    openFile(QLatin1String(emptyLayoutPath));
    qCDebug(lcDesigner) << "newFileActionTriggered";
}

void MainWindow::saveActionTriggered()
{
    saveWithPrompt();
}

void MainWindow::exportActionTriggered()
{
    const QString path = askForSavePath(
        tr("Export"), tr("Image file (*.png *.jpg *.jpeg *.bmp)"), QStringLiteral("png"));
    if (!path.isEmpty())
        exportPicture(path);
    qCDebug(lcDesigner) << "exportActionTriggered";
}

bool MainWindow::exportPicture(const QString &path)
{
    QString reason;
    const QByteArray format = CanvasPicture::formatFor(path, &reason);
    if (!format.isEmpty()) {
        const QImage picture = CanvasPicture::render(m_screen);
        if (writeInBackground(picture, path, format, &reason))
            return true;
    }
    showError(tr("Error"),
        tr("The picture could not be written to %1\n%2")
            .arg(QDir::toNativeSeparators(path), reason),
        tr("Exporting to %1 failed.").arg(QDir::toNativeSeparators(path)));
    return false;
}

bool MainWindow::writeInBackground(
    const QImage &picture, const QString &path, const QByteArray &format, QString *error)
{
    // Encoding a large picture takes seconds; it runs on a worker thread while this one
    // keeps the window and the canvas working. The picture is not touched here meanwhile.
    QApplication::setOverrideCursor(Qt::BusyCursor);
    QProgressDialog progress(
        tr("Writing the picture to %1").arg(QDir::toNativeSeparators(path)), QString(), 0, 0, this);
    progress.setWindowTitle(tr("Export"));
    progress.setWindowModality(Qt::NonModal);
    // Shown only when the writing takes longer than this.
    progress.setMinimumDuration(1000);
    progress.setValue(0);

    QFutureWatcher<QString> watcher;
    QEventLoop loop;
    connect(&watcher, &QFutureWatcher<QString>::finished, &loop, &QEventLoop::quit);
    watcher.setFuture(QtConcurrent::run([picture, path, format] {
        QString reason;
        CanvasPicture::write(picture, path, format, &reason);
        return reason;
    }));
    if (!watcher.isFinished())
        loop.exec();
    // The loop also ends when the program is asked to quit: the file is finished or left
    // as it was all the same before this returns.
    watcher.waitForFinished();
    QApplication::restoreOverrideCursor();

    const QString reason = watcher.result();
    if (!reason.isEmpty() && error)
        *error = reason;
    return reason.isEmpty();
}

bool MainWindow::mayDiscardLayout(QMessageBox::StandardButton saveButton)
{
    // A text typed in place counts like every other edit.
    m_screen->commitEditing();
    if (!m_screen->isEdited())
        return true;
    const QMessageBox::StandardButton answer = askAboutChanges(saveButton);
    // The edited layout stays unless it was written; Cancel, Escape and the closed box
    // change nothing.
    if (answer == saveButton)
        return saveWithPrompt();
    return answer == QMessageBox::No;
}

QMessageBox::StandardButton MainWindow::askAboutChanges(QMessageBox::StandardButton saveButton)
{
    QMessageBox box(QMessageBox::Warning, tr("Layout edited"), tr("Save layout file?"),
        saveButton | QMessageBox::No | QMessageBox::Cancel, this);
    box.setDefaultButton(saveButton);
    const bool untitled = m_filePath.isEmpty() || m_filePath == QLatin1String(emptyLayoutPath);
    box.setInformativeText(untitled
            ? tr("The new layout has changes that are not saved.")
            : tr("%1 has changes that are not saved.").arg(QFileInfo(m_filePath).fileName()));
    // A file's name is never read as markup.
    if (auto *informative = box.findChild<QLabel *>(QStringLiteral("qt_msgbox_informativelabel")))
        informative->setTextFormat(Qt::PlainText);
    return QMessageBox::StandardButton(box.exec());
}

void MainWindow::exitActionTriggered()
{
    if (mayDiscardLayout(QMessageBox::Save))
        QCoreApplication::quit();
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    if (mayDiscardLayout(QMessageBox::Save))
        event->accept();
    else
        event->ignore();
}

void MainWindow::showError(const QString &title, const QString &text, const QString &action)
{
    // File names and error descriptions come from outside: never read them as markup.
    QMessageBox box(QMessageBox::Critical, title, text, QMessageBox::Ok, this);
    box.setTextFormat(Qt::PlainText);
    box.setInformativeText(action);
    // The box reads its informative text as markup whenever it looks like some, and would
    // even open links in it.
    if (auto *informative = box.findChild<QLabel *>(QStringLiteral("qt_msgbox_informativelabel")))
        informative->setTextFormat(Qt::PlainText);
    box.exec();
}

void MainWindow::aboutDesignerActionTriggered()
{
    // The texts are the program's own; only they are read as markup here.
    QMessageBox::about(this, tr("About LED Layout Designer"),
        tr("<h3>LED Layout Designer %1</h3>"
           "<p>Composes the picture of an LED scoreboard or display: texts in display fonts "
           "tagged with scoreboard fields, shapes, pictures and animations.</p>"
           "<p>Licence: %2.</p>"
           "<p>Built with Qt %3, running on Qt %4.</p>")
            .arg(QStringLiteral(DESIGNER_VERSION), QStringLiteral(DESIGNER_LICENSE),
                QStringLiteral(QT_VERSION_STR), QString::fromLatin1(qVersion())));
}

void MainWindow::getUpdatesActionTrggered()
{
    // Every check uses its own object, which goes when the program ends.
    auto *manager = new UpdateMagaer();
    if (manager->checkForUpdate())
        manager->startDownload();
}
