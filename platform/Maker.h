#pragma once

#include <QString>

// The maker's details, shown by both programs' About boxes and splash
// pictures and opened by their Help menus.
namespace maker {
inline const QString kName = QStringLiteral("Olvendra");
inline const QString kWebSite = QStringLiteral("https://www.example.com/");
// Where support requests and bug reports go.
inline const QString kSupportAddress = QStringLiteral("support@example.com");
inline const QString kNotice = QStringLiteral("Copyright \u00a9 1997-2000 Olvendra");
inline const QString kStreet = QStringLiteral("1 Example Street");
inline const QString kTown = QStringLiteral("Example Town, EX 00000");
} // namespace maker

// "3.1" -> "3.1.0.0": a version always shows all four numbers.
QString fourPartVersion(const QString& version);
