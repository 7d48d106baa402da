/*
 * The Set Custom HTML Buttons dialog: the shared slot dialog for the HTML family, given an "After
 * Tag:" label so it has both text boxes.
 */
#include "frame/CustomH.h"

TFormCustomH::TFormCustomH(QWidget* parent)
    : CustomSlotsDialog(CustomButtonStore::Family::Html,
                        {"FormCustomH", "Set Custom HTML Buttons",
                         "Select a Button to use. Set The Caption for the button. Set the before "
                         "tag and the after tag.",
                         "Before Tag:", "After Tag:", "IDH_customhtml"},
                        parent) {}
