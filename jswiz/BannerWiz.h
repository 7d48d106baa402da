#pragma once

#include "jswiz/ScriptWizard.h"

class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableWidget;

namespace jswiz {

struct BannerAnswers {
    struct Row {
        QString image, url; // as in the list
    };
    bool links = false; // each image links to its address
    QString name, border, delay, frame; // as typed
    QString width, height;              // of the image picked last
    QList<Row> rows;
};

// What the author is told about a missing entry; "" when nothing is missing.
QString missingBannerEntry(const BannerAnswers& answers);
// The banner image (in its link) and the script that turns it, started with
// the page.
ScriptOutput buildBannerScript(const BannerAnswers& answers);

} // namespace jswiz

// The Rotating Banner Wizard: an image that shows a list of images in turn,
// each optionally linking to an address of its own.
class TFormBannerWiz : public jswiz::ScriptWizard {
    Q_OBJECT
public:
    explicit TFormBannerWiz(EditorServices& editor, QWidget* parent = nullptr);

    QRadioButton* RadioOnly;
    QRadioButton* RadioLinks;
    QLineEdit* EditImgName;
    QLineEdit* EditBorder;
    QLineEdit* EditDelay;
    QTableWidget* Grid1;
    QLineEdit* EditImage;
    QPushButton* ButImg;
    QComboBox* ComboURL;
    QPushButton* ButBrowse;
    QPushButton* ButAdd;
    QLineEdit* EditWidth;  // hidden: the size of the image picked last
    QLineEdit* EditHeight; // hidden
    QLineEdit* EditFrame;

    jswiz::BannerAnswers answers() const;

protected:
    void FormShow() override;
    void SetControls() override;
    void FinishBClick() override;

private:
    void ButImgClick();
    void ButAddClick();
};
