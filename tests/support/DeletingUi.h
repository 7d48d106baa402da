#pragma once

#include "platform/Ui.h"

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <utility>

namespace testsupport {

// Closes every question as its close box would until a dialog is shown,
// then deletes the window while that dialog is up. What is asked after
// that is recorded: the command should have returned at once.
class DeletingUi : public platform::Ui {
public:
    explicit DeletingUi(QWidget* window) : window_(window) { Ui::install(this); }
    ~DeletingUi() override { Ui::install(nullptr); }
    DeletingUi(const DeletingUi&) = delete;
    DeletingUi& operator=(const DeletingUi&) = delete;

    QString shown;          // the dialog that was up when the window went
    QStringList afterwards; // what was asked after that

    // The dialog of this name is not the one the window goes during: it is
    // shown and handed to open, which opens the next one from it.
    void openFrom(const QString& name, std::function<void(QDialog&)> open) {
        openerName_ = name;
        open_ = std::move(open);
    }

    Button messageBox(const QString& caption, const QString&, Icon, Buttons buttons, Button) override {
        note("message box " + caption);
        return escapeButton(buttons);
    }
    void showMessage(const QString& text) override { note("message " + text); }
    bool inputQuery(const QString& caption, const QString&, QString&, bool) override {
        note("input box " + caption);
        return false;
    }
    QString openFileName(const QString& caption, const QString&, const QString&, QString*) override {
        note("open dialog " + caption);
        return {};
    }
    QStringList openFileNames(const QString& caption, const QString&, const QString&, QString*) override {
        note("open dialog " + caption);
        return {};
    }
    QString saveFileName(const QString& caption, const QString&, const QString&, QString*, bool,
                         const QString&) override {
        note("save dialog " + caption);
        return {};
    }
    QString folderName(const QString& caption, const QString&, bool) override {
        note("folder dialog " + caption);
        return {};
    }
    std::optional<QColor> pickColor(const QColor&) override {
        note("colour dialog");
        return std::nullopt;
    }
    void beep() override {}
    int execDialog(QDialog& dialog) override {
        const QString name = dialog.objectName().isEmpty() ? dialog.windowTitle() : dialog.objectName();
        if (!note("dialog " + name))
            return QDialog::Rejected;
        dialog.show();
        if (open_ && name == openerName_) {
            std::exchange(open_, nullptr)(dialog);
            return QDialog::Rejected; // the dialog may have gone
        }
        shown = name;
        delete window_.data();
        return QDialog::Rejected; // what exec() gives for a dialog that went
    }

private:
    // False, with the question recorded, once the window has gone.
    bool note(const QString& question) {
        if (shown.isEmpty())
            return true;
        afterwards << question;
        return false;
    }

    QPointer<QWidget> window_;
    QString openerName_;
    std::function<void(QDialog&)> open_;
};

// The same through the real Ui, whose boxes are Qt's own: each box shown
// in turn is handed to the next of the steps given (which answers it, or
// opens the next box from it); during the box after the last step, the
// window is deleted. What is shown after that is recorded and closed.
class DeletingDuringBox : public QObject {
public:
    using Step = std::function<void(QWidget& box)>;
    explicit DeletingDuringBox(QWidget* window, QList<Step> steps = {})
        : window_(window), steps_(std::move(steps)) {
        // The boxes are made with the active window as their parent.
        window->show();
        window->activateWindow();
        QApplication::setActiveWindow(window);
        connect(&poll_, &QTimer::timeout, this, &DeletingDuringBox::poll);
        poll_.start(5);
    }

    QString shown;          // the class of the box that was up when the window went
    QStringList afterwards; // the boxes shown after that

private:
    void poll() {
        QWidget* box = QApplication::activeModalWidget();
        if (!box || box == handled_)
            return;
        handled_ = box;
        const QString name = QString::fromLatin1(box->metaObject()->className());
        if (!shown.isEmpty()) {
            afterwards << name;
            box->close();
        } else if (!steps_.isEmpty()) {
            // Queued: a step that opens a box runs a nested loop, and this
            // timer does not fire again until it has returned.
            // The window is active again once the box has gone, as a window
            // manager would make it: the next box is its child.
            QTimer::singleShot(0, box, [this, box, step = steps_.takeFirst()] {
                step(*box);
                QApplication::setActiveWindow(window_);
            });
        } else {
            shown = name;
            delete window_.data();
            // A box that is not the window's own would stay up.
            if (handled_) {
                afterwards << name + " (still up after its window went)";
                box->close();
            }
        }
    }

    QPointer<QWidget> window_;
    QList<Step> steps_;
    QPointer<QWidget> handled_;
    QTimer poll_;
};

} // namespace testsupport
