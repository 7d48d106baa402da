/*
 * Registers the JavaScript tree's fill and double-click handlers under TreeJava.
 */
#include "jstree/Launchers.h"

#include "jstree/TreeJava.h"

void jstree::registerLaunchers(commands::Registry& registry) {
    registry.addTree(QStringLiteral("TreeJava"), FillTreeJava, TreeJavaDblClick);
}
