#pragma once

#include "frame/LaterPart.h"
#include "frame/SearchWindow.h"

#include <functional>

class TFrameForm;

// "Quillomatic Replace": Find Next, Replace and Replace All in the current
// document (or on through the open documents), through the main window's
// FindNextForReplace, ReplaceNext and ReplaceAll. Made once at start-up
// into FormRep and shown beside the main window by the Replace command.
class TFormRep : public SearchWindow {
    Q_OBJECT
public:
    explicit TFormRep(QWidget* parent = nullptr);

    QLineEdit* EditRep;
    QPushButton* ButRep;
    QPushButton* ButRepAll;

    // Find Next follows the search text; Replace and Replace All follow
    // whether the editor had a selection when this was last called.
    void setButtons(bool editorSelection);

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ButFindClick();
    void ButRepClick();
    void ButRepAllClick();
    void refreshButtons();
    void act(const std::function<void(TFrameForm&)>& action);
};

// The program's one Replace window, made when first reached.
extern frame::MadeOnUse<TFormRep> FormRep;
