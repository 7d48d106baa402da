#pragma once

#include <QString>

class EditorServices;
class QWidget;

namespace jstree {
struct JsItem;
}

// Turns a node of the JavaScript tree into JavaScript text, asking for the
// values in the node's dialog where it has one. Make one for a call.
class JavaScriptComposer {
public:
    // Dialogs open over dialogParent (the active window when null). The
    // window-open builder offers the URL history of services (the installed
    // services when null).
    explicit JavaScriptComposer(QWidget* dialogParent = nullptr, EditorServices* services = nullptr);

    // The text of the node at this absolute index; empty for a heading, an
    // index outside the tree and a dialog closed without OK. Returns once
    // the node's dialog, if any, has closed and gone.
    QString BuildJavaScriptText(int index);

private:
    QString askPrompt(const jstree::JsItem& item);
    QString askNewArray(const jstree::JsItem& item);
    QString askBuilder(const jstree::JsItem& item);

    QWidget* parent_;
    EditorServices* services_;
};
