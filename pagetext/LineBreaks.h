#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace pagetext {

enum class LineBreak { CrLf, Lf, Cr };

// The break a text uses most often; CR LF, the new document's, for a text
// without one.
LineBreak commonestBreak(QByteArrayView utf8);
// CR LF and lone CR become LF.
QString toLf(const QString& text);
// The same for UTF-8 bytes.
QByteArray toLf(QByteArray utf8);
// Every line break (CR LF, LF or lone CR) becomes lineBreak.
QByteArray withLineBreaks(QByteArrayView utf8, LineBreak lineBreak);

} // namespace pagetext
