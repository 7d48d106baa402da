#pragma once

#include "wizard/WizardFrame.h"

#include <QString>

class QLineEdit;
class QRadioButton;

namespace jswiz {

struct DocWriteAnswers {
    enum class Line { Current, LastModified, Gmt, Locale, Browser, Host };
    Line line = Line::LastModified;
    QString text; // written before the line, as typed; nothing when empty
};

// A SCRIPT block that writes the line into the page where it stands.
QString buildDocWrite(const DocWriteAnswers& answers);

} // namespace jswiz

// The Document Write Wizard: a script block at the caret that writes a
// date, the browser's name or the host name into the page.
class TFormDocWriteWiz : public wizard::WizardFrame {
    Q_OBJECT
public:
    explicit TFormDocWriteWiz(EditorServices& editor, QWidget* parent = nullptr);

    QRadioButton* RadioCurrent;
    QRadioButton* RadioLast;
    QRadioButton* RadioGMT;
    QRadioButton* RadioLocal;
    QRadioButton* RadioBrowser;
    QRadioButton* RadioHost;
    QLineEdit* EditText;

    jswiz::DocWriteAnswers answers() const;

protected:
    void FinishBClick() override;
};
