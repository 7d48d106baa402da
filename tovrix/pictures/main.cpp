// Draws the pictures that Tovrix installs, when it is built:
//   tovrix_pictures icons FOLDER NAME SIZE...  the program's icon

#include "platform/pictures/PictureTool.h"
#include "tovrix/Artwork.h"

int main(int argc, char** argv) {
    return picturetool::run(argc, argv, "tovrix_pictures icons FOLDER NAME SIZE...", [](const QStringList& args) {
        return args.value(0) == QLatin1String("icons") ? picturetool::saveIcons(args.mid(1), tovrix::artwork::paintProgramIcon)
                                                       : picturetool::Outcome::Usage;
    });
}
