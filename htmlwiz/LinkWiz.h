#pragma once

#include "wizard/WizardFrame.h"

#include <QString>

class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace htmlwiz {

struct LinkAnswers {
    enum class Appearance { Text, Button };
    enum class Kind {
        Anchor,        // an anchor in the same page
        AnchorInPage,  // an anchor in another page
        AnchorInFrame, // an anchor in another page in another frame
        Page,          // another page
        PageInFrame,   // a page in another frame
    };
    Appearance appearance = Appearance::Text;
    Kind kind = Kind::Anchor;
    QString name, text, width, anchor, url, frame; // as typed
};

// What the author is told when the link has no text; "" when it has.
QString missingLinkText(const LinkAnswers& answers);
// A text link ("<A href=...>text</A>") or a button link (a small form
// whose lines end in LF alone); no line end after a text link.
QString buildLink(const LinkAnswers& answers);

} // namespace htmlwiz

// The Hyperlink Wizard: one link at the caret, its URL into the history.
class TFormLinkWiz : public wizard::WizardFrame {
    Q_OBJECT
public:
    explicit TFormLinkWiz(EditorServices& editor, QWidget* parent = nullptr);

    QRadioButton* RadioText;
    QRadioButton* RadioButton;
    QLineEdit* EditName;
    QLineEdit* EditText;
    QLineEdit* EditWidth;
    QRadioButton* RadioAnchor;
    QRadioButton* RadioAnchor2;
    QRadioButton* RadioAnchor3;
    QRadioButton* RadioPage;
    QRadioButton* RadioPage2;
    QLineEdit* EditAnchor;
    QComboBox* ComboURL;
    QPushButton* ButBrowse;
    QLineEdit* EditFrame;

    htmlwiz::LinkAnswers answers() const;

protected:
    void FormShow() override;
    void SetControls() override;
    void FinishBClick() override;
};
