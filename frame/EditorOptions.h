#pragma once

#include "frame/HtmlStyles.h"

#include <QDialog>

class HtmlLexer;
class QCheckBox;
class QListWidget;
class QPushButton;
class QSpinBox;
class QTabWidget;

namespace editor {
class SyntaxMemo;
}

// What the Editor Options dialog edits.
struct EditorOptions {
    int tabWidth = 4;
    bool autoIndent = true;
    bool wordWrap = false;
    int rightMargin = 80; // column of the margin line; 0 for none
    HtmlStyles styles = defaultHtmlStyles();
    bool operator==(const EditorOptions&) const = default;
};

EditorOptions readEditorOptions(const editor::SyntaxMemo& editor, const HtmlLexer& lexer);
void applyEditorOptions(const EditorOptions& options, editor::SyntaxMemo& editor, HtmlLexer& lexer);

// The Editor Options dialog: a page of editor settings and a page with the
// appearance of each highlighting class, previewed on a sample page.
// Colours are chosen through platform::Ui.
class TFormEditorOptions : public QDialog {
    Q_OBJECT
public:
    explicit TFormEditorOptions(const EditorOptions& options, QWidget* parent = nullptr);

    // The settings as the controls show them now.
    EditorOptions options() const;

    QTabWidget* PageControl;
    QSpinBox* TabWidth;
    QCheckBox* AutoIndent;
    QCheckBox* WordWrap;
    QSpinBox* RightMargin;
    QListWidget* ClassList;
    QPushButton* ButtonTextColor;
    QPushButton* ButtonBackColor;
    QCheckBox* CheckBold;
    QCheckBox* CheckItalic;
    editor::SyntaxMemo* Preview;

private:
    void ClassListChange();
    void ButtonTextColorClick();
    void ButtonBackColorClick();
    void FontStyleClick();
    HtmlClassStyle& selectedStyle();
    void showStyles();

    HtmlStyles styles_;
    HtmlLexer* previewLexer_;
};
