// For a maintainer: how the editor decides the encoding of pages that
// declare none. For each file, every candidate encoding's score and what
// it is made of, the best first, as detectedEncoding weighs them (the
// bytes are looked at as the editor looks at them once it has found no BOM,
// no declaration and no valid UTF-8).
//
//     pagetext_scores PAGE...

#include "pagetext/Detector.h"

#include <QFile>

#include <cstdio>

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s PAGE...\n", argv[0]);
        return 2;
    }
    int status = 0;
    for (int i = 1; i < argc; ++i) {
        QFile file(QString::fromLocal8Bit(argv[i]));
        if (!file.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "%s: %s\n", argv[i], qPrintable(file.errorString()));
            status = 1;
            continue;
        }
        std::printf("%s\n%s\n", argv[i], qPrintable(pagetext::describe(pagetext::pageScores(file.readAll()))));
    }
    return status;
}
