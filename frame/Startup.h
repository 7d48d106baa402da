#pragma once

#include <QString>
#include <QStringList>
#include <functional>

namespace commands {
class Registry;
}
namespace platform {
class SingleInstanceLock;
}

namespace startup {

// The name of the lock that keeps Quillomatic to one running instance.
inline const QString kInstanceLock = QStringLiteral("quil31exe");

// What a start does once it has asked for the lock.
enum class Claimed {
    Runs,     // it holds the lock: it is the running instance
    Ends,     // another runs, and took the files, or none were named
    NotOpened // another runs, and the files named were not opened
};

// Takes the lock. When another instance holds it: hands it toOpen (the
// command line's files) to open, or, with nothing to open or when it takes
// nothing, tells the user why (after beforeBox, when given).
Claimed claimSingleInstance(platform::SingleInstanceLock& lock, const QStringList& toOpen = {},
                            const std::function<void()>& beforeBox = {});

// The exit status of a start that ends with its files not opened.
inline constexpr int kNotOpenedStatus = 1;

// The files named on the command line (the arguments after the program),
// without enclosing quotation marks, made absolute: the arguments joined
// by blanks when that names something (an unquoted path with blanks) or
// when there is one, else each argument a file of its own. None for none.
QStringList filesFromArguments(const QStringList& arguments);

// The main window, made to paint before it is complete, and the hidden
// forms that live for the whole run (Find, Replace, the script library
// dialog, the image picker), each made as the main window's child when
// first reached.
void createWholeRunForms(const commands::Registry& launchers);

// How long the splash stays after the main window is made: long enough to be seen.
inline constexpr int kSplashHoldMs = 100;

// The whole program: guard, splash, the whole-run forms, the message loop.
// The main window binds its commands from what launchers returns (called
// inside the start-up guard, so a faulty registration is shown).
int run(int argc, char** argv, const commands::Registry& (*launchers)());

} // namespace startup
