// Documents as bytes: decoding then encoding gives the file back byte for
// byte when it uses one kind of line break (a file that mixes them is
// saved with its most frequent one), and what is saved loads as it was.

#include "fuzz/FuzzCheck.h"
#include "platform/TextFile.h"

#include <cstdint>

using namespace platform;

namespace {

// How many kinds of line break (CR LF, lone LF, lone CR) the bytes hold.
int breakKinds(const QByteArray& bytes)
{
    bool crlf = false, lf = false, cr = false;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n')
            crlf = true, ++i;
        else if (bytes[i] == '\r')
            cr = true;
        else if (bytes[i] == '\n')
            lf = true;
    }
    return int(crlf) + int(lf) + int(cr);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const TextFileContent content = decodeText(bytes);
    FUZZ_CHECK(!content.text.contains(QLatin1Char('\r')));
    const QByteArray saved = encodeText(content);
    if (breakKinds(bytes) <= 1)
        FUZZ_CHECK(saved == bytes);
    const TextFileContent again = decodeText(saved);
    FUZZ_CHECK(again.text == content.text);
    FUZZ_CHECK(again.encoding == content.encoding);
    FUZZ_CHECK(again.lineBreak == content.lineBreak);
    FUZZ_CHECK(again.utf8Bom == content.utf8Bom);
    FUZZ_CHECK(encodeText(again) == saved);
    return 0;
}
