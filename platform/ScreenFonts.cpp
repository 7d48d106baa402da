/*
 * Both font lists are built once, on first call, and the same cached lists are returned
 * afterwards. The face list starts from the family list and adds the default entry when no family
 * already has that name.
 */
#include "platform/ScreenFonts.h"

#include <QFontDatabase>
#include <QRegularExpression>

#include <algorithm>

namespace platform {

namespace {

void sortWithoutCase(QStringList& names) {
    std::sort(names.begin(), names.end(),
              [](const QString& a, const QString& b) { return QString::compare(a, b, Qt::CaseInsensitive) < 0; });
}

} // namespace

const QStringList& installedFontFamilies() {
    static const QStringList families = [] {
        // Strips a trailing foundry tag, so "Sans [Maker]" and "Sans" both become "Sans" and
        // removeDuplicates keeps one of them.
        static const QRegularExpression foundry(QStringLiteral(" \\[[^\\]]*\\]$"));
        QStringList names;
        for (QString family : QFontDatabase::families())
            names << family.remove(foundry);
        names.removeDuplicates();
        sortWithoutCase(names);
        return names;
    }();
    return families;
}

const QStringList& screenFonts() {
    static const QStringList fonts = [] {
        QStringList list = installedFontFamilies();
        if (!list.contains(QLatin1String(kDefaultFont)))
            list << QLatin1String(kDefaultFont);
        sortWithoutCase(list);
        return list;
    }();
    return fonts;
}

} // namespace platform
