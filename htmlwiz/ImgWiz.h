#pragma once

#include "wizard/WizardFrame.h"

#include <QString>

class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace htmlwiz {

struct ImageAnswers {
    enum class Type { Simple, Link, FrameLink };
    Type type = Type::Simple;
    QString image, width, height; // src, width and height are always written
    QString url, frame;           // of the link around the image
    QString border = QStringLiteral("0"), align, hspace, vspace, alt; // written when not empty
};

inline const QString kMissingImage = QStringLiteral("You need to enter an image file to insert!");

// "<IMG ...>", in an "<A href=...>" for a link; no line end.
QString buildImageTag(const ImageAnswers& answers);

} // namespace htmlwiz

// The Image Wizard: one image at the caret, linked or not; the picked file
// is offered for copying beside the document and the link URL goes into
// the history.
class TFormImgWiz : public wizard::WizardFrame {
    Q_OBJECT
public:
    explicit TFormImgWiz(EditorServices& editor, QWidget* parent = nullptr);

    QLineEdit* EditImg;
    QPushButton* ButBrowse;
    QLineEdit* EditWidth;
    QLineEdit* EditHeight;
    QRadioButton* RadioSimple;
    QRadioButton* RadioLink;
    QRadioButton* RadioFrame;
    QComboBox* ComboURL;
    QPushButton* ButBrowse2;
    QLineEdit* EditFrame;
    QLineEdit* EditBorder;
    QComboBox* ComboAlign;
    QLineEdit* EditHspace;
    QLineEdit* EditVspace;
    QLineEdit* EditAlt;

    htmlwiz::ImageAnswers answers() const;

protected:
    void SetControls() override;
    void FinishBClick() override;

private:
    void ButBrowseClick();

    QString imagePath_; // the picked image's full path
};
