#pragma once

// What the documents' and the settings files' text share: the BOMs and
// the checks on UTF-8.

#include "pagetext/Encodings.h"

#include <QByteArrayView>
#include <QString>
#include <QStringDecoder>
#include <QUtf8StringView>

#include <algorithm>

namespace pagetext {

inline const QByteArrayView kUtf8Bom("\xEF\xBB\xBF");

// The UTF-16 and UTF-32 forms, with the BOM that marks each; UTF-32 first,
// as its little-endian BOM begins like UTF-16's.
struct WideForm {
    Encoding encoding;
    QByteArrayView bom;
    int unit; // bytes a code unit
    bool bigEndian;
};
inline const WideForm kWideForms[] = {
    {Encoding::Utf32Le, QByteArrayView("\xFF\xFE\0\0", 4), 4, false},
    {Encoding::Utf32Be, QByteArrayView("\0\0\xFE\xFF", 4), 4, true},
    {Encoding::Utf16Le, QByteArrayView("\xFF\xFE", 2), 2, false},
    {Encoding::Utf16Be, QByteArrayView("\xFE\xFF", 2), 2, true},
};

inline const WideForm* wideForm(Encoding e) {
    const auto* form = std::find_if(std::begin(kWideForms), std::end(kWideForms),
                                    [e](const WideForm& f) { return f.encoding == e; });
    return form == std::end(kWideForms) ? nullptr : form;
}

// The BOM that marks the encoding; none for one that has no BOM.
inline QByteArrayView bomOf(Encoding e) {
    if (e == Encoding::Utf8)
        return kUtf8Bom;
    const WideForm* form = wideForm(e);
    return form ? form->bom : QByteArrayView();
}

inline bool isValidUtf8(QByteArrayView bytes) {
    return QUtf8StringView(bytes).isValidUtf8();
}

inline bool isAscii(QByteArrayView bytes) {
    return std::none_of(bytes.begin(), bytes.end(), [](char c) { return c & 0x80; });
}

// QString::fromUtf8 would drop a U+FEFF at the start; the text keeps it.
inline QString utf8ToString(QByteArrayView utf8) {
    QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::ConvertInitialBom);
    return decoder(utf8);
}

} // namespace pagetext
