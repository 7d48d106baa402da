#pragma once

#include <QDialog>
#include <QString>

class QLabel;
class QListWidget;
class QPushButton;
class QShowEvent;

// "Bookmarks": the chooser of Go to Custom Bookmark. Its opener fills
// ListBox1 with the document's named bookmarks, runs it modally and then
// reads BookmarkName and Cancelled.
class TFormBook : public QDialog {
    Q_OBJECT
public:
    explicit TFormBook(QWidget* parent = nullptr);

    QLabel* Label1;
    QListWidget* ListBox1;
    QPushButton* Button1; // OK
    QPushButton* Button2; // Cancel

    // The name chosen; "" when none.
    QString BookmarkName;
    // True unless a name was chosen with OK or a double-click.
    bool Cancelled = true;

public slots:
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void Button1Click();
};
