// Draws every picture of the resource bundle (arrows, item-type icons, layer toolbar icons and
// the text-settings toggles) and writes them as PNG files under the assets folder, and the
// example layout's logo into the examples folder; or the program's icon, at the sizes of the
// desktop's icon theme, for installing.
//
//   make_artwork [assets-folder [examples-folder]]
//                                     default: the folders of this source tree
//   make_artwork --icons FOLDER       FOLDER/hicolor/<n>x<n>/apps/led-layout-designer.png

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QRadialGradient>
#include <QRegion>
#include <QTextStream>

#include <functional>

namespace {

// The panels are #454545 and the scroll areas #2a2a2a: every colour here is picked to stand out
// on both.
const QColor kInk(0xe6, 0xe6, 0xe6);
const QColor kMuted(0x9a, 0x9a, 0x9a);
const QColor kAccent(0x4d, 0xa6, 0xff);
const QColor kAccentDark(0x25, 0x6f, 0xc4);
const QColor kAmber(0xff, 0xb8, 0x4d);
const QColor kGreen(0x5f, 0xd3, 0x8d);
const QColor kRed(0xff, 0x6b, 0x6b);

using DrawFunction = std::function<void(QPainter &)>;

int g_failures = 0;

void writePicture(
    const QDir &root, const QString &relativePath, QSize size, const DrawFunction &draw)
{
    QImage image(size, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::TextAntialiasing);
        painter.setPen(Qt::NoPen);
        draw(painter);
    }
    const QString path = root.filePath(relativePath);
    QDir().mkpath(QFileInfo(path).absolutePath());
    QTextStream out(stdout);
    if (image.save(path, "PNG")) {
        out << "wrote " << relativePath << " (" << size.width() << " x " << size.height() << ")\n";
    } else {
        out << "FAILED to write " << path << "\n";
        ++g_failures;
    }
}

QPolygonF triangle(QPointF a, QPointF b, QPointF c)
{
    return QPolygonF({ a, b, c });
}

// Filled arrow with a straight stem, pointing from `from` to `to`; the head is `head` long and
// `headWidth` wide, the stem `stem` wide.
void drawArrow(QPainter &p, QPointF from, QPointF to, qreal head, qreal headWidth, qreal stem,
    const QColor &color)
{
    const QLineF line(from, to);
    const QPointF unit = (to - from) / line.length();
    const QPointF normal(-unit.y(), unit.x());
    const QPointF neck = to - unit * head;
    QPolygonF shape;
    shape << from + normal * stem / 2 << neck + normal * stem / 2 << neck + normal * headWidth / 2
          << to << neck - normal * headWidth / 2 << neck - normal * stem / 2
          << from - normal * stem / 2;
    p.setPen(Qt::NoPen);
    p.setBrush(color);
    p.drawPolygon(shape);
}

void drawDoubleArrow(
    QPainter &p, QPointF a, QPointF b, qreal head, qreal headWidth, qreal stem, const QColor &color)
{
    const QPointF middle = (a + b) / 2;
    drawArrow(p, middle, a, head, headWidth, stem, color);
    drawArrow(p, middle, b, head, headWidth, stem, color);
}

QFont pixelFont(const QString &family, int pixels, int weight, bool italic = false)
{
    QFont font(family);
    font.setPixelSize(pixels);
    font.setWeight(weight);
    font.setItalic(italic);
    font.setHintingPreference(QFont::PreferFullHinting);
    font.setStyleStrategy(QFont::PreferAntialias);
    return font;
}

// Draws `text` so that the centre of its ink (not of its line box) sits at `centre`.
void drawGlyphs(QPainter &p, const QString &text, const QFont &font, QPointF centre,
    const QColor &color, qreal thicken = 0)
{
    QPainterPath path;
    path.addText(0, 0, font, text);
    const QRectF ink = path.boundingRect();
    path.translate(centre - ink.center());
    // Thin faces get an outline in their own colour so that they read at small sizes.
    p.setPen(thicken > 0 ? QPen(color, thicken) : QPen(Qt::NoPen));
    p.setBrush(color);
    p.drawPath(path);
    p.setPen(Qt::NoPen);
}

// Spin-box, combo-box and section arrows.

void drawSmallTriangle(QPainter &p, bool up)
{
    // 9 x 6: a 7 px wide triangle, 4 px high, centred.
    p.setBrush(kInk);
    if (up)
        p.drawPolygon(triangle({ 1, 5 }, { 8, 5 }, { 4.5, 1.5 }));
    else
        p.drawPolygon(triangle({ 1, 1 }, { 8, 1 }, { 4.5, 4.5 }));
}

void drawComboArrow(QPainter &p)
{
    // 11 x 7 chevron, thick enough to read at a glance in the 15 px drop-down part.
    QPen pen(kInk, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    p.drawPolyline(QPolygonF({ { 1.5, 1.5 }, { 5.5, 5.5 }, { 9.5, 1.5 } }));
}

void drawFoldArrow(QPainter &p, bool down)
{
    // 11 x 11, a filled triangle that sits in a 15 px wide label or at the right of a tool button.
    p.setBrush(kInk);
    if (down)
        p.drawPolygon(triangle({ 1, 3 }, { 10, 3 }, { 5.5, 7.5 }));
    else
        p.drawPolygon(triangle({ 3, 1 }, { 3, 10 }, { 7.5, 5.5 }));
}

// Item-type icons (64 x 64, shown at 45 x 45).

void drawTile(QPainter &p)
{
    QLinearGradient fill(0, 4, 0, 60);
    fill.setColorAt(0, QColor(0x5e, 0x5e, 0x5e));
    fill.setColorAt(1, QColor(0x38, 0x38, 0x38));
    p.setPen(QPen(QColor(0x8c, 0x8c, 0x8c), 2));
    p.setBrush(fill);
    p.drawRoundedRect(QRectF(4, 4, 56, 56), 10, 10);
    p.setPen(Qt::NoPen);
}

void drawTextIcon(QPainter &p)
{
    drawTile(p);
    // A bold "T" with a text cursor beside it.
    p.setBrush(kInk);
    p.drawRoundedRect(QRectF(14, 15, 30, 8), 1.5, 1.5);
    p.drawRoundedRect(QRectF(25, 15, 8, 34), 1.5, 1.5);
    p.setBrush(kAccent);
    p.drawRect(QRectF(46, 24, 4, 25));
    p.drawRect(QRectF(42, 22, 12, 3));
    p.drawRect(QRectF(42, 48, 12, 3));
}

void drawShapesIcon(QPainter &p)
{
    drawTile(p);
    p.setPen(QPen(QColor(0x2a, 0x2a, 0x2a), 2));
    p.setBrush(kAmber);
    p.drawRect(QRectF(14, 14, 20, 20));
    p.setBrush(kAccent);
    p.drawEllipse(QRectF(29, 15, 21, 21));
    p.setBrush(kGreen);
    p.drawPolygon(triangle({ 18, 50 }, { 44, 50 }, { 31, 28 }));
}

void drawImageIcon(QPainter &p)
{
    drawTile(p);
    // A landscape photograph: sky, sun, two hills, in a white frame.
    const QRectF photo(12, 15, 40, 34);
    p.setPen(Qt::NoPen);
    QLinearGradient sky(0, photo.top(), 0, photo.bottom());
    sky.setColorAt(0, QColor(0x3c, 0x7f, 0xc8));
    sky.setColorAt(1, QColor(0x9c, 0xcc, 0xf5));
    p.setBrush(sky);
    p.drawRect(photo);
    p.save();
    p.setClipRect(photo);
    p.setBrush(QColor(0xff, 0xd8, 0x4d));
    p.drawEllipse(QPointF(40, 25), 5, 5);
    p.setBrush(QColor(0x3f, 0xa8, 0x6a));
    QPainterPath hills;
    hills.moveTo(8, 52);
    hills.lineTo(24, 30);
    hills.lineTo(34, 42);
    hills.lineTo(40, 36);
    hills.lineTo(56, 52);
    hills.closeSubpath();
    p.drawPath(hills);
    p.restore();
    p.setPen(QPen(kInk, 3));
    p.setBrush(Qt::NoBrush);
    p.drawRect(photo);
}

void drawAnimationIcon(QPainter &p)
{
    drawTile(p);
    // A strip of film with its sprocket holes and a play sign over the frame.
    const QRectF strip(10, 12, 44, 40);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x1e, 0x1e, 0x1e));
    p.drawRoundedRect(strip, 3, 3);
    p.setBrush(kInk);
    for (int i = 0; i < 5; ++i) {
        const qreal y = 15 + i * 7.5;
        p.drawRoundedRect(QRectF(13, y, 5, 4), 1, 1);
        p.drawRoundedRect(QRectF(46, y, 5, 4), 1, 1);
    }
    p.setBrush(QColor(0x55, 0x55, 0x55));
    p.drawRect(QRectF(21, 14, 22, 17));
    p.drawRect(QRectF(21, 33, 22, 17));
    p.setPen(QPen(QColor(0x1e, 0x1e, 0x1e), 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(kRed);
    p.drawPolygon(triangle({ 25, 20 }, { 25, 44 }, { 44, 32 }));
}

// Layer toolbar icons (19 x 19).

void drawDelete(QPainter &p)
{
    // A waste bin, kept on whole pixels so that it stays sharp at this size.
    p.setBrush(kRed);
    p.drawRect(QRectF(7, 1, 5, 1));
    p.drawRect(QRectF(7, 2, 1, 1));
    p.drawRect(QRectF(11, 2, 1, 1));
    p.drawRect(QRectF(3, 3, 13, 2));
    p.drawRect(QRectF(7, 8, 1, 7));
    p.drawRect(QRectF(11, 8, 1, 7));
    p.setPen(QPen(kRed, 1));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(4.5, 6.5, 10, 10));
}

void drawSeparator(QPainter &p)
{
    p.setBrush(kMuted);
    p.drawRect(QRectF(9, 3, 1, 13));
}

void drawLayerArrow(QPainter &p, bool up, bool toTheEnd)
{
    // A long arrow; moving to the very top or bottom adds a bar at the end it points to.
    const qreal tip = toTheEnd ? 5 : 2;
    const qreal tail = 17;
    if (up)
        drawArrow(p, { 9.5, tail }, { 9.5, tip }, 6, 11, 3, kAccent);
    else
        drawArrow(p, { 9.5, 19 - tail }, { 9.5, 19 - tip }, 6, 11, 3, kAccent);
    if (toTheEnd) {
        p.setBrush(kInk);
        p.drawRect(up ? QRectF(3, 1, 13, 2) : QRectF(3, 16, 13, 2));
    }
}

// The screen: a frame with the item, in the accent colour, stretched over it.
void drawFit(QPainter &p, bool horizontal, bool vertical)
{
    p.setPen(QPen(kInk, 1));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(1.5, 3.5, 16, 12));
    QRectF item(5, 7, 9, 5);
    if (horizontal)
        item.setLeft(3), item.setRight(16);
    if (vertical)
        item.setTop(5), item.setBottom(14);
    p.setPen(Qt::NoPen);
    p.setBrush(kAccent);
    p.drawRect(item);
    // Arrowheads along the stretched direction, drawn into the item in the dark panel colour.
    const QColor mark(0x2a, 0x2a, 0x2a);
    if (horizontal && !vertical)
        drawDoubleArrow(p, { 4.5, 9.5 }, { 14.5, 9.5 }, 3, 5, 1, mark);
    if (vertical && !horizontal)
        drawDoubleArrow(p, { 9.5, 6 }, { 9.5, 13 }, 3, 5, 1, mark);
}

// Two boxes aligned to a line: `position` 0 = start (top/left), 1 = centre, 2 = end.
void drawAlign(QPainter &p, bool alongTop, int position)
{
    // Worked out for the top-aligned case (line across, boxes hanging below); the left-aligned
    // set is the same picture mirrored on the diagonal.
    struct Box
    {
        int offset; // across the line
        int thickness; // across the line
        int length; // away from the line
    };
    const Box boxes[2] = { { 4, 5, 13 }, { 11, 5, 8 } };
    QTransform flip;
    if (!alongTop)
        flip = QTransform(0, 1, 1, 0, 0, 0);
    p.setTransform(flip);
    p.setBrush(kAccent);
    for (const Box &box : boxes) {
        int start = 0;
        if (position == 0)
            start = 3;
        else if (position == 1)
            start = 3 + (13 - box.length) / 2;
        else
            start = 16 - box.length;
        p.drawRect(QRectF(box.offset, start, box.thickness, box.length));
    }
    const int lineAt = position == 0 ? 2 : position == 1 ? 9 : 16;
    p.setBrush(kInk);
    p.drawRect(QRectF(1, lineAt, 17, 1));
    p.resetTransform();
}

// Text-settings toggles (30 x 30).

enum class ToggleState { Unchecked, Hover, Checked };

QColor toggleInk(ToggleState state)
{
    return state == ToggleState::Unchecked ? QColor(0xd2, 0xd2, 0xd2) : QColor(Qt::white);
}

void drawToggleFace(QPainter &p, ToggleState state)
{
    const QRectF face(1.5, 1.5, 27, 27);
    QColor border;
    QLinearGradient fill(0, 1, 0, 29);
    switch (state) {
    case ToggleState::Unchecked:
        border = QColor(0x6a, 0x6a, 0x6a);
        fill.setColorAt(0, QColor(0x3e, 0x3e, 0x3e));
        fill.setColorAt(1, QColor(0x36, 0x36, 0x36));
        break;
    case ToggleState::Hover:
        border = QColor(0x90, 0x90, 0x90);
        fill.setColorAt(0, QColor(0x62, 0x62, 0x62));
        fill.setColorAt(1, QColor(0x58, 0x58, 0x58));
        break;
    case ToggleState::Checked:
        border = QColor(0x8c, 0xc8, 0xff);
        fill.setColorAt(0, kAccent);
        fill.setColorAt(1, kAccentDark);
        break;
    }
    p.setPen(QPen(border, 1));
    p.setBrush(fill);
    p.drawRoundedRect(face, 4, 4);
    p.setPen(Qt::NoPen);
}

void drawAutoGlyph(QPainter &p, const QColor &ink)
{
    // "A" with a double arrow beside it: the text grows and shrinks with its frame.
    drawGlyphs(p, "A", pixelFont("DejaVu Sans", 17, QFont::Bold), { 12.5, 15 }, ink);
    drawDoubleArrow(p, { 22.5, 7 }, { 22.5, 23 }, 4, 6, 1.6, ink);
}

void drawSmoothGlyph(QPainter &p, const QColor &ink)
{
    // A round stroke beside a stepped one: glyph edges drawn smooth or as whole pixels.
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(QPen(ink, 2.2, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    p.drawArc(QRectF(5, 7, 14, 16), 90 * 16, 180 * 16);
    p.setPen(Qt::NoPen);
    p.setBrush(ink);
    for (int step = 0; step < 4; ++step)
        p.drawRect(QRectF(17 + 2 * step, 8 + 4 * step, 2, 14 - 4 * step));
    p.restore();
}

void drawLetterGlyph(QPainter &p, const QString &letter, const QColor &ink)
{
    if (letter == "B") {
        drawGlyphs(p, "B", pixelFont("DejaVu Sans", 18, QFont::Black), { 15, 15 }, ink);
    } else if (letter == "I") {
        drawGlyphs(
            p, "I", pixelFont("DejaVu Serif", 19, QFont::Normal, true), { 15, 15 }, ink, 0.7);
    } else {
        drawGlyphs(p, "U", pixelFont("DejaVu Sans", 16, QFont::Normal), { 15, 13 }, ink, 0.7);
        p.setBrush(ink);
        p.drawRect(QRectF(9, 21, 12, 1.6));
    }
}

void drawHorizontalAlignGlyph(QPainter &p, int position, const QColor &ink)
{
    // Four lines of text, long and short in turn.
    const int lengths[4] = { 16, 10, 16, 12 };
    p.setBrush(ink);
    for (int i = 0; i < 4; ++i) {
        const int length = lengths[i];
        const qreal x = position == 0 ? 7 : position == 1 ? 15 - length / 2.0 : 23 - length;
        p.drawRect(QRectF(x, 8 + i * 4, length, 2));
    }
}

void drawVerticalAlignGlyph(QPainter &p, int position, const QColor &ink)
{
    // A box with the content bar at its top, middle or bottom.
    p.setPen(QPen(ink, 1));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(7.5, 7.5, 15, 15));
    p.setPen(Qt::NoPen);
    p.setBrush(ink);
    const qreal top = position == 0 ? 10 : position == 1 ? 13 : 16;
    p.drawRect(QRectF(10, top, 10, 4));
}

void writeToggleSet(const QDir &root, const QString &name,
    const std::function<void(QPainter &, const QColor &)> &glyph)
{
    const struct
    {
        const char *suffix;
        ToggleState state;
    } looks[]
        = { { "_checked.png", ToggleState::Checked }, { "_unchecked.png", ToggleState::Unchecked },
              { "_unchecked_hover.png", ToggleState::Hover } };
    for (const auto &look : looks) {
        const ToggleState state = look.state;
        writePicture(
            root, "style/textSettingsStyle/" + name + look.suffix, { 30, 30 }, [&](QPainter &p) {
                drawToggleFace(p, state);
                glyph(p, toggleInk(state));
            });
    }
}

// The program's icon: a dark LED panel whose lit dots show a score, drawn for each size
// (the small ones with fewer, larger dots, so that they stay dots).
void drawAppIcon(QPainter &p, int size)
{
    const qreal margin = size * 0.06;
    const QRectF panel(
        margin, margin + size * 0.08, size - 2 * margin, size - 2 * margin - size * 0.16);
    QLinearGradient shade(panel.topLeft(), panel.bottomLeft());
    shade.setColorAt(0, QColor(0x33, 0x33, 0x33));
    shade.setColorAt(1, QColor(0x14, 0x14, 0x14));
    p.setPen(QPen(kMuted, qMax(1.0, size / 32.0)));
    p.setBrush(shade);
    p.drawRoundedRect(panel, size * 0.1, size * 0.1);

    // Lit dots ('#') spell "12" on the large icons; the small ones show a plain dot pattern.
    static const char *const large[] = { "..#....###.", ".##...#...#", "..#.......#", "..#......#.",
        "..#.....#..", "..#....#...", ".###..#####" };
    static const char *const small[] = { "#.#.#", ".#.#.", "#.#.#" };
    const bool detailed = size >= 32;
    const char *const *rows = detailed ? large : small;
    const int rowCount = detailed ? 7 : 3;
    const int columnCount = detailed ? 11 : 5;
    const QRectF field = panel.adjusted(size * 0.09, size * 0.09, -size * 0.09, -size * 0.09);
    const qreal pitch = qMin(field.width() / columnCount, field.height() / rowCount);
    const QPointF origin(
        field.center().x() - pitch * columnCount / 2, field.center().y() - pitch * rowCount / 2);
    p.setPen(Qt::NoPen);
    for (int row = 0; row < rowCount; ++row) {
        for (int column = 0; column < columnCount; ++column) {
            const bool lit = rows[row][column] == '#';
            const QPointF centre = origin + QPointF((column + 0.5) * pitch, (row + 0.5) * pitch);
            p.setBrush(lit ? kAmber : QColor(0x4a, 0x4a, 0x4a));
            const qreal radius = pitch * (lit ? 0.42 : 0.3);
            p.drawEllipse(centre, radius, radius);
        }
    }
}

// The icon theme's usual sizes for an application icon.
int writeAppIcons(const QDir &folder)
{
    for (int size : { 16, 22, 24, 32, 48, 64, 128, 256 }) {
        writePicture(folder, QStringLiteral("hicolor/%1x%1/apps/led-layout-designer.png").arg(size),
            { size, size }, [size](QPainter &p) { drawAppIcon(p, size); });
    }
    return g_failures == 0 ? 0 : 1;
}

// The example scoreboard's logo: a basketball, orange with dark seams, lit on a dark board.
void drawBasketball(QPainter &p)
{
    const QColor leather(0xf0, 0x7a, 0x1a);
    const QColor seam(0x20, 0x10, 0x08);
    const QRectF ball(1, 1, 26, 26);
    QRadialGradient shine(QPointF(10, 9), 18);
    shine.setColorAt(0, leather.lighter(130));
    shine.setColorAt(1, leather.darker(115));
    p.setBrush(shine);
    p.drawEllipse(ball);

    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(seam, 1.6));
    p.setClipRegion(QRegion(ball.toRect(), QRegion::Ellipse));
    const QPointF centre = ball.center();
    p.drawLine(QPointF(centre.x(), ball.top()), QPointF(centre.x(), ball.bottom()));
    p.drawLine(QPointF(ball.left(), centre.y()), QPointF(ball.right(), centre.y()));
    // The two curved seams, bowing away from the middle.
    p.drawEllipse(QRectF(ball.left() - 15, ball.top() + 2, 22, ball.height() - 4));
    p.drawEllipse(QRectF(ball.right() - 7, ball.top() + 2, 22, ball.height() - 4));
    p.setClipping(false);
    p.setPen(QPen(seam, 1.2));
    p.drawEllipse(ball);
}

QString defaultFolder(const char *name)
{
    // This file lives in tools/; the assets and the examples sit beside it.
    return QFileInfo(QStringLiteral(__FILE__)).absoluteDir().filePath(QStringLiteral("../") + name);
}

} // namespace

int main(int argc, char *argv[])
{
    // Drawing needs fonts but no screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);

    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() == 3 && arguments.at(1) == QLatin1String("--icons"))
        return writeAppIcons(QDir(arguments.at(2)));
    const QDir root(
        QDir::cleanPath(arguments.size() > 1 ? arguments.at(1) : defaultFolder("assets")));
    const QDir examples(
        QDir::cleanPath(arguments.size() > 2 ? arguments.at(2) : defaultFolder("examples")));
    QTextStream(stdout) << "drawing the artwork into " << root.absolutePath() << "\n";

    writePicture(root, "style/up.png", { 9, 6 }, [](QPainter &p) { drawSmallTriangle(p, true); });
    writePicture(
        root, "style/down.png", { 9, 6 }, [](QPainter &p) { drawSmallTriangle(p, false); });
    writePicture(root, "style/combo_box.png", { 11, 7 }, drawComboArrow);
    writePicture(
        root, "interface/widget_down.png", { 11, 11 }, [](QPainter &p) { drawFoldArrow(p, true); });
    writePicture(root, "interface/widget_right.png", { 11, 11 },
        [](QPainter &p) { drawFoldArrow(p, false); });

    writePicture(root, "interface/text.png", { 64, 64 }, drawTextIcon);
    writePicture(root, "interface/shapes.png", { 64, 64 }, drawShapesIcon);
    writePicture(root, "interface/image.png", { 64, 64 }, drawImageIcon);
    writePicture(root, "interface/gif.png", { 64, 64 }, drawAnimationIcon);

    const QSize toolSize(19, 19);
    const QString tools = "interface/layerToolBarSettings/";
    writePicture(root, tools + "delete.png", toolSize, drawDelete);
    writePicture(root, tools + "___.png", toolSize, drawSeparator);
    writePicture(
        root, tools + "moveUp.png", toolSize, [](QPainter &p) { drawLayerArrow(p, true, false); });
    writePicture(root, tools + "moveDown.png", toolSize,
        [](QPainter &p) { drawLayerArrow(p, false, false); });
    writePicture(root, tools + "moveToTop.png", toolSize,
        [](QPainter &p) { drawLayerArrow(p, true, true); });
    writePicture(root, tools + "movToBottom.png", toolSize,
        [](QPainter &p) { drawLayerArrow(p, false, true); });
    writePicture(
        root, tools + "fullScreen.png", toolSize, [](QPainter &p) { drawFit(p, true, true); });
    writePicture(
        root, tools + "horisontalFull.png", toolSize, [](QPainter &p) { drawFit(p, true, false); });
    writePicture(
        root, tools + "verticallFull.png", toolSize, [](QPainter &p) { drawFit(p, false, true); });
    const char *alignNames[2][3] = { { "alignTop", "alignVerticalCenter", "alignBottom" },
        { "alignLeft", "alignHorisontalCenter", "alignRight" } };
    for (int axis = 0; axis < 2; ++axis) {
        for (int position = 0; position < 3; ++position) {
            writePicture(root, tools + alignNames[axis][position] + ".png", toolSize,
                [=](QPainter &p) { drawAlign(p, axis == 0, position); });
        }
    }

    writeToggleSet(root, "Auto", drawAutoGlyph);
    writeToggleSet(
        root, "Bold", [](QPainter &p, const QColor &ink) { drawLetterGlyph(p, "B", ink); });
    writeToggleSet(
        root, "Italic", [](QPainter &p, const QColor &ink) { drawLetterGlyph(p, "I", ink); });
    writeToggleSet(
        root, "Underline", [](QPainter &p, const QColor &ink) { drawLetterGlyph(p, "U", ink); });
    writeToggleSet(root, "Smooth", drawSmoothGlyph);
    const char *hNames[3] = { "align/h/HAlignL", "align/h/HAlignC", "align/h/HAlignR" };
    const char *vNames[3] = { "align/v/VAlignT", "align/v/VAlignC", "align/v/VAlignB" };
    for (int position = 0; position < 3; ++position) {
        writeToggleSet(root, hNames[position],
            [=](QPainter &p, const QColor &ink) { drawHorizontalAlignGlyph(p, position, ink); });
        writeToggleSet(root, vNames[position],
            [=](QPainter &p, const QColor &ink) { drawVerticalAlignGlyph(p, position, ink); });
    }

    QTextStream(stdout) << "drawing the examples' pictures into " << examples.absolutePath()
                        << "\n";
    writePicture(examples, "logo.png", { 28, 28 }, drawBasketball);

    return g_failures == 0 ? 0 : 1;
}
