#pragma once

// The HTML tag tree as data: every node of TreeHTML in tree order (the
// position is the node's absolute index, the only key), and for each tag
// that asks for attributes the rows of the Attribute Assistant it uses and
// how each answer is written into the start tag. One engine (Htmltags)
// reads it; nothing else holds a copy.

#include "tags/ATForm.h"

#include <QString>
#include <QStringList>
#include <span>

namespace tags {

// How an answer goes into the tag.
enum class Write {
    Value,       // ` name="answer"`, nothing for an empty answer
    Flag,        // ` name` when the answer is exactly the trigger
    Raw,         // ` answer`, nothing for an empty answer
    FontFace,    // ` face="answer,Arial"`; the row lists the installed fonts
    HeaderLevel, // the heading's level, part of the tag name
    HeaderAlign, // as Value, but only when a level was given
    ImageSource, // ` src`, then ` height` and ` width` of the chosen image
    ScriptSource, // ` src` behind the project's script URL while a project is open
    ButtonImage, // after every other row: `><IMG src="answer"`
    StyleLine,   // a line of the style block after the start tag
    DefaultText, // a line break and the answer after the start tag
};

struct Row {
    int row;             // 1 to 12 of the Attribute Assistant
    const char* label;   // nullptr: the row keeps its own label
    Write write;
    const char* name;    // the attribute, or the flag's word
    const char* items;   // rows 2 and 3: the list, "|" between items
    int browse;          // BrowseKind of rows 4 to 9
    const char* trigger; // Flag: the answer that writes it
};

// What comes after a tag's text: "</X>" behind this many line breaks, or
// nothing at all.
enum class Closer { End, None, BreakEnd, TwoBreaksEnd, ThreeBreaksEnd };

enum class NodeKind { DocumentType, Group, Plain, Dialog };

struct Node {
    const char* text;  // as the tree shows it
    NodeKind kind;
    const char* tag;   // the tag name ("H" for the Header, whose level completes it)
    Closer closer;
    const char* title; // Dialog: the Assistant's title line
    std::span<const Row> rows; // Dialog: in the order they are written
    const char* afterOpen;     // Dialog: text right after the start tag's ">"
};

// Every node of TreeHTML, index = absolute index.
std::span<const Node> nodes();
// nullptr for an index outside the tree.
const Node* node(int index);
// The capital letter of the group that holds the node, or of the group
// node itself; '\0' for the document type.
char groupLetter(int index);
// "IDH_alpha_" and the node's group letter in lower case.
QString helpKeyword(int index);
// A row's list items ("|"-separated in the table).
QStringList listItems(const Row& row);
// The start text of the document type entry.
QString documentTypeText();

} // namespace tags
