#include "settings/FontFamilyRegistry.h"

#include "settings/DesignerLog.h"

#include <QDebug>
#include <QDir>
#include <QFontDatabase>
#include <QResource>

namespace {
bool registered = false;

// Registers one font file. A font stored uncompressed in the program's resources is read
// where it lies (the bundle stays in memory for the whole process) instead of being copied.
int addFont(const QString &path)
{
    const QResource resource(path);
    if (resource.isValid() && resource.compressionAlgorithm() == QResource::NoCompression) {
        return QFontDatabase::addApplicationFontFromData(QByteArray::fromRawData(
            reinterpret_cast<const char *>(resource.data()), int(resource.size())));
    }
    return QFontDatabase::addApplicationFont(path);
}
}

void FontFamilyRegistry::registerFonts()
{
    if (!registered) {
        registered = true;
        // The toolkit reads the system's fonts first. Added to a database it has not read yet,
        // every font would be read twice: the first widget's font makes it start over and
        // register the application fonts once more.
        const QFontDatabase systemFonts;
        Q_UNUSED(systemFonts)
        // Compiled-in fonts first; users add their own by dropping files into ./fonts/.
        registerFontsIn(QStringLiteral(":/assets/fonts/"));
        registerFontsIn(QStringLiteral("./fonts/"));
    }
    qCDebug(lcDesigner).noquote() << familyList();
}

void FontFamilyRegistry::ensureRegistered()
{
    if (!registered)
        registerFonts();
}

QStringList FontFamilyRegistry::families()
{
    ensureRegistered();
    return familyList();
}

void FontFamilyRegistry::registerFontsIn(const QString &folder)
{
    QStringList &families = familyList();
    const QDir dir(folder);
    const QStringList files = dir.entryList(QDir::Files, QDir::Unsorted);
    for (const QString &file : files) {
        const int id = addFont(dir.filePath(file));
        const QStringList found = QFontDatabase::applicationFontFamilies(id);
        for (const QString &family : found) {
            if (!families.contains(family, Qt::CaseSensitive))
                families.append(family);
        }
    }
}

QStringList &FontFamilyRegistry::familyList()
{
    static QStringList families;
    return families;
}
