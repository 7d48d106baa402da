#include "frame/CustomJ.h"

// Passing nullptr as the after label leaves MemoA null, so this dialog shows one script box under
// "JavaScript".
TFormCustomJ::TFormCustomJ(QWidget* parent)
    : CustomSlotsDialog(CustomButtonStore::Family::Script,
                        {"FormCustomJ", "Set Custom JavaScript",
                         "Select a Button to use. Set The Caption for the button. Set the script "
                         "you want inserted when the button is clicked.",
                         "JavaScript", nullptr, "IDH_customjava"},
                        parent) {}
