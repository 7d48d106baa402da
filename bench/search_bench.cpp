// Times Replace All in a large page: Quillomatic's, through the main
// window's real path (the Replace window's action on an open tab), against
// the stock QScintilla control making the same replacements with its own
// search-and-replace calls in a loop (SCI_SEARCHINTARGET and
// SCI_REPLACETARGET, one undo step), the control having the program's own
// HTML highlighter, so that both restyle what they show.
//
//   search_bench [--rounds N] [--matches M]     (3 and 100000 by default)
//
// Two pages, each generated into a temporary folder (settings go there
// too), with CR LF line breaks:
// - rows of a table, one "cell" a row, to "table-cell": M matches, about
//   50 bytes a match (5 MB for 100,000);
// - a page of as many bytes with paragraphs, links and tables in which
//   "text" is a common word, to "words".
// For each, Replace All is timed twice: in one window, best of N rounds,
// each round undone before the next; and as the first Replace All after
// the page is opened, in a fresh process each round (best and median).
// Runs on the offscreen platform unless QT_QPA_PLATFORM names another.

#include "editor/SyntaxMemo.h"
#include "frame/FormRep.h"
#include "frame/HtmlLexer.h"
#include "frame/MDIFrame.h"
#include "AnsweringUi.h"
#include "Timing.h"
#include "platform/Ui.h"

#include <Qsci/qsciscintilla.h>
#include <QApplication>
#include <QCommandLineParser>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <memory>
#include <vector>

namespace {

using Sci = QsciScintillaBase;
using bench::childNumber;
using bench::median;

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

struct Page {
    const char* name;
    QByteArray find;
    QByteArray replacement;
    QByteArray bytes;
    QString path;
    int matches = 0; // without regard to case, as both sides search
};

double msSince(const QElapsedTimer& timer) {
    return double(timer.nsecsElapsed()) / 1e6;
}

// Ours: the Replace window's Replace All on the open page, caret at the top.
double ours(TFrameForm& window, const Page& page) {
    window.Editor->setCaretPosition(0);
    QElapsedTimer timer;
    timer.start();
    window.ReplaceAll(QString::fromLatin1(page.find), QString::fromLatin1(page.replacement), false);
    QApplication::processEvents();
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
double stock(QsciScintilla& control, const Page& page, int& replaced) {
    QElapsedTimer timer;
    timer.start();
    const long mask = control.SendScintilla(Sci::SCI_GETMODEVENTMASK);
    control.SendScintilla(Sci::SCI_SETMODEVENTMASK, 0UL);
    control.SendScintilla(Sci::SCI_BEGINUNDOACTION);
    control.SendScintilla(Sci::SCI_SETSEARCHFLAGS, 0);
    long from = 0;
    replaced = 0;
    for (;;) {
        control.SendScintilla(Sci::SCI_SETTARGETRANGE, from, control.SendScintilla(Sci::SCI_GETLENGTH));
        const long found = control.SendScintilla(Sci::SCI_SEARCHINTARGET, page.find.size(), page.find.constData());
        if (found < 0)
            break;
        control.SendScintilla(Sci::SCI_REPLACETARGET, page.replacement.size(), page.replacement.constData());
        from = control.SendScintilla(Sci::SCI_GETTARGETEND);
        ++replaced;
    }
    control.SendScintilla(Sci::SCI_ENDUNDOACTION);
    control.SendScintilla(Sci::SCI_SETMODEVENTMASK, static_cast<unsigned long>(mask));
    QApplication::processEvents();
    return msSince(timer);
}

// The program's main window with the Replace window, shown.
std::unique_ptr<TFrameForm> ourWindow() {
    auto window = std::make_unique<TFrameForm>();
    FormRep = new TFormRep(window.get());
    window->resize(1000, 700);
    window->show();
    return window;
}

void openOurs(TFrameForm& window, const Page& page) {
    if (!window.OpenFileInTab(page.path))
        qFatal("cannot open %s", qPrintable(page.path));
    QApplication::processEvents();
}

// The stock control with the program's highlighter, as large as ours.
struct StockEditor {
    QsciScintilla control;
    HtmlLexer* lexer = new HtmlLexer(&control);

    StockEditor() {
        control.setUtf8(true);
        control.setLexer(lexer);
        control.resize(1000, 700);
        control.show();
    }
    // The page as the control's own open would load it: its text set,
    // nothing to undo, painted.
    void open(const Page& page) {
        control.SendScintilla(Sci::SCI_SETTEXT, 0UL, page.bytes.constData());
        control.SendScintilla(Sci::SCI_EMPTYUNDOBUFFER);
        QApplication::processEvents();
    }
};

void checkStock(const Page& page, int replaced) {
    if (replaced != page.matches)
        qFatal("stock: %d replaced, %d expected", replaced, page.matches);
}

void checkOurs(TFrameForm& window, const Page& page) {
    if (window.Editor->text() != expectedText(page))
        qFatal("ours: the page is not as expected");
}

// Best of `rounds` in one window, each round undone (ours) or the text set
// again (stock) before the next.
void warm(const Page& page, int rounds, double& bestOurs, double& bestStock) {
    auto window = ourWindow();
    openOurs(*window, page);
    StockEditor stockEditor;
    bestOurs = bestStock = std::numeric_limits<double>::infinity();
    for (int round = 0; round < rounds; ++round) {
        bestOurs = std::min(bestOurs, ours(*window, page));
        checkOurs(*window, page);
        window->Undo1Click();
        QApplication::processEvents();

        stockEditor.open(page);
        int replaced = 0;
        bestStock = std::min(bestStock, stock(stockEditor.control, page, replaced));
        checkStock(page, replaced);
    }
}

// In a process of its own: the page opened, then the first Replace All
// timed and checked. Prints the milliseconds.
int firstAfterOpenChild(bool isOurs, Page& page) {
    page.bytes = [&] {
        QFile file(page.path);
        if (!file.open(QIODevice::ReadOnly))
            qFatal("cannot read %s", qPrintable(page.path));
        return file.readAll();
    }();
    double ms = 0;
    if (isOurs) {
        auto window = ourWindow();
        openOurs(*window, page);
        ms = ours(*window, page);
        checkOurs(*window, page);
    } else {
        StockEditor stockEditor;
        stockEditor.open(page);
        int replaced = 0;
        ms = stock(stockEditor.control, page, replaced);
        checkStock(page, replaced);
    }
    std::printf("%.3f\n", ms);
    std::fflush(stdout);
    // The windows' teardown is not timed: it is left to the system.
    std::_Exit(0);
}

void print(const char* measure, double ours, double stock) {
    std::printf("%s: ours %.1f ms, stock %.1f ms, ratio %.2f\n", measure, ours, stock, ours / stock);
    std::fflush(stdout);
}

QStringList childArguments(bool isOurs, const Page& page) {
    return {QStringLiteral("--first-after-open"), isOurs ? QStringLiteral("ours") : QStringLiteral("stock"),
            QStringLiteral("--find"), QString::fromLatin1(page.find), QStringLiteral("--replacement"),
            QString::fromLatin1(page.replacement), QStringLiteral("--expect"), QString::number(page.matches),
            page.path};
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addOption({"rounds", "Rounds (best of).", "N", "3"});
    parser.addOption({"matches", "Matches in the table page.", "M", "100000"});
    // For the first Replace All after an open, in a process of its own.
    parser.addOption({"first-after-open", "", "ours|stock"});
    parser.addOption({"find", "", "TEXT"});
    parser.addOption({"replacement", "", "TEXT"});
    parser.addOption({"expect", "", "MATCHES"});
    parser.addHelpOption();
    parser.process(app);

    QTemporaryDir home;
    qputenv("XDG_CONFIG_HOME", home.path().toLocal8Bit());
    // Takes the message that ends Replace All.
    bench::AnsweringUi ui(platform::Ui::No);
    platform::Ui::install(&ui);

    if (parser.isSet("first-after-open")) {
        if (parser.positionalArguments().size() != 1)
            qFatal("--first-after-open takes one page");
        Page page{"", parser.value("find").toLatin1(), parser.value("replacement").toLatin1(), {},
                  parser.positionalArguments().constFirst(), parser.value("expect").toInt()};
        return firstAfterOpenChild(parser.value("first-after-open") == QLatin1String("ours"), page);
    }

    const int rounds = std::max(1, parser.value("rounds").toInt());
    const int matches = std::max(1, parser.value("matches").toInt());
    const QByteArray cells = cellsPage(matches);
    Page pages[] = {{"table cells", "cell", "table-cell", cells, {}, 0},
                    {"common word", "text", "words", commonWordPage(cells.size()), {}, 0}};
    for (Page& page : pages) {
        page.path = home.filePath(QString::fromLatin1(page.find) + QStringLiteral(".html"));
        QFile file(page.path);
        if (!file.open(QIODevice::WriteOnly) || file.write(page.bytes) != page.bytes.size() || !file.flush())
            qFatal("cannot write %s", qPrintable(page.path));
        file.close();
        page.matches = int(QString::fromLatin1(page.bytes).count(QLatin1String(page.find), Qt::CaseInsensitive));

        std::printf("page: %s, %lld bytes, %d matches of \"%s\" to \"%s\", best of %d\n", page.name,
                    qlonglong(page.bytes.size()), page.matches, page.find.constData(), page.replacement.constData(),
                    rounds);
        double bestOurs = 0, bestStock = 0;
        warm(page, rounds, bestOurs, bestStock);
        print("replace all", bestOurs, bestStock);

        std::vector<double> first[2]; // stock's, ours
        for (int round = 0; round < rounds; ++round)
            for (const bool isOurs : {round % 2 == 0, round % 2 != 0})
                first[isOurs].push_back(childNumber(childArguments(isOurs, page)));
        print("replace all (first after open)", *std::min_element(first[1].begin(), first[1].end()),
              *std::min_element(first[0].begin(), first[0].end()));
        print("replace all (first after open, median)", median(first[1]), median(first[0]));
    }
    platform::Ui::install(nullptr);
    return 0;
}
