// Documents as bytes: whatever a file holds, the editor's path (decodeUtf8,
// encodeUtf8) writes it back byte for byte, and the text it shows is the
// bytes decoded in the encoding its format names. After an edit the bytes
// read back in the editor as the edited text, while the file keeps its
// encoding only the edited place changes, and a browser reads a page as
// the editor shows it: a model of how a browser finds a page's encoding
// (a BOM, else the label the HTML prescan finds, else windows-1252),
// written here apart from the editor's own, must read the edited text. The
// settings path (decodeText, encodeText) reads without declarations, ASCII
// as UTF-8, and gives the file back when it uses one kind of line break.

#include "fuzz/FuzzCheck.h"
#include "platform/Encodings.h"
#include "platform/TextFile.h"

#include <QList>
#include <QStringDecoder>
#include <QStringEncoder>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>

using namespace platform;
using encodings::Encoding;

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
QString wideBody(const QByteArray& bytes, TextEncoding encoding)
{
    const struct {
        TextEncoding encoding;
        QStringConverter::Encoding converter;
        qsizetype bom;
    } wide[] = {{TextEncoding::Utf32LE, QStringConverter::Utf32LE, 4},
                {TextEncoding::Utf32BE, QStringConverter::Utf32BE, 4},
                {TextEncoding::Utf16LE, QStringConverter::Utf16LE, 2},
                {TextEncoding::Utf16BE, QStringConverter::Utf16BE, 2}};
    for (const auto& form : wide)
        if (form.encoding == encoding)
            return QStringDecoder(form.converter, QStringConverter::Flag::ConvertInitialBom)(bytes.mid(form.bom));
    return QString();
}

// The text the editor should show for the file in the format it was read
// in.
QString documentText(const QByteArray& bytes, const TextFileContent& format)
{
    switch (format.encoding) {
    case TextEncoding::Utf8:
        return encodings::decode(Encoding::Utf8, format.utf8Bom ? bytes.mid(3) : bytes);
    case TextEncoding::Windows1252:
        return encodings::decode(Encoding::Windows1252, bytes);
    case TextEncoding::Other:
        return encodings::decode(encodings::forLabel(format.charset), bytes);
    default:
        return wideBody(bytes, format.encoding);
    }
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
    for (const TextEncoding e : {TextEncoding::Utf32LE, TextEncoding::Utf32BE, TextEncoding::Utf16LE, TextEncoding::Utf16BE}) {
        const bool utf32 = e == TextEncoding::Utf32LE || e == TextEncoding::Utf32BE;
        const QByteArray bom = e == TextEncoding::Utf32LE   ? QByteArray("\xFF\xFE\0\0", 4)
                               : e == TextEncoding::Utf32BE ? QByteArray("\0\0\xFE\xFF", 4)
                               : e == TextEncoding::Utf16LE ? QByteArray("\xFF\xFE")
                                                            : QByteArray("\xFE\xFF");
        if (!bytes.startsWith(bom))
            continue;
        const QString text = wideBody(bytes, e);
        const QStringConverter::Encoding converter =
            e == TextEncoding::Utf32LE   ? QStringConverter::Utf32LE
            : e == TextEncoding::Utf32BE ? QStringConverter::Utf32BE
            : e == TextEncoding::Utf16LE ? QStringConverter::Utf16LE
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
    return wide.isNull() ? encodings::decode(Encoding::Windows1252, bytes) : wide;
}

// ---- a browser, as the HTML Standard has it find a page's encoding ----

bool isSpace(char c)
{
    return c == '\t' || c == '\n' || c == '\f' || c == '\r' || c == ' ';
}

char lower(char c)
{
    return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}

// The prescan over a page's first 1024 bytes.
class Prescan {
public:
    explicit Prescan(const QByteArray& bytes) : b_(bytes.left(1024)) {}

    Encoding run()
    {
        for (; i_ < b_.size(); ++i_) {
            if (at("<!--")) {
                const qsizetype end = b_.indexOf("-->", i_ + 2);
                if (end < 0)
                    return Encoding::None;
                i_ = end + 2;
            } else if (atNoCase("<meta") && i_ + 5 < b_.size() && (isSpace(b_[i_ + 5]) || b_[i_ + 5] == '/')) {
                i_ += 5;
                if (const Encoding e = meta(); e != Encoding::None)
                    return e;
                if (out_)
                    return Encoding::None;
            } else if (b_[i_] == '<' && i_ + 1 < b_.size()
                       && (isLetter(b_[i_ + 1]) || (b_[i_ + 1] == '/' && i_ + 2 < b_.size() && isLetter(b_[i_ + 2])))) {
                while (i_ < b_.size() && !isSpace(b_[i_]) && b_[i_] != '>')
                    ++i_;
                while (attribute()) {
                }
                if (out_)
                    return Encoding::None;
            } else if (b_[i_] == '<' && i_ + 1 < b_.size() && (b_[i_ + 1] == '!' || b_[i_ + 1] == '/' || b_[i_ + 1] == '?')) {
                const qsizetype end = b_.indexOf('>', i_ + 1);
                if (end < 0)
                    return Encoding::None;
                i_ = end;
            }
        }
        return Encoding::None;
    }

private:
    static bool isLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
    bool at(const char* s) const { return b_.mid(i_).startsWith(s); }
    bool atNoCase(const char* s) const { return b_.mid(i_, qsizetype(std::strlen(s))).toLower() == s; }

    Encoding meta()
    {
        QList<QByteArray> seen;
        bool gotPragma = false;
        int needPragma = -1; // unset, 0 no, 1 yes
        std::optional<Encoding> charset;
        while (const auto a = attribute()) {
            if (seen.contains(a->first))
                continue;
            seen << a->first;
            if (a->first == "http-equiv") {
                gotPragma = gotPragma || a->second == "content-type";
            } else if (a->first == "content") {
                // An empty label gives nothing, as browsers read it.
                if (const auto label = fromContent(a->second); !charset && label && !label->isEmpty()) {
                    charset = encodings::forLabel(*label);
                    needPragma = 1;
                }
            } else if (a->first == "charset" && !charset) {
                charset = encodings::forLabel(a->second);
                needPragma = 0;
            }
        }
        if (out_ || needPragma < 0 || (needPragma == 1 && !gotPragma) || !charset || *charset == Encoding::None)
            return Encoding::None;
        if (*charset == Encoding::Utf16Be || *charset == Encoding::Utf16Le)
            return Encoding::Utf8;
        return *charset == Encoding::XUserDefined ? Encoding::Windows1252 : *charset;
    }

    // "charset=" in a content attribute, as the standard extracts it.
    static std::optional<QByteArray> fromContent(const QByteArray& s)
    {
        qsizetype p = 0;
        for (;;) {
            p = s.indexOf("charset", p);
            if (p < 0)
                return std::nullopt;
            p += 7;
            while (p < s.size() && isSpace(s[p]))
                ++p;
            if (p < s.size() && s[p] == '=')
                break;
        }
        ++p;
        while (p < s.size() && isSpace(s[p]))
            ++p;
        if (p >= s.size())
            return std::nullopt;
        if (s[p] == '"' || s[p] == '\'') {
            const qsizetype close = s.indexOf(s[p], p + 1);
            return close < 0 ? std::nullopt : std::optional(s.mid(p + 1, close - p - 1));
        }
        qsizetype end = p;
        while (end < s.size() && !isSpace(s[end]) && s[end] != ';')
            ++end;
        return s.mid(p, end - p);
    }

    bool more()
    {
        out_ = out_ || i_ >= b_.size();
        return !out_;
    }

    // The next attribute, names and values in lower case.
    std::optional<std::pair<QByteArray, QByteArray>> attribute()
    {
        while (i_ < b_.size() && (isSpace(b_[i_]) || b_[i_] == '/'))
            ++i_;
        if (!more() || b_[i_] == '>')
            return std::nullopt;
        QByteArray name, value;
        for (;; ++i_) {
            if (!more())
                return std::nullopt;
            const char c = b_[i_];
            if (c == '=' && !name.isEmpty()) {
                ++i_;
                return value_(name);
            }
            if (isSpace(c))
                break;
            if (c == '/' || c == '>')
                return std::pair{name, value};
            name += lower(c);
        }
        while (i_ < b_.size() && isSpace(b_[i_]))
            ++i_;
        if (!more())
            return std::nullopt;
        if (b_[i_] != '=')
            return std::pair{name, value};
        ++i_;
        return value_(name);
    }

    std::optional<std::pair<QByteArray, QByteArray>> value_(const QByteArray& name)
    {
        QByteArray value;
        while (i_ < b_.size() && isSpace(b_[i_]))
            ++i_;
        if (!more())
            return std::nullopt;
        const char quote = b_[i_];
        if (quote == '"' || quote == '\'') {
            for (++i_;; ++i_) {
                if (!more())
                    return std::nullopt;
                if (b_[i_] == quote) {
                    ++i_;
                    return std::pair{name, value};
                }
                value += lower(b_[i_]);
            }
        }
        if (quote == '>')
            return std::pair{name, value};
        for (;; ++i_) {
            if (!more())
                return std::nullopt;
            if (isSpace(b_[i_]) || b_[i_] == '>')
                return std::pair{name, value};
            value += lower(b_[i_]);
        }
    }

    QByteArray b_;
    qsizetype i_ = 0;
    bool out_ = false;
};

// The page's text as a browser shows it, served with no charset.
QString browserText(const QByteArray& bytes)
{
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return encodings::decode(Encoding::Utf8, bytes.mid(3));
    if (bytes.startsWith("\xFE\xFF"))
        return encodings::decode(Encoding::Utf16Be, bytes.mid(2));
    if (bytes.startsWith("\xFF\xFE"))
        return encodings::decode(Encoding::Utf16Le, bytes.mid(2));
    const Encoding declared = Prescan(bytes).run();
    return encodings::decode(declared == Encoding::None ? Encoding::Windows1252 : declared, bytes);
}

bool sameEncoding(const TextFileContent& a, const TextFileContent& b)
{
    return a.encoding == b.encoding && a.charset == b.charset && a.utf8Bom == b.utf8Bom;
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
    const TextFileContent format = decodeUtf8(bytes, utf8, kind);
    FUZZ_CHECK(format.text.isEmpty());
    FUZZ_CHECK(fromUtf8(utf8) == documentText(bytes, format));
    FUZZ_CHECK(encodeUtf8(utf8, format) == bytes);
    // An insertion between two characters, now and then of one beyond
    // ASCII: the file reads back as the edited text, changes only there
    // while its encoding stays, and a browser reads the page as edited.
    if (!utf8.isEmpty()) {
        qsizetype at = qsizetype(size % std::size_t(utf8.size()));
        while (at > 0 && (static_cast<unsigned char>(utf8[at]) & 0xC0) == 0x80)
            --at;
        const char* const added[] = {"", "\xC3\xA9", "\xCE\xA9", "\xE6\x97\xA5", "\xF0\x9F\x98\x80", "\xC3\xBF\xC3\xBE"};
        const QByteArray edited = utf8.left(at) + "<b>" + added[size / 7 % std::size(added)] + "\r\n" + utf8.mid(at);
        const QByteArray saved = encodeUtf8(edited, format);
        QByteArray again;
        const TextFileContent savedFormat = decodeUtf8(saved, again, kind);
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
        if (kind == FileKind::Page)
            FUZZ_CHECK(browserText(saved) == fromUtf8(edited));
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
