/*
 * Carries out the Ui dialogs with Qt widgets: message boxes and input, file, folder and colour
 * dialogs, each made as a ModalDialog on the parent that dialogParent picks and kept above a
 * stay-on-top owner. Message box text is plain, with word joiners put inside paths so that they
 * wrap only after a slash; copies to the clipboard lose those joiners, and boxesUp lets
 * updateMessage rewrite a box already shown. Ui::instance gives an installed Ui when one is set
 * and the Qt one otherwise; OwnerScope sets, for its lifetime, the owner that dialogParent
 * prefers. Free helpers convert pipe-style filters and pick the suffix for saved files.
 */
#include "platform/Ui.h"

#include "platform/FolderDialog.h"
#include "platform/ModalDialog.h"
#include "platform/VisibleText.h"

#include <QApplication>
#include <QClipboard>
#include <QColorDialog>
#include <QDialog>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTextBoundaryFinder>

#include <array>
#include <utility>

namespace platform {

namespace {

// Set by Ui::install; while it is null, instance() falls back to the QtUi. It is never deleted
// here.
Ui* installedUi = nullptr;

// The widget OwnerScope chose as the dialogs' parent; as a QPointer it reads null once that widget
// is destroyed.
QPointer<QWidget>& dialogOwner() {
    static QPointer<QWidget> owner;
    return owner;
}

// A dialog above a window that stays on top must stay on top as well, or
// it opens under that window.
void stayAbove(QDialog& dialog) {
    if (const QWidget* parent = dialog.parentWidget();
        parent && parent->window()->windowFlags().testFlag(Qt::WindowStaysOnTopHint))
        dialog.setWindowFlag(Qt::WindowStaysOnTopHint);
}

// This one table drives every conversion between Ui buttons and Qt's in both directions; a button
// missing from it maps to NoButton.
constexpr std::array<std::pair<Ui::Button, QMessageBox::StandardButton>, 8> kButtons{{
    {Ui::Ok, QMessageBox::Ok},
    {Ui::Cancel, QMessageBox::Cancel},
    {Ui::Yes, QMessageBox::Yes},
    {Ui::No, QMessageBox::No},
    {Ui::YesToAll, QMessageBox::YesToAll},
    {Ui::Abort, QMessageBox::Abort},
    {Ui::Retry, QMessageBox::Retry},
    {Ui::Ignore, QMessageBox::Ignore},
}};

// Sets each Qt flag whose Ui flag is in buttons; a flag with no entry is dropped.
QMessageBox::StandardButtons toQt(Ui::Buttons buttons) {
    QMessageBox::StandardButtons result;
    for (const auto& [ours, qt] : kButtons)
        if (buttons.testFlag(ours))
            result |= qt;
    return result;
}

QMessageBox::StandardButton toQt(Ui::Button button) {
    for (const auto& [ours, qt] : kButtons)
        if (ours == button)
            return qt;
    return QMessageBox::NoButton;
}

// Takes an int because exec() returns the clicked standard button as one; any value not in the
// table, NoButton included, gives Ui::NoButton.
Ui::Button fromQt(int button) {
    for (const auto& [ours, qt] : kButtons)
        if (qt == button)
            return ours;
    return Ui::NoButton;
}

// Ui's Error is Qt's Critical; None, and any value the switch does not name, gives NoIcon.
QMessageBox::Icon toQt(Ui::Icon icon) {
    switch (icon) {
    case Ui::Icon::Information: return QMessageBox::Information;
    case Ui::Icon::Warning: return QMessageBox::Warning;
    case Ui::Icon::Error: return QMessageBox::Critical;
    case Ui::Icon::Question: return QMessageBox::Question;
    case Ui::Icon::None: break;
    }
    return QMessageBox::NoIcon;
}

// U+2060 WORD JOINER: it is invisible and forbids a line break where it stands.
constexpr QChar kWordJoiner(0x2060);

// Shows box with text whose paths break only between names; what is copied
// from the box is the text without the marks. The text is plain: a name
// that holds markup is shown as it is, one that holds invisible characters
// with them made visible. The box's answer, or nothing when it went with its
// window.
// The message boxes up now, with the text each was given.
QList<std::pair<QPointer<QMessageBox>, QString>>& boxesUp() {
    // Used as a stack: each execMessageBox pushes its box and pops it on return, so nested boxes
    // leave before the ones beneath them.
    static QList<std::pair<QPointer<QMessageBox>, QString>> boxes;
    return boxes;
}

void setMessageText(QMessageBox& box, const QString& text) {
    box.setText(keepNamesWhole(visibleText(text, true)));
}

// The clipboard handlers are connected with the box as context, so they stop when it goes. An
// answer comes back only if the box still exists after exec; if its window was destroyed
// meanwhile, the pointer reads null and nullopt is returned.
std::optional<int> execMessageBox(ModalDialog<QMessageBox>& box, const QString& text) {
    stayAbove(*box);
    box->setWindowTitle(visibleText(box->windowTitle()));
    box->setTextFormat(Qt::PlainText);
    setMessageText(*box, text);
    QClipboard* clipboard = QGuiApplication::clipboard();
    const auto unmark = [clipboard](QClipboard::Mode mode) {
        const QString copied = clipboard->text(mode);
        // Only copies that hold a joiner are rewritten; setText fires the change signal again, but
        // the new text has no joiner, so the rewriting ends there.
        if (copied.contains(kWordJoiner))
            clipboard->setText(QString(copied).remove(kWordJoiner), mode);
    };
    QObject::connect(clipboard, &QClipboard::dataChanged, box.get(), [unmark] { unmark(QClipboard::Clipboard); });
    QObject::connect(clipboard, &QClipboard::selectionChanged, box.get(),
                     [unmark] { unmark(QClipboard::Selection); });
    boxesUp().append({box.get(), text});
    // The guard pops the entry however exec returns, so boxesUp stays matched to the boxes on
    // screen.
    const auto down = qScopeGuard([] { boxesUp().removeLast(); });
    const int answer = box->exec();
    if (!box)
        return std::nullopt;
    return answer;
}

// Runs it modally: true on OK, false on Cancel or when it went with its
// window.
template <class Dialog>
bool accepted(ModalDialog<Dialog>& dialog) {
    // exec runs first; the pointer is checked after it because the dialog may have been destroyed
    // with its window while it ran.
    return dialog->exec() == QDialog::Accepted && dialog;
}

// A file dialog set up as QFileDialog's own static functions set it up,
// which make it on the stack: the window it belongs to may go while it is
// shown. dir may name a file in the folder, which is then selected.
void setUp(QFileDialog& dialog, const QString& dir, QFileDialog::FileMode mode, QFileDialog::Options options,
           const QString* selectedFilter) {
    dialog.setFileMode(mode);
    dialog.setOptions(options);
    // This does not apply in folder mode, where dir is the folder to open. Otherwise a non-empty
    // dir that is not a folder preselects its file name, for example notes.txt from
    // "/home/a/notes.txt".
    if (mode != QFileDialog::Directory && !dir.isEmpty() && !QFileInfo(dir).isDir())
        dialog.selectFile(QFileInfo(dir).fileName());
    // An empty selectedFilter leaves the dialog's own choice.
    if (selectedFilter && !selectedFilter->isEmpty())
        dialog.selectNameFilter(*selectedFilter);
}

// The files chosen, none when it was cancelled or went with its window.
QStringList execFileDialog(ModalDialog<QFileDialog>& dialog, QString* selectedFilter) {
    if (!accepted(dialog))
        return {};
    // selectedFilter is read in setUp and written back here only on OK.
    if (selectedFilter)
        *selectedFilter = dialog->selectedNameFilter();
    return dialog->selectedFiles();
}

} // namespace

// Walks the text as alternating runs of non-space and space. A run without a slash is copied as it
// is. In a run with one, a joiner goes at each line-break chance that does not follow a slash, so
// the run can wrap only after a slash: in "/tmp/a-b" the chance after "-" gets a joiner and the
// chances after each "/" do not.
QString keepNamesWhole(const QString& text) {
    QString marked;
    qsizetype start = 0;
    while (start < text.size()) {
        qsizetype end = start;
        while (end < text.size() && !text[end].isSpace())
            ++end;
        const QString word = text.mid(start, end - start);
        if (word.contains(QLatin1Char('/'))) {
            QTextBoundaryFinder breaks(QTextBoundaryFinder::Line, word);
            qsizetype from = 0;
            // at > 0 stops on the -1 that toNextBoundary gives when no boundary is left; at < size
            // keeps the word's end free of a joiner.
            for (qsizetype at = breaks.toNextBoundary(); at > 0 && at < word.size();
                 at = breaks.toNextBoundary()) {
                marked += QStringView(word).mid(from, at - from);
                if (word[at - 1] != QLatin1Char('/'))
                    marked += kWordJoiner;
                from = at;
            }
            marked += QStringView(word).mid(from);
        } else {
            marked += word;
        }
        // The whitespace after the word is copied unchanged, and start moves past it.
        start = end;
        while (end < text.size() && text[end].isSpace())
            ++end;
        marked += QStringView(text).mid(start, end - start);
        start = end;
    }
    return marked;
}

// The QtUi is built on the first call, even when another Ui is installed.
Ui& Ui::instance() {
    static QtUi qtUi;
    return installedUi ? *installedUi : qtUi;
}

void Ui::install(Ui* ui) { installedUi = ui; }

// previous_ is taken before the swap, so nested scopes restore in reverse order; a null owner
// changes nothing, and the destructor then restores nothing.
Ui::OwnerScope::OwnerScope(QWidget* owner) : previous_(dialogOwner()), active_(owner != nullptr) {
    if (active_)
        dialogOwner() = owner;
}

Ui::OwnerScope::~OwnerScope() {
    if (active_)
        dialogOwner() = previous_;
}

// Tries the OwnerScope owner, then the modal widget in front, then the active window; the result
// may be null when none of these exists.
QWidget* Ui::dialogParent() {
    if (QWidget* owner = dialogOwner())
        return owner;
    if (QWidget* modal = QApplication::activeModalWidget())
        return modal;
    return QApplication::activeWindow();
}

// The dialog edits a copy, so Cancel returns defaultValue; OK returns the edited text, even when
// it is empty.
QString Ui::inputBox(const QString& caption, const QString& prompt, const QString& defaultValue) {
    QString value = defaultValue;
    return inputQuery(caption, prompt, value, false) ? value : defaultValue;
}

// Escape stands for the first of Cancel, No and Ok that is present. With no buttons it is Ok,
// which matches the Ok that messageBox then shows; otherwise it is NoButton, for example with
// Yes|YesToAll.
Ui::Button Ui::escapeButton(Buttons buttons) {
    for (Button b : {Cancel, No, Ok})
        if (buttons.testFlag(b))
            return b;
    return buttons == NoButton ? Ok : NoButton;
}

// Turns "description|patterns|…" into Qt's ";;"-joined form, and takes text with no pipe as
// already Qt's. For example, "Text (*.txt)|*.txt;*.log|All|*.*" becomes "Text (*.txt *.log);;All
// (*)". A last description that has no patterns after it is dropped.
QString qtFilter(const QString& pipeFilter) {
    if (!pipeFilter.contains(QLatin1Char('|')))
        return pipeFilter;
    const QStringList parts = pipeFilter.split(QLatin1Char('|'));
    QStringList filters;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString description = parts[i].trimmed();
        // Qt takes the patterns from the parentheses, so they are rebuilt
        // from the pattern half ("*.*" is every file on Windows, "*" here).
        const qsizetype open = description.lastIndexOf(QLatin1Char('('));
        // open > 0 keeps a description that is all parentheses from becoming empty.
        if (open > 0 && description.endsWith(QLatin1Char(')')))
            description = description.left(open).trimmed();
        QStringList patterns;
        for (const QString& p : parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts))
            patterns << (p.trimmed() == QLatin1String("*.*") ? QStringLiteral("*") : p.trimmed());
        filters << description + QLatin1String(" (") + patterns.join(QLatin1Char(' ')) + QLatin1Char(')');
    }
    return filters.join(QLatin1String(";;"));
}

namespace {

// "html" from "*.html"; nothing from a pattern without one ("*", "*.*",
// "*.htm?", "README").
QString patternSuffix(const QString& pattern) {
    if (!pattern.startsWith(QLatin1String("*.")))
        return QString();
    const QString suffix = pattern.mid(2);
    static const QRegularExpression wildcard(QStringLiteral("[*?\\[]"));
    return suffix.contains(wildcard) ? QString() : suffix;
}

} // namespace

// Prefers the suffix of the first pattern in the chosen filter and falls back to the dialog's own;
// with no usable default suffix it returns nothing, so no suffix is forced. With "html", "Text
// (*.txt *.log)" gives "txt" and "All (*)" gives "html".
QString defaultSuffixFor(const QString& nameFilter, const QString& defaultSuffix) {
    // The dialog's own, given bare ("qpj") or as a mask ("*.html").
    const QString mask = defaultSuffix.startsWith(QLatin1String("*.")) ? defaultSuffix
                                                                       : QStringLiteral("*.") + defaultSuffix;
    const QString fallback = patternSuffix(mask);
    if (fallback.isEmpty())
        return QString();
    // The patterns stand in the last parentheses ("Html File (*.html)").
    QString patterns = nameFilter;
    const qsizetype open = nameFilter.lastIndexOf(QLatin1Char('('));
    // A filter without a closing parenthesis is read whole as its patterns.
    if (open >= 0 && nameFilter.endsWith(QLatin1Char(')')))
        patterns = nameFilter.mid(open + 1, nameFilter.size() - open - 2);
    const QString own = patternSuffix(patterns.split(QLatin1Char(' '), Qt::SkipEmptyParts).value(0));
    return own.isEmpty() ? fallback : own;
}

// Adds the suffix only to a name with no dot at all that is not an existing folder: "notes"
// becomes "notes.txt", while "notes.old" and ".bashrc" stay as they are.
QString withDefaultSuffix(const QString& path, const QString& suffix) {
    const QFileInfo info(path);
    if (path.isEmpty() || suffix.isEmpty() || info.fileName().contains(QLatin1Char('.')) || info.isDir())
        return path;
    return path + QLatin1Char('.') + suffix;
}

Ui::Button QtUi::messageBox(const QString& caption, const QString& text, Icon icon, Buttons buttons,
                            Button defaultButton) {
    // A box with no buttons gets Ok, so that it can always be closed.
    if (buttons == NoButton)
        buttons = Ok;
    ModalDialog<QMessageBox> box(toQt(icon), caption, QString(), toQt(buttons), dialogParent());
    if (defaultButton != NoButton)
        box->setDefaultButton(toQt(defaultButton));
    box->setEscapeButton(toQt(escapeButton(buttons)));
    // An answer outside the table, or a box that went with its window, counts as the escape
    // button.
    const Button answer = fromQt(execMessageBox(box, text).value_or(QMessageBox::NoButton));
    return answer == NoButton ? escapeButton(buttons) : answer;
}

// Matches boxes by the text they were given, not by the text shown, and records the new text so a
// later update can match again; boxes already destroyed are passed over.
void QtUi::updateMessage(const QString& was, const QString& now) {
    for (auto& [box, text] : boxesUp())
        if (box && text == was) {
            text = now;
            setMessageText(*box, now);
        }
}

void QtUi::showMessage(const QString& text) {
    ModalDialog<QMessageBox> box(QMessageBox::NoIcon, QGuiApplication::applicationDisplayName(), QString(),
                                 QMessageBox::Ok, dialogParent());
    execMessageBox(box, text);
}

bool QtUi::inputQuery(const QString& caption, const QString& prompt, QString& value, bool password) {
    ModalDialog<QInputDialog> dialog(dialogParent());
    stayAbove(*dialog);
    dialog->setWindowTitle(caption);
    dialog->setLabelText(prompt);
    // A prompt may name a file: plain text, as in the message boxes.
    for (QLabel* label : dialog->findChildren<QLabel*>())
        label->setTextFormat(Qt::PlainText);
    dialog->setTextValue(value);
    dialog->setTextEchoMode(password ? QLineEdit::Password : QLineEdit::Normal);
    // value is written only on OK; on Cancel, or when the dialog went with its window, it stays as
    // it was given.
    if (!accepted(dialog))
        return false;
    value = dialog->textValue();
    return true;
}

QString QtUi::openFileName(const QString& caption, const QString& dir, const QString& filter,
                           QString* selectedFilter) {
    ModalDialog<QFileDialog> dialog(dialogParent(), caption, dir, filter);
    setUp(*dialog, dir, QFileDialog::ExistingFile, {}, selectedFilter);
    // value(0) gives an empty string when nothing was chosen.
    return execFileDialog(dialog, selectedFilter).value(0);
}

QStringList QtUi::openFileNames(const QString& caption, const QString& dir, const QString& filter,
                                QString* selectedFilter) {
    ModalDialog<QFileDialog> dialog(dialogParent(), caption, dir, filter);
    setUp(*dialog, dir, QFileDialog::ExistingFiles, {}, selectedFilter);
    return execFileDialog(dialog, selectedFilter);
}

QString QtUi::saveFileName(const QString& caption, const QString& dir, const QString& filter,
                           QString* selectedFilter, bool confirmOverwrite, const QString& defaultSuffix) {
    ModalDialog<QFileDialog> dialog(dialogParent(), caption, dir, filter);
    // Limits the dialog to local files.
    dialog->setSupportedSchemes({QStringLiteral("file")});
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    setUp(*dialog, dir, QFileDialog::AnyFile,
          confirmOverwrite ? QFileDialog::Options() : QFileDialog::DontConfirmOverwrite, selectedFilter);
    // The extension follows the filter the author chooses.
    const auto follow = [d = dialog.get(), defaultSuffix](const QString& nameFilter) {
        d->setDefaultSuffix(defaultSuffixFor(nameFilter, defaultSuffix));
    };
    // The suffix is set for the filter selected at the start and again at each change, since the
    // dialog holds only one default suffix.
    follow(dialog->selectedNameFilter());
    // Connected with the dialog as context, so the handler goes with it.
    QObject::connect(dialog.get(), &QFileDialog::filterSelected, dialog.get(), follow);
    return execFileDialog(dialog, selectedFilter).value(0);
}

QString QtUi::folderName(const QString& caption, const QString& dir, bool mayBeNew) {
    if (!mayBeNew) {
        ModalDialog<QFileDialog> dialog(dialogParent(), caption, dir, QString());
        setUp(*dialog, dir, QFileDialog::Directory, QFileDialog::ShowDirsOnly, nullptr);
        return execFileDialog(dialog, nullptr).value(0);
    }
    // Qt's folder dialog takes only folders that exist.
    ModalDialog<FolderDialog> dialog(caption, dir, dialogParent());
    // An empty string on Cancel or when the dialog went with its window.
    return accepted(dialog) ? dialog->folder() : QString();
}

// nullopt on Cancel or when the dialog went with its window; otherwise the chosen colour.
std::optional<QColor> QtUi::pickColor(const QColor& initial) {
    ModalDialog<QColorDialog> dialog(initial, dialogParent());
    if (!accepted(dialog))
        return std::nullopt;
    return dialog->selectedColor();
}

void QtUi::beep() { QApplication::beep(); }

// Runs the caller's dialog as given, with none of the set-up the dialogs above receive.
int QtUi::execDialog(QDialog& dialog) { return dialog.exec(); }

} // namespace platform
