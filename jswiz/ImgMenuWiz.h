#pragma once

#include "jswiz/ScriptWizard.h"

class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableWidget;

namespace jswiz {

struct RolloverAnswers {
    struct Item {
        QString name, image, overImage, width, height, alt, url; // as in the list
    };
    bool vertical = false;
    QString frame; // the target of every link; "" for none
    QList<Item> items;
};

// What the author is told when the menu has no item; "" when it has.
QString missingRolloverItem(const RolloverAnswers& answers);
// The table of links and the script that preloads and swaps the images.
ScriptOutput buildRolloverScript(const RolloverAnswers& answers);

} // namespace jswiz

// The Rollover Menu Wizard: a table of image links whose images change
// while the mouse is over them.
class TFormImgMenuWiz : public jswiz::ScriptWizard {
    Q_OBJECT
public:
    explicit TFormImgMenuWiz(EditorServices& editor, QWidget* parent = nullptr);

    QRadioButton* RadioHorz;
    QRadioButton* RadioVert;
    QTableWidget* Grid1;
    QLineEdit* EditImg1;
    QPushButton* ButImg1;
    QLineEdit* EditImg2;
    QPushButton* ButImg2;
    QLineEdit* EditName;
    QLineEdit* EditAlt;
    QComboBox* ComboURL;
    QPushButton* ButBrowse;
    QPushButton* ButAdd;
    QLineEdit* EditWidth;  // hidden: the first image's size
    QLineEdit* EditHeight; // hidden
    QLineEdit* EditFrame;

    jswiz::RolloverAnswers answers() const;

protected:
    void FinishBClick() override;

private:
    void pickAndCopy(QLineEdit* box, bool withSize);
    void ButAddClick();
};
