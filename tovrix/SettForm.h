#pragma once

#include "tovrix/FormFields.h"

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace tovrix {

// "Profile Settings": creates, changes and deletes the site profiles of
// the profile file.
class TSettForm : public QDialog {
    Q_OBJECT
public:
    explicit TSettForm(QWidget* parent = nullptr);

    QLineEdit* Edit_Name = nullptr;
    QLineEdit* Edit_User = nullptr;
    QLineEdit* Edit_Pass = nullptr;
    QLineEdit* Edit_Host = nullptr;
    QCheckBox* AnonBox = nullptr;
    QCheckBox* CheckProxy = nullptr;
    QLineEdit* Proxy_Edit = nullptr;
    QLineEdit* Port_Edit = nullptr;
    QListWidget* List_Prof = nullptr;
    QPushButton* Button1 = nullptr; // New
    QPushButton* ButSave = nullptr;
    QPushButton* ButDel = nullptr;
    QPushButton* ButHelp = nullptr;
    QPushButton* ButCancel = nullptr;

    void ButSaveClick();
    // Deletes the profile the fields show.
    void ButDelClick();
    void ButNewClick();
    // Shows the selected profile in the fields; it runs whenever the
    // selection changes.
    void List_ProfClick();
    void FillProfileList();

private:
    ProfileForm form_{Edit_Name, Edit_Host, Edit_User, Edit_Pass,
                      AnonBox, CheckProxy, Proxy_Edit, Port_Edit, List_Prof};
    void ClearEntries();
    QString SelectedProfile() const;
    QString shown_; // the profile the fields show, or empty
};

} // namespace tovrix
