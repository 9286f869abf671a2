#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QPair>
#include <QSet>
#include <QString>
#include <QStringList>

#include <cstdio>
#include <iosfwd>
#include <memory>
#include <vector>

class QImage;
class FilledLayout;
class PlayerOptions;
class Screen;
class ScreenItem;

// The headless renderer's work: reads a layout, fills its scoreboard fields with values and
// writes the picture that the designer's Export would write, one frame per line of values
// read from a stream, or frames at a constant rate to a stream and to a board's controllers.
class LayoutRenderer final
{
public:
    // The exit status of each kind of failure.
    enum Status {
        Success = 0,
        UsageError = 2, // the command line itself
        LayoutError = 3, // the layout cannot be read
        ValueError = 4, // a field or a value that the layout cannot take
        OutputError = 5, // the picture or the stream cannot be written
        OverflowError = 6, // a text does not fit its item, with --fail-on-overflow
    };

    // The player reads its lines straight from the input's file descriptor.
    LayoutRenderer(std::istream &input, FILE *output, FILE *errors, int inputDescriptor = 0);
    ~LayoutRenderer();

    // Runs the program for its arguments (the program's name first) and returns its status.
    int run(const QStringList &arguments);

    // Reads the layout onto the canvas; false, after saying why, when it cannot.
    bool loadLayout(const QString &path);
    // One line of the stream: fills in its values and writes a frame. A line that is no
    // JSON object is reported and gives no frame; so is, when strict, a line with an
    // unknown field or a bad value. Otherwise a bad value is reported and left out, and an
    // unknown field is reported the first time it comes. False only when the frame could
    // not be written.
    bool streamLine(const QByteArray &line, int number, bool png);
    void setStrict(bool strict) { m_strict = strict; }
    Screen *screen() const;

private:
    using Values = QList<QPair<QString, QString>>;

    void listFields();
    // The values of a JSON object of field names to texts or numbers; `where` starts a
    // message about it.
    bool valuesFromObject(const QJsonObject &object, const QString &where, Values *values);
    bool valuesFromFile(const QString &path, Values *values);
    bool valuesFromSettings(const QStringList &settings, Values *values);
    bool checkField(const QString &field, const QString &where);
    // A value of a JSON object as the text it gives; false for neither a text nor a number.
    static bool textOf(const QJsonValue &value, QString *text);
    // The values of a stream line's object; false when the line is to be skipped.
    bool valuesFromLine(const QJsonObject &object, const QString &where, Values *values);
    // The layout's fields for a message, "the layout has: …" or "the layout has no fields".
    QString knownFields() const;
    // The values of one line of the stream; false, reported, for a line to be skipped, and
    // false for a blank one.
    bool valuesOfLine(const QByteArray &line, int number, Values *values);
    void fill(const Values &values, QList<ScreenItem *> *changed = nullptr);
    QImage renderFrame();
    int renderOnce(const QString &outputPath);
    int renderStream(bool png);
    int play(const PlayerOptions &options, bool stream, bool png);
    bool writeFrame(const QImage &frame, bool png);
    // Warns once about each item and value whose text does not fit its item, and answers
    // whether any text of the canvas does not fit.
    bool reportOverflow();
    // The frame as rows of 8-bit red, green and blue, top row first.
    bool writeRgb(const QImage &frame);
    // Writes one line to the error stream; false, so that callers can return it.
    bool fail(const QString &message);

    std::istream &m_input;
    FILE *m_output;
    FILE *m_errors;
    int m_inputDescriptor;
    std::unique_ptr<FilledLayout> m_layout;
    bool m_strict = false;
    // The unknown fields of the stream already reported.
    QSet<QString> m_reportedFields;
    std::vector<unsigned char> m_row;
    bool m_failOnOverflow = false;
    // True once a frame was left unwritten because a text does not fit.
    bool m_stoppedByOverflow = false;
    // Each item and value already warned about, as the item's name and the value.
    QSet<QPair<QString, QString>> m_overflowWarned;
};
