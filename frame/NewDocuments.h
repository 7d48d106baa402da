#pragma once

#include <QString>

// The texts that new documents start with. Each line ends with CR LF; the
// library and the style sheet end with their end marker and no line break,
// and scripts are later inserted before "//end_lib". The style sheet holds
// its markers and the generator comment inside CSS comments.
namespace templates {

inline const QString kDoctype =
    QStringLiteral("<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.0 Final//EN\">\r\n");
inline const QString kLibraryEnd = QStringLiteral("//end_lib");

// The comment near the top of every new document.
QString generatorComment();

// The new page; inside a project its head holds a BASE tag with the
// project's root URL as stored.
QString htmlPage(bool projectOpen, const QString& projectRoot);
QString scriptLibrary();
QString styleSheet();

} // namespace templates
