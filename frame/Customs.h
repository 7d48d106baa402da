#pragma once

#include <QString>
#include <QStringList>

// The author's custom buttons: twelve HTML buttons that put a "before" and
// an "after" text around the selection, and twelve JavaScript buttons that
// put a text in place of it. Captions and texts live under the settings'
// "Custom" key; a slot's key is "CH" or "CJ" followed by its number, 1 to
// 12. Texts keep CR LF between their lines. Like the settings store, the
// class holds nothing: each call opens its key and closes it.
class CustomButtonStore {
public:
    static constexpr int kSlots = 12;
    enum class Family { Html, Script };

    static QString slotKey(Family family, int n); // "CH3", "CJ12"

    // The captions of the family's slots 1 to 12, "" where none is stored.
    QStringList ReadCaptions(Family family);
    // Sets the captions of the main window's 24 buttons and shows only
    // those that have one.
    void LoadCustomButtons();
    // Write one slot, then refresh the buttons. False when the settings
    // could not be written.
    bool SaveHtmlButton(const QString& key, const QString& caption, const QString& before,
                        const QString& after);
    bool SaveScriptButton(const QString& key, const QString& caption, const QString& value);
    QString ReadHtmlBefore(const QString& key);
    QString ReadHtmlAfter(const QString& key);
    QString ReadScriptValue(const QString& key);
};
