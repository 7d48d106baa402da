#pragma once

#include <QObject>

// Gives a component its design name, also as objectName, so that code and
// tests find it by that name.
template <class W>
W* named(W* widget, const char* name) {
    widget->setObjectName(QLatin1String(name));
    return widget;
}
