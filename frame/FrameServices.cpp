// The main window's services to the generators: thin wrappers that run the
// insertion operations on the editor, show what they report and move the
// focus.

#include "frame/Artwork.h"
#include "frame/ImageForm.h"
#include "frame/Insertion.h"
#include "frame/MDIFrame.h"
#include "frame/Registryset.h"
#include "editor/SyntaxMemo.h"
#include "platform/ModalDialog.h"
#include "platform/Ui.h"

#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPointer>
#include <QTabBar>

using platform::Ui;

// Editing calls made while no document is open have nowhere to go: the
// hidden editor holds no document of the author's.
bool TFrameForm::documentOpen() const {
    return DocumentCount() > 0;
}

void TFrameForm::report(const insertion::Outcome& outcome) {
    // ShowMessageBox is modal and the window can be destroyed while it is open, so focus is given
    // to the editor only if the window remains.
    const platform::WindowWatch watch(this);
    // An outcome with no notice shows nothing, and only its focusEditor flag has an effect.
    if (outcome.notice)
        ShowMessageBox(outcome.notice->caption, outcome.notice->text, outcome.notice->kind);
    if (outcome.focusEditor && !watch.gone())
        Editor->setFocus();
}

void TFrameForm::InsertText(const QString& text) {
    if (!documentOpen())
        return;
    Editor->replaceSelection(text);
    // InsertText returns focus to the editor, while InsertStyle below leaves the focus where it
    // is.
    Editor->setFocus();
}

void TFrameForm::InsertStyle(const QString& css) {
    if (documentOpen())
        Editor->replaceSelection(css);
}

void TFrameForm::SetStyle(bool includeStyleTag, const QString& css) {
    if (documentOpen())
        report(insertion::setStyle(*Editor, includeStyleTag, css));
}

void TFrameForm::InsertFrame(const QString& text) {
    if (documentOpen())
        report(insertion::insertFrame(*Editor, text));
}

void TFrameForm::InsertBeforeTitle(const QString& text) {
    if (documentOpen())
        report(insertion::insertBeforeTitle(*Editor, text));
}

void TFrameForm::SetFormFunction(const QString& attributeText, const QString& formName) {
    if (documentOpen())
        report(insertion::setFormFunction(*Editor, attributeText, formName));
}

void TFrameForm::FindFormName(const QString& formName, FieldNameReceiver& receiver) {
    if (documentOpen())
        report(insertion::findFormName(*Editor, formName, receiver));
}

QString TFrameForm::FormStartTag(const QString& formName) const {
    // With no document open the answer is an empty string, not a tag.
    return documentOpen() ? insertion::formStartTag(*Editor, formName) : QString();
}

void TFrameForm::FocusEditor() {
    if (documentOpen())
        Editor->setFocus();
}

QString TFrameForm::DocumentText() const {
    return documentOpen() ? Editor->text() : QString();
}

void TFrameForm::SelectRange(int start, int length) {
    if (documentOpen())
        Editor->selectRange(start, length);
}

QString TFrameForm::ProjectFilePath() const {
    return ProjectFile;
}

QString TFrameForm::ProjectScriptFolderUrl() const {
    return ProjectScriptUrl;
}

void TFrameForm::CopyFileW(const QString& path) {
    // With no document open, the plan is given an empty editor path.
    const insertion::CopyPlan plan =
        insertion::planCopy(path, documentOpen() ? Editor->path() : QString(), !ProjectFile.isEmpty());
    // Nothing ends quietly, AddToProject adds the file without a question, and only AskToCopy goes
    // on to the confirmation below.
    switch (plan.step) {
    case insertion::CopyPlan::Step::Nothing:
        return;
    case insertion::CopyPlan::Step::AddToProject:
        AddFileToProject(path);
        return;
    case insertion::CopyPlan::Step::AskToCopy:
        break;
    }
    if (Ui::instance().messageBox(QStringLiteral("Confirm"), insertion::copyQuestion(path),
                                  Ui::Icon::Question, Ui::Yes | Ui::No)
        != Ui::Yes)
        return;
    // If releasePath fails, nothing is copied and no further message is shown here.
    if (!releasePath(plan.target))
        return;
    if (!QFile::copy(path, plan.target))
        ShowMessageBox(QStringLiteral("Copy Error"),
                       QStringLiteral("Quillomatic could not copy %1 to %2.").arg(path, plan.target),
                       0);
}

QString TFrameForm::ExecuteOFD() {
    const QString file =
        Ui::instance().openFileName(OFD.title, ofdFolder_, platform::qtFilter(OFD.filter));
    // A cancelled dialog gives an empty name and leaves ofdFolder_ as it was; a chosen file makes
    // its folder the starting folder of the next dialog.
    if (!file.isEmpty())
        ofdFolder_ = QFileInfo(file).absolutePath();
    return file;
}

QString TFrameForm::PickColor() {
    const std::optional<QColor> colour = Ui::instance().pickColor(colorD1_);
    // A cancelled picker gives an empty string and keeps the previous colour as the next starting
    // colour.
    if (!colour)
        return QString();
    colorD1_ = *colour;
    return insertion::colourText(*colour);
}

imagepicker::Results TFrameForm::ShowImagePicker() {
    Q_ASSERT(ImageForm); // created at start-up, with the main window
    // The picker can be destroyed while it runs, and the QPointer then reads null, so the method
    // returns empty Results instead of reading a dead object.
    const QPointer<TImageForm> picker = ImageForm.get();
    Ui::instance().execDialog(*picker);
    if (!picker)
        return {}; // gone with the window
    return {picker->ImageRef, picker->ImagePath, picker->ImageHeight, picker->ImageWidth};
}

void TFrameForm::ShowMessageBox(const QString& caption, const QString& text, int kind) {
    // A kind that messageIcon maps to no icon shows no box at all.
    if (const std::optional<Ui::Icon> icon = insertion::messageIcon(kind))
        Ui::instance().messageBox(caption, text, *icon, Ui::Ok);
}

int TFrameForm::ReadFontIndex() {
    // A fresh store is made for each read and each write, so nothing is cached between calls.
    return EditorSettingsStore().ReadFontIndex();
}

void TFrameForm::WriteFontIndex(int index) {
    EditorSettingsStore().WriteFontIndex(index);
}

QPixmap TFrameForm::WizardPicture() const {
    // The side picture is loaded into Image1 on the first call and reused on every later call.
    if (Image1->pixmap().isNull())
        Image1->setPixmap(artwork::sidePicture());
    return Image1->pixmap();
}
