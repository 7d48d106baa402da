/*
 * Makes a SyntaxMemo readable to assistive technology. factory builds this object only for
 * SyntaxMemo widgets, and interface_cast hands out its text interface. Every text, caret,
 * selection and geometry query goes straight to the memo's own methods, in the memo's character
 * positions. One selection at most is reported, as index 0, and no text attributes are given.
 */
#include "editor/MemoAccessible.h"

#include "editor/SyntaxMemo.h"

namespace editor {

MemoAccessible::MemoAccessible(SyntaxMemo* memo) : QAccessibleWidget(memo, QAccessible::EditableText) {}

QAccessibleInterface* MemoAccessible::factory(const QString& className, QObject* object) {
    // The class name is checked first, so qobject_cast runs only for objects that claim to be a
    // SyntaxMemo; any other object gets null, so Qt falls back to its other factories.
    if (className == QLatin1String(SyntaxMemo::staticMetaObject.className()))
        if (auto* memo = qobject_cast<SyntaxMemo*>(object))
            return new MemoAccessible(memo);
    return nullptr;
}

SyntaxMemo* MemoAccessible::memo() const {
    // The static_cast holds because the constructor only ever takes a SyntaxMemo.
    return static_cast<SyntaxMemo*>(widget());
}

void* MemoAccessible::interface_cast(QAccessible::InterfaceType type) {
    if (type == QAccessible::TextInterface)
        return static_cast<QAccessibleTextInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
}

QString MemoAccessible::text(QAccessible::Text t) const {
    if (t == QAccessible::Value)
        return memo()->text();
    return QAccessibleWidget::text(t);
}

void MemoAccessible::selection(int selectionIndex, int* startOffset, int* endOffset) const {
    *startOffset = *endOffset = 0;
    // For any index but 0, or with nothing selected, both offsets stay 0: selection(1, …) gives
    // 0..0.
    if (selectionIndex != 0 || memo()->selectionLength() == 0)
        return;
    *startOffset = memo()->selectionStart();
    *endOffset = *startOffset + memo()->selectionLength();
}

int MemoAccessible::selectionCount() const {
    return memo()->selectionLength() > 0 ? 1 : 0;
}

void MemoAccessible::addSelection(int startOffset, int endOffset) {
    setSelection(0, startOffset, endOffset);
}

void MemoAccessible::removeSelection(int selectionIndex) {
    // Moving the caret to where it already stands drops the selection and leaves the caret where
    // it was.
    if (selectionIndex == 0)
        memo()->setCaretPosition(memo()->caretPosition());
}

void MemoAccessible::setSelection(int selectionIndex, int startOffset, int endOffset) {
    if (selectionIndex == 0)
        memo()->selectRange(startOffset, endOffset - startOffset);
}

int MemoAccessible::cursorPosition() const {
    return memo()->caretPosition();
}

void MemoAccessible::setCursorPosition(int position) {
    memo()->setCaretPosition(position);
}

QString MemoAccessible::text(int startOffset, int endOffset) const {
    return memo()->textRange(startOffset, endOffset - startOffset);
}

int MemoAccessible::characterCount() const {
    return memo()->textLength();
}

QRect MemoAccessible::characterRect(int offset) const {
    return memo()->characterRect(offset);
}

int MemoAccessible::offsetAtPoint(const QPoint& point) const {
    // The point comes in screen coordinates; offsetAt takes viewport coordinates.
    return memo()->offsetAt(memo()->viewport()->mapFromGlobal(point));
}

void MemoAccessible::scrollToSubstring(int startIndex, int endIndex) {
    memo()->scrollToRange(startIndex, endIndex);
}

QString MemoAccessible::attributes(int offset, int* startOffset, int* endOffset) const {
    *startOffset = *endOffset = offset;
    return QString();
}

} // namespace editor
