#pragma once

#include <QDialog>

class QListWidget;
class QPushButton;

// The Remove File from Project dialog: lists the member keys of the open
// project, category by category, and removes the one chosen through
// TFrameForm::RemoveFileFromProject.
class TFormRem : public QDialog {
    Q_OBJECT
public:
    explicit TFormRem(QWidget* parent = nullptr);

    QListWidget* ListBox1;
    QPushButton* Button1; // Remove
    QPushButton* Button2; // Cancel

protected:
    void showEvent(QShowEvent* event) override;

private:
    void Button1Click();
};
