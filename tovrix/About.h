#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

namespace tovrix {

// The About box: the program's name, version and maker, with a link to
// the maker's web site.
class TFormAbout : public QDialog {
    Q_OBJECT
public:
    explicit TFormAbout(QWidget* parent = nullptr);

    QLabel* Image1 = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* LabelC = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* LabelV = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* Label4 = nullptr;
    QLabel* Label5 = nullptr;
    QPushButton* Button1 = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setLinkColour(const QColor& colour);
};

} // namespace tovrix
