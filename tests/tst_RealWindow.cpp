#include <QImage>
#include <QProcess>
#include <QSslSocket>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

namespace {
QString designerBinary()
{
    return qEnvironmentVariable("DESIGNER_BINARY");
}

// Runs a short helper program to its end; its standard output, trimmed.
QString run(const QString &program, const QStringList &arguments,
    const QProcessEnvironment &environment, int timeoutMs = 30000)
{
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    if (!process.waitForFinished(timeoutMs)) {
        process.kill();
        process.waitForFinished();
        return QString();
    }
    return QString::fromLocal8Bit(process.readAllStandardOutput()).trimmed();
}

// Stops a process that was started here and is still running.
struct ProcessGuard
{
    QProcess &process;
    ~ProcessGuard()
    {
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished();
        }
    }
};

// An X server with one screen and the program on it; both stop when this goes.
struct ProgramUnderX
{
    QProcess server;
    QProcess designer;
    ProcessGuard serverGuard { server };
    ProcessGuard designerGuard { designer };
    // Reaches that server.
    QProcessEnvironment environment;
    QString window;
};
}

// The program itself, started as users start it.
class tst_RealWindow : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void startLogNamesSslVersionBeforeFontFamilies();
    void ctrlQQuitsUneditedLayoutUnderX();
    void restoredWindowIsAShareOfTheScreen();
    void helpAndVersionPrintAndExit_data();
    void helpAndVersionPrintAndExit();
    void fileGivenAtStartIsShown();
    void missingFileGivenAtStartShowsOpensError();

private:
    // Prepares the program to run without a display, in the work folder.
    void prepareOffscreen(QProcess &designer);
    // Starts an X server with one screen of the given size and the program on it, with the
    // arguments given.
    void startUnderX(const QString &screen, ProgramUnderX &x, const QStringList &arguments = {});

    QTemporaryDir m_runtimeDir;
    QTemporaryDir m_workDir;
};

void tst_RealWindow::initTestCase()
{
    QVERIFY2(QFileInfo(designerBinary()).isExecutable(),
        "DESIGNER_BINARY must name the built led-layout-designer");
    QVERIFY(m_runtimeDir.isValid());
    QVERIFY(m_workDir.isValid());
    QFile::setPermissions(
        m_runtimeDir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

void tst_RealWindow::prepareOffscreen(QProcess &designer)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    environment.insert("XDG_RUNTIME_DIR", m_runtimeDir.path());
    designer.setProcessEnvironment(environment);
    designer.setWorkingDirectory(m_workDir.path());
}

void tst_RealWindow::startLogNamesSslVersionBeforeFontFamilies()
{
    QProcess designer;
    ProcessGuard guard { designer };
    prepareOffscreen(designer);
    designer.start(designerBinary(), QStringList());
    QVERIFY(designer.waitForStarted());

    QStringList lines;
    int fontLine = -1;
    QByteArray pending;
    QTRY_VERIFY_WITH_TIMEOUT(
        [&] {
            pending += designer.readAllStandardError();
            int end;
            while ((end = pending.indexOf('\n')) >= 0) {
                lines.append(QString::fromUtf8(pending.left(end)));
                pending.remove(0, end + 1);
                if (fontLine < 0 && lines.last().startsWith('(') && lines.last().endsWith(')'))
                    fontLine = lines.size() - 1;
            }
            return fontLine >= 0 || designer.state() == QProcess::NotRunning;
        }(),
        60000);
    QVERIFY2(fontLine >= 0, qPrintable(lines.join('\n')));

    const QString version = QSslSocket::sslLibraryBuildVersionString();
    QVERIFY(!version.isEmpty());
    int sslLine = -1;
    for (int i = 0; i < lines.size(); ++i) {
        if (lines.at(i).contains(version)) {
            QCOMPARE(sslLine, -1);
            sslLine = i;
        }
    }
    QVERIFY2(sslLine >= 0, qPrintable(lines.join('\n')));
    QVERIFY(sslLine < fontLine);
    QVERIFY(lines.at(fontLine).size() > 2);
}

void tst_RealWindow::startUnderX(
    const QString &screen, ProgramUnderX &x, const QStringList &arguments)
{
    QProcess &server = x.server;
    QProcess &designer = x.designer;
    QProcessEnvironment &environment = x.environment;
    const QString xvfb = QStandardPaths::findExecutable("Xvfb");
    QVERIFY2(!xvfb.isEmpty(), "Xvfb is not installed (tools/setup.sh installs it)");
    const QString xdotool = QStandardPaths::findExecutable("xdotool");
    QVERIFY2(!xdotool.isEmpty(), "xdotool is not installed (tools/setup.sh installs it)");

    // The server picks a free display and writes its number to our end of the pipe.
    server.start(xvfb, { "-displayfd", "1", "-screen", "0", screen, "-nolisten", "tcp" });
    QVERIFY(server.waitForStarted());
    QByteArray displayNumber;
    QTRY_VERIFY_WITH_TIMEOUT(
        (displayNumber += server.readAllStandardOutput()).contains('\n'), 30000);
    const QString display = ":" + QString::fromLatin1(displayNumber).trimmed();

    environment = QProcessEnvironment::systemEnvironment();
    environment.insert("DISPLAY", display);
    environment.insert("QT_QPA_PLATFORM", "xcb");
    environment.insert("XDG_RUNTIME_DIR", m_runtimeDir.path());
    // Under the sanitizers, the X11 platform plugin's D-Bus client leaves allocations behind at
    // exit that would turn the exit code into a leak report. Our own objects are checked for
    // leaks by the in-process tests, which build and destroy the same window.
    const QString asanOptions = environment.value("ASAN_OPTIONS");
    environment.insert(
        "ASAN_OPTIONS", (asanOptions.isEmpty() ? QString() : asanOptions + ":") + "detect_leaks=0");

    designer.setProcessEnvironment(environment);
    designer.setWorkingDirectory(m_workDir.path());
    designer.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    designer.setStandardOutputFile(QProcess::nullDevice());
    designer.start(designerBinary(), arguments);
    QVERIFY(designer.waitForStarted());

    const QString windows
        = run(xdotool, { "search", "--sync", "--onlyvisible", "--class", "led-layout-designer" },
            environment, 60000);
    QVERIFY2(!windows.isEmpty(), "the designer's window did not appear");
    x.window = windows.split('\n').first();
}

void tst_RealWindow::ctrlQQuitsUneditedLayoutUnderX()
{
    ProgramUnderX x;
    startUnderX("1280x800x24", x);
    if (QTest::currentTestFailed())
        return;
    QProcess &designer = x.designer;
    const QString xdotool = QStandardPaths::findExecutable("xdotool");
    run(xdotool, { "windowfocus", "--sync", x.window }, x.environment);
    run(xdotool, { "key", "--clearmodifiers", "ctrl+q" }, x.environment);

    // A dialog would keep the program running.
    QVERIFY2(designer.waitForFinished(30000), "the designer did not quit on Ctrl+Q");
    QCOMPARE(designer.exitStatus(), QProcess::NormalExit);
    QCOMPARE(designer.exitCode(), 0);
    QVERIFY(QDir(m_workDir.path()).isEmpty());
}

void tst_RealWindow::restoredWindowIsAShareOfTheScreen()
{
    ProgramUnderX x;
    startUnderX("1600x1000x24", x);
    if (QTest::currentTestFailed())
        return;

    // Without a window manager nobody maximises the window: it keeps the geometry it returns
    // to when it is not maximised, four fifths of the screen in its middle.
    const QString shell = run(QStandardPaths::findExecutable("xdotool"),
        { "getwindowgeometry", "--shell", x.window }, x.environment);
    QMap<QString, int> geometry;
    for (const QString &line : shell.split('\n')) {
        const QStringList pair = line.split('=');
        if (pair.size() == 2)
            geometry.insert(pair.at(0), pair.at(1).toInt());
    }
    QCOMPARE(QSize(geometry.value("WIDTH"), geometry.value("HEIGHT")), QSize(1280, 800));
    QCOMPARE(QPoint(geometry.value("X"), geometry.value("Y")), QPoint(160, 100));
}

void tst_RealWindow::helpAndVersionPrintAndExit_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("output"); // a part of standard output, or of standard error
    QTest::newRow("--version") << QStringList { "--version" } << 0
                               << QString("led-layout-designer " DESIGNER_VERSION);
    QTest::newRow("--help") << QStringList { "--help" } << 0 << QString("[FILE]");
    QTest::newRow("two files") << QStringList { "a.lay", "b.lay" } << 2
                               << QString("opens one file at a time");
    QTest::newRow("unknown option") << QStringList { "--frobnicate" } << 1 << QString("frobnicate");
}

void tst_RealWindow::helpAndVersionPrintAndExit()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, output);
    QProcess designer;
    ProcessGuard guard { designer };
    prepareOffscreen(designer);
    designer.start(designerBinary(), arguments);
    // No window opens, so the program ends by itself.
    QVERIFY(designer.waitForFinished(30000));
    QCOMPARE(designer.exitCode(), exitCode);
    const QString printed = QString::fromLocal8Bit(
        designer.readAllStandardOutput() + designer.readAllStandardError());
    QVERIFY2(printed.contains(output), qPrintable(printed));
}

void tst_RealWindow::fileGivenAtStartIsShown()
{
    // A green canvas with one red shape of 100 x 80 pixels (its border red as well).
    const QString path = QDir(m_workDir.path()).filePath("game.lay");
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(R"({"items": [{"Type": "Shape", "ScreenItemName": "Box", "Shape": "Rectangle",
        "Align": "Center", "Opacity": 100, "Fill": true, "Color": "#ab1234", "Border": true,
        "Line Width": 1, "Border Color": "#ab1234", "X": 300, "Y": 100, "W": 100, "H": 80}],
        "parameters": {"Width": 640, "Height": 320, "Background Color": "#12ab34"}})");
    file.close();

    ProgramUnderX x;
    startUnderX("1280x800x24", x, { path });
    if (QTest::currentTestFailed())
        return;
    // The window may be on screen before the program has opened the file and painted it: the
    // title and the picture are waited for, however slow the machine.
    const QString xdotool = QStandardPaths::findExecutable("xdotool");
    QTRY_COMPARE_WITH_TIMEOUT(run(xdotool, { "getwindowname", x.window }, x.environment),
        QString::fromUtf8("game.lay \u2014 LED Layout Designer"), 60000);

    // What the screen shows: the layout's canvas with its shape.
    const QString import = QStandardPaths::findExecutable("import");
    QVERIFY2(!import.isEmpty(), "no screenshot tool (ImageMagick's import)");
    QTemporaryDir shots;
    const QString shot = shots.filePath("screen.png");
    QString shown;
    const auto showsTheLayout = [&] {
        run(import, { "-window", "root", shot }, x.environment);
        const QImage screen(shot);
        int shape = 0;
        int canvas = 0;
        for (int yy = 0; yy < screen.height(); ++yy) {
            for (int xx = 0; xx < screen.width(); ++xx) {
                const QRgb pixel = screen.pixel(xx, yy) & 0xffffff;
                shape += pixel == 0xab1234;
                canvas += pixel == 0x12ab34;
            }
        }
        shown = QString("screenshot %1, shape %2 pixels, canvas %3 pixels")
                    .arg(screen.isNull() ? "missing" : "taken")
                    .arg(shape)
                    .arg(canvas);
        // The shape whole, apart from what its frame's marks cover; the canvas apart from the
        // shape and the grid's points.
        return shape > 100 * 80 * 9 / 10 && shape <= 100 * 80 && canvas > 640 * 320 * 8 / 10;
    };
    QTRY_VERIFY2_WITH_TIMEOUT(showsTheLayout(), qPrintable(shown), 60000);
}

void tst_RealWindow::missingFileGivenAtStartShowsOpensError()
{
    const QString missing = QDir(m_workDir.path()).filePath("gone.lay");
    ProgramUnderX x;
    startUnderX("1280x800x24", x, { missing });
    if (QTest::currentTestFailed())
        return;
    const QString xdotool = QStandardPaths::findExecutable("xdotool");
    const QString error = run(xdotool,
        { "search", "--sync", "--onlyvisible", "--name", "^Error!$" }, x.environment, 60000);
    QVERIFY2(!error.isEmpty(), "Open's error box did not appear");
    // Behind it, the window holds a new, empty layout.
    QCOMPARE(run(xdotool, { "getwindowname", x.window }, x.environment),
        QString::fromUtf8("Untitled \u2014 LED Layout Designer"));
    QVERIFY(!QFileInfo::exists(missing));
}

QTEST_GUILESS_MAIN(tst_RealWindow)
#include "tst_RealWindow.moc"
