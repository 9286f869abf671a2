#include "app/ApplicationStyle.h"

#include <QApplication>
#include <QFile>

void ApplicationStyle::install()
{
    QFile file(QStringLiteral(":/assets/style/style.qss"));
    if (!file.open(QIODevice::ReadOnly))
        return;
    const QByteArray bytes = file.readAll();
    // The byte array is NUL-terminated, so the text ends at the first NUL byte of the file.
    qApp->setStyleSheet(QString::fromUtf8(bytes.constData()));
}
