#pragma once

#include "htmlwiz/SmallDialog.h"

#include <QString>

class EditorServices;
class QCheckBox;
class QComboBox;
class QLineEdit;

namespace htmlwiz {

struct RuleAnswers {
    QString align = QStringLiteral("center");
    QString size; // "" leaves it out
    bool noShade = false;
    QString width = QStringLiteral("100%");
};

// "<HR align=.. [size=..] [noshade] width=..>", no line end.
QString buildRule(const RuleAnswers& answers);

} // namespace htmlwiz

// The horizontal rule dialog: inserts its rule itself on OK.
class TFormHorzRule : public htmlwiz::SmallDialog {
    Q_OBJECT
public:
    TFormHorzRule(EditorServices& editor, QWidget* parent = nullptr);

    QComboBox* ComboAlign;
    QLineEdit* EditSize;
    QCheckBox* CheckNo;
    QComboBox* ComboWidth;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FormShow();
    void Button1Click();

    EditorServices& editor_;
};
