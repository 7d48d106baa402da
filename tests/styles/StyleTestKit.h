#pragma once

#include "tests/support/ScriptedUi.h"

#include <QComboBox>
#include <QLineEdit>
#include <QStringList>
#include <QTest>
#include <QWidget>

namespace stylestest {

// The child named name; fails the running test when there is none.
template <class W>
W* child(const QWidget& owner, const char* name) {
    W* found = owner.findChild<W*>(QLatin1String(name));
    if (!found)
        testsupport::failRunningTest(QStringLiteral("%1 has no %2").arg(owner.objectName(), QLatin1String(name)));
    return found;
}

inline QStringList items(const QComboBox& box) {
    QStringList all;
    for (int i = 0; i < box.count(); ++i)
        all << box.itemText(i);
    return all;
}

// Picks the entry text from box's list, as the author does with the mouse.
inline bool pick(QComboBox& box, const QString& text) {
    const int index = box.findText(text, Qt::MatchExactly);
    if (index < 0)
        return false;
    box.setCurrentIndex(index);
    return true;
}

// Types text into an editable box key by key.
inline void type(QComboBox& box, const QString& text) {
    box.lineEdit()->clear();
    QTest::keyClicks(box.lineEdit(), text);
}

} // namespace stylestest
