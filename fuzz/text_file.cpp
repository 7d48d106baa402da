// Documents as bytes: decoding then encoding gives the file back byte for
// byte when it uses one kind of line break (a file that mixes them is
// saved with its most frequent one), and what is saved loads as it was.
// The byte path that the editor takes gives the text that Qt's own decoder
// gives, and writes the same bytes as the QString path.

#include "fuzz/FuzzCheck.h"
#include "platform/TextFile.h"

#include <QStringDecoder>

#include <algorithm>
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

// The text as Qt's decoder reads the file: all of it valid UTF-8 (after
// one BOM) or else Latin-1, every line break made LF.
QString referenceText(const QByteArray& bytes)
{
    const QByteArray bom("\xEF\xBB\xBF");
    QStringDecoder utf8(QStringConverter::Utf8,
                        QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom);
    QString text = utf8(bytes.startsWith(bom) ? bytes.mid(bom.size()) : bytes);
    if (utf8.hasError())
        text = QString::fromLatin1(bytes);
    return text.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
}

// The bytes for text in format, written with QString's own conversions.
QByteArray referenceBytes(QString text, const TextFileContent& format)
{
    text.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    if (format.lineBreak == LineBreak::CrLf)
        text.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    else if (format.lineBreak == LineBreak::Cr)
        text.replace(QLatin1Char('\n'), QLatin1Char('\r'));
    const bool latin1 = std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() <= 0xFF; });
    if (format.encoding == TextEncoding::Latin1 && latin1)
        return text.toLatin1();
    const QByteArray bom = format.encoding == TextEncoding::Utf8 && format.utf8Bom ? "\xEF\xBB\xBF" : "";
    return bom + text.toUtf8();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const TextFileContent content = decodeText(bytes);
    FUZZ_CHECK(!content.text.contains(QLatin1Char('\r')));
    FUZZ_CHECK(content.text == referenceText(bytes));
    const QByteArray saved = encodeText(content);

    QByteArray utf8;
    const TextFileContent format = decodeUtf8(bytes, utf8);
    FUZZ_CHECK(format.text.isEmpty() && format.encoding == content.encoding
               && format.lineBreak == content.lineBreak && format.utf8Bom == content.utf8Bom);
    FUZZ_CHECK(utf8 == content.text.toUtf8());
    FUZZ_CHECK(encodeUtf8(utf8, format) == saved);
    FUZZ_CHECK(saved == referenceBytes(content.text, content));
    // Any bytes as the editor's text, UTF-8 or not, in every format.
    const QString asText = QStringDecoder(QStringConverter::Utf8, QStringConverter::Flag::ConvertInitialBom)(bytes);
    for (const LineBreak lineBreak : {LineBreak::CrLf, LineBreak::Lf, LineBreak::Cr}) {
        TextFileContent as = format;
        as.lineBreak = lineBreak;
        FUZZ_CHECK(encodeUtf8(bytes, as) == referenceBytes(asText, as));
    }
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
