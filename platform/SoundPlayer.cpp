#include "platform/SoundPlayer.h"

#include <QCoreApplication>
#include <QLibrary>

namespace platform {

std::unique_ptr<SoundPlayer> makeSoundPlayer(QString& error) {
    using Make = SoundPlayer* (*)();
    // Loaded once and never unloaded: its players' code must outlive them.
    static Make make = nullptr;
    if (!make) {
        // Beside the program; a test, built in a folder of its own, finds it
        // where the build put the programs.
        QString why;
        for (const QString& folder : {QCoreApplication::applicationDirPath(), QStringLiteral(OLV_PROGRAM_DIR)}) {
            QLibrary module(folder + QStringLiteral("/soundplayer"));
            if (!module.load()) {
                if (why.isEmpty())
                    why = module.errorString();
                continue;
            }
            make = reinterpret_cast<Make>(module.resolve("olvMakeSoundPlayer"));
            if (make)
                break;
            why = module.errorString();
        }
        if (!make) {
            error = QStringLiteral("The sound player cannot be loaded: %1").arg(why);
            return nullptr;
        }
    }
    return std::unique_ptr<SoundPlayer>(make());
}

} // namespace platform
