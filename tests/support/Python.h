#pragma once

#include <QString>

namespace testsupport {

// A Python interpreter that can import module, the system's own first
// (where Debian's packages are, whatever other Python comes first on
// PATH); empty when there is none.
QString pythonWithModule(const QString& module);

} // namespace testsupport
