#pragma once

#include "tovrix/FtpSettings.h"

#include <array>

class QCheckBox;
class QFormLayout;
class QLineEdit;
class QListWidget;

namespace tovrix {

// Behaviour shared by the profile and login dialogs' fields.

// A field that takes digits only: a typed key other than a digit or
// Backspace is refused with a "Digits Only" box; pasted text that is not
// all digits is not taken.
void makeDigitsOnly(QLineEdit* edit);

// The proxy field follows the "Use Proxy" check box: enabled, white and
// focused while it is checked, disabled and silver otherwise.
void setProxyField(QLineEdit* edit, bool useProxy);

// The fields both profile dialogs have: the dialog's own members, which
// makeProfileForm fills and showProfile shows.
struct ProfileForm {
    QLineEdit*& name;
    QLineEdit*& host;
    QLineEdit*& user;
    QLineEdit*& password;
    QCheckBox*& anonymous;
    QCheckBox*& proxy;
    QLineEdit*& proxyName;
    QLineEdit*& port;
    QListWidget*& profiles;
};

enum class ProfileText { Name, Host, User, Password };
struct ProfileTextRow {
    ProfileText field;
    const char* caption;
    const char* objectName;
};

// Makes the fields, wired, and returns their form: the four text fields in
// the order and with the captions rows give (made in that order too, which
// is the tab order), then "Anonymous Login", "Use Proxy", the proxy and the
// port. The password shows as dots, "Anonymous Login" puts "anonymous"
// into the user field, "Use Proxy" enables the proxy field (disabled at
// first), the port takes digits only and starts at "21", and the profile
// list, which the dialog places, picks one name.
QFormLayout* makeProfileForm(const ProfileForm& form, const std::array<ProfileTextRow, 4>& rows);

// Shows the profile in the fields: name, proxy check, proxy, host, user,
// password, port, anonymous check, in this order. Setting a box runs its
// handler, as a click would: the proxy field follows "Use Proxy", and
// "Anonymous Login" puts in its user name.
void showProfile(const SiteProfile& profile, const ProfileForm& form);

// The profile names of the profile file, each with the folder picture.
void fillProfileList(QListWidget* list);

} // namespace tovrix
