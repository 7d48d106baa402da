#pragma once

#include "jswiz/ScriptWizard.h"

class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableWidget;

namespace jswiz {

struct PasswordAnswers {
    struct Entry {
        QString user, password; // as typed; the user name only with user names
    };
    bool userNames = false; // a login form with user name and password, else a prompt for the password
    Trigger trigger = Trigger::TextLink;
    QString frame, url, function, form; // as typed
    QList<Entry> entries;
    TriggerFields fields;
};

// What the author is told about a missing entry; "" when nothing is missing.
QString missingPasswordEntry(const PasswordAnswers& answers);
// The function that asks and checks, its check function, the login form
// with user names, and the trigger.
ScriptOutput buildPasswordScript(const PasswordAnswers& answers);

} // namespace jswiz

// The Password Link Wizard: a link that opens its URL only for a password,
// or a user name and password, from the author's list.
class TFormPassWiz : public jswiz::TriggerWizard {
    Q_OBJECT
public:
    explicit TFormPassWiz(EditorServices& editor, QWidget* parent = nullptr);

    QRadioButton* RadioPass;
    QRadioButton* RadioUser;
    QLineEdit* EditFrame;
    QRadioButton* RadioLink;
    QRadioButton* RadioImage;
    QRadioButton* RadioButton;
    QTableWidget* Grid1;
    QLineEdit* EditUser;
    QLineEdit* EditPass;
    QPushButton* ButAdd;
    QComboBox* ComboURL;
    QPushButton* ButBrowse;
    QLineEdit* EditFunction;
    QLineEdit* EditForm;

    jswiz::PasswordAnswers answers() const;

protected:
    void SetControls() override;
    void FinishBClick() override;

private:
    void ButAddClick();
    void modeClick(QRadioButton* clicked);
    bool userMode_ = false; // the mode the list was made in
};
