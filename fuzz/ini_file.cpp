// Project and profile files. Every section, key and value read from the
// input, written into a new file, reads back the same from a file that the
// reader takes as well-formed (an empty name, which no entry can be written
// under, is refused and left out); deleting one entry from the input leaves
// the others as they read.

#include "fuzz/FuzzCheck.h"
#include "platform/IniFile.h"

#include <QDir>
#include <QFile>
#include <QList>
#include <QPair>
#include <QTemporaryDir>

#include <cstdint>

using platform::IniFile;

namespace {

using Entries = QList<QPair<QString, QString>>;
using Sections = QList<QPair<QString, Entries>>;

// Sections without entries are left out: writing cannot make them.
Sections readAll(const IniFile& ini)
{
    Sections all;
    for (const QString& section : ini.sections()) {
        Entries entries;
        for (const QString& key : ini.sectionKeys(section)) {
            FUZZ_CHECK(ini.valueExists(section, key));
            entries.append({key, ini.readString(section, key)});
            ini.readInteger(section, key);
        }
        if (!entries.isEmpty())
            all.append({section, entries});
    }
    return all;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // Every write is an atomic save: in memory where the machine offers it.
    static QTemporaryDir dir(QDir(QStringLiteral("/dev/shm")).exists()
                                 ? QStringLiteral("/dev/shm/olv-fuzz-ini-XXXXXX")
                                 : QDir::tempPath() + QStringLiteral("/olv-fuzz-ini-XXXXXX"));
    const QString inPath = dir.filePath(QStringLiteral("in.ini"));
    const QString outPath = dir.filePath(QStringLiteral("out.ini"));
    QFile in(inPath);
    FUZZ_CHECK(in.open(QIODevice::WriteOnly | QIODevice::Truncate));
    FUZZ_CHECK(in.write(reinterpret_cast<const char*>(data), qint64(size)) == qint64(size));
    in.close();
    QFile::remove(outPath);

    const Sections read = readAll(IniFile(inPath));
    IniFile out(outPath);
    Sections written;
    for (const auto& [section, entries] : read) {
        Entries kept;
        for (const auto& [key, value] : entries) {
            const bool storable = !section.isEmpty() && !key.isEmpty();
            FUZZ_CHECK(out.writeString(section, key, value) == storable);
            if (storable)
                kept.append({key, value});
        }
        if (!kept.isEmpty())
            written.append({section, kept});
    }
    FUZZ_CHECK(readAll(IniFile(outPath)) == written);
    FUZZ_CHECK(IniFile(outPath).isWellFormed() == !written.isEmpty());

    // Rewriting the file itself changes nothing but the entry deleted, in
    // whatever encoding the file was read.
    if (!read.isEmpty()) {
        Sections rest = read;
        const QString section = rest.first().first;
        const QString key = rest.first().second.takeFirst().first;
        if (rest.first().second.isEmpty())
            rest.removeFirst();
        IniFile rewritten(inPath);
        FUZZ_CHECK(rewritten.deleteKey(section, key));
        FUZZ_CHECK(readAll(rewritten) == rest);
    }
    return 0;
}
