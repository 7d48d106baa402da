// The remote listing parser: a server's LIST output is outside input. Each
// line stands alone, so the listing read whole must give the entries of
// its lines read one by one; every entry keeps the column shapes that the
// lists show, and a link's own name and target are parts of its caption.

#include "fuzz/FuzzCheck.h"
#include "tovrix/Listings.h"

#include <cstdint>

namespace {

bool digitsThenBlank(const QString& s)
{
    if (s.size() < 2 || !s.endsWith(u' '))
        return false;
    for (qsizetype i = 0; i + 1 < s.size(); ++i)
        if (!s[i].isDigit())
            return false;
    return true;
}

void checkEntry(const tovrix::RemoteEntry& e)
{
    FUZZ_CHECK(!e.caption.isEmpty());
    // The name that commands send: one entry of the folder. A link whose
    // name cannot be told from its line sends none; it keeps the line whole.
    FUZZ_CHECK(!e.name.isEmpty() && e.caption.startsWith(e.name));
    if (e.unreadable)
        FUZZ_CHECK(e.link && e.name == e.caption && e.target == e.caption);
    else
        FUZZ_CHECK(!e.name.contains(u'/'));
    FUZZ_CHECK(digitsThenBlank(e.size));
    FUZZ_CHECK(e.attributes.size() == 11 || e.attributes.size() == 12);
    FUZZ_CHECK(e.attributes.endsWith(u' '));
    FUZZ_CHECK(e.date.endsWith(QLatin1String("  ")));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const tovrix::RemoteListing whole = tovrix::ParseRemoteListing(bytes);

    tovrix::RemoteListing byLine;
    QByteArray normalised = bytes;
    normalised.replace("\r\n", "\n").replace('\r', '\n');
    for (const QByteArray& line : normalised.split('\n')) {
        const tovrix::RemoteListing one = tovrix::ParseRemoteListing(line);
        FUZZ_CHECK(one.directories.size() + one.files.size() <= 1);
        byLine.directories += one.directories;
        byLine.files += one.files;
    }
    FUZZ_CHECK(whole.directories == byLine.directories);
    FUZZ_CHECK(whole.files == byLine.files);

    for (const tovrix::RemoteEntry& e : whole.directories) {
        checkEntry(e);
        // A double click changes to the link's target, or to the name itself.
        FUZZ_CHECK(!e.target.isEmpty() && e.caption.endsWith(e.target));
        // Only a link has a name of its own apart from its caption.
        FUZZ_CHECK(e.name == e.caption || (e.attributes[0] == u'l' && e.caption == e.name + " -> " + e.target));
        FUZZ_CHECK(e.unreadable == (e.link && e.caption.count(QLatin1String(" -> ")) > 1));
        FUZZ_CHECK(!e.webFile);
        FUZZ_CHECK(e.attributes[0] == u'd' || e.attributes[0] == u'l');
    }
    for (const tovrix::RemoteEntry& e : whole.files) {
        checkEntry(e);
        FUZZ_CHECK(e.target.isEmpty());
        FUZZ_CHECK(e.name == e.caption);
        FUZZ_CHECK(e.webFile == tovrix::IsWebFile(e.caption));
        FUZZ_CHECK(!e.caption.contains(u'/'));
    }
    return 0;
}
