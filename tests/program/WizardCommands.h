#pragma once

#include <QString>
#include <QStringList>

// The commands of every multi-page wizard of the HTML and JavaScript menus.
inline const QStringList& wizardCommands() {
    static const QStringList all = [] {
        QStringList commands{"HB11Click", "HB12Click", "HB14Click", "HB15Click",
                             "HB16Click", "HB17Click", "HB18Click"};
        for (int n = 1; n <= 16; ++n)
            commands << QStringLiteral("JSB%1Click").arg(n);
        return commands;
    }();
    return all;
}
