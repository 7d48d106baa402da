/*
 * Reads the editor's and lexer's settings into an EditorOptions value, writes such a value back,
 * and builds the Editor Options dialog that edits a copy of one. The dialog keeps its own copy of
 * the highlighting styles in styles_. The class list picks one entry of that copy, and the colour
 * buttons and the bold and italic boxes change that entry. showStyles then refreshes those
 * controls and gives the whole copy to a separate preview lexer over a fixed sample page. The
 * dialog never touches the real editor: options() gathers the controls and the edited styles, and
 * a caller hands that value to applyEditorOptions.
 */
#include "frame/EditorOptions.h"

#include "frame/HtmlLexer.h"
#include "editor/SyntaxMemo.h"
#include "platform/Named.h"
#include "platform/Ui.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// A page that shows every class at least once.
const char kSample[] =
    "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.0 Final//EN\">\n"
    "<!-- Sample page -->\n"
    "<HTML>\n<HEAD>\n<TITLE>Sample &amp; more</TITLE>\n"
    "<STYLE>\n<!--\nH1 { color: red; font-size: 12pt; }\n-->\n</STYLE>\n"
    "<SCRIPT language=\"JavaScript\">\n<!--Hide Script\n"
    "function LoadFunctions() {\n  var n = 10; alert(\"Hello \" + 'world');\n}\n"
    "//End Script-->\n</SCRIPT>\n</HEAD>\n"
    "<BODY onLoad=\"LoadFunctions()\">\n"
    "<A href=\"index.html\">Home</A> <IMG src=\"logo.gif\" width=32>\n"
    "<TABLE border=1><TR><TD>Cell</TD></TR></TABLE>\n"
    "<% Response.Write(\"asp\") %> <CFOUTPUT>#name#</CFOUTPUT>\n"
    "</BODY>\n</HTML>\n";

// The colour inside a black and a white ring, so that its edge shows on
// any button whatever the colour (white on a white button, black on a dark
// one).
QIcon swatch(const QColor& colour) {
    // The 16 by 16 pixmap starts black. adjusted(1, 1, -1, -1) paints a 14 by 14 white square at
    // (1, 1), and adjusted(2, 2, -2, -2) fills a 12 by 12 square at (2, 2) with the colour. That
    // leaves a one-pixel black ring outside a one-pixel white ring.
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::black);
    QPainter painter(&pixmap);
    painter.fillRect(pixmap.rect().adjusted(1, 1, -1, -1), Qt::white);
    painter.fillRect(pixmap.rect().adjusted(2, 2, -2, -2), colour);
    return QIcon(pixmap);
}

} // namespace

EditorOptions readEditorOptions(const editor::SyntaxMemo& editor, const HtmlLexer& lexer) {
    EditorOptions o;
    o.tabWidth = editor.tabWidth();
    o.autoIndent = editor.autoIndent();
    // Every wrap mode other than WrapNone counts as wrapping, and applyEditorOptions writes
    // WrapWord back, so reading and then applying turns any other wrap mode into word wrap.
    o.wordWrap = editor.wrapMode() != QsciScintilla::WrapNone;
    o.rightMargin = editor.rightMargin();
    o.styles = lexer.styles();
    return o;
}

void applyEditorOptions(const EditorOptions& o, editor::SyntaxMemo& editor, HtmlLexer& lexer) {
    editor.setTabWidth(o.tabWidth);
    editor.setAutoIndent(o.autoIndent);
    editor.setWrapMode(o.wordWrap ? QsciScintilla::WrapWord : QsciScintilla::WrapNone);
    editor.setRightMargin(o.rightMargin);
    lexer.setStyles(o.styles);
}

TFormEditorOptions::TFormEditorOptions(const EditorOptions& options, QWidget* parent)
    : QDialog(parent), styles_(options.styles) {
    setObjectName(QStringLiteral("FormEditorOptions"));
    setWindowTitle(QStringLiteral("Editor Options"));

    PageControl = new QTabWidget(this);
    PageControl->setObjectName(QStringLiteral("PageControl"));

    auto* optionsPage = new QWidget;
    optionsPage->setObjectName(QStringLiteral("TabOptions"));
    TabWidth = new QSpinBox(optionsPage);
    TabWidth->setObjectName(QStringLiteral("TabWidth"));
    // QSpinBox clamps setValue to its range, so a stored tab width outside 1 to 16 is shown as the
    // nearest end.
    TabWidth->setRange(1, 16);
    TabWidth->setValue(options.tabWidth);
    RightMargin = new QSpinBox(optionsPage);
    RightMargin->setObjectName(QStringLiteral("RightMargin"));
    RightMargin->setRange(0, 250);
    // The special text replaces the minimum value 0, so a right margin of 0 reads "None" and
    // matches EditorOptions' "0 for none".
    RightMargin->setSpecialValueText(QStringLiteral("None"));
    RightMargin->setValue(options.rightMargin);
    AutoIndent = new QCheckBox(QStringLiteral("&Auto indent"), optionsPage);
    AutoIndent->setObjectName(QStringLiteral("AutoIndent"));
    AutoIndent->setChecked(options.autoIndent);
    WordWrap = new QCheckBox(QStringLiteral("&Word wrap"), optionsPage);
    WordWrap->setObjectName(QStringLiteral("WordWrap"));
    WordWrap->setChecked(options.wordWrap);
    auto* form = new QFormLayout(optionsPage);
    form->addRow(QStringLiteral("&Tab width:"), TabWidth);
    form->addRow(QStringLiteral("&Right margin at column:"), RightMargin);
    form->addRow(AutoIndent);
    form->addRow(WordWrap);
    // The labels that addRow made from the strings are set to plain text, so their captions are
    // never read as rich text.
    for (QLabel* label : optionsPage->findChildren<QLabel*>())
        label->setTextFormat(Qt::PlainText);
    PageControl->addTab(optionsPage, QStringLiteral("Options"));

    auto* highlightPage = new QWidget;
    highlightPage->setObjectName(QStringLiteral("TabHighlighting"));
    ClassList = new QListWidget(highlightPage);
    ClassList->setObjectName(QStringLiteral("ClassList"));
    // The rows follow HtmlClass order from 0, so a row number indexes styles_ directly, which
    // selectedStyle relies on.
    for (int i = 0; i < HtmlClassCount; ++i)
        ClassList->addItem(htmlClassName(HtmlClass(i)));
    ButtonTextColor = new QPushButton(QStringLiteral("&Text Color..."), highlightPage);
    ButtonTextColor->setObjectName(QStringLiteral("ButtonTextColor"));
    ButtonBackColor = new QPushButton(QStringLiteral("&Background Color..."), highlightPage);
    ButtonBackColor->setObjectName(QStringLiteral("ButtonBackColor"));
    CheckBold = new QCheckBox(QStringLiteral("B&old"), highlightPage);
    CheckBold->setObjectName(QStringLiteral("CheckBold"));
    CheckItalic = new QCheckBox(QStringLiteral("&Italic"), highlightPage);
    CheckItalic->setObjectName(QStringLiteral("CheckItalic"));
    Preview = new editor::SyntaxMemo(highlightPage);
    Preview->setObjectName(QStringLiteral("Preview"));
    // The preview gets its own lexer, parented to Preview, so style edits recolour only the sample
    // and not any open document.
    previewLexer_ = new HtmlLexer(Preview);
    Preview->setLexer(previewLexer_);
    Preview->setText(QString::fromLatin1(kSample));
    Preview->setReadOnly(true);
    auto* grid = new QGridLayout(highlightPage);
    // The list spans rows 0 to 4 beside the four controls, and stretching row 4 keeps those
    // controls packed at the top. The preview spans both columns in row 5 and gets twice row 4's
    // stretch.
    grid->addWidget(ClassList, 0, 0, 5, 1);
    grid->addWidget(ButtonTextColor, 0, 1);
    grid->addWidget(ButtonBackColor, 1, 1);
    grid->addWidget(CheckBold, 2, 1);
    grid->addWidget(CheckItalic, 3, 1);
    grid->setRowStretch(4, 1);
    grid->addWidget(Preview, 5, 0, 1, 2);
    grid->setRowStretch(5, 2);
    PageControl->addTab(highlightPage, QStringLiteral("Highlighting"));

    const OkCancelHelp made =
        okCancelHelp(this, QStringLiteral("&OK"), {.ok = "ButtonOK", .cancel = "ButtonCancel", .help = nullptr});
    connect(made.ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(made.cancel, &QPushButton::clicked, this, &QDialog::reject);
    QHBoxLayout* buttons = okCancelRow(made);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(PageControl);
    layout->addLayout(buttons);
    resize(480, 460);

    connect(ClassList, &QListWidget::currentRowChanged, this, &TFormEditorOptions::ClassListChange);
    connect(ButtonTextColor, &QPushButton::clicked, this, &TFormEditorOptions::ButtonTextColorClick);
    connect(ButtonBackColor, &QPushButton::clicked, this, &TFormEditorOptions::ButtonBackColorClick);
    connect(CheckBold, &QCheckBox::clicked, this, &TFormEditorOptions::FontStyleClick);
    connect(CheckItalic, &QCheckBox::clicked, this, &TFormEditorOptions::FontStyleClick);
    // Choosing row 0 may fire currentRowChanged, but showStyles is also called directly so the
    // swatches, boxes and preview are set either way.
    ClassList->setCurrentRow(0);
    showStyles();
}

// This reads the controls at the moment of the call, so it still works after the dialog has been
// accepted and closed.
EditorOptions TFormEditorOptions::options() const {
    EditorOptions o;
    o.tabWidth = TabWidth->value();
    o.autoIndent = AutoIndent->isChecked();
    o.wordWrap = WordWrap->isChecked();
    o.rightMargin = RightMargin->value();
    o.styles = styles_;
    return o;
}

HtmlClassStyle& TFormEditorOptions::selectedStyle() {
    // currentRow() is -1 when no row is current; std::max turns that into 0, so the first class is
    // edited rather than an index of -1.
    return styles_[std::size_t(std::max(ClassList->currentRow(), 0))];
}

// The controls and the preview after the styles or the chosen class changed.
void TFormEditorOptions::showStyles() {
    const HtmlClassStyle& style = selectedStyle();
    ButtonTextColor->setIcon(swatch(style.text));
    ButtonBackColor->setIcon(swatch(style.background));
    CheckBold->setChecked(style.bold);
    CheckItalic->setChecked(style.italic);
    // The full style set is reapplied each time, so the preview shows every class edited so far,
    // not just the selected one.
    previewLexer_->setStyles(styles_);
}

void TFormEditorOptions::ClassListChange() {
    showStyles();
}

void TFormEditorOptions::ButtonTextColorClick() {
    // An empty result from the picker, as when it is cancelled, leaves the style and the controls
    // as they were.
    if (const auto colour = platform::Ui::instance().pickColor(selectedStyle().text)) {
        selectedStyle().text = *colour;
        showStyles();
    }
}

void TFormEditorOptions::ButtonBackColorClick() {
    if (const auto colour = platform::Ui::instance().pickColor(selectedStyle().background)) {
        selectedStyle().background = *colour;
        showStyles();
    }
}

void TFormEditorOptions::FontStyleClick() {
    // Both boxes are read on either click, so this one handler serves CheckBold and CheckItalic.
    selectedStyle().bold = CheckBold->isChecked();
    selectedStyle().italic = CheckItalic->isChecked();
    showStyles();
}
