#pragma once

#include <QStringList>

namespace platform {

// The font lists' extra entry that names no family: "font-family:Default"
// is dropped whole by a browser and a face of "Default" names no font.
inline constexpr char kDefaultFont[] = "Default";

// The display's font family names, each once, sorted alphabetically
// without regard to case, collected once: the tag inserter's face lists
// and the style dialogs' family lists. Only names a browser takes as a
// family: Qt tells apart a family that several foundries make as
// "Name [Foundry]", which no page can name.
const QStringList& installedFontFamilies();

// Those names and kDefaultFont, sorted alike: the font tag dialog's face
// list.
const QStringList& screenFonts();

} // namespace platform
