/*
 * Checks how the settings editor shows one canvas item at a time: a name field plus a panel that
 * the item's content builds through ContentSettingsPanel. Activation reaches the editor through
 * the canvas's showSettingsFor signal or by a direct setActiveItem call, and an earlier item's
 * panel is removed before the next one counts as shown. Inside a panel, the content announces
 * values to the editors, and user edits go back through the content's setValue. ProbeContent
 * counts panel builds and logs each setValue call, so the tests can tell a rebuild from a kept
 * panel and an edit from a mere display. QPointers show whether widgets were really deleted.
 */
#include "content/ContentSettingsPanel.h"
#include "content/ContentViewer.h"
#include "items/ScreenItem.h"
#include "screen/Screen.h"
#include "settings/CategoryButton.h"
#include "settings/IntEdit.h"
#include "settings/SettingsEditor.h"

#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QSpinBox>
#include <QTreeWidget>
#include <QtTest>

namespace {
// A content with the four area editors and two editors of one key "Level", which records
// what reaches it from its panel.
class ProbeContent final : public ContentViewer
{
    Q_OBJECT
public:
    // Seeds "Level" with 3, the value its editors show at first, and takes the geometry from the
    // frame. The frame must therefore have its rectangle before the content is created. Without a
    // frame the content's own geometry is used.
    explicit ProbeContent(ScreenItem *frame) : ContentViewer(frame)
    {
        m_values["Type"] = QStringLiteral("Probe");
        m_values["Level"] = 3;
        storeAndAnnounceGeometry(frame ? frame->geometry() : geometry());
    }

    // The five keys stand in the order in which panel_editTravelsOnceToContent finds them applied
    // after an edit.
    QVector<QPair<QString, Parameters::ValueType>> getValueNameTypeDefinition() override
    {
        return { { "X", Parameters::Int }, { "Y", Parameters::Int }, { "W", Parameters::Int },
            { "H", Parameters::Int }, { "Level", Parameters::Int } };
    }
    // The probe draws nothing, so its geometry is all that a changed value has to be applied to.
    void anyValueChanged() override { applyGeometry(); }
    // Logs before passing the value on, and logs whoever the caller is: a user's edit and a step
    // being applied both show up. Frame moves come in through storeGeometry instead and leave no
    // entry here.
    void setValue(QString key, QVariant value) override
    {
        edits << qMakePair(key, value);
        ContentViewer::setValue(key, value);
    }
    void storeGeometry(QRect geometry) override { storeAndAnnounceGeometry(geometry); }
    QVariant getMinValue(QString) override { return 0; }
    // Only "Level" has an upper bound. The invalid QVariant for the other keys means that none is
    // given.
    QVariant getMaxValue(QString key) override
    {
        return key == "Level" ? QVariant(10) : QVariant();
    }
    // The editors are made first, then put into sections, and finish() closes the build. Of the
    // two "Level" editors, the one added first is the one that follows announced values.
    void buildSettingsPanel(QWidget *panel) override
    {
        // Counted before the null check, so a call without a panel counts as well.
        ++builds;
        if (!panel)
            return;
        ContentSettingsPanel builder(this, panel);
        auto *x = builder.addEditor(new IntEdit(panel), "X", true);
        auto *y = builder.addEditor(new IntEdit(panel), "Y", true);
        auto *w = builder.addEditor(new IntEdit(panel), "W", true);
        auto *h = builder.addEditor(new IntEdit(panel), "H", true);
        auto *first = builder.addEditor(new IntEdit(panel), "Level", true);
        auto *second = builder.addEditor(new IntEdit(panel), "Level", true);
        builder.addAreaSection(x, y, w, h);
        QFrame *basic = builder.addBasicSection();
        // Adding the editors to this layout moves them from the panel to the section's frame,
        // which becomes their parent.
        auto *layout = new QVBoxLayout(basic);
        layout->addWidget(first);
        layout->addWidget(second);
        builder.finish();
    }

    QList<QPair<QString, QVariant>> edits;
    int builds = 0;
};

// Finds the nth editor of a key, counting from 0, in the order of the content's list. Returns null
// if there are too few, or if the editor is no IntEdit.
IntEdit *editorOf(ContentViewer *content, const QString &key, int occurrence = 0)
{
    for (VariableEdit *editor : content->editors()) {
        // The count drops only when the key matches. For "Level" with occurrence 1, the first
        // match compares 1 with 0 and lowers it, and the second match is returned.
        if (editor->getKey() == key && occurrence-- == 0)
            return qobject_cast<IntEdit *>(editor);
    }
    return nullptr;
}

// Looks at direct children only, because labels inside the panel's section headers lie deeper and
// are not meant.
QLabel *nameLabelOf(SettingsEditor &editor)
{
    for (QLabel *label :
        editor.widget()->findChildren<QLabel *>(QString(), Qt::FindDirectChildrenOnly)) {
        if (label->text() == "Name")
            return label;
    }
    return nullptr;
}

// A canvas and a settings editor wired as the main window wires them.
struct Fixture
{
    // The editor is declared last and so destroyed first, while the canvas and the items on it
    // still exist.
    Screen screen;
    SettingsEditor editor;

    Fixture()
    {
        screen.setFixedSize(800, 400);
        // Frames announce moves only while they are on screen.
        screen.show();
        // An item's activated signal gets to the editor by way of the canvas, so tests can emit it
        // on the item and exercise the whole route.
        QObject::connect(
            &screen, &Screen::showSettingsFor, &editor, &SettingsEditor::setActiveItem);
    }

    // The rectangle is set before the content is made, since the probe copies it in its
    // constructor. The canvas is the item's parent and deletes it, unless a test does so earlier.
    ScreenItem *addItem(const QString &name, QRect geometry)
    {
        auto *item = new ScreenItem(&screen);
        item->setGeometry(geometry);
        // The pointer need not be kept: the content attaches itself to the item and is found again
        // through item->content().
        new ProbeContent(item);
        item->setMyName(name);
        item->show();
        return item;
    }

    // The unchecked cast holds only for items from addItem, whose content is a ProbeContent.
    static ProbeContent *probe(ScreenItem *item)
    {
        return static_cast<ProbeContent *>(item->content());
    }
};
}

class tst_SettingsEditor : public QObject
{
    Q_OBJECT
private slots:
    void construction_isEmptyDarkFixedWidth();
    void activatingShownItemKeepsPanel();
    void activatingAnotherItemReplacesPanelAtOnce();
    void nameField_renamesOnEachKeystrokeOnly();
    void deletingShownItemClearsEditor_data();
    void deletingShownItemClearsEditor();
    void deletingAnotherItemKeepsPanel();
    void activatingNothingClears();
    void itemWithoutContentShowsNameOnly();
    void panel_treeAndSections();
    void panel_areaGrid();
    void panel_movingFrameUpdatesEditorsWithoutEdits();
    void panel_editTravelsOnceToContent();
    void panel_sameKeyOnlyFirstEditorFollows();
    void panel_afterRebuildOnlyNewEditorsListen();
    void panel_nullPanelBuildsNothing();
};

void tst_SettingsEditor::construction_isEmptyDarkFixedWidth()
{
    SettingsEditor editor;
    // Equal minimum and maximum widths are what makes the width fixed.
    QCOMPARE(editor.minimumWidth(), 320);
    QCOMPARE(editor.maximumWidth(), 320);
    QCOMPARE(editor.verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    QVERIFY(editor.widgetResizable());
    QCOMPARE(editor.styleSheet(), QString("background-color:#454545;"));
    QCOMPARE(editor.widget()->objectName(), QString("SettingsEditor"));
    // isHidden() is asked because the editor has not been shown yet; isVisible() would be false
    // for every child and prove nothing.
    QVERIFY(editor.nameEdit()->isHidden());
    QVERIFY(nameLabelOf(editor));
    QVERIFY(nameLabelOf(editor)->isHidden());
    QVERIFY(!editor.activeItem());
    editor.show();
    QVERIFY(QTest::qWaitForWindowExposed(&editor));
    QVERIFY(editor.verticalScrollBar()->isVisible());
    // The style sheet paints the whole area dark.
    const QImage shot = editor.grab().toImage();
    // A third of the way across keeps the sample clear of the vertical scroll bar at the edge.
    QCOMPARE(QColor(shot.pixel(shot.width() / 3, shot.height() / 2)), QColor("#454545"));
}

void tst_SettingsEditor::activatingShownItemKeepsPanel()
{
    Fixture f;
    ScreenItem *item = f.addItem("Probe 0", { 10, 20, 100, 50 });
    f.editor.setActiveItem(item);
    QPointer<QWidget> panel = f.editor.panel();
    const QList<VariableEdit *> editors = item->content()->editors();
    // X, Y, W and H give four, and the two "Level" editors make six.
    QCOMPARE(editors.size(), 6);
    QCOMPARE(Fixture::probe(item)->builds, 1);

    // Both routes are tried, the signal and the direct call. The same pointers and a build count
    // still at 1 show that nothing was rebuilt, so a user's place in the panel is not lost.
    emit item->activated(item);
    f.editor.setActiveItem(item);
    QVERIFY(panel);
    QCOMPARE(f.editor.panel(), panel.data());
    QCOMPARE(item->content()->editors(), editors);
    QCOMPARE(Fixture::probe(item)->builds, 1);
}

void tst_SettingsEditor::activatingAnotherItemReplacesPanelAtOnce()
{
    Fixture f;
    ScreenItem *a = f.addItem("Probe 0", { 10, 20, 100, 50 });
    ScreenItem *b = f.addItem("Probe 1", { 300, 120, 80, 40 });
    f.editor.setActiveItem(a);
    // These pointers turn null by themselves on deletion, so they can be tested after the switch
    // without touching freed memory.
    QPointer<QWidget> oldPanel = f.editor.panel();
    QPointer<VariableEdit> oldEditor = a->content()->editors().first();

    emit b->activated(b);

    // Gone without waiting for the event loop.
    QVERIFY(!oldPanel);
    QVERIFY(!oldEditor);
    QVERIFY(a->content()->editors().isEmpty());
    QCOMPARE(f.editor.activeItem(), b);
    QVERIFY(f.editor.panel());
    QCOMPARE(f.editor.panel()->parentWidget(), f.editor.widget());
    // The expected numbers are the second item's rectangle, so an editor still showing the first
    // item's values would be caught.
    QCOMPARE(editorOf(b->content(), "X")->spinBox()->value(), 300);
    QCOMPARE(editorOf(b->content(), "Y")->spinBox()->value(), 120);
    QCOMPARE(editorOf(b->content(), "W")->spinBox()->value(), 80);
    QCOMPARE(editorOf(b->content(), "H")->spinBox()->value(), 40);
    QCOMPARE(editorOf(b->content(), "Level")->spinBox()->value(), 3);
    QCOMPARE(f.editor.nameEdit()->text(), QString("Probe 1"));
}

void tst_SettingsEditor::nameField_renamesOnEachKeystrokeOnly()
{
    Fixture f;
    ScreenItem *a = f.addItem("Text 0", { 0, 0, 100, 50 });
    ScreenItem *b = f.addItem("Text 1", { 0, 100, 100, 50 });
    f.editor.setActiveItem(a);
    QLineEdit *name = f.editor.nameEdit();
    QVERIFY(!name->isHidden());
    QVERIFY(!nameLabelOf(f.editor)->isHidden());
    QCOMPARE(name->text(), QString("Text 0"));

    // Puts the cursor at the end without selecting, so Backspace removes just the "0" and leaves
    // "Text " with its space.
    name->end(false);
    QTest::keyClick(name, Qt::Key_Backspace);
    QCOMPARE(a->getMyName(), QString("Text "));
    QTest::keyClicks(name, "A");
    QCOMPARE(a->getMyName(), QString("Text A"));

    // Switching fills the field for the other item and renames neither.
    f.editor.setActiveItem(b);
    QCOMPARE(name->text(), QString("Text 1"));
    QCOMPARE(a->getMyName(), QString("Text A"));
    QCOMPARE(b->getMyName(), QString("Text 1"));
    // Switching back is checked too, because the field's text changes again and could be taken for
    // a rename of either item.
    f.editor.setActiveItem(a);
    QCOMPARE(a->getMyName(), QString("Text A"));
    QCOMPARE(b->getMyName(), QString("Text 1"));

    // An emptied field is a valid rename: the item ends up with an empty name and no old one is
    // restored.
    name->selectAll();
    QTest::keyClick(name, Qt::Key_Delete);
    QCOMPARE(a->getMyName(), QString());
    QCOMPARE(b->getMyName(), QString("Text 1"));
}

void tst_SettingsEditor::deletingShownItemClearsEditor_data()
{
    QTest::addColumn<bool>("deferred");
    QTest::newRow("deferred, as the Delete key does") << true;
    QTest::newRow("at once, as loading a document does") << false;
}

void tst_SettingsEditor::deletingShownItemClearsEditor()
{
    QFETCH(bool, deferred);
    Fixture f;
    ScreenItem *item = f.addItem("Probe 0", { 10, 20, 100, 50 });
    QPointer<ScreenItem> watch = item;
    f.editor.setActiveItem(item);
    QPointer<QWidget> panel = f.editor.panel();
    // Kept to show later that clearing hides the field but leaves its text as it was.
    const QString name = f.editor.nameEdit()->text();

    if (deferred) {
        item->deleteLater();
        // Deferred deletions otherwise wait for control to return to the event loop, which does
        // not happen inside a test function. Sending just these events carries out the deletion
        // here.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    } else {
        delete item;
    }

    // From here on the item pointer dangles, so only the watching pointers and the editor itself
    // are asked.
    QVERIFY(!watch);
    QVERIFY(!panel);
    QVERIFY(!f.editor.panel());
    QVERIFY(!f.editor.activeItem());
    QVERIFY(f.editor.nameEdit()->isHidden());
    QVERIFY(nameLabelOf(f.editor)->isHidden());
    QCOMPARE(f.editor.nameEdit()->text(), name);

    // A new item after that is shown as usual.
    ScreenItem *next = f.addItem("Probe 1", { 0, 0, 50, 50 });
    f.editor.setActiveItem(next);
    QVERIFY(f.editor.panel());
    QCOMPARE(next->content()->editors().size(), 6);
}

void tst_SettingsEditor::deletingAnotherItemKeepsPanel()
{
    Fixture f;
    ScreenItem *a = f.addItem("Probe 0", { 10, 20, 100, 50 });
    ScreenItem *b = f.addItem("Probe 1", { 300, 120, 80, 40 });
    // The item to be deleted is shown once before, so any tie the editor had to it must have been
    // cut on switching. A leftover one would clear the second item's panel when the first is
    // deleted.
    f.editor.setActiveItem(a);
    f.editor.setActiveItem(b);
    QPointer<QWidget> panel = f.editor.panel();

    delete a;

    QVERIFY(panel);
    QCOMPARE(f.editor.activeItem(), b);
    QVERIFY(!f.editor.nameEdit()->isHidden());
    QCOMPARE(b->content()->editors().size(), 6);
}

void tst_SettingsEditor::activatingNothingClears()
{
    Fixture f;
    ScreenItem *item = f.addItem("Probe 0", { 10, 20, 100, 50 });
    f.editor.setActiveItem(item);
    QPointer<QWidget> panel = f.editor.panel();

    // A click on the empty canvas.
    emit f.screen.showSettingsFor(nullptr);

    QVERIFY(!panel);
    QVERIFY(!f.editor.panel());
    QVERIFY(!f.editor.activeItem());
    QVERIFY(f.editor.nameEdit()->isHidden());
    // The content's own list must empty along with the panel, or it would keep pointers to deleted
    // editors.
    QVERIFY(item->content()->editors().isEmpty());
    // The field is no longer bound to the item.
    f.editor.nameEdit()->setText("elsewhere");
    QCOMPARE(item->getMyName(), QString("Probe 0"));
    // Showing it again builds a fresh panel.
    f.editor.setActiveItem(item);
    // One build for each showing: the cleared panel was not kept for reuse.
    QCOMPARE(Fixture::probe(item)->builds, 2);
}

void tst_SettingsEditor::itemWithoutContentShowsNameOnly()
{
    Fixture f;
    // Made without addItem, so that the item has no content to build a panel.
    auto *item = new ScreenItem(&f.screen);
    item->setMyName("Bare");
    f.editor.setActiveItem(item);
    QVERIFY(f.editor.panel());
    // children() lists layouts as well as widgets, so the panel exists but is completely bare.
    QVERIFY(f.editor.panel()->children().isEmpty());
    QVERIFY(!f.editor.nameEdit()->isHidden());
    QCOMPARE(f.editor.nameEdit()->text(), QString("Bare"));
}

void tst_SettingsEditor::panel_treeAndSections()
{
    Fixture f;
    ScreenItem *item = f.addItem("Probe 0", { 10, 20, 100, 50 });
    f.editor.setActiveItem(item);
    auto *tree = f.editor.panel()->findChild<QTreeWidget *>();
    QVERIFY(tree);
    // findChild() searches all levels, so the direct parent is checked separately.
    QCOMPARE(tree->parentWidget(), f.editor.panel());
    QVERIFY(tree->isHeaderHidden());
    QVERIFY(!tree->rootIsDecorated());
    QCOMPARE(tree->indentation(), 0);
    QCOMPARE(f.editor.panel()->layout()->contentsMargins(), QMargins());
    QCOMPARE(f.editor.panel()->layout()->indexOf(tree), 0);

    QCOMPARE(tree->topLevelItemCount(), 2);
    // The sections appear in the order in which the content added them.
    const QStringList titles = { "Area (px)", "Basic Properties" };
    for (int i = 0; i < 2; ++i) {
        QTreeWidgetItem *section = tree->topLevelItem(i);
        auto *header = qobject_cast<CategoryButton *>(tree->itemWidget(section, 0));
        QVERIFY(header);
        QVERIFY(header->findChild<QLabel *>());
        QStringList texts;
        // A header may hold more than one label, so the title is looked for among all of them.
        for (QLabel *label : header->findChildren<QLabel *>())
            texts << label->text();
        QVERIFY(texts.contains(titles.at(i)));
        QVERIFY(section->isExpanded());
        QCOMPARE(section->childCount(), 1);
        QTreeWidgetItem *row = section->child(0);
        // The row that carries the frame is disabled as a tree item, so it cannot be selected like
        // an entry. The editors are reached through the frame placed on it.
        QVERIFY(!(row->flags() & Qt::ItemIsEnabled));
        QVERIFY(qobject_cast<QFrame *>(tree->itemWidget(row, 0)));
    }
    // The basic section's frame holds the content's own editors.
    auto *basic = tree->itemWidget(tree->topLevelItem(1)->child(0), 0);
    QCOMPARE(editorOf(item->content(), "Level")->parentWidget(), basic);
}

void tst_SettingsEditor::panel_areaGrid()
{
    Fixture f;
    ScreenItem *item = f.addItem("Probe 0", { 10, 20, 100, 50 });
    f.editor.setActiveItem(item);
    auto *tree = f.editor.panel()->findChild<QTreeWidget *>();
    // The way to a section's frame is the top level item, then its only child, then the widget set
    // on that child.
    QWidget *area = tree->itemWidget(tree->topLevelItem(0)->child(0), 0);
    auto *grid = qobject_cast<QGridLayout *>(area->layout());
    QVERIFY(grid);
    QCOMPARE(grid->contentsMargins(), QMargins(4, 4, 4, 4));
    QCOMPARE(grid->horizontalSpacing(), 5);
    QCOMPARE(grid->verticalSpacing(), 5);

    // Each pair is row, then column. H comes before W in the grid although addAreaSection takes
    // the width first.
    const QMap<QString, QPair<int, int>> cells
        = { { "X", { 1, 0 } }, { "Y", { 1, 1 } }, { "H", { 2, 0 } }, { "W", { 2, 1 } } };
    for (auto it = cells.cbegin(); it != cells.cend(); ++it) {
        IntEdit *edit = editorOf(item->content(), it.key());
        // Starting at -1 makes an editor missing from the grid fail the comparison, since the
        // position is then not written.
        int row = -1, column = -1, rowSpan = 0, columnSpan = 0;
        grid->getItemPosition(grid->indexOf(edit), &row, &column, &rowSpan, &columnSpan);
        QCOMPARE(qMakePair(row, column), it.value());
    }
    // On screen, H is left of W in the row below X and Y.
    f.editor.show();
    // Positions are settled only once the layout has run for a shown window.
    QVERIFY(QTest::qWaitForWindowExposed(&f.editor));
    // The rectangles are relative to the parent; all three editors share one, so they can be
    // compared directly.
    const QRect h = editorOf(item->content(), "H")->geometry();
    const QRect w = editorOf(item->content(), "W")->geometry();
    const QRect x = editorOf(item->content(), "X")->geometry();
    QVERIFY(h.right() < w.left());
    QVERIFY(x.bottom() < h.top());
}

void tst_SettingsEditor::panel_movingFrameUpdatesEditorsWithoutEdits()
{
    Fixture f;
    ScreenItem *item = f.addItem("Probe 0", { 10, 20, 100, 50 });
    f.editor.setActiveItem(item);
    ProbeContent *probe = Fixture::probe(item);
    // Drops whatever was logged while the panel was built, so that later entries come from the
    // steps below.
    probe->edits.clear();
    QSignalSpy xEdits(editorOf(probe, "X"), &VariableEdit::valueEdited);

    // Position and size change in two separate announcements, and both must arrive. An editor that
    // sent a shown value back would appear in the spy or in the probe's log.
    item->move(200, 150);
    item->resize(120, 60);

    QCOMPARE(editorOf(probe, "X")->spinBox()->value(), 200);
    QCOMPARE(editorOf(probe, "Y")->spinBox()->value(), 150);
    QCOMPARE(editorOf(probe, "W")->spinBox()->value(), 120);
    QCOMPARE(editorOf(probe, "H")->spinBox()->value(), 60);
    QVERIFY(xEdits.isEmpty());
    QVERIFY(probe->edits.isEmpty());
}

void tst_SettingsEditor::panel_editTravelsOnceToContent()
{
    Fixture f;
    ScreenItem *item = f.addItem("Probe 0", { 10, 20, 100, 50 });
    f.editor.setActiveItem(item);
    ProbeContent *probe = Fixture::probe(item);
    probe->edits.clear();
    QSpinBox *x = editorOf(probe, "X")->spinBox();

    // Replaces the 10, so a single keystroke gives the final value 7 and there are no values in
    // between.
    x->selectAll();
    QTest::keyClicks(x, "7");

    QCOMPARE(item->x(), 7);
    // The edit reaches the content once; the step it makes then applies the record that came
    // of it, once, as every redo does. Nothing travels back from the editors as an edit.
    QVERIFY(!probe->edits.isEmpty());
    QCOMPARE(probe->edits.first().first, QString("X"));
    QCOMPARE(probe->edits.first().second.toInt(), 7);
    QStringList applied;
    // The first entry is the edit itself and is left out. The rest must name each key exactly
    // once, so a second round of applying would make the list too long.
    for (const auto &edit : probe->edits.mid(1))
        applied << edit.first;
    QCOMPARE(applied, QStringList({ "X", "Y", "W", "H", "Level" }));
    QCOMPARE(probe->getValue("X").toInt(), 7);

    // Bounds come from the content: Level stops at 10.
    QSpinBox *level = editorOf(probe, "Level")->spinBox();
    level->selectAll();
    QTest::keyClicks(level, "12");
    // After "1" the next digit makes 12, which is above the probe's maximum. Box and content both
    // end at 10, not at the 1 typed first.
    QCOMPARE(level->value(), 10);
    QCOMPARE(probe->getValue("Level").toInt(), 10);
}

void tst_SettingsEditor::panel_sameKeyOnlyFirstEditorFollows()
{
    Fixture f;
    ScreenItem *item = f.addItem("Probe 0", { 10, 20, 100, 50 });
    f.editor.setActiveItem(item);
    ProbeContent *probe = Fixture::probe(item);
    IntEdit *first = editorOf(probe, "Level", 0);
    IntEdit *second = editorOf(probe, "Level", 1);
    QVERIFY(first && second && first != second);

    // The signal is emitted directly and nothing is stored, so the test sees the path from content
    // to editors alone. The second editor stays at the 3 it was built with.
    emit probe->valueChanged("Level", 7);
    QCOMPARE(first->spinBox()->value(), 7);
    QCOMPARE(second->spinBox()->value(), 3);

    // A key no editor has changes nothing.
    emit probe->valueChanged("Depth", 9);
    QCOMPARE(first->spinBox()->value(), 7);
    QCOMPARE(second->spinBox()->value(), 3);
    QVERIFY(probe->edits.isEmpty());
}

void tst_SettingsEditor::panel_afterRebuildOnlyNewEditorsListen()
{
    Fixture f;
    ScreenItem *a = f.addItem("Probe 0", { 10, 20, 100, 50 });
    ScreenItem *b = f.addItem("Probe 1", { 300, 120, 80, 40 });
    ProbeContent *probe = Fixture::probe(a);
    f.editor.setActiveItem(a);
    QPointer<IntEdit> oldLevel = editorOf(probe, "Level");
    // Switching away and back tears the first panel down and builds another for the same content.
    f.editor.setActiveItem(b);
    f.editor.setActiveItem(a);

    QVERIFY(!oldLevel);
    // Still six and not twelve, so the editors of the first panel left the content's list.
    QCOMPARE(probe->editors().size(), 6);
    // Each listed editor must sit in the editor's window, which one left over from an earlier
    // panel would not.
    for (VariableEdit *editor : probe->editors())
        QCOMPARE(editor->parentWidget()->window(), f.editor.window());

    // A changed value and a moved frame both have to reach the new editors, so the connections
    // were made again for them.
    emit probe->valueChanged("Level", 9);
    QCOMPARE(editorOf(probe, "Level")->spinBox()->value(), 9);
    a->move(40, 30);
    QCOMPARE(editorOf(probe, "X")->spinBox()->value(), 40);
    // b's panel is gone and b's announcements reach nothing of a's.
    b->move(0, 0);
    QCOMPARE(editorOf(probe, "X")->spinBox()->value(), 40);
    QVERIFY(Fixture::probe(b)->editors().isEmpty());
}

// Without a panel each builder call must be harmless and leave neither a tree nor registered
// editors.
void tst_SettingsEditor::panel_nullPanelBuildsNothing()
{
    Fixture f;
    ScreenItem *item = f.addItem("Probe 0", { 10, 20, 100, 50 });
    ContentSettingsPanel builder(item->content(), nullptr);
    // The cast gives the null pointer an editor type, which a bare nullptr does not carry.
    builder.addEditor(static_cast<IntEdit *>(nullptr), "X");
    builder.addAreaSection(nullptr, nullptr, nullptr, nullptr);
    // The returned frame is null in this case, so a content must check it, or return early as the
    // probe does, before putting a layout on it.
    QVERIFY(!builder.addBasicSection());
    builder.finish();
    QVERIFY(!builder.tree());
    QVERIFY(item->content()->editors().isEmpty());
}

// The include below brings in the generated meta-object code. It is needed here because classes
// with Q_OBJECT are defined in this source file and not in a header.
QTEST_MAIN(tst_SettingsEditor)
#include "tst_SettingsEditor.moc"
