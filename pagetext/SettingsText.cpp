#include "pagetext/SettingsText.h"

#include "pagetext/TextForms.h"

#include <QStringEncoder>

#include <cstdint>
#include <optional>

namespace pagetext {

namespace {

QStringConverter::Encoding converter(Encoding e) {
    switch (e) {
    case Encoding::Utf32Le:
        return QStringConverter::Utf32LE;
    case Encoding::Utf32Be:
        return QStringConverter::Utf32BE;
    case Encoding::Utf16Le:
        return QStringConverter::Utf16LE;
    default:
        return QStringConverter::Utf16BE;
    }
}

std::uint32_t unitAt(const unsigned char* p, const WideForm& form) {
    std::uint32_t value = 0;
    for (int i = 0; i < form.unit; ++i)
        value = (value << 8) | p[form.bigEndian ? i : form.unit - 1 - i];
    return value;
}

// Whether body (after the BOM) is whole, valid UTF-16 or UTF-32: every
// surrogate paired, every value a character. Only then does the text
// write back to the same bytes.
bool isValidWide(QByteArrayView body, const WideForm& form) {
    if (body.size() % form.unit != 0)
        return false;
    const auto* p = reinterpret_cast<const unsigned char*>(body.data());
    const qsizetype units = body.size() / form.unit;
    for (qsizetype i = 0; i < units; ++i) {
        const std::uint32_t u = unitAt(p + i * form.unit, form);
        if (form.unit == 4) {
            if (u > 0x10FFFF || (u >= 0xD800 && u < 0xE000))
                return false;
        } else if (u >= 0xD800 && u < 0xDC00) {
            if (i + 1 >= units)
                return false;
            const std::uint32_t low = unitAt(p + (i + 1) * form.unit, form);
            if (low < 0xDC00 || low >= 0xE000)
                return false;
            ++i;
        } else if (u >= 0xDC00 && u < 0xE000) {
            return false;
        }
    }
    return true;
}

struct SettingsReading {
    Encoding encoding = Encoding::Utf8;
    bool bom = false;
    bool operator==(const SettingsReading&) const = default;
};

// By a BOM when the rest is whole and valid after it (a second BOM stays
// in the text), else UTF-8 when valid, else windows-1252.
SettingsReading settingsReading(QByteArrayView bytes) {
    if (bytes.startsWith(kUtf8Bom) && isValidUtf8(bytes.sliced(kUtf8Bom.size())))
        return {Encoding::Utf8, true};
    for (const WideForm& form : kWideForms)
        if (bytes.startsWith(form.bom) && isValidWide(bytes.sliced(form.bom.size()), form))
            return {form.encoding, true};
    return {isValidUtf8(bytes) ? Encoding::Utf8 : Encoding::Windows1252};
}

QByteArray toUtf8(QByteArrayView bytes, const SettingsReading& reading) {
    const QByteArrayView body = bytes.sliced(reading.bom ? bomOf(reading.encoding).size() : 0);
    if (reading.encoding == Encoding::Utf8)
        return body.toByteArray();
    if (reading.encoding == Encoding::Windows1252)
        return windows1252ToUtf8(body);
    QStringDecoder decoder(converter(reading.encoding), QStringConverter::Flag::ConvertInitialBom);
    return QString(decoder(body)).toUtf8();
}

std::optional<QByteArray> encodeSettingsAs(QByteArrayView utf8, const SettingsReading& reading) {
    if (reading.encoding == Encoding::Utf8)
        return (reading.bom ? kUtf8Bom : QByteArrayView()).toByteArray().append(utf8);
    if (reading.encoding == Encoding::Windows1252)
        return utf8ToWindows1252(utf8);
    QStringEncoder encoder(converter(reading.encoding));
    return bomOf(reading.encoding).toByteArray().append(QByteArray(encoder(utf8ToString(utf8))));
}

} // namespace

TextFileContent decodeText(const QByteArray& bytes) {
    TextFileContent content;
    const SettingsReading reading = settingsReading(bytes);
    content.encoding = reading.encoding;
    content.bom = reading.bom;
    const QByteArray utf8 = toUtf8(bytes, reading);
    content.lineBreak = commonestBreak(utf8);
    content.text = utf8ToString(toLf(utf8));
    return content;
}

QByteArray encodeText(const TextFileContent& content) {
    // In the encoding wanted unless it cannot hold the text or its bytes
    // would read back as other text (windows-1252 bytes that are valid
    // UTF-8, UTF-16 that begins like a UTF-32 BOM); then as UTF-8, and with
    // a BOM when plain UTF-8 would not read back either.
    const QByteArray utf8 = withLineBreaks(content.text.toUtf8(), content.lineBreak);
    const SettingsReading wanted{content.encoding, content.bom || wideForm(content.encoding)};
    for (const SettingsReading& reading : {wanted, SettingsReading{Encoding::Utf8}}) {
        const std::optional<QByteArray> bytes = encodeSettingsAs(utf8, reading);
        if (bytes && settingsReading(*bytes) == reading)
            return *bytes;
    }
    return kUtf8Bom.toByteArray().append(utf8);
}

} // namespace pagetext
