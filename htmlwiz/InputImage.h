#pragma once

#include "htmlwiz/FormFields.h"

class QLineEdit;

// The image field: a picture as a submit button. Its source is required.
class TFormInputImage : public htmlwiz::FieldDialog {
    Q_OBJECT
public:
    explicit TFormInputImage(EditorServices& editor, QWidget* parent = nullptr);

    QString ImageFile; // the picture picked for it, "" when typed or none

    QLineEdit* EditSrc;
    QPushButton* Button3; // "...", the image picker
    QLineEdit* EditWidth;
    QLineEdit* EditHeight;

protected:
    htmlwiz::FieldAnswers answers() const override;
    void FormShow() override;
    bool complete() override;

private:
    void Button3Click();
};
