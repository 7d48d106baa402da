#pragma once

#include "wizard/WizardFrame.h"

#include <QString>

class QLineEdit;
class QPushButton;
class QRadioButton;

namespace htmlwiz {

struct EmailAnswers {
    enum class Type { Text, Image, Button };
    Type type = Type::Text;
    QString textOrImage; // the link's text, the image's reference or the button's face
    QString email;
    QString width, height; // of the image
    QString buttonWidth;
};

// What the author is told when the one required box is empty; "" when not.
QString missingEmailEntry(const EmailAnswers& answers);
// A "mailto:" text or image link (no line end), or a button link (a small
// form, CR LF lines).
QString buildEmailLink(const EmailAnswers& answers);

} // namespace htmlwiz

// The Email Link Wizard: one "mailto:" link at the caret; a picked image is
// offered for copying beside the document.
class TFormEmailWiz : public wizard::WizardFrame {
    Q_OBJECT
public:
    explicit TFormEmailWiz(EditorServices& editor, QWidget* parent = nullptr);

    QRadioButton* RadioText;
    QRadioButton* RadioImg;
    QRadioButton* RadioButton;
    QLineEdit* EditTImg;
    QPushButton* ButBrowse;
    QLineEdit* EditWidth;
    QLineEdit* EditHeight;
    QLineEdit* EditButWidth;
    QLineEdit* EditEmail;

    htmlwiz::EmailAnswers answers() const;

protected:
    void FormShow() override;
    void SetControls() override;
    void FinishBClick() override;

private:
    void ButBrowseClick();

    QString imagePath_; // the picked image's full path
};
