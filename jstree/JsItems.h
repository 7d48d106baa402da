#pragma once

#include "jstree/JsTemplate.h"

#include <array>
#include <cstdint>
#include <vector>

namespace jstree {

// The dialog classes of the JavaScript tree. There is no class 10.
enum class JavaDialog : std::uint8_t {
    None,
    Java1,  // prompt: one entry, two radio buttons
    Java2,  // prompt: two entries
    Java3,  // object builder
    Java4,  // prompt: one entry
    Java5,  // prompt: two radio buttons
    Java6,  // window-open builder
    Java7,  // prompt: three entries
    Java8,  // prompt: four entries
    Java9,  // conditional-statement builder
    Java11, // New Array
    Java12, // date builder
    Java13, // prompt: two entries, two radio buttons
    Java14, // prompt: three entries, two radio buttons
    Java15, // prompt: four entries, two radio buttons
};

// One node of the JavaScript tree and what double-clicking it inserts.
struct JsItem {
    enum class Kind : std::uint8_t {
        Empty,      // a heading: inserts nothing
        Fixed,      // inserts output at once
        Delegation, // inserts what item target inserts
        Prompt,     // asks in a prompt dialog, then inserts output
        NewArray,   // asks in the New Array dialog
        Builder,    // a builder dialog composes the text itself
    };

    int depth = 0;              // 0 for the 32 groups
    const char* text = "";      // as the tree shows it
    Kind kind = Kind::Empty;
    JavaDialog dialog = JavaDialog::None;
    const char* caption = nullptr;
    const char* prompt = nullptr;
    std::array<const char*, 7> labels{}; // beside Edit1 onwards, where the dialog has them
    std::array<const char*, 2> radios{}; // Radio1, Radio2
    const char* check = nullptr;         // the New Array dialog's check box
    Template output;                     // Fixed and Prompt
    int target = -1;                     // Delegation
};

// All nodes of the tree in pre-order: a node's position here is its
// absolute index in the tree.
const std::vector<JsItem>& javaScriptItems();

} // namespace jstree
