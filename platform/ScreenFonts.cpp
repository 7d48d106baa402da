#include "platform/ScreenFonts.h"

#include <QFontDatabase>

#include <algorithm>

namespace platform {

const QStringList& installedFontFamilies() {
    static const QStringList families = QFontDatabase::families();
    return families;
}

const QStringList& screenFonts() {
    static const QStringList fonts = [] {
        QStringList list = installedFontFamilies();
        list << QStringLiteral("Default");
        list.removeDuplicates();
        std::sort(list.begin(), list.end(), [](const QString& a, const QString& b) {
            return QString::compare(a, b, Qt::CaseInsensitive) < 0;
        });
        return list;
    }();
    return fonts;
}

} // namespace platform
