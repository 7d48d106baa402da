#pragma once

#include "platform/Ui.h"

#include <QDialog>
#include <QPointer>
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

} // namespace testsupport
