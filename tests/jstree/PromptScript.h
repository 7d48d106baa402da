#pragma once

#include <QDialog>
#include <QString>
#include <QStringList>
#include <functional>

// Answers for the JavaScript tree's dialogs, for ScriptedUi::expectDialog.

// How the author leaves the dialog.
enum class Leave { Ok, Enter, Cancel, Escape, CloseBox };

// What the dialog showed when it opened.
struct Shown {
    QString caption;
    QString prompt;
    QStringList labels;      // beside the entry boxes, in box order
    QStringList radios;      // the radio captions
    QStringList boxes;       // the entry boxes' texts as shown
    bool firstRadio = false; // Radio1 selected
};

// Types entries into Edit1 onwards (a prompt dialog or the New Array
// dialog), selects Radio2 for choice 2 or ticks the New Array check box
// when dense, then leaves as asked. shown, when given, receives what the
// dialog showed before anything was typed.
std::function<int(QDialog&)> answer(const QStringList& entries, int choice = 1,
                                    Leave leave = Leave::Ok, Shown* shown = nullptr);

// Leaves without typing anything.
std::function<int(QDialog&)> leaveWith(Leave leave, Shown* shown = nullptr);
