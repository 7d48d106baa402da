#pragma once

#include <QJsonArray>
#include <QString>
#include <QStringList>

// The node program, "" when it is not installed.
QString nodeProgram();

// Runs script in node with the path of a JSON file holding input as its one
// argument, in UTC so that dates read the same everywhere. lines gets what
// the script printed, line by line; false (with a warning) when node could
// not run it to a clean end.
bool runNode(const QString& node, const char* script, const QJsonArray& input, QStringList& lines);
