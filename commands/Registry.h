#pragma once

// Quillomatic's commands come alive here: a handler name of the command
// table (frame/CommandMap) maps to a launcher, a function that any library
// registers, so the main window runs it without knowing the library.
//
// Each library has one registration function, `<folder>::registerLaunchers`
// declared in its `<folder>/Launchers.h`; the program calls them all at
// start-up (frame/app). A generator library registers like this:
//
//     void tags::registerLaunchers(commands::Registry& r) {
//         r.add("HB7Click", [](const commands::Context& c) { ... });
//         r.addNumbered("CH%1Click", 1, 12, [](const commands::Context& c) {
//             applyCustomButton(c.editor, c.number, c.selectedText);
//         });
//         r.addTree("TreeHTML", fillTagTree, [](const commands::Context& c) {
//             c.editor.InsertText(buildTagText(c.nodeIndex, c.selectedText));
//         });
//     }
//
// A command whose handler has no launcher stays disabled in the window.

#include "services/EditorServices.h"
#include "platform/CommandTable.h"

#include <QHash>
#include <QList>
#include <QRect>
#include <QString>
#include <QStringList>
#include <functional>
#include <initializer_list>
#include <span>

class QTreeWidget;
class QWidget;

namespace commands {

// What a launcher gets of the main window when its command runs. Taken
// afresh for each run.
struct Context {
    explicit Context(EditorServices& services) : editor(services) {}

    EditorServices& editor;       // the document and the window's services
    QWidget* window = nullptr;    // the main window: parent for dialogs
    QRect windowFrame;            // its frame on the screen: left, top, width, height
    QString selectedText;         // the editor's selection; "" when none or no document
    int selectionStart = 0;       // positions count from 0, a line break as one;
    int selectionLength = 0;      // the caret and 0 when nothing is selected
    int number = 0;               // a numbered family's member: its number; else 0
    int nodeIndex = -1;           // a tree's double-click: the node's absolute index,
    QString nodeText;             // counted over all nodes from 0, expanded or not
};

using Launcher = std::function<void(const Context&)>;
// Fills a tree of the main window once, when the window is built.
using TreeFiller = std::function<void(QTreeWidget&)>;

class Registry {
public:
    struct Binding {
        Launcher launcher;
        int number = 0; // handed to the launcher as Context::number
    };
    struct Tree {
        QString name; // the tree's objectName: "TreeHTML", "TreeJava"
        TreeFiller fill;
        Launcher doubleClick;
    };

    // Binds one handler name. A name bound twice, or an empty name, throws
    // std::logic_error: two libraries claiming one command is a mistake.
    void add(const QString& handler, Launcher launcher);
    // Binds a family whose members differ only by their number: pattern
    // holds "%1", replaced by each number from first to last
    // ("Recent%1Click", 1, 6 binds Recent1Click ... Recent6Click).
    void addNumbered(const QString& pattern, int first, int last, const Launcher& launcher);
    // The same for a family whose names follow no pattern: the first name
    // gets number first, the next first + 1, and so on.
    void addNumbered(std::initializer_list<const char*> handlers, int first, const Launcher& launcher);
    // Fills a tree of the main window by name and runs doubleClick (either
    // may be empty) when the author double-clicks one of its nodes while a
    // document is open; the context then names the node. A tree registered
    // twice throws std::logic_error, as does a name that the window lacks
    // (when the window is built).
    void addTree(const QString& tree, TreeFiller fill, Launcher doubleClick);

    // The binding of a handler name, nullptr when none.
    const Binding* find(const QString& handler) const;
    QStringList handlers() const;
    const QList<Tree>& trees() const { return trees_; }

private:
    QHash<QString, Binding> bindings_;
    QList<Tree> trees_;
};

// The table's handler names that registry has no launcher for, each once,
// in table order.
QStringList unbuiltHandlers(std::span<const platform::Row> table, const Registry& registry);

} // namespace commands
