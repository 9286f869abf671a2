#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

namespace {
const char *const itemsFormat = "Screen/ItemsJson";

// Stops a process that was started here and is still running.
struct ProcessGuard
{
    QProcess &process;
    ~ProcessGuard()
    {
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished(10000);
        }
    }
};

// A program started in the X server, with its log collected as it comes.
struct Running
{
    QProcess process;
    ProcessGuard guard { process };
    QByteArray log;

    int countInLog(const QByteArray &text)
    {
        log += process.readAllStandardError();
        return log.count(text);
    }
};
} // namespace

// Two copies of the program on one X display hand items to each other through
// the system clipboard; a third program offers garbage under the same format.
class tst_TwoInstances : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void itemCopiedInOneInstancePastesInTheOther();
    void cleanupTestCase();

private:
    // Runs a short helper program to its end within the time; its standard
    // output.
    QByteArray run(const QString &program, const QStringList &arguments, int timeoutMs = 30000);
    bool startDesigner(Running &designer, const QString &workDir);
    QString windowOf(const QProcess &process);
    void focusAndPress(const QString &window, const QString &keys);
    QJsonArray clipboardItems();

    QTemporaryDir m_runtimeDir;
    QString m_xdotool;
    QProcessEnvironment m_environment;
    QProcess m_server;
};

QByteArray tst_TwoInstances::run(
    const QString &program, const QStringList &arguments, int timeoutMs)
{
    QProcess process;
    process.setProcessEnvironment(m_environment);
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start(program, arguments);
    if (!process.waitForFinished(timeoutMs)) {
        process.kill();
        process.waitForFinished(10000);
        return QByteArray();
    }
    return process.readAllStandardOutput();
}

void tst_TwoInstances::initTestCase()
{
    const QString designer = qEnvironmentVariable("DESIGNER_BINARY");
    const QString probe = qEnvironmentVariable("CLIPBOARD_PROBE");
    QVERIFY2(QFileInfo(designer).isExecutable(),
        "DESIGNER_BINARY must name the built led-layout-designer");
    QVERIFY2(
        QFileInfo(probe).isExecutable(), "CLIPBOARD_PROBE must name the built clipboard_probe");
    QVERIFY(m_runtimeDir.isValid());
    QFile::setPermissions(
        m_runtimeDir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    const QString xvfb = QStandardPaths::findExecutable("Xvfb");
    m_xdotool = QStandardPaths::findExecutable("xdotool");
    QVERIFY2(!xvfb.isEmpty() && !m_xdotool.isEmpty(),
        "Xvfb and xdotool are needed (tools/setup.sh installs them)");

    // The server picks a free display and writes its number to our end of the
    // pipe.
    m_server.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_server.start(xvfb, { "-displayfd", "1", "-screen", "0", "1280x800x24", "-nolisten", "tcp" });
    QVERIFY2(m_server.waitForStarted(10000), "Xvfb did not start");
    QByteArray displayNumber;
    const bool reported = QTest::qWaitFor(
        [&] {
            displayNumber += m_server.readAllStandardOutput();
            return displayNumber.contains('\n') || m_server.state() == QProcess::NotRunning;
        },
        30000);
    QVERIFY2(reported && displayNumber.contains('\n'), "Xvfb reported no display");

    m_environment = QProcessEnvironment::systemEnvironment();
    m_environment.insert("DISPLAY", ":" + QString::fromLatin1(displayNumber).trimmed());
    m_environment.insert("QT_QPA_PLATFORM", "xcb");
    m_environment.insert("XDG_RUNTIME_DIR", m_runtimeDir.path());
    // The bare server has no session bus; without this the bus library tries to
    // start one, and leaks what it set up for that.
    m_environment.insert("DBUS_SESSION_BUS_ADDRESS", "disabled:");
}

void tst_TwoInstances::cleanupTestCase()
{
    ProcessGuard server { m_server };
}

bool tst_TwoInstances::startDesigner(Running &designer, const QString &workDir)
{
    designer.process.setProcessEnvironment(m_environment);
    designer.process.setWorkingDirectory(workDir);
    designer.process.setStandardOutputFile(QProcess::nullDevice());
    designer.process.start(qEnvironmentVariable("DESIGNER_BINARY"), QStringList());
    return designer.process.waitForStarted(10000);
}

QString tst_TwoInstances::windowOf(const QProcess &process)
{
    const QByteArray windows = run(m_xdotool,
        { "search", "--sync", "--onlyvisible", "--pid", QString::number(process.processId()) },
        60000);
    return QString::fromLatin1(windows).split('\n').first().trimmed();
}

void tst_TwoInstances::focusAndPress(const QString &window, const QString &keys)
{
    run(m_xdotool, { "windowfocus", "--sync", window });
    run(m_xdotool, { "key", "--clearmodifiers", keys });
}

QJsonArray tst_TwoInstances::clipboardItems()
{
    const QByteArray bytes = run(
        qEnvironmentVariable("CLIPBOARD_PROBE"), { "read", itemsFormat, "60000" }, 90000);
    return QJsonDocument::fromJson(bytes).array();
}

void tst_TwoInstances::itemCopiedInOneInstancePastesInTheOther()
{
    QTemporaryDir workA, workB;
    QVERIFY(workA.isValid() && workB.isValid());
    Running a, b;
    QVERIFY(startDesigner(a, workA.path()));
    QVERIFY(startDesigner(b, workB.path()));
    const QString windowA = windowOf(a.process);
    const QString windowB = windowOf(b.process);
    QVERIFY2(!windowA.isEmpty() && !windowB.isEmpty(), "a designer window did not appear");
    // Without a window manager both windows open at the top-left corner; B goes
    // below A.
    run(m_xdotool, { "windowmove", "--sync", windowB, "0", "420" });

    // Garbage under the format name: the start of a valid array that a lenient
    // reader would paste as an item. The offer lasts until A takes the clipboard
    // over, so B gets all of it whenever it asks.
    Running garbage;
    garbage.process.setProcessEnvironment(m_environment);
    garbage.process.start(
        qEnvironmentVariable("CLIPBOARD_PROBE"), { "offer", itemsFormat, "600000" });
    QVERIFY(garbage.process.waitForStarted(10000));
    garbage.process.write(R"([{"Type": "Text", "ScreenItemName": "Garbage", "X": 5, "Y": 5)");
    garbage.process.closeWriteChannel();
    QByteArray garbageOutput;
    QTRY_VERIFY_WITH_TIMEOUT(
        (garbageOutput += garbage.process.readAllStandardOutput()).contains("offered"), 60000);
    focusAndPress(windowB, "ctrl+v");
    QTRY_VERIFY2_WITH_TIMEOUT(
        (garbageOutput += garbage.process.readAllStandardOutput()).contains("served"),
        "B did not ask for the clipboard on Ctrl+V", 60000);

    // A new text item in A: the first button of the item-type panel, below the
    // menu bar.
    run(m_xdotool, { "mousemove", "--sync", "--window", windowA, "34", "48", "click", "1" });
    QTRY_VERIFY2_WITH_TIMEOUT(a.countInLog("addScreenItem") == 1,
        "no item appeared in A after clicking the first item-type button", 60000);
    focusAndPress(windowA, "ctrl+c");
    QTRY_VERIFY2_WITH_TIMEOUT(
        (garbageOutput += garbage.process.readAllStandardOutput()).contains("taken over"),
        "A did not take the clipboard on Ctrl+C", 60000);
    QTRY_COMPARE_WITH_TIMEOUT(garbage.process.state(), QProcess::NotRunning, 60000);
    const QJsonArray copied = clipboardItems();
    QCOMPARE(copied.size(), 1);
    const QJsonObject record = copied.at(0).toObject();
    QCOMPARE(record.value("Type"), QJsonValue("Text"));
    QCOMPARE(record.value("ScreenItemName"), QJsonValue("Text 0"));
    QCOMPARE(record.value("X"), QJsonValue(0));
    QCOMPARE(record.value("Y"), QJsonValue(0));
    QCOMPARE(record.value("W"), QJsonValue(100));
    QCOMPARE(record.value("H"), QJsonValue(50));

    focusAndPress(windowB, "ctrl+v");
    QTRY_VERIFY2_WITH_TIMEOUT(b.countInLog("addScreenItem") >= 1, "nothing was pasted in B", 60000);

    // With A gone the clipboard is empty; what it holds next can only come from
    // B.
    a.process.kill();
    QVERIFY(a.process.waitForFinished(10000));
    focusAndPress(windowB, "ctrl+a");
    focusAndPress(windowB, "ctrl+c");
    const QJsonArray inB = clipboardItems();
    QCOMPARE(inB.size(), 1);
    QCOMPARE(inB.at(0).toObject(), record);
    QCOMPARE(b.countInLog("addScreenItem"), 1);
    QCOMPARE(b.process.state(), QProcess::Running);
    QVERIFY(QDir(workB.path()).isEmpty());
}

QTEST_GUILESS_MAIN(tst_TwoInstances)
#include "tst_TwoInstances.moc"
