#pragma once

#include "frame/Search.h"

#include <QDialog>
#include <QList>
#include <QPair>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

// What the Find and Replace windows share: the search text, the options,
// direction and scope, Find and Cancel, and where they open. Both are made
// once and only shown and hidden; Cancel, Esc and the close box hide them.
// Choosing "All open documents" also chooses "Down", and choosing "Up"
// chooses "Active document": a search through the documents goes down.
class SearchWindow : public QDialog {
    Q_OBJECT
public:
    QLineEdit* EditFind;
    QCheckBox* CaseBox;
    QCheckBox* WordBox;
    QRadioButton* RadioDown;
    QRadioButton* RadioUp;
    QRadioButton* RadioActive;
    QRadioButton* RadioAll;
    QPushButton* ButFind;
    QPushButton* ButCancel;

    // The options as the window's controls stand now.
    search::Options options() const;
    // "All open documents" is chosen.
    bool allDocuments() const;

    // Shows the window without holding up the main window, its left edge
    // 382 pixels left of the main window's right edge and its top 120
    // below the main window's; one already shown only comes to the front.
    void showBeside(const QWidget& main);

protected:
    SearchWindow(QWidget* parent, const char* name, const QString& caption, const QString& findCaption);
    // Lays the window out: a labelled text box per row, the option groups,
    // and the buttons in a column beside them, Cancel last.
    void layOut(const QList<QPair<QString, QLineEdit*>>& rows, const QList<QPushButton*>& buttons);
};
