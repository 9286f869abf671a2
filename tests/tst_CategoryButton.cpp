/*
 * Tests a header widget that folds and unfolds a section of a QTreeWidget. Sections builds a small
 * window with real tree items, headers and spin boxes; the tests click a header or call
 * ButtonPressed() and then compare two things that must agree, the item's expanded state and the
 * arrow picture. The labels are found by searching the header's children, and the arrow is
 * recognised by its style sheet text.
 */
#include "settings/CategoryButton.h"

#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QSpinBox>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <QtTest>

namespace {
const QString downArrow = ":/assets/interface/widget_down.png";
const QString rightArrow = ":/assets/interface/widget_right.png";

// A tree like a settings panel's: sections added to the tree first, each with one row of
// editors.
struct Sections
{
    // Owns the tree and, through it, everything the lists below point to, so those pointers hold
    // only as long as this object lives.
    QWidget window;
    QTreeWidget *tree = nullptr;
    QList<QTreeWidgetItem *> items;
    QList<CategoryButton *> headers;
    QList<QSpinBox *> editors;

    explicit Sections(int count)
    {
        auto *layout = new QVBoxLayout(&window);
        tree = new QTreeWidget(&window);
        tree->setHeaderHidden(true);
        tree->setRootIsDecorated(false);
        tree->setIndentation(0);
        layout->addWidget(tree);
        for (int i = 0; i < count; ++i) {
            auto *item = new QTreeWidgetItem;
            // The item joins the tree before its header is built. The view keeps the expanded
            // state, so an item without a tree can't be expanded and its header would start with
            // the right arrow.
            tree->addTopLevelItem(item);
            auto *child = new QTreeWidgetItem(item);
            auto *header = new CategoryButton(QString("Section %1").arg(i), tree, item);
            tree->setItemWidget(item, 0, header);
            auto *frame = new QFrame(tree);
            auto *editor = new QSpinBox(frame);
            new QVBoxLayout(frame);
            frame->layout()->addWidget(editor);
            tree->setItemWidget(child, 0, frame);
            items << item;
            headers << header;
            editors << editor;
        }
        window.resize(320, 400);
    }
};

// The arrow is the first label without text and the title the first one with text, so section
// titles in these tests must not be empty. Null comes back when no label fits.
QLabel *arrowOf(CategoryButton *header)
{
    for (QLabel *label : header->findChildren<QLabel *>()) {
        if (label->text().isEmpty())
            return label;
    }
    return nullptr;
}

QLabel *titleOf(CategoryButton *header)
{
    for (QLabel *label : header->findChildren<QLabel *>()) {
        if (!label->text().isEmpty())
            return label;
    }
    return nullptr;
}

// Compares the whole style sheet, so a changed position or repeat setting is a mismatch too. Other
// text is returned behind a marker so that QCOMPARE prints it. The header must have an arrow
// label.
QString arrowImage(CategoryButton *header)
{
    const QString sheet = arrowOf(header)->styleSheet();
    if (sheet
        == "background:url(\"" + downArrow
            + "\"); background-position:center; background-repeat:no-repeat;")
        return downArrow;
    if (sheet
        == "background:url(\"" + rightArrow
            + "\"); background-position:center; background-repeat:no-repeat;")
        return rightArrow;
    return "unexpected: " + sheet;
}
}

class tst_CategoryButton : public QObject
{
    Q_OBJECT
private slots:
    void newSectionsAreUnfolded();
    void header_lookAndSize();
    void clickFoldsAndUnfolds_data();
    void clickFoldsAndUnfolds();
    void doubleClickKeepsArrowInStep();
    void foldingKeepsEditors();
    void itemOutsideTreeShowsRightArrow();
};

void tst_CategoryButton::newSectionsAreUnfolded()
{
    Sections sections(2);
    // A style sheet can name a picture that doesn't exist, so the files are checked apart from the
    // arrow text.
    QVERIFY(QFile::exists(downArrow));
    QVERIFY(QFile::exists(rightArrow));
    for (int i = 0; i < 2; ++i) {
        QVERIFY(sections.items.at(i)->isExpanded());
        QCOMPARE(arrowImage(sections.headers.at(i)), downArrow);
    }
}

void tst_CategoryButton::header_lookAndSize()
{
    Sections sections(1);
    CategoryButton *header = sections.headers.first();
    QCOMPARE(header->parentWidget(), sections.tree->viewport());
    QCOMPARE(header->minimumHeight(), 30);
    QCOMPARE(header->maximumHeight(), 30);
    QCOMPARE(arrowOf(header)->minimumWidth(), 15);
    QCOMPARE(arrowOf(header)->maximumWidth(), 15);
    QCOMPARE(titleOf(header)->text(), QString("Section 0"));
    QCOMPARE(titleOf(header)->font().weight(), 12);
    QCOMPARE(header->styleSheet(), QString("background: transparent;"));
    // Arrow first, then the title.
    sections.window.show();
    // The label positions are settled only once the layout has run, which showing the window
    // brings about.
    QVERIFY(QTest::qWaitForWindowExposed(&sections.window));
    QVERIFY(arrowOf(header)->geometry().right() < titleOf(header)->geometry().left());
}

void tst_CategoryButton::clickFoldsAndUnfolds_data()
{
    QTest::addColumn<int>("part"); // 0 title, 1 arrow, 2 empty space at the right
    QTest::addColumn<int>("buttonValue");
    QTest::newRow("title, left button") << 0 << int(Qt::LeftButton);
    QTest::newRow("arrow, left button") << 1 << int(Qt::LeftButton);
    QTest::newRow("empty space, left button") << 2 << int(Qt::LeftButton);
    QTest::newRow("title, right button") << 0 << int(Qt::RightButton);
    QTest::newRow("empty space, middle button") << 2 << int(Qt::MiddleButton);
}

void tst_CategoryButton::clickFoldsAndUnfolds()
{
    QFETCH(int, part);
    QFETCH(int, buttonValue);
    const auto button = Qt::MouseButton(buttonValue);

    Sections sections(2);
    sections.window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&sections.window));
    CategoryButton *header = sections.headers.first();
    QWidget *target = header;
    // Starts as the empty-space case: five pixels from the right edge and, with a header 30 pixels
    // high, at y 15. The other two cases replace both the target and the point, which is then the
    // centre of the label in its own coordinates.
    QPoint where(header->width() - 5, header->height() / 2);
    if (part == 0) {
        target = titleOf(header);
        where = target->rect().center();
    } else if (part == 1) {
        target = arrowOf(header);
        where = target->rect().center();
    }
    QCOMPARE(header->childAt(where) == nullptr, part == 2);

    QTest::mouseClick(target, button, {}, where);
    QVERIFY(!sections.items.first()->isExpanded());
    QCOMPARE(arrowImage(header), rightArrow);
    // The item and the arrow change within the click, but the tree may hide the editor row in a
    // later layout pass, so this check waits.
    QTRY_VERIFY(!sections.editors.first()->isVisible());
    // The other section is not touched.
    QVERIFY(sections.items.last()->isExpanded());

    QTest::mouseClick(target, button, {}, where);
    QVERIFY(sections.items.first()->isExpanded());
    QCOMPARE(arrowImage(header), downArrow);
    QTRY_VERIFY(sections.editors.first()->isVisible());
}

void tst_CategoryButton::doubleClickKeepsArrowInStep()
{
    Sections sections(1);
    sections.window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&sections.window));
    CategoryButton *header = sections.headers.first();
    QTest::mouseDClick(titleOf(header), Qt::LeftButton);
    const bool expanded = sections.items.first()->isExpanded();
    // A double click holds more than one press, so the test fixes no end state and requires only
    // that the arrow matches the state reached.
    QCOMPARE(arrowImage(header), expanded ? downArrow : rightArrow);
}

void tst_CategoryButton::foldingKeepsEditors()
{
    Sections sections(1);
    // QPointer turns null when the spin box is deleted, so the check below tells whether folding
    // destroyed the editor or merely hid it.
    QPointer<QSpinBox> editor = sections.editors.first();
    editor->setValue(42);
    sections.headers.first()->ButtonPressed();
    QVERIFY(!sections.items.first()->isExpanded());
    sections.headers.first()->ButtonPressed();
    QVERIFY(editor);
    QCOMPARE(editor->value(), 42);
}

void tst_CategoryButton::itemOutsideTreeShowsRightArrow()
{
    QTreeWidget tree;
    // Never added to the tree, so it has no view to hold an expanded state. Both the direct call
    // and the click must leave it folded and the arrow pointing right.
    QTreeWidgetItem item;
    new QTreeWidgetItem(&item);
    auto *header = new CategoryButton("Loose", &tree, &item);
    QCOMPARE(arrowImage(header), rightArrow);
    QVERIFY(!item.isExpanded());
    header->ButtonPressed();
    QTest::mouseClick(header, Qt::LeftButton);
    QVERIFY(!item.isExpanded());
    QCOMPARE(arrowImage(header), rightArrow);
}

QTEST_MAIN(tst_CategoryButton)
#include "tst_CategoryButton.moc"
