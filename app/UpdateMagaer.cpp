#include "app/UpdateMagaer.h"

#include "UpdateSettings.h"
#include "app/InstallerVerifier.h"
#include "settings/DesignerLog.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QMessageBox>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryFile>

#include <cstdio>

namespace {

const QString OwnVersion = QStringLiteral("0.9");

bool isWebUrl(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    return url.isValid() && !url.isRelative() && !url.host().isEmpty()
        && (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
}

} // namespace

QString UpdateMagaer::defaultServerUrl()
{
    return QStringLiteral(UPDATE_SERVER_URL);
}

QByteArray UpdateMagaer::defaultPublicKey()
{
    return InstallerVerifier::publicKeyFromHex(QByteArray(UPDATE_PUBLIC_KEY));
}

UpdateMagaer::UpdateMagaer(QString serverUrl, QByteArray publicKey)
    : m_serverUrl(std::move(serverUrl)), m_publicKey(std::move(publicKey))
{
    // A redirect could lead anywhere; the server must name the installer's final address.
    m_manager.setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
    // Nobody owns a check once it has started; it goes when the program ends.
    if (QCoreApplication *app = QCoreApplication::instance())
        connect(app, &QCoreApplication::aboutToQuit, this, &QObject::deleteLater);
}

UpdateMagaer::~UpdateMagaer()
{
    // The manager deletes its unfinished replies in its own destructor, after this object's
    // part is gone: none of them may call back into it then.
    disconnect(&m_manager, nullptr, this, nullptr);
    const QList<QNetworkReply *> replies = m_manager.findChildren<QNetworkReply *>();
    for (QNetworkReply *reply : replies)
        disconnect(reply, nullptr, this, nullptr);
}

bool UpdateMagaer::checkForUpdate()
{
    QUrl url(m_serverUrl);
    if (!isWebUrl(url))
        return false;
    url = url.adjusted(QUrl::RemoveQuery | QUrl::RemoveFragment | QUrl::StripTrailingSlash);
    url.setPath(url.path() + QLatin1String("/update.txt"));

    QNetworkReply *reply = m_manager.get(request(url, DescriptionTimeoutMs));
    QByteArray body;
    bool tooLarge = false;
    {
        // Events keep flowing while the description arrives, so the window stays usable; a
        // request to quit the program ends the wait as well.
        QEventLoop loop;
        connect(reply, &QNetworkReply::readyRead, &loop, [&] {
            body += reply->readAll();
            if (body.size() > MaxDescriptionBytes) {
                tooLarge = true;
                reply->abort();
            }
        });
        connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        if (!reply->isFinished())
            loop.exec();
    }
    if (!reply->isFinished())
        reply->abort();
    if (!tooLarge && reply->isOpen())
        body += reply->readAll();
    const bool answered = reply->error() == QNetworkReply::NoError && !isHttpRedirect(reply);
    reply->deleteLater();

    if (tooLarge) {
        qCDebug(lcDesigner) << "update description larger than" << MaxDescriptionBytes
                            << "bytes ignored";
        return false;
    }
    qCDebug(lcDesigner) << body;
    if (!answered)
        return false;

    const QJsonObject description = QJsonDocument::fromJson(body).object();
    const QJsonValue version = description.value(QLatin1String("version"));
    const QJsonValue downloadUrl = description.value(QLatin1String("url"));
    if (!version.isString() || version.toString() == OwnVersion)
        return false;
    if (!downloadUrl.isString() || !downloadUrlFrom(downloadUrl.toString()).isValid())
        return false;

    connect(&m_manager, &QNetworkAccessManager::finished, this, &UpdateMagaer::downloadFinished,
        Qt::UniqueConnection);
    m_downloadUrl = downloadUrl.toString();
    return true;
}

void UpdateMagaer::startDownload()
{
    const QUrl url = downloadUrlFrom(m_downloadUrl);
    if (!url.isValid())
        return;
    QNetworkReply *reply = m_manager.get(request(url, DownloadTimeoutMs));
    connect(reply, &QNetworkReply::sslErrors, this, &UpdateMagaer::sslErrors);
    m_currentDownloads.append(reply);

    QUrl signatureUrl = url;
    QString path = url.path(QUrl::FullyEncoded);
    if (path.isEmpty())
        path = QStringLiteral("/");
    signatureUrl.setPath(path + QLatin1String(".sig"), QUrl::TolerantMode);
    QNetworkReply *signatureReply = m_manager.get(request(signatureUrl, DownloadTimeoutMs));
    connect(signatureReply, &QNetworkReply::readyRead, this, [signatureReply] {
        if (signatureReply->bytesAvailable() > InstallerVerifier::SignatureBytes)
            signatureReply->abort();
    });
    m_signatureReplies.insert(reply, signatureReply);
}

void UpdateMagaer::downloadFinished(QNetworkReply *reply)
{
    // The manager announces every reply; the description and the signatures are read where
    // they are requested.
    if (!m_currentDownloads.contains(reply))
        return;
    QNetworkReply *signatureReply = m_signatureReplies.take(reply);
    const QUrl url = reply->url();
    const QString encodedUrl = QString::fromLatin1(url.toEncoded());

    if (reply->error() != QNetworkReply::NoError) {
        QMessageBox::critical(nullptr, QStringLiteral("Download of failed"),
            QStringLiteral("Url = ") + encodedUrl + QStringLiteral(" Error:")
                + reply->errorString(),
            QMessageBox::Ok);
    } else if (isHttpRedirect(reply)) {
        QMessageBox::critical(nullptr, QStringLiteral("Server error!"),
            QStringLiteral("Request was redirected.\n"), QMessageBox::Ok);
    } else {
        const QString filename = saveFileName(url);
        const QByteArray signature = takeSignature(signatureReply);
        m_signature = signature;
        if (saveToDisk(filename, reply)) {
            QMessageBox box(QMessageBox::Information, QStringLiteral("Download succeeded!"),
                QStringLiteral("Download of ") + encodedUrl
                    + QStringLiteral(" succeeded (saved to ") + filename + QStringLiteral(")"),
                QMessageBox::NoButton, nullptr);
            QPushButton *run = box.addButton(QStringLiteral("Run"), QMessageBox::AcceptRole);
            box.addButton(QStringLiteral("Close"), QMessageBox::RejectRole);
            box.setDefaultButton(run);
            box.exec();
            if (box.clickedButton() == run)
                runVerified(filename, signature);
        }
    }

    m_currentDownloads.removeAll(reply);
    reply->deleteLater();
    if (signatureReply)
        signatureReply->deleteLater();
}

void UpdateMagaer::sslErrors(QList<QSslError> errors)
{
    for (const QSslError &error : errors)
        QMessageBox::critical(
            nullptr, QStringLiteral("SSL error"), error.errorString(), QMessageBox::Ok);
}

bool UpdateMagaer::isHttpRedirect(QNetworkReply *reply)
{
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    return status == 301 || status == 302 || status == 303 || status == 305 || status == 307
        || status == 308;
}

bool UpdateMagaer::saveToDisk(QString filename, QIODevice *data)
{
    // Nothing gets the final name before its signature checks out: the body goes to a new
    // file of its own in the working directory (created exclusively, readable and writable
    // by the user only), is verified there and only then renamed.
    QTemporaryFile file(QDir::current().filePath(QStringLiteral("download-XXXXXX.part")));
    if (!file.open()) {
        fprintf(stderr, "Could not open %s for writing: %s\n", qPrintable(filename),
            qPrintable(file.errorString()));
        return false;
    }
    const QByteArray bytes = data->readAll();
    if (file.write(bytes) != bytes.size() || !file.flush()) {
        // A short file must not pass for a finished download.
        fprintf(stderr, "Could not write %s: %s\n", qPrintable(filename),
            qPrintable(file.errorString()));
        return false;
    }
    file.seek(0);
    const QByteArray written = file.readAll();
    const InstallerVerifier::Result result = file.error() == QFileDevice::NoError
        ? InstallerVerifier(m_publicKey).verify(written, m_signature)
        : InstallerVerifier::Result::Unreadable;
    if (result != InstallerVerifier::Result::Verified) {
        showNotVerified(filename, result);
        return false;
    }
    // The rename never replaces a file that has taken the name in the meantime.
    if (!file.rename(filename)) {
        fprintf(stderr, "Could not save %s: %s\n", qPrintable(filename),
            qPrintable(file.errorString()));
        return false;
    }
    file.setAutoRemove(false);
    return true;
}

QString UpdateMagaer::saveFileName(QUrl url)
{
    // Only the last segment names the file, and only if it names a plain, visible file
    // right here.
    const QString segment = url.path(QUrl::FullyEncoded).section(QLatin1Char('/'), -1);
    QString name = QUrl::fromPercentEncoding(segment.toLatin1());
    if (name.isEmpty() || name.startsWith(QLatin1Char('.')) || name.contains(QLatin1Char('/'))
        || name.contains(QLatin1Char('\\')) || name.contains(QLatin1Char(':'))
        || name.contains(QChar(0)))
        name = QStringLiteral("download");

    // An existing file of that name (or a symbolic link, even a dangling one) is kept: the
    // download takes the first free name with " (1)", " (2)" ... before the suffix.
    const QFileInfo wanted(name);
    const QString base = wanted.completeBaseName();
    const QString suffix = wanted.suffix().isEmpty() ? QString() : "." + wanted.suffix();
    for (int number = 1; QFileInfo(name).exists() || QFileInfo(name).isSymLink(); ++number)
        name = QStringLiteral("%1 (%2)%3").arg(base).arg(number).arg(suffix);
    return name;
}

QUrl UpdateMagaer::downloadUrlFrom(const QString &encoded)
{
    const QByteArray bytes = encoded.toLatin1();
    if (QString::fromLatin1(bytes) != encoded)
        return QUrl();
    const QUrl url = QUrl::fromEncoded(bytes, QUrl::TolerantMode);
    return isWebUrl(url) ? url : QUrl();
}

QNetworkRequest UpdateMagaer::request(const QUrl &url, int timeoutMs) const
{
    QNetworkRequest request(url);
    request.setAttribute(
        QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    // Gives up when the server sends nothing for this long, so a silent server cannot hold
    // the program.
    request.setTransferTimeout(timeoutMs);
    return request;
}

QByteArray UpdateMagaer::takeSignature(QNetworkReply *signatureReply)
{
    if (!signatureReply)
        return QByteArray();
    if (!signatureReply->isFinished()) {
        QEventLoop loop;
        connect(signatureReply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        loop.exec();
        if (!signatureReply->isFinished())
            signatureReply->abort();
    }
    if (signatureReply->error() != QNetworkReply::NoError || isHttpRedirect(signatureReply))
        return QByteArray();
    const QByteArray signature = signatureReply->read(InstallerVerifier::SignatureBytes + 1);
    return signature.size() == InstallerVerifier::SignatureBytes ? signature : QByteArray();
}

void UpdateMagaer::showNotVerified(const QString &filename, InstallerVerifier::Result result)
{
    QMessageBox::critical(nullptr, QStringLiteral("Update not verified"),
        QStringLiteral("%1 was not kept: it could not be verified as "
                       "coming from the publisher.\n%2")
            .arg(filename, InstallerVerifier::describe(result)),
        QMessageBox::Ok);
}

void UpdateMagaer::runVerified(const QString &filename, const QByteArray &signature)
{
    // Started by its full path, so that no program of the same name elsewhere is run instead.
    const QString path = QFileInfo(filename).absoluteFilePath();
    // Checked again: the file has lain in the working directory while the user decided.
    const InstallerVerifier::Result result
        = InstallerVerifier(m_publicKey).verifyFile(path, signature);
    if (result != InstallerVerifier::Result::Verified) {
        QMessageBox::critical(nullptr, QStringLiteral("Update not verified"),
            QStringLiteral("%1 was not started: it could not be verified as "
                           "coming from the publisher.\n%2")
                .arg(filename, InstallerVerifier::describe(result)),
            QMessageBox::Ok);
        return;
    }
    QFile::setPermissions(
        path, QFile::permissions(path) | QFileDevice::ExeOwner | QFileDevice::ExeUser);
    if (QProcess::startDetached(path, QStringList())) {
        QCoreApplication::quit();
        return;
    }
    QMessageBox::critical(nullptr, QStringLiteral("Update not started"),
        QStringLiteral("The verified installer %1 could not be started.").arg(filename),
        QMessageBox::Ok);
}
