#pragma once

// What the network tool windows share: their result memos, a row of
// asterisks, and saving what a memo shows.

#include <QByteArray>
#include <QString>

class QDialog;
class QPlainTextEdit;
class QWidget;

namespace tovrix {

// A dialog border with the close box only, as the tool windows have.
void setToolWindowFlags(QDialog& dialog);

// A result memo: read-only, silver, a vertical scroll bar, no tab stop.
QPlainTextEdit* makeResultMemo(QWidget* parent, const char* name);

// Adds one entry to a memo; a line break inside ("\r\n") starts a new
// line, so an entry that ends with one leaves an empty line after it.
void addEntry(QPlainTextEdit* memo, const QString& text);

// A row of count asterisks.
QString stars(int count);

// The lines of a memo, each ended with CR LF.
QByteArray memoBytes(const QPlainTextEdit* memo);

// Asks for a file (caption and "Desc|*.x|..." filter, the name proposed
// first, the dialog's default extension) and writes bytes to it at once
// and whole; a failure is reported. False when nothing was written.
bool saveBytesAs(const QByteArray& bytes, const QString& caption, const QString& filter, const QString& proposed,
                 const QString& defaultSuffix);

} // namespace tovrix
