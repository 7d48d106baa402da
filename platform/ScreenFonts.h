#pragma once

#include <QStringList>

namespace platform {

// The display's font family names in the platform's own order, collected
// once: the face lists of the tag inserter.
const QStringList& installedFontFamilies();

// Those names and one more, "Default", sorted alphabetically without
// regard to case: the font tag dialog's face list (the style dialogs leave
// "Default" out).
const QStringList& screenFonts();

} // namespace platform
