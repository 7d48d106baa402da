// Documents as bytes: whatever a file holds, the editor's path (decodeUtf8,
// encodeUtf8) writes it back byte for byte, and the text it shows is the
// bytes decoded in the encoding its format names. After an edit the bytes
// read back in the editor as the edited text, and while the file keeps an
// encoding that wrote its bytes back, only the edited place changes. How
// a browser reads what is written is judged by Chromium itself, over a
// corpus (tests/pagetext/tst_browser_corpus.cpp). The settings path
// (decodeText, encodeText) reads without declarations, ASCII as UTF-8, and
// gives the file back when it uses one kind of line break.

#include "fuzz/FuzzCheck.h"
#include "pagetext/DocumentText.h"
#include "pagetext/SettingsText.h"
#include "pagetext/Encodings.h"

#include <QList>
#include <QStringDecoder>
#include <QStringEncoder>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>

using namespace pagetext;

namespace {

// How many kinds of line break (CR LF, lone LF, lone CR) the text holds.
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

QString fromUtf8(const QByteArray& utf8)
{
    return QStringDecoder(QStringConverter::Utf8, QStringConverter::Flag::ConvertInitialBom)(utf8);
}

// The text of a file with a UTF-16 or UTF-32 BOM, as Qt's decoders read
// what follows it.
QString wideBody(const QByteArray& bytes, Encoding encoding)
{
    const struct {
        Encoding encoding;
        QStringConverter::Encoding converter;
        qsizetype bom;
    } wide[] = {{Encoding::Utf32Le, QStringConverter::Utf32LE, 4},
                {Encoding::Utf32Be, QStringConverter::Utf32BE, 4},
                {Encoding::Utf16Le, QStringConverter::Utf16LE, 2},
                {Encoding::Utf16Be, QStringConverter::Utf16BE, 2}};
    for (const auto& form : wide)
        if (form.encoding == encoding)
            return QStringDecoder(form.converter, QStringConverter::Flag::ConvertInitialBom)(bytes.mid(form.bom));
    return QString();
}

// The text the editor should show for the file in the format it was read
// in: its bytes after the BOM, by the standard's decoder.
QString documentText(const QByteArray& bytes, const DocumentFormat& format)
{
    qsizetype bom = 0;
    if (format.bom)
        bom = format.encoding == Encoding::Utf8 ? 3
              : format.encoding == Encoding::Utf32Le || format.encoding == Encoding::Utf32Be ? 4 : 2;
    return decode(format.encoding, bytes.mid(bom));
}

bool isValidUtf8(const QByteArray& bytes)
{
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    (void)QString(utf8(bytes));
    return !utf8.hasError();
}

// The text of a file with a UTF-16 or UTF-32 BOM that Qt's decoders read
// back exactly, with no lone surrogate (which the editor's UTF-8 cannot
// hold); null for any other file.
QString wideText(const QByteArray& bytes)
{
    for (const Encoding e : {Encoding::Utf32Le, Encoding::Utf32Be, Encoding::Utf16Le, Encoding::Utf16Be}) {
        const bool utf32 = e == Encoding::Utf32Le || e == Encoding::Utf32Be;
        const QByteArray bom = e == Encoding::Utf32Le   ? QByteArray("\xFF\xFE\0\0", 4)
                               : e == Encoding::Utf32Be ? QByteArray("\0\0\xFE\xFF", 4)
                               : e == Encoding::Utf16Le ? QByteArray("\xFF\xFE")
                                                        : QByteArray("\xFE\xFF");
        if (!bytes.startsWith(bom))
            continue;
        const QString text = wideBody(bytes, e);
        const QStringConverter::Encoding converter =
            e == Encoding::Utf32Le   ? QStringConverter::Utf32LE
            : e == Encoding::Utf32Be ? QStringConverter::Utf32BE
            : e == Encoding::Utf16Le ? QStringConverter::Utf16LE
                                     : QStringConverter::Utf16BE;
        QStringEncoder encoder(converter);
        if ((bytes.size() - bom.size()) % (utf32 ? 4 : 2) == 0 && QByteArray(encoder(text)) == bytes.mid(bom.size())
            && fromUtf8(text.toUtf8()) == text)
            return text;
    }
    return QString();
}

// The text as Qt's decoders read the file under the settings' rules.
QString settingsText(const QByteArray& bytes)
{
    const QByteArray utf8Bom("\xEF\xBB\xBF");
    const QByteArray body = bytes.startsWith(utf8Bom) ? bytes.mid(utf8Bom.size()) : bytes;
    if (isValidUtf8(body))
        return fromUtf8(body);
    const QString wide = wideText(bytes);
    return wide.isNull() ? decode(Encoding::Windows1252, bytes) : wide;
}

bool sameEncoding(const DocumentFormat& a, const DocumentFormat& b)
{
    return a.encoding == b.encoding && a.bom == b.bom;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    // Mostly pages; the other kinds for the editor's own properties.
    const FileKind kinds[] = {FileKind::Page, FileKind::Page, FileKind::StyleSheet, FileKind::Script, FileKind::Xml};
    const FileKind kind = kinds[size % std::size(kinds)];

    // The editor's path.
    QByteArray utf8;
    const DocumentFormat format = decodeUtf8(bytes, utf8, kind);
    FUZZ_CHECK(fromUtf8(utf8) == documentText(bytes, format));
    FUZZ_CHECK(encodeUtf8(utf8, format) == bytes);
    // An insertion between two characters, now and then of one beyond
    // ASCII: the file reads back as the edited text, and changes only
    // there while it keeps an encoding that wrote its bytes back.
    if (!utf8.isEmpty()) {
        qsizetype at = qsizetype(size % std::size_t(utf8.size()));
        while (at > 0 && (static_cast<unsigned char>(utf8[at]) & 0xC0) == 0x80)
            --at;
        const char* const added[] = {"", "\xC3\xA9", "\xCE\xA9", "\xE6\x97\xA5", "\xF0\x9F\x98\x80", "\xC3\xBF\xC3\xBE"};
        const QByteArray edited = utf8.left(at) + "<b>" + added[size / 7 % std::size(added)] + "\r\n" + utf8.mid(at);
        const QByteArray saved = encodeUtf8(edited, format);
        QByteArray again;
        const DocumentFormat savedFormat = decodeUtf8(saved, again, kind);
        FUZZ_CHECK(again == edited);
        if (sameEncoding(savedFormat, format) && format.original.isNull()) {
            qsizetype prefix = 0, suffix = 0;
            const qsizetype common = std::min(bytes.size(), saved.size());
            while (prefix < common && saved[prefix] == bytes[prefix])
                ++prefix;
            while (suffix < common - prefix && saved[saved.size() - 1 - suffix] == bytes[bytes.size() - 1 - suffix])
                ++suffix;
            FUZZ_CHECK(prefix + suffix == bytes.size());
        }
    }

    // Any single-byte encoding straight to and from UTF-8, as its decoder
    // and encoder give it; exact just where the text writes back.
    const auto single = Encoding(int(Encoding::Ibm866) + int(size % (int(Encoding::XMacCyrillic) - int(Encoding::Ibm866) + 1)));
    FUZZ_CHECK(isSingleByte(single));
    bool errors = true, exact = false;
    const QString singleText = decode(single, bytes, &errors);
    FUZZ_CHECK(singleByteToUtf8(single, bytes, &exact) == singleText.toUtf8());
    FUZZ_CHECK(exact == (!errors && encode(single, singleText) == bytes));
    FUZZ_CHECK(utf8ToSingleByte(single, utf8) == encode(single, fromUtf8(utf8)));

    // And any of the encodings of more bytes that go the same way.
    constexpr Encoding kMultiByte[] = {Encoding::Gbk,   Encoding::Gb18030,  Encoding::Big5,
                                       Encoding::EucJp, Encoding::ShiftJis, Encoding::EucKr};
    const Encoding multi = kMultiByte[size % std::size(kMultiByte)];
    FUZZ_CHECK(isMultiByte(multi));
    const QString multiText = decode(multi, bytes, &errors);
    FUZZ_CHECK(multiByteToUtf8(multi, bytes, &exact) == multiText.toUtf8());
    FUZZ_CHECK(exact == (!errors && encode(multi, multiText) == bytes));
    FUZZ_CHECK(utf8ToMultiByte(multi, utf8) == encode(multi, fromUtf8(utf8)));

    // The settings path.
    const TextFileContent content = decodeText(bytes);
    FUZZ_CHECK(!content.text.contains(QLatin1Char('\r')));
    FUZZ_CHECK(content.text == toLf(settingsText(bytes)));
    const QByteArray saved = encodeText(content);
    if (breakKinds(settingsText(bytes).toUtf8()) <= 1)
        FUZZ_CHECK(saved == bytes);
    const TextFileContent again = decodeText(saved);
    FUZZ_CHECK(again.text == content.text);
    FUZZ_CHECK(encodeText(again) == saved);
    return 0;
}
