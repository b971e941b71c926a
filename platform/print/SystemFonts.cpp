#include "platform/print/SystemFonts.h"

#include "platform/text/Cp1252.h"

#include <QFont>
#include <QFontDatabase>
#include <QStringList>

#include <set>

namespace platform {

std::vector<std::string> systemFontFamilies()
{
    std::vector<std::string> families;
    std::set<QString> seen;
    for (const QString& listed : QFontDatabase::families()) {
        if (QFontDatabase::isPrivateFamily(listed))
            continue;
        // Qt names a family that comes from several foundries "Family [Foundry]"; the plain name
        // is what a program sets and what matches.
        QString family = listed;
        const qsizetype bracket = family.indexOf(QLatin1String(" ["));
        if (bracket > 0 && family.endsWith(QLatin1Char(']')))
            family.truncate(bracket);
        if (seen.insert(family.toCaseFolded()).second)
            families.push_back(toCp1252(family));
    }
    return families;
}

void substituteMissingFixedPitchFamilies()
{
    // Qt tries a family's substitutes only when the family itself is not installed, and adds a
    // substitute a family has already only once.
    for (const char* family : kFixedPitchFamilies)
        QFont::insertSubstitution(QString::fromLatin1(family), QString::fromLatin1(kFixedPitchSubstitute));
}

} // namespace platform
