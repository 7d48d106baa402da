#pragma once

#include "jstree/BuilderDialog.h"

#include <QString>
#include <array>

class EditorServices;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace jstree {

// What the window-open builder was given. The window's features come in
// the order they are written: first the eight that are switched on or
// absent, then the eight that take a value.
struct WindowOpenValues {
    QString variable;
    QString url;
    QString name;
    // toolbar, location, directories, status, menubar, scrollbars,
    // copyhistory, resizable
    std::array<bool, 8> bars{};
    // width, height, screenX, screenY, innerWidth, innerHeight, outerWidth,
    // outerHeight; an empty text leaves the feature out
    std::array<QString, 8> sizes;
};

// What the author is told when no statement can be written; "" when it can.
QString windowOpenRefusal(const WindowOpenValues& values);
// variable = window.open("url", "name", "features"); everything as typed.
QString windowOpenText(const WindowOpenValues& values);

// The window-open builder: composes the statement itself at OK. The URL
// list offers the URL history, which it only reads.
class TFormJava6 : public BuilderDialog {
    Q_OBJECT
public:
    TFormJava6(EditorServices& services, QWidget* parent = nullptr);

    QLabel* Label1;
    QGroupBox* GroupBox1; // features both browsers know
    QGroupBox* GroupBox2; // features of one browser
    QLineEdit* EditVar;
    QLineEdit* EditName;
    QComboBox* UrlBox;
    QCheckBox* TbBox;
    QCheckBox* LocBox;
    QCheckBox* DirBox;
    QCheckBox* StatBox;
    QCheckBox* MenuBox;
    QCheckBox* ScrollBox;
    QCheckBox* ResizeBox;
    QCheckBox* CopyBox;
    QLineEdit* EditWidth;
    QLineEdit* EditHeight;
    QLineEdit* EditX;
    QLineEdit* EditY;
    QLineEdit* EditIH;
    QLineEdit* EditIW;
    QLineEdit* EditOH;
    QLineEdit* EditOW;
    QPushButton* ButOK;
    QPushButton* ButCancel;
    QPushButton* Button1; // Help

    WindowOpenValues values() const;

protected:
    void FormShow() override;
    QString compose() override;

private:
    void GetUrls();

    EditorServices& services_;
};

} // namespace jstree
