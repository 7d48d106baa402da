/*
 * Opens the help topic with this id in the program's help file kHelpFile.
 */
#include "frame/QuilHelp.h"

#include "platform/Help.h"

void ShowHelpTopic(const QString& topicId) {
    platform::Help::instance().showTopic(kHelpFile, topicId);
}
