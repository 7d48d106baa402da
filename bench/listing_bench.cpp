// Times the remote listing: parsing a generated LIST reply and filling the
// main window's remote directory and file lists from it.
//
//   listing_bench [--entries N]        (100000 by default)
//
// The listing mixes files, web files, folders and links, names with
// blanks, times and years, as servers write them. Prints one line for the
// parse and one for the fill, each "<step>: N entries in T ms". Runs on
// the offscreen platform unless QT_QPA_PLATFORM names another.

#include "tovrix/FileListView.h"
#include "tovrix/Listings.h"
#include "tovrix/Main.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QElapsedTimer>
#include <QHBoxLayout>

#include <cstdio>

namespace {

QByteArray GenerateListing(int entries)
{
    static const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                          "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    QByteArray listing = "total " + QByteArray::number(entries * 4) + "\r\n";
    listing.reserve(entries * 72);
    for (int i = 0; i < entries; ++i) {
        const char* month = kMonths[i % 12];
        const int day = 1 + i % 28;
        const QByteArray when = i % 3 ? QByteArray::number(i % 24).rightJustified(2, '0') + ":"
                                            + QByteArray::number(i % 60).rightJustified(2, '0')
                                      : " " + QByteArray::number(1995 + i % 30);
        QByteArray mode = "-rw-r--r--", name;
        switch (i % 10) {
        case 0: mode = "drwxr-xr-x"; name = "folder " + QByteArray::number(i); break;
        case 1: mode = "lrwxrwxrwx"; name = "link" + QByteArray::number(i) + " -> folder " + QByteArray::number(i - 1); break;
        case 2: case 3: case 4: name = "page" + QByteArray::number(i) + ".html"; break;
        case 5: name = "My Picture " + QByteArray::number(i) + ".jpg"; break;
        default: name = "file" + QByteArray::number(i) + ".dat"; break;
        }
        listing += mode + "   1 owner    group " + QByteArray::number(i * 37 % 1000000).rightJustified(10) + " "
                   + month + " " + QByteArray::number(day).rightJustified(2) + " " + when.rightJustified(5) + " "
                   + name + "\r\n";
    }
    return listing;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Times parsing a remote listing and filling the lists."));
    parser.addHelpOption();
    const QCommandLineOption entriesOption(QStringLiteral("entries"), QStringLiteral("Entries in the listing."),
                                           QStringLiteral("N"), QStringLiteral("100000"));
    parser.addOption(entriesOption);
    parser.process(app);
    bool ok = false;
    const int entries = parser.value(entriesOption).toInt(&ok);
    if (!ok || entries < 1) {
        std::fprintf(stderr, "listing_bench: --entries takes a positive number\n");
        return 2;
    }

    const QByteArray listing = GenerateListing(entries);
    QElapsedTimer clock;
    clock.start();
    const tovrix::RemoteListing parsed = tovrix::ParseRemoteListing(listing);
    const qint64 parseMs = clock.elapsed();
    const qsizetype parsedEntries = parsed.directories.size() + parsed.files.size();
    if (parsedEntries != entries) {
        std::fprintf(stderr, "listing_bench: %lld entries read of %d\n", qlonglong(parsedEntries), entries);
        return 1;
    }
    std::printf("parse: %d entries in %lld ms\n", entries, qlonglong(parseMs));

    // The two remote lists as the window lays them out, shown.
    QWidget pane;
    auto* dirs = new tovrix::FileListView({{QStringLiteral("Remote Directories"), 160}});
    auto* files = new tovrix::FileListView({{QStringLiteral("Name"), 140},
                                            {QStringLiteral("Size (bytes)"), 80},
                                            {QStringLiteral("Date"), 110},
                                            {QStringLiteral("Attributes"), 90}});
    auto* layout = new QHBoxLayout(&pane);
    layout->addWidget(dirs);
    layout->addWidget(files, 1);
    pane.resize(640, 170);
    pane.show();
    QCoreApplication::processEvents();
    clock.restart();
    tovrix::TFormMain::FillRemoteLists(parsed, *dirs, *files);
    QCoreApplication::processEvents(); // laid out and painted
    const qint64 fillMs = clock.elapsed();
    std::printf("fill: %d entries in %lld ms\n", entries, qlonglong(fillMs));
    return 0;
}
