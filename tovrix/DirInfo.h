#pragma once

#include <QByteArray>
#include <QDialog>

class QPlainTextEdit;
class QPushButton;

namespace tovrix {

// "Directory Information": the remote folder's listing as the server sent
// it, its control and format characters shown visibly; Save As writes it
// unchanged.
class TFormDir : public QDialog {
    Q_OBJECT
public:
    explicit TFormDir(const QByteArray& listing, QWidget* parent = nullptr);

    QPlainTextEdit* Memo1 = nullptr;
    QPushButton* Button1 = nullptr; // Save As
    QPushButton* Button2 = nullptr; // Close
    QPushButton* Button3 = nullptr; // Help

    void Button1Click();

private:
    QByteArray listing_;
};

} // namespace tovrix
