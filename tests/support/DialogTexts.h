#pragma once

// Dialogs that show all of their texts, at the default font and at a large
// one.
//
// To add a dialog to the check, add one line to the table in its area's
// tests/<area>/tst_dialog_texts.cpp, either making the dialog:
//
//     {"New Site Project", [] { return std::make_unique<TFormHP>(); }},
//
// or, where the program's own code makes and fills it, running that code,
// which opens it through platform::Ui::execDialog:
//
//     {"Attribute Assistant: A", {}, [] { /* the builder that opens it */ }},
//
// The dialog should hold the longest texts it shows (give it a name, path
// or prompt where it shows one). An area without that file gets one like
// tests/tags/tst_dialog_texts.cpp: a table and a suite's main
// (OLV_TEST_SUITE_MAIN) that calls checkDialogTexts. A dialog that still cuts a text is named in that
// file's kDialogsStillCuttingText (its rows may fail) until it is mended.
// With OLV_DIALOG_PICTURES=<folder> set, a picture of each row's window is
// saved there.

#include <QFont>
#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <memory>

namespace testsupport {

// How the offscreen platform's warnings about what it does not do begin
// ("This plugin does not support raise()"): notes of the platform that
// the tests run on, not of the programs.
inline constexpr char kOffscreenNote[] = "This plugin does not support ";

// A large desktop font, about half as large again as the usual 10 or 11
// points.
inline constexpr double kLargeFontPoints = 16;

// The application's font at kLargeFontPoints while it lives (large false leaves
// it as it is), then the font it had.
class LargeFont {
public:
    explicit LargeFont(bool large = true);
    ~LargeFont();
    LargeFont(const LargeFont&) = delete;
    LargeFont& operator=(const LargeFont&) = delete;

private:
    QFont usual_;
};

struct DialogCase {
    QString name;
    std::function<std::unique_ptr<QWidget>()> make; // the dialog; or else
    std::function<void()> open = {};                 // what opens it
};

// What the window, shown and laid out, shows less of than its text, one
// line each: a label, check box, radio button, button, tab or group title
// whose size hint (a wrapped label: its height for its width) is larger
// than its size, or that reaches outside its parent (a scrolled area
// aside). Every page of the window's tab and stacked widgets is shown in
// turn; widgets that stay hidden are left out.
QStringList cutTexts(QWidget& window);

// Runs the suite: each dialog shown offscreen at the application's font
// and at a large one. A row fails on any warning of Qt's. A row whose name begins with an entry of
// stillCutting ("New Site Project", "Prompt: ", "About, large font") may
// fail.
int checkDialogTexts(int argc, char** argv, const QList<DialogCase>& dialogs,
                     const QStringList& stillCutting = {});

} // namespace testsupport
