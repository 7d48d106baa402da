// Documents as bytes: whatever a file holds, the editor's path (decodeUtf8,
// encodeUtf8) writes it back byte for byte; after an edit the bytes read
// back as the edited text, and while the file keeps its encoding only the
// edited place changes. The text read is the one Qt's own decoders read in
// the encoding chosen: by a BOM that they read back exactly, else the one
// the page declares, else UTF-8 when valid and beyond ASCII, else
// windows-1252. The settings path (decodeText, encodeText) reads without
// declarations, ASCII as UTF-8, and gives the file back when it uses one
// kind of line break.

#include "fuzz/FuzzCheck.h"
#include "platform/Charset.h"
#include "platform/TextFile.h"

#include <QStringDecoder>
#include <QStringEncoder>

#include <algorithm>
#include <cstdint>

using namespace platform;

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

bool isAscii(const QByteArray& bytes)
{
    return std::none_of(bytes.begin(), bytes.end(), [](char c) { return c & 0x80; });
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
    const struct {
        QStringConverter::Encoding encoding;
        QByteArray bom;
    } wide[] = {{QStringConverter::Utf32LE, QByteArray("\xFF\xFE\0\0", 4)},
                {QStringConverter::Utf32BE, QByteArray("\0\0\xFE\xFF", 4)},
                {QStringConverter::Utf16LE, QByteArray("\xFF\xFE")},
                {QStringConverter::Utf16BE, QByteArray("\xFE\xFF")}};
    for (const auto& form : wide) {
        if (!bytes.startsWith(form.bom))
            continue;
        QStringDecoder decoder(form.encoding, QStringConverter::Flag::ConvertInitialBom);
        const QString text = decoder(bytes.mid(form.bom.size()));
        QStringEncoder encoder(form.encoding);
        if (!decoder.hasError() && QByteArray(encoder(text)) == bytes.mid(form.bom.size())
            && QStringDecoder(QStringConverter::Utf8, QStringConverter::Flag::ConvertInitialBom)(text.toUtf8()) == text)
            return text;
    }
    return QString();
}

QString decodedBy(const char* name, const QByteArray& bytes)
{
    return QStringDecoder(name, QStringConverter::Flag::Stateless)(bytes);
}

// The text as Qt's decoders read the file under the settings' rules.
QString settingsText(const QByteArray& bytes)
{
    const QByteArray utf8Bom("\xEF\xBB\xBF");
    const QByteArray body = bytes.startsWith(utf8Bom) ? bytes.mid(utf8Bom.size()) : bytes;
    if (isValidUtf8(body))
        return QStringDecoder(QStringConverter::Utf8, QStringConverter::Flag::ConvertInitialBom)(body);
    const QString wide = wideText(bytes);
    return wide.isNull() ? decodedBy("windows-1252", bytes) : wide;
}

// The text as Qt's decoders read the file in the encoding the document's
// format names, and whether the rules allowed that encoding for it.
QString documentText(const QByteArray& bytes, const TextFileContent& format, bool& allowed)
{
    const charset::Encoding declared = charset::resolve(charset::declaredLabel(bytes));
    const bool bomOrWide = (bytes.startsWith("\xEF\xBB\xBF") && isValidUtf8(bytes.mid(3))) || !wideText(bytes).isNull();
    switch (format.encoding) {
    case TextEncoding::Utf8:
        if (format.utf8Bom) {
            allowed = bytes.startsWith("\xEF\xBB\xBF");
            return QStringDecoder(QStringConverter::Utf8, QStringConverter::Flag::ConvertInitialBom)(bytes.mid(3));
        }
        allowed = !bomOrWide && isValidUtf8(bytes)
                  && (declared.kind == charset::Kind::Utf8
                      || (declared.kind != charset::Kind::Windows1252 && !isAscii(bytes)));
        return QStringDecoder(QStringConverter::Utf8, QStringConverter::Flag::ConvertInitialBom)(bytes);
    case TextEncoding::Windows1252:
        allowed = !bomOrWide
                  && (declared.kind == charset::Kind::Windows1252 || !isValidUtf8(bytes) || isAscii(bytes));
        return decodedBy("windows-1252", bytes);
    case TextEncoding::Other:
        allowed = !bomOrWide && declared.kind == charset::Kind::Other && declared.name == format.charset;
        return decodedBy(format.charset.constData(), bytes);
    default:
        allowed = true;
        return wideText(bytes);
    }
}

bool sameEncoding(const TextFileContent& a, const TextFileContent& b)
{
    return a.encoding == b.encoding && a.charset == b.charset && a.utf8Bom == b.utf8Bom;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));

    // The editor's path.
    QByteArray utf8;
    const TextFileContent format = decodeUtf8(bytes, utf8);
    FUZZ_CHECK(format.text.isEmpty());
    bool allowed = false;
    FUZZ_CHECK(QStringDecoder(QStringConverter::Utf8, QStringConverter::Flag::ConvertInitialBom)(utf8)
               == documentText(bytes, format, allowed));
    FUZZ_CHECK(allowed);
    FUZZ_CHECK(encodeUtf8(utf8, format) == bytes);
    // An insertion between two characters: the file reads back as the
    // edited text, and changes only there while its encoding stays.
    if (!utf8.isEmpty()) {
        qsizetype at = qsizetype(size % std::size_t(utf8.size()));
        while (at > 0 && (static_cast<unsigned char>(utf8[at]) & 0xC0) == 0x80)
            --at;
        const QByteArray edited = utf8.left(at) + "<b>\r\n" + utf8.mid(at);
        const QByteArray saved = encodeUtf8(edited, format);
        QByteArray again;
        const TextFileContent savedFormat = decodeUtf8(saved, again);
        FUZZ_CHECK(again == edited);
        if (sameEncoding(savedFormat, format)) {
            qsizetype prefix = 0, suffix = 0;
            const qsizetype common = std::min(bytes.size(), saved.size());
            while (prefix < common && saved[prefix] == bytes[prefix])
                ++prefix;
            while (suffix < common - prefix && saved[saved.size() - 1 - suffix] == bytes[bytes.size() - 1 - suffix])
                ++suffix;
            FUZZ_CHECK(prefix + suffix == bytes.size());
        }
    }

    // The settings path.
    const TextFileContent content = decodeText(bytes);
    FUZZ_CHECK(!content.text.contains(QLatin1Char('\r')));
    FUZZ_CHECK(content.text == toLf(settingsText(bytes)));
    const QByteArray saved = encodeText(content);
    if (breakKinds(utf8) <= 1)
        FUZZ_CHECK(saved == bytes);
    const TextFileContent again = decodeText(saved);
    FUZZ_CHECK(again.text == content.text);
    FUZZ_CHECK(encodeText(again) == saved);
    return 0;
}
