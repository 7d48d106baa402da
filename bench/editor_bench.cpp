// Times Quillomatic's editor (SyntaxMemo with HtmlLexer) against the stock
// QScintilla control with its own HTML lexer, in one process, the two taking
// turns, best of several rounds. See the README's Benchmark section.

#include "FirstPaint.h"
#include "Timing.h"
#include "frame/HtmlLexer.h"
#include "frame/MDIFrame.h"
#include "frame/Splash.h"
#include "frame/Startup.h"
#include "frame/app/ProgramLaunchers.h"
#include "editor/SyntaxMemo.h"

#include <Qsci/qscilexerhtml.h>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QTimer>
#include <QTest>
#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <cstdio>
#include <vector>
#include <cstring>
#include <limits>
#include <malloc.h>
#include <memory>

namespace {

using Sci = QsciScintillaBase;
using bench::childNumber;
using bench::median;

// ---- pages ----

// A page of about `bytes` bytes with CR LF line breaks: tables of links and
// pictures, scripts, style sheets, comments, character references and a few
// letters beyond ASCII, as a large generated site page has them.
QByteArray generatePage(qint64 bytes) {
    QByteArray page;
    page.reserve(bytes + 4096);
    page += "<!DOCTYPE html>\r\n<html><head><title>Gro\xc3\x9f" "e Seite</title>\r\n"
            "<style>\r\nbody { color: #000; background: white; }\r\n"
            "td.c { font-family: \"Arial\", sans-serif; }\r\n</style>\r\n</head><body>\r\n";
    for (int i = 0; page.size() < bytes; ++i) {
        const QByteArray n = QByteArray::number(i);
        page += "<table border=1 width=\"100%\"><tr><td class=\"c\">Caf\xc3\xa9 &amp; more " + n
                + "</td>\r\n<td><a href=\"page" + n + ".html\" target=_top>next \xe2\x82\xac</a>"
                + "<img src=\"pic" + n + ".gif\" width=32 height=32 alt='x'></td></tr></table>\r\n"
                + "<p>Plain text of paragraph " + n + " with <b>bold</b> and <i>italic</i> words.</p>\r\n"
                + "<script language=\"JavaScript\">\r\n<!--Hide Script\r\n"
                + "function f" + n + "(a) { var x = a * 2 + 0x1F; alert(\"v\" + x); return 'ok'; }\r\n"
                + "//End Script-->\r\n</script>\r\n"
                + "<style>p.n" + n + " { color: red; margin: 2px } /* note */</style>\r\n"
                + "<!-- a comment about row " + n + " -->\r\n";
    }
    page += "</body></html>\r\n";
    return page;
}

// A page of about `bytes` bytes on one line, as a minified page has it.
QByteArray generateOneLinePage(qint64 bytes) {
    QByteArray page = generatePage(bytes);
    page.replace("\r\n", " ");
    return page;
}

// ---- timing ----

double msSince(const QElapsedTimer& timer) {
    return double(timer.nsecsElapsed()) / 1e6;
}

struct Best {
    double ours = std::numeric_limits<double>::infinity();
    double stock = std::numeric_limits<double>::infinity();
    void take(bool isOurs, double value) {
        double& slot = isOurs ? ours : stock;
        slot = std::min(slot, value);
    }
};

void print(const char* measure, const Best& best, const char* unit = "ms") {
    std::printf("%s: ours %.1f %s, stock %.1f %s, ratio %.2f\n", measure, best.ours, unit, best.stock,
                unit, best.ours / best.stock);
    std::fflush(stdout);
}

// Resident memory now and at its peak since the last reset, in MB.
double statusMb(const char* field) {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(field))
            return line.mid(qsizetype(std::strlen(field))).trimmed().split(' ').first().toDouble() / 1024;
    return 0;
}

void resetPeakMemory() {
    malloc_trim(0);
    QFile refs(QStringLiteral("/proc/self/clear_refs"));
    if (refs.open(QIODevice::WriteOnly))
        refs.write("5");
}

// ---- the two editors ----

// One editor in a window of its own, as the program shows it.
class Contender {
public:
    virtual ~Contender() = default;
    virtual bool isOurs() const = 0;
    virtual QsciScintilla& editor() = 0;
    // The window that shows the editor.
    virtual QWidget& window() { return editor(); }
    virtual void open(const QString& path) = 0;
    virtual void save(const QString& path) = 0;

    void show() {
        if (&window() == &editor())
            editor().resize(900, 700);
        window().show();
        if (!QTest::qWaitForWindowExposed(&window()))
            qFatal("the editor window was not shown");
    }
    long sci(unsigned int msg, unsigned long w = 0, long l = 0) { return editor().SendScintilla(msg, w, l); }
    void styleAll() { editor().recolor(0, -1); }
    // The position after the last line in the window.
    long endOfWindow() {
        const long line = sci(Sci::SCI_DOCLINEFROMVISIBLE, sci(Sci::SCI_GETFIRSTVISIBLELINE))
                          + sci(Sci::SCI_LINESONSCREEN) + 1;
        return line < sci(Sci::SCI_GETLINECOUNT) ? sci(Sci::SCI_POSITIONFROMLINE, line) : sci(Sci::SCI_GETLENGTH);
    }
    bool windowStyled() { return sci(Sci::SCI_GETENDSTYLED) >= endOfWindow(); }
};

// Through the program's real open path: the main window's OpenFileInTab,
// with its tab and styles.
class Ours : public Contender {
public:
    Ours() : window_(std::make_unique<TFrameForm>(programLaunchers())) { window_->resize(900, 700); }
    bool isOurs() const override { return true; }
    QsciScintilla& editor() override { return *window_->Editor; }
    QWidget& window() override { return *window_; }
    void open(const QString& path) override {
        if (!window_->OpenFileInTab(path))
            qFatal("cannot open %s", qPrintable(path));
    }
    void save(const QString& path) override {
        QString error;
        if (!window_->Editor->saveFile(path, &error))
            qFatal("%s", qPrintable(error));
    }

private:
    std::unique_ptr<TFrameForm> window_;
};

class Stock : public Contender {
public:
    explicit Stock(bool folding = true) {
        sci_.setUtf8(true);
        sci_.setLexer(&lexer_);
        if (!folding) {
            sci_.SendScintilla(Sci::SCI_SETPROPERTY, "fold", "0");
            sci_.SendScintilla(Sci::SCI_SETPROPERTY, "fold.html", "0");
        }
    }
    bool isOurs() const override { return false; }
    QsciScintilla& editor() override { return sci_; }
    void open(const QString& path) override {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            qFatal("cannot read %s", qPrintable(path));
        sci_.setText(QString::fromUtf8(file.readAll()));
    }
    // The control's text as UTF-8, written as it is.
    void save(const QString& path) override {
        const QByteArray bytes = sci_.text().toUtf8();
        QSaveFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
            qFatal("cannot save %s", qPrintable(path));
    }

private:
    QsciScintilla sci_;
    QsciLexerHTML lexer_;
};

std::unique_ptr<Contender> make(bool ours, bool folding = true) {
    std::unique_ptr<Contender> c;
    if (ours)
        c = std::make_unique<Ours>();
    else
        c = std::make_unique<Stock>(folding);
    c->show();
    return c;
}

// Counts the paints of the editor's text area.
class PaintCounter : public QObject {
public:
    int paints = 0;
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

void settle() {
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

struct Results {
    Best open, firstScreen, wholeStyle, wholeStyleNoFolding, openAndStyle, typing, comment, commentPaints, save,
        memory;
    Best keystroke[3]; // at the start, in the middle, at the end
    Best oneLineOpen, oneLineKeystroke;
    std::vector<double> firstKeystroke[2]; // stock's, ours
};

// The median time of 20 keys typed at offset, each painted before the next.
double keystrokesAt(Contender& c, long offset) {
    c.sci(Sci::SCI_GOTOPOS, static_cast<unsigned long>(offset));
    c.sci(Sci::SCI_VERTICALCENTRECARET);
    c.editor().setFocus();
    settle();
    std::vector<double> times;
    QElapsedTimer t;
    for (int i = 0; i < 20; ++i) {
        t.start();
        QTest::keyClick(&c.editor(), char('a' + i % 26));
        QCoreApplication::processEvents();
        times.push_back(msSince(t));
    }
    return median(times);
}

void round(bool ours, const QString& page, const QString& saved, Results& r) {
    QElapsedTimer t;
    {
        auto c = make(ours);
        t.start();
        c->open(page);
        r.open.take(ours, msSince(t));
        t.start();
        c->editor().viewport()->repaint();
        r.firstScreen.take(ours, msSince(t));
        t.start();
        c->styleAll();
        r.wholeStyle.take(ours, msSince(t));

        // Keystrokes at 0.1 %, 50 % and 99.9 % of the page.
        const long length = c->sci(Sci::SCI_GETLENGTH);
        const double at[3] = {0.001, 0.5, 0.999};
        for (int i = 0; i < 3; ++i)
            r.keystroke[i].take(ours, keystrokesAt(*c, long(double(length) * at[i])));

        // Keystrokes in the middle of the page, each shown before the next.
        c->editor().setFocus();
        const long middle = c->sci(Sci::SCI_GETLINECOUNT) / 2;
        c->sci(Sci::SCI_GOTOLINE, middle);
        c->sci(Sci::SCI_VERTICALCENTRECARET);
        settle();
        t.start();
        for (int i = 0; i < 200; ++i) {
            QTest::keyClick(&c->editor(), char('a' + i % 26));
            QCoreApplication::processEvents();
        }
        r.typing.take(ours, msSince(t));

        // "<!--" on the third line makes the rest of the window a comment.
        c->sci(Sci::SCI_GOTOLINE, 2);
        c->sci(Sci::SCI_SETFIRSTVISIBLELINE, 0);
        c->editor().viewport()->repaint();
        c->editor().setFocus();
        settle();
        PaintCounter counter;
        c->editor().viewport()->installEventFilter(&counter);
        t.start();
        for (const char key : {'<', '!', '-', '-'}) {
            counter.paints = 0;
            QTest::keyClick(&c->editor(), key);
            QCoreApplication::processEvents();
        }
        // The paints after the last key until none is pending; a window
        // left inconsistent with none pending gets one more, as the next
        // caret blink would give it.
        for (int i = 0; i < 10; ++i) {
            const int before = counter.paints;
            QCoreApplication::processEvents();
            if (counter.paints > before)
                continue;
            if (c->windowStyled())
                break;
            c->editor().viewport()->update();
        }
        const int paints = counter.paints;
        r.comment.take(ours, msSince(t));
        r.commentPaints.take(ours, c->windowStyled() ? paints : 99);
        c->editor().viewport()->removeEventFilter(&counter);

        t.start();
        c->save(saved);
        r.save.take(ours, msSince(t));
    }
    // The stock lexer without folding, which ours does not do.
    if (!ours) {
        auto c = make(false, false);
        c->open(page);
        c->editor().viewport()->repaint();
        t.start();
        c->styleAll();
        r.wholeStyleNoFolding.take(false, msSince(t));
    } else {
        r.wholeStyleNoFolding.take(true, r.wholeStyle.ours);
    }
    // Memory: opening, styling and saving in a fresh editor.
    settle();
    resetPeakMemory();
    const double base = statusMb("VmRSS:");
    {
        auto c = make(ours);
        t.start();
        c->open(page);
        c->styleAll();
        r.openAndStyle.take(ours, msSince(t));
        c->save(saved);
        r.memory.take(ours, statusMb("VmHWM:") - base);
    }
}

// The first key typed after an open, in the middle of the page, in a
// process of its own, so that no earlier round has left memory or
// indexes behind: a fresh window opens the page and paints its first
// screen, the caret goes to the middle as a click would put it, and the
// key is timed until it is painted. Prints the milliseconds.
int firstKeystrokeChild(bool ours, const QString& page) {
    auto c = make(ours);
    c->open(page);
    c->editor().viewport()->repaint();
    c->sci(Sci::SCI_GOTOPOS, static_cast<unsigned long>(c->sci(Sci::SCI_GETLENGTH) / 2));
    c->sci(Sci::SCI_VERTICALCENTRECARET);
    c->editor().setFocus();
    settle();
    QElapsedTimer t;
    t.start();
    QTest::keyClick(&c->editor(), 'a');
    QCoreApplication::processEvents();
    std::printf("%.3f\n", msSince(t));
    std::fflush(stdout);
    // The editors' teardown is not timed: it is left to the system.
    std::_Exit(0);
}

// A page on one line: open until its first screen is painted, then keys
// typed in the middle of a 0.5 MB line.
void oneLineRound(bool ours, const QString& oneLine, const QString& halfMegabyteLine, Results& r) {
    QElapsedTimer t;
    {
        auto c = make(ours);
        t.start();
        c->open(oneLine);
        c->editor().viewport()->repaint();
        r.oneLineOpen.take(ours, msSince(t));
    }
    auto c = make(ours);
    c->open(halfMegabyteLine);
    c->editor().viewport()->repaint();
    r.oneLineKeystroke.take(ours, keystrokesAt(*c, c->sci(Sci::SCI_GETLENGTH) / 2));
}

int benchPage(const QString& page, int rounds) {
    QTemporaryDir dir;
    const QString saved = dir.filePath(QStringLiteral("saved.html"));
    const QString oneLine = dir.filePath(QStringLiteral("one-line.html"));
    const QString halfMegabyteLine = dir.filePath(QStringLiteral("half-megabyte-line.html"));
    for (const auto& [path, bytes] : {std::pair{oneLine, qint64(5'000'000)}, std::pair{halfMegabyteLine, qint64(500'000)}}) {
        QSaveFile file(path);
        if (!file.open(QIODevice::WriteOnly) || !file.write(generateOneLinePage(bytes)) || !file.commit())
            qFatal("cannot write %s", qPrintable(path));
    }
    std::printf("page: %s, %lld bytes, best of %d\n", qPrintable(page), QFileInfo(page).size(), rounds);
    Results r;
    for (int i = 0; i < rounds; ++i) {
        // Who goes first changes from round to round.
        round(i % 2 == 0, page, saved, r);
        round(i % 2 != 0, page, saved, r);
        oneLineRound(i % 2 == 0, oneLine, halfMegabyteLine, r);
        oneLineRound(i % 2 != 0, oneLine, halfMegabyteLine, r);
        for (const bool ours : {i % 2 == 0, i % 2 != 0})
            r.firstKeystroke[ours].push_back(childNumber(
                {QStringLiteral("--first-keystroke-child"), ours ? QStringLiteral("ours") : QStringLiteral("stock"), page}));
    }
    print("open", r.open);
    print("first screen", r.firstScreen);
    print("whole-page style", r.wholeStyle);
    print("whole-page style (stock, no folding)", r.wholeStyleNoFolding);
    print("open and whole-page style", r.openAndStyle);
    print("200 keystrokes", r.typing);
    print("keystroke at start", r.keystroke[0]);
    print("keystroke at middle", r.keystroke[1]);
    print("keystroke at end", r.keystroke[2]);
    Best firstKeystroke, firstKeystrokeMedian;
    for (const bool ours : {false, true}) {
        const std::vector<double>& times = r.firstKeystroke[ours];
        firstKeystroke.take(ours, *std::min_element(times.begin(), times.end()));
        firstKeystrokeMedian.take(ours, median(times));
    }
    print("first keystroke after open", firstKeystroke);
    print("first keystroke after open (median)", firstKeystrokeMedian);
    print("one-line open to first screen", r.oneLineOpen);
    print("keystroke in a 0.5 MB line", r.oneLineKeystroke);
    print("<!-- consistent", r.comment);
    print("<!-- paints", r.commentPaints, "paints");
    print("save", r.save);
    print("peak memory", r.memory, "MB");
    return 0;
}

// ---- start-up ----

int startupChild(char** argv) {
    bench::reportFirstPaint();
    int one = 1;
    return startup::run(one, argv, programLaunchers);
}

// Reports "complete" once the main window is whole (editor, menus, trees),
// shown, the splash gone, and the events pending then handled.
int startupCompleteChild(char** argv) {
    qAddPreRoutine([] {
        auto* timer = new QTimer(qApp);
        timer->setInterval(1);
        QObject::connect(timer, &QTimer::timeout, [timer] {
            static bool asked = false, complete = false;
            if (!FrameForm)
                return;
            if (!asked) {
                asked = true;
                FrameForm->WhenComplete([] { complete = true; });
            }
            if (!complete || !FrameForm->isVisible())
                return;
            for (QWidget* widget : QApplication::topLevelWidgets())
                if (qobject_cast<TFormSplash*>(widget) && widget->isVisible())
                    return;
            timer->stop();
            QTimer::singleShot(0, [] {
                std::puts("complete");
                std::fflush(stdout);
                std::_Exit(0);
            });
        });
        timer->start();
    });
    int one = 1;
    return startup::run(one, argv, programLaunchers);
}

// Starts program with arguments and returns the milliseconds until it
// prints its first line, which must be expected.
double timeChild(const QString& program, const QStringList& arguments, const QProcessEnvironment& env,
                 const QByteArray& expected) {
    QProcess child;
    child.setProcessEnvironment(env);
    QElapsedTimer t;
    t.start();
    child.start(program, arguments);
    while (!child.canReadLine() && child.waitForReadyRead(30000)) {
    }
    const double ms = msSince(t);
    if (child.readLine().trimmed() != expected)
        qFatal("%s did not say %s: %s", qPrintable(program), expected.constData(),
               child.readAllStandardError().constData());
    child.waitForFinished();
    return ms;
}

// The program against a program of its own that shows a window holding
// the stock control (editor_bench_window, beside this one), each started
// anew: from the start of the process to its first paint, and to the main
// window complete and idle (the stock window is complete when it paints).
int benchStartup(const QString& self, int rounds) {
    const QString minimalWindow = QFileInfo(self).dir().filePath(QStringLiteral("editor_bench_window"));
    QTemporaryDir home;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* var : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_RUNTIME_DIR"}) {
        const QString dir = home.filePath(QLatin1String(var));
        QDir().mkpath(dir);
        QFile::setPermissions(dir, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        env.insert(QLatin1String(var), dir);
    }
    std::printf("start-up to the main window, best of %d\n", rounds);
    Best firstPaint, complete;
    // One run of each first, not counted: it fills the file system's caches.
    for (int i = -1; i < rounds; ++i) {
        for (const bool ours : {i % 2 == 0, i % 2 != 0}) {
            if (ours) {
                const double painted = timeChild(self, {QStringLiteral("--startup-child")}, env, "shown");
                const double whole = timeChild(self, {QStringLiteral("--startup-complete-child")}, env, "complete");
                if (i >= 0) {
                    firstPaint.take(true, painted);
                    complete.take(true, whole - startup::kSplashHoldMs);
                }
            } else {
                const double painted = timeChild(minimalWindow, {}, env, "shown");
                if (i >= 0) {
                    firstPaint.take(false, painted);
                    complete.take(false, painted);
                }
            }
        }
    }
    print("start-up", firstPaint);
    print("start-up complete", complete);
    std::printf("splash hold (designed, left out of start-up complete): %d ms\n", startup::kSplashHoldMs);
    return 0;
}

int usage() {
    std::fputs("usage: editor_bench [--rounds N] PAGE\n"
               "       editor_bench [--rounds N] --startup\n"
               "       editor_bench --generate MEGABYTES FILE [one-line]\n",
               stderr);
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 2 && std::strcmp(argv[1], "--startup-child") == 0)
        return startupChild(argv);
    if (argc == 2 && std::strcmp(argv[1], "--startup-complete-child") == 0)
        return startupCompleteChild(argv);
    QStringList args;
    for (int i = 1; i < argc; ++i)
        args.append(QString::fromLocal8Bit(argv[i]));
    if ((args.size() == 3 || (args.size() == 4 && args[3] == QLatin1String("one-line")))
        && args[0] == QLatin1String("--generate")) {
        bool ok = false;
        const double mb = args[1].toDouble(&ok);
        QSaveFile file(args[2]);
        const qint64 bytes = qint64(mb * 1e6);
        if (!ok || mb <= 0 || !file.open(QIODevice::WriteOnly)
            || !file.write(args.size() == 4 ? generateOneLinePage(bytes) : generatePage(bytes)) || !file.commit())
            return usage();
        return 0;
    }
    int rounds = 3;
    if (args.size() >= 2 && args[0] == QLatin1String("--rounds")) {
        rounds = std::max(1, args[1].toInt());
        args = args.mid(2);
    }
    if (args.size() != 1 && !(args.size() == 3 && args[0] == QLatin1String("--first-keystroke-child")))
        return usage();
    // The main window's settings go to a folder of its own, not the user's.
    QTemporaryDir config;
    if (args[0] != QLatin1String("--startup"))
        qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
    QApplication app(argc, argv);
    if (args.size() == 3 && args[0] == QLatin1String("--first-keystroke-child"))
        return firstKeystrokeChild(args[1] == QLatin1String("ours"), args[2]);
    if (args[0] == QLatin1String("--startup"))
        return benchStartup(QCoreApplication::applicationFilePath(), rounds);
    return benchPage(args[0], rounds);
}
