#include "tests/support/DialogTexts.h"

#include "tests/support/ScriptedUi.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStackedWidget>
#include <QStyle>
#include <QTabBar>
#include <QTest>
#include <QToolButton>
#include <QTreeView>
#include <algorithm>

namespace testsupport {

namespace {

void settle() {
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QCoreApplication::processEvents();
    }
}

QString shownText(const QWidget* w) {
    if (const auto* label = qobject_cast<const QLabel*>(w))
        return label->text();
    // A toolbar button that shows only its picture shows none of its text.
    if (const auto* tool = qobject_cast<const QToolButton*>(w);
        tool && tool->toolButtonStyle() == Qt::ToolButtonIconOnly && !tool->icon().isNull())
        return QString();
    if (const auto* button = qobject_cast<const QAbstractButton*>(w))
        return button->text();
    if (const auto* box = qobject_cast<const QGroupBox*>(w))
        return box->title();
    if (const auto* bar = qobject_cast<const QTabBar*>(w)) {
        QStringList tabs;
        for (int i = 0; i < bar->count(); ++i)
            tabs << bar->tabText(i);
        return tabs.join(QLatin1String(" | "));
    }
    return QString();
}

QString describe(const QWidget* w) {
    QString text = shownText(w).simplified();
    if (text.size() > 60)
        text = text.left(57) + QLatin1String("...");
    const QString name = w->objectName().isEmpty() ? QString() : QLatin1Char(' ') + w->objectName();
    return QStringLiteral("%1%2 \"%3\"").arg(QLatin1String(w->metaObject()->className()), name, text);
}

QString sizeText(QSize s) {
    return QStringLiteral("%1x%2").arg(s.width()).arg(s.height());
}

// Why w shows less than its text as it is laid out; empty when it shows
// all of it.
QString shortfall(const QWidget* w) {
    if (shownText(w).isEmpty())
        return QString();
    if (const auto* label = qobject_cast<const QLabel*>(w)) {
        if (!label->pixmap().isNull())
            return QString();
        if (label->wordWrap()) {
            const int need = label->heightForWidth(label->width());
            if (need > label->height())
                return QStringLiteral("%1 shown, its text needs %2 px of height at that width")
                    .arg(sizeText(label->size()))
                    .arg(need);
            // The longest word.
            if (label->minimumSizeHint().width() > label->width())
                return QStringLiteral("%1 shown, a word needs %2 px of width")
                    .arg(sizeText(label->size()))
                    .arg(label->minimumSizeHint().width());
            return QString();
        }
    }
    // A group box's hint covers its title and what it holds; a tab bar's,
    // every tab's text in full. A button's hint adds padding, a focus frame
    // and a least width that the style prefers: its text, icon and
    // indicator within its frame are what must fit.
    QSize need = qobject_cast<const QGroupBox*>(w) ? w->minimumSizeHint() : w->sizeHint();
    if (const auto* button = qobject_cast<const QAbstractButton*>(w)) {
        const QStyle* style = button->style();
        const auto metric = [&](QStyle::PixelMetric m) { return style->pixelMetric(m, nullptr, button); };
        need = button->fontMetrics().size(Qt::TextShowMnemonic, button->text());
        if (!button->icon().isNull())
            need = QSize(need.width() + button->iconSize().width() + 4,
                         std::max(need.height(), button->iconSize().height()));
        if (qobject_cast<const QCheckBox*>(w))
            need = QSize(need.width() + metric(QStyle::PM_IndicatorWidth) + metric(QStyle::PM_CheckBoxLabelSpacing),
                         std::max(need.height(), metric(QStyle::PM_IndicatorHeight)));
        else if (qobject_cast<const QRadioButton*>(w))
            need = QSize(need.width() + metric(QStyle::PM_ExclusiveIndicatorWidth)
                             + metric(QStyle::PM_RadioButtonLabelSpacing),
                         std::max(need.height(), metric(QStyle::PM_ExclusiveIndicatorHeight)));
        else {
            if (const auto* push = qobject_cast<const QPushButton*>(w); push && push->menu())
                need.rwidth() += metric(QStyle::PM_MenuButtonIndicator);
            const int frame = metric(QStyle::PM_DefaultFrameWidth);
            need += QSize(2 * frame, 2 * frame);
        }
    }
    if (need.width() > w->width() || need.height() > w->height())
        return QStringLiteral("%1 shown, needs %2").arg(sizeText(w->size()), sizeText(need));
    return QString();
}

// Whether w reaches outside one of its parents up to window, which cuts
// it off; a scrolled area's content may.
QString outside(const QWidget* w, const QWidget* window) {
    QRect area = w->rect();
    for (const QWidget* child = w; child != window; child = child->parentWidget()) {
        const QWidget* parent = child->parentWidget();
        if (!parent)
            break;
        if (const auto* scroll = qobject_cast<const QAbstractScrollArea*>(parent->parentWidget()))
            if (scroll->viewport() == parent)
                return QString();
        area.translate(child->pos());
        if (!parent->rect().contains(area))
            return QStringLiteral("reaches outside %1 (%2 of %3)")
                .arg(parent->objectName().isEmpty() ? QLatin1String(parent->metaObject()->className())
                                                    : parent->objectName(),
                     sizeText(area.size()), sizeText(parent->size()));
    }
    return QString();
}

// OLV_DIALOG_PICTURES=<folder> keeps a picture of each page of each
// row's window there, to look at the arrangement.
void picture(QWidget& window, int page) {
    const QString folder = qEnvironmentVariable("OLV_DIALOG_PICTURES");
    if (folder.isEmpty())
        return;
    QString name = QString::fromUtf8(QTest::currentDataTag());
    if (name.isEmpty())
        name = window.objectName();
    name.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9]+")), QStringLiteral("_"));
    window.grab().save(QDir(folder).filePath(QStringLiteral("%1_%2.png").arg(name).arg(page)));
}

// The items of a tree or list in its visible rows whose text the view
// cuts (an item narrower than its text, or pushed out of a view that cannot
// scroll to it), and the current item when it begins out of sight. Other
// items out of sight, which the view scrolls to, are left out.
void checkItems(const QAbstractItemView& view, QStringList& found) {
    const QAbstractItemModel* model = view.model();
    if (!model)
        return;
    const auto* tree = qobject_cast<const QTreeView*>(&view);
    const QRect shown = view.viewport()->rect();
    const bool scrolls = view.horizontalScrollBarPolicy() != Qt::ScrollBarAlwaysOff;
    QList<QModelIndex> pending{view.rootIndex()};
    while (!pending.isEmpty()) {
        const QModelIndex parent = pending.takeFirst();
        for (int row = 0; row < model->rowCount(parent); ++row) {
            const QModelIndex index = model->index(row, 0, parent);
            if (tree && tree->isExpanded(index))
                pending << index;
            const QRect rect = view.visualRect(index);
            if (!rect.isValid() || rect.bottom() < shown.top() || rect.top() > shown.bottom())
                continue;
            const QSize need = view.sizeHintForIndex(index);
            QString why;
            if (need.width() > rect.width())
                why = QStringLiteral("%1 shown, needs %2").arg(sizeText(rect.size()), sizeText(need));
            else if (index == view.currentIndex() && rect.left() < shown.left())
                why = QStringLiteral("the item put in view begins outside it");
            else if (!scrolls && rect.right() > shown.right())
                why = QStringLiteral("reaches outside the view, which cannot scroll to it");
            if (why.isEmpty())
                continue;
            const QString line = QStringLiteral("%1 %2 item \"%3\": %4")
                             .arg(QLatin1String(view.metaObject()->className()), view.objectName(),
                                  index.data().toString(), why);
            if (!found.contains(line))
                found << line;
        }
    }
}

void checkVisible(QWidget& window, QStringList& found) {
    const QList<QWidget*> all = window.findChildren<QWidget*>();
    for (const QWidget* w : all) {
        if (!w->isVisibleTo(&window))
            continue;
        if (qobject_cast<const QTreeView*>(w) || qobject_cast<const QListView*>(w)) {
            checkItems(*static_cast<const QAbstractItemView*>(w), found);
            continue;
        }
        if (!qobject_cast<const QLabel*>(w) && !qobject_cast<const QAbstractButton*>(w)
            && !qobject_cast<const QGroupBox*>(w) && !qobject_cast<const QTabBar*>(w))
            continue;
        if (shownText(w).isEmpty())
            continue;
        QString why = shortfall(w);
        if (why.isEmpty())
            why = outside(w, &window);
        if (why.isEmpty())
            continue;
        const QString line = describe(w) + QLatin1String(": ") + why;
        if (!found.contains(line))
            found << line;
    }
}

} // namespace

LargeFont::LargeFont(bool large) : usual_(QApplication::font()) {
    if (!large)
        return;
    QFont font = usual_;
    font.setPointSizeF(kLargeFontPoints);
    QApplication::setFont(font);
}

LargeFont::~LargeFont() {
    QApplication::setFont(usual_);
}

QStringList cutTexts(QWidget& window) {
    settle();
    QStringList found;
    int pages = 0;
    picture(window, pages++);
    checkVisible(window, found);
    // Each page of each tab or stacked widget in turn; then back as it was.
    const QList<QStackedWidget*> stacks = window.findChildren<QStackedWidget*>();
    for (QStackedWidget* stack : stacks) {
        const int shown = stack->currentIndex();
        for (int i = 0; i < stack->count(); ++i) {
            if (i == shown)
                continue;
            stack->setCurrentIndex(i);
            settle();
            picture(window, pages++);
            checkVisible(window, found);
        }
        stack->setCurrentIndex(shown);
    }
    settle();
    return found;
}

namespace {

class DialogTextsTest : public QObject {
    Q_OBJECT
public:
    DialogTextsTest(const QList<DialogCase>& dialogs, const QStringList& stillCutting)
        : dialogs_(dialogs), stillCutting_(stillCutting) {}

private slots:
    void texts_data() {
        QTest::addColumn<int>("index");
        QTest::addColumn<bool>("large");
        for (int i = 0; i < dialogs_.size(); ++i) {
            QTest::addRow("%s, default font", qPrintable(dialogs_[i].name)) << i << false;
            QTest::addRow("%s, large font", qPrintable(dialogs_[i].name)) << i << true;
        }
    }

    void texts() {
        QFETCH(int, index);
        QFETCH(bool, large);
        const DialogCase& dialog = dialogs_[index];
        // A warning of Qt's while the dialog is made, shown or closed is a
        // fault of the dialog's; the offscreen platform's notes of what it
        // leaves undone (raise(), the size hints) are not.
        QTest::failOnWarning(QRegularExpression(QStringLiteral("^(?!%1)").arg(kOffscreenNote)));
        const LargeFont font(large);
        QStringList cut;
        const auto check = [&cut](QWidget& window) {
            window.show();
            if (!QTest::qWaitForWindowExposed(&window)) {
                cut << QStringLiteral("the window was never shown");
                return;
            }
            cut = cutTexts(window);
        };
        // Any other question while the dialog is made or shown fails the row
        // instead of waiting for an answer.
        ScriptedUi ui;
        if (dialog.make) {
            const std::unique_ptr<QWidget> window = dialog.make();
            check(*window);
        } else {
            bool opened = false;
            ui.expectDialog([&](QDialog& d) {
                opened = true;
                check(d);
                return int(QDialog::Rejected);
            });
            dialog.open();
            QVERIFY2(opened, "nothing was opened");
        }
        const QString row = QString::fromUtf8(QTest::currentDataTag());
        const bool listed = std::any_of(stillCutting_.cbegin(), stillCutting_.cend(),
                                        [&](const QString& name) { return row.startsWith(name); });
        if (listed && !cut.isEmpty())
            QEXPECT_FAIL("", "named in kDialogsStillCuttingText", Abort);
        // Each on a line of its own: a long failure message would be cut.
        for (const QString& line : std::as_const(cut))
            qInfo().noquote() << line;
        QVERIFY2(cut.isEmpty(), qPrintable(QStringLiteral("%1 texts cut").arg(cut.size())));
    }

private:
    QList<DialogCase> dialogs_;
    QStringList stillCutting_;
};

} // namespace

int checkDialogTexts(int argc, char** argv, const QList<DialogCase>& dialogs,
                     const QStringList& stillCutting) {
    QApplication app(argc, argv);
    DialogTextsTest test(dialogs, stillCutting);
    return QTest::qExec(&test, argc, argv);
}

} // namespace testsupport

#include "DialogTexts.moc"
