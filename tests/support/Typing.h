#pragma once

#include <QString>
#include <QTest>
#include <QWidget>

namespace testsupport {

// Types text into widget as a keyboard would, a key press for each
// character (a surrogate pair is one), whatever the characters are:
// QTest::keyClicks sends only Latin-1.
inline void typeText(QWidget* widget, const QString& text) {
    for (qsizetype i = 0; i < text.size(); ++i) {
        const qsizetype length = text[i].isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, text.mid(i, length), Qt::NoModifier);
        i += length - 1;
    }
}

} // namespace testsupport
