#pragma once

#include "htmlwiz/SmallDialog.h"

#include <QString>

class QLineEdit;

namespace htmlwiz {

// "<A name="name">text</A>" and CR LF; both as typed.
QString buildAnchor(const QString& name, const QString& text);

} // namespace htmlwiz

// The anchor dialog. The opener builds the anchor unless Cancelled is 1.
class TFormAnchor : public htmlwiz::SmallDialog {
    Q_OBJECT
public:
    explicit TFormAnchor(QWidget* parent = nullptr);

    QString AnchorName;
    QString AnchorText;

    QLineEdit* EditName;
    QLineEdit* EditText;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void Button1Click();
};
