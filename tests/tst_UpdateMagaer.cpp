/*
 * Runs the update check and download against a small server inside the test process, then checks
 * which message boxes appeared, what lies in the working directory and whether the installer was
 * started. A test routes the description at /update.txt, the installer and its ".sig" file, makes
 * a checker, and lets the event loop run while a timer-driven helper answers the boxes. The loop's
 * exit code tells how the run ended, and tests compare it before they look at dialogs, requests
 * and files. The working directory, the server and the list of checkers are shared through the
 * test object; init() renews them for each data row and cleanup() takes them down in a fixed
 * order.
 */
#include "TestSupport.h"

#include "app/InstallerVerifier.h"
#include "app/UpdateMagaer.h"

#include <QAbstractButton>
#include <QApplication>
#include <QBuffer>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QNetworkProxy>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QSslCertificate>
#include <QSslKey>
#include <QSslSocket>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <sodium.h>

#include <csignal>
#include <fcntl.h>
#include <functional>
#include <memory>
#include <sys/resource.h>
#include <unistd.h>

namespace {

// Exit codes of the event loop a test runs: the program quit by itself (0), the test ended
// the loop after the last expected dialog, or nothing happened in time.
constexpr int StillRunning = 5;
// The 30-second timers exit with this code, so a check that hangs shows as 99 in the failed
// comparison instead of blocking the whole run.
constexpr int TimedOut = 99;

// A small HTTP/1.1 server on 127.0.0.1 that answers each path with a fixed response, or not at
// all, and records what was asked for. With a certificate it speaks HTTPS.
class LoopbackHttpServer : public QTcpServer
{
public:
    // Tests fill this by position as status, body, extra headers, silent, so the order of the
    // fields matters.
    struct Response
    {
        int status = 200;
        QByteArray body;
        // Raw header lines, each with its own "\r\n"; they are pasted in just before the blank
        // line that ends the head.
        QByteArray extraHeaders;
        bool silent = false; // accept, read the request, never answer
    };

    LoopbackHttpServer(QSslCertificate certificate = QSslCertificate(), QSslKey key = QSslKey())
        : m_certificate(std::move(certificate)), m_key(std::move(key))
    {
        // Port 0 lets the system pick a free port, so runs side by side do not collide; url()
        // reads the chosen port back.
        QVERIFY(listen(QHostAddress::LocalHost, 0));
        // Takes all connections queued at this moment, not just one per signal.
        connect(this, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *socket = nextPendingConnection())
                serve(socket);
        });
    }

    // A second route for the same path replaces the first.
    void route(const QByteArray &path, Response response) { m_routes.insert(path, response); }
    void route(const QByteArray &path, const QByteArray &body)
    {
        route(path, Response { 200, body, {}, false });
    }

    // The path is appended as it stands: an empty one gives a bare address without a trailing
    // slash, the form newChecker() passes on. The port is read at the time of the call, so ask
    // before close(), after which it is 0.
    QString url(const QString &path) const
    {
        return QStringLiteral("%1://127.0.0.1:%2%3")
            .arg(m_certificate.isNull() ? "http" : "https")
            .arg(serverPort())
            .arg(path);
    }

    // Paths in order of arrival. They are noted before the lookup, so unknown paths and silent
    // routes are listed too.
    QList<QByteArray> requested;

protected:
    // QTcpServer calls this with the raw descriptor of each new connection. The plain case keeps
    // the default handling; the HTTPS case has to build its own socket.
    void incomingConnection(qintptr handle) override
    {
        if (m_certificate.isNull()) {
            QTcpServer::incomingConnection(handle);
            return;
        }
        // The descriptor, certificate and key must be in place before encryption starts. Queueing
        // the socket as pending lets serve() treat it like a plain one: its readyRead comes with
        // decrypted bytes, so a client that breaks off the handshake leaves no entry in the list
        // of requests.
        auto *socket = new QSslSocket(this);
        socket->setSocketDescriptor(handle);
        socket->setLocalCertificate(m_certificate);
        socket->setPrivateKey(m_key);
        socket->startServerEncryption();
        addPendingConnection(socket);
    }

private:
    void serve(QTcpSocket *socket)
    {
        socket->setParent(this);
        // A request head may arrive in several pieces. The lambda holds the shared buffer, so it
        // lives as long as the connection to this socket's signal.
        auto buffer = std::make_shared<QByteArray>();
        connect(socket, &QTcpSocket::readyRead, socket, [this, socket, buffer] {
            *buffer += socket->readAll();
            // The blank line ends the request head. Until it has come, the pieces are kept and
            // nothing is answered.
            const int end = buffer->indexOf("\r\n\r\n");
            if (end < 0)
                return;
            // "GET /update.txt HTTP/1.1" split at spaces gives "/update.txt" at index 1; value()
            // yields an empty path for a malformed line instead of reading past the end.
            const QByteArray path = buffer->left(buffer->indexOf("\r\n")).split(' ').value(1);
            buffer->clear();
            requested << path;
            // A path without a route gets a 404, which is how a test makes a signature missing.
            const Response response = m_routes.value(path, Response { 404, "not here", {}, false });
            // The connection stays open without an answer, so the client waits until it gives up
            // by itself or is stopped.
            if (response.silent)
                return;
            QByteArray answer = "HTTP/1.1 " + QByteArray::number(response.status) + " Status\r\n"
                + "Content-Length: " + QByteArray::number(response.body.size())
                + "\r\nConnection: close\r\n" + response.extraHeaders + "\r\n";
            socket->write(answer + response.body);
            // Closes after the pending bytes have been written, which matches the "Connection:
            // close" header: one request per connection.
            socket->disconnectFromHost();
        });
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    }

    QHash<QByteArray, Response> m_routes;
    QSslCertificate m_certificate;
    QSslKey m_key;
};

// A copy of what a box showed, taken before its button is clicked, because the box may be gone
// afterwards.
struct SeenDialog
{
    QString title;
    QString text;
    QMessageBox::Icon icon;
    QStringList buttons;
    QString defaultButton;
};

// Answers the message boxes the code under test opens, as a user would, and records them.
// Unless told otherwise it presses OK.
class DialogAnswerer : public QObject
{
public:
    DialogAnswerer()
    {
        connect(&m_timer, &QTimer::timeout, this, &DialogAnswerer::poll);
        // A modal box blocks its caller in a nested event loop, but timers still fire there. That
        // is why polling every 10 ms can answer a box while the code under test waits for it.
        m_timer.start(10);
    }

    // Answers are kept by window title, so boxes with the same title all get the same answer.
    void press(const QString &title, const QString &button) { m_answers.insert(title, button); }
    // Ends the running event loop with StillRunning once that dialog has been answered.
    void endAfter(const QString &title) { m_endAfter = title; }

    QStringList titles() const
    {
        QStringList titles;
        for (const SeenDialog &dialog : seen)
            titles << dialog.title;
        return titles;
    }

    QList<SeenDialog> seen;
    // Holds a line for each box that lacked the wanted button. Tests compare it with an empty list
    // to tell a wrong button from a wrong outcome.
    QStringList problems;

private:
    // Drops the shortcut marker, so that "&Run" compares equal to "Run".
    static QString plain(QString text) { return text.remove(QLatin1Char('&')); }

    void poll()
    {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        // The mark sits on the box itself. A box still open at the next tick is therefore neither
        // recorded nor clicked a second time.
        if (!box || box->property("answered").toBool())
            return;
        box->setProperty("answered", true);
        SeenDialog dialog { box->windowTitle(), box->text(), box->icon(), {}, {} };
        for (QAbstractButton *button : box->buttons())
            dialog.buttons << plain(button->text());
        if (box->defaultButton())
            dialog.defaultButton = plain(box->defaultButton()->text());
        seen << dialog;

        const QString wanted = m_answers.value(dialog.title, QStringLiteral("OK"));
        QAbstractButton *target = nullptr;
        for (QAbstractButton *button : box->buttons())
            if (plain(button->text()) == wanted)
                target = button;
        // Without the wanted button the box is closed anyway, so the code waiting on it can go on.
        // The exit asked for by endAfter() is not scheduled in this case.
        if (!target) {
            problems << QStringLiteral("no button %1 in %2").arg(wanted, dialog.title);
            box->done(0);
            return;
        }
        // The click may run the caller's handlers and destroy the box, so from here on just the
        // recorded copy is used.
        target->click();
        // The zero timer puts the exit off until control is back in an event loop, after the click
        // and what it directly sets off have finished.
        if (dialog.title == m_endAfter)
            QTimer::singleShot(0, [] { QCoreApplication::exit(StillRunning); });
    }

    QTimer m_timer;
    QHash<QString, QString> m_answers;
    QString m_endAfter;
};

// Collects what the code writes to the standard error stream.
class StderrCapture
{
public:
    explicit StderrCapture(const QString &path) : m_path(path)
    {
        // Text already buffered belongs to the old stream, so it is flushed before the descriptor
        // is switched.
        fflush(stderr);
        // Keeps a second descriptor for the original stream, which restore() needs to put it back.
        m_saved = dup(STDERR_FILENO);
        const int fd
            = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        // Redirects at descriptor level, so output is caught whether it comes through stdio or a
        // direct write. Descriptor 2 then refers to the file itself, and the extra one can be
        // closed.
        dup2(fd, STDERR_FILENO);
        ::close(fd);
    }
    ~StderrCapture() { restore(); }

    // Reads the file by its path, so it works while capturing as well as after restore().
    QByteArray text() const
    {
        QFile file(m_path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // May be called more than once: the first call sets m_saved to -1, and later ones, such as the
    // destructor's, return at once.
    void restore()
    {
        if (m_saved < 0)
            return;
        // Flushes while descriptor 2 still points at the file, so the last buffered text is
        // captured rather than sent to the real stream.
        fflush(stderr);
        dup2(m_saved, STDERR_FILENO);
        ::close(m_saved);
        m_saved = -1;
    }

private:
    QString m_path;
    int m_saved = -1;
};

// Builds a description with both values as JSON strings. The url may be the placeholder "%1",
// which ignoresDescription() replaces.
QByteArray description(const QString &version, const QString &url)
{
    return QJsonDocument(QJsonObject { { "version", version }, { "url", url } }).toJson();
}

QByteArray readAll(const QString &path)
{
    QFile file(path);
    // The marker text keeps a file that cannot be read apart from an empty one when contents are
    // compared.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// Replaces existing contents. A relative name lands in the test's working folder, which init()
// makes current. A failed check here marks the test as failed but returns from this helper alone.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), qint64(bytes.size()));
}

// What the working directory holds: names and contents.
QMap<QString, QByteArray> snapshot(const QString &dir)
{
    QMap<QString, QByteArray> files;
    // The System filter also brings in links whose target is missing, which would otherwise not be
    // listed.
    const QFileInfoList entries
        = QDir(dir).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System);
    // Folders are not entered; they show as "<dir>". Two snapshots are equal when the listed names
    // and their contents are.
    for (const QFileInfo &entry : entries)
        files.insert(
            entry.fileName(), entry.isFile() ? readAll(entry.filePath()) : QByteArray("<dir>"));
    return files;
}

// The kinds of signature the server can offer; runStartsOnlyVerifiedInstaller() makes the bytes
// for each.
enum class Signature { Good, OfOtherBytes, Corrupted, Missing, TooLong, OtherKey };

} // namespace

// Lets the enum be a test data column. The macro has to stand at global scope, outside the unnamed
// namespace.
Q_DECLARE_METATYPE(Signature)

class tst_UpdateMagaer : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test finds these three by name: the first runs once, the other two around every test row,
    // with cleanup() also following a failed one.
    void initTestCase();
    void init();
    void cleanup();

    void ignoresDescription_data();
    void ignoresDescription();
    void downloadsAnyOtherVersion_data();
    void downloadsAnyOtherVersion();
    void existingFileOfTheNameSurvives_data();
    void existingFileOfTheNameSurvives();
    void savedFileName_data();
    void savedFileName();
    void keepsSymlinkAndWritesBesideIt();
    void downloadFailureIsShown_data();
    void downloadFailureIsShown();
    void sslErrorsAreShown();
    void runStartsOnlyVerifiedInstaller_data();
    void runStartsOnlyVerifiedInstaller();
    void unwritableTargetIsReportedOnStderr_data();
    void unwritableTargetIsReportedOnStderr();
    void verifiedInstallerThatCannotStartIsShown();
    void silentServerEndsCheck();
    void quitEndsWaitingCheck();
    void signingToolSignsWhatTheProgramAccepts();

private:
    // A check on the test's server, as the Help menu makes it.
    UpdateMagaer *newChecker(const QByteArray &publicKey);
    // Runs the event loop as the program does and starts a check in it, as "Check for
    // Updates" does; returns the loop's exit code.
    int runCheck(UpdateMagaer *checker);
    QByteArray sign(const QByteArray &data, const QByteArray &secretKey) const;

    // The key pair lasts for the whole run, while the folder, the marker, the installer and the
    // server below are new for every row.
    QByteArray m_publicKey;
    QByteArray m_secretKey;
    std::unique_ptr<QTemporaryDir> m_root;
    QString m_work;
    // Lies beside the working folder, not in it, so a started installer does not change a
    // snapshot.
    QString m_marker;
    QByteArray m_installer;
    QString m_previousDir;
    std::unique_ptr<LoopbackHttpServer> m_server;
    // The pointers turn null when a checker is deleted during the test, so cleanup() cannot delete
    // one twice.
    QList<QPointer<UpdateMagaer>> m_checkers;
};

void tst_UpdateMagaer::initTestCase()
{
    // Must come before the other sodium calls. It returns 0 the first time and 1 when already
    // initialised, so both count as success.
    QVERIFY(sodium_init() >= 0);
    // Keeps a proxy configured on the machine from taking the requests meant for the loopback
    // server.
    QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy);
    // A throwaway publisher key for this run only.
    m_publicKey.resize(crypto_sign_PUBLICKEYBYTES);
    // The keypair call writes through raw pointers, so both buffers need their full size
    // beforehand.
    m_secretKey.resize(crypto_sign_SECRETKEYBYTES);
    crypto_sign_keypair(reinterpret_cast<unsigned char *>(m_publicKey.data()),
        reinterpret_cast<unsigned char *>(m_secretKey.data()));
    // Remembered so that cleanup() can leave the temporary folder before deleting it.
    m_previousDir = QDir::currentPath();
    // In the program the main window stays open while message boxes come and go; here the
    // boxes are the only windows, and closing one must not end the program.
    QApplication::setQuitOnLastWindowClosed(false);
}

void tst_UpdateMagaer::init()
{
    m_root = std::make_unique<QTemporaryDir>();
    QVERIFY(m_root->isValid());
    m_work = m_root->filePath("work");
    QVERIFY(QDir().mkdir(m_work));
    QVERIFY(QDir::setCurrent(m_work));
    m_marker = m_root->filePath("installer-ran");
    // A shell script that writes "ran" to the marker file. The marker thus proves that the
    // installer really started, not just that starting was attempted.
    m_installer = "#!/bin/sh\necho ran > '" + QFile::encodeName(m_marker) + "'\n";
    // A new server per row begins with no routes and an empty list of requests.
    m_server = std::make_unique<LoopbackHttpServer>();
}

void tst_UpdateMagaer::cleanup()
{
    // Checkers go first, while the server they may still be talking to exists.
    for (const QPointer<UpdateMagaer> &checker : qAsConst(m_checkers))
        delete checker.data();
    m_checkers.clear();
    m_server.reset();
    // Steps out of the temporary folder before it is removed, since the working directory belongs
    // to the whole process.
    QDir::setCurrent(m_previousDir);
    m_root.reset();
}

// The server must be listening by now, as its port goes into the address. The checker is deleted
// by cleanup(), not by the caller.
UpdateMagaer *tst_UpdateMagaer::newChecker(const QByteArray &publicKey)
{
    auto *checker = new UpdateMagaer(m_server->url(QString()), publicKey);
    m_checkers << checker;
    return checker;
}

int tst_UpdateMagaer::runCheck(UpdateMagaer *checker)
{
    QPointer<UpdateMagaer> guarded(checker);
    // Runs once exec() has started, so a quit during the check finds a loop to end. The download
    // starts only if the check reports an update and the checker still exists.
    QTimer::singleShot(0, [guarded] {
        if (guarded && guarded->checkForUpdate())
            guarded->startDownload();
    });
    // Lives on the stack, so it is gone when this returns and cannot end the loop of a later test.
    QTimer safety;
    safety.setSingleShot(true);
    connect(&safety, &QTimer::timeout, [] { QCoreApplication::exit(TimedOut); });
    safety.start(30000);
    return QApplication::exec();
}

QByteArray tst_UpdateMagaer::sign(const QByteArray &data, const QByteArray &secretKey) const
{
    // A detached signature has a fixed length, so the buffer is sized up front and the length
    // output is passed as null.
    QByteArray signature(crypto_sign_BYTES, '\0');
    crypto_sign_detached(reinterpret_cast<unsigned char *>(signature.data()), nullptr,
        reinterpret_cast<const unsigned char *>(data.constData()),
        static_cast<unsigned long long>(data.size()),
        reinterpret_cast<const unsigned char *>(secretKey.constData()));
    return signature;
}

void tst_UpdateMagaer::ignoresDescription_data()
{
    QTest::addColumn<int>("status"); // 0: nothing listens at the server's address
    QTest::addColumn<QByteArray>("body"); // "%1" stands for the installer's address
    auto row = [](const char *name, const QByteArray &body, int status = 200) {
        QTest::newRow(name) << status << body;
    };

    // Everything but the version is in order in this row, so the equal version alone must stop the
    // update.
    row("own version 0.9", description("0.9", "%1"));
    row("no version", R"({"url": "%1"})");
    row("Version in other case", R"({"Version": "0.8", "url": "%1"})");
    row("not JSON", "version=0.8\nurl=%1\n");
    // The object inside the array would be acceptable by itself; the top level has to be an
    // object.
    row("JSON array", R"([{"version": "0.8", "url": "%1"}])");
    row("empty body", "");
    // Here and in the next rows a value has the wrong JSON type. It must not be converted: the
    // number 0.8 would otherwise pass as a version different from 0.9.
    row("version a number", R"({"version": 0.8, "url": "%1"})");
    row("version null", R"({"version": null, "url": "%1"})");
    row("version an object", R"({"version": {}, "url": "%1"})");
    row("url missing", R"({"version": "0.8"})");
    row("url a number", R"({"version": "0.8", "url": 7})");
    row("url an array", R"({"version": "0.8", "url": ["%1"]})");
    row("url empty", description("0.8", ""));
    row("url relative", description("0.8", "files/setup.sh"));
    row("url absolute path", description("0.8", "/files/setup.sh"));
    row("url without scheme", description("0.8", "//127.0.0.1/files/setup.sh"));
    row("url ftp", description("0.8", "ftp://127.0.0.1/setup.sh"));
    row("url file", description("0.8", "file:///bin/sh"));
    row("url javascript", description("0.8", "javascript:alert(1)"));
    row("url http without host", description("0.8", "http:///setup.sh"));
    row("url with text beyond Latin-1",
        description("0.8", QString::fromUtf8("http://127.0.0.1/\u4e0b\u8f7d")));
    // The padding makes a description of more than 2 MiB that is otherwise valid, so its size is
    // all that is unusual.
    const QByteArray pad(2 * 1024 * 1024, 'x');
    row("huge description", R"({"version": "0.8", "url": "%1", "pad": ")" + pad + "\"}");
    // Five thousand opening brackets and no closing one: very deep and also invalid JSON.
    row("deeply nested", QByteArray(5000, '['));
    // The body would be accepted with status 200, so this row shows that an error reply is not
    // read as a description.
    row("description missing (404)", description("0.8", "%1"), 404);
    row("no server", description("0.8", "%1"), 0);
}

void tst_UpdateMagaer::ignoresDescription()
{
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    const bool serverRunning = status != 0;

    const QString installerUrl = m_server->url("/files/setup.sh");
    // Rows without "%1" keep their body unchanged.
    body.replace("%1", installerUrl.toLatin1());
    m_server->route("/update.txt", LoopbackHttpServer::Response { status, body, {}, false });
    m_server->route("/files/setup.sh", m_installer);
    m_server->route("/files/setup.sh.sig", sign(m_installer, m_secretKey));
    // These are the names a download would choose, with and without a usable last segment in the
    // url, so an overwrite would show in the snapshot.
    writeFile("setup.sh", "old");
    writeFile("download", "old");
    const QMap<QString, QByteArray> before = snapshot(m_work);

    UpdateMagaer *checker = newChecker(m_publicKey);
    // Closed only after the addresses were built, because a closed server no longer knows its
    // port.
    if (!serverRunning)
        m_server->close();
    DialogAnswerer answerer;
    // Called without an outer event loop, so the check has to do its own waiting before it
    // returns.
    QVERIFY(!checker->checkForUpdate());
    // Lets work that was queued by the check run now, so that a late request or box would still be
    // seen below.
    QCoreApplication::processEvents();

    QCOMPARE(answerer.titles(), QStringList());
    // A rejected description must not lead to a request for the installer or its signature.
    QCOMPARE(m_server->requested,
        serverRunning ? QList<QByteArray> { "/update.txt" } : QList<QByteArray> {});
    QCOMPARE(snapshot(m_work), before);
}

void tst_UpdateMagaer::downloadsAnyOtherVersion_data()
{
    QTest::addColumn<QString>("version");
    QTest::addColumn<QString>("serverPath"); // where the update server's address points

    QTest::newRow("older 0.8") << "0.8"
                               << "";
    QTest::newRow("newer 1.0") << "1.0"
                               << "";
    // The trailing space makes it a different version: the comparison is exact, without trimming.
    QTest::newRow("0.9 with a space") << "0.9 "
                                      << "";
    QTest::newRow("server address with a path") << "0.8"
                                                << "/channel/";
}

void tst_UpdateMagaer::downloadsAnyOtherVersion()
{
    QFETCH(QString, version);
    QFETCH(QString, serverPath);

    const QString installerUrl = m_server->url("/files/setup.sh");
    // Takes the closing slash off before adding the file name: "/channel/" becomes
    // "/channel/update.txt", and the empty path becomes "/update.txt".
    m_server->route(serverPath.toLatin1().chopped(serverPath.isEmpty() ? 0 : 1) + "/update.txt",
        description(version, installerUrl));
    m_server->route("/files/setup.sh", m_installer);
    m_server->route("/files/setup.sh.sig", sign(m_installer, m_secretKey));
    // Built by hand because the address carries a path, so it has to be put on the cleanup list
    // here.
    auto *checker = new UpdateMagaer(m_server->url(serverPath), m_publicKey);
    m_checkers << checker;

    DialogAnswerer answerer;
    answerer.press("Download succeeded!", "Close");
    answerer.endAfter("Download succeeded!");
    QCOMPARE(runCheck(checker), StillRunning);

    QCOMPARE(answerer.problems, QStringList());
    QCOMPARE(answerer.titles(), QStringList { "Download succeeded!" });
    const SeenDialog &dialog = answerer.seen.first();
    QCOMPARE(dialog.icon, QMessageBox::Information);
    QCOMPARE(dialog.text, "Download of " + installerUrl + " succeeded (saved to setup.sh)");
    // Compared as sets, since the order of buttons in a box depends on the platform's style.
    QCOMPARE(QSet<QString>(dialog.buttons.begin(), dialog.buttons.end()),
        (QSet<QString> { "Run", "Close" }));
    QCOMPARE(dialog.defaultButton, QStringLiteral("Run"));

    // "Close" keeps the file and starts nothing.
    QCOMPARE(readAll(m_work + "/setup.sh"), m_installer);
    // A downloaded file that was not run has no execute permission for its owner.
    QVERIFY(!(QFile::permissions(m_work + "/setup.sh") & QFileDevice::ExeOwner));
    QVERIFY(!QFile::exists(m_marker));
}

void tst_UpdateMagaer::existingFileOfTheNameSurvives_data()
{
    QTest::addColumn<QString>("path"); // on the server
    QTest::addColumn<QStringList>("existing"); // in the working directory, before
    QTest::addColumn<QString>("saved");

    // A url ending in a slash has no last segment, so the name falls back to "download"; that is
    // taken, which gives "download (1)".
    QTest::newRow("trailing slash, download taken")
        << "/files/" << QStringList { "download" } << "download (1)";
    QTest::newRow("name taken") << "/files/setup.sh" << QStringList { "setup.sh" }
                                << "setup (1).sh";
    // The number goes before the extension and counts up to the first free name, here 2.
    QTest::newRow("name and (1) taken")
        << "/files/setup.sh" << QStringList { "setup.sh", "setup (1).sh" } << "setup (2).sh";
    // The trailing slash tells the test to create a folder; a folder blocks a name just as a file
    // does.
    QTest::newRow("taken by a folder")
        << "/files/setup.sh" << QStringList { "setup.sh/" } << "setup (1).sh";
    QTest::newRow("hidden name") << "/files/.profile" << QStringList {} << "download";
}

void tst_UpdateMagaer::existingFileOfTheNameSurvives()
{
    QFETCH(QString, path);
    QFETCH(QStringList, existing);
    QFETCH(QString, saved);

    const QString installerUrl = m_server->url(path);
    m_server->route("/update.txt", description("0.8", installerUrl));
    m_server->route(path.toLatin1(), m_installer);
    // The suffix is added to the whole path, so "/files/" has its signature at "/files/.sig".
    m_server->route(path.toLatin1() + ".sig", sign(m_installer, m_secretKey));
    for (const QString &name : existing) {
        if (name.endsWith('/'))
            QVERIFY(QDir().mkdir(name));
        else
            writeFile(name, "an older file");
    }
    // Taken after the existing entries were made. The result must be exactly these, unchanged,
    // plus the one new file.
    QMap<QString, QByteArray> expected = snapshot(m_work);
    expected.insert(saved, m_installer);

    DialogAnswerer answerer;
    answerer.press("Download succeeded!", "Close");
    answerer.endAfter("Download succeeded!");
    QCOMPARE(runCheck(newChecker(m_publicKey)), StillRunning);

    QCOMPARE(answerer.titles(), QStringList { "Download succeeded!" });
    QCOMPARE(answerer.seen.first().text,
        "Download of " + installerUrl + " succeeded (saved to " + saved + ")");
    QCOMPARE(snapshot(m_work), expected);
}

void tst_UpdateMagaer::savedFileName_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("name");

    QTest::newRow("last segment") << "http://h/files/setup.exe"
                                  << "setup.exe";
    QTest::newRow("escaped space") << "http://h/files/setup%20v2.exe"
                                   << "setup v2.exe";
    // The slashes inside the query play no part in finding the last segment.
    QTest::newRow("query ignored") << "http://h/get/setup.exe?from=/etc/x"
                                   << "setup.exe";
    QTest::newRow("trailing slash") << "http://h/files/"
                                    << "download";
    QTest::newRow("no path") << "http://h"
                             << "download";
    QTest::newRow("dot") << "http://h/files/."
                         << "download";
    // Decodes to "..", so the name must be judged after decoding, not before.
    QTest::newRow("escaped dot dot") << "http://h/files/%2E%2E"
                                     << "download";
    // Decodes to "../outside.exe", which from the working folder would reach the file that
    // savedFileName() places one level up.
    QTest::newRow("escaped slash") << "http://h/files/..%2Foutside.exe"
                                   << "download";
    QTest::newRow("escaped backslash") << "http://h/files/..%5Coutside.exe"
                                       << "download";
    QTest::newRow("drive prefix") << "http://h/files/C:outside.exe"
                                  << "download";
    QTest::newRow("hidden name") << "http://h/files/.bashrc"
                                 << "download";
    QTest::newRow("escaped hidden name") << "http://h/files/%2Ebashrc"
                                         << "download";
}

void tst_UpdateMagaer::savedFileName()
{
    QFETCH(QString, url);
    QFETCH(QString, name);

    // Lies in the parent of the working folder, just where "../outside.exe" would lead.
    writeFile(m_root->filePath("outside.exe"), "keep");
    UpdateMagaer *checker = newChecker(m_publicKey);
    // fromEncoded() keeps the escapes of the row for the checker to decode. Nothing is downloaded;
    // just the name is worked out.
    QCOMPARE(checker->saveFileName(QUrl::fromEncoded(url.toLatin1())), name);
    QCOMPARE(readAll(m_root->filePath("outside.exe")), QByteArray("keep"));
}

void tst_UpdateMagaer::keepsSymlinkAndWritesBesideIt()
{
    const QString outside = m_root->filePath("outside.exe");
    writeFile(outside, "keep");
    QVERIFY(QFile::link(outside, "setup.exe"));
    QVERIFY(QFile::link(m_root->filePath("gone.exe"), "setup (1).exe")); // dangling

    UpdateMagaer *checker = newChecker(m_publicKey);
    // "setup.exe" links to an existing file and "setup (1).exe" to a missing one. QFile::exists()
    // follows links and would call the second name free, and writing to it would create gone.exe
    // outside the folder. Both names must count as taken, which leaves "setup (2).exe".
    QCOMPARE(checker->saveFileName(QUrl("http://h/files/setup.exe")), "setup (2).exe");
    QVERIFY(QFileInfo("setup.exe").isSymLink());
    QCOMPARE(readAll(outside), QByteArray("keep"));
    QVERIFY(!QFile::exists(m_root->filePath("gone.exe")));
}

void tst_UpdateMagaer::downloadFailureIsShown_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("text"); // for "Download of failed": what the text starts with

    for (int status : { 301, 302, 303, 307, 308 })
        QTest::addRow("redirect %d", status) << status << "Server error!"
                                             << "Request was redirected.\n";
    QTest::newRow("not found") << 404 << "Download of failed"
                               << "Url = %1 Error:";
    QTest::newRow("server failure") << 500 << "Download of failed"
                                    << "Url = %1 Error:";
}

void tst_UpdateMagaer::downloadFailureIsShown()
{
    QFETCH(int, status);
    QFETCH(QString, title);
    QFETCH(QString, text);

    const QString installerUrl = m_server->url("/files/setup.sh");
    m_server->route("/update.txt", description("0.8", installerUrl));
    // Sent with the 404 and 500 rows as well, where it must have no effect either.
    const QByteArray location = "Location: " + m_server->url("/real/setup.sh").toLatin1() + "\r\n";
    m_server->route(
        "/files/setup.sh", LoopbackHttpServer::Response { status, "elsewhere", location, false });
    m_server->route("/real/setup.sh", m_installer);

    DialogAnswerer answerer;
    answerer.endAfter(title);
    QCOMPARE(runCheck(newChecker(m_publicKey)), StillRunning);

    QCOMPARE(answerer.titles(), QStringList { title });
    const SeenDialog &dialog = answerer.seen.first();
    QCOMPARE(dialog.icon, QMessageBox::Critical);
    QCOMPARE(dialog.buttons, QStringList { "OK" });
    if (title == "Server error!") {
        QCOMPARE(dialog.text, text);
    } else {
        const QString prefix = text.arg(installerUrl);
        QVERIFY2(dialog.text.startsWith(prefix), qPrintable(dialog.text));
        // An error text has to follow the prefix directly, so an empty reason or a stray blank
        // fails.
        QVERIFY(dialog.text.size() > prefix.size() && dialog.text.at(prefix.size()) != ' ');
    }
    // The real installer is available at the new address, so this proves that the redirect was not
    // followed.
    QVERIFY(!m_server->requested.contains("/real/setup.sh"));
    QCOMPARE(snapshot(m_work), (QMap<QString, QByteArray> {}));
}

void tst_UpdateMagaer::sslErrorsAreShown()
{
    QVERIFY2(QSslSocket::supportsSsl(), "no TLS library (tools/setup.sh installs openssl)");
    // A self-signed certificate made for this run: the download must not trust it.
    QProcess openssl;
    openssl.setWorkingDirectory(m_root->path());
    // The certificate names the loopback address, so the host matches and the missing issuer is
    // what remains to object to. The key is an elliptic curve one, as the QSslKey below expects,
    // and is left unencrypted so that it can be read without a passphrase.
    openssl.start("openssl",
        { "req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes",
            "-keyout", "key.pem", "-out", "cert.pem", "-days", "2", "-subj", "/CN=127.0.0.1",
            "-addext", "subjectAltName=IP:127.0.0.1" });
    QVERIFY2(openssl.waitForStarted(), "no openssl program (tools/setup.sh installs it)");
    QVERIFY(openssl.waitForFinished());
    QCOMPARE(openssl.exitCode(), 0);
    const QList<QSslCertificate> certificates
        = QSslCertificate::fromPath(m_root->filePath("cert.pem"));
    QCOMPARE(certificates.size(), 1);
    QFile keyFile(m_root->filePath("key.pem"));
    QVERIFY(keyFile.open(QIODevice::ReadOnly));
    const QSslKey key(&keyFile, QSsl::Ec);
    QVERIFY(!key.isNull());

    // Only the installer comes over HTTPS. The description stays on the plain server, so the check
    // itself succeeds and the download is what fails.
    LoopbackHttpServer secure(certificates.first(), key);
    const QString installerUrl = secure.url("/files/setup.sh");
    secure.route("/files/setup.sh", m_installer);
    m_server->route("/update.txt", description("0.8", installerUrl));

    DialogAnswerer answerer;
    answerer.endAfter("Download of failed");
    QCOMPARE(runCheck(newChecker(m_publicKey)), StillRunning);

    const QStringList titles = answerer.titles();
    // One certificate can raise several errors, each with its own box, so the count is left open:
    // at least one SSL box, then the failure as the last.
    QVERIFY2(titles.size() >= 2, qPrintable(titles.join(", ")));
    QCOMPARE(titles.last(), QStringLiteral("Download of failed"));
    for (int i = 0; i < titles.size() - 1; ++i) {
        QCOMPARE(titles.at(i), QStringLiteral("SSL error"));
        QCOMPARE(answerer.seen.at(i).icon, QMessageBox::Critical);
        QVERIFY(!answerer.seen.at(i).text.isEmpty());
    }
    QVERIFY(answerer.seen.last().text.startsWith("Url = " + installerUrl + " Error:"));
    // The connection ends before a request is sent over it, so the server never sees the path.
    QVERIFY(!secure.requested.contains("/files/setup.sh"));
    QCOMPARE(snapshot(m_work), (QMap<QString, QByteArray> {}));
}

void tst_UpdateMagaer::runStartsOnlyVerifiedInstaller_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<Signature>("signature");
    // When false, the checker gets an empty key.
    QTest::addColumn<bool>("keyBuiltIn");
    QTest::addColumn<bool>("runs");

    const QString name = "setup.sh";
    QTest::newRow("good signature") << name << Signature::Good << true << true;
    // A bare name would be looked up in the search path and start /bin/true instead.
    QTest::newRow("good, name of a system program") << "true" << Signature::Good << true << true;
    QTest::newRow("signature of other bytes") << name << Signature::OfOtherBytes << true << false;
    QTest::newRow("corrupted signature") << name << Signature::Corrupted << true << false;
    QTest::newRow("signature missing") << name << Signature::Missing << true << false;
    QTest::newRow("signature too long") << name << Signature::TooLong << true << false;
    QTest::newRow("signed with another key") << name << Signature::OtherKey << true << false;
    QTest::newRow("no publisher key built in") << name << Signature::Good << false << false;
}

void tst_UpdateMagaer::runStartsOnlyVerifiedInstaller()
{
    QFETCH(QString, name);
    QFETCH(Signature, signature);
    QFETCH(bool, keyBuiltIn);
    QFETCH(bool, runs);

    const QByteArray path = "/files/" + name.toLatin1();
    // A file that a failing download would have been named after stays as it is.
    if (!runs)
        writeFile(name, "an older file");
    m_server->route("/update.txt", description("0.8", m_server->url(path)));
    m_server->route(path, m_installer);
    // Starts from a valid signature; each case below spoils one thing about it.
    QByteArray signatureBytes = sign(m_installer, m_secretKey);
    switch (signature) {
    case Signature::Good:
        break;
    case Signature::OfOtherBytes:
        // A genuine signature by the right key, but for an installer with one more byte.
        signatureBytes = sign(m_installer + "\n", m_secretKey);
        break;
    case Signature::Corrupted:
        // Flips a single bit and keeps the length, so a check of the size alone would not notice.
        signatureBytes[10] = char(signatureBytes.at(10) ^ 0x01);
        break;
    case Signature::TooLong:
        // The leading bytes are still a valid signature; the one extra byte must be enough to
        // refuse it.
        signatureBytes += '\n';
        break;
    case Signature::OtherKey: {
        QByteArray otherPublic(crypto_sign_PUBLICKEYBYTES, '\0');
        QByteArray otherSecret(crypto_sign_SECRETKEYBYTES, '\0');
        crypto_sign_keypair(reinterpret_cast<unsigned char *>(otherPublic.data()),
            reinterpret_cast<unsigned char *>(otherSecret.data()));
        signatureBytes = sign(m_installer, otherSecret);
        break;
    }
    case Signature::Missing:
        // Empty bytes get no route below, so the request for the signature is answered with 404.
        signatureBytes.clear();
        break;
    }
    if (!signatureBytes.isEmpty())
        m_server->route(path + ".sig", signatureBytes);

    DialogAnswerer answerer;
    answerer.press("Download succeeded!", "Run");
    // When the installer runs, this box does not appear and the loop ends because the program
    // quits, which gives 0 instead of StillRunning.
    answerer.endAfter("Update not verified");
    const int exitCode = runCheck(newChecker(keyBuiltIn ? m_publicKey : QByteArray()));
    QCOMPARE(answerer.problems, QStringList());

    if (runs) {
        QCOMPARE(exitCode, 0); // quit at once
        QCOMPARE(answerer.titles(), QStringList { "Download succeeded!" });
        // The installer creates the marker before it writes it: wait for the words.
        QTRY_COMPARE_WITH_TIMEOUT(readAll(m_marker), QByteArray("ran\n"), 10000);
    } else {
        QCOMPARE(exitCode, StillRunning);
        QCOMPARE(answerer.titles(), QStringList { "Update not verified" });
        QCOMPARE(answerer.seen.last().icon, QMessageBox::Critical);
        // The older file holds the name "setup.sh", so the refused download had been given the
        // next free one.
        QVERIFY(answerer.seen.last().text.startsWith("setup (1).sh was not kept"));
        // Nothing is kept: neither under its name nor under a temporary one.
        QCOMPARE(snapshot(m_work), (QMap<QString, QByteArray> { { name, "an older file" } }));
        QVERIFY(!QFile::exists(m_marker));
    }
}

void tst_UpdateMagaer::unwritableTargetIsReportedOnStderr_data()
{
    QTest::addColumn<bool>("folderGone");
    QTest::addColumn<QString>("line"); // the line starts so; the file's error follows

    QTest::newRow("working folder removed") << true << "Could not open setup.sh for writing: ";
    QTest::newRow("disk refuses the bytes") << false << "Could not write setup.sh: ";
}

void tst_UpdateMagaer::unwritableTargetIsReportedOnStderr()
{
    QFETCH(bool, folderGone);
    QFETCH(QString, line);

    // The padding takes the installer well past the 64 KiB limit set below, so writing fails
    // partway. It consists of '#', which the shell reads as a comment.
    const QByteArray installer = m_installer + QByteArray(256 * 1024, '#');
    m_server->route("/update.txt", description("0.8", m_server->url("/files/setup.sh")));
    m_server->route("/files/setup.sh", installer);
    m_server->route("/files/setup.sh.sig", sign(installer, m_secretKey));

    UpdateMagaer *checker = newChecker(m_publicKey);
    DialogAnswerer answerer;
    StderrCapture captured(m_root->filePath("stderr.txt"));
    std::unique_ptr<FileSizeLimit> limit;
    // The folder is removed while it is the current directory, so creating a file by a relative
    // name has nowhere to go.
    if (folderGone)
        QVERIFY(QDir(m_work).removeRecursively());
    else
        limit = std::make_unique<FileSizeLimit>(64 * 1024);
    // Called directly, without runCheck(): no box is expected that could end a loop, and the
    // waiting macro below keeps events running.
    QVERIFY(checker->checkForUpdate());
    checker->startDownload();
    QTRY_VERIFY_WITH_TIMEOUT(captured.text().contains('\n'), 10000);
    // Both are undone before the comparisons, so that the test's own messages do not end up in the
    // captured file.
    limit.reset();
    captured.restore();

    const QByteArray text = captured.text();
    // Exactly one line: it begins with the expected text, ends with a newline and contains no
    // other.
    QVERIFY2(text.startsWith(line.toLocal8Bit()) && text.endsWith('\n') && text.count('\n') == 1,
        text.constData());
    // The 1 stands for the newline, so at least one character of the file's error must follow the
    // prefix.
    QVERIFY(text.size() > line.size() + 1);
    QCOMPARE(answerer.titles(), QStringList());
    if (!folderGone) // not even the partly written temporary file is left
        QCOMPARE(snapshot(m_work), (QMap<QString, QByteArray> {}));
}

void tst_UpdateMagaer::verifiedInstallerThatCannotStartIsShown()
{
    // Signed, but nothing that the system can run.
    const QByteArray installer("\x01\x02 not a program\n");
    m_server->route("/update.txt", description("0.8", m_server->url("/files/setup.bin")));
    m_server->route("/files/setup.bin", installer);
    // The signature is valid, so the file passes verification and the failure can come only from
    // starting it.
    m_server->route("/files/setup.bin.sig", sign(installer, m_secretKey));

    DialogAnswerer answerer;
    answerer.press("Download succeeded!", "Run");
    answerer.endAfter("Update not started");
    QCOMPARE(runCheck(newChecker(m_publicKey)), StillRunning);

    QCOMPARE(answerer.titles(), (QStringList { "Download succeeded!", "Update not started" }));
    QCOMPARE(answerer.seen.last().icon, QMessageBox::Critical);
    QVERIFY(answerer.seen.last().text.contains("setup.bin"));
    // A verified file that could not be started is kept, unlike one that failed verification.
    QCOMPARE(readAll(m_work + "/setup.bin"), installer);
}

void tst_UpdateMagaer::silentServerEndsCheck()
{
    m_server->route("/update.txt", LoopbackHttpServer::Response { 200, {}, {}, true });
    UpdateMagaer *checker = newChecker(m_publicKey);
    DialogAnswerer answerer;

    QElapsedTimer elapsed;
    elapsed.start();
    // No outer loop and no quit here: the check has to come back through its own timeout.
    QVERIFY(!checker->checkForUpdate());
    // Well before the download's far longer timeout, with room for a slow machine.
    QVERIFY2(elapsed.elapsed() < UpdateMagaer::DescriptionTimeoutMs + 20000,
        qPrintable(QString::number(elapsed.elapsed())));
    QCOMPARE(m_server->requested, QList<QByteArray> { "/update.txt" });
    QCOMPARE(answerer.titles(), QStringList());
}

void tst_UpdateMagaer::quitEndsWaitingCheck()
{
    m_server->route("/update.txt", LoopbackHttpServer::Response { 200, {}, {}, true });
    QPointer<UpdateMagaer> checker = newChecker(m_publicKey);

    // The starting values are the opposite of what is expected, so a check that never finishes
    // fails the test.
    bool returned = false;
    bool update = true;
    qint64 waited = -1;
    QTimer::singleShot(0, [&] {
        QElapsedTimer elapsed;
        elapsed.start();
        // Blocks inside the timer callback, in a nested wait. exec() below can return only after
        // this call has come back, which is why the locals captured by reference are still there.
        update = checker->checkForUpdate();
        waited = elapsed.elapsed();
        returned = true;
    });
    // Exit while the check waits for the silent server: once the server has the request.
    QTimer quitWhenAsked;
    connect(&quitWhenAsked, &QTimer::timeout, [&] {
        if (!m_server->requested.isEmpty()) {
            quitWhenAsked.stop();
            // Has to end the nested wait of the check as well as the outer loop.
            QCoreApplication::quit();
        }
    });
    quitWhenAsked.start(10);
    QTimer safety;
    connect(&safety, &QTimer::timeout, [] { QCoreApplication::exit(TimedOut); });
    safety.start(30000);
    QCOMPARE(QApplication::exec(), 0);

    QVERIFY(returned);
    QVERIFY(!update);
    // A wait shorter than the timeout shows that the quit ended the check, not the timeout.
    QVERIFY2(waited < UpdateMagaer::DescriptionTimeoutMs, qPrintable(QString::number(waited)));
}

void tst_UpdateMagaer::signingToolSignsWhatTheProgramAccepts()
{
    // Found relative to the test program, so the build has to place the tool in the neighbouring
    // folder.
    const QString tool = QCoreApplication::applicationDirPath() + "/../tools/sign_installer";
    QVERIFY2(QFileInfo(tool).isExecutable(), "sign_installer is not built");
    // Runs the tool beside the working folder and returns its exit code, or -1 if it did not
    // start, did not finish in time or crashed.
    auto run = [&](const QStringList &arguments) {
        QProcess process;
        process.setWorkingDirectory(m_root->path());
        process.start(tool, arguments);
        return process.waitForFinished() && process.exitStatus() == QProcess::NormalExit
            ? process.exitCode()
            : -1;
    };
    QCOMPARE(run({ "keygen", "secret.key", "public.key" }), 0);
    // Neither the group nor others may read the secret key file.
    QCOMPARE(QFile::permissions(m_root->filePath("secret.key"))
            & (QFileDevice::ReadGroup | QFileDevice::ReadOther),
        QFileDevice::Permissions());
    QVERIFY(run({ "keygen", "secret.key", "other.key" }) != 0); // an existing key is kept
    writeFile(m_root->filePath("setup.sh"), m_installer);
    QCOMPARE(run({ "sign", "secret.key", "setup.sh" }), 0);
    QCOMPARE(run({ "verify", "public.key", "setup.sh" }), 0);

    // The public key as the build takes it, and the signature as the server serves it.
    const QByteArray publicKey
        = InstallerVerifier::publicKeyFromHex(readAll(m_root->filePath("public.key")).trimmed());
    // Guards the rest of the test: a key that was not decoded to full length would make a later
    // refusal misleading.
    QCOMPARE(publicKey.size(), InstallerVerifier::PublicKeyBytes);
    m_server->route("/update.txt", description("0.8", m_server->url("/files/setup.sh")));
    m_server->route("/files/setup.sh", m_installer);
    m_server->route("/files/setup.sh.sig", readAll(m_root->filePath("setup.sh.sig")));

    DialogAnswerer answerer;
    answerer.press("Download succeeded!", "Run");
    // Should verification fail, the loop ends at once with StillRunning instead of waiting for the
    // 30-second limit.
    answerer.endAfter("Update not verified");
    QCOMPARE(runCheck(newChecker(publicKey)), 0);
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(m_marker), 10000);

    // The signature file from the earlier step is left as it was, so it no longer fits the changed
    // installer.
    writeFile(m_root->filePath("setup.sh"), m_installer + "tampered");
    QVERIFY(run({ "verify", "public.key", "setup.sh" }) != 0);
}

// Supplies main() with a QApplication, which the message boxes need. The moc include that follows
// is required because the Q_OBJECT class is defined in a source file, not a header.
QTEST_MAIN(tst_UpdateMagaer)
#include "tst_UpdateMagaer.moc"
