/*
 * Turns a command line into pictures of a layout whose fields are filled with values. run checks
 * the options, loads the layout, gathers the starting values and then lists the fields, writes one
 * picture, or goes into the line-driven or the clock-driven loop. Both loops take a line through
 * valuesOfLine and fill, check the drawn frame with reportOverflow and write it with writeFrame.
 * The layout must be loaded before values are read, because field names are checked against it.
 * Sets of reported fields and overflowing texts last as long as the renderer, so a long stream
 * does not repeat those messages.
 */
#include "app/LayoutRenderer.h"

#include "app/BoardOutput.h"
#include "app/CanvasPicture.h"
#include "app/FilledLayout.h"
#include "app/FramePlayer.h"
#include "app/LayoutFields.h"
#include "app/PlayerOptions.h"
#include "content/CustomTextEditor.h"
#include "content/TextKeys.h"
#include "content/TextOutput.h"
#include "items/ScreenItem.h"
#include "screen/LayoutDocument.h"
#include "screen/Screen.h"

#include <QBuffer>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageWriter>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QJsonValue>
#include <QTextDocument>

#include <istream>
#include <string>

namespace {
QString tr(const char *text)
{
    // The class is no QObject and has no tr of its own; this looks texts up under a context with
    // its name.
    return QCoreApplication::translate("LayoutRenderer", text);
}

QString quoted(const QString &text)
{
    return QLatin1Char('"') + text + QLatin1Char('"');
}

QString native(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

// A JSON text's root object; empty, with the reason, when the text is no JSON object.
QJsonObject parseObject(const QByteArray &text, QString *problem)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(text, &error);
    if (error.error != QJsonParseError::NoError) {
        *problem
            = tr("not valid JSON (%1 at offset %2)").arg(error.errorString()).arg(error.offset);
        return {};
    }
    if (!document.isObject()) {
        *problem = tr("not a JSON object");
        return {};
    }
    // An empty object such as {} is a valid result too, so callers tell success by the empty
    // problem and not by the object.
    problem->clear();
    return document.object();
}
}

// The input stream and both FILE pointers are borrowed: they must outlive the renderer, which does
// not close them. renderStream reads through the stream while play hands the descriptor to the
// player, so input already buffered in the stream would not reach the player.
LayoutRenderer::LayoutRenderer(std::istream &input, FILE *output, FILE *errors, int inputDescriptor)
    : m_input(input), m_output(output), m_errors(errors), m_inputDescriptor(inputDescriptor),
      m_layout(std::make_unique<FilledLayout>())
{
}

// Defined here because the header only declares FilledLayout, and the unique_ptr needs the
// complete type to delete it.
LayoutRenderer::~LayoutRenderer() = default;

Screen *LayoutRenderer::screen() const
{
    return m_layout->screen();
}

// Checks run from the cheapest to the most dependent: the command line by itself, then the layout,
// then what needs the layout's size or fields. The first failure decides the status, so a bad
// option gives UsageError even when the layout is unreadable as well.
int LayoutRenderer::run(const QStringList &arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(
        tr("Renders a layout of LED Layout Designer as its Export does, with the texts that "
           "stand for scoreboard fields filled with values.\n\n"
           "  %1 LAYOUT.lay OUT.png|OUT.jpg|OUT.bmp   writes one picture\n"
           "  %1 --stream LAYOUT.lay                  one frame per line of values on "
           "standard input\n"
           "  %1 --list-fields LAYOUT.lay             the fields the layout uses\n"
           "  %1 --fps 40 --e131 HOST LAYOUT.lay      plays on a board, values from standard "
           "input\n\n"
           "A text that does not fit its item, even at the smallest size \"Auto Size\" may "
           "draw it at, is cut at the item's edges and warned about once per item and value.\n\n"
           "Exit status: 0 done, 2 bad command line, 3 layout unreadable, 4 unknown field or "
           "bad value, 5 output not written, 6 a text does not fit (with --fail-on-overflow).")
            .arg(QCoreApplication::applicationName()));
    const QCommandLineOption setOption(QStringLiteral("set"),
        tr("Fills the field with the value; may be repeated (after --values)."), tr("FIELD=VALUE"));
    const QCommandLineOption valuesOption(QStringLiteral("values"),
        tr("Fills the fields from a JSON object of field names to texts or numbers."),
        tr("FILE.json"));
    const QCommandLineOption streamOption(QStringLiteral("stream"),
        tr("Reads one JSON object of field values per line from standard input and writes "
           "one frame per line to standard output: raw 24-bit RGB, width x height x 3 "
           "bytes, rows top to bottom. Fields not named keep their last value. A line is "
           "applied as far as it can be: a field the layout lacks is reported once and "
           "ignored, a value that is neither a text nor a number is reported and ignored; "
           "a line that is no JSON object is reported and skipped."));
    const QCommandLineOption strictOption(QStringLiteral("strict"),
        tr("With --stream: a line with an unknown field or a bad value is reported and "
           "skipped as a whole."));
    const QCommandLineOption formatOption(QStringLiteral("format"),
        tr("Frame format of --stream: raw (the default) or png."), tr("raw|png"),
        QStringLiteral("raw"));
    const QCommandLineOption listOption(
        QStringLiteral("list-fields"), tr("Prints the fields the layout uses, with their items."));
    const QCommandLineOption overflowOption(QStringLiteral("fail-on-overflow"),
        tr("Writes nothing and exits with status 6 when a text does not fit its item (with "
           "--stream: at the first frame in which one does not)."));
    parser.addOptions({ setOption, valuesOption, streamOption, strictOption, formatOption,
        listOption, overflowOption });
    parser.addOptions(PlayerOptions::options());
    const QCommandLineOption helpOption = parser.addHelpOption();
    const QCommandLineOption versionOption = parser.addVersionOption();
    parser.addPositionalArgument(QStringLiteral("layout"), tr("The layout file (.lay)."));
    parser.addPositionalArgument(QStringLiteral("picture"),
        tr("The picture to write; its suffix names the format."), QStringLiteral("[picture]"));

    // parse reports an error and returns, where process would end the program itself; that keeps
    // the exit status and the output streams in this method's hands. It also means that help and
    // version have to be answered below.
    if (!parser.parse(arguments)) {
        fail(parser.errorText());
        return UsageError;
    }
    if (parser.isSet(helpOption)) {
        fputs(parser.helpText().toLocal8Bit().constData(), m_output);
        return Success;
    }
    if (parser.isSet(versionOption)) {
        fprintf(m_output, "%s %s\n", qPrintable(QCoreApplication::applicationName()),
            qPrintable(QCoreApplication::applicationVersion()));
        return Success;
    }

    PlayerOptions player;
    QString problem;
    if (!player.read(parser, &problem)) {
        fail(problem);
        return UsageError;
    }
    const QStringList positional = parser.positionalArguments();
    const bool stream = parser.isSet(streamOption);
    const bool list = parser.isSet(listOption);
    const QString format = parser.value(formatOption);
    // The number of file names expected: the layout alone when listing, streaming or playing,
    // otherwise the layout and the picture. It is also the index of the first surplus name, so
    // with --stream and two names the message below quotes the second.
    const int wanted = stream || list || player.plays() ? 1 : 2;
    if (stream && list) {
        fail(tr("--stream and --list-fields exclude each other"));
        return UsageError;
    }
    if (player.plays() && list) {
        fail(tr("--fps and --list-fields exclude each other"));
        return UsageError;
    }
    if (player.plays() && !stream && !player.hasNetwork()) {
        fail(tr("--fps needs an output: --stream, --e131 or --ddp"));
        return UsageError;
    }
    if (positional.isEmpty()) {
        fail(tr("no layout given (see --help)"));
        return UsageError;
    }
    // Reached with one name where two are wanted, since an empty list was answered above; hence
    // the message about the picture.
    if (positional.size() < wanted) {
        fail(tr("no picture to write given (see --help)"));
        return UsageError;
    }
    if (positional.size() > wanted) {
        fail(tr("unexpected argument %1 (see --help)").arg(quoted(positional.at(wanted))));
        return UsageError;
    }
    if (format != QLatin1String("raw") && format != QLatin1String("png")) {
        fail(tr("unknown frame format %1: use raw or png").arg(quoted(format)));
        return UsageError;
    }
    // Asks whether the option was given, not what its value is: the default makes the value "raw"
    // in both cases.
    if (parser.isSet(formatOption) && !stream) {
        fail(tr("--format applies only to --stream; a picture's suffix names its format"));
        return UsageError;
    }
    if (parser.isSet(strictOption) && !stream && !player.plays()) {
        fail(tr("--strict applies only to --stream and --fps"));
        return UsageError;
    }
    // A setting without '=' is caught before the layout is loaded and so ends with UsageError; the
    // same test in valuesFromSettings would lead to ValueError.
    for (const QString &setting : parser.values(setOption)) {
        if (!setting.contains(QLatin1Char('='))) {
            fail(tr("--set %1: expected FIELD=VALUE").arg(quoted(setting)));
            return UsageError;
        }
    }
    setStrict(parser.isSet(strictOption));

    if (!loadLayout(positional.first()))
        return LayoutError;
    // This depends on the canvas size, so it has to wait for the layout, but the fault is still
    // one of the command line.
    if (!player.fits(screen()->size(), &problem)) {
        fail(problem);
        return UsageError;
    }
    // Listing ends here, before the values are read, so a --values file is not opened for it.
    if (list) {
        listFields();
        return Success;
    }

    // Nothing is filled until both sources have been read, so an error leaves the layout as
    // loaded. File values come first in the list and fill applies it in order, so --set wins: with
    // A as 1 in the file and --set A=2, the field ends up as 2.
    Values values;
    if (parser.isSet(valuesOption) && !valuesFromFile(parser.value(valuesOption), &values))
        return ValueError;
    if (!valuesFromSettings(parser.values(setOption), &values))
        return ValueError;
    fill(values);
    // A picture that cannot be read is left out of every frame; the user learns which.
    for (const QString &picture : m_layout->unreadablePictures())
        fail(tr("cannot read the picture of %1; it is left out").arg(picture));
    m_failOnOverflow = parser.isSet(overflowOption);

    // Asked before stream, because both can be set; play then writes the frames to standard output
    // as well as to the board.
    if (player.plays())
        return play(player, stream, format == QLatin1String("png"));
    if (stream)
        return renderStream(format == QLatin1String("png"));
    return renderOnce(positional.at(1));
}

bool LayoutRenderer::loadLayout(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return fail(tr("cannot read the layout %1: %2").arg(native(path), file.errorString()));
    // readAll gives whatever it got and no sign of failure, so the error state is checked
    // separately; otherwise a broken read would be reported as bad JSON.
    const QByteArray text = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return fail(tr("cannot read the layout %1: %2").arg(native(path), file.errorString()));
    QString problem;
    const QJsonObject document = parseObject(text, &problem);
    if (!problem.isEmpty())
        return fail(tr("the layout %1 is %2").arg(native(path), problem));
    // Pictures beside the layout are found there, as the designer finds them.
    m_layout->load(
        LayoutDocument::withPicturePathsResolvedIn(document, QFileInfo(path).absolutePath()));
    return true;
}

// Prints one line for each field, always in UTF-8. A field A carried by the items x and y gives
// "A: x, y".
void LayoutRenderer::listFields()
{
    const LayoutFields &fields = m_layout->fields();
    for (const QString &field : fields.names()) {
        QStringList names;
        for (ScreenItem *item : fields.itemsOf(field))
            names << item->getMyName();
        const QString line = field + QLatin1String(": ") + names.join(QLatin1String(", "));
        fprintf(m_output, "%s\n", line.toUtf8().constData());
    }
}

QString LayoutRenderer::knownFields() const
{
    const QStringList known = m_layout->fields().names();
    return known.isEmpty() ? tr("the layout has no fields")
                           : tr("the layout has: %1").arg(known.join(QLatin1String(", ")));
}

bool LayoutRenderer::checkField(const QString &field, const QString &where)
{
    if (m_layout->fields().contains(field))
        return true;
    return fail(tr("%1: unknown field %2; %3").arg(where, quoted(field), knownFields()));
}

// Fifteen significant digits hide the rounding of binary fractions: 0.30000000000000004 becomes
// "0.3", and 12.0 becomes "12". From sixteen digits before the point the text turns to an
// exponent, so 1000000000000000 becomes "1e+15"; longer numbers have to be sent as strings. true,
// false, null, arrays and objects are refused.
bool LayoutRenderer::textOf(const QJsonValue &value, QString *text)
{
    if (value.isString())
        *text = value.toString();
    else if (value.isDouble())
        *text = QString::number(value.toDouble(), 'g', 15);
    else
        return false;
    return true;
}

bool LayoutRenderer::valuesFromObject(
    const QJsonObject &object, const QString &where, Values *values)
{
    // Gathered apart and handed over at the end, so a bad entry halfway leaves the caller's list
    // as it was.
    Values found;
    for (auto it = object.constBegin(); it != object.constEnd(); ++it) {
        if (!checkField(it.key(), where))
            return false;
        QString text;
        if (!textOf(it.value(), &text)) {
            return fail(
                tr("%1: the value of %2 is not a string or a number").arg(where, quoted(it.key())));
        }
        found.append({ it.key(), text });
    }
    *values << found;
    return true;
}

bool LayoutRenderer::valuesFromLine(const QJsonObject &object, const QString &where, Values *values)
{
    // Strict: the whole line, or nothing of it.
    if (m_strict)
        return valuesFromObject(object, where, values);
    // Otherwise every value that can be applied is: a controller may well send more fields
    // than one layout shows, and one bad value should not hold back the others.
    for (auto it = object.constBegin(); it != object.constEnd(); ++it) {
        const QString &field = it.key();
        if (!m_layout->fields().contains(field)) {
            // The set outlives the line, so a field sent with every line is reported once for the
            // whole run. A known field with a bad value is different: it is reported each time it
            // comes.
            if (m_reportedFields.contains(field))
                continue;
            // The list of fields that the layout has goes with the first unknown field alone, to
            // keep later messages short.
            const bool first = m_reportedFields.isEmpty();
            m_reportedFields.insert(field);
            fail(first ? tr("%1: unknown field %2 is ignored; %3")
                             .arg(where, quoted(field), knownFields())
                       : tr("%1: unknown field %2 is ignored").arg(where, quoted(field)));
            continue;
        }
        QString text;
        if (textOf(it.value(), &text)) {
            values->append({ field, text });
        } else {
            fail(tr("%1: the value of %2 is not a string or a number; it is ignored")
                     .arg(where, quoted(field)));
        }
    }
    // True even when no value could be applied: a line holding nothing but unknown fields, or {},
    // still gives a frame in renderStream, with the texts as they were.
    return true;
}

bool LayoutRenderer::valuesFromFile(const QString &path, Values *values)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return fail(tr("cannot read the values %1: %2").arg(native(path), file.errorString()));
    QString problem;
    const QJsonObject object = parseObject(file.readAll(), &problem);
    if (!problem.isEmpty())
        return fail(tr("the values %1 are %2").arg(native(path), problem));
    return valuesFromObject(object, tr("--values %1").arg(native(path)), values);
}

bool LayoutRenderer::valuesFromSettings(const QStringList &settings, Values *values)
{
    for (const QString &setting : settings) {
        // Splits at the first '=', so a value may hold more of them: A=b=c gives the field A the
        // value "b=c", and A= gives it an empty text.
        const int equals = setting.indexOf(QLatin1Char('='));
        if (equals < 0)
            return fail(tr("--set %1: expected FIELD=VALUE").arg(quoted(setting)));
        const QString field = setting.left(equals);
        if (!checkField(field, tr("--set")))
            return false;
        values->append({ field, setting.mid(equals + 1) });
    }
    return true;
}

// Pairs are applied in list order, so the last one for a field stands. The names were checked when
// the list was built, which is why nothing is reported here.
void LayoutRenderer::fill(const Values &values, QList<ScreenItem *> *changed)
{
    for (const auto &value : values)
        m_layout->fill(value.first, value.second, changed);
}

QImage LayoutRenderer::renderFrame()
{
    return m_layout->picture();
}

int LayoutRenderer::renderOnce(const QString &outputPath)
{
    QString problem;
    // The format is settled before anything is drawn, so an output name that cannot be used fails
    // early.
    const QByteArray format = CanvasPicture::formatFor(outputPath, &problem);
    if (format.isEmpty()) {
        fail(tr("cannot write %1: %2").arg(native(outputPath), problem));
        return OutputError;
    }
    // One picture is the same, whenever it is taken: each animation shows its first frame.
    m_layout->holdFirstFrames();
    const QImage frame = renderFrame();
    // reportOverflow stands first in the condition so that its warnings appear without
    // --fail-on-overflow too. With the option, the return comes before the write and no picture is
    // left behind.
    if (reportOverflow() && m_failOnOverflow)
        return OverflowError;
    if (!CanvasPicture::write(frame, outputPath, format, &problem)) {
        fail(tr("cannot write %1: %2").arg(native(outputPath), problem));
        return OutputError;
    }
    return Success;
}

int LayoutRenderer::renderStream(bool png)
{
    std::string line;
    for (int number = 1; std::getline(m_input, line); ++number) {
        if (!streamLine(QByteArray::fromStdString(line), number, png))
            return m_stoppedByOverflow ? OverflowError : OutputError;
    }
    return Success;
}

// The result answers whether to go on, not whether a frame came out: a skipped line returns true.
// Values stay on the canvas from line to line, so each frame builds on the ones before it.
bool LayoutRenderer::streamLine(const QByteArray &line, int number, bool png)
{
    Values values;
    // A blank line carries no values and gives no frame, nor does a skipped one.
    if (!valuesOfLine(line, number, &values))
        return true;
    fill(values);
    const QImage frame = renderFrame();
    if (reportOverflow() && m_failOnOverflow) {
        // Both this and a failed write return false; the flag lets renderStream choose between
        // OverflowError and OutputError.
        m_stoppedByOverflow = true;
        return false;
    }
    return writeFrame(frame, png);
}

// Goes through the whole canvas instead of stopping at the first text that does not fit, so that
// one call warns about each of them.
bool LayoutRenderer::reportOverflow()
{
    bool overflowing = false;
    for (ScreenItem *item : screen()->allItems()) {
        const auto *text = qobject_cast<const TextOutput *>(item->content());
        if (!text || !text->isOverflowing())
            continue;
        // Set before the test for an earlier warning: a text already warned about stays quiet but
        // must still stop the run under --fail-on-overflow.
        overflowing = true;
        const QString value = text->editor()->document()->toPlainText();
        // The key is the name and the text, so a new value in the same item is warned about again,
        // while two items with the same name and text share one warning.
        if (m_overflowWarned.contains({ item->getMyName(), value }))
            continue;
        m_overflowWarned.insert({ item->getMyName(), value });
        // Widened to at least the item's own size, so that a direction that fits does not look
        // short: a text needing 80 × 10 in an item of 64 × 16 is reported as needing 80 × 16.
        const QSize needed = text->neededSize().expandedTo(item->size());
        const QString field = item->getValue(TextKeys::field).toString();
        const QString line = tr("%1: %2 does not fit item %3 (needs %4 \u00d7 %5 px, has %6 \u00d7 "
                                "%7)")
                                 .arg(field, quoted(value), quoted(item->getMyName()))
                                 .arg(needed.width())
                                 .arg(needed.height())
                                 .arg(item->width())
                                 .arg(item->height());
        QString oneLine = line;
        oneLine.replace(QLatin1Char('\n'), QLatin1Char(' '));
        fprintf(m_errors, "%s: %s\n", qPrintable(QCoreApplication::applicationName()),
            oneLine.toUtf8().constData());
    }
    fflush(m_errors);
    return overflowing;
}

bool LayoutRenderer::valuesOfLine(const QByteArray &line, int number, Values *values)
{
    // Trimming also takes off the carriage return that a line ending in CR LF still has at this
    // point, so such a line counts as blank when nothing else is on it.
    const QByteArray text = line.trimmed();
    if (text.isEmpty())
        return false;
    const QString where = tr("line %1").arg(number);
    QString problem;
    const QJsonObject object = parseObject(text, &problem);
    if (!problem.isEmpty())
        return fail(tr("%1: %2").arg(where, problem));
    return valuesFromLine(object, where, values);
}

// Runs the player with two callbacks, one for each line that came in and one for each frame to put
// out. They share the filled flag through their captures, so both must end before this method
// returns.
int LayoutRenderer::play(const PlayerOptions &options, bool stream, bool png)
{
    // Messages of the board go through fail, and so to the same error stream as the renderer's
    // own; they do not end the play.
    const std::unique_ptr<BoardOutput> board
        = options.makeOutput(screen()->size(), [this](const QString &message) { fail(message); });
    FramePlayer player(screen(), options.clock(), m_inputDescriptor);
    // Texts are checked for fitting when values came in (the first frame has the initial
    // ones); a frame that does not fit is not sent when that stops the play.
    bool filled = true;
    const bool played = player.play(
        [&](const QByteArray &line, int number, QList<ScreenItem *> *changed) {
            Values values;
            if (valuesOfLine(line, number, &values)) {
                fill(values, changed);
                filled = true;
            }
        },
        [&](const QImage &frame) {
            // The order of the tests matters: filled comes first, so frames between two lines skip
            // the walk over the canvas. Without it, 40 frames a second would mean 40 walks.
            if (filled && reportOverflow() && m_failOnOverflow) {
                m_stoppedByOverflow = true;
                return false;
            }
            filled = false;
            // The board gets the frame before the stream does, so when writing to the stream
            // fails, that last frame has already gone to the board. Without --stream the callback
            // returns true here and the play goes on.
            board->send(frame);
            return !stream || writeFrame(frame, png);
        });
    // Called however the play ended, after an overflow or a failed write as well.
    board->finish();
    // A warning alone: frames left out do not change the exit status.
    if (player.skippedTicks() > 0) {
        fail(tr("the layout could not be played at %1 frames a second: %2 frames were left out "
                "to keep to the clock")
                 .arg(options.clock().fps)
                 .arg(player.skippedTicks()));
    }
    if (played)
        return Success;
    return m_stoppedByOverflow ? OverflowError : OutputError;
}

bool LayoutRenderer::writeFrame(const QImage &frame, bool png)
{
    bool written = true;
    if (png) {
        // The PNG is built in memory first, so a failed encoding puts no bytes into the output,
        // and the size to compare with what fwrite took is known.
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        QImageWriter writer(&buffer, "png");
        written = writer.write(frame);
        const QByteArray &bytes = buffer.data();
        written = written
            && fwrite(bytes.constData(), 1, size_t(bytes.size()), m_output) == size_t(bytes.size());
    } else {
        written = writeRgb(frame);
    }
    // Flushed after each frame, so that a reader waiting for the answer to its line gets it at
    // once, and so that a failure held back by buffering shows up at this frame and not at a later
    // one.
    written = written && fflush(m_output) == 0;
    if (!written)
        fail(tr("cannot write the frame to standard output"));
    return written;
}

// The frame must have 32-bit pixels laid out as QRgb, since its rows are read through that type.
// Rows are sent without padding: a width of 5 gives 15 bytes, and a frame of 64 × 32 gives 6144.
bool LayoutRenderer::writeRgb(const QImage &frame)
{
    // Each pixel's colour without its alpha, as a picture written from the frame holds it.
    // A canvas is opaque almost everywhere, and an opaque row needs no conversion: this is
    // several times quicker than converting the whole frame.
    const int width = frame.width();
    QImage straight;
    // The row buffer is a member so that its memory is reused from frame to frame; the size is set
    // each time because it follows the frame's width.
    m_row.resize(size_t(width) * 3);
    for (int y = 0; y < frame.height(); ++y) {
        const auto *pixel = reinterpret_cast<const QRgb *>(frame.constScanLine(y));
        // The AND of the row's pixels keeps alpha 255 only if each of them has it; a single pixel
        // with alpha 128 brings it down to 128. The colour bits start at zero and play no part.
        QRgb allAlpha = 0xff000000;
        for (int x = 0; x < width; ++x)
            allAlpha &= pixel[x];
        if (qAlpha(allAlpha) != 255) {
            // Translucent pixels take the picture writers' own conversion.
            if (straight.isNull())
                straight = frame.convertToFormat(QImage::Format_ARGB32);
            // The converted copy is made at the first translucent row and kept for later ones. It
            // is declared outside the loop, so the pointer into it stays valid while the row is
            // copied.
            pixel = reinterpret_cast<const QRgb *>(straight.constScanLine(y));
        }
        unsigned char *out = m_row.data();
        for (int x = 0; x < width; ++x) {
            out[3 * x] = uchar(qRed(pixel[x]));
            out[3 * x + 1] = uchar(qGreen(pixel[x]));
            out[3 * x + 2] = uchar(qBlue(pixel[x]));
        }
        // Stops at the first short write; rows before it may already be out, so the reader can be
        // left with part of a frame.
        if (fwrite(m_row.data(), 1, m_row.size(), m_output) != m_row.size())
            return false;
    }
    return true;
}

// Serves for warnings as well as for errors: it only reports, and the caller decides whether to
// stop and with which status.
bool LayoutRenderer::fail(const QString &message)
{
    // One line, whatever the reason's text holds.
    QString line = message;
    line.replace(QLatin1Char('\n'), QLatin1Char(' '));
    fprintf(m_errors, "%s: %s\n", qPrintable(QCoreApplication::applicationName()),
        line.toLocal8Bit().constData());
    // Flushed at once, so that during a long stream a message appears when its cause does.
    fflush(m_errors);
    return false;
}
