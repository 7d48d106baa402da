#pragma once

#include "frame/LaterPart.h"

#include <QDialog>
#include <QString>
#include <functional>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QShowEvent;

// "JavaScript Library Files": where a wizard's script goes when the author
// puts it in a library. Created once at start-up and shown again for every
// choice; the main window fills List1 with the open JavaScript documents,
// shows it through platform::Ui and then reads the three results. Opening
// or creating the chosen file is the window's work.
class TFormJSLib : public QDialog {
    Q_OBJECT
public:
    explicit TFormJSLib(QWidget* parent = nullptr);

    // The name in the File box when OK was pressed: a path from the list
    // or the browse dialog, or what the author typed.
    QString LibraryFile;
    // True unless OK was pressed (Cancel, Esc and the close box cancel).
    bool Cancelled = true;
    // True after the browse dialog named the file, false after a click on
    // the list; typing leaves it as it was.
    bool FromDisk = true;

    // The open project file, "" for none; set by the main window. The
    // browse dialog starts in the project's js-bin folder.
    std::function<QString()> projectFile;

    QLabel* Label2;
    QLabel* Label4;
    QLabel* Label1;
    QListWidget* List1;
    QLabel* Label3;
    QLineEdit* EditFile;
    QPushButton* ButCreate;
    QPushButton* Button3;
    QPushButton* Button1;
    QPushButton* Button2;

public slots:
    void reject() override;

private slots:
    void List1Click();
    void ButCreateClick();
    void Button1Click();
    void Button3Click();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FormShow();

    // Where the browse dialog starts: the js-bin folder of the project open
    // at the last browse, else the platform's choice.
    QString browseFolder_;
};

// The program's one library dialog, made when first reached.
extern frame::MadeOnUse<TFormJSLib> FormJSLib;
