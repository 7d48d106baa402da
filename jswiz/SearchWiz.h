#pragma once

#include "jswiz/ScriptWizard.h"

class QLineEdit;

namespace jswiz {

struct SearchAnswers {
    QString frame, prompt, face; // as typed; an empty face is "Search"
};

// What the author is told about a missing entry; "" when nothing is missing.
QString missingSearchEntry(const SearchAnswers& answers);
// The search form and the Search() function.
ScriptOutput buildSearchScript(const SearchAnswers& answers);

} // namespace jswiz

// The Search Engine Wizard: a keyword box, a list of search engines and a
// button whose results load into another frame.
class TFormSearchWiz : public jswiz::ScriptWizard {
    Q_OBJECT
public:
    explicit TFormSearchWiz(EditorServices& editor, QWidget* parent = nullptr);

    QLineEdit* EditFrame;
    QLineEdit* EditPrompt;
    QLineEdit* EditFace;

    jswiz::SearchAnswers answers() const;

protected:
    void FinishBClick() override;
};
