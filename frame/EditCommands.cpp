// The Edit menu's commands, the editor's context menu with its bookmarks,
// the caret's place in the status bar, the "Search Help" captions, and
// printing.

#include "editor/SyntaxMemo.h"
#include "frame/FormBook.h"
#include "frame/MDIFrame.h"
#include "platform/Application.h"
#include "platform/ModalDialog.h"
#include "platform/Ui.h"

#include <QAction>
#include <QListWidget>
#include <QMenu>
#include <QPageSetupDialog>
#include <QPrintDialog>

using platform::Ui;

namespace {

// The context menu's items for numbered bookmarks 0 to 9.
const char* const kSetItems[] = {"BookMark11", "Boomark21",  "Bookmark31", "Bookmark41", "Bookmark51",
                                 "Bookmark61", "Bookmark71", "Bookmark81", "Bookmark91", "Bookmark101"};
const char* const kGotoItems[] = {"Bookmark12", "Bookmark21", "Bookmark32", "Bookmark42", "Bookmark52",
                                  "Bookmark62", "Bookmark72", "Bookmark82", "Bookmark92", "Bookmark102"};

const QString kSearchHelp = QStringLiteral("Search Help");

// Qt's page set-up dialog serves a PDF printer (what the printer is where
// none is installed) as well as a native one here, yet warns whenever it
// is given one: that warning alone is let go while the dialog is made.
QPageSetupDialog* newPageSetupDialog(QPrinter* printer, QWidget* parent) {
    static QtMessageHandler previous = nullptr;
    previous = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext& context, const QString& text) {
        if (type == QtWarningMsg && text == QLatin1String("QPageSetupDialog: Cannot be used on non-native printers"))
            return;
        if (previous)
            previous(type, context, text);
    });
    auto* dialog = new QPageSetupDialog(printer, parent);
    qInstallMessageHandler(previous);
    return dialog;
}

} // namespace

void TFrameForm::setUpEditCommands() {
    // After the command state (connected with the documents): the caret.
    connect(Editor, &QsciScintilla::textChanged, this, &TFrameForm::UpdateCaretStatus);
    connect(Editor, &QsciScintillaBase::SCN_UPDATEUI, this, [this](int updated) {
        if (updated & (QsciScintillaBase::SC_UPDATE_SELECTION | QsciScintillaBase::SC_UPDATE_CONTENT))
            UpdateCaretStatus();
    });
    connect(Editor, &editor::SyntaxMemo::mouseReleased, this, &TFrameForm::EditorMouseUp);
    for (const char* const* items : {kSetItems, kGotoItems})
        for (int n = 0; n < 10; ++n)
            Command(QLatin1String(items[n]))->setCheckable(true);
    connect(Menu(QStringLiteral("PopEdit")), &QMenu::aboutToShow, this, &TFrameForm::PopEditPopup);
}

// ---------------------------------------------------------------- editing

void TFrameForm::Undo1Click() {
    if (documentOpen())
        Editor->undo();
}

void TFrameForm::Redo1Click() {
    if (documentOpen())
        Editor->redo();
}

void TFrameForm::Cut1Click() {
    if (documentOpen())
        Editor->cut();
}

void TFrameForm::Copy1Click() {
    if (documentOpen())
        Editor->copy();
}

void TFrameForm::Paste1Click() {
    if (documentOpen())
        Editor->paste();
}

void TFrameForm::Delete1Click() {
    if (documentOpen())
        Editor->removeSelectedText();
}

void TFrameForm::SelectAll1Click() {
    if (documentOpen())
        Editor->selectAll();
}

// -------------------------------------------------------------- bookmarks

void TFrameForm::SetBookmark(int n) {
    if (documentOpen())
        Editor->setBookmark(n);
}

void TFrameForm::GotoBookmark(int n) {
    if (documentOpen())
        Editor->gotoBookmark(n);
}

void TFrameForm::PopEditPopup() {
    for (int n = 0; n < 10; ++n) {
        const bool set = documentOpen() && Editor->isBookmarkSet(n);
        Command(QLatin1String(kSetItems[n]))->setChecked(set);
        Command(QLatin1String(kGotoItems[n]))->setChecked(set);
    }
}

void TFrameForm::BookMarkClick() {
    if (!documentOpen())
        return;
    const platform::WindowWatch watch(this);
    const QString name = Ui::instance().inputBox(QStringLiteral("Create Bookmark"),
                                                 QStringLiteral("Please enter a name for the bookmark."), QString());
    if (watch.gone() || !documentOpen())
        return;
    if (!name.isEmpty())
        Editor->addNamedBookmark(name, Editor->selectionStart());
    Editor->setFocus();
}

void TFrameForm::GotoBookmark1Click() {
    if (!documentOpen())
        return;
    platform::ModalDialog<TFormBook> book(this);
    book->ListBox1->addItems(Editor->namedBookmarks());
    book.run();
    if (!book || !documentOpen())
        return;
    if (!book->Cancelled)
        Editor->gotoNamedBookmark(book->BookmarkName);
    Editor->setFocus();
}

// ------------------------------------------------------ status and captions

void TFrameForm::UpdateCaretStatus() {
    if (!documentOpen())
        SetStatusText(2, QString());
    else if (Editor->wrapMode() != QsciScintilla::WrapNone)
        SetStatusText(2, QStringLiteral("WordWrap Enabled!"));
    else {
        // The panel is as wide from the start as any line's number needs
        // (and a column of as many digits): a caret moved further down or
        // along, by a click or a search, leaves the window's layout alone.
        const QString digits(QString::number(Editor->lines()).size(), QLatin1Char('0'));
        SetStatusText(2, QStringLiteral("Line: %1 Char: %2").arg(Editor->caretLine() + 1).arg(Editor->caretColumn() + 1),
                      QStringLiteral("Line: %1 Char: %1").arg(digits));
    }
}

// Up to 10 characters of the selection are shown whole; more are cut to 9.
void TFrameForm::EditorMouseUp() {
    const QString selected = Editor->selectedText();
    QString caption = kSearchHelp;
    if (!selected.isEmpty()) {
        QStringView shown = QStringView(selected).left(selected.size() <= 10 ? 10 : 9);
        if (shown.size() < selected.size() && shown.back().isHighSurrogate())
            shown.chop(1); // not half a character
        // A menu caption: "&" as itself, and on one line.
        caption = kSearchHelp + QStringLiteral(" for (") + shown.toString().replace(QLatin1Char('&'), QStringLiteral("&&"))
                  + QLatin1Char(')');
        caption.replace(QLatin1Char('\n'), QLatin1Char(' '));
    }
    for (const char* item : {"SearchHelp1", "SearchHelp2", "SearchHelp"})
        SetCommandCaption(QLatin1String(item), caption);
}

// ---------------------------------------------------------------- printing

editor::MemoPrinter& TFrameForm::memoPrinter() {
    if (!printer_)
        printer_ = std::make_unique<editor::MemoPrinter>();
    return *printer_;
}

// The whole document, or the selection when the author chooses it; with
// the file name, the date, line and page numbers, in black on white.
void TFrameForm::Print1Click() {
    if (!documentOpen())
        return;
    editor::MemoPrinter& printer = memoPrinter();
    platform::ModalDialog<QPrintDialog> dialog(&printer, this);
    dialog->setObjectName(QStringLiteral("PrintDialog1"));
    dialog->setOption(QAbstractPrintDialog::PrintSelection, true);
    dialog->setPrintRange(QAbstractPrintDialog::AllPages);
    if (dialog.run() != QDialog::Accepted || !documentOpen())
        return;
    if (!Editor->print(printer, printer.QPrinter::printRange() == QPrinter::Selection))
        platform::Application::reportException(QStringLiteral("The document could not be printed on %1.")
                                                   .arg(printer.outputFileName().isEmpty() ? printer.printerName()
                                                                                           : printer.outputFileName()));
}

void TFrameForm::PrinterSetup1Click() {
    auto dialog = platform::ModalDialog<QPageSetupDialog>::adopt(newPageSetupDialog(&memoPrinter(), this));
    dialog->setObjectName(QStringLiteral("PrinterSetupDialog1"));
    dialog.run();
}
