// Documents as bytes: whatever a file holds, the editor's path (decodeUtf8,
// encodeUtf8) writes it back byte for byte, and an edit changes only the
// bytes it touches. The text read is the one Qt's own decoders read: UTF-8
// when valid, else UTF-32 or UTF-16 by a BOM that they read back exactly,
// else Latin-1. The settings path (decodeText, encodeText) reads the same
// text with LF breaks and gives the file back when it uses one kind of
// line break.

#include "fuzz/FuzzCheck.h"
#include "platform/TextFile.h"

#include <QStringDecoder>
#include <QStringEncoder>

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

// The text as Qt's decoders read the file, with its breaks as they are.
QString referenceText(const QByteArray& bytes)
{
    const QByteArray utf8Bom("\xEF\xBB\xBF");
    QStringDecoder utf8(QStringConverter::Utf8,
                        QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom);
    QString text = utf8(bytes.startsWith(utf8Bom) ? bytes.mid(utf8Bom.size()) : bytes);
    if (!utf8.hasError())
        return text;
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
        const QString wideText = decoder(bytes.mid(form.bom.size()));
        QStringEncoder encoder(form.encoding);
        // Read back exactly, and with no lone surrogate, which the editor's
        // UTF-8 cannot hold.
        if (!decoder.hasError() && QByteArray(encoder(wideText)) == bytes.mid(form.bom.size())
            && QStringDecoder(QStringConverter::Utf8, QStringConverter::Flag::ConvertInitialBom)(wideText.toUtf8())
                   == wideText)
            return wideText;
    }
    return QString::fromLatin1(bytes);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));

    // The editor's path.
    QByteArray utf8;
    const TextFileContent format = decodeUtf8(bytes, utf8);
    FUZZ_CHECK(format.text.isEmpty());
    FUZZ_CHECK(QStringDecoder(QStringConverter::Utf8, QStringConverter::Flag::ConvertInitialBom)(utf8)
               == referenceText(bytes));
    FUZZ_CHECK(encodeUtf8(utf8, format) == bytes);
    // An insertion between two characters changes only that place: the
    // text before it and after it write as they did alone.
    if (!utf8.isEmpty() && format.encoding != TextEncoding::Utf16LE && format.encoding != TextEncoding::Utf16BE
        && format.encoding != TextEncoding::Utf32LE && format.encoding != TextEncoding::Utf32BE) {
        qsizetype at = qsizetype(size % std::size_t(utf8.size()));
        while (at > 0 && (static_cast<unsigned char>(utf8[at]) & 0xC0) == 0x80)
            --at;
        TextFileContent tail = format;
        tail.utf8Bom = false;
        const QByteArray edited = utf8.left(at) + "<b>\r\n" + utf8.mid(at);
        FUZZ_CHECK(encodeUtf8(edited, format)
                   == encodeUtf8(utf8.left(at), format) + "<b>\r\n" + encodeUtf8(utf8.mid(at), tail));
    }

    // The settings path.
    const TextFileContent content = decodeText(bytes);
    FUZZ_CHECK(!content.text.contains(QLatin1Char('\r')));
    FUZZ_CHECK(content.text == toLf(referenceText(bytes)));
    FUZZ_CHECK(content.encoding == format.encoding && content.lineBreak == format.lineBreak
               && content.utf8Bom == format.utf8Bom);
    const QByteArray saved = encodeText(content);
    if (breakKinds(utf8) <= 1)
        FUZZ_CHECK(saved == bytes);
    const TextFileContent again = decodeText(saved);
    FUZZ_CHECK(again.text == content.text);
    FUZZ_CHECK(encodeText(again) == saved);
    return 0;
}
