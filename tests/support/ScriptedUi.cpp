#include "tests/support/ScriptedUi.h"

#include <QDialog>
#include <QGuiApplication>
#include <QTest>
#include <QWidget>

namespace testsupport {

namespace {

using Kind = ScriptedUi::Kind;

// These names appear only in failure messages; a kind outside the switch gives an empty string.
QString kindName(Kind kind) {
    switch (kind) {
    case Kind::Message: return QStringLiteral("message box");
    case Kind::PlainMessage: return QStringLiteral("plain message");
    case Kind::Input: return QStringLiteral("input box");
    case Kind::OpenFile: return QStringLiteral("open dialog");
    case Kind::OpenFiles: return QStringLiteral("multiple open dialog");
    case Kind::SaveFile: return QStringLiteral("save dialog");
    case Kind::Folder: return QStringLiteral("folder dialog");
    case Kind::Color: return QStringLiteral("colour dialog");
    case Kind::Dialog: return QStringLiteral("dialog");
    case Kind::Beep: return QStringLiteral("beep");
    }
    return QString();
}

QString describe(const ScriptedUi::Question& q) {
    // For example, a Message with caption "Save" and text "Overwrite?" reads: message box [Save]
    // "Overwrite?".
    return QStringLiteral("%1 [%2] \"%3\"").arg(kindName(q.kind), q.caption, q.text);
}

// The caller carries on and returns the cancelling answer, so the code
// under test ends as it would on Cancel.
void failTest(const QString& message) {
    failRunningTest("ScriptedUi: " + message);
}

} // namespace

void failRunningTest(const QString& message) {
    const QByteArray text = message.toUtf8();
    // Outside a test function there is no test to fail, so the message is logged with qCritical
    // instead.
    if (QTest::currentTestFunction())
        QTest::qFail(text.constData(), __FILE__, __LINE__);
    else
        qCritical("%s", text.constData());
}

ScriptedUi::ScriptedUi() { platform::Ui::install(this); }

ScriptedUi::~ScriptedUi() {
    // The ScriptedUi is uninstalled only if it is still the installed one, so one installed after
    // it is left in place.
    if (&platform::Ui::instance() == this)
        platform::Ui::install(nullptr);
    // After a failure, answers left over are a consequence, not news.
    if (!script_.isEmpty() && !QTest::currentTestFailed()) {
        const Answer& next = script_.first();
        failTest(QStringLiteral("%1 scripted answer(s) never asked for; the first is a %2 \"%3\"")
                     .arg(script_.size())
                     .arg(kindName(next.kind), next.match));
    }
}

ScriptedUi& ScriptedUi::expectMessage(Button answer, const QString& textContains, std::function<void()> meanwhile) {
    // Answer fields are given by position: kind, match text, button, input text, paths, colour,
    // dialog handler and meanwhile.
    script_.append({Kind::Message, textContains, answer, {}, {}, {}, {}, std::move(meanwhile)});
    return *this;
}

ScriptedUi& ScriptedUi::expectPlainMessage(const QString& textContains) {
    script_.append({Kind::PlainMessage, textContains, NoButton, {}, {}, {}, {}});
    return *this;
}

ScriptedUi& ScriptedUi::expectInput(std::optional<QString> value, const QString& textContains,
                                    std::function<void()> meanwhile) {
    // A nullopt value answers the prompt as cancelled: inputQuery then returns false.
    script_.append({Kind::Input, textContains, NoButton, std::move(value), {}, {}, {}, std::move(meanwhile)});
    return *this;
}

ScriptedUi& ScriptedUi::expectOpenFile(const QString& path) {
    script_.append({Kind::OpenFile, {}, NoButton, {}, {path}, {}, {}});
    return *this;
}

ScriptedUi& ScriptedUi::expectOpenFiles(const QStringList& paths) {
    script_.append({Kind::OpenFiles, {}, NoButton, {}, paths, {}, {}});
    return *this;
}

ScriptedUi& ScriptedUi::expectSaveFile(const QString& path) {
    script_.append({Kind::SaveFile, {}, NoButton, {}, {path}, {}, {}});
    return *this;
}

ScriptedUi& ScriptedUi::expectFolder(const QString& path, std::function<void()> meanwhile) {
    script_.append({Kind::Folder, {}, NoButton, {}, {path}, {}, {}, std::move(meanwhile)});
    return *this;
}

ScriptedUi& ScriptedUi::expectColor(std::optional<QColor> color) {
    script_.append({Kind::Color, {}, NoButton, {}, {}, color, {}});
    return *this;
}

ScriptedUi& ScriptedUi::expectDialog(std::function<int(QDialog&)> handler,
                                     const QString& objectNameOrTitle) {
    script_.append({Kind::Dialog, objectNameOrTitle, NoButton, {}, {}, {}, std::move(handler)});
    return *this;
}

ScriptedUi& ScriptedUi::expectBeep() {
    script_.append({Kind::Beep, {}, NoButton, {}, {}, {}, {}});
    // Once any beep is expected, unscripted beeps fail the test; before that they are only
    // counted.
    checkBeeps_ = true;
    return *this;
}

std::optional<ScriptedUi::Answer> ScriptedUi::take(const Question& q) {
    // The question is recorded even when it then fails, so a test can inspect everything that was
    // asked.
    asked_.append(q);
    if (const QWidget* owner = dialogParent())
        asked_.last().owner = owner->objectName();
    if (script_.isEmpty()) {
        failTest(QStringLiteral("unexpected %1 (nothing more was expected)").arg(describe(q)));
        return std::nullopt;
    }
    const Answer& next = script_.first();
    // An empty match accepts any question. Dialogs must equal it by object name or title; other
    // kinds need it as a substring of text or caption, e.g. "Overwrite" matches "Overwrite file?".
    const bool matches = next.match.isEmpty()
        || (q.kind == Kind::Dialog ? (q.caption == next.match || q.text == next.match)
                                   : (q.text.contains(next.match) || q.caption.contains(next.match)));
    if (next.kind != q.kind || !matches) {
        failTest(QStringLiteral("unexpected %1; the script expected a %2 \"%3\"")
                     .arg(describe(q), kindName(next.kind), next.match));
        return std::nullopt;
    }
    // The head is taken only on a match; a wrong question leaves the script as it was.
    return script_.takeFirst();
}

ScriptedUi::Button ScriptedUi::messageBox(const QString& caption, const QString& text, Icon icon,
                                          Buttons buttons, Button /*defaultButton*/) {
    const auto answer = take({Kind::Message, caption, text, icon, buttons});
    if (!answer)
        return escapeButton(buttons);
    // No buttons means a lone Ok. The scripted button must be one offered: for example, Ok against
    // Yes|No fails.
    if (!(buttons == NoButton ? Buttons(Ok) : buttons).testFlag(answer->button)) {
        failTest(QStringLiteral("the scripted answer to %1 is a button it does not offer")
                     .arg(describe(asked_.last())));
        return escapeButton(buttons);
    }
    if (answer->meanwhile) {
        // This question's index stays in boxesUp_ while meanwhile runs, so updateMessage can find
        // the box; nested boxes stack.
        boxesUp_.append(asked_.size() - 1);
        answer->meanwhile();
        boxesUp_.removeLast();
    }
    return answer->button;
}

void ScriptedUi::updateMessage(const QString& was, const QString& now) {
    for (qsizetype index : boxesUp_) {
        Question& q = asked_[index];
        // The comparison is against the box's latest text, its original or last update: after "1
        // of 3" becomes "2 of 3", the next change must give was "2 of 3".
        if ((q.updates.isEmpty() ? q.text : q.updates.last()) == was) {
            q.updates << now;
            return;
        }
    }
    failTest(QStringLiteral("a message box's text changed while none showing it was up: ") + was);
}

void ScriptedUi::showMessage(const QString& text) {
    // A plain message has no caption of its own, so the application's display name stands in as
    // its caption.
    take({Kind::PlainMessage, QGuiApplication::applicationDisplayName(), text, Icon::None, Ok});
}

bool ScriptedUi::inputQuery(const QString& caption, const QString& prompt, QString& value,
                            bool password) {
    const auto answer = take({Kind::Input, caption, prompt, Icon::None, {}, password});
    // meanwhile runs before the answer is given, even when that answer is Cancel.
    if (answer && answer->meanwhile)
        answer->meanwhile();
    if (!answer || !answer->text)
        return false;
    value = *answer->text;
    return true;
}

QString ScriptedUi::openFileName(const QString& caption, const QString& dir, const QString&,
                                 QString*) {
    const auto answer = take({Kind::OpenFile, caption, dir, Icon::None, {}});
    // value(0) gives an empty path, as on Cancel, when the answer lists none.
    return answer ? answer->paths.value(0) : QString();
}

QStringList ScriptedUi::openFileNames(const QString& caption, const QString& dir, const QString&,
                                      QString*) {
    const auto answer = take({Kind::OpenFiles, caption, dir, Icon::None, {}});
    return answer ? answer->paths : QStringList();
}

QString ScriptedUi::saveFileName(const QString& caption, const QString& dir, const QString& filter,
                                 QString* selectedFilter, bool, const QString& defaultSuffix) {
    const auto answer = take({Kind::SaveFile, caption, dir, Icon::None, {}});
    if (!answer)
        return QString();
    // The filter in use is the selected one if set, otherwise the first of the ";;" list: "Text
    // (*.txt);;All (*)" gives "Text (*.txt)".
    const QString chosen = selectedFilter && !selectedFilter->isEmpty()
                               ? *selectedFilter
                               : filter.split(QStringLiteral(";;")).value(0);
    // The scripted path gets the suffix that platform::defaultSuffixFor picks from the filter in
    // use and defaultSuffix.
    return platform::withDefaultSuffix(answer->paths.value(0), platform::defaultSuffixFor(chosen, defaultSuffix));
}

QString ScriptedUi::folderName(const QString& caption, const QString& dir, bool) {
    const auto answer = take({Kind::Folder, caption, dir, Icon::None, {}});
    if (answer && answer->meanwhile)
        answer->meanwhile();
    return answer ? answer->paths.value(0) : QString();
}

std::optional<QColor> ScriptedUi::pickColor(const QColor& initial) {
    // The initial colour's name serves as the question text, so an expectation can match on it.
    const auto answer = take({Kind::Color, QString(), initial.name(), Icon::None, {}});
    return answer ? answer->color : std::nullopt;
}

void ScriptedUi::beep() {
    ++beeps_;
    // Beeps bypass take(): they are never recorded in asked_, and any other kind of answer at the
    // head is left in place.
    if (!script_.isEmpty() && script_.first().kind == Kind::Beep)
        script_.removeFirst();
    else if (checkBeeps_)
        failTest(QStringLiteral("unexpected beep"));
}

int ScriptedUi::execDialog(QDialog& dialog) {
    const QString title = dialog.windowTitle();
    // The object name identifies the dialog; an unnamed dialog falls back to its title.
    const QString name = dialog.objectName().isEmpty() ? title : dialog.objectName();
    const auto answer = take({Kind::Dialog, name, title, Icon::None, {}});
    if (!answer)
        return QDialog::Rejected;
    // Shown (offscreen, not modally) so that its show handling runs as it
    // would under exec().
    dialog.show();
    // A dialog expectation without a handler rejects the dialog.
    const int result = answer->dialog ? answer->dialog(dialog) : QDialog::Rejected;
    dialog.hide();
    return result;
}

RecordingHelp::RecordingHelp() { platform::Help::install(this); }
RecordingHelp::~RecordingHelp() { platform::Help::install(nullptr); }

void RecordingHelp::showTopic(const QString& helpFile, const QString& topic) {
    // Each call is logged as a line such as "topic file topic", for tests to compare.
    calls << QStringLiteral("topic %1 %2").arg(helpFile, topic);
}

void RecordingHelp::showContents(const QString& helpFile) {
    calls << QStringLiteral("contents %1").arg(helpFile);
}

void RecordingHelp::helpOnHelp() { calls << QStringLiteral("helponhelp"); }

void RecordingHelp::searchKeyword(const QString& helpFile, const QString& keyword) {
    calls << QStringLiteral("search %1 %2").arg(helpFile, keyword);
}

RecordingShell::RecordingShell() { platform::Shell::install(this); }
RecordingShell::~RecordingShell() { platform::Shell::install(nullptr); }

bool RecordingShell::openDocument(const QString& pathOrUrl) {
    opened << pathOrUrl;
    // succeed is whatever the test set, for every call alike.
    return succeed;
}

bool RecordingShell::startProgram(const QString& program, const QStringList& arguments,
                                  const QString&) {
    // Each start is logged as one list: the program, then its arguments.
    started << (QStringList{program} + arguments);
    return succeed;
}

} // namespace testsupport
