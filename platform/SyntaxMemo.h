#pragma once

#include <Qsci/qsciscintilla.h>

namespace platform {

// The one editor control of Quillomatic, over QScintilla. The buffer holds
// LF line breaks only; positions handed in and out count characters, with a
// line break as one.
class SyntaxMemo : public QsciScintilla {
    Q_OBJECT
public:
    explicit SyntaxMemo(QWidget* parent = nullptr);
};

} // namespace platform
