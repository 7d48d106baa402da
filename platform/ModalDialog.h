#pragma once

// How a modal dialog lives, in both programs:
//
// - It is made when its command runs, on the heap, as a child of the window
//   it serves (or of the dialog that opens it), and held by a ModalDialog,
//   which frees it at the end of its scope.
// - It is run with run(), through Ui, so that tests can answer it.
// - The window may go while the dialog is shown, or during any other nested
//   loop (a message box, a dialog the dialog opens), and takes its children
//   with it. Afterwards the dialog is read only if it still exists; when it
//   has gone, the code returns at once and touches nothing of the window,
//   its editor or the command's context. Any other code that goes on after
//   a nested loop (a box of Ui, a service or a composer that asked) asks a
//   WindowWatch made before it whether its window, or its dialog, went.
// - A dialog that lives with its window (the image picker) is run the same
//   way, through Ui, and read only through a QPointer that says it is still
//   there.
//
// Never a parented dialog on the stack: its parent going during exec()
// would delete it, and the end of its scope delete it again.
//
//     platform::ModalDialog<TFormBook> book(this);
//     book->ListBox1->addItems(names);
//     book.run();
//     if (!book)
//         return; // the window went with it
//     use(book->BookmarkName);

#include "platform/Ui.h"

#include <QDialog>
#include <QPointer>
#include <QWidget>

#include <type_traits>
#include <utility>

namespace platform {

template <class Dialog>
class ModalDialog {
public:
    // Makes the dialog from these arguments; the last is usually its parent.
    template <class... Args>
        requires std::is_constructible_v<Dialog, Args...>
    explicit ModalDialog(Args&&... args) : dialog_(new Dialog(std::forward<Args>(args)...)) {}
    // Takes a dialog that a factory made.
    static ModalDialog adopt(Dialog* made) { return ModalDialog(Adopted{}, made); }

    ModalDialog(const ModalDialog&) = delete;
    ModalDialog& operator=(const ModalDialog&) = delete;
    ~ModalDialog() { delete dialog_.data(); }

    // Shows it modally through Ui: its result, or Rejected when it went
    // meanwhile.
    int run() {
        const int result = Ui::instance().execDialog(*dialog_);
        return dialog_ ? result : int(QDialog::Rejected);
    }

    // Whether the dialog still exists: false once its parent has gone.
    explicit operator bool() const { return !dialog_.isNull(); }
    Dialog* get() const { return dialog_.data(); }
    Dialog* operator->() const { return dialog_.data(); }
    Dialog& operator*() const { return *dialog_; }

private:
    struct Adopted {};
    ModalDialog(Adopted, Dialog* made) : dialog_(made) {}

    QPointer<Dialog> dialog_;
};

// Whether a window (or a dialog: any widget) went during a nested loop that
// the code did not run through a ModalDialog of its own: the one way to ask.
// A window given as nullptr never goes.
//
//     const platform::WindowWatch watch(this);
//     const QString colour = editor().PickColor();
//     if (watch.gone())
//         return;
class WindowWatch {
public:
    explicit WindowWatch(QWidget* window) : given_(window != nullptr), window_(window) {}
    bool gone() const { return given_ && window_.isNull(); }

private:
    bool given_;
    QPointer<QWidget> window_;
};

} // namespace platform
