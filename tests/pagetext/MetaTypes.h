#pragma once

// The page-reading library's values as data of the suites' rows, declared
// once for every suite of the folder.

#include "pagetext/Encodings.h"
#include "pagetext/LineBreaks.h"

#include <QMetaType>

Q_DECLARE_METATYPE(pagetext::Encoding)
Q_DECLARE_METATYPE(pagetext::LineBreak)
