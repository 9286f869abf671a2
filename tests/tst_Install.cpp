/*
 * Stages an installation of the build in a temporary folder and checks what lands there, then
 * builds a Debian package and holds it to the same list of files. initTestCase does the staging
 * and points the MIME lookup at the result, so the tests of the tree, the desktop entry and the
 * file types depend on it. The package test builds from the build folder instead and reads the
 * archive through dpkg-deb. External programs all go through run(), and installedFiles() is the
 * one list that both the staged tree and the package must match exactly.
 */
#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QMimeDatabase>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

namespace {
struct Result
{
    // Stays -1, with out empty, when the program did not start, ran out of time or crashed, so a
    // check for 0 covers those cases too.
    int status = -1;
    QString out;
};

// Runs a program to its end, with the variables given added to the environment.
Result run(const QString &program, const QStringList &arguments,
    const QMap<QString, QString> &variables = {}, int timeoutMs = 240000)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // insert() replaces a variable that is already set, so the values given win over the inherited
    // ones.
    for (auto it = variables.begin(); it != variables.end(); ++it)
        environment.insert(it.key(), it.value());
    process.setProcessEnvironment(environment);
    // Error output lands in out as well, which puts it into the failure messages and lets a test
    // demand complete silence.
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    Result result;
    if (!process.waitForFinished(timeoutMs) || process.exitStatus() != QProcess::NormalExit) {
        // Reached after a timeout with the program still running; waiting after the kill keeps the
        // QProcess from being destroyed around a live process.
        process.kill();
        process.waitForFinished();
        return result;
    }
    result.status = process.exitCode();
    result.out = QString::fromLocal8Bit(process.readAll());
    return result;
}

// Serves both as part of the icon paths and as the pixel size each icon must have.
const QStringList iconSizes = { "16", "22", "24", "32", "48", "64", "128", "256" };

// What an installation holds, below its prefix.
QStringList installedFiles()
{
    QStringList files { "bin/led-layout-designer", "bin/led-layout-render",
        "share/applications/led-layout-designer.desktop",
        "share/mime/packages/led-layout-designer.xml", "share/man/man1/led-layout-render.1.gz",
        "share/doc/led-layout-designer/copyright" };
    for (const QString &size : iconSizes)
        files << QString("share/icons/hicolor/%1x%1/apps/led-layout-designer.png").arg(size);
    // The lists are compared element by element, so both sides need the same string order, in
    // which "128x128" comes before "16x16".
    files.sort();
    return files;
}

// Every file below the folder, relative to it, sorted.
QStringList filesBelow(const QString &folder)
{
    QStringList files;
    // Hidden files count, so a stray one shows up in the comparison; folders are not listed, so an
    // empty one goes unnoticed.
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << QDir(folder).relativeFilePath(it.next());
    files.sort();
    return files;
}

// Gives an empty string when the program is not on the PATH; run() then fails to start it and
// reports -1.
QString tool(const QString &name)
{
    return QStandardPaths::findExecutable(name);
}
}

// The installation and the Debian package, as `make install` and `make package` make them
// from this build.
class tst_Install : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void installedTreeIsComplete();
    void desktopEntryIsValidAndOpensFiles();
    void layoutFilesAreRecognised_data();
    void layoutFilesAreRecognised();
    void packageHoldsTheInstallation();

private:
    QTemporaryDir m_root;
    // Where the staged files really are, stage/opt/led below m_root, not the /opt/led that the
    // installation was told.
    QString m_prefix;
};

void tst_Install::initTestCase()
{
    QVERIFY(m_root.isValid());
    const QString cmake = qEnvironmentVariable("CMAKE_COMMAND");
    // An unset variable gives an empty path, which is not executable, so it stops here too.
    QVERIFY2(QFileInfo(cmake).isExecutable(), "CMAKE_COMMAND must name cmake");
    // Staged below DESTDIR, under a prefix of its own.
    const Result install
        = run(cmake, { "--install", qEnvironmentVariable("BUILD_DIR"), "--prefix", "/opt/led" },
            { { "DESTDIR", m_root.filePath("stage") } });
    QVERIFY2(install.status == 0, qPrintable(install.out));
    m_prefix = m_root.filePath("stage/opt/led");

    // The file types of this installation, once its database is built, beside the system's.
    const Result mime = run(tool("update-mime-database"), { m_prefix + "/share/mime" });
    QVERIFY2(mime.status == 0, qPrintable(mime.out));
    // Set for this process, so QMimeDatabase sees it, and programs started later inherit it. The
    // staged share folder comes before the system's, and the data home moves into the temporary
    // folder to keep the user's own file types out of the result.
    qputenv("XDG_DATA_DIRS", QFile::encodeName(m_prefix + "/share:/usr/share"));
    qputenv("XDG_DATA_HOME", QFile::encodeName(m_root.filePath("home")));
}

void tst_Install::installedTreeIsComplete()
{
    QStringList files = filesBelow(m_prefix);
    // The database that update-mime-database built here is not part of the installation.
    files.erase(std::remove_if(files.begin(), files.end(),
                    [](const QString &file) {
                        return file.startsWith("share/mime/")
                            && file != "share/mime/packages/led-layout-designer.xml";
                    }),
        files.end());
    // Equality of the whole lists makes a surplus file fail just as a missing one does.
    QCOMPARE(files, installedFiles());
    for (const char *program : { "bin/led-layout-designer", "bin/led-layout-render" })
        QVERIFY(QFileInfo(m_prefix + "/" + program).isExecutable());

    // The installed renderer runs.
    const Result version = run(m_prefix + "/bin/led-layout-render", { "--version" });
    QCOMPARE(version.status, 0);
    QVERIFY2(version.out.contains(DESIGNER_VERSION), qPrintable(version.out));

    for (const QString &size : iconSizes) {
        QImageReader icon(m_prefix
            + QString("/share/icons/hicolor/%1x%1/apps/led-layout-designer.png").arg(size));
        QCOMPARE(icon.format(), QByteArray("png"));
        QCOMPARE(icon.size(), QSize(size.toInt(), size.toInt()));
    }

    const Result manual
        = run(tool("gzip"), { "-dc", m_prefix + "/share/man/man1/led-layout-render.1.gz" });
    QCOMPARE(manual.status, 0);
    QVERIFY(manual.out.startsWith(".TH LED-LAYOUT-RENDER 1"));
    // The C++ literal stands for \-\-stream, the way a manual page's source writes the dashes of
    // an option.
    QVERIFY(manual.out.contains("\\-\\-stream"));
}

void tst_Install::desktopEntryIsValidAndOpensFiles()
{
    const QString validate = tool("desktop-file-validate");
    QVERIFY2(!validate.isEmpty(), "desktop-file-validate is not installed (tools/setup.sh)");
    const QString entry = m_prefix + "/share/applications/led-layout-designer.desktop";
    const Result result = run(validate, { entry });
    // Output must be empty as well, since the validator can print remarks and still exit with 0.
    QVERIFY2(result.status == 0 && result.out.isEmpty(), qPrintable(result.out));

    QFile file(entry);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(file.readAll()).split('\n');
    // A file manager passes the one file opened; the menu shows the installed icon.
    for (const char *line : { "Exec=led-layout-designer %f", "Icon=led-layout-designer",
             "MimeType=application/x-led-layout;" })
        QVERIFY2(lines.contains(line), line);
}

void tst_Install::layoutFilesAreRecognised_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("type");
    const QByteArray saved = "{\n    \"items\": [\n    ],\n    \"parameters\": {\n    }\n}\n";
    // Content that is no JSON leaves the suffix alone to decide; the next two rows have no suffix,
    // so the content must.
    QTest::newRow("by suffix") << "game.lay" << QByteArray("not even JSON")
                               << "application/x-led-layout";
    QTest::newRow("as the designer writes it, no suffix")
        << "game" << saved << "application/x-led-layout";
    QTest::newRow("parameters first, no suffix")
        << "other" << QByteArray("{\"parameters\": {}, \"items\": []}")
        << "application/x-led-layout";
    // Guards against a rule so broad that it claims any JSON file.
    QTest::newRow("other JSON") << "data.json" << QByteArray("{\"name\": 1}") << "application/json";
}

void tst_Install::layoutFilesAreRecognised()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, content);
    QFETCH(QString, type);
    const QString path = m_root.filePath(name);
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
    // Closing flushes the content to disk before the lookup opens the file by its path.
    file.close();
    const QMimeType found = QMimeDatabase().mimeTypeForFile(path);
    QCOMPARE(found.name(), type);
    if (type == "application/x-led-layout") {
        QVERIFY(found.inherits("application/json"));
        QCOMPARE(found.comment(), QString("LED screen layout"));
    }
}

void tst_Install::packageHoldsTheInstallation()
{
    const QString dpkgDeb = tool("dpkg-deb");
    if (dpkgDeb.isEmpty())
        QSKIP("no dpkg-deb: Debian packages cannot be built here");
    const QString folder = m_root.filePath("package");
    const Result cpack = run(qEnvironmentVariable("CPACK_COMMAND"),
        { "-G", "DEB", "-B", folder, "--config",
            qEnvironmentVariable("BUILD_DIR") + "/CPackConfig.cmake" });
    QVERIFY2(cpack.status == 0, qPrintable(cpack.out));
    const QStringList packages = QDir(folder).entryList({ "*.deb" }, QDir::Files);
    const QString architecture = run(tool("dpkg"), { "--print-architecture" }).out.trimmed();
    // Exactly one package with this name may be there. A failed comparison leaves the test, so
    // packages.first() below never meets an empty list.
    QCOMPARE(packages,
        QStringList {
            QString("led-layout-designer_" DESIGNER_VERSION "_%1.deb").arg(architecture) });
    const QString package = folder + "/" + packages.first();

    // Asked for a single field, dpkg-deb prints just its value; trimming drops the line end. A
    // failed call gives an empty string.
    const auto field = [&](const QString &name) {
        return run(dpkgDeb, { "--field", package, name }).out.trimmed();
    };
    QCOMPARE(field("Package"), QString("led-layout-designer"));
    QCOMPARE(field("Version"), QString(DESIGNER_VERSION));
    QCOMPARE(field("Architecture"), architecture);
    QCOMPARE(field("Section"), QString("graphics"));
    QVERIFY(!field("Maintainer").isEmpty());
    QVERIFY(field("Description").startsWith("designer for the pictures of LED scoreboards"));
    // The runtime libraries as Debian's packages, read from the programs.
    const QString depends = field("Depends");
    for (const char *library : { "libc6", "libqt5core5a", "libqt5gui5", "libqt5widgets5",
             "libqt5network5", "libsodium23" })
        QVERIFY2(depends.contains(library), qPrintable(depends));

    // The same files as the installation, under /usr.
    const Result contents = run(dpkgDeb, { "--contents", package });
    QCOMPARE(contents.status, 0);
    QStringList files;
    for (const QString &line : contents.out.split('\n', Qt::SkipEmptyParts)) {
        // The path is the last column of a listing line, which works as long as no installed name
        // holds a space. "./usr/bin/led-layout-render" loses its first six characters and becomes
        // "bin/led-layout-render", the form installedFiles() uses.
        const QString path = line.section(' ', -1);
        if (!line.startsWith('d'))
            files << path.mid(QString("./usr/").size());
    }
    files.sort();
    QCOMPARE(files, installedFiles());
}

// Runs with a QCoreApplication, so the tests need no display; QImageReader works without one.
QTEST_GUILESS_MAIN(tst_Install)
#include "tst_Install.moc"
