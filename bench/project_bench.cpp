// Times the site project operations on a large project, in the real main
// window: opening it, rebuilding its tree, removing one member, and Ready
// for Internet over its pages.
//
//   project_bench [--members N] [--pages P]     (100000 and 50 by default)
//
// The project lists N members over its five sections, P of them pages that
// exist on disk and carry the project's root URL. The stock side reads the
// same project file with QSettings and lists every key. Prints one line per
// measure; settings go to a temporary folder, never the user's own. Runs on
// the offscreen platform unless QT_QPA_PLATFORM names another.

#include "frame/MDIFrame.h"
#include "frame/Projects.h"
#include "AnsweringUi.h"
#include "Timing.h"
#include "platform/Ui.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <algorithm>
#include <cstdio>
#include <utility>
#include <vector>

namespace {

const QString kRoot = QStringLiteral("file:///local/site/");

// The project file: P pages first, then the other members in turn.
bool writeProject(const QString& folder, int members, int pages, QString& project, QString& middleKey) {
    project = folder + QStringLiteral("/site.qpj");
    QByteArray text = "[Main Directory]\r\nPath=" + folder.toUtf8() + "\r\n[Root Directory]\r\nPath="
                      + kRoot.toUtf8() + "\r\n[Name]\r\nsite.qpj=" + project.toUtf8() + "\r\n";
    const QByteArray page = "<HTML>\r\n<HEAD>\r\n<BASE href=\"" + kRoot.toUtf8()
                            + "\">\r\n</HEAD>\r\n<BODY>\r\n</BODY>\r\n</HTML>\r\n";
    const QStringList sections = projects::memberSections();
    const char* const folders[] = {"", "images/", "js-bin/", "cgi-bin/", ""};
    const char* const extensions[] = {".html", ".gif", ".js", ".txt", ".dat"};
    for (int s = 0; s < sections.size(); ++s) {
        text += "[" + sections[s].toUtf8() + "]\r\n";
        const int first = s == 0 ? 0 : pages;
        for (int i = first; i < members; ++i) {
            if (s == 0 ? i >= pages : (i - pages) % 4 != s - 1)
                continue;
            const QByteArray key = folders[s] + QByteArray("member-") + QByteArray::number(i) + extensions[s];
            text += key + "=" + folder.toUtf8() + "/" + key + "\r\n";
            if (i == pages + (members - pages) / 2)
                middleKey = QString::fromUtf8(key);
            if (s == 0) {
                QFile file(folder + QLatin1Char('/') + QString::fromUtf8(key));
                if (!file.open(QIODevice::WriteOnly) || file.write(page) != page.size())
                    return false;
            }
        }
    }
    QFile file(project);
    return file.open(QIODevice::WriteOnly) && file.write(text) == text.size();
}

// The member lists (ours) or every key through QSettings (stock), timed;
// the milliseconds and the keys read.
std::pair<double, qsizetype> timeRead(bool ours, const QString& project) {
    QElapsedTimer clock;
    clock.start();
    qsizetype keys = 0;
    if (ours) {
        for (const auto& section : projects::members(project))
            keys += section.second.size();
    } else {
        const QSettings settings(project, QSettings::IniFormat);
        keys = settings.allKeys().size();
    }
    return {double(clock.nsecsElapsed()) / 1e6, keys};
}

void printCompared(const char* measure, double ours, double stock) {
    std::printf("%s: ours %.1f ms, stock %.1f ms, ratio %.2f\n", measure, ours, stock, ours / stock);
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir settings;
    qputenv("XDG_CONFIG_HOME", settings.path().toLocal8Bit());
    QApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Times the site project operations on a large project."));
    parser.addHelpOption();
    const QCommandLineOption membersOption(QStringLiteral("members"), QStringLiteral("Members of the project."),
                                           QStringLiteral("N"), QStringLiteral("100000"));
    const QCommandLineOption pagesOption(QStringLiteral("pages"), QStringLiteral("Pages among them."),
                                         QStringLiteral("P"), QStringLiteral("50"));
    parser.addOption(membersOption);
    parser.addOption(pagesOption);
    parser.process(app);
    bool membersOk = false, pagesOk = false;
    const int members = parser.value(membersOption).toInt(&membersOk);
    const int pages = parser.value(pagesOption).toInt(&pagesOk);
    if (!membersOk || !pagesOk || members < 2 || pages < 0 || pages >= members) {
        std::fprintf(stderr, "project_bench: --members takes a number from 2, --pages one below it\n");
        return 2;
    }

    QTemporaryDir files;
    QString project, middleKey;
    if (!files.isValid() || !writeProject(files.path(), members, pages, project, middleKey)) {
        std::fprintf(stderr, "project_bench: cannot write the project in %s\n", qPrintable(files.path()));
        return 1;
    }
    // Every question answered at once, as a hurried author would: Yes or OK.
    bench::AnsweringUi ui(platform::Ui::Yes);
    platform::Ui::install(&ui);
    TFrameForm window;
    window.show();
    QCoreApplication::processEvents();

    QElapsedTimer clock;
    clock.start();
    window.OpenProject(project);
    QCoreApplication::processEvents(); // laid out and painted
    const qint64 openMs = clock.elapsed();
    const QTreeWidgetItem* root = window.TreeProj->topLevelItem(0);
    int listed = 0;
    for (int i = 0; root && i < root->childCount(); ++i)
        listed += root->child(i)->childCount();
    if (listed != members) {
        std::fprintf(stderr, "project_bench: %d members in the tree of %d\n", listed, members);
        return 1;
    }
    std::printf("open project: ours %lld ms\n", qlonglong(openMs));

    // Five rounds, taking turns: a read finds the memory that the one
    // before it freed, so whichever went first alone would pay for fresh
    // memory alone.
    std::vector<double> reads[2]; // stock's, ours
    for (int round = 0; round < 5; ++round) {
        for (const bool ours : {round % 2 == 0, round % 2 != 0}) {
            const auto [ms, keys] = timeRead(ours, project);
            if (ours ? keys != members : keys < members) {
                std::fprintf(stderr, "project_bench: %lld keys read %s, of %d\n", qlonglong(keys),
                             ours ? "as members" : "by QSettings", members);
                return 1;
            }
            reads[ours].push_back(ms);
        }
    }
    printCompared("read project file", *std::min_element(reads[1].begin(), reads[1].end()),
                  *std::min_element(reads[0].begin(), reads[0].end()));
    printCompared("read project file (median)", bench::median(reads[1]), bench::median(reads[0]));

    clock.restart();
    window.RefreshProjectTree();
    QCoreApplication::processEvents();
    std::printf("refresh tree: ours %lld ms\n", qlonglong(clock.elapsed()));

    clock.restart();
    window.RemoveFileFromProject(middleKey);
    QCoreApplication::processEvents();
    std::printf("remove file: ours %lld ms\n", qlonglong(clock.elapsed()));

    clock.restart();
    window.MakeReady(QStringLiteral("http://www.example.test"));
    const qint64 readyMs = clock.elapsed();
    QFile first(files.path() + QStringLiteral("/member-0.html"));
    if (pages > 0 && (!first.open(QIODevice::ReadOnly) || !first.readAll().contains("http://www.example.test"))) {
        std::fprintf(stderr, "project_bench: Ready for Internet left the first page as it was\n");
        return 1;
    }
    std::printf("ready for internet: ours %lld ms (%d pages)\n", qlonglong(readyMs), pages);
    platform::Ui::install(nullptr);
    return 0;
}
