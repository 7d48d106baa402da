#pragma once

#include "frame/LaterPart.h"
#include "frame/SearchWindow.h"

// "Quillomatic Find": finds the search text in the current document (or on
// through the open documents) with TFrameForm::FindNext. Made once at
// start-up into FindForm and shown beside the main window by the Find
// command.
class TFindForm : public SearchWindow {
    Q_OBJECT
public:
    explicit TFindForm(QWidget* parent = nullptr);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void ButFindClick();
    void updateFindButton();
};

// The program's one Find window, made when first reached.
extern frame::MadeOnUse<TFindForm> FindForm;
