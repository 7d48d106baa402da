#pragma once

#include "htmlwiz/SmallDialog.h"

#include <QString>
#include <QStringList>

class QListWidget;

namespace htmlwiz {

// The characters offered: one each for the values 161 to 255, in order.
QStringList customCharacters();

} // namespace htmlwiz

// The custom character picker. The opener puts ChosenChar in place of the
// selection unless Cancelled is 1; OK with no character chosen counts as
// Cancel, so the selection stays.
class TFormCusChar : public htmlwiz::SmallDialog {
    Q_OBJECT
public:
    explicit TFormCusChar(QWidget* parent = nullptr);

    QString ChosenChar;

    QListWidget* ListView1;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void Button1Click();
};
