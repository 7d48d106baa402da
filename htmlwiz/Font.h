#pragma once

#include "htmlwiz/SmallDialog.h"

#include <QString>
#include <QStringList>

class EditorServices;
class QComboBox;
class QLineEdit;
class QPushButton;

namespace htmlwiz {

struct FontAnswers {
    QString face; // "" when no face is selected, or "Default", which names none
    QString color;
    QString size;
};

// "<FONT", each given attribute in the order face (followed by ",Arial"),
// color, size, then ">".
QString buildFontTag(const FontAnswers& answers);

} // namespace htmlwiz

// The font tag dialog. The opener wraps the selection in FontTag and
// "</FONT>" unless Cancelled is 1.
class TFormFont : public htmlwiz::SmallDialog {
    Q_OBJECT
public:
    TFormFont(EditorServices& editor, QWidget* parent = nullptr);

    QString FontTag;

    QComboBox* ComboFace;
    QLineEdit* EditColor;
    QPushButton* ButColor;
    QComboBox* ComboSize;

    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void ButColorClick();
    void Button1Click();

    EditorServices& editor_;
};
