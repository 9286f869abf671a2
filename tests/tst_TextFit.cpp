#include "app/ApplicationStyle.h"
#include "app/CanvasPicture.h"
#include "content/CustomTextEditor.h"
#include "content/TextOutput.h"
#include "items/ScreenItem.h"
#include "screen/Screen.h"
#include "screen/ScreenContainer.h"
#include "settings/FontFamilyRegistry.h"

#include <QImage>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QTextCursor>
#include <QTextDocument>
#include <QtTest>

namespace {
const QColor background(0x10, 0x20, 0x30);

QJsonObject textRecord(const QString &font, int size, const QString &text, int align,
    const QRect &rect, bool autoSize = false)
{
    return { { "Type", "Text" }, { "ScreenItemName", "Text" },
        { "Text", QStringLiteral("<p>%1</p>").arg(text.toHtmlEscaped()) }, { "Text Type", "Text" },
        { "X", rect.x() }, { "Y", rect.y() }, { "W", rect.width() }, { "H", rect.height() },
        { "Font", font }, { "Size", QString::number(size) },
        { "Auto Size", autoSize ? "true" : "false" }, { "Bold", "false" }, { "Italic", "false" },
        { "Underlined", "false" }, { "Align_int", align }, { "Color", "#ffffff" } };
}

// The part of the picture inside the rectangle that differs from the background, cut to the
// smallest rectangle holding it; null when all of it is background.
QImage lit(const QImage &picture, const QRect &rect)
{
    QRect ink;
    for (int y = rect.top(); y <= rect.bottom(); ++y) {
        for (int x = rect.left(); x <= rect.right(); ++x) {
            if (picture.pixelColor(x, y) != background)
                ink |= QRect(x, y, 1, 1);
        }
    }
    return ink.isEmpty() ? QImage() : picture.copy(ink);
}

const int alignments[] = { 11, 12, 13, 21, 22, 23, 31, 32, 33 };

// The point size the text's first character is drawn at.
int drawnSize(TextOutput *text)
{
    QTextCursor cursor(text->editor()->document());
    cursor.setPosition(1);
    return int(cursor.charFormat().fontPointSize());
}
}

// What a text item shows on the board: all of a text that fits, nothing outside the item.
class tst_TextFit : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void fittingTextIsNeverClipped_data();
    void fittingTextIsNeverClipped();
    void autoSizeDrawsLargestSizeThatFits_data();
    void autoSizeDrawsLargestSizeThatFits();
    void fittingTextIsTheSameWithAutoSize();
    void overflowShowsOnlyWhileEditing();
    void crispEdgesLightWholePixels();
    void valueIsPlacedByItsOwnRows_data();
    void valueIsPlacedByItsOwnRows();

private:
    // The canvas with the records as its items, drawn as Export draws it.
    QImage draw(const QJsonArray &items, QSize size);
    // One text in an item of that size, drawn; the item's content in `text`.
    QImage drawOne(const QJsonObject &record, TextOutput **text);

    ScreenContainer *m_container = nullptr;
    Screen *m_canvas = nullptr;
};

void tst_TextFit::initTestCase()
{
    // As in the program and the renderer: its style sheet and its fonts.
    ApplicationStyle::install();
    FontFamilyRegistry::registerFonts();
}

void tst_TextFit::init()
{
    m_container = new ScreenContainer;
    m_canvas = new Screen;
    m_container->setScreen(m_canvas);
    m_container->setAttribute(Qt::WA_DontShowOnScreen);
    m_container->show();
}

void tst_TextFit::cleanup()
{
    delete m_container;
    m_container = nullptr;
    m_canvas = nullptr;
}

QImage tst_TextFit::draw(const QJsonArray &items, QSize size)
{
    const QJsonObject parameters { { "Width", size.width() }, { "Height", size.height() },
        { "Background Color", background.name() } };
    m_canvas->fromJson({ { "items", items }, { "parameters", parameters } });
    m_canvas->goToRenderMode();
    QCoreApplication::sendPostedEvents();
    return CanvasPicture::draw(m_canvas).convertToFormat(QImage::Format_RGB32);
}

void tst_TextFit::fittingTextIsNeverClipped_data()
{
    QTest::addColumn<QString>("font");
    QTest::addColumn<int>("size");
    QTest::addColumn<QString>("text");
    // Point sizes from 6 to 40 pixels.
    const int sizes[] = { 5, 6, 7, 8, 9, 10, 12, 14, 16, 18, 20, 24, 27, 30 };
    const QPair<QString, QString> fonts[] = { { "DSEG7 Classic", "12:38" },
        { "DSEG14 Modern", "HOME 2" }, { "Arial", "Ág 12" }, { "Bebas Neue", "HOME 12" } };
    for (const auto &font : fonts) {
        for (int size : sizes) {
            QTest::addRow("%s %d pt", qPrintable(font.first), size)
                << font.first << size << font.second;
        }
    }
}

void tst_TextFit::fittingTextIsNeverClipped()
{
    QFETCH(QString, font);
    QFETCH(int, size);
    QFETCH(QString, text);
    const int width = 260;
    const int spacing = 10;

    // The text with room to spare, once for each alignment: what all of it looks like.
    const int tall = 120;
    QJsonArray references;
    for (int i = 0; i < 9; ++i) {
        references.append(textRecord(
            font, size, text, alignments[i], QRect(i * (width + spacing), 0, width, tall)));
    }
    const QImage roomy = draw(references, QSize(9 * (width + spacing), tall));
    QVector<QImage> whole;
    int inkHeight = 0;
    for (int i = 0; i < 9; ++i) {
        whole << lit(roomy, QRect(i * (width + spacing), 0, width, tall));
        QVERIFY(!whole.last().isNull());
        inkHeight = qMax(inkHeight, whole.last().height());
    }

    // Items from the height of the lit rows to four pixels more: every alignment shows the
    // whole text, and nothing lies outside the items.
    QJsonArray items;
    QVector<QRect> rects;
    int y = 0;
    for (int extra = 0; extra <= 4; ++extra) {
        const int height = inkHeight + extra;
        for (int i = 0; i < 9; ++i) {
            rects << QRect(i * (width + spacing), y, width, height);
            items.append(textRecord(font, size, text, alignments[i], rects.last()));
        }
        y += height + spacing;
    }
    const QImage picture = draw(items, QSize(9 * (width + spacing), y));
    QRegion outside(picture.rect());
    for (int n = 0; n < rects.size(); ++n) {
        const QImage shown = lit(picture, rects.at(n));
        QVERIFY2(shown == whole.at(n % 9),
            qPrintable(QStringLiteral("align %1 in %2 px: %3 rows shown of %4")
                           .arg(alignments[n % 9])
                           .arg(rects.at(n).height())
                           .arg(shown.height())
                           .arg(whole.at(n % 9).height())));
        outside -= rects.at(n);
    }
    for (const QRect &rect : outside)
        QVERIFY(lit(picture, rect).isNull());
}

QImage tst_TextFit::drawOne(const QJsonObject &record, TextOutput **text)
{
    const QSize size(record.value("W").toInt(), record.value("H").toInt());
    const QImage picture = draw({ record }, size);
    *text = qobject_cast<TextOutput *>(m_canvas->allItems().value(0)->content());
    return picture;
}

void tst_TextFit::autoSizeDrawsLargestSizeThatFits_data()
{
    QTest::addColumn<QString>("font");
    QTest::addColumn<int>("size");
    QTest::addColumn<QString>("text");
    // Below zero: that many pixels less than the text needs at its size.
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<bool>("fits"); // at some size from 4 points up

    QTest::newRow("100, 1 px too narrow") << "DSEG7 Classic" << 20 << "100" << -1 << 40 << true;
    QTest::newRow("188, 1 px too narrow") << "Arial" << 18 << "188" << -1 << 40 << true;
    QTest::newRow("188 in 40 px") << "Arial" << 18 << "188" << 40 << 40 << true;
    QTest::newRow("12:34, short box") << "DSEG7 Classic" << 24 << "12:34" << 200 << -3 << true;
    QTest::newRow("two lines, short box")
        << "Bebas Neue" << 20 << "HOME</p><p>GUESTS" << 200 << -4 << true;
    QTest::newRow("too narrow even at 4 pt") << "Arial" << 12 << "WWWWWWWW" << 12 << 40 << false;
}

void tst_TextFit::autoSizeDrawsLargestSizeThatFits()
{
    QFETCH(QString, font);
    QFETCH(int, size);
    QFETCH(QString, text);
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(bool, fits);
    const int align = 22;

    // What the text needs at its size, in a roomy item.
    TextOutput *item = nullptr;
    const QRect roomy(0, 0, 1000, 300);
    const QImage probe = drawOne(textRecord(font, size, text, align, roomy), &item);
    QVERIFY(!item->isOverflowing());
    const QSize needed = item->neededSize();
    QCOMPARE(needed.height(), lit(probe, roomy).height());
    const QRect rect(0, 0, width < 0 ? needed.width() + width : width,
        height < 0 ? needed.height() + height : height);

    // Auto Size off: drawn at its size, and cut.
    drawOne(textRecord(font, size, text, align, rect, false), &item);
    QVERIFY(item->isOverflowing());
    QCOMPARE(drawnSize(item), size);

    const QImage shrunk
        = lit(drawOne(textRecord(font, size, text, align, rect, true), &item), rect);
    QCOMPARE(item->isOverflowing(), !fits);
    // The stored size never changes.
    QCOMPARE(item->toJson().value("Size"), QJsonValue(QString::number(size)));
    const int drawn = drawnSize(item);
    if (!fits) {
        QCOMPARE(drawn, size);
        return;
    }
    QVERIFY2(drawn >= 4 && drawn < size, qPrintable(QString::number(drawn)));
    // Exactly the text at that size, which fits; one point more does not.
    const QImage atDrawn
        = lit(drawOne(textRecord(font, drawn, text, align, rect, false), &item), rect);
    QVERIFY(!item->isOverflowing());
    QVERIFY(shrunk == atDrawn);
    drawOne(textRecord(font, drawn + 1, text, align, rect, false), &item);
    QVERIFY(item->isOverflowing());
}

void tst_TextFit::fittingTextIsTheSameWithAutoSize()
{
    QJsonArray on;
    QJsonArray off;
    int x = 0;
    for (const char *font : { "DSEG7 Classic", "Arial", "Bebas Neue" }) {
        for (int align : alignments) {
            const QRect rect(x, 0, 70, 30);
            on.append(textRecord(font, 14, "12", align, rect, true));
            off.append(textRecord(font, 14, "12", align, rect, false));
            x += 70;
        }
    }
    const QImage withAutoSize = draw(on, QSize(x, 30));
    for (ScreenItem *item : m_canvas->allItems())
        QVERIFY(!item->content()->isOverflowing());
    QVERIFY(withAutoSize == draw(off, QSize(x, 30)));
}

void tst_TextFit::overflowShowsOnlyWhileEditing()
{
    TextOutput *text = nullptr;
    const QRect rect(20, 10, 40, 40);
    draw({ textRecord("Arial", 30, "188", 22, rect, false) }, QSize(100, 60));
    text = qobject_cast<TextOutput *>(m_canvas->allItems().value(0)->content());
    QVERIFY(text->isOverflowing());
    const QPoint corner = rect.topRight() + QPoint(-1, 1);

    // The canvas in edit mode: the red corner, and the line in the panel.
    m_canvas->goOutRenderMode();
    QCOMPARE(m_canvas->grab().toImage().pixelColor(corner), QColor(255, 0, 0));
    QWidget panel;
    text->buildSettingsPanel(&panel);
    auto *line = panel.findChild<QLabel *>("textOverflow");
    QVERIFY(line);
    QCOMPARE(line->text(), QStringLiteral("Text does not fit"));
    QVERIFY(line->isVisible());

    // Neither in the exported picture.
    QVERIFY(CanvasPicture::render(m_canvas).pixelColor(corner) != QColor(255, 0, 0));

    // Once it fits, both go.
    text->setValue("Auto Size", true);
    QVERIFY(!text->isOverflowing());
    QVERIFY(!line->isVisible());
    QVERIFY(m_canvas->grab().toImage().pixelColor(corner) != QColor(255, 0, 0));
}

void tst_TextFit::crispEdgesLightWholePixels()
{
    QJsonArray items;
    int x = 0;
    for (const char *font : { "DSEG7 Classic", "DSEG14 Modern", "Arial", "Bebas Neue" }) {
        for (int size : { 6, 8, 11, 17, 26 }) {
            QJsonObject record = textRecord(font, size, "12:38 Hg", 22, QRect(x, 0, 190, 50));
            record["Color"] = "#ff8000";
            items.append(record);
            x += 190;
        }
    }
    // Smooth, as a record without the key is drawn: edges blend into the background.
    auto blended = [](const QImage &picture) {
        int count = 0;
        for (int y = 0; y < picture.height(); ++y) {
            for (int x = 0; x < picture.width(); ++x) {
                const QColor c = picture.pixelColor(x, y);
                count += c != background && c != QColor(0xff, 0x80, 0x00);
            }
        }
        return count;
    };
    QVERIFY(blended(draw(items, QSize(x, 50))) > 0);

    for (int i = 0; i < items.size(); ++i) {
        QJsonObject record = items[i].toObject();
        record["Smooth Edges"] = "false";
        items[i] = record;
    }
    QCOMPARE(blended(draw(items, QSize(x, 50))), 0);
    QCOMPARE(m_canvas->allItems().value(0)->toJson().value("Smooth Edges"), QJsonValue("false"));

    // A new text keeps the hard edges: a field's value typed over the text, and the text's
    // own HTML given back to it (as undo and a finished edit in place do), which carries no
    // antialiasing.
    for (int i = 0; i < m_canvas->allItems().size(); ++i) {
        auto *text = qobject_cast<TextOutput *>(m_canvas->allItems().at(i)->content());
        QVERIFY(text);
        text->typeOver("88:88 Wg");
        if (i % 2)
            text->setValue("Text", text->getValue("Text"));
    }
    QCoreApplication::sendPostedEvents();
    QCOMPARE(blended(CanvasPicture::draw(m_canvas).convertToFormat(QImage::Format_RGB32)), 0);
}

void tst_TextFit::valueIsPlacedByItsOwnRows_data()
{
    QTest::addColumn<QString>("font");
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("height");
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("after");
    // Items just tall enough: where a text goes depends on the rows its glyphs light.
    QTest::newRow("a dash, then letters that reach up and down")
        << "Arial" << 14 << 20 << QString::fromUtf8("\u2014") << QString::fromUtf8("\u00c9g");
    QTest::newRow("letters that reach up and down, then a low line")
        << "Arial" << 14 << 20 << QString::fromUtf8("\u00c9g") << "__";
    QTest::newRow("a full digit, then dashes") << "DSEG7 Classic" << 16 << 24 << "88"
                                               << "--";
    QTest::newRow("two lines, then one") << "Bebas Neue" << 12 << 30 << "A\nB"
                                         << "C";
}

void tst_TextFit::valueIsPlacedByItsOwnRows()
{
    QFETCH(QString, font);
    QFETCH(int, size);
    QFETCH(int, height);
    QFETCH(QString, before);
    QFETCH(QString, after);
    auto records = [&](const QString &text) {
        QJsonArray items;
        for (int i = 0; i < 9; ++i)
            items.append(textRecord(font, size, text, alignments[i], QRect(i * 70, 5, 60, height)));
        return items;
    };
    const QSize canvas(9 * 70, height + 10);
    const QImage expected = draw(records(after), canvas);

    // A value typed over the earlier text lands where that text, opened, would be.
    draw(records(before), canvas);
    for (ScreenItem *item : m_canvas->allItems()) {
        auto *text = qobject_cast<TextOutput *>(item->content());
        QVERIFY(text);
        text->typeOver(after);
    }
    QCoreApplication::sendPostedEvents();
    QCOMPARE(CanvasPicture::draw(m_canvas).convertToFormat(QImage::Format_RGB32), expected);
}

QTEST_MAIN(tst_TextFit)
#include "tst_TextFit.moc"
