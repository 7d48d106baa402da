#pragma once

// The HTML tag inserter: turns an entry of the HTML tag tree and the
// selected text into a finished element, asking for the tag's attributes in
// the Attribute Assistant where the tag has any. The entries are the data of
// TagTable; composing is a plain function of that data and the answers.

#include <QString>
#include <array>
#include <optional>

class EditorServices;
class QWidget;

namespace tags {

// The Assistant's rows as Apply left them.
struct TagAnswers {
    std::array<QString, 13> rows; // index = row 1 to 12
    QString chosenPath;   // the file last chosen with a browse button
    QString chosenHeight; // the size of the image last chosen with the picker
    QString chosenWidth;
};

// The open project, as the SCRIPT tag's source needs it.
struct ProjectInfo {
    QString file;      // "" while no project is open
    QString scriptUrl; // where the project's scripts are published
};

struct ComposedTag {
    QString start;        // goes before the selection
    QString end;          // goes after it
    QString addToProject; // a chosen script file to add to the open project
    bool operator==(const ComposedTag&) const = default;
};

// The texts of tree node index from the answers (plain entries ignore
// them); nothing for a group node or an index outside the tree. Answers go
// in exactly as typed.
std::optional<ComposedTag> composeTag(int index, const TagAnswers& answers = {},
                                      const ProjectInfo& project = {});

} // namespace tags

// The builder the tree and the formatting buttons call, one call per use.
class TagComposer {
public:
    // The text that replaces the selection: the tag around it, after the
    // Assistant where the entry asks for attributes (parent owns it while it
    // shows). Nothing when there is nothing to write: a group node, an index
    // outside the tree, or the Assistant left without Apply.
    std::optional<QString> BuildTagText(EditorServices& services, int tagIndex,
                                        const QString& selection, QWidget* parent = nullptr) const;
};
