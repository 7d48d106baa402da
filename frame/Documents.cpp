// The document tabs of the main window: opening, showing, saving and
// closing documents, and the Editor Options command.

#include "frame/Documents.h"

#include "frame/BusyCursor.h"
#include "frame/EditorOptions.h"
#include "frame/HtmlLexer.h"
#include "frame/ImageForm.h"
#include "frame/MDIFrame.h"
#include "frame/Projects.h"
#include "frame/Registryset.h"
#include "platform/Application.h"
#include "platform/ModalDialog.h"
#include "platform/Paths.h"
#include "platform/ShellFolderTree.h"
#include "editor/SyntaxMemo.h"
#include "platform/Ui.h"
#include "platform/VisibleText.h"

#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QGuiApplication>
#include <QListView>
#include <QSignalBlocker>
#include <QTabBar>
#include <QTreeWidget>

#include <algorithm>

using platform::Ui;

// ------------------------------------------------------------ plain rules

namespace documents {

QString upperExtension(const QString& path) {
    const QString name = QFileInfo(path).fileName();
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? QString() : name.mid(dot).toUpper();
}

bool samePath(const QString& a, const QString& b) {
    if (platform::absolutePath(a) == platform::absolutePath(b))
        return true;
    const QFileInfo fa(a), fb(b);
    return fa.exists() && fb.exists() && fa.canonicalFilePath() == fb.canonicalFilePath();
}

bool isProjectPath(const QString& path) {
    return upperExtension(path) == QLatin1String(".QPJ");
}

bool isPreviewImage(const QString& path) {
    const QString ext = upperExtension(path);
    return ext == QLatin1String(".GIF") || ext == QLatin1String(".JPG")
           || ext == QLatin1String(".BMP") || ext == QLatin1String(".ICO");
}

} // namespace documents

// ------------------------------------------------------------- the window

namespace {

const QColor kPanelGrey(128, 128, 128);   // no document open
const QColor kPanelSilver(192, 192, 192); // documents open

// A tab shows the file name, its invisible characters made visible; "&"
// would be taken for an accelerator.
QString tabText(const QString& path) {
    return platform::visibleText(QFileInfo(path).fileName()).replace(QLatin1Char('&'), QStringLiteral("&&"));
}

} // namespace

void TFrameForm::setUpDocuments() {
    SyntaxMemoParser1.make(new HtmlLexer(Editor));
    Editor->setLexer(SyntaxMemoParser1);
    // The author's choice of a tab; the program selects tabs with SelectTab
    // and shows them itself.
    connect(OpenFilesTab, &QTabBar::currentChanged, this, &TFrameForm::OpenFilesTabChange);
    connect(Editor, &QsciScintilla::textChanged, this, &TFrameForm::UpdateEditCommands);
    connect(Editor, &QsciScintilla::selectionChanged, this, &TFrameForm::UpdateEditCommands);
    connect(Editor, &editor::SyntaxMemo::filesDropped, this, [this](const QStringList& paths) {
        for (const QString& path : paths)
            OpenDocument(path);
    });
    connect(FList1, &QAbstractItemView::doubleClicked, this, &TFrameForm::FList1DblClick);
    setDocumentLook(false);
}

int TFrameForm::DocumentCount() const {
    return OpenFilesTab->count();
}

void TFrameForm::setDocumentLook(bool open) {
    // No editor yet while the window paints for the first time.
    if (editor::SyntaxMemo* editor = Editor.ifBuilt())
        editor->setVisible(open);
    OpenFilesTab->setVisible(open);
    QPalette pal = PanelEditor->palette();
    pal.setColor(QPalette::Window, open ? kPanelSilver : kPanelGrey);
    PanelEditor->setPalette(pal);
}

void TFrameForm::showActiveFile(const QString& caption, const QString& path) {
    setCaption(caption);
    SetStatusText(1, QStringLiteral("Active file: ") + path);
}

// The look after the last tab has closed.
void TFrameForm::showNoDocument() {
    setCaption(QStringLiteral("Quillomatic ") + ProjectFile);
    SetStatusText(1, QString());
    SetStatusText(2, QString());
    setDocumentLook(false);
}

void TFrameForm::SelectTab(int index) {
    const QSignalBlocker quiet(OpenFilesTab);
    OpenFilesTab->setCurrentIndex(index);
}

void TFrameForm::keepCurrentFile() {
    if (CurrentFile)
        *CurrentFile = Editor->currentFile();
}

void TFrameForm::OpenFilesTabChange() {
    const int index = OpenFilesTab->currentIndex();
    if (index < 0)
        return;
    keepCurrentFile();
    CurrentFile = documents_[std::size_t(index)].get();
    Editor->showFile(*CurrentFile);
    Editor->setFocus();
    showActiveFile(QStringLiteral("Quillomatic - ") + CurrentFile->path(), CurrentFile->path());
}

int TFrameForm::LocateFilename(const QString& path) const {
    for (std::size_t i = 0; i < documents_.size(); ++i)
        if (documents::samePath(documents_[i]->path(), path))
            return int(i);
    return -1;
}

// One file is held by one tab at most. Before path is given to keep (or,
// with none, to a new tab or a copy), another tab holding it is closed
// after the question about its changes; false when the author keeps it
// (Cancel) or its save fails. The document shown before is shown again.
bool TFrameForm::releasePath(const QString& path, const editor::FileObject* keep) {
    int other = -1;
    for (std::size_t i = 0; i < documents_.size() && other < 0; ++i)
        if (documents_[i].get() != keep && documents::samePath(documents_[i]->path(), path))
            other = int(i);
    if (other < 0)
        return true;
    const editor::FileObject* shown = CurrentFile;
    SelectTab(other);
    OpenFilesTabChange();
    const platform::WindowWatch watch(this);
    const bool closed = closeAsking(other) == TabClosing::Closed;
    if (watch.gone())
        return false;
    const auto back = std::find_if(documents_.begin(), documents_.end(),
                                   [&](const auto& document) { return document.get() == shown; });
    if (back != documents_.end()) {
        SelectTab(int(back - documents_.begin()));
        OpenFilesTabChange();
    } else if (DocumentCount() > 0) {
        showLastTab();
    } else {
        showNoDocument();
    }
    UpdateEditCommands();
    return closed;
}

void TFrameForm::AddDocumentTab(const editor::FileObject& file) {
    setDocumentLook(true);
    keepCurrentFile();
    documents_.push_back(std::make_unique<editor::FileObject>(file));
    {
        const QSignalBlocker quiet(OpenFilesTab);
        OpenFilesTab->addTab(tabText(file.path()));
    }
    SelectTab(OpenFilesTab->count() - 1);
    CurrentFile = documents_.back().get();
    Editor->showFile(*CurrentFile);
    Editor->setFocus();
}

bool TFrameForm::refusedFolder(const QString& path) {
    if (!QFileInfo(path).isDir())
        return false;
    Ui::instance().messageBox(QStringLiteral("Error opening file"),
                              QStringLiteral("[ ") + path + QStringLiteral(" ] is a folder, not a file to open."),
                              Ui::Icon::Error, Ui::Ok);
    return true;
}

bool TFrameForm::OpenFileInTab(const QString& path) {
    if (refusedFolder(path))
        return false;
    if (!QFileInfo::exists(path)) {
        Ui::instance().messageBox(QStringLiteral("Error opening file"),
                                  QStringLiteral("The file [ ") + path
                                      + QStringLiteral(" ] does not exist."),
                                  Ui::Icon::Error, Ui::Ok);
        return false;
    }
    const int open = LocateFilename(path);
    if (open >= 0) {
        // Not read again: unsaved changes in its tab stay.
        SelectTab(open);
        OpenFilesTabChange();
        return true;
    }
    QString error;
    {
        const BusyCursor busy;
        keepCurrentFile();
        if (Editor->openFile(path, &error)) {
            // The editor shows the new file, which no tab holds yet.
            CurrentFile = nullptr;
            AddDocumentTab(Editor->currentFile());
        }
    }
    if (!error.isEmpty()) {
        platform::Application::reportException(error);
        return false;
    }
    SyntaxMemoParser1->setStyles(loadHtmlStyles());
    showActiveFile(ProjectFile.isEmpty() ? QStringLiteral("Quillomatic - ") + path
                                         : QStringLiteral("Quillomatic ") + ProjectFile,
                   path);
    AddRecentFile(path);
    UpdateEditCommands();
    return true;
}

void TFrameForm::OpenDocument(const QString& path) {
    // A file that could not be opened is not offered to the project.
    if (!OpenFileInTab(path) || ProjectFile.isEmpty())
        return;
    if (projects::projectListsFile(ProjectFile, path))
        return;
    if (AddingFromProject
        || Ui::instance().messageBox(QStringLiteral("Confirm"),
                                     QStringLiteral("Do you want to add the file [") + path
                                         + QStringLiteral("]\n to the [") + ProjectFile
                                         + QStringLiteral("] Project?"),
                                     Ui::Icon::Question, Ui::Yes | Ui::No)
               == Ui::Yes)
        AddFileToProject(path);
}

void TFrameForm::RecentOpen(const QString& path) {
    if (documents::isProjectPath(path))
        OpenProject(path);
    else
        OpenDocument(path);
}

bool TFrameForm::SaveCurrentAsFile(const QString& path) {
    if (!CurrentFile)
        return false;
    QString error;
    if (!Editor->saveFile(path, &error)) {
        platform::Application::reportException(error);
        return false;
    }
    keepCurrentFile();
    OpenFilesTab->setTabText(OpenFilesTab->currentIndex(), tabText(path));
    return true;
}

bool TFrameForm::SaveCurrent() {
    if (!CurrentFile)
        return true;
    const QString path = CurrentFile->path(); // a copy: saving sets it anew
    return SaveCurrentAsFile(path);
}

bool TFrameForm::SaveCurrentAs() {
    if (!CurrentFile)
        return false;
    const QString path =
        Ui::instance().saveFileName(SaveNewDlg.title, QFileInfo(CurrentFile->path()).path(),
                                    platform::qtFilter(SaveNewDlg.filter), nullptr, true, SaveNewDlg.defaultSuffix);
    if (path.isEmpty() || !releasePath(path, CurrentFile) || !SaveCurrentAsFile(path))
        return false;
    // The caption and the status bar keep the old path until the next tab
    // is shown.
    if (!ProjectFile.isEmpty())
        AddFileToProject(path);
    return true;
}

void TFrameForm::CloseTab(int index) {
    saveHtmlStyles(SyntaxMemoParser1->styles());
    const bool current = documents_[std::size_t(index)].get() == CurrentFile;
    {
        const QSignalBlocker quiet(OpenFilesTab);
        OpenFilesTab->removeTab(index);
    }
    documents_.erase(documents_.begin() + index);
    if (current) {
        // The editor lets go of the closed document.
        CurrentFile = nullptr;
        Editor->showFile(editor::FileObject());
    }
}

// Closes tab index, the shown one, after asking about unsaved changes.
TFrameForm::TabClosing TFrameForm::closeAsking(int index) {
    if (Editor->isModified()) {
        Ui& ui = Ui::instance();
        ui.beep();
        const Ui::Button answer = ui.messageBox(
            QStringLiteral("Warning"),
            QStringLiteral("Do you want to save the changes to ")
                + QFileInfo(CurrentFile->path()).fileName() + QStringLiteral(" ?"),
            Ui::Icon::Warning, Ui::Yes | Ui::No | Ui::Cancel);
        if (answer == Ui::Yes) {
            if (!SaveCurrent())
                return TabClosing::SaveFailed;
        } else if (answer != Ui::No) {
            return TabClosing::Kept;
        }
    }
    CloseTab(index);
    return TabClosing::Closed;
}

// Closes the tabs from the last to the first; false when one stays open
// (Cancel, or its save failed), and with it the tabs before it.
bool TFrameForm::closeFromLast() {
    for (int i = DocumentCount() - 1; i >= 0; --i) {
        SelectTab(i);
        OpenFilesTabChange();
        if (closeAsking(i) != TabClosing::Closed)
            return false;
    }
    return true;
}

void TFrameForm::showLastTab() {
    SelectTab(DocumentCount() - 1);
    OpenFilesTabChange();
}

bool TFrameForm::FormCloseQuery() {
    const platform::WindowWatch watch(this);
    const bool canClose = closeFromLast();
    if (watch.gone())
        return false;
    if (DocumentCount() > 0)
        showLastTab();
    else
        Editor->hide();
    UpdateEditCommands();
    return canClose;
}

// ------------------------------------------------------------ commands

void TFrameForm::Open1Click() {
    const QString path = ExecuteOFD();
    if (!path.isEmpty())
        OpenDocument(path);
}

void TFrameForm::OpenRecent(int n) {
    RecentOpen(EditorSettingsStore().ReadRecentFile(QStringLiteral("Recent%1").arg(n)));
}

void TFrameForm::Save1Click() {
    SaveCurrent();
}

void TFrameForm::SaveAs1Click() {
    SaveCurrentAs();
}

// Every document is written, changed or not; the first tab ends current.
void TFrameForm::SaveAll1Click() {
    for (int i = DocumentCount() - 1; i >= 0; --i) {
        SelectTab(i);
        OpenFilesTabChange();
        if (!SaveCurrent())
            return;
    }
    UpdateEditCommands();
}

void TFrameForm::Close1Click() {
    const int index = OpenFilesTab->currentIndex();
    if (index < 0 || !CurrentFile)
        return;
    const platform::WindowWatch watch(this);
    if (closeAsking(index) == TabClosing::SaveFailed || watch.gone())
        return;
    // The last tab becomes current, whichever tab was closed (or kept).
    if (DocumentCount() > 0)
        showLastTab();
    else
        showNoDocument();
    UpdateEditCommands();
}

// Closes every tab and the project.
void TFrameForm::CloseAll1Click() {
    ProjectFile.clear();
    const platform::WindowWatch watch(this);
    closeFromLast();
    if (watch.gone())
        return;
    if (DocumentCount() > 0)
        showLastTab();
    else
        showNoDocument();
    TreeProj->clear();
    UpdateEditCommands();
}

void TFrameForm::EditorProperties1Click() {
    platform::ModalDialog<TFormEditorOptions> dialog(readEditorOptions(*Editor, *SyntaxMemoParser1), this);
    if (dialog.run() != QDialog::Accepted)
        return; // also when the window went with it
    const EditorOptions options = dialog->options();
    applyEditorOptions(options, *Editor, *SyntaxMemoParser1);
    saveHtmlStyles(options.styles);
}

void TFrameForm::FList1DblClick() {
    const QString path = fileModel_->filePath(FList1->currentIndex());
    if (path.isEmpty())
        return;
    if (!documents::isPreviewImage(path))
        OpenDocument(path);
    else if (ImageForm)
        ImageForm->ShowPreview(path);
}
