#pragma once

#include "jswiz/ScriptWizard.h"

class QComboBox;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace jswiz {

struct NavigatorAnswers {
    struct Option {
        QString text, url; // as in the list
    };
    QString select, frame, description, function, form; // as typed
    QList<Option> options;
};

// What the author is told about a missing name; "" when nothing is missing.
QString missingNavigatorName(const NavigatorAnswers& answers);
// The form with its selection list and the function that follows the
// chosen option; options with neither text nor URL are left out.
ScriptOutput buildNavigatorScript(const NavigatorAnswers& answers);

} // namespace jswiz

// The Navigator Wizard: a drop-down list whose options lead to pages.
class TFormNavWiz : public jswiz::ScriptWizard {
    Q_OBJECT
public:
    explicit TFormNavWiz(EditorServices& editor, QWidget* parent = nullptr);

    QLineEdit* EditSelect;
    QLineEdit* EditFrame;
    QLineEdit* EditDesc;
    QTableWidget* Grid1;
    QLineEdit* EditOption;
    QComboBox* ComboURL;
    QPushButton* Button1;
    QPushButton* ButAdd;
    QLineEdit* EditFunction;
    QLineEdit* EditForm;

    jswiz::NavigatorAnswers answers() const;

protected:
    void FinishBClick() override;

private:
    void ButAddClick();
};
