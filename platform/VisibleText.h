#pragma once

#include <QString>
#include <QStyledItemDelegate>

namespace platform {

// A name as the windows show it: control characters and invisible format
// characters (a right-to-left override, a zero-width joiner ...) are each
// shown as U+FFFD, so that no name can hide a part of itself or turn the
// text after it around. keepLineBreaks leaves LF alone, for texts made of
// several lines.
QString visibleText(const QString& text, bool keepLineBreaks = false);
// Whether the name holds invisible format characters.
bool holdsInvisibleCharacters(const QString& name);

// Shows the items of a list or tree of names (files, folders, project
// members) as visibleText shows them; what the items hold is unchanged.
class VisibleTextDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QString displayText(const QVariant& value, const QLocale& locale) const override;
};

} // namespace platform
