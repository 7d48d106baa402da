/*
 * Gives a dotted version exactly four parts: padded with zeros, empty parts dropped, extras cut.
 */
#include "platform/Maker.h"

#include <QStringList>

QString fourPartVersion(const QString& version) {
    QStringList parts = version.split(QLatin1Char('.'), Qt::SkipEmptyParts);
    while (parts.size() < 4)
        parts << QStringLiteral("0");
    return parts.mid(0, 4).join(QLatin1Char('.'));
}
