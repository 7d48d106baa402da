#pragma once

#include "pagetext/Encodings.h"

#include <QByteArrayView>
#include <QString>
#include <QVarLengthArray>

// How browsers find the encoding of a document: by its BOM, else by what
// it declares.
namespace pagetext {

// What browsers take a document for, by its name: which declaration counts
// and what it is read in without one. A style sheet or a script without
// one is read in the encoding of the page that uses it.
enum class FileKind { Page, StyleSheet, Script, Xml };
FileKind fileKindOf(const QString& path);

// The encoding a BOM at the start names (UTF-8, UTF-16); None without one.
Encoding bomEncoding(QByteArrayView bytes);

// The encoding a document declares, as the reader's browser reads it by
// that: in a page the first <meta> that names one, found as Chromium's
// tokenizer finds it (HeadTokenizer.h), else an XML declaration at its
// start; a style sheet's leading @charset; an XML file's XML declaration;
// a script declares none. An XML declaration's label counts only without
// blanks inside its quotes. UTF-16 named in single bytes is read as UTF-8,
// and a <meta> that names x-user-defined as windows-1252.
// None without one; Replacement for a label of an encoding browsers refuse.
Encoding declaredEncoding(QByteArrayView bytes, FileKind kind);

// Each encoding a browser may read the bytes in, served without a charset:
// the BOM's alone; else for a page what it declares as Chromium finds it,
// what the Encoding Standard's prescan of its first 1024 bytes finds, and a
// <meta> further on that some browsers change to when that finds none; for
// an XML file the declared one or UTF-8; for a style sheet the declared
// one. None stands for a guess: a page that declares nothing is read in
// whatever the browser's detector makes of it, a style sheet without
// @charset and a script in the encoding of the page that uses it. Only
// ASCII reads alike in all of those.
using Readings = QVarLengthArray<Encoding, 4>;
Readings browserReadings(QByteArrayView bytes, FileKind kind);
// The first of them, without looking further into the bytes.
Encoding firstBrowserReading(QByteArrayView bytes, FileKind kind);

} // namespace pagetext
