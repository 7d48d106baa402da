/*
 * Replaces each control character, and each invisible format, line or paragraph separator
 * character, with one U+FFFD, so a shown name keeps every character visible.
 * holdsInvisibleCharacters uses the same invisible test but ignores control characters. The
 * delegate passes each item's display text through visibleText.
 */
#include "platform/VisibleText.h"

#include <QList>

#include <algorithm>

namespace platform {

namespace {

bool invisible(char32_t c) {
    switch (QChar::category(c)) {
    case QChar::Other_Format:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph:
        return true;
    default:
        return false;
    }
}

} // namespace

QString visibleText(const QString& text, bool keepLineBreaks) {
    QString shown;
    shown.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        char32_t c = text[i].unicode();
        // A surrogate pair is decoded into one code point, so its category is checked and it
        // becomes a single U+FFFD; a lone surrogate is checked as it stands.
        const bool pair = text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate();
        if (pair)
            c = QChar::surrogateToUcs4(text[i], text[i + 1]);
        if ((QChar::category(c) == QChar::Other_Control && !(keepLineBreaks && c == U'\n')) || invisible(c))
            shown += QChar::ReplacementCharacter;
        else
            shown += QStringView(text).mid(i, pair ? 2 : 1);
        // Skips the low surrogate already taken with its pair.
        i += pair ? 1 : 0;
    }
    return shown;
}

bool holdsInvisibleCharacters(const QString& name) {
    const QList<uint> points = name.toUcs4();
    return std::any_of(points.cbegin(), points.cend(), [](uint c) { return invisible(c); });
}

QString VisibleTextDelegate::displayText(const QVariant& value, const QLocale& locale) const {
    return visibleText(QStyledItemDelegate::displayText(value, locale));
}

} // namespace platform
