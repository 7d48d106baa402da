// Times Quillomatic's editor (SyntaxMemo with HtmlLexer) against the stock
// QScintilla control with its own HTML lexer, each side in processes of its
// own, the two taking turns; each measure is the median over the rounds.
// See bench/README.md.

#include "FirstPaint.h"
#include "Timing.h"
#include "frame/HtmlLexer.h"
#include "frame/MDIFrame.h"
#include "frame/Startup.h"
#include "frame/app/ProgramLaunchers.h"
#include "editor/SyntaxMemo.h"

#include <Qsci/qscilexerhtml.h>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSaveFile>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTimer>
#include <QWheelEvent>
#include <QTest>
#include <QDir>
#include <QFileInfo>
#include <QPaintEvent>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <malloc.h>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace {

using Sci = QsciScintillaBase;

// ---- pages ----

// The words of a generated page, in a language.
struct PageText {
    const char* title;
    const char* cell;
    const char* link;
    const char* paragraph; // its number follows
    const char* paragraphEnd;
};
constexpr PageText kGermanText = {"Große Seite", "Café &amp; more", "next €", "Plain text of paragraph",
                                  "with <b>bold</b> and <i>italic</i> words."};
constexpr PageText kRussianText = {"Главная страница", "Кафе и прочее", "далее €", "Обычный текст абзаца",
                                   "с <b>жирными</b> и <i>курсивными</i> словами: «до встречи» — зима, снег."};
constexpr PageText kJapaneseText = {"大きなページ", "喫茶店とその他", "次へ", "普通の段落の文章",
                                    "と<b>太字</b>と<i>斜体</i>の言葉：「また会いましょう」冬、雪。"};

// A page of about `bytes` bytes with CR LF line breaks: tables of links and
// pictures, scripts, style sheets, comments, character references and a few
// letters beyond ASCII, as a large generated site page has them. In a
// legacy encoding (by the name Qt's converters know it) the page's bytes
// are that encoding's, and head is put in its <head>.
QByteArray generatePage(qint64 bytes, const PageText& text = kGermanText, const char* encoding = nullptr,
                        QByteArrayView head = {}) {
    QStringEncoder encoder(encoding ? encoding : "UTF-8");
    const auto encoded = [&encoder, encoding](const QByteArray& utf8) {
        if (!encoding)
            return utf8;
        const QByteArray legacy = encoder(QString::fromUtf8(utf8));
        if (encoder.hasError())
            qFatal("the page does not encode in %s", encoding);
        return legacy;
    };
    QByteArray page;
    page.reserve(bytes + 4096);
    page += encoded("<!DOCTYPE html>\r\n<html><head>" + head.toByteArray() + "<title>" + text.title
                    + "</title>\r\n<style>\r\nbody { color: #000; background: white; }\r\n"
                      "td.c { font-family: \"Arial\", sans-serif; }\r\n</style>\r\n</head><body>\r\n");
    for (int i = 0; page.size() < bytes; ++i) {
        const QByteArray n = QByteArray::number(i);
        page += encoded("<table border=1 width=\"100%\"><tr><td class=\"c\">" + QByteArray(text.cell) + " " + n
                        + "</td>\r\n<td><a href=\"page" + n + ".html\" target=_top>" + text.link + "</a>"
                        + "<img src=\"pic" + n + ".gif\" width=32 height=32 alt='x'></td></tr></table>\r\n"
                        + "<p>" + text.paragraph + " " + n + " " + text.paragraphEnd + "</p>\r\n"
                        + "<script language=\"JavaScript\">\r\n<!--Hide Script\r\n"
                        + "function f" + n + "(a) { var x = a * 2 + 0x1F; alert(\"v\" + x); return 'ok'; }\r\n"
                        + "//End Script-->\r\n</script>\r\n"
                        + "<style>p.n" + n + " { color: red; margin: 2px } /* note */</style>\r\n"
                        + "<!-- a comment about row " + n + " -->\r\n");
    }
    page += "</body></html>\r\n";
    return page;
}

// The pages in legacy encodings that --legacy times, by name: their words,
// their encoding, whether they declare it, and what is timed.
struct LegacyPage {
    const char* name;
    const PageText& text;
    const char* encoding;
    bool declared;
    qint64 bytes;
    bool save; // else the open
    const char* measure;
};
const LegacyPage kLegacyPages[] = {
    {"windows-1251", kRussianText, "windows-1251", false, 20'000'000, false, "open (20 MB windows-1251, undeclared)"},
    {"windows-1251-1mb", kRussianText, "windows-1251", false, 1'000'000, false, "open (1 MB windows-1251, undeclared)"},
    {"windows-1251-declared", kRussianText, "windows-1251", true, 20'000'000, false,
     "open (20 MB windows-1251, declared)"},
    {"windows-1252-declared", kGermanText, "windows-1252", true, 100'000'000, true,
     "save (100 MB windows-1252, edited)"},
    {"shift_jis", kJapaneseText, "Shift_JIS", false, 20'000'000, false, "open (20 MB Shift_JIS, undeclared)"},
    {"shift_jis-declared", kJapaneseText, "Shift_JIS", true, 100'000'000, false, "open (100 MB Shift_JIS, declared)"},
    {"shift_jis-declared-edited", kJapaneseText, "Shift_JIS", true, 100'000'000, true,
     "save (100 MB Shift_JIS, edited)"},
};

QByteArray generateLegacyPage(const LegacyPage& page, qint64 bytes) {
    const QByteArray meta = "<meta charset=\"" + QByteArray(page.encoding) + "\">";
    return generatePage(bytes, page.text, page.encoding, page.declared ? QByteArrayView(meta) : QByteArrayView());
}

// A page of about `bytes` bytes on one line, as a minified page has it.
QByteArray generateOneLinePage(qint64 bytes) {
    QByteArray page = generatePage(bytes);
    page.replace("\r\n", " ");
    return page;
}

// A page of right-to-left prose, `lines` paragraphs of about `letters`
// letters each (180 by default), as an author of Arabic or Hebrew writes
// it: each paragraph on a line of its own, with a bold word and a link now
// and then. Vocalised prose has its vowel marks and points.
struct Prose {
    const char* name; // as the measures name it
    const char* lang;
    const char* text; // words, cycled through
};
constexpr Prose kProse[] = {
    {"Arabic", "ar",
     "كان يا ما كان في قديم الزمان مدينة صغيرة على شاطئ البحر يعيش فيها صياد فقير مع زوجته وأولاده الثلاثة "
     "وكان الصياد يخرج كل صباح إلى البحر ويعود في المساء بما رزقه الله من السمك فيبيع بعضه في السوق "
     "ويحمل الباقي إلى بيته حيث تنتظره زوجته على الباب وتسأله عن يومه وعن الريح والموج والطيور"},
    {"Hebrew", "he",
     "בראשית ברא אלהים את השמים ואת הארץ והארץ היתה תהו ובהו וחשך על פני תהום ורוח אלהים מרחפת על פני המים "
     "ויאמר אלהים יהי אור ויהי אור וירא אלהים את האור כי טוב ויבדל אלהים בין האור ובין החשך ויקרא אלהים "
     "לאור יום ולחשך קרא לילה ויהי ערב ויהי בקר יום אחד"},
};
constexpr Prose kVocalisedArabic = {
    "vocalised Arabic", "ar",
    "كَانَ يَا مَا كَانَ فِي قَدِيمِ الزَّمَانِ مَدِينَةٌ صَغِيرَةٌ عَلَى شَاطِئِ الْبَحْرِ يَعِيشُ فِيهَا صَيَّادٌ فَقِيرٌ "
    "مَعَ زَوْجَتِهِ وَأَوْلَادِهِ الثَّلَاثَةِ وَكَانَ الصَّيَّادُ يَخْرُجُ كُلَّ صَبَاحٍ إِلَى الْبَحْرِ وَيَعُودُ فِي "
    "الْمَسَاءِ بِمَا رَزَقَهُ اللَّهُ مِنَ السَّمَكِ فَيَبِيعُ بَعْضَهُ فِي السُّوقِ"};
constexpr Prose kVocalisedHebrew = {
    "vocalised Hebrew", "he",
    "בְּרֵאשִׁית בָּרָא אֱלֹהִים אֵת הַשָּׁמַיִם וְאֵת הָאָרֶץ וְהָאָרֶץ הָיְתָה תֹהוּ וָבֹהוּ וְחֹשֶׁךְ עַל פְּנֵי "
    "תְהוֹם וְרוּחַ אֱלֹהִים מְרַחֶפֶת עַל פְּנֵי הַמָּיִם וַיֹּאמֶר אֱלֹהִים יְהִי אוֹר וַיְהִי אוֹר וַיַּרְא "
    "אֱלֹהִים אֶת הָאוֹר כִּי טוֹב וַיַּבְדֵּל אֱלֹהִים בֵּין הָאוֹר וּבֵין הַחֹשֶׁךְ"};

QByteArray generateProse(const Prose& prose, int lines, int letters = 180) {
    const QStringList words = QString::fromUtf8(prose.text).split(QLatin1Char(' '));
    QString page = QStringLiteral("<!DOCTYPE html>\r\n<html lang=\"%1\" dir=\"rtl\"><head><meta charset=\"utf-8\">"
                                  "<title>%2</title></head><body>\r\n")
                       .arg(QLatin1String(prose.lang), words.mid(0, 3).join(QLatin1Char(' ')));
    qsizetype w = 0;
    for (int i = 0; i < lines; ++i) {
        QString paragraph = QStringLiteral("<p>");
        for (int n = 0; paragraph.size() < letters; ++n, ++w) {
            const QString& word = words[w % words.size()];
            paragraph += n == 5 ? QStringLiteral("<b>%1</b> ").arg(word)
                         : n == 12 ? QStringLiteral("<a href=\"p%1.html\">%2</a> ").arg(i).arg(word)
                                   : word + QLatin1Char(' ');
        }
        page += paragraph.trimmed() + QStringLiteral("</p>\r\n");
    }
    page += QStringLiteral("</body></html>\r\n");
    return page.toUtf8();
}

// About `bytes` bytes of right-to-left prose in a single paragraph, as a
// page pasted without line breaks has it.
QByteArray generateProseLine(const Prose& prose, qint64 bytes) {
    const QByteArray words = QByteArray(prose.text) + ' ';
    QByteArray line = "<p>";
    while (line.size() < bytes)
        line += words;
    return "<!DOCTYPE html>\r\n<html dir=\"rtl\"><body>\r\n" + line.trimmed() + "</p>\r\n</body></html>\r\n";
}

// ---- timing ----

using bench::msSince;
using bench::untilIdle;

// The process's processor time, all its threads, in ms.
double cpuMs() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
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
        untilIdle();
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
    // The caret at offset, as a click would put it there, its line in the
    // middle of the window, the editor with the focus; all of it painted.
    void placeCaret(long offset) {
        sci(Sci::SCI_GOTOPOS, static_cast<unsigned long>(offset));
        sci(Sci::SCI_VERTICALCENTRECARET);
        editor().setFocus();
        untilIdle();
    }
    // A key typed, until the editor has painted and nothing is left to do.
    // Never inlined, so that a profiler can pick it out.
    Q_NEVER_INLINE double key(char c) {
        QElapsedTimer t;
        t.start();
        QTest::keyClick(&editor(), c);
        untilIdle();
        return msSince(t);
    }
    Q_NEVER_INLINE double key(Qt::Key k) {
        QElapsedTimer t;
        t.start();
        QTest::keyClick(&editor(), k);
        untilIdle();
        return msSince(t);
    }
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

// Stock reads and writes a page in a legacy encoding it is told, through
// Qt's own converters; else as UTF-8.
class Stock : public Contender {
public:
    explicit Stock(bool folding = true, QByteArray encoding = {}) : encoding_(std::move(encoding)) {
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
        if (encoding_.isEmpty()) {
            sci_.setText(QString::fromUtf8(file.readAll()));
        } else {
            QStringDecoder decoder(encoding_.constData());
            sci_.setText(decoder(file.readAll()));
        }
    }
    // The control's text as UTF-8 or in its legacy encoding, written as it is.
    void save(const QString& path) override {
        QStringEncoder encoder(encoding_.isEmpty() ? "UTF-8" : encoding_.constData());
        const QByteArray bytes = encoder(sci_.text());
        QSaveFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
            qFatal("cannot save %s", qPrintable(path));
    }

private:
    QsciScintilla sci_;
    QsciLexerHTML lexer_;
    QByteArray encoding_;
};

std::unique_ptr<Contender> make(bool ours, bool folding = true, const QByteArray& stockEncoding = {}) {
    std::unique_ptr<Contender> c;
    if (ours)
        c = std::make_unique<Ours>();
    else
        c = std::make_unique<Stock>(folding, stockEncoding);
    c->show();
    return c;
}

// Counts the paints of the editor's text area, and the smallest of them.
class PaintCounter : public QObject {
public:
    int paints = 0;
    int leastHeight = INT_MAX;
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            ++paints;
            leastHeight = std::min(leastHeight, static_cast<QPaintEvent*>(event)->rect().height());
        }
        return false;
    }
};

// A child's measures, one "name value" line each; the end of a child
// that printed them, its teardown left to the system.
void report(const char* measure, double value) {
    std::printf("%s %.3f\n", measure, value);
    std::fflush(stdout);
}

[[noreturn]] void endChild() {
    std::_Exit(0);
}

// The median time of `keys` keys typed at offset.
double keystrokesAt(Contender& c, long offset, int keys) {
    c.placeCaret(offset);
    std::vector<double> times;
    for (int i = 0; i < keys; ++i)
        times.push_back(c.key(char('a' + i % 26)));
    return bench::median(times);
}

// One side's round, in a process of its own: the page opened, styled,
// typed in at its start, middle and end, "<!--" typed, and saved.
int roundChild(bool ours, const QString& page, const QString& saved) {
    QElapsedTimer t;
    auto c = make(ours);
    t.start();
    c->open(page);
    untilIdle();
    report("open", msSince(t));
    t.start();
    c->editor().viewport()->repaint();
    report("first-screen", msSince(t));
    t.start();
    c->styleAll();
    report("whole-page-style", msSince(t));

    // Keystrokes at 0.1 %, 50 % and 99.9 % of the page.
    const long length = c->sci(Sci::SCI_GETLENGTH);
    const char* names[3] = {"keystroke-start", "keystroke-middle", "keystroke-end"};
    const double at[3] = {0.001, 0.5, 0.999};
    for (int i = 0; i < 3; ++i)
        report(names[i], keystrokesAt(*c, long(double(length) * at[i]), 20));

    // Keystrokes in the middle of the page, each shown before the next.
    c->placeCaret(c->sci(Sci::SCI_POSITIONFROMLINE, c->sci(Sci::SCI_GETLINECOUNT) / 2));
    t.start();
    for (int i = 0; i < 200; ++i) {
        QTest::keyClick(&c->editor(), char('a' + i % 26));
        untilIdle();
    }
    report("200-keystrokes", msSince(t));

    // "<!--" on the third line makes the rest of the window a comment.
    c->sci(Sci::SCI_GOTOLINE, 2);
    c->sci(Sci::SCI_SETFIRSTVISIBLELINE, 0);
    c->editor().setFocus();
    untilIdle();
    PaintCounter counter;
    c->editor().viewport()->installEventFilter(&counter);
    t.start();
    for (const char key : {'<', '!', '-', '-'}) {
        counter.paints = 0;
        QTest::keyClick(&c->editor(), key);
        untilIdle();
    }
    // A window left inconsistent with nothing pending gets more paints, as
    // the next caret blink would give it.
    for (int i = 0; i < 10 && !c->windowStyled(); ++i) {
        c->editor().viewport()->update();
        untilIdle();
    }
    report("comment", msSince(t));
    report("comment-paints", c->windowStyled() ? counter.paints : 99);
    c->editor().viewport()->removeEventFilter(&counter);

    t.start();
    c->save(saved);
    untilIdle();
    report("save", msSince(t));

    // The stock lexer without folding, which ours does not do.
    if (!ours) {
        c.reset();
        c = make(false, false);
        c->open(page);
        untilIdle();
        t.start();
        c->styleAll();
        report("whole-page-style-no-folding", msSince(t));
    }
    endChild();
}

// Memory, in a process of its own: a fresh editor opens, styles and saves
// the page.
int memoryChild(bool ours, const QString& page, const QString& saved) {
    QElapsedTimer t;
    untilIdle();
    resetPeakMemory();
    const double base = statusMb("VmRSS:");
    auto c = make(ours);
    t.start();
    c->open(page);
    c->styleAll();
    untilIdle();
    report("open-and-style", msSince(t));
    c->save(saved);
    report("memory", statusMb("VmHWM:") - base);
    endChild();
}

// The first key typed after an open, in a process of its own, so that no
// earlier round has left memory or indexes behind: a fresh window opens
// the page and paints its first screen, the caret goes to `at` of the page
// (its middle, as a click would put it there, or 99.9 %, as a jump to its
// end would), and the key is timed until it is painted and nothing is left
// to do.
int firstKeystrokeChild(bool ours, const QString& page, double at, const char* measure) {
    auto c = make(ours);
    c->open(page);
    untilIdle();
    c->placeCaret(long(double(c->sci(Sci::SCI_GETLENGTH)) * at));
    report(measure, c->key('a'));
    endChild();
}

// Ctrl+End in a page just opened, in a process of its own: a fresh window
// opens the page and paints its first screen, the editor has the focus,
// and the key is timed until the end of the page is painted and nothing
// is left to do. Never inlined, so that a profiler can pick it out.
Q_NEVER_INLINE double jumpToEnd(Contender& c) {
    QElapsedTimer t;
    t.start();
    QTest::keyClick(&c.editor(), Qt::Key_End, Qt::ControlModifier);
    untilIdle();
    return msSince(t);
}

int jumpToEndChild(bool ours, const QString& page) {
    auto c = make(ours);
    c->open(page);
    untilIdle();
    c->editor().setFocus();
    untilIdle();
    const double ms = jumpToEnd(*c);
    if (c->sci(Sci::SCI_GETCURRENTPOS) != c->sci(Sci::SCI_GETLENGTH))
        qFatal("Ctrl+End did not reach the end of the page");
    report("jump-to-end", ms);
    endChild();
}

// A generated page on one line, in a process of its own: opened in a
// fresh window until its first screen is painted.
int oneLineOpenChild(bool ours, const QString& oneLine) {
    auto c = make(ours);
    QElapsedTimer t;
    t.start();
    c->open(oneLine);
    untilIdle();
    report("one-line-open", msSince(t));
    endChild();
}

// The editor's text as UTF-8, which must be the file's bytes as the
// encoding reads them: a side that shows another text ends the benchmark.
void checkShows(Contender& c, const QByteArray& bytes, const char* encoding, const char* what) {
    const auto* text = reinterpret_cast<const char*>(c.sci(Sci::SCI_GETCHARACTERPOINTER));
    QStringDecoder decoder(encoding);
    if (QByteArrayView(text, c.sci(Sci::SCI_GETLENGTH)) != QString(decoder(bytes)).toUtf8())
        qFatal("%s: the editor does not show the page as %s reads it", what, encoding);
}

QByteArray fileBytes(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("cannot read %s", qPrintable(path));
    return file.readAll();
}

// A page in a legacy encoding opened in a fresh window, in a process of its
// own, until its first screen is painted: the time and the processor time
// it took; then the text the editor shows is checked.
int legacyOpenChild(bool ours, const QString& page, const QByteArray& encoding) {
    auto c = make(ours, true, encoding);
    QElapsedTimer t;
    const double cpu = cpuMs();
    t.start();
    c->open(page);
    untilIdle();
    report("legacy-open", msSince(t));
    report("legacy-open-cpu", cpuMs() - cpu);
    checkShows(*c, fileBytes(page), encoding.constData(), "open");
    endChild();
}

// A page in a legacy encoding opened, a few keys typed in its middle, and
// saved, in a process of its own: the save's time and the processor time it
// took; then the saved file is
// checked, which must read in the encoding as the editor shows the text.
int legacySaveChild(bool ours, const QString& page, const QByteArray& encoding, const QString& saved) {
    auto c = make(ours, true, encoding);
    c->open(page);
    untilIdle();
    c->placeCaret(c->sci(Sci::SCI_GETLENGTH) / 2);
    for (const char key : {'e', 'd', 'i', 't'})
        c->key(key);
    QElapsedTimer t;
    const double cpu = cpuMs();
    t.start();
    c->save(saved);
    untilIdle();
    report("legacy-save", msSince(t));
    report("legacy-save-cpu", cpuMs() - cpu);
    checkShows(*c, fileBytes(saved), encoding.constData(), "save");
    endChild();
}

// Keys typed in a row in the middle of a page's longest line, in a process
// of its own, each timed until painted and nothing is left to do: the
// slowest and the median; the first click, the caret put in the middle of
// the line (with its first screen painted, after the open) as a click
// puts it, timed the same way; and what the page cost in memory, the
// resident memory at its peak from its open to the last key over what the
// process held with its window shown.
int longLineChild(bool ours, const QString& page, int keys) {
    auto c = make(ours);
    untilIdle();
    resetPeakMemory();
    const double base = statusMb("VmRSS:");
    c->open(page);
    untilIdle();
    long longest = 0;
    for (long line = 0, lines = c->sci(Sci::SCI_GETLINECOUNT); line < lines; ++line)
        if (c->sci(Sci::SCI_LINELENGTH, static_cast<unsigned long>(line))
            > c->sci(Sci::SCI_LINELENGTH, static_cast<unsigned long>(longest)))
            longest = line;
    QElapsedTimer t;
    t.start();
    c->placeCaret(c->sci(Sci::SCI_POSITIONFROMLINE, static_cast<unsigned long>(longest))
                  + c->sci(Sci::SCI_LINELENGTH, static_cast<unsigned long>(longest)) / 2);
    report("click", msSince(t));
    std::vector<double> times;
    for (int i = 0; i < keys; ++i)
        times.push_back(c->key(char('a' + i % 26)));
    report("slowest", *std::max_element(times.begin(), times.end()));
    report("median", bench::median(times));
    report("memory", statusMb("VmHWM:") - base);
    endChild();
}

// The page opened in an editor whose text area is 1600 by 1000 pixels,
// styled whole (or as far as the editor styles it for its window) and
// painted.
void openInLargeArea(Contender& c, const QString& page, bool styleAll = true) {
    const QSize area(1600, 1000);
    QWidget& viewport = *c.editor().viewport();
    c.open(page);
    if (styleAll)
        c.styleAll();
    untilIdle();
    // Scroll bars come and go with the size.
    for (int i = 0; i < 3 && viewport.size() != area; ++i) {
        c.window().resize(c.window().size() + area - viewport.size());
        untilIdle();
    }
    if (viewport.size() != area)
        qFatal("the editor's text area is %dx%d, not %dx%d", viewport.width(), viewport.height(), area.width(),
               area.height());
}

// The text area painted again whole, 20 times, the median: the first
// paints, which lay the lines out, not counted.
double repaintedWhole(QWidget& viewport) {
    std::vector<double> times;
    for (int i = 0; i < 23; ++i) {
        QElapsedTimer t;
        t.start();
        viewport.repaint();
        if (i >= 3)
            times.push_back(msSince(t));
    }
    return bench::median(times);
}

// A screen of right-to-left prose repainted whole, in a process of its
// own, again and again, the median; then a wheel's step of three lines,
// down and up in turn, until it is painted and nothing is left to do.
int repaintChild(bool ours, const QString& page) {
    auto c = make(ours);
    QWidget& viewport = *c->editor().viewport();
    openInLargeArea(*c, page);
    report("repaint", repaintedWhole(viewport));
    std::vector<double> times;
    // Three lines a notch: the desktop's default, which both sides keep.
    QApplication::setWheelScrollLines(3);
    const QPointF middle = QRectF(viewport.rect()).center();
    for (int i = 0; i < 21; ++i) {
        const long top = c->sci(Sci::SCI_GETFIRSTVISIBLELINE);
        QWheelEvent wheel(middle, viewport.mapToGlobal(middle), QPoint(), QPoint(0, i % 2 == 0 ? -120 : 120),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QElapsedTimer t;
        t.start();
        QApplication::sendEvent(&viewport, &wheel);
        untilIdle();
        const double ms = msSince(t);
        if (c->sci(Sci::SCI_GETFIRSTVISIBLELINE) != top + (i % 2 == 0 ? 3 : -3))
            qFatal("a wheel's notch scrolled from line %ld to %ld", top, c->sci(Sci::SCI_GETFIRSTVISIBLELINE));
        if (i > 0) // the first lays out the lines it brings in
            times.push_back(ms);
    }
    report("wheel", bench::median(times));
    endChild();
}

// A screen of right-to-left prose with Word Wrap on, repainted whole again
// and again in a process of its own, the median.
int wrappedRepaintChild(bool ours, const QString& page) {
    auto c = make(ours);
    QWidget& viewport = *c->editor().viewport();
    openInLargeArea(*c, page);
    c->editor().setWrapMode(QsciScintilla::WrapWord);
    untilIdle();
    // Stock measures a stretch that begins right-to-left as if it had no
    // width, so its lines never reach the edge.
    const long top = c->sci(Sci::SCI_DOCLINEFROMVISIBLE, c->sci(Sci::SCI_GETFIRSTVISIBLELINE));
    if (c->isOurs() && c->sci(Sci::SCI_WRAPCOUNT, static_cast<unsigned long>(top + 2)) < 2)
        qFatal("the lines are not wrapped");
    report("repaint-wrapped", repaintedWhole(viewport));
    endChild();
}

// Page Down from the top of a long page of right-to-left prose, the page
// opened as the author opens it (styled as far as its window shows): each
// page new text, never shown, styled or laid out before, each key timed
// until painted and nothing is left to do; the median of 20.
int pageDownChild(bool ours, const QString& page) {
    auto c = make(ours);
    openInLargeArea(*c, page, false);
    c->placeCaret(0);
    std::vector<double> times;
    for (int i = 0; i < 21; ++i) {
        const long top = c->sci(Sci::SCI_GETFIRSTVISIBLELINE);
        const double ms = c->key(Qt::Key_PageDown);
        if (c->sci(Sci::SCI_GETFIRSTVISIBLELINE) < top + c->sci(Sci::SCI_LINESONSCREEN) - 1)
            qFatal("Page Down went from line %ld to %ld", top, c->sci(Sci::SCI_GETFIRSTVISIBLELINE));
        if (i > 0) // the first after the open
            times.push_back(ms);
    }
    report("page-down", bench::median(times));
    endChild();
}

// This thread's processor time, in ms.
double threadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// The caret's own blink in a long wrapped line of right-to-left prose:
// the page opened in the large text area with Word Wrap on, the caret put
// in the middle of the line, and the control left to blink it, every 100
// ms. A blink repaints what the control has it repaint (ours: the caret's
// line, every row it is wrapped into, the whole text area here): the
// processor time the window's thread spends a blink, over 20 blinks after
// the first, all of it, from the control's timer to the end of the paint.
int blinkChild(bool ours, const QString& page) {
    auto c = make(ours);
    QWidget& viewport = *c->editor().viewport();
    openInLargeArea(*c, page);
    c->editor().setWrapMode(QsciScintilla::WrapWord);
    untilIdle();
    c->placeCaret(c->sci(Sci::SCI_GETLENGTH) / 2);
    const long caret = c->sci(Sci::SCI_GETCURRENTPOS);
    const long line = c->sci(Sci::SCI_LINEFROMPOSITION, static_cast<unsigned long>(caret));
    // Stock measures a stretch that begins right-to-left as if it had no
    // width, so its line never reaches the edge: it shows one row.
    if (c->isOurs() && c->sci(Sci::SCI_WRAPCOUNT, static_cast<unsigned long>(line)) < 10)
        qFatal("the long line is not wrapped");
    // The caret's row in the middle of the text area.
    const long height = c->sci(Sci::SCI_TEXTHEIGHT, 0);
    const long caretRow = c->sci(Sci::SCI_GETFIRSTVISIBLELINE) + c->sci(Sci::SCI_POINTYFROMPOSITION, 0, caret) / height;
    c->sci(Sci::SCI_SETFIRSTVISIBLELINE, static_cast<unsigned long>(std::max(0L, caretRow - c->sci(Sci::SCI_LINESONSCREEN) / 2)));
    c->sci(Sci::SCI_SETCARETPERIOD, 100);
    c->window().activateWindow();
    if (!QTest::qWaitForWindowActive(&c->window()))
        qFatal("the editor's window is not active");
    c->editor().setFocus();
    untilIdle();
    PaintCounter counter;
    viewport.installEventFilter(&counter);
    QElapsedTimer waited;
    waited.start();
    // Waits for events (the blink's timer comes every 100 ms) and spends
    // nothing meanwhile.
    auto blinks = [&](int n) {
        while (counter.paints < n) {
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
            if (waited.elapsed() > 60000)
                qFatal("the caret blinked %d times in a minute", counter.paints);
        }
    };
    blinks(1);
    counter.leastHeight = INT_MAX;
    const int first = counter.paints;
    const double cpu = threadCpuMs();
    blinks(first + 20);
    const double ms = (threadCpuMs() - cpu) / (counter.paints - first);
    if (c->isOurs() && counter.leastHeight < viewport.height() / 2)
        qFatal("a blink repainted %d rows of pixels, not the line's", counter.leastHeight);
    report("blink", ms);
    endChild();
}

// A file of the run's own, in its temporary folder.
QString writeIn(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes) {
    const QString path = dir.filePath(name);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || !file.write(bytes) || !file.commit())
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

QString side(bool ours) {
    return ours ? QStringLiteral("ours") : QStringLiteral("stock");
}

// Runs a child and adds the measures it printed to what each measure has.
void runChild(const QStringList& arguments, bool ours, std::map<QByteArray, bench::Rounds>& measures) {
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(), arguments);
    if (!child.waitForFinished(-1) || child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0)
        qFatal("%s failed: %s", qPrintable(arguments.join(QLatin1Char(' '))), child.readAllStandardError().constData());
    for (const QByteArray& line : child.readAllStandardOutput().split('\n')) {
        const QList<QByteArray> words = line.simplified().split(' ');
        if (words.size() == 2)
            measures[words[0]].add(ours, words[1].toDouble());
    }
}

// The right-to-left measures' pages, written into a folder, and what each
// measure took over the rounds.
class RightToLeftRuns {
public:
    explicit RightToLeftRuns(const QTemporaryDir& dir) {
        for (const Prose& p : kProse)
            screens_.push_back({writeIn(dir, QString::fromLatin1(p.lang) + QStringLiteral(".html"), generateProse(p, 200)),
                                QLatin1String(p.name), {}});
        // Paragraphs of some 600 letters, three or four rows each.
        for (const Prose& p : {kVocalisedArabic, kProse[1], kVocalisedHebrew})
            wrapped_.push_back({writeIn(dir, QString::fromLatin1(p.name).replace(QLatin1Char(' '), QLatin1Char('-'))
                                                 + QStringLiteral("-wrapped.html"),
                                        generateProse(p, 200, 600)),
                                QLatin1String(p.name), {}});
        pages_ = writeIn(dir, QStringLiteral("he-long.html"), generateProse(kProse[1], 2000));
        line_ = writeIn(dir, QStringLiteral("ar-line.html"), generateProseLine(kProse[0], 60000));
    }

    // One round of one side.
    void run(bool ours) {
        for (Page& screen : screens_)
            runChild({QStringLiteral("--repaint-child"), side(ours), screen.path}, ours, screen.measures);
        for (Page& screen : wrapped_)
            runChild({QStringLiteral("--wrapped-repaint-child"), side(ours), screen.path}, ours, screen.measures);
        runChild({QStringLiteral("--page-down-child"), side(ours), pages_}, ours, others_);
        runChild({QStringLiteral("--blink-child"), side(ours), line_}, ours, others_);
    }

    void print() {
        for (Page& screen : screens_) {
            screen.measures["repaint"].print(qPrintable(QStringLiteral("repaint (a screen of %1 prose)").arg(screen.name)));
            screen.measures["wheel"].print(
                qPrintable(QStringLiteral("wheel step of three lines (%1 prose)").arg(screen.name)));
        }
        for (Page& screen : wrapped_)
            screen.measures["repaint-wrapped"].print(
                qPrintable(QStringLiteral("repaint, Word Wrap on (a screen of %1 prose)").arg(screen.name)));
        others_["page-down"].print("page down to new text (Hebrew prose)");
        others_["blink"].print("caret blink, whole text area (a 60 KB wrapped Arabic line)");
    }

private:
    struct Page {
        QString path;
        QLatin1String name;
        std::map<QByteArray, bench::Rounds> measures;
    };
    std::vector<Page> screens_, wrapped_;
    QString pages_, line_;
    std::map<QByteArray, bench::Rounds> others_;
};

// The right-to-left measures alone.
int benchRepaint(int rounds) {
    QTemporaryDir dir;
    std::printf("platform %s, each measure over %d processes of each side\n",
                qPrintable(QGuiApplication::platformName()), rounds);
    bench::printLoad("at the start");
    RightToLeftRuns rightToLeft(dir);
    for (int i = 0; i < rounds; ++i)
        for (const bool ours : {i % 2 == 0, i % 2 != 0})
            rightToLeft.run(ours);
    rightToLeft.print();
    bench::printLoad("at the end");
    return 0;
}

int benchPage(const QString& page, int rounds) {
    QTemporaryDir dir;
    const QString saved = dir.filePath(QStringLiteral("saved.html"));
    std::printf("page: %s, %lld bytes, platform %s, each measure over %d processes of each side\n", qPrintable(page),
                QFileInfo(page).size(), qPrintable(QGuiApplication::platformName()), rounds);
    bench::printLoad("at the start");
    std::map<QByteArray, bench::Rounds> m;
    RightToLeftRuns rightToLeft(dir);
    for (int i = 0; i < rounds; ++i) {
        // Who goes first changes from round to round.
        for (const bool ours : {i % 2 == 0, i % 2 != 0}) {
            runChild({QStringLiteral("--round-child"), side(ours), page, saved}, ours, m);
            runChild({QStringLiteral("--memory-child"), side(ours), page, saved}, ours, m);
            runChild({QStringLiteral("--first-keystroke-child"), side(ours), page}, ours, m);
            runChild({QStringLiteral("--keystroke-after-jump-child"), side(ours), page}, ours, m);
            runChild({QStringLiteral("--jump-to-end-child"), side(ours), page}, ours, m);
            rightToLeft.run(ours);
        }
    }
    m["whole-page-style-no-folding"].ours = m["whole-page-style"].ours;
    const std::pair<const char*, const char*> lines[] = {
        {"open", "open"},
        {"first-screen", "first screen"},
        {"whole-page-style", "whole-page style"},
        {"whole-page-style-no-folding", "whole-page style (stock, no folding)"},
        {"open-and-style", "open and whole-page style"},
        {"200-keystrokes", "200 keystrokes"},
        {"keystroke-start", "keystroke at start"},
        {"keystroke-middle", "keystroke at middle"},
        {"keystroke-end", "keystroke at end"},
        {"first-keystroke", "first keystroke after open"},
        {"comment", "<!-- consistent"}};
    for (const auto& [key, name] : lines)
        m[key].print(name);
    const long mb = std::lround(double(QFileInfo(page).size()) / 1e6);
    // The page after the round's keys, saved through each side's own path.
    m["save"].print(qPrintable(QStringLiteral("save (%1 MB, edited)").arg(mb)));
    m["keystroke-after-jump"].print(
        qPrintable(QStringLiteral("keystroke after a jump to 99.9 % (%1 MB, first)").arg(mb)));
    m["jump-to-end"].print(qPrintable(QStringLiteral("jump to the end (%1 MB)").arg(mb)));
    m["comment-paints"].print("<!-- paints", "paints");
    m["memory"].print("peak memory", "MB");
    rightToLeft.print();
    bench::printLoad("at the end");
    return 0;
}

// Long lines of 0.5, 2 and 5 MB, each side in processes of its own, the
// two taking turns, under an X server (the offscreen platform does not lay
// text out as a real one does): a page on one line opened until its first
// screen is painted; keys typed in a row in the middle of that line, and in
// the middle of a page of a megabyte of ordinary lines with that line in
// its middle; the resident memory at its peak in the first.
int benchLongLines(int rounds, int keys) {
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        qFatal("--long-lines runs under an X server (DISPLAY set, QT_QPA_PLATFORM unset or xcb), "
               "for instance: xvfb-run -a -s \"-screen 0 1280x1024x24\" editor_bench --long-lines");
    QTemporaryDir dir;
    std::printf("long lines: %d keys in a row in each of %d processes of each side, platform %s\n", keys, rounds,
                qPrintable(QGuiApplication::platformName()));
    bench::printLoad("at the start");
    const auto write = [&dir](const QString& name, const QByteArray& bytes) { return writeIn(dir, name, bytes); };
    const QByteArray ordinary = generatePage(1'000'000);
    const qsizetype middle = ordinary.indexOf("\r\n", ordinary.size() / 2) + 2;
    for (const double megabytes : {0.5, 2.0, 5.0}) {
        const QByteArray line = generateOneLinePage(qint64(megabytes * 1e6));
        const QString oneLine = write(QStringLiteral("line-%1.html").arg(megabytes), line);
        const QString inPage = write(QStringLiteral("page-%1.html").arg(megabytes),
                                     ordinary.left(middle) + line + "\r\n" + ordinary.mid(middle));
        std::map<QByteArray, bench::Rounds> alone, within;
        for (int i = 0; i < rounds; ++i)
            for (const bool ours : {i % 2 == 0, i % 2 != 0}) {
                runChild({QStringLiteral("--one-line-open-child"), side(ours), oneLine}, ours, alone);
                runChild({QStringLiteral("--long-line-child"), side(ours), oneLine, QString::number(keys)}, ours, alone);
                runChild({QStringLiteral("--long-line-child"), side(ours), inPage, QString::number(keys)}, ours, within);
            }
        const QString mb = QString::number(megabytes);
        auto print = [](bench::Rounds& r, const QString& name, const char* unit = "ms") {
            r.print(qPrintable(name), unit);
        };
        print(alone["one-line-open"], QStringLiteral("open a one-line page (%1 MB)").arg(mb));
        print(alone["slowest"], QStringLiteral("keystroke in a %1 MB line (slowest of %2)").arg(mb).arg(keys));
        print(alone["median"], QStringLiteral("keystroke in a %1 MB line (median of %2)").arg(mb).arg(keys));
        print(within["slowest"],
              QStringLiteral("keystroke in a %1 MB line of a 1 MB page (slowest of %2)").arg(mb).arg(keys));
        print(within["click"], QStringLiteral("first click into a %1 MB line of a 1 MB page").arg(mb));
        print(alone["memory"], QStringLiteral("peak memory (one-line page, %1 MB)").arg(mb), "MB");
        print(within["memory"], QStringLiteral("peak memory (%1 MB line in a 1 MB page)").arg(mb), "MB");
    }
    bench::printLoad("at the end");
    return 0;
}

// Pages in legacy encodings, each side in processes of its own, the two
// taking turns: the open of a 20 MB windows-1251 page that declares
// nothing, of a 1 MB one, and of the same 20 MB page that declares it, and
// the save of an edited
// 100 MB windows-1252 page that declares it.
int benchLegacy(int rounds) {
    QTemporaryDir dir;
    std::printf("legacy pages: each measure over %d processes of each side, platform %s\n", rounds,
                qPrintable(QGuiApplication::platformName()));
    bench::printLoad("at the start");
    const QString saved = dir.filePath(QStringLiteral("saved.html"));
    for (const LegacyPage& each : kLegacyPages) {
        const QString page =
            writeIn(dir, QLatin1String(each.name) + QStringLiteral(".html"), generateLegacyPage(each, each.bytes));
        const QString encoding = QLatin1String(each.encoding);
        std::map<QByteArray, bench::Rounds> m;
        for (int i = 0; i < rounds; ++i)
            for (const bool ours : {i % 2 == 0, i % 2 != 0}) {
                if (each.save)
                    runChild({QStringLiteral("--legacy-save-child"), side(ours), page, encoding, saved}, ours, m);
                else
                    runChild({QStringLiteral("--legacy-open-child"), side(ours), page, encoding}, ours, m);
            }
        const QByteArray measure = each.save ? "legacy-save" : "legacy-open";
        m[measure].print(each.measure);
        m[measure + "-cpu"].print(qPrintable(QStringLiteral("%1, processor time").arg(QLatin1String(each.measure))));
    }
    bench::printLoad("at the end");
    return 0;
}

// ---- start-up ----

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

// The program's start (editor_bench_start, which links what the program
// links) against a program of its own that shows a window holding the
// stock control (editor_bench_window), both beside this one, each started
// anew: from the start of the process to its first paint, and to the main
// window complete and idle (the stock window is complete when it paints).
int benchStartup(const QString& self, int rounds) {
    const QDir here = QFileInfo(self).dir();
    const QString program = here.filePath(QStringLiteral("editor_bench_start"));
    const QString minimalWindow = here.filePath(QStringLiteral("editor_bench_window"));
    QTemporaryDir home;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* var : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_RUNTIME_DIR"}) {
        const QString dir = home.filePath(QLatin1String(var));
        QDir().mkpath(dir);
        QFile::setPermissions(dir, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        env.insert(QLatin1String(var), dir);
    }
    // Each start begins as after an instance that ended as it should: the
    // lock and the socket that a start ended at once leaves behind go.
    const QDir runtime(env.value(QStringLiteral("XDG_RUNTIME_DIR")));
    const auto startOurs = [&](const QString& measure, const QByteArray& says) {
        const double ms = timeChild(program, {measure}, env, says);
        for (const QString& left : runtime.entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot))
            QFile::remove(runtime.filePath(left));
        return ms;
    };
    std::printf("start-up to the main window, %d runs of each\n", rounds);
    bench::printLoad("at the start");
    bench::Rounds firstPaint, complete;
    // One run of each first, not counted: it fills the file system's caches.
    for (int i = -1; i < rounds; ++i) {
        for (const bool ours : {i % 2 == 0, i % 2 != 0}) {
            if (ours) {
                const double painted = startOurs(QStringLiteral("--first-paint"), "shown");
                const double whole = startOurs(QStringLiteral("--complete"), "complete");
                if (i >= 0) {
                    firstPaint.add(true, painted);
                    complete.add(true, whole - startup::kSplashHoldMs);
                }
            } else {
                const double painted = timeChild(minimalWindow, {}, env, "shown");
                if (i >= 0) {
                    firstPaint.add(false, painted);
                    complete.add(false, painted);
                }
            }
        }
    }
    firstPaint.print("start-up");
    complete.print("start-up complete");
    std::printf("splash hold (designed, left out of start-up complete): %d ms\n", startup::kSplashHoldMs);
    bench::printLoad("at the end");
    return 0;
}

int usage() {
    std::fputs("usage: editor_bench [--rounds N] PAGE\n"
               "       editor_bench [--rounds N] --startup\n"
               "       editor_bench [--rounds N] [--keys K] --long-lines     (under an X server)\n"
               "       editor_bench [--rounds N] --legacy\n"
               "       editor_bench [--rounds N] --repaint\n"
               "       editor_bench --generate MEGABYTES FILE [one-line | windows-1251 | windows-1251-declared |\n"
               "                                               windows-1252-declared]\n",
               stderr);
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    QStringList args;
    for (int i = 1; i < argc; ++i)
        args.append(QString::fromLocal8Bit(argv[i]));
    if ((args.size() == 3 || args.size() == 4) && args[0] == QLatin1String("--generate")) {
        bool ok = false;
        const double mb = args[1].toDouble(&ok);
        const qint64 bytes = qint64(mb * 1e6);
        const QString kind = args.value(3);
        const auto* legacy = std::find_if(std::begin(kLegacyPages), std::end(kLegacyPages),
                                          [&kind](const LegacyPage& p) { return kind == QLatin1String(p.name); });
        if (!ok || mb <= 0 || (!kind.isEmpty() && kind != QLatin1String("one-line") && legacy == std::end(kLegacyPages)))
            return usage();
        QSaveFile file(args[2]);
        const QByteArray page = kind.isEmpty()                      ? generatePage(bytes)
                                : kind == QLatin1String("one-line") ? generateOneLinePage(bytes)
                                                                    : generateLegacyPage(*legacy, bytes);
        if (!file.open(QIODevice::WriteOnly) || !file.write(page) || !file.commit())
            return usage();
        return 0;
    }
    int rounds = 3;
    int keys = 30;
    for (;;) {
        if (args.size() >= 2 && args[0] == QLatin1String("--rounds"))
            rounds = std::max(1, args[1].toInt());
        else if (args.size() >= 2 && args[0] == QLatin1String("--keys"))
            keys = std::max(1, args[1].toInt());
        else
            break;
        args = args.mid(2);
    }
    // Children: a side, then a page (and where to save it, or how many keys).
    const QStringList children2 = {QStringLiteral("--first-keystroke-child"),
                                   QStringLiteral("--keystroke-after-jump-child"), QStringLiteral("--jump-to-end-child"),
                                   QStringLiteral("--one-line-open-child"), QStringLiteral("--repaint-child"),
                                   QStringLiteral("--wrapped-repaint-child"), QStringLiteral("--page-down-child"),
                                   QStringLiteral("--blink-child")};
    const QStringList children3 = {QStringLiteral("--round-child"), QStringLiteral("--memory-child"),
                                   QStringLiteral("--long-line-child"), QStringLiteral("--legacy-open-child")};
    const QStringList children4 = {QStringLiteral("--legacy-save-child")};
    const bool child = (args.size() == 3 && children2.contains(args[0])) || (args.size() == 4 && children3.contains(args[0]))
                       || (args.size() == 5 && children4.contains(args[0]));
    if (args.size() != 1 && !child)
        return usage();
    // The main window's settings go to a folder of its own, not the user's;
    // children, which end without tearing down, use their parent's.
    std::optional<QTemporaryDir> config;
    if (!child && args[0] != QLatin1String("--startup")) {
        config.emplace();
        qputenv("XDG_CONFIG_HOME", config->path().toLocal8Bit());
    }
    QApplication app(argc, argv);
    if (child) {
        const bool ours = args[1] == QLatin1String("ours");
        if (args[0] == QLatin1String("--first-keystroke-child"))
            return firstKeystrokeChild(ours, args[2], 0.5, "first-keystroke");
        if (args[0] == QLatin1String("--keystroke-after-jump-child"))
            return firstKeystrokeChild(ours, args[2], 0.999, "keystroke-after-jump");
        if (args[0] == QLatin1String("--one-line-open-child"))
            return oneLineOpenChild(ours, args[2]);
        if (args[0] == QLatin1String("--repaint-child"))
            return repaintChild(ours, args[2]);
        if (args[0] == QLatin1String("--wrapped-repaint-child"))
            return wrappedRepaintChild(ours, args[2]);
        if (args[0] == QLatin1String("--page-down-child"))
            return pageDownChild(ours, args[2]);
        if (args[0] == QLatin1String("--blink-child"))
            return blinkChild(ours, args[2]);
        if (args[0] == QLatin1String("--jump-to-end-child"))
            return jumpToEndChild(ours, args[2]);
        if (args[0] == QLatin1String("--round-child"))
            return roundChild(ours, args[2], args[3]);
        if (args[0] == QLatin1String("--memory-child"))
            return memoryChild(ours, args[2], args[3]);
        if (args[0] == QLatin1String("--legacy-open-child"))
            return legacyOpenChild(ours, args[2], args[3].toLatin1());
        if (args[0] == QLatin1String("--legacy-save-child"))
            return legacySaveChild(ours, args[2], args[3].toLatin1(), args[4]);
        return longLineChild(ours, args[2], args[3].toInt());
    }
    if (args[0] == QLatin1String("--startup"))
        return benchStartup(QCoreApplication::applicationFilePath(), rounds);
    if (args[0] == QLatin1String("--long-lines"))
        return benchLongLines(rounds, keys);
    if (args[0] == QLatin1String("--legacy"))
        return benchLegacy(rounds);
    if (args[0] == QLatin1String("--repaint"))
        return benchRepaint(rounds);
    return benchPage(args[0], rounds);
}
