#pragma once

class QLineEdit;

namespace tovrix {

// Behaviour shared by the profile and login dialogs' fields.

// A field that takes digits only: a typed key other than a digit or
// Backspace is refused with a "Digits Only" box; pasted text that is not
// all digits is not taken.
void makeDigitsOnly(QLineEdit* edit);

// The proxy field follows the "Use Proxy" check box: enabled, white and
// focused while it is checked, disabled and silver otherwise.
void setProxyField(QLineEdit* edit, bool useProxy);

} // namespace tovrix
