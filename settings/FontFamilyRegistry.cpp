#include "settings/FontFamilyRegistry.h"

#include "settings/DesignerLog.h"

#include <QDebug>
#include <QDir>
#include <QFontDatabase>

namespace {
bool registered = false;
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

QStringList FontFamilyRegistry::families()
{
    return familyList();
}

void FontFamilyRegistry::registerFontsIn(const QString &folder)
{
    QStringList &families = familyList();
    const QDir dir(folder);
    const QStringList files = dir.entryList(QDir::Files, QDir::Unsorted);
    for (const QString &file : files) {
        const int id = QFontDatabase::addApplicationFont(dir.filePath(file));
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
