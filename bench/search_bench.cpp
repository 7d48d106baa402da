// Times Replace All and Find Next in large pages: Quillomatic's, through
// the main window's real paths (the Replace window's action and the Find
// window's button on an open tab), against the stock QScintilla control
// with its own HTML lexer, making the same replacements with its own
// search-and-replace calls in a loop (SCI_SEARCHINTARGET and
// SCI_REPLACETARGET, one undo step) and finding with its own findFirst and
// findNext.
//
//   search_bench [--rounds N] [--matches M] [--find-megabytes S]
//       (3, 100000 and 100 by default)
//
// Pages, generated into a temporary folder (settings go there too), with
// CR LF line breaks:
// - rows of a table, one "cell" a row, to "table-cell": M matches, about
//   50 bytes a match (5 MB for 100,000);
// - a page of as many bytes with paragraphs, links and tables in which
//   "text" is a common word, to "words";
// - prose of as many bytes, hard-wrapped paragraphs in which "text" stands
//   in words of several kinds (Text, TEXT, texts, context), to "words",
//   to "TEXT" and to "txt" (longer, as long, shorter);
// - the same prose, S megabytes of it, for Find Next of "text".
// Every time is taken from the action until the editor has painted and
// no event is left, each side in processes of its own, N of each; the
// lines give the median, the next line the range. Runs on the offscreen
// platform unless QT_QPA_PLATFORM names another (xcb under an X server).

#include "editor/SyntaxMemo.h"
#include "frame/FindForm.h"
#include "frame/FormRep.h"
#include "frame/MDIFrame.h"
#include "AnsweringUi.h"
#include "Timing.h"
#include "platform/Ui.h"

#include <Qsci/qscilexerhtml.h>
#include <Qsci/qsciscintilla.h>
#include <QApplication>
#include <QCommandLineParser>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QSaveFile>
#include <QTemporaryDir>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <sys/resource.h>
#include <vector>

namespace {

using Sci = QsciScintillaBase;
using bench::msSince;
using bench::untilIdle;

// ---- pages ----

// One match of "cell" a line, each line a table row of about 50 bytes.
QByteArray cellsPage(int matches) {
    QByteArray page = "<html><body><table>\r\n";
    page.reserve(qsizetype(matches) * 56 + 64);
    for (int i = 0; i < matches; ++i)
        page += "<tr><td class=\"cell\">Row " + QByteArray::number(i) + "</td><td>text</td></tr>\r\n";
    page += "</table></body></html>\r\n";
    return page;
}

// About `bytes` bytes of paragraphs, links, pictures and table rows, with
// "text" (or "Text") about once in 280 bytes.
QByteArray commonWordPage(qsizetype bytes) {
    QByteArray page = "<html><head><title>Notes</title></head><body>\r\n";
    page.reserve(bytes + 512);
    for (int i = 0; page.size() < bytes; ++i) {
        const QByteArray n = QByteArray::number(i);
        page += "<h3>Note " + n + "</h3>\r\n<p>" + (i % 3 == 0 ? "Text" : "The text")
                + " of this note is short, with <b>bold</b> and <i>italic</i> words in it.</p>\r\n"
                + "<table><tr><td class=\"name\">Item " + n + "</td><td><a href=\"item-" + n
                + ".html\">details</a></td></tr></table>\r\n"
                + "<div class=\"row\"><img src=\"pic-" + n + ".gif\" alt=\"\" width=16 height=16> price "
                + n + ".00</div>\r\n";
    }
    page += "</body></html>\r\n";
    return page;
}

// About `bytes` bytes of prose: headings and paragraphs hard-wrapped at 72
// columns, words drawn (always alike) from a list in which "text" stands
// in Text, TEXT, texts and context, about once in 260 bytes, so that the
// matches sit on many lines.
QByteArray prosePage(qsizetype bytes) {
    static const char* const kWords[] = {
        "the", "of", "and", "a", "to", "in", "is", "you", "that", "it", "he", "was", "for", "on", "are",
        "as", "with", "his", "they", "at", "be", "this", "have", "from", "or", "one", "had", "by", "word",
        "but", "not", "what", "all", "were", "we", "when", "your", "can", "said", "there", "use", "an",
        "each", "which", "she", "do", "how", "their", "if", "will", "up", "other", "about", "out", "many",
        "then", "them", "these", "so", "some", "her", "would", "make", "like", "him", "into", "time", "has",
        "look", "two", "more", "write", "go", "see", "number", "no", "way", "could", "people", "my", "than",
        "first", "water", "been", "call", "who", "oil", "its", "now", "find", "long", "down", "day", "did",
        "get", "come", "made", "may", "part", "page", "site", "letter", "reader", "author", "picture",
        "paragraph", "heading", "table", "link", "caf\xc3\xa9"};
    static const char* const kMatches[] = {"text", "Text", "TEXT", "texts", "context"};
    std::uint64_t seed = 0x9E3779B97F4A7C15ULL;
    auto next = [&seed](std::uint64_t n) {
        seed ^= seed << 13;
        seed ^= seed >> 7;
        seed ^= seed << 17;
        return seed % n;
    };
    QByteArray page = "<!DOCTYPE html>\r\n<html><head><title>Notes on text</title></head><body>\r\n";
    page.reserve(bytes + 1024);
    for (int section = 1; page.size() < bytes; ++section) {
        page += "<h2>Part " + QByteArray::number(section) + "</h2>\r\n";
        for (int paragraph = 0, paragraphs = 2 + int(next(4)); paragraph < paragraphs; ++paragraph) {
            QByteArray line = "<p>";
            for (int word = 0, words = 40 + int(next(80)); word < words; ++word) {
                QByteArray w = next(1000) < 18 ? kMatches[next(std::size(kMatches))]
                                               : kWords[next(std::size(kWords))];
                if (word == 0 || next(12) == 0)
                    w[0] = char(w[0] >= 'a' && w[0] <= 'z' ? w[0] - 32 : w[0]);
                if (line.size() + w.size() + 1 > 72) {
                    page += line + "\r\n";
                    line.clear();
                } else if (line != "<p>") {
                    line += ' ';
                }
                line += w;
                if (word + 1 < words && next(10) == 0)
                    line += ',';
            }
            page += line + ".</p>\r\n";
        }
    }
    page += "</body></html>\r\n";
    return page;
}

struct Page {
    const char* name;
    QByteArray find;
    QByteArray replacement;
    QByteArray bytes;
    QString path;
    int matches = 0; // without regard to case, as both sides search
};

void writePage(Page& page, const QString& folder) {
    page.path = folder + QLatin1Char('/') + QString::fromLatin1(page.name).replace(QLatin1Char(' '), QLatin1Char('-'))
                + QStringLiteral(".html");
    QSaveFile file(page.path);
    if (!file.open(QIODevice::WriteOnly) || file.write(page.bytes) != page.bytes.size() || !file.commit())
        qFatal("cannot write %s", qPrintable(page.path));
    page.matches = int(QString::fromLatin1(page.bytes).count(QLatin1String(page.find), Qt::CaseInsensitive));
}

QByteArray readPage(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("cannot read %s", qPrintable(path));
    return file.readAll();
}

// ---- the two sides ----

// The program's main window with the Find and Replace windows, shown, the
// page open in a tab and painted.
struct OurEditor {
    std::unique_ptr<TFrameForm> window = std::make_unique<TFrameForm>();

    explicit OurEditor(const QString& path) {
        FindForm = new TFindForm(window.get());
        FormRep = new TFormRep(window.get());
        window->resize(1000, 700);
        window->show();
        untilIdle();
        if (!window->OpenFileInTab(path))
            qFatal("cannot open %s", qPrintable(path));
        untilIdle();
    }
    long sci(unsigned int msg, unsigned long w = 0, long l = 0) { return window->Editor->SendScintilla(msg, w, l); }
};

// The stock control with its own HTML lexer, as large as ours, its text
// set as its own open would load it: nothing to undo, painted.
struct StockEditor {
    QsciScintilla control;
    QsciLexerHTML* lexer = new QsciLexerHTML(&control);

    explicit StockEditor(const QByteArray& bytes) {
        control.setUtf8(true);
        control.setLexer(lexer);
        control.resize(1000, 700);
        control.show();
        untilIdle();
        load(bytes);
    }
    void load(const QByteArray& bytes) {
        control.SendScintilla(Sci::SCI_SETTEXT, 0UL, bytes.constData());
        control.SendScintilla(Sci::SCI_EMPTYUNDOBUFFER);
        untilIdle();
    }
    long sci(unsigned int msg, unsigned long w = 0, long l = 0) { return control.SendScintilla(msg, w, l); }
};

// ---- Replace All ----

// The pages of memory the process has touched for the first time so far
// (each one a minor page fault).
long freshPages() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt;
}

// Ours: the Replace window's Replace All on the open page, caret at the top.
// Never inlined, as its stock counterpart, so that a profiler can pick
// them out (callgrind --toggle-collect).
Q_NEVER_INLINE double replaceOurs(OurEditor& ours, const Page& page) {
    ours.window->Editor->setCaretPosition(0);
    untilIdle();
    QElapsedTimer timer;
    timer.start();
    ours.window->ReplaceAll(QString::fromLatin1(page.find), QString::fromLatin1(page.replacement), false);
    untilIdle();
    return msSince(timer);
}

// The page as ours should hand it out after Replace All.
QString expectedText(const Page& page) {
    return QString::fromUtf8(page.bytes)
        .replace(QLatin1String(page.find), QLatin1String(page.replacement), Qt::CaseInsensitive)
        .replace(QLatin1String("\r\n"), QLatin1String("\n"));
}

// Stock: the control's own search and replace, from the top, as one undo
// step. It is told of no edit while it replaces: each notice would have
// QScintilla count the characters from the start of the text for the
// accessibility layer, minutes for the whole page.
Q_NEVER_INLINE double replaceStock(StockEditor& stock, const Page& page, int& replaced) {
    QElapsedTimer timer;
    timer.start();
    const long mask = stock.sci(Sci::SCI_GETMODEVENTMASK);
    stock.sci(Sci::SCI_SETMODEVENTMASK, 0UL);
    stock.sci(Sci::SCI_BEGINUNDOACTION);
    stock.sci(Sci::SCI_SETSEARCHFLAGS, 0);
    long from = 0;
    replaced = 0;
    for (;;) {
        stock.sci(Sci::SCI_SETTARGETRANGE, from, stock.sci(Sci::SCI_GETLENGTH));
        const long found = stock.control.SendScintilla(Sci::SCI_SEARCHINTARGET, page.find.size(), page.find.constData());
        if (found < 0)
            break;
        stock.control.SendScintilla(Sci::SCI_REPLACETARGET, page.replacement.size(), page.replacement.constData());
        from = stock.sci(Sci::SCI_GETTARGETEND);
        ++replaced;
    }
    stock.sci(Sci::SCI_ENDUNDOACTION);
    stock.sci(Sci::SCI_SETMODEVENTMASK, static_cast<unsigned long>(mask));
    untilIdle();
    return msSince(timer);
}

// In a process of its own: the page opened, the first Replace All timed,
// then `warm` more, each after the last was undone (stock: its text set
// again). Prints the milliseconds, the first one first, and on the next
// line the fresh pages the first one touched.
int replaceChild(bool isOurs, Page& page, int warm) {
    page.bytes = readPage(page.path);
    std::vector<double> ms;
    long fresh = 0;
    if (isOurs) {
        OurEditor ours(page.path);
        for (int round = 0; round <= warm; ++round) {
            if (round > 0) {
                ours.window->Undo1Click();
                untilIdle();
            }
            const long before = freshPages();
            ms.push_back(replaceOurs(ours, page));
            if (round == 0)
                fresh = freshPages() - before;
            if (ours.window->Editor->text() != expectedText(page))
                qFatal("ours: the page is not as expected");
        }
    } else {
        StockEditor stock(page.bytes);
        for (int round = 0; round <= warm; ++round) {
            if (round > 0)
                stock.load(page.bytes);
            int replaced = 0;
            const long before = freshPages();
            ms.push_back(replaceStock(stock, page, replaced));
            if (round == 0)
                fresh = freshPages() - before;
            if (replaced != page.matches)
                qFatal("stock: %d replaced, %d expected", replaced, page.matches);
        }
    }
    for (const double m : ms)
        std::printf("%.3f ", m);
    std::printf("\n%ld\n", fresh);
    std::fflush(stdout);
    // The windows' teardown is not timed: it is left to the system.
    std::_Exit(0);
}

// ---- Find Next ----

// Ours: the Find window's button, its text and options set.
Q_NEVER_INLINE double findOurs() {
    QElapsedTimer timer;
    timer.start();
    FindForm->ButFind->click();
    untilIdle();
    return msSince(timer);
}

// Stock: the control's own find, the first time with the text (forward,
// without regard to case, no wrapping), then its find-next.
Q_NEVER_INLINE double findStock(StockEditor& stock, const QString* first) {
    QElapsedTimer timer;
    timer.start();
    if (first)
        stock.control.findFirst(*first, false, false, false, false);
    else
        stock.control.findNext();
    untilIdle();
    return msSince(timer);
}

// In a process of its own: the page opened, the caret at its top or in
// its middle (as a click would put it there), then Find Next timed `later`
// + 1 times. Prints the milliseconds on one line and where each search
// selected (a byte offset) on the next.
int findChild(bool isOurs, const QString& path, const QByteArray& needle, bool middle, int later) {
    std::vector<double> ms;
    std::vector<long> found;
    auto placeCaret = [middle](auto& side) {
        if (middle) {
            side.sci(Sci::SCI_GOTOPOS, static_cast<unsigned long>(side.sci(Sci::SCI_GETLENGTH) / 2));
            side.sci(Sci::SCI_VERTICALCENTRECARET);
        }
        untilIdle();
    };
    if (isOurs) {
        OurEditor ours(path);
        placeCaret(ours);
        FindForm->EditFind->setText(QString::fromLatin1(needle));
        for (int i = 0; i <= later; ++i) {
            ms.push_back(findOurs());
            found.push_back(ours.sci(Sci::SCI_GETSELECTIONSTART));
        }
    } else {
        StockEditor stock(readPage(path));
        placeCaret(stock);
        const QString expr = QString::fromLatin1(needle);
        for (int i = 0; i <= later; ++i) {
            ms.push_back(findStock(stock, i == 0 ? &expr : nullptr));
            found.push_back(stock.sci(Sci::SCI_GETSELECTIONSTART));
        }
    }
    for (const double m : ms)
        std::printf("%.3f ", m);
    std::printf("\n");
    for (const long f : found)
        std::printf("%ld ", f);
    std::printf("\n");
    std::fflush(stdout);
    std::_Exit(0);
}

// Runs a child and returns the numbers on each line it printed.
std::vector<std::vector<double>> childLines(const QStringList& arguments) {
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(), arguments);
    if (!child.waitForFinished(-1) || child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0)
        qFatal("%s failed: %s", qPrintable(arguments.join(QLatin1Char(' '))), child.readAllStandardError().constData());
    std::vector<std::vector<double>> lines;
    for (const QByteArray& line : child.readAllStandardOutput().trimmed().split('\n')) {
        std::vector<double>& numbers = lines.emplace_back();
        for (const QByteArray& word : line.simplified().split(' '))
            if (!word.isEmpty())
                numbers.push_back(word.toDouble());
    }
    return lines;
}

QString side(bool isOurs) {
    return isOurs ? QStringLiteral("ours") : QStringLiteral("stock");
}

void benchReplace(const Page& page, int rounds, int warm) {
    std::printf("page: %s, %lld bytes, %d matches of \"%s\" (without regard to case) to \"%s\"\n", page.name,
                qlonglong(page.bytes.size()), page.matches, page.find.constData(), page.replacement.constData());
    bench::Rounds first, warmed, fresh;
    for (int round = 0; round < rounds; ++round)
        for (const bool isOurs : {round % 2 == 0, round % 2 != 0}) {
            const auto lines = childLines(
                {QStringLiteral("--child-replace"), side(isOurs), QStringLiteral("--find"), QString::fromLatin1(page.find),
                 QStringLiteral("--replacement"), QString::fromLatin1(page.replacement), QStringLiteral("--expect"),
                 QString::number(page.matches), QStringLiteral("--warm"), QString::number(warm), page.path});
            if (lines.size() != 2 || lines[0].size() != std::size_t(warm) + 1 || lines[1].size() != 1)
                qFatal("replace all: the child printed no times");
            const std::vector<double>& ms = lines[0];
            first.add(isOurs, ms.front());
            warmed.add(isOurs, std::vector<double>(ms.begin() + 1, ms.end()));
            fresh.add(isOurs, lines[1].front());
        }
    first.print(qPrintable(QStringLiteral("replace all (%1, first after open)").arg(QLatin1String(page.name))));
    warmed.print(qPrintable(QStringLiteral("replace all (%1, warm)").arg(QLatin1String(page.name))));
    // Counted, not timed: a busy machine changes them little.
    std::printf("fresh pages, first replace all (%s): ours %.0f, stock %.0f\n", page.name,
                bench::median(fresh.ours), bench::median(fresh.stock));
    std::fflush(stdout);
}

void benchFind(const Page& page, int megabytes, int rounds, int later) {
    std::printf("page: prose, %lld bytes, Find Next of \"%s\" (without regard to case), %d more after the first\n",
                qlonglong(page.bytes.size()), page.find.constData(), later);
    for (const bool middle : {false, true}) {
        bench::Rounds first, next;
        std::vector<double> foundBy[2];
        for (int round = 0; round < rounds; ++round)
            for (const bool isOurs : {round % 2 == 0, round % 2 != 0}) {
                const auto lines = childLines({QStringLiteral("--child-find"), side(isOurs), QStringLiteral("--find"),
                                               QString::fromLatin1(page.find), QStringLiteral("--at"),
                                               middle ? QStringLiteral("middle") : QStringLiteral("top"),
                                               QStringLiteral("--later"), QString::number(later), page.path});
                if (lines.size() != 2 || lines[0].size() != std::size_t(later) + 1)
                    qFatal("find next: the child printed no times");
                first.add(isOurs, lines[0].front());
                next.add(isOurs, std::vector<double>(lines[0].begin() + 1, lines[0].end()));
                foundBy[isOurs] = lines[1];
            }
        if (foundBy[0] != foundBy[1])
            qFatal("find next: ours and stock selected different occurrences");
        const char* at = middle ? "middle" : "top";
        first.print(qPrintable(QStringLiteral("find next (%1 MB, first after open, %2)").arg(megabytes).arg(QLatin1String(at))));
        next.print(qPrintable(QStringLiteral("find next (%1 MB, later, %2)").arg(megabytes).arg(QLatin1String(at))));
    }
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addOption({"rounds", "Processes of each side for each measure.", "N", "3"});
    parser.addOption({"matches", "Matches in the table page.", "M", "100000"});
    parser.addOption({"find-megabytes", "Size of the page for Find Next (10^6 bytes).", "S", "100"});
    // For the measures taken in a process of their own.
    parser.addOption({"child-replace", "", "ours|stock"});
    parser.addOption({"child-find", "", "ours|stock"});
    parser.addOption({"find", "", "TEXT"});
    parser.addOption({"replacement", "", "TEXT"});
    parser.addOption({"expect", "", "MATCHES"});
    parser.addOption({"warm", "", "N"});
    parser.addOption({"at", "", "top|middle"});
    parser.addOption({"later", "", "N"});
    parser.addHelpOption();
    parser.process(app);

    // Pages and settings go to a folder of the parent's, which its
    // children (ending without tearing down) use too.
    const bool replacing = parser.isSet("child-replace");
    const bool child = replacing || parser.isSet("child-find");
    std::optional<QTemporaryDir> home;
    if (!child) {
        home.emplace();
        qputenv("XDG_CONFIG_HOME", home->path().toLocal8Bit());
    }
    // Takes the message that ends Replace All.
    bench::AnsweringUi ui(platform::Ui::No);
    platform::Ui::install(&ui);

    if (child) {
        if (parser.positionalArguments().size() != 1)
            qFatal("a child takes one page");
        const QString path = parser.positionalArguments().constFirst();
        if (replacing) {
            Page page{"", parser.value("find").toLatin1(), parser.value("replacement").toLatin1(), {}, path,
                      parser.value("expect").toInt()};
            return replaceChild(parser.value("child-replace") == QLatin1String("ours"), page,
                                parser.value("warm").toInt());
        }
        return findChild(parser.value("child-find") == QLatin1String("ours"), path, parser.value("find").toLatin1(),
                         parser.value("at") == QLatin1String("middle"), parser.value("later").toInt());
    }

    const int rounds = std::max(1, parser.value("rounds").toInt());
    const int matches = std::max(1, parser.value("matches").toInt());
    const int megabytes = std::max(1, parser.value("find-megabytes").toInt());
    std::printf("platform: %s; each measure over %d processes of each side\n",
                qPrintable(QGuiApplication::platformName()), rounds);
    bench::printLoad("at the start");
    const QByteArray cells = cellsPage(matches);
    const QByteArray prose = prosePage(cells.size());
    Page pages[] = {{"table cells", "cell", "table-cell", cells, {}, 0},
                    {"common word", "text", "words", commonWordPage(cells.size()), {}, 0},
                    {"prose page, longer", "text", "words", prose, {}, 0},
                    {"prose page, same length", "text", "TEXT", prose, {}, 0},
                    {"prose page, shorter", "text", "txt", prose, {}, 0}};
    for (Page& page : pages) {
        writePage(page, home->path());
        benchReplace(page, rounds, 3);
    }
    Page large{"prose", "text", {}, prosePage(qsizetype(megabytes) * 1000000), {}, 0};
    writePage(large, home->path());
    benchFind(large, megabytes, rounds, 20);
    bench::printLoad("at the end");
    platform::Ui::install(nullptr);
    return 0;
}
