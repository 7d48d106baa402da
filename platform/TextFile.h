#pragma once

#include "pagetext/DocumentText.h"
#include "pagetext/SettingsText.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <initializer_list>

// Text files on disk: read whole, written atomically. How their bytes
// become text and back is pagetext's (DocumentText.h).
namespace platform {

// False with a message for the user when the file cannot be read (missing,
// a folder, no permission, not a regular file); never waits on a pipe.
bool readFileBytes(const QString& path, QByteArray& bytes, QString* error = nullptr);
// Atomic: on failure the file on disk is left as it was.
bool saveFileAtomically(const QString& path, QByteArrayView bytes, QString* error = nullptr);
// The parts one after the other.
bool saveFileAtomically(const QString& path, std::initializer_list<QByteArrayView> parts, QString* error = nullptr);

// Settings files.
bool loadTextFile(const QString& path, pagetext::TextFileContent& content, QString* error = nullptr);
bool saveTextFile(const QString& path, const pagetext::TextFileContent& content, QString* error = nullptr);

// The editor's documents, as UTF-8 text; the kind of file comes from its
// name. (DocumentFiles.cpp: a program that reads settings alone needs
// none of the documents' encodings.)
bool loadUtf8File(const QString& path, pagetext::DocumentFormat& format, QByteArray& utf8, QString* error = nullptr);
bool saveUtf8File(const QString& path, QByteArrayView utf8, const pagetext::DocumentFormat& format,
                  QString* error = nullptr);

} // namespace platform
