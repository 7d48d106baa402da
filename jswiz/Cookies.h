#pragma once

#include "jswiz/ScriptWizard.h"

class QCheckBox;
class QLineEdit;
class QRadioButton;

namespace jswiz {

struct CookieAnswers {
    enum class Action { Create, Get, Delete };
    Action action = Action::Create;
    QString value;                           // as typed
    bool expires = false, path = false, domain = false;
    QString days, pathText, domainText;      // as typed
    QString variable, function;
};

// What the author is told about a missing entry; "" when nothing is missing.
QString missingCookieEntry(const CookieAnswers& answers);
// The function that creates, reads or deletes the page's cookie "value".
ScriptOutput buildCookieScript(const CookieAnswers& answers);

} // namespace jswiz

// The Cookies Wizard: one function that stores a value in the page's
// cookie, reads it into a variable, or deletes it.
class TFormCookieWiz : public jswiz::ScriptWizard {
    Q_OBJECT
public:
    explicit TFormCookieWiz(EditorServices& editor, QWidget* parent = nullptr);

    QRadioButton* RadioCreate;
    QRadioButton* RadioGet;
    QRadioButton* RadioDelete;
    QLineEdit* EditValue;
    QCheckBox* CheckExpires;
    QLineEdit* EditDate;
    QCheckBox* CheckPath;
    QLineEdit* EditPath;
    QCheckBox* CheckDomain;
    QLineEdit* EditDomain;
    QLineEdit* EditVar;
    QLineEdit* EditFunction;

    jswiz::CookieAnswers answers() const;

protected:
    void SetControls() override;
    void FinishBClick() override;
};
