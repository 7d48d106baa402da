#pragma once

#include "jswiz/ScriptWizard.h"

#include <QString>

// Pages and libraries written as the main window writes them: through the
// script engine, into a real editor.
namespace pagewriter {

// The page with the output's script in its HEAD block, its HTML at the
// caret ("|") and its BODY hook; "" (and a test failure) when the engine
// writes no script.
QString intoPage(const QString& page, const jswiz::ScriptOutput& output);
// Several outputs, one after another, as the author would run the wizards.
QString intoPage(const QString& page, const QList<jswiz::ScriptOutput>& outputs);

// The script into a new library named libraryName, and the page's part:
// the library's text and the page's, in this order.
std::pair<QString, QString> intoLibrary(const QString& page, const jswiz::ScriptOutput& output,
                                        const QString& libraryName);

// The page with attributeText added to the form named formName, as
// SetFormFunction adds it.
QString withFormFunction(const QString& page, const QString& attributeText, const QString& formName);

// A test's own script at the end of the page's BODY.
QString withTestScript(QString page, const QString& script);

// The text inserted at the caret.
QString atCaret(QString page, const QString& text);

} // namespace pagewriter
