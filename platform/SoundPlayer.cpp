#include "platform/SoundPlayer.h"

#include <QCoreApplication>
#include <QLibrary>
#include <QStringList>

#include <cstdio>
#include <cstdlib>

namespace platform {

namespace {

QString& chosenFolder() {
    static QString folder;
    return folder;
}

// The module's answer whether an output failed; none before it is loaded.
using Failed = bool (*)();
Failed outputFailed = nullptr;

} // namespace

void setSoundPlayerFolder(const QString& folder) {
    chosenFolder() = folder;
}

std::unique_ptr<SoundPlayer> makeSoundPlayer(QString& error) {
    using Make = SoundPlayer* (*)();
    // Only from the program's own place: beside it, where the build puts
    // the module, or the folder an installation puts it in, found from the
    // program's folder by the same relative path under any prefix. A copied
    // program must not reach into the tree it was built in. A module once
    // loaded is never unloaded, since its players' code must outlive them.
    const QString program = QCoreApplication::applicationDirPath();
    const QStringList folders = chosenFolder().isEmpty()
                                    ? QStringList{program, program + QStringLiteral("/" OLV_SOUND_MODULE_DIR)}
                                    : QStringList{chosenFolder()};
    static QString loadedFrom;
    static Make make = nullptr;
    QStringList errors;
    for (const QString& folder : folders) {
        if (make && loadedFrom == folder)
            return std::unique_ptr<SoundPlayer>(make());
        QLibrary module(folder + QStringLiteral("/soundplayer"));
        Make found = module.load() ? reinterpret_cast<Make>(module.resolve("olvMakeSoundPlayer")) : nullptr;
        if (found) {
            make = found;
            outputFailed = reinterpret_cast<Failed>(module.resolve("olvSoundOutputFailed"));
            loadedFrom = folder;
            return std::unique_ptr<SoundPlayer>(make());
        }
        errors << module.errorString();
    }
    error = QStringLiteral("The sound player cannot be loaded: %1").arg(errors.join(QStringLiteral("; ")));
    return nullptr;
}

void endBeforeSoundTeardown(int code) {
    if (!outputFailed || !outputFailed())
        return;
    std::fflush(nullptr);
    std::_Exit(code);
}

} // namespace platform
