#pragma once

#include <QByteArray>
#include <QString>

// Checks that a downloaded installer carries the publisher's Ed25519 signature, so that only
// files the publisher signed are ever started.
class InstallerVerifier final
{
public:
    enum class Result { Verified, NoPublicKey, NoSignature, Unreadable, Mismatch };

    static constexpr int PublicKeyBytes = 32;
    static constexpr int SignatureBytes = 64;

    // publicKey: the publisher's 32-byte Ed25519 public key; any other size verifies nothing.
    explicit InstallerVerifier(QByteArray publicKey);

    // The key in the form the build takes and sign_installer prints: 64 hexadecimal digits.
    // Returns an empty array for anything else.
    static QByteArray publicKeyFromHex(const QByteArray &hex);

    bool hasPublicKey() const;

    // Verifies the bytes of the file as they are now on disk against a detached signature.
    Result verifyFile(const QString &path, const QByteArray &signature) const;
    Result verify(const QByteArray &data, const QByteArray &signature) const;

    static QString describe(Result result);

private:
    QByteArray m_publicKey;
};
