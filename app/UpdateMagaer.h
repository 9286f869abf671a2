#pragma once

#include "app/InstallerVerifier.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QNetworkAccessManager>
#include <QObject>
#include <QSslError>
#include <QString>
#include <QUrl>
#include <QVector>

class QIODevice;
class QNetworkReply;

// Asks the update server whether another version is published, downloads its installer into
// the working directory and, once the publisher's signature over the downloaded file checks
// out, keeps it there and offers to start it.
//
// The update description is read from <server>/update.txt; the installer's detached Ed25519
// signature is expected at the installer's URL with ".sig" appended to its path.
class UpdateMagaer final : public QObject
{
    Q_OBJECT
public:
    // The build's update server and publisher key; tests pass their own.
    static QString defaultServerUrl();
    static QByteArray defaultPublicKey();

    // serverUrl: base address of the update server; publicKey: 32-byte Ed25519 public key.
    explicit UpdateMagaer(
        QString serverUrl = defaultServerUrl(), QByteArray publicKey = defaultPublicKey());
    ~UpdateMagaer() override;

    // Fetches the update description while events keep being processed; true when an update
    // with a usable download URL is published.
    bool checkForUpdate();
    // Starts the installer download in the background and returns at once.
    void startDownload();

    // How long the server may stay silent before a request gives up.
    static constexpr int DescriptionTimeoutMs = 5000;
    static constexpr int DownloadTimeoutMs = 30000;
    // A larger update description is not an update description.
    static constexpr qint64 MaxDescriptionBytes = 1024 * 1024;

public slots:
    void downloadFinished(QNetworkReply *reply);
    void sslErrors(QList<QSslError> errors);
    bool isHttpRedirect(QNetworkReply *reply);
    // Stores the body under exactly this name, once it matches the publisher's signature;
    // never replaces a file. Says on the standard error stream why it could not save, and
    // shows "Update not verified" (and keeps nothing) when the signature does not match.
    bool saveToDisk(QString filename, QIODevice *data);
    // The file name for the download: the URL's last segment, or "download" when that is
    // empty, hidden or not a plain name; never the name of an existing file.
    QString saveFileName(QUrl url);

private:
    static QUrl downloadUrlFrom(const QString &encoded);
    QNetworkRequest request(const QUrl &url, int timeoutMs) const;
    QByteArray takeSignature(QNetworkReply *signatureReply);
    void showNotVerified(const QString &filename, InstallerVerifier::Result result);
    void runVerified(const QString &filename, const QByteArray &signature);

    QNetworkAccessManager m_manager;
    QVector<QNetworkReply *> m_currentDownloads;
    QString m_downloadUrl;

    QString m_serverUrl;
    QByteArray m_publicKey;
    // The signature download that belongs to each installer download.
    QHash<QNetworkReply *, QNetworkReply *> m_signatureReplies;
    // The signature that the download being saved must match.
    QByteArray m_signature;
};
