#include "TestSupport.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

namespace {
using TestFiles::readFile;

const QString repository = QStringLiteral(EXAMPLES_DIR) + "/..";
const QSize exampleSize(192, 64);

// What one command gave.
struct Result
{
    int status = -1;
    QByteArray out;
    QByteArray errors;
};

Result run(const QString &program, const QStringList &arguments, const QString &folder,
    const QByteArray &input = {})
{
    QProcess process;
    process.setWorkingDirectory(folder);
    process.start(program, arguments);
    Result result;
    if (!process.waitForStarted())
        return result;
    process.write(input);
    process.closeWriteChannel();
    if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit)
        return result;
    result.status = process.exitCode();
    result.out = process.readAllStandardOutput();
    result.errors = process.readAllStandardError();
    return result;
}

// The commands of the README's section, as a shell reads them: the indented lines, without
// comments, a line that ends in a pipe or a backslash continued by the next.
QStringList commandsOfSection(const QString &title)
{
    const QStringList lines = QString::fromUtf8(readFile(repository + "/README.md")).split('\n');
    QStringList commands;
    QString command;
    bool inSection = false;
    for (const QString &line : lines) {
        if (line.startsWith("## ")) {
            inSection = line == "## " + title;
            continue;
        }
        if (!inSection || !line.startsWith("    "))
            continue;
        const QString text = line.trimmed();
        if (text.startsWith('#'))
            continue;
        command += (command.isEmpty() ? "" : "\n") + line.mid(4);
        if (!text.endsWith('|') && !text.endsWith('\\')) {
            commands << command;
            command.clear();
        }
    }
    return commands;
}
}

class tst_Examples : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void readmeCommandsRunVerbatim_data();
    void readmeCommandsRunVerbatim();
    void generatorDrawsTheLogoAgain();

private:
    QString path(const QString &name) const { return m_dir.filePath(name); }
    // The renderer's frames of the example's minute of play.
    QByteArray streamedFrames();

    QTemporaryDir m_dir;
};

void tst_Examples::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // The commands run in a folder that looks like the repository's root, so that what they
    // write stays in the test's folder: the examples, and the build holding this renderer.
    const QString renderer = qEnvironmentVariable("RENDERER_BINARY");
    QVERIFY(QFileInfo(renderer).isExecutable());
    QVERIFY(QFile::link(QFileInfo(renderer).absolutePath(), path("build")));
    QVERIFY(QFile::link(QStringLiteral(EXAMPLES_DIR), path("examples")));
    QVERIFY2(!QStandardPaths::findExecutable("ffmpeg").isEmpty(), "tools/setup.sh installs ffmpeg");
}

QByteArray tst_Examples::streamedFrames()
{
    const Result stream
        = run(path("build/led-layout-render"), { "--stream", "examples/scoreboard.lay" },
            m_dir.path(), readFile(path("examples/values.jsonl")));
    return stream.status == 0 && stream.errors.isEmpty() ? stream.out : QByteArray();
}

void tst_Examples::readmeCommandsRunVerbatim_data()
{
    QTest::addColumn<QString>("command");
    const QStringList commands = commandsOfSection("Rendering layouts with live values");
    // The section shows a picture with values, values from a file, the fields and a video.
    QVERIFY(commands.filter("--set").size() >= 1);
    QVERIFY(commands.filter("--values").size() >= 1);
    QVERIFY(commands.filter("--list-fields").size() >= 1);
    QVERIFY(commands.filter("ffmpeg").size() >= 1);
    for (const QString &command : commands)
        QTest::newRow(qPrintable(command.left(60))) << command;
}

void tst_Examples::readmeCommandsRunVerbatim()
{
    QFETCH(QString, command);
    for (const char *output : { "out.png", "game.mkv" })
        QFile::remove(path(output));
    const Result result = run("bash", { "-o", "pipefail", "-c", command }, m_dir.path());
    QCOMPARE(QString::fromUtf8(result.errors), QString());
    QCOMPARE(result.status, 0);

    if (command.contains("--list-fields")) {
        // Every field of the example, each with its item.
        QCOMPARE(QString::fromUtf8(result.out),
            QString("Game Clock: Game Clock\nPeriod: Period\nHome Team Name: Home Name\n"
                    "Home Score: Home Score\nVisitor Team Name: Visitor Name\n"
                    "Visitor Score: Visitor Score\n"));
    } else if (command.contains("ffmpeg")) {
        // The video holds the renderer's frames, one per line of values, pixel for pixel.
        const Result decoded = run("ffmpeg",
            { "-loglevel", "error", "-i", "game.mkv", "-f", "rawvideo", "-pix_fmt", "rgb24", "-" },
            m_dir.path());
        QCOMPARE(decoded.status, 0);
        const QByteArray frames = streamedFrames();
        QCOMPARE(frames.size(), 60 * exampleSize.width() * exampleSize.height() * 3);
        QVERIFY(decoded.out == frames);
    } else {
        // A picture of the example with the values in it.
        const QImage picture(path("out.png"));
        QCOMPARE(picture.size(), exampleSize);
        const Result plain = run(path("build/led-layout-render"),
            { "examples/scoreboard.lay", "plain.png" }, m_dir.path());
        QCOMPARE(plain.status, 0);
        QVERIFY(picture != QImage(path("plain.png")));
    }
}

void tst_Examples::generatorDrawsTheLogoAgain()
{
    const QString generator = qEnvironmentVariable("ARTWORK_BINARY");
    QVERIFY(QFileInfo(generator).isExecutable());
    QVERIFY(QDir(m_dir.path()).mkpath("drawn/assets"));
    const Result drawn
        = run(generator, { path("drawn/assets"), path("drawn/examples") }, m_dir.path());
    QCOMPARE(drawn.status, 0);
    const QImage logo(path("drawn/examples/logo.png"));
    QVERIFY(!logo.isNull());
    QCOMPARE(logo, QImage(path("examples/logo.png")));
}

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    tst_Examples test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_Examples.moc"
