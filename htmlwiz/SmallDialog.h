#pragma once

#include <QDialog>
#include <QRect>

class QFrame;
class QGridLayout;
class QHBoxLayout;
class QPushButton;

namespace htmlwiz {

// A dialog's foot: Button1 (caption ok, the default button, pressed by
// Enter) and Button2 "&Cancel", at the right.
QHBoxLayout* okCancelButtons(const QString& ok, QPushButton*& button1, QPushButton*& button2);

// A dialog whose opener reads what it made once it has closed. Each time
// it is shown Cancelled is 1 again; OK makes it 0, Cancel and Esc 1, and
// the close box leaves it as it stands (0 after an OK that found something
// missing). Every close ends with the result Rejected.
class AnswerDialog : public QDialog {
    Q_OBJECT
public:
    int Cancelled = 1;

    void reject() override;

protected:
    using QDialog::QDialog;
    // Closes with the answer in place: Cancelled 0.
    void answered();

    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
};

// The five small tag dialogs of the HTML toolbar share this shape: a pop-up
// without title bar or border, its bevelled panel Panel1 filling it, OK
// (Button1, pressed by Enter) and Cancel (Button2, pressed by Esc) at the
// foot, placed just below the main window's toolbars.
class SmallDialog : public AnswerDialog {
    Q_OBJECT
public:
    SmallDialog(const char* objectName, const QString& caption, bool stayOnTop, QWidget* parent);

    QFrame* Panel1;
    QPushButton* Button1;
    QPushButton* Button2;

    // Top = the main window's top + 95, left = its left + leftOffset.
    void place(const QRect& windowFrame, int leftOffset);

protected:
    // The controls' grid inside the panel, above the buttons.
    QGridLayout* body() const { return body_; }
    // A caption and its control on the next row of the grid.
    void addRow(const QString& caption, QWidget* control);

private:
    QGridLayout* body_;
};

} // namespace htmlwiz
