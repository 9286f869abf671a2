// Reads or offers the system clipboard under one format, for tests that drive
// running copies of the program from outside.
//
//   clipboard_probe read FORMAT TIMEOUT_MS
//       waits until the clipboard offers FORMAT, writes its bytes to standard
//       output and exits with 0; exits with 1 when the format did not appear
//       within the time.
//   clipboard_probe offer FORMAT LIFETIME_MS
//       puts the bytes read from standard input on the clipboard under FORMAT,
//       writes the line "offered", then the line "served" every time another
//       program takes them; ends after the lifetime, or with the line "taken
//       over" when another program takes the clipboard over.

#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QMimeData>
#include <QTimer>

#include <cstdio>

namespace {
void writeLine(const char *line)
{
    std::fputs(line, stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

// Reports every delivery of its one format.
class AnnouncingMimeData final : public QMimeData
{
public:
    AnnouncingMimeData(const QString &format, const QByteArray &bytes)
        : m_format(format), m_bytes(bytes)
    {
    }

    QStringList formats() const override { return { m_format }; }
    bool hasFormat(const QString &format) const override { return format == m_format; }

protected:
    QVariant retrieveData(const QString &format, QVariant::Type) const override
    {
        if (format != m_format)
            return QVariant();
        writeLine("served");
        return m_bytes;
    }

private:
    QString m_format;
    QByteArray m_bytes;
};

int read(const QString &format, int timeoutMs)
{
    QClipboard *clipboard = QGuiApplication::clipboard();
    int result = 1;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        const QMimeData *data = clipboard->mimeData(QClipboard::Clipboard);
        if (!data || !data->hasFormat(format))
            return;
        const QByteArray bytes = data->data(format);
        std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
        std::fflush(stdout);
        result = 0;
        QCoreApplication::quit();
    });
    poll.start(50);
    QTimer::singleShot(timeoutMs, [] { QCoreApplication::quit(); });
    QGuiApplication::exec();
    return result;
}

int offer(const QString &format, int lifetimeMs)
{
    QFile input;
    if (!input.open(stdin, QIODevice::ReadOnly))
        return 2;
    const QByteArray bytes = input.readAll();
    QClipboard *clipboard = QGuiApplication::clipboard();
    clipboard->setMimeData(new AnnouncingMimeData(format, bytes), QClipboard::Clipboard);
    QObject::connect(clipboard, &QClipboard::dataChanged, [clipboard] {
        if (!clipboard->ownsClipboard()) {
            writeLine("taken over");
            QCoreApplication::quit();
        }
    });
    writeLine("offered");
    QTimer::singleShot(lifetimeMs, [] { QCoreApplication::quit(); });
    return QGuiApplication::exec();
}
} // namespace

int main(int argc, char *argv[])
{
    QGuiApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    bool ok = arguments.size() == 4;
    const int milliseconds = ok ? arguments.at(3).toInt(&ok) : 0;
    if (!ok || milliseconds <= 0) {
        std::fputs("usage: clipboard_probe read|offer FORMAT MILLISECONDS\n", stderr);
        return 2;
    }
    if (arguments.at(1) == QLatin1String("read"))
        return read(arguments.at(2), milliseconds);
    if (arguments.at(1) == QLatin1String("offer"))
        return offer(arguments.at(2), milliseconds);
    std::fputs("usage: clipboard_probe read|offer FORMAT MILLISECONDS\n", stderr);
    return 2;
}
