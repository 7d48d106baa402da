/*
 * Reads and writes the custom buttons' captions and texts through platform::Registry under four
 * sub-keys of the program's settings, and puts the captions on the main window's commands. Each
 * family keeps its captions in a "Names" sub-key, under the slot key, and its texts in a "Values"
 * sub-key, under the slot key with a " before", " after" or " value" suffix. Both save methods
 * write first and then call LoadCustomButtons, so the toolbar follows each save at once.
 */
#include "frame/Customs.h"

#include "frame/MDIFrame.h"
#include "frame/Registryset.h"
#include "platform/Registry.h"

#include <QAction>

namespace {

// Slot CH3's caption is the value "CH3" under this sub-key; its texts are "CH3 before" and "CH3
// after" under kHtmlValues.
const QString kHtmlNames = QStringLiteral("Custom\\HTML Names");
const QString kHtmlValues = QStringLiteral("Custom\\HTML Values");
const QString kScriptNames = QStringLiteral("Custom\\JavaScript Names");
const QString kScriptValues = QStringLiteral("Custom\\JavaScript Values");

QString readValue(const QString& subKey, const QString& name) {
    platform::Registry reg;
    // The key is opened without creating it; a missing key or value reads as an empty string.
    return reg.openKey(quilkeys::path(subKey), false) ? reg.readString(name) : QString();
}

// Writes name = value for each pair into the sub-key, creating it.
bool writeValues(const QString& subKey, std::initializer_list<std::pair<QString, QString>> values) {
    platform::Registry reg;
    if (!reg.openKey(quilkeys::path(subKey), true))
        return false;
    bool ok = true;
    for (const auto& [name, value] : values)
        ok = reg.writeString(name, value) && ok;
    return ok;
}

} // namespace

QString CustomButtonStore::slotKey(Family family, int n) {
    return QLatin1String(family == Family::Html ? "CH" : "CJ") + QString::number(n);
}

QStringList CustomButtonStore::ReadCaptions(Family family) {
    platform::Registry reg;
    // Even when the key is missing, all twelve entries are given (empty), so callers can index
    // captions 0 to 11.
    const bool open = reg.openKey(quilkeys::path(family == Family::Html ? kHtmlNames : kScriptNames), false);
    QStringList captions;
    for (int n = 1; n <= kSlots; ++n)
        captions << (open ? reg.readString(slotKey(family, n)) : QString());
    return captions;
}

void CustomButtonStore::LoadCustomButtons() {
    // Without the main window there are no commands to update.
    if (!FrameForm)
        return;
    for (const Family family : {Family::Html, Family::Script}) {
        const QStringList captions = ReadCaptions(family);
        for (int n = 1; n <= kSlots; ++n) {
            QAction* button = FrameForm->Command(slotKey(family, n));
            button->setText(captions[n - 1]);
            // The button shows the caption as typed: no "&" is a mnemonic
            // there, and no "..." is dropped.
            button->setIconText(QString(captions[n - 1]).replace(QLatin1Char('&'), QStringLiteral("&&")));
            // A slot with an empty caption has its button hidden.
            button->setVisible(!captions[n - 1].isEmpty());
        }
    }
}

bool CustomButtonStore::SaveHtmlButton(const QString& key, const QString& caption,
                                       const QString& before, const QString& after) {
    // If the caption cannot be written, the texts are not tried; the buttons are refreshed in
    // either case.
    const bool ok = writeValues(kHtmlNames, {{key, caption}})
                    && writeValues(kHtmlValues, {{key + QStringLiteral(" before"), before},
                                                 {key + QStringLiteral(" after"), after}});
    LoadCustomButtons();
    return ok;
}

bool CustomButtonStore::SaveScriptButton(const QString& key, const QString& caption,
                                         const QString& value) {
    const bool ok = writeValues(kScriptNames, {{key, caption}})
                    && writeValues(kScriptValues, {{key + QStringLiteral(" value"), value}});
    LoadCustomButtons();
    return ok;
}

QString CustomButtonStore::ReadHtmlBefore(const QString& key) {
    return readValue(kHtmlValues, key + QStringLiteral(" before"));
}

QString CustomButtonStore::ReadHtmlAfter(const QString& key) {
    return readValue(kHtmlValues, key + QStringLiteral(" after"));
}

QString CustomButtonStore::ReadScriptValue(const QString& key) {
    return readValue(kScriptValues, key + QStringLiteral(" value"));
}
