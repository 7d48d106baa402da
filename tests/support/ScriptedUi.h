#pragma once

#include "platform/Help.h"
#include "platform/Shell.h"
#include "platform/Ui.h"

#include <QList>
#include <QString>
#include <functional>
#include <optional>

namespace testsupport {

// Fails the running test function with message (outside one, logs it).
void failRunningTest(const QString& message);

// A Ui for tests: answers each question from a script, in order, records
// every question, and fails the running test on a question it was not
// told to expect (a different kind, or text that does not match).
// Installs itself on construction and restores the Qt Ui on destruction;
// a destroyed ScriptedUi with answers left over fails the test as well.
class ScriptedUi : public platform::Ui {
public:
    enum class Kind { Message, PlainMessage, Input, OpenFile, OpenFiles, SaveFile, Folder, Color, Dialog, Beep };

    struct Question {
        Kind kind;
        QString caption;   // message / input caption, dialog objectName or window title
        QString text;      // message text, input prompt
        Icon icon = Icon::None;
        Buttons buttons;
        bool password = false; // an input box that hides what is typed
        // The objectName of the window the question shows above
        // (Ui::dialogParent()), empty without one.
        QString owner = {};
        // The texts a message box was given while up, in order.
        QStringList updates = {};
    };

    ScriptedUi();
    ~ScriptedUi() override;

    // Each expect...() adds one answer. textContains, when not empty, must
    // occur in the question's text (message, prompt) or caption.
    // meanwhile, when given, runs while the box is up, before it is
    // answered; it may run the event loop.
    ScriptedUi& expectMessage(Button answer, const QString& textContains = QString(),
                              std::function<void()> meanwhile = {});
    ScriptedUi& expectPlainMessage(const QString& textContains = QString());
    // nullopt answers Cancel; meanwhile as for a message.
    ScriptedUi& expectInput(std::optional<QString> value, const QString& textContains = QString(),
                            std::function<void()> meanwhile = {});
    // An empty path (or list) answers Cancel.
    ScriptedUi& expectOpenFile(const QString& path);
    ScriptedUi& expectOpenFiles(const QStringList& paths);
    ScriptedUi& expectSaveFile(const QString& path);
    // meanwhile as for a message.
    ScriptedUi& expectFolder(const QString& path, std::function<void()> meanwhile = {});
    ScriptedUi& expectColor(std::optional<QColor> color);
    // The handler gets the dialog (not shown modally) and returns its result;
    // objectNameOrTitle, when not empty, must match the dialog's objectName or
    // window title.
    ScriptedUi& expectDialog(std::function<int(QDialog&)> handler,
                             const QString& objectNameOrTitle = QString());
    // Beeps are recorded; they are only checked when expected with this.
    ScriptedUi& expectBeep();

    const QList<Question>& asked() const { return asked_; }
    int beeps() const { return beeps_; }
    bool allAnswered() const { return script_.isEmpty(); }
    int remaining() const { return int(script_.size()); }

    // platform::Ui
    Button messageBox(const QString& caption, const QString& text, Icon icon, Buttons buttons,
                      Button defaultButton) override;
    void updateMessage(const QString& was, const QString& now) override;
    void showMessage(const QString& text) override;
    bool inputQuery(const QString& caption, const QString& prompt, QString& value,
                    bool password) override;
    QString openFileName(const QString& caption, const QString& dir, const QString& filter,
                         QString* selectedFilter) override;
    QStringList openFileNames(const QString& caption, const QString& dir, const QString& filter,
                              QString* selectedFilter) override;
    // The path answered gets the default extension as the file dialog
    // adds it to a name typed without one, for the filter selected (or the
    // first).
    QString saveFileName(const QString& caption, const QString& dir, const QString& filter,
                         QString* selectedFilter, bool confirmOverwrite, const QString& defaultSuffix) override;
    QString folderName(const QString& caption, const QString& dir, bool mayBeNew = false) override;
    std::optional<QColor> pickColor(const QColor& initial) override;
    void beep() override;
    int execDialog(QDialog& dialog) override;

private:
    struct Answer {
        Kind kind;
        QString match;
        Button button = NoButton;
        std::optional<QString> text;
        QStringList paths;
        std::optional<QColor> color;
        std::function<int(QDialog&)> dialog;
        std::function<void()> meanwhile = {};
    };
    // Takes the next answer for question q; nullopt (and a test failure)
    // when none fits.
    std::optional<Answer> take(const Question& q);

    QList<Answer> script_;
    QList<Question> asked_;
    QList<qsizetype> boxesUp_; // the message boxes whose answer runs meanwhile, by index in asked_
    int beeps_ = 0;
    bool checkBeeps_ = false;
};

// Help and Shell that record their calls instead of opening anything.
// Both install themselves on construction and uninstall on destruction.
class RecordingHelp : public platform::Help {
public:
    RecordingHelp();
    ~RecordingHelp() override;
    QStringList calls; // "topic <file> <topic>", "contents <file>", "helponhelp", "search <file> <keyword>"
    void showTopic(const QString& helpFile, const QString& topic) override;
    void showContents(const QString& helpFile) override;
    void helpOnHelp() override;
    void searchKeyword(const QString& helpFile, const QString& keyword) override;
};

class RecordingShell : public platform::Shell {
public:
    RecordingShell();
    ~RecordingShell() override;
    QStringList opened;                 // documents and URLs
    QList<QStringList> started;         // program followed by its arguments
    bool succeed = true;                // what the calls return
    bool openDocument(const QString& pathOrUrl) override;
    bool startProgram(const QString& program, const QStringList& arguments,
                      const QString& workingDirectory) override;
};

} // namespace testsupport
