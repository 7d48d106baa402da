// Times Replace All in a large page: Quillomatic's, through the main
// window's real path (the Replace window's action on an open tab), against
// the stock QScintilla control making the same replacements with its own
// search-and-replace calls in a loop (SCI_SEARCHINTARGET and
// SCI_REPLACETARGET, one undo step), best of several rounds.
//
//   search_bench [--rounds N] [--matches M]     (3 and 100000 by default)
//
// The page is about 50 bytes a match (5 MB for 100,000), CR LF line
// breaks, generated into a temporary folder; settings go there too. Runs
// on the offscreen platform unless QT_QPA_PLATFORM names another.

#include "editor/SyntaxMemo.h"
#include "frame/FormRep.h"
#include "frame/MDIFrame.h"
#include "AnsweringUi.h"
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
#include <limits>

namespace {

const QByteArray kFind = "cell";
const QByteArray kReplacement = "table-cell";

// One match of kFind a line, each line a table row of about 50 bytes.
QByteArray generatePage(int matches) {
    QByteArray page = "<html><body><table>\r\n";
    page.reserve(qsizetype(matches) * 56 + 64);
    for (int i = 0; i < matches; ++i)
        page += "<tr><td class=\"" + kFind + "\">Row " + QByteArray::number(i) + "</td><td>text</td></tr>\r\n";
    page += "</table></body></html>\r\n";
    return page;
}

double msSince(const QElapsedTimer& timer) {
    return double(timer.nsecsElapsed()) / 1e6;
}

// Ours: the Replace window's Replace All on the open page, caret at the top.
double ours(TFrameForm& window) {
    window.Editor->setCaretPosition(0);
    QElapsedTimer timer;
    timer.start();
    window.ReplaceAll(QString::fromLatin1(kFind), QString::fromLatin1(kReplacement), false);
    QApplication::processEvents();
    return msSince(timer);
}

// Stock: the control's own search and replace, from the top, as one undo
// step. It is told of no edit while it replaces: each notice would have
// QScintilla count the characters from the start of the text for the
// accessibility layer, minutes for the whole page.
double stock(QsciScintilla& control, int& replaced) {
    using Sci = QsciScintillaBase;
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
        const long found = control.SendScintilla(Sci::SCI_SEARCHINTARGET, kFind.size(), kFind.constData());
        if (found < 0)
            break;
        control.SendScintilla(Sci::SCI_REPLACETARGET, kReplacement.size(), kReplacement.constData());
        from = control.SendScintilla(Sci::SCI_GETTARGETEND);
        ++replaced;
    }
    control.SendScintilla(Sci::SCI_ENDUNDOACTION);
    control.SendScintilla(Sci::SCI_SETMODEVENTMASK, static_cast<unsigned long>(mask));
    QApplication::processEvents();
    return msSince(timer);
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addOption({"rounds", "Rounds (best of).", "N", "3"});
    parser.addOption({"matches", "Matches in the page.", "M", "100000"});
    parser.addHelpOption();
    parser.process(app);
    const int rounds = std::max(1, parser.value("rounds").toInt());
    const int matches = std::max(1, parser.value("matches").toInt());

    QTemporaryDir home;
    qputenv("XDG_CONFIG_HOME", home.path().toLocal8Bit());
    // Takes the message that ends Replace All.
    bench::AnsweringUi ui(platform::Ui::No);
    platform::Ui::install(&ui);

    const QByteArray page = generatePage(matches);
    const QString path = home.filePath(QStringLiteral("page.html"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(page) != page.size()) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return 1;
    }
    file.close();

    auto* window = new TFrameForm;
    FormRep = new TFormRep(window);
    window->resize(1000, 700);
    window->show();
    if (!window->OpenFileInTab(path)) {
        std::fprintf(stderr, "cannot open %s\n", qPrintable(path));
        return 1;
    }
    QApplication::processEvents();

    QsciScintilla control;
    control.setUtf8(true);
    control.resize(1000, 700);
    control.show();

    double bestOurs = std::numeric_limits<double>::infinity();
    double bestStock = std::numeric_limits<double>::infinity();
    const QString expected = QString::fromLatin1(page).replace(QLatin1String(kFind), QLatin1String(kReplacement))
                                 .replace(QLatin1String("\r\n"), QLatin1String("\n"));
    for (int round = 0; round < rounds; ++round) {
        bestOurs = std::min(bestOurs, ours(*window));
        if (window->Editor->text() != expected) {
            std::fprintf(stderr, "ours: the page is not as expected\n");
            return 1;
        }
        window->Undo1Click();
        QApplication::processEvents();

        control.SendScintilla(QsciScintillaBase::SCI_SETTEXT, 0UL, page.constData());
        control.SendScintilla(QsciScintillaBase::SCI_EMPTYUNDOBUFFER);
        QApplication::processEvents();
        int replaced = 0;
        bestStock = std::min(bestStock, stock(control, replaced));
        if (replaced != matches) {
            std::fprintf(stderr, "stock: %d replaced, %d expected\n", replaced, matches);
            return 1;
        }
    }
    std::printf("replace all: ours %.1f ms, stock %.1f ms, ratio %.2f\n", bestOurs, bestStock, bestOurs / bestStock);
    delete window;
    platform::Ui::install(nullptr);
    return 0;
}
