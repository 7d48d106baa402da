#pragma once

#include "tovrix/FtpSettings.h"

class QCheckBox;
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

// The controls both profile dialogs have, made and wired: "Anonymous
// Login" puts "anonymous" into the user field, "Use Proxy" enables the
// proxy field (disabled at first), the port takes digits only and starts
// at "21", and the profile list picks one name.
struct ProfileControls {
    QCheckBox* anonymous;
    QCheckBox* proxy;
    QLineEdit* proxyName;
    QLineEdit* port;
    QListWidget* profiles;
};
ProfileControls makeProfileControls(QLineEdit* user);

// The fields that show a profile.
struct ProfileFields {
    QLineEdit* name;
    QCheckBox* proxy;
    QLineEdit* proxyName;
    QLineEdit* host;
    QLineEdit* user;
    QLineEdit* password;
    QLineEdit* port;
    QCheckBox* anonymous;
};

// Shows the profile in the fields, in this order. Setting a box runs its
// handler, as a click would: the proxy field follows "Use Proxy", and
// "Anonymous Login" puts in its user name.
void showProfile(const SiteProfile& profile, const ProfileFields& fields);

// The profile names of the profile file, each with the folder picture.
void fillProfileList(QListWidget* list);

} // namespace tovrix
