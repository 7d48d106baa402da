#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;
class QTabWidget;

// The External Programs dialog: the three browsers, the image program and
// the FTP program that the Preview toolbar starts. OK writes all five to
// the settings and refreshes the menu items' captions.
class TFormEx : public QDialog {
    Q_OBJECT
public:
    explicit TFormEx(QWidget* parent = nullptr);

    QTabWidget* Page;
    QLineEdit *EditB1, *EditB2, *EditB3, *EditI1, *EditF1;
    QPushButton *ButB1, *ButB2, *ButB3, *ButI1, *ButF1;
    QPushButton* Button1; // OK
    QPushButton* Button2; // Cancel
    QPushButton* Button3; // Help

protected:
    void showEvent(QShowEvent* event) override;

private:
    // The boxes in the order of the program kinds (preview::kKinds).
    QLineEdit* box(int kind) const;
    void FormShow();
    void browse(QLineEdit* edit);
    void Button1Click();
};
