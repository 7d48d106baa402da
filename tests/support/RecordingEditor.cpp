/*
 * A fake of EditorServices for generator tests. Each editing or settings call is appended to calls
 * as its name and its arguments turned into strings, and getters return the public fields a test
 * has set. The three questions take answers queued by answerColor, answerOpenFile and answerImage,
 * in order. Construction installs this object after remembering the previous services; destruction
 * restores them and fails the test if queued answers were never asked for.
 */
#include "tests/support/RecordingEditor.h"

#include "tests/support/ScriptedUi.h"

#include <QTest>

namespace testsupport {

namespace {

// Booleans as the calls record them.
QString flag(bool value) {
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

} // namespace

// previous_ is read before install replaces it.
RecordingEditor::RecordingEditor() : previous_(EditorServices::installed()) {
    EditorServices::install(this);
}

RecordingEditor::~RecordingEditor() {
    // Restores the previous services only when this object is still the installed one, so services
    // installed after it are not replaced.
    if (EditorServices::installed() == this)
        EditorServices::install(previous_);
    // The answers still waiting in all three queues.
    const qsizetype left = colors_.size() + openFiles_.size() + images_.size();
    // After a failure, answers left over are a consequence, not news.
    if (left > 0 && !QTest::currentTestFailed())
        failRunningTest(QStringLiteral("RecordingEditor: %1 answer(s) never asked for").arg(left));
}

RecordingEditor& RecordingEditor::answerColor(const QString& text) {
    colors_.append(text);
    return *this;
}

RecordingEditor& RecordingEditor::answerOpenFile(const QString& path) {
    openFiles_.append(path);
    return *this;
}

RecordingEditor& RecordingEditor::answerImage(const imagepicker::Results& results) {
    images_.append(results);
    return *this;
}

template <class T>
T RecordingEditor::answer(QList<T>& queue, const char* question) {
    // The question is recorded before the queue is checked, so it appears in calls even when it
    // goes unanswered. An empty queue then yields T(), which is an empty string for the color and
    // file questions.
    calls.append({QLatin1String(question), {}});
    if (!queue.isEmpty())
        return queue.takeFirst();
    failRunningTest(QStringLiteral("RecordingEditor: no answer left for %1").arg(QLatin1String(question)));
    return T();
}

void RecordingEditor::InsertText(const QString& text) {
    calls.append({QStringLiteral("InsertText"), {text}});
}

void RecordingEditor::InsertStyle(const QString& css) {
    calls.append({QStringLiteral("InsertStyle"), {css}});
}

void RecordingEditor::SetStyle(bool includeStyleTag, const QString& css) {
    calls.append({QStringLiteral("SetStyle"), {flag(includeStyleTag), css}});
}

void RecordingEditor::InsertFrame(const QString& text) {
    calls.append({QStringLiteral("InsertFrame"), {text}});
}

void RecordingEditor::InsertBeforeTitle(const QString& text) {
    calls.append({QStringLiteral("InsertBeforeTitle"), {text}});
}

void RecordingEditor::SetFormFunction(const QString& attributeText, const QString& formName) {
    calls.append({QStringLiteral("SetFormFunction"), {attributeText, formName}});
}

void RecordingEditor::FocusEditor() {
    calls.append({QStringLiteral("FocusEditor"), {}});
}

QString RecordingEditor::DocumentText() const {
    return documentText;
}

void RecordingEditor::SelectRange(int start, int length) {
    calls.append({QStringLiteral("SelectRange"), {QString::number(start), QString::number(length)}});
}

bool RecordingEditor::SetScript(bool toLibrary, bool addBodyEvent, const QString& eventKind,
                                const QString& callLine, const QString& bodyHtml,
                                const QString& scriptCode) {
    calls.append({QStringLiteral("SetScript"),
                  {flag(toLibrary), flag(addBodyEvent), eventKind, callLine, bodyHtml, scriptCode}});
    // Returns whatever scriptWritten holds, which is true unless the test changes it.
    return scriptWritten;
}

void RecordingEditor::FindFormName(const QString& formName, FieldNameReceiver& receiver) {
    calls.append({QStringLiteral("FindFormName"), {formName}});
    // Hands each configured field name to the receiver, in list order.
    for (const QString& name : fieldNames)
        receiver.AddFieldName(name);
}

QString RecordingEditor::FormStartTag(const QString& formName) const {
    return formTags.value(formName);
}

QString RecordingEditor::ProjectFilePath() const {
    return projectFile;
}

QString RecordingEditor::ProjectScriptFolderUrl() const {
    return projectScriptUrl;
}

void RecordingEditor::CopyFileW(const QString& path) {
    calls.append({QStringLiteral("CopyFileW"), {path}});
}

void RecordingEditor::AddFileToProject(const QString& path) {
    calls.append({QStringLiteral("AddFileToProject"), {path}});
}

QString RecordingEditor::ExecuteOFD() {
    return answer(openFiles_, "ExecuteOFD");
}

QString RecordingEditor::PickColor() {
    return answer(colors_, "PickColor");
}

imagepicker::Results RecordingEditor::ShowImagePicker() {
    return answer(images_, "ShowImagePicker");
}

void RecordingEditor::ShowMessageBox(const QString& caption, const QString& text, int kind) {
    calls.append({QStringLiteral("ShowMessageBox"), {caption, text, QString::number(kind)}});
}

QString RecordingEditor::ReadUrl(const QString& valueName) {
    bool isNumber = false;
    // Only a name made of "url" plus a number reads the history. "url2" gives urls[2]. An index
    // past either end, or a name such as "urlx" or "font1", gives an empty string.
    const int index = valueName.mid(3).toInt(&isNumber);
    return valueName.startsWith(QLatin1String("url")) && isNumber ? urls.value(index) : QString();
}

void RecordingEditor::AddUrl(const QString& url) {
    calls.append({QStringLiteral("AddUrl"), {url}});
}

int RecordingEditor::ReadFontIndex() {
    return fontIndex;
}

void RecordingEditor::WriteFontIndex(int index) {
    calls.append({QStringLiteral("WriteFontIndex"), {QString::number(index)}});
    // The index is recorded and then stored, so a later ReadFontIndex returns it.
    fontIndex = index;
}

QPixmap RecordingEditor::WizardPicture() const {
    return wizardPicture;
}

// Each \r\n inside an argument is spelled out, so a failure report keeps each call on one line.
// QTest frees the string this function returns.
char* toString(const RecordingEditor::Call& call) {
    QStringList quoted;
    for (const QString& argument : call.arguments)
        quoted << QLatin1Char('"') + QString(argument).replace(QLatin1String("\r\n"), QLatin1String("\\r\\n")) + QLatin1Char('"');
    return QTest::toString(call.operation + QLatin1Char('(') + quoted.join(QLatin1String(", ")) + QLatin1Char(')'));
}

} // namespace testsupport
