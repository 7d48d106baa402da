#pragma once

#include "platform/ElidedLabel.h"

#include <QApplication>
#include <QHelpEvent>
#include <QLabel>
#include <QStatusBar>
#include <QStringList>
#include <QTest>
#include <QToolTip>

namespace testsupport {

// What keeps a status bar's panels, named from left to right, from being
// read; "" when nothing does. Each stands inside the bar after the one
// before it and holds what it shows; an ElidedLabel whose text is longer
// is cut once in its middle, both ends kept, and shows the whole text in
// its tooltip.
inline QString statusPanelsProblem(QStatusBar& bar, const QStringList& names) {
    QRect before;
    for (const QString& name : names) {
        auto* panel = bar.findChild<QLabel*>(name);
        if (!panel)
            return QStringLiteral("no panel %1").arg(name);
        const QRect place = panel->geometry();
        if (!bar.rect().contains(place) || place.left() <= before.right())
            return QStringLiteral("%1 at %2,%3 %4 wide, the one before ending at %5, the bar %6 wide")
                .arg(name)
                .arg(place.x())
                .arg(place.y())
                .arg(place.width())
                .arg(before.right())
                .arg(bar.width());
        before = place;
        const auto* elided = qobject_cast<const platform::ElidedLabel*>(panel);
        const QString shown = elided ? elided->shownText() : panel->text();
        if (panel->fontMetrics().horizontalAdvance(shown) > panel->contentsRect().width())
            return QStringLiteral("%1 cuts \"%2\"").arg(name, shown);
        if (!elided || shown == panel->text())
            continue;
        const QString head = shown.section(QChar(0x2026), 0, 0), tail = shown.section(QChar(0x2026), 1);
        if (shown.count(QChar(0x2026)) != 1 || head.size() < 4 || tail.size() < 4
            || !panel->text().startsWith(head) || !panel->text().endsWith(tail))
            return QStringLiteral("%1 is not cut in its middle: \"%2\"").arg(name, shown);
        QHelpEvent tip(QEvent::ToolTip, QPoint(4, 4), panel->mapToGlobal(QPoint(4, 4)));
        QApplication::sendEvent(panel, &tip);
        const bool tipped = QTest::qWaitFor([] { return QToolTip::isVisible(); });
        const QString tipText = QToolTip::text();
        QToolTip::hideText();
        if (!tipped || !tipText.contains(panel->text().toHtmlEscaped()))
            return QStringLiteral("%1's tooltip \"%2\" does not show \"%3\"").arg(name, tipText, panel->text());
    }
    return QString();
}

} // namespace testsupport
