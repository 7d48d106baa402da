/*
 * Declares the About dialog. Its labels and button are public pointers that stay null until the
 * constructor creates each one as a child of the dialog.
 */
#pragma once

#include "platform/Maker.h"

#include <QDialog>
#include <QString>

class QLabel;
class QPushButton;

// The About box: the program's banner, version and maker.
class TFormAbout : public QDialog {
    Q_OBJECT
public:
    explicit TFormAbout(QWidget* parent = nullptr);

    QLabel* AboutImg = nullptr;
    QLabel* Image1 = nullptr;
    QLabel* LabelA = nullptr;
    QLabel* LabelV = nullptr;
    QLabel* LabelC = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label5 = nullptr;
    QLabel* Label9 = nullptr;
    QLabel* Label10 = nullptr;
    QLabel* Label11 = nullptr;
    QPushButton* Button1 = nullptr;
};
