#pragma once

// What the fuzz targets share: one application object, made before the first input.

#include <QApplication>
#include <QByteArray>
#include <QLoggingCategory>

#include <cstdint>
#include <cstdlib>

namespace FuzzSupport {

// Headless, quiet and with one QApplication for the whole run.
inline void startApplication()
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // The program's debug lines would be most of the run's time.
    QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false\nqt.*=false"));
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &, const QString &) {
        if (type == QtFatalMsg)
            std::abort();
    });
    static int argc = 1;
    static char name[] = "fuzz";
    static char *argv[] = { name, nullptr };
    // Never destroyed: what it holds stays reachable, so the leak check at the end of a run
    // reports only what an input left behind.
    static QApplication *application = new QApplication(argc, argv);
    Q_UNUSED(application);
}

inline QByteArray bytes(const uint8_t *data, size_t size)
{
    return QByteArray(reinterpret_cast<const char *>(data), int(size));
}

}
