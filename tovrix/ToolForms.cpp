/*
 * Helpers shared by the tool dialogs: the window flags, a read-only result memo, and ways to add
 * entries, turn a memo into CR LF lines and save bytes through a file dialog.
 */
#include "tovrix/ToolForms.h"

#include "tovrix/Main.h"
#include "platform/Named.h"
#include "platform/VisibleText.h"
#include "platform/Ui.h"

#include <QDialog>
#include <QPlainTextEdit>
#include <QSaveFile>
#include <QTextBlock>

namespace tovrix {

void setToolWindowFlags(QDialog& dialog) {
    dialog.setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                          | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
}

QPlainTextEdit* makeResultMemo(QWidget* parent, const char* name) {
    auto* memo = named(new QPlainTextEdit(parent), name);
    memo->setReadOnly(true);
    memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    memo->setFocusPolicy(Qt::NoFocus);
    memo->setLineWrapMode(QPlainTextEdit::NoWrap);
    QPalette pal = memo->palette();
    // Only the background colour is changed, so the memo's other colours stay at the palette's
    // values.
    pal.setColor(QPalette::Base, QColor(0xC0, 0xC0, 0xC0));
    memo->setPalette(pal);
    return memo;
}

void addEntry(QPlainTextEdit* memo, const QString& text) {
    QString lines = text;
    // appendPlainText starts a new line at each line feed, so turning CR LF into line feeds first
    // keeps a stray CR out of the text.
    lines.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    memo->appendPlainText(lines);
}

QString stars(int count) {
    return QString(count, u'*');
}

QByteArray memoBytes(const QPlainTextEdit* memo) {
    QByteArray bytes;
    // A text document always holds at least one block, so without this check an empty memo would
    // give a lone CR LF.
    if (memo->document()->isEmpty())
        return bytes;
    for (QTextBlock block = memo->document()->begin(); block.isValid(); block = block.next())
        bytes += block.text().toUtf8() + "\r\n";
    return bytes;
}

bool saveBytesAs(const QByteArray& bytes, const QString& caption, const QString& filter, const QString& proposed,
                 const QString& defaultSuffix) {
    const QString path = platform::Ui::instance().saveFileName(caption, proposed, platform::qtFilter(filter), nullptr,
                                                               true, defaultSuffix);
    // An empty path means the dialog was cancelled, so nothing is written.
    if (path.isEmpty())
        return false;
    QSaveFile file(path);
    // QSaveFile writes to a temporary file, and commit replaces the target only when the write
    // succeeded, so a short write or a failed commit leaves any existing file as it was.
    if (file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit())
        return true;
    TFormMain::ShowMessageBox(caption,
                              QStringLiteral("The file \"") + platform::visibleText(path) + QStringLiteral("\" could not be written: ")
                                  + file.errorString(),
                              4);
    return false;
}

} // namespace tovrix
