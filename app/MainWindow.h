#pragma once

#include <QMainWindow>
#include <QMessageBox>
#include <QStringList>

#include <functional>

class QAction;
class QCloseEvent;
class QDockWidget;
class QImage;
class QKeySequence;
class QLabel;
class QMenu;
class QMenuBar;
class QShortcut;
class BoardPreview;
class ItemTypesDragBar;
class LayersPanel;
class Screen;
class ScreenContainer;
class ScreenSettings;
class SettingsEditor;
class ToolBarForScreenItem;

// The program's only window: canvas, panels, menus, shortcuts and the layout file actions.
class MainWindow : public QMainWindow
{
    Q_OBJECT
public:
    explicit MainWindow(QWidget *parent = nullptr);
    ~MainWindow() override;

    // The font families registered at start, each once, in first-seen order.
    static QStringList availableFontFamilies();

    Screen *screen() const { return m_screen; }
    SettingsEditor *settingsEditor() const { return m_settingsEditor; }
    ScreenSettings *screenSettings() const { return m_screenSettings; }
    ToolBarForScreenItem *layerToolBar() const { return m_layerToolBar; }
    ItemTypesDragBar *itemTypesPanel() const { return m_itemTypesPanel; }
    QLabel *pointerLabel() const { return m_pointerLabel; }
    QLabel *gestureLabel() const { return m_gestureLabel; }
    ScreenContainer *container() const { return m_container; }
    LayersPanel *layersPanel() const { return m_layersPanel; }
    QString filePath() const { return m_filePath; }
    // Built when the dock first shows, or when it is asked for here.
    BoardPreview *boardPreview();
    QDockWidget *boardPreviewDock() const { return m_boardPreviewDock; }

    // Writes what the display will show, at the canvas's pixel size, in the format that the
    // file name's suffix names; tells the user and returns false when it cannot.
    bool exportPicture(const QString &path);

public slots:
    void openFile(QString filePath);
    void saveFile(QString filePath);
    void saveAsActionTriggered();
    void openActionTriggered();
    void newFileActionTriggered();
    void saveActionTriggered();
    void exportActionTriggered();
    void exitActionTriggered();
    void getUpdatesActionTrggered();
    // The program's own about box: name, version, what it is for, licence, Qt version.
    void aboutDesignerActionTriggered();

protected:
    // The close box asks the same question as Exit before an edited layout goes.
    void closeEvent(QCloseEvent *event) override;
    // Registers the display fonts once the window has painted its first frame: they cost
    // as much as the rest of the start-up, and nothing in the first frame shows them.
    bool event(QEvent *event) override;
    // Builds the board preview as its dock first shows.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void loadStyleSheet();
    void createMenus();
    void createUi();
    void createZoomShortcuts();
    // The pointer's canvas pixel and, during a mouse gesture, the geometry it gives.
    void createStatusBar();
    // A minimum size at which everything stays usable, and the size the window has when it
    // is not maximised: a share of the screen.
    void setSizeOnScreen();
    // "Edit": undo and redo of the canvas's history, between "File" and "Help", then the
    // clipboard and selection actions that the canvas's keys trigger.
    void createEditMenu();
    // "Arrange": align and distribute the selection, after "Edit".
    void createArrangeMenu();
    // "View": how the canvas is shown and worked on, and the board preview, before "Help".
    void createViewMenu();
    // A clipboard or selection action of the Edit menu: it shows the key, does what the key
    // does (a text field with the focus takes the key itself), and its key stays the
    // canvas's own.
    QAction *addEditAction(
        const QString &text, const QKeySequence &key, const std::function<void()> &canvasAction);
    // Enables each of those actions when it can act: on the selection, the items, the
    // clipboard's items or the text field that has the focus.
    void updateEditActions();
    // The window's title names the current document, or "Untitled".
    void showFilePath();
    // Writes the canvas's document to the file; true only when the file was written.
    bool writeLayout(const QString &path);
    // Saves to the current document, asking for a path when there is none; true only when
    // the file was written.
    bool saveWithPrompt();
    QString askForLayoutSavePath();
    // A path from the save dialog; a name typed without a suffix gets this one, and asks
    // before it replaces a file of that name (the dialog asked only about the name typed).
    // Empty when the user cancels.
    QString askForSavePath(const QString &caption, const QString &filter, const QString &suffix);
    // The unsaved-changes question, naming the layout; returns the button pressed.
    QMessageBox::StandardButton askAboutChanges(QMessageBox::StandardButton saveButton);
    // Offers to save an edited layout before it is replaced or the program ends, with the
    // button saveButton (Save or Yes) beside No and Cancel; false keeps the layout.
    bool mayDiscardLayout(QMessageBox::StandardButton saveButton);
    // A failure box: the title and text say what went wrong, the informative text says which
    // file and what was being done ("Opening /home/op/game.lay failed.").
    void showError(const QString &title, const QString &text, const QString &action);
    // Writes the picture on a worker thread while the event loop runs; true once the file
    // is complete, else false with the reason.
    bool writeInBackground(
        const QImage &picture, const QString &path, const QByteArray &format, QString *error);

    Screen *m_screen = nullptr;
    SettingsEditor *m_settingsEditor = nullptr;
    ScreenSettings *m_screenSettings = nullptr;
    ToolBarForScreenItem *m_layerToolBar = nullptr;
    ItemTypesDragBar *m_itemTypesPanel = nullptr;
    ScreenContainer *m_container = nullptr;
    QDockWidget *m_settingsDock = nullptr;
    QDockWidget *m_screenSettingsDock = nullptr;
    QDockWidget *m_itemTypesDock = nullptr;
    QDockWidget *m_boardPreviewDock = nullptr;
    BoardPreview *m_boardPreview = nullptr;
    QDockWidget *m_layersDock = nullptr;
    LayersPanel *m_layersPanel = nullptr;
    QMenuBar *m_menuBar = nullptr;
    QMenu *m_fileMenu = nullptr;
    QMenu *m_helpMenu = nullptr;
    QMenu *m_editMenu = nullptr;
    QMenu *m_viewMenu = nullptr;
    QMenu *m_arrangeMenu = nullptr;
    QAction *m_alignToKeyItemAction = nullptr;
    QLabel *m_pointerLabel = nullptr;
    QLabel *m_gestureLabel = nullptr;
    QAction *m_snapAction = nullptr;
    QAction *m_showOutlinesAction = nullptr;
    QAction *m_undoAction = nullptr;
    QAction *m_redoAction = nullptr;
    QAction *m_openAction = nullptr;
    QAction *m_newAction = nullptr;
    QAction *m_saveAsAction = nullptr;
    QAction *m_saveAction = nullptr;
    QAction *m_exportAction = nullptr;
    QAction *m_exitAction = nullptr;
    QAction *m_aboutAction = nullptr;
    QAction *m_aboutDesignerAction = nullptr;
    QAction *m_cutAction = nullptr;
    QAction *m_copyAction = nullptr;
    QAction *m_pasteAction = nullptr;
    QAction *m_deleteAction = nullptr;
    QAction *m_selectAllAction = nullptr;
    QAction *m_checkForUpdatesAction = nullptr;
    QShortcut *m_openShortcut = nullptr;
    QShortcut *m_newShortcut = nullptr;
    QShortcut *m_saveShortcut = nullptr;
    QShortcut *m_saveAsShortcut = nullptr;
    QShortcut *m_exitShortcut = nullptr;
    QShortcut *m_zoomInShortcut = nullptr;
    QShortcut *m_zoomInEqualsShortcut = nullptr;
    QShortcut *m_zoomOutShortcut = nullptr;
    QShortcut *m_actualSizeShortcut = nullptr;
    QShortcut *m_fitShortcut = nullptr;
    QString m_filePath;
    bool m_fontsAsked = false;
};
