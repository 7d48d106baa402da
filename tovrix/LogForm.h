#pragma once

#include "tovrix/FormFields.h"

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace tovrix {

class TFormMain;

// "User Login": the host, user and password to connect with, typed or
// taken from a profile. Connect puts them into the main window's login
// values and closes the dialog with LoginCancelled false; the window then
// connects.
class TLogForm : public QDialog {
    Q_OBJECT
public:
    explicit TLogForm(TFormMain& main);

    QLineEdit* Edit_Name = nullptr; // the loaded profile's name, for the eye only
    QLineEdit* Host_Edit = nullptr;
    QLineEdit* User_Edit = nullptr;
    QLineEdit* Pass_Edit = nullptr;
    QCheckBox* AnonBox = nullptr;
    QCheckBox* CheckProxy = nullptr;
    QLineEdit* Proxy_Edit = nullptr;
    QLineEdit* Port_Edit = nullptr;
    QListWidget* List_Prof = nullptr;
    QPushButton* Button1 = nullptr; // Connect
    QPushButton* Button2 = nullptr; // Cancel
    QPushButton* Button3 = nullptr; // Profiles
    QPushButton* ButHelp = nullptr;

    // True unless Connect accepted the values: closing then connects nothing.
    bool LoginCancelled = true;

    void AcceptLogin();
    void LoadSelectedProfile();
    void FillProfileList();
    void Button2Click();
    void Button3Click();

protected:
    void showEvent(QShowEvent* event) override;

private:
    TFormMain& main_;
    ProfileForm form_{Edit_Name, Host_Edit, User_Edit, Pass_Edit,
                      AnonBox, CheckProxy, Proxy_Edit, Port_Edit, List_Prof};
};

} // namespace tovrix
