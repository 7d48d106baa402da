/*
 * Constructs the editor control, adding nothing to QScintilla's own setup.
 */
#include "platform/SyntaxMemo.h"

namespace platform {

SyntaxMemo::SyntaxMemo(QWidget* parent) : QsciScintilla(parent) {}

} // namespace platform
