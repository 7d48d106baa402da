#pragma once

#include "services/EditorServices.h"

#include <QHash>
#include <QList>
#include <QPixmap>
#include <QString>
#include <QStringList>

namespace testsupport {

// The editor services for generator tests: records each call that edits the
// document, writes a setting or asks the author, and answers from what the
// test set up. Installs itself on construction and puts back the services
// it replaced on destruction. A question with no answer left fails the
// running test (and is answered as cancelled); so do answers never asked for.
class RecordingEditor : public EditorServices {
public:
    struct Call {
        QString operation;     // the member's name: "InsertText", "SetStyle", ...
        QStringList arguments; // as passed; booleans "true" or "false", numbers in decimal
        bool operator==(const Call&) const = default;
    };

    RecordingEditor();
    ~RecordingEditor() override;

    QList<Call> calls;

    QString projectFile;    // what ProjectFilePath gives, and so UnixPath
    QString projectScriptUrl; // what ProjectScriptFolderUrl gives
    QStringList urls;       // the URL history, "url0" first
    int fontIndex = 0;      // what ReadFontIndex gives; WriteFontIndex sets it
    QStringList fieldNames; // what FindFormName hands to its receiver
    QHash<QString, QString> formTags; // what FormStartTag gives, by form name
    QString documentText;   // what DocumentText gives
    QPixmap wizardPicture;
    bool scriptWritten = true; // what SetScript returns

    // Answers to the questions, taken in order.
    RecordingEditor& answerColor(const QString& text);    // "" answers Cancel
    RecordingEditor& answerOpenFile(const QString& path); // "" answers Cancel
    RecordingEditor& answerImage(const imagepicker::Results& results);

    // EditorServices
    void InsertText(const QString& text) override;
    void InsertStyle(const QString& css) override;
    void SetStyle(bool includeStyleTag, const QString& css) override;
    void InsertFrame(const QString& text) override;
    void InsertBeforeTitle(const QString& text) override;
    void SetFormFunction(const QString& attributeText, const QString& formName) override;
    void FindFormName(const QString& formName, FieldNameReceiver& receiver) override;
    QString FormStartTag(const QString& formName) const override;
    void FocusEditor() override;
    QString DocumentText() const override;
    void SelectRange(int start, int length) override;
    bool SetScript(bool toLibrary, bool addBodyEvent, const QString& eventKind,
                   const QString& callLine, const QString& bodyHtml,
                   const QString& scriptCode) override;
    QString ProjectFilePath() const override;
    QString ProjectScriptFolderUrl() const override;
    void CopyFileW(const QString& path) override;
    void AddFileToProject(const QString& path) override;
    QString ExecuteOFD() override;
    QString PickColor() override;
    imagepicker::Results ShowImagePicker() override;
    void ShowMessageBox(const QString& caption, const QString& text, int kind) override;
    QString ReadUrl(const QString& valueName) override;
    void AddUrl(const QString& url) override;
    int ReadFontIndex() override;
    void WriteFontIndex(int index) override;
    QPixmap WizardPicture() const override;

private:
    template <class T>
    T answer(QList<T>& queue, const char* question);

    EditorServices* previous_;
    QList<QString> colors_;
    QList<QString> openFiles_;
    QList<imagepicker::Results> images_;
};

// For QCOMPARE's report.
char* toString(const RecordingEditor::Call& call);

} // namespace testsupport
