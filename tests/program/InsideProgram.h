#pragma once

// For the plugins that Qt loads into a program under test to drive it from
// inside and say what they saw.

#include <QApplication>
#include <QFile>
#include <QString>
#include <QWidget>

namespace inside {

// Appends line to the report file that the environment variable names.
inline void report(const char* variable, const QString& line) {
    QFile file(qEnvironmentVariable(variable));
    if (file.open(QIODevice::Append))
        file.write(line.toUtf8() + '\n');
}

// The shown top-level window of that object name, if any.
inline QWidget* shownWindow(const QString& name) {
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->objectName() == name && window->isVisible())
            return window;
    return nullptr;
}

} // namespace inside
