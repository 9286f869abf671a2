/*
 * Checks detached Ed25519 signatures over bytes or whole files with libsodium and puts the outcome
 * into words. verifyFile() reads the file into memory and hands it to verify(), which does the
 * cryptographic check; both test the key before the signature's size, so they report the same
 * problem first. A key given as hexadecimal text comes in through publicKeyFromHex(), whose empty
 * array for bad input later shows up as NoPublicKey.
 */
#include "app/InstallerVerifier.h"

#include <QFile>

#include <sodium.h>

// The header states both sizes as plain numbers; the build stops here if the library's differ.
static_assert(InstallerVerifier::PublicKeyBytes == crypto_sign_PUBLICKEYBYTES, "Ed25519 key size");
static_assert(InstallerVerifier::SignatureBytes == crypto_sign_BYTES, "Ed25519 signature size");

InstallerVerifier::InstallerVerifier(QByteArray publicKey) : m_publicKey(std::move(publicKey))
{
}

QByteArray InstallerVerifier::publicKeyFromHex(const QByteArray &hex)
{
    if (hex.size() != 2 * PublicKeyBytes)
        return QByteArray();
    QByteArray key(PublicKeyBytes, '\0');
    size_t length = 0;
    const char *end = nullptr;
    // With no characters to ignore, decoding stops at the first one that is not a digit: a space
    // at index 10 gives a length of 5 and an `end` short of the text's end, so both are checked.
    if (sodium_hex2bin(reinterpret_cast<unsigned char *>(key.data()), size_t(key.size()),
            hex.constData(), size_t(hex.size()), nullptr, &length, &end)
            != 0
        || length != size_t(PublicKeyBytes) || end != hex.constData() + hex.size())
        return QByteArray();
    return key;
}

bool InstallerVerifier::hasPublicKey() const
{
    return m_publicKey.size() == PublicKeyBytes;
}

InstallerVerifier::Result InstallerVerifier::verifyFile(
    const QString &path, const QByteArray &signature) const
{
    if (!hasPublicKey())
        return Result::NoPublicKey;
    if (signature.size() != SignatureBytes)
        return Result::NoSignature;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return Result::Unreadable;
    const QByteArray data = file.readAll();
    // readAll() returns what it got before an error; without this test a partial read would count
    // as a Mismatch.
    if (file.error() != QFileDevice::NoError)
        return Result::Unreadable;
    return verify(data, signature);
}

InstallerVerifier::Result InstallerVerifier::verify(
    const QByteArray &data, const QByteArray &signature) const
{
    if (!hasPublicKey())
        return Result::NoPublicKey;
    if (signature.size() != SignatureBytes)
        return Result::NoSignature;
    // A repeated call returns 1, which is fine; a negative result means that nothing can be
    // checked, so the data does not pass.
    if (sodium_init() < 0)
        return Result::Mismatch;
    // The call takes no length for the signature or the key: the size tests above keep it within
    // both arrays.
    const int rc = crypto_sign_verify_detached(
        reinterpret_cast<const unsigned char *>(signature.constData()),
        reinterpret_cast<const unsigned char *>(data.constData()),
        static_cast<unsigned long long>(data.size()),
        reinterpret_cast<const unsigned char *>(m_publicKey.constData()));
    return rc == 0 ? Result::Verified : Result::Mismatch;
}

QString InstallerVerifier::describe(Result result)
{
    switch (result) {
    case Result::Verified:
        return QStringLiteral("The publisher's signature matches.");
    case Result::NoPublicKey:
        return QStringLiteral("This program has no publisher key to check downloads with.");
    case Result::NoSignature:
        return QStringLiteral("No valid signature could be downloaded for it.");
    case Result::Unreadable:
        return QStringLiteral("The downloaded file could not be read back.");
    case Result::Mismatch:
        return QStringLiteral("Its signature does not match the publisher's key.");
    }
    return QString();
}
