#pragma once

// The main window's services as the generators see them. Header-only and
// free of widget headers, so a generator library reaches the current
// document without including the main window or linking the frame library.

#include "services/ImagePickerResults.h"

#include <QDir>
#include <QFileInfo>
#include <QPixmap>
#include <QString>
#include <stdexcept>

// Takes, one at a time, the field names that the page reader finds in a
// form. The form validation wizard implements it.
class FieldNameReceiver {
public:
    virtual ~FieldNameReceiver() = default;
    virtual void AddFieldName(const QString& name) = 0;
};

// path relative to the folder of projectFile, with "/" for every "\"; the
// whole path (with "/") when no project is open.
inline QString relativeUnixPath(const QString& projectFile, const QString& path) {
    QString result = projectFile.isEmpty()
                         ? path
                         : QDir(QFileInfo(projectFile).absolutePath()).relativeFilePath(path);
    return result.replace(QLatin1Char('\\'), QLatin1Char('/'));
}

// What generators use of the main window. Text they hand in may hold CR LF
// line breaks; the document keeps its own. The calls that edit the document
// do nothing while no document is open.
class EditorServices {
public:
    virtual ~EditorServices() = default;

    // The installed services: the main window, or a test's fake.
    static EditorServices& instance() {
        if (!installed_)
            throw std::logic_error("no editor services installed");
        return *installed_;
    }
    static EditorServices* installed() { return installed_; }
    // Installs services (not owned); nullptr leaves none.
    static void install(EditorServices* services) { installed_ = services; }

    // ---- the current document ----

    // Replaces the selection; the editor takes the focus.
    virtual void InsertText(const QString& text) = 0;
    // Replaces the selection; the focus stays where it is.
    virtual void InsertStyle(const QString& css) = 0;
    // false: as InsertStyle. true: css in a STYLE block before "</HEAD>",
    // or the "No Head Section" message when the page has none.
    virtual void SetStyle(bool includeStyleTag, const QString& css) = 0;
    // Replaces the BODY start tag with text and drops the "</BODY>" after it.
    virtual void InsertFrame(const QString& text) = 0;
    // Puts text before the page's "<TITLE>".
    virtual void InsertBeforeTitle(const QString& text) = 0;
    // Puts attributeText before the ">" of the FORM tag named formName.
    virtual void SetFormFunction(const QString& attributeText, const QString& formName) = 0;
    // Hands the text, password and text-area field names of the form named
    // formName to receiver.
    virtual void FindFormName(const QString& formName, FieldNameReceiver& receiver) = 0;
    // The start tag of the FORM named formName, the one SetFormFunction
    // adds to; "" when the page has none.
    virtual QString FormStartTag(const QString& formName) const = 0;
    // Gives the editor the focus, as after an insertion: for a dialog that
    // closed without inserting anything.
    virtual void FocusEditor() = 0;
    // The current document's text with every line break as one "\n", so
    // that positions in it are those of the editor and of a command's
    // context; "" while no document is open.
    virtual QString DocumentText() const = 0;
    // Selects length characters from start (positions as in DocumentText).
    virtual void SelectRange(int start, int length) = 0;

    // ---- scripts ----

    // Writes a JavaScript wizard's script into the current page or into a
    // library, with what starts it. Returns whether the script was written,
    // so a caller adds its own hooks (a form's onSubmit) only then.
    //
    //   toLibrary    false: into the page's script block in its HEAD, made
    //                before "</HEAD>" when missing. true: the author picks
    //                an open .js document, a file or a new one (in the
    //                project's js-bin folder while a project is open); the
    //                code goes before its "//end_lib", the library is
    //                saved, and the page names it before "</HEAD>" once.
    //   addBodyEvent for "onLoad" and "onUnload": the BODY tag runs the
    //                LoadFunctions() or UnloadFunctions() function; the
    //                attribute is added once.
    //   eventKind    "onLoad", "onUnload" or "other", letter case included.
    //   callLine     for "onLoad" and "onUnload": one statement ending in
    //                CR LF; it becomes the first line of that function, so
    //                later scripts' calls run first. Unused for "other".
    //   bodyHtml     HTML for the author's caret (a link, a form), or "";
    //                a selection is not replaced.
    //   scriptCode   the script's functions, ending in a line break; they
    //                go before the load or unload function, or for "other"
    //                before the block's end.
    //
    // Nothing is written when there is no place for the script: a page
    // without "</HEAD>" (and no block or function to take it) gets the "No
    // Head Section" box; a library without "//end_lib" gets a warning. The
    // author's cancelling the library choice writes nothing. Returns false
    // in each of these cases, while no document is open, and for any other
    // eventKind (no script goes in then, only bodyHtml and the library's
    // reference).
    virtual bool SetScript(bool toLibrary, bool addBodyEvent, const QString& eventKind,
                           const QString& callLine, const QString& bodyHtml,
                           const QString& scriptCode) = 0;

    // ---- paths and files ----

    // The open project file, "" when no project is open.
    virtual QString ProjectFilePath() const = 0;
    // The open project's root URL followed by "/js-bin/"; read only while a
    // project is open.
    virtual QString ProjectScriptFolderUrl() const = 0;
    // A chosen file's path as the page names it inside the open project.
    QString UnixPath(const QString& path) const { return relativeUnixPath(ProjectFilePath(), path); }
    // Makes a chosen file available beside the current document: files it
    // into the open project, or offers to copy it. An empty path does nothing.
    virtual void CopyFileW(const QString& path) = 0;
    // Files a chosen file into the open project.
    virtual void AddFileToProject(const QString& path) = 0;
    // Runs the window's file-open dialog; the chosen file, "" on Cancel.
    virtual QString ExecuteOFD() = 0;

    // ---- asking the author ----

    // "#RRGGBB" in upper-case hexadecimal from the colour dialog, which
    // offers the colour chosen last; "" on Cancel.
    virtual QString PickColor() = 0;
    // Shows the shared image picker and returns its results; the path is
    // empty unless the author chose a file.
    virtual imagepicker::Results ShowImagePicker() = 0;
    // kind 0 and 1: warning, 2: information, 3 and 4: error; any other
    // kind shows nothing.
    virtual void ShowMessageBox(const QString& caption, const QString& text, int kind) = 0;

    // ---- settings ----

    // "url0" (the newest) to "url9" of the URL history, "" where absent.
    virtual QString ReadUrl(const QString& valueName) = 0;
    // Puts a new, non-empty url first in the URL history.
    virtual void AddUrl(const QString& url) = 0;
    // The face last chosen in the font tag dialog (0 when never stored).
    virtual int ReadFontIndex() = 0;
    virtual void WriteFontIndex(int index) = 0;

    // The side picture of the multi-page wizards.
    virtual QPixmap WizardPicture() const = 0;

private:
    inline static EditorServices* installed_ = nullptr;
};
