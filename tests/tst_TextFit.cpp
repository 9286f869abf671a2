#include "app/ApplicationStyle.h"
#include "app/CanvasPicture.h"
#include "items/ScreenItem.h"
#include "screen/Screen.h"
#include "screen/ScreenContainer.h"
#include "settings/FontFamilyRegistry.h"

#include <QImage>
#include <QJsonArray>
#include <QJsonObject>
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

private:
    // The canvas with the records as its items, drawn as Export draws it.
    QImage draw(const QJsonArray &items, QSize size);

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

QTEST_MAIN(tst_TextFit)
#include "tst_TextFit.moc"
