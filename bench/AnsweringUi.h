#pragma once

#include "platform/Ui.h"

namespace bench {

// Answers every question at once with the same button where the question
// offers it (else OK), cancels every other dialog, and never beeps.
class AnsweringUi : public platform::Ui {
public:
    explicit AnsweringUi(Button answer) : answer_(answer) {}

    Button messageBox(const QString&, const QString&, Icon, Buttons buttons, Button) override {
        return buttons.testFlag(answer_) ? answer_ : Ok;
    }
    void showMessage(const QString&) override {}
    bool inputQuery(const QString&, const QString&, QString&, bool) override { return false; }
    QString openFileName(const QString&, const QString&, const QString&, QString*) override { return {}; }
    QStringList openFileNames(const QString&, const QString&, const QString&, QString*) override { return {}; }
    QString saveFileName(const QString&, const QString&, const QString&, QString*, bool, const QString&) override {
        return {};
    }
    QString folderName(const QString&, const QString&, bool) override { return {}; }
    std::optional<QColor> pickColor(const QColor&) override { return std::nullopt; }
    void beep() override {}
    int execDialog(QDialog&) override { return 0; }

private:
    Button answer_;
};

} // namespace bench
