#include "platform/SoundPlayer.h"

#include <QCoreApplication>
#include <QLibrary>

namespace platform {

namespace {

QString& chosenFolder() {
    static QString folder;
    return folder;
}

} // namespace

void setSoundPlayerFolder(const QString& folder) {
    chosenFolder() = folder;
}

std::unique_ptr<SoundPlayer> makeSoundPlayer(QString& error) {
    using Make = SoundPlayer* (*)();
    // Only beside the program: a copied program must not reach into the
    // tree it was built in. A module once loaded is never unloaded, since
    // its players' code must outlive them.
    const QString folder = chosenFolder().isEmpty() ? QCoreApplication::applicationDirPath() : chosenFolder();
    static QString loadedFrom;
    static Make make = nullptr;
    if (!make || loadedFrom != folder) {
        QLibrary module(folder + QStringLiteral("/soundplayer"));
        Make found = module.load() ? reinterpret_cast<Make>(module.resolve("olvMakeSoundPlayer")) : nullptr;
        if (!found) {
            error = QStringLiteral("The sound player cannot be loaded: %1").arg(module.errorString());
            return nullptr;
        }
        make = found;
        loadedFrom = folder;
    }
    return std::unique_ptr<SoundPlayer>(make());
}

} // namespace platform
