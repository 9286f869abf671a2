// Signs update installers for publishing, with an Ed25519 key pair.
//
//   sign_installer keygen <secret-key-file> <public-key-file>
//       makes a new key pair. The secret key file (readable by its owner only) is never
//       overwritten; the public key file holds the 64 hexadecimal digits that the program is
//       built with: -DUPDATE_PUBLIC_KEY=$(cat <public-key-file>).
//   sign_installer sign <secret-key-file> <file>
//       writes the detached signature of <file> to <file>.sig; publish it next to the file.
//   sign_installer verify <public-key-file> <file>
//       checks <file>.sig against <file>, as the program does before starting it.

#include <QByteArray>
#include <QFile>
#include <QString>

#include <sodium.h>

#include <cstdio>

namespace {

// Returns 1 so that a command can report and leave in one statement, `return fail(...)`; main
// hands the value on as the exit status.
int fail(const QString &message)
{
    fprintf(stderr, "sign_installer: %s\n", qPrintable(message));
    return 1;
}

// Exit status 2 tells a wrong call apart from a command that ran and failed, which gives 1.
int usage()
{
    fprintf(stderr,
        "usage: sign_installer keygen <secret-key-file> <public-key-file>\n"
        "       sign_installer sign <secret-key-file> <file>\n"
        "       sign_installer verify <public-key-file> <file>\n");
    return 2;
}

// sodium_bin2hex also writes a terminating zero, so the buffer has one byte more than the digits:
// a 32-byte key needs 65 bytes, and chop(1) leaves the 64 digits.
QByteArray toHex(const unsigned char *bytes, size_t size)
{
    QByteArray hex(int(2 * size + 1), '\0');
    sodium_bin2hex(hex.data(), size_t(hex.size()), bytes, size);
    hex.chop(1);
    return hex;
}

// Reads exactly `size` bytes written as hexadecimal digits (surrounding white space allowed).
bool readHexFile(const QString &path, unsigned char *bytes, size_t size, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("cannot read %1: %2").arg(path, file.errorString());
        return false;
    }
    QByteArray hex = file.readAll().trimmed();
    size_t length = 0;
    const char *end = nullptr;
    // With `end` passed, sodium_hex2bin stops at the first character that is not a hexadecimal
    // digit and can still return 0, so `length` and `end` must be checked too. For a 32-byte key,
    // 64 characters with an 'x' at index 10 would yield only 5 bytes and be refused. On failure
    // `bytes` may be partly filled and must not be used.
    const bool ok = hex.size() == int(2 * size)
        && sodium_hex2bin(bytes, size, hex.constData(), size_t(hex.size()), nullptr, &length, &end)
            == 0
        && length == size && end == hex.constData() + hex.size();
    // Secret keys are read through here as well, so the text is wiped whether or not it was valid;
    // `end` points into it and has to be compared before this.
    sodium_memzero(hex.data(), size_t(hex.size()));
    if (!ok)
        *error = QStringLiteral("%1 does not hold %2 hexadecimal digits").arg(path).arg(2 * size);
    return ok;
}

// Expects a file that the caller has opened. The flush brings out errors of buffered data, such as
// a full disk, while they can still be reported. A failed file stays in place; removing it is up
// to the caller.
bool writeFile(QFile &file, const QByteArray &bytes, QString *error)
{
    if (file.write(bytes) != bytes.size() || !file.flush()) {
        *error = QStringLiteral("cannot write %1: %2").arg(file.fileName(), file.errorString());
        return false;
    }
    file.close();
    return true;
}

// The secret key is stored first, so a refused or failed secret file leaves an existing public key
// file untouched.
int keygen(const QString &secretPath, const QString &publicPath)
{
    unsigned char publicKey[crypto_sign_PUBLICKEYBYTES];
    unsigned char secretKey[crypto_sign_SECRETKEYBYTES];
    crypto_sign_keypair(publicKey, secretKey);

    QString error;
    QFile secretFile(secretPath);
    // NewOnly makes the open itself fail if the file exists, so no separate check is needed.
    if (!secretFile.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
        sodium_memzero(secretKey, sizeof secretKey);
        return fail(QStringLiteral("cannot create %1 (an existing key is never replaced): %2")
                        .arg(secretPath, secretFile.errorString()));
    }
    // Done while the file is still empty, before the key text goes in.
    secretFile.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    QByteArray secretHex = toHex(secretKey, sizeof secretKey) + '\n';
    sodium_memzero(secretKey, sizeof secretKey);
    const bool secretWritten = writeFile(secretFile, secretHex, &error);
    sodium_memzero(secretHex.data(), size_t(secretHex.size()));
    if (!secretWritten) {
        // A partial file left here would make the next keygen with this path fail at NewOnly.
        secretFile.remove();
        return fail(error);
    }

    QFile publicFile(publicPath);
    // Unlike the secret file, an existing public key file is replaced. `error` is set only by
    // writeFile, so if it is empty the open failed and the message comes from publicFile.
    if (!publicFile.open(QIODevice::WriteOnly)
        || !writeFile(publicFile, toHex(publicKey, sizeof publicKey) + '\n', &error))
        return fail(error.isEmpty()
                ? QStringLiteral("cannot write %1: %2").arg(publicPath, publicFile.errorString())
                : error);
    return 0;
}

int sign(const QString &secretPath, const QString &path)
{
    unsigned char secretKey[crypto_sign_SECRETKEYBYTES];
    QString error;
    if (!readHexFile(secretPath, secretKey, sizeof secretKey, &error))
        return fail(error);

    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        // The key is already loaded, so this early return has to wipe it too.
        sodium_memzero(secretKey, sizeof secretKey);
        return fail(QStringLiteral("cannot read %1: %2").arg(path, file.errorString()));
    }
    const QByteArray data = file.readAll();
    unsigned char signature[crypto_sign_BYTES];
    // The length output is not needed: an Ed25519 signature always fills the 64 bytes of the
    // buffer.
    crypto_sign_detached(signature, nullptr,
        reinterpret_cast<const unsigned char *>(data.constData()),
        static_cast<unsigned long long>(data.size()), secretKey);
    sodium_memzero(secretKey, sizeof secretKey);

    QFile signatureFile(path + QLatin1String(".sig"));
    if (!signatureFile.open(QIODevice::WriteOnly))
        return fail(QStringLiteral("cannot write %1: %2")
                        .arg(signatureFile.fileName(), signatureFile.errorString()));
    // The signature is stored as raw bytes, not as hexadecimal digits like the keys; verify relies
    // on that size.
    if (!writeFile(signatureFile,
            QByteArray(reinterpret_cast<const char *>(signature), sizeof signature), &error))
        return fail(error);
    return 0;
}

int verify(const QString &publicPath, const QString &path)
{
    unsigned char publicKey[crypto_sign_PUBLICKEYBYTES];
    QString error;
    if (!readHexFile(publicPath, publicKey, sizeof publicKey, &error))
        return fail(error);
    QFile file(path);
    QFile signatureFile(path + QLatin1String(".sig"));
    if (!file.open(QIODevice::ReadOnly))
        return fail(QStringLiteral("cannot read %1: %2").arg(path, file.errorString()));
    if (!signatureFile.open(QIODevice::ReadOnly))
        return fail(QStringLiteral("cannot read %1: %2")
                        .arg(signatureFile.fileName(), signatureFile.errorString()));
    const QByteArray data = file.readAll();
    const QByteArray signature = signatureFile.readAll();
    // The size test must come first: crypto_sign_verify_detached takes no signature length and
    // reads 64 bytes, so a shorter file would be read past its end.
    if (signature.size() != int(crypto_sign_BYTES)
        || crypto_sign_verify_detached(
               reinterpret_cast<const unsigned char *>(signature.constData()),
               reinterpret_cast<const unsigned char *>(data.constData()),
               static_cast<unsigned long long>(data.size()), publicKey)
            != 0)
        return fail(QStringLiteral("%1: the signature does not match").arg(path));
    printf("%s: signature good\n", qPrintable(path));
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    // The program name, the command and its two paths make four; each command takes exactly two
    // paths.
    if (argc != 4)
        return usage();
    // Must run before any command uses libsodium. It returns 1 if already initialised, so only a
    // negative result is a failure.
    if (sodium_init() < 0)
        return fail(QStringLiteral("libsodium could not be initialised"));
    const QByteArray command = argv[1];
    const QString first = QString::fromLocal8Bit(argv[2]);
    const QString second = QString::fromLocal8Bit(argv[3]);
    if (command == "keygen")
        return keygen(first, second);
    if (command == "sign")
        return sign(first, second);
    if (command == "verify")
        return verify(first, second);
    return usage();
}
