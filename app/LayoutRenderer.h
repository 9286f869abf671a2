#pragma once

#include "screen/ScreenContainer.h"

#include <QJsonObject>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <cstdio>
#include <iosfwd>
#include <memory>
#include <vector>

class QImage;
class LayoutFields;
class Screen;

// The headless renderer's work: reads a layout, fills its scoreboard fields with values and
// writes the picture that the designer's Export would write, or one frame per line of
// values read from a stream.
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
    };

    LayoutRenderer(std::istream &input, FILE *output, FILE *errors);
    ~LayoutRenderer();

    // Runs the program for its arguments (the program's name first) and returns its status.
    int run(const QStringList &arguments);

    // Reads the layout onto the canvas; false, after saying why, when it cannot.
    bool loadLayout(const QString &path);
    // One line of the stream: fills in its values and writes a frame. A bad line is
    // reported and gives no frame; false only when the frame could not be written.
    bool streamLine(const QByteArray &line, int number, bool png);
    Screen *screen() const { return m_screen; }

private:
    using Values = QList<QPair<QString, QString>>;

    void listFields();
    // The values of a JSON object of field names to texts or numbers; `where` starts a
    // message about it.
    bool valuesFromObject(const QJsonObject &object, const QString &where, Values *values);
    bool valuesFromFile(const QString &path, Values *values);
    bool valuesFromSettings(const QStringList &settings, Values *values);
    bool checkField(const QString &field, const QString &where);
    void fill(const Values &values);
    QImage renderFrame();
    int renderOnce(const QString &outputPath);
    int renderStream(bool png);
    bool writeFrame(const QImage &frame, bool png);
    // The frame as rows of 8-bit red, green and blue, top row first.
    bool writeRgb(const QImage &frame);
    // Writes one line to the error stream; false, so that callers can return it.
    bool fail(const QString &message);

    std::istream &m_input;
    FILE *m_output;
    FILE *m_errors;
    ScreenContainer m_container;
    Screen *m_screen = nullptr;
    std::unique_ptr<LayoutFields> m_fields;
    std::vector<unsigned char> m_row;
};
