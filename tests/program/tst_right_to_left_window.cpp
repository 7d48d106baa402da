#include "editor/SyntaxMemo.h"
#include "frame/HtmlLexer.h"
#include "frame/MDIFrame.h"
#include "frame/Startup.h"
#include "frame/app/ProgramLaunchers.h"
#include "tests/support/Files.h"
#include "tests/support/Requirements.h"
#include "tests/support/Suites.h"
#include "tests/support/VirtualDisplay.h"

#include <functional>
#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QProcess>
#include <QRegularExpression>
#include <QScreen>
#include <QSpinBox>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <map>
#include <vector>

// Right-to-left text in Quillomatic's own main window on a real X server
// (an Xvfb of the suite's own): the program is started as its main()
// starts it, with a page of Hebrew and Arabic lines, each followed by its
// twin, the same line with Latin letters in place of the right-to-left
// ones and blanks for the direction marks, and blank lines between them.
// What the window shows is judged by its pixels, with Word Wrap off and on
// (set as the author sets it, in Options > Editor Options), at the usual
// and a large font. Each character has room of its own between where the
// caret stands before and after it; each right-to-left letter is drawn
// there whole, with the ink the letter has when drawn alone, as a letter
// and not as a box; each direction mark shows as a box; the text between
// them has the twin's ink, column by column, so nothing is lost, reordered
// or drawn over it; a line with vowel marks and points (above and below
// their letters, or all below them) shows more ink than its letters bare,
// at least half the marks' own; a line has at least 0.9 of the ink it has
// drawn whole;
// the blank lines stay blank. A click on a letter puts the caret beside
// it, where the caret is then drawn, and a word selected with the keys is
// highlighted over its letters and no further.

using Sci = QsciScintillaBase;

namespace {

const char kChild[] = "OLV_RIGHT_TO_LEFT_CHILD";

// The marks that turn text right-to-left, which the README says show as
// their names in a box.
const char16_t kMarks[] = {0x061C, 0x200F, 0x202B, 0x202E, 0x2067, 0x2068};

bool isMark(QChar c) {
    return std::find(std::begin(kMarks), std::end(kMarks), c.unicode()) != std::end(kMarks);
}

bool isRightToLeftLetter(QChar c) {
    return !isMark(c) && (c.direction() == QChar::DirR || c.direction() == QChar::DirAL);
}

// The vowel marks and points of the right-to-left scripts, drawn on the
// letter before them.
bool isVowelMark(QChar c) {
    return c.category() == QChar::Mark_NonSpacing && c.unicode() >= 0x0590 && c.unicode() <= 0x08FF;
}

// How many vowel marks follow character i.
int marksAfter(const QString& text, int i) {
    int n = 0;
    while (i + 1 + n < text.size() && isVowelMark(text[i + 1 + n]))
        ++n;
    return n;
}

QString withoutVowelMarks(QString text) {
    text.removeIf(isVowelMark);
    return text;
}

// The lines judged, each with its twin after it.
QStringList fixtureLines() {
    QString wrapped;
    for (int i = 0; i < 16; ++i)
        wrapped += QStringLiteral("abc \u05E9\u05DC\u05D5\u05DD def ");
    return {
        QStringLiteral("\u05E9\u05DC\u05D5\u05DD at the start <i>of</i> a line"),
        QStringLiteral("<p>\u05E9\u05DC\u05D5\u05DD <b>\u05E2\u05D5\u05DC\u05DD</b> and \u0645\u0631\u062D\u0628\u0627</p>"),
        QStringLiteral("abc \u05E9\u05DC\u05D5\u05DD def"),
        QStringLiteral("\u05E9\u05DC\u05D5\u05DD"),
        QStringLiteral("\u05D0"),
        QStringLiteral("e\u200Ff RLM e\u061Cf ALM e\u202Bf RLE"),
        QStringLiteral("e\u202Ef RLO e\u2067f RLI e\u2068f FSI"),
        // Vocalised, and the same letters without their marks.
        QStringLiteral("<p>\u0627\u0644\u0633\u064E\u0651\u0644\u064E\u0627\u0645\u064F "
                       "\u0639\u064E\u0644\u064E\u064A\u0652\u0643\u064F\u0645\u0652</p>"),
        QStringLiteral("<p>\u0627\u0644\u0633\u0644\u0627\u0645 \u0639\u0644\u064A\u0643\u0645</p>"),
        QStringLiteral("<p>\u05D1\u05B0\u05BC\u05E8\u05B5\u05D0\u05E9\u05B4\u05C1\u05D9\u05EA "
                       "\u05D1\u05B8\u05BC\u05E8\u05B8\u05D0</p>"),
        QStringLiteral("<p>\u05D1\u05E8\u05D0\u05E9\u05D9\u05EA \u05D1\u05E8\u05D0</p>"),
        // Every mark below its letter (kasra, kasratan), and the bare letters.
        QStringLiteral("<p>\u0628\u0650 \u0645\u0650 \u0645\u064D \u06A9\u062A\u0627\u0628\u0650 "
                       "\u0631\u0650\u062C\u0627\u0644\u064D</p>"),
        QStringLiteral("<p>\u0628 \u0645 \u0645 \u06A9\u062A\u0627\u0628 \u0631\u062C\u0627\u0644</p>"),
        wrapped.trimmed(),
    };
}

QString twinOf(const QString& line) {
    QString twin = line;
    int letters = 0;
    for (QChar& c : twin)
        if (isMark(c))
            c = QLatin1Char(' ');
        else if (isVowelMark(c))
            c = QLatin1Char('\'');
        else if (isRightToLeftLetter(c))
            c = QLatin1Char(char('a' + letters++ % 26));
    return twin;
}

// The page: a blank line, then each line, a blank line, its twin and a
// blank line; the line of a fixture line is 1 + 4 * its index.
QByteArray fixturePage() {
    QString page = QStringLiteral("\n");
    for (const QString& line : fixtureLines())
        page += line + QStringLiteral("\n\n") + twinOf(line) + QStringLiteral("\n\n");
    return page.toUtf8();
}

// ---- the program's side ----

void say(const QString& line) {
    std::fprintf(stdout, "%s\n", qPrintable(line));
    std::fflush(stdout);
}

// A character of a line as the screen shows it. The room is in the
// editor's coordinates, the rest in the screen's pixels (more of them at
// the large font, which Qt draws at a larger scale).
struct Seen {
    QRect room;           // between where the caret stands before and after it
    QRect pixels;         // the room on the screen, but for its first column
    bool whole = false;   // shown whole in the editor's text area
    bool endsRow = false; // the last of a wrapped visual line
    int style = 0;
    double ink = 0;       // darkness on the paper, in pixels of full black
    int dark = 0;         // pixels darker than half the paper's lightness
};

class Judge {
public:
    explicit Judge(editor::SyntaxMemo& editor) : e_(editor) {}

    // Says how many letters and marks it judged in view.
    void judgeLayout(const QString& layout) {
        layout_ = layout;
        letters_ = marks_ = vowels_ = caretFaults_ = 0;
        lettersInk_.clear();
        marksOwnInk_.clear();
        const QStringList lines = fixtureLines();
        for (int i = 0; i < lines.size(); ++i)
            judgeLine(1 + 4 * i, lines[i]);
        // A vocalised line's letters show more ink than the same letters
        // without their marks: at least half the marks' own.
        for (const QString& line : lines) {
            const QString bare = withoutVowelMarks(line);
            if (bare == line || !lines.contains(bare))
                continue;
            if (lettersInk_[line] < lettersInk_[bare] + 0.5 * marksOwnInk_[line])
                fault(QStringLiteral("\"%1\": its letters' ink %2, without their marks %3, the marks' own %4")
                          .arg(line.left(24))
                          .arg(lettersInk_[line])
                          .arg(lettersInk_[bare])
                          .arg(marksOwnInk_[line]));
        }
        say(QStringLiteral("JUDGED %1: letters=%2 marks=%3 vowels=%4").arg(layout).arg(letters_).arg(marks_).arg(vowels_));
    }

private:
    long sci(unsigned int message, unsigned long w = 0, long l = 0) const { return e_.SendScintilla(message, w, l); }

    void fault(const QString& what) {
        if (++faults_ <= 60)
            say(QStringLiteral("FAULT %1: %2").arg(layout_, what));
    }

    // The byte where character i of the line begins.
    long byteOf(int line, const QString& text, int i) const {
        return sci(Sci::SCI_POSITIONFROMLINE, static_cast<unsigned long>(line)) + text.left(i).toUtf8().size();
    }
    int height() const { return int(sci(Sci::SCI_TEXTHEIGHT, 0)); }
    // An area of the editor's viewport in the screen's pixels.
    QRect pixels(const QRect& area) const {
        const auto scaled = [this](int v) { return int(std::lround(v * scale_)); };
        return QRect(QPoint(scaled(area.left()), scaled(area.top())),
                     QPoint(scaled(area.right() + 1) - 1, scaled(area.bottom() + 1) - 1));
    }

    // The line with the blank line above it first in view (as far as the
    // text scrolls), everything painted, and what the screen shows.
    QImage show(int line) {
        sci(Sci::SCI_SETXOFFSET, 0);
        sci(Sci::SCI_SETFIRSTVISIBLELINE, static_cast<unsigned long>(sci(Sci::SCI_VISIBLEFROMDOCLINE, static_cast<unsigned long>(line)) - 1));
        return grab();
    }
    QImage grab() {
        QWidget* viewport = e_.viewport();
        viewport->repaint();
        QApplication::processEvents();
        const QPoint at = viewport->mapToGlobal(QPoint(0, 0));
        const QPixmap shot = viewport->screen()->grabWindow(0, at.x(), at.y(), viewport->width(), viewport->height());
        scale_ = shot.devicePixelRatio();
        QImage image = shot.toImage();
        paper_ = qGray(image.pixel(image.width() - 2, 1));
        return image;
    }

    // The pixels wholly the viewport's (at a scale, the last row and
    // column may be shared with what lies beside it).
    QRect within(const QImage& image) const {
        const QSize size(int(e_.viewport()->width() * scale_), int(e_.viewport()->height() * scale_));
        return image.rect().intersected(QRect(QPoint(0, 0), size));
    }

    double inkIn(const QImage& image, const QRect& area, int* dark = nullptr) const {
        double ink = 0;
        const QRect inside = area.intersected(within(image));
        for (int y = inside.top(); y <= inside.bottom(); ++y)
            for (int x = inside.left(); x <= inside.right(); ++x) {
                const int gray = qGray(image.pixel(x, y));
                ink += std::max(0, paper_ - gray) / 255.0;
                if (dark && gray < paper_ / 2)
                    ++*dark;
            }
        return ink;
    }

    // Each character of text, shown on line.
    std::vector<Seen> look(const QImage& image, int line, const QString& text) const {
        std::vector<Seen> seen(std::size_t(text.size()));
        const QRect viewport = e_.viewport()->rect();
        const int textLeft = int(sci(Sci::SCI_POINTXFROMPOSITION, 0, sci(Sci::SCI_POSITIONFROMLINE, static_cast<unsigned long>(line))));
        for (int i = 0; i < text.size(); ++i) {
            Seen& s = seen[std::size_t(i)];
            const long at = byteOf(line, text, i), after = byteOf(line, text, i + 1);
            const int left = int(sci(Sci::SCI_POINTXFROMPOSITION, 0, at));
            const int top = int(sci(Sci::SCI_POINTYFROMPOSITION, 0, at));
            s.endsRow = sci(Sci::SCI_POINTYFROMPOSITION, 0, after) != top;
            // Nothing follows the last character of a visual line there.
            const int right = s.endsRow ? viewport.width() : int(sci(Sci::SCI_POINTXFROMPOSITION, 0, after));
            s.room = QRect(left, top, right - left, height());
            s.whole = left >= textLeft && viewport.contains(s.room);
            s.style = int(sci(Sci::SCI_GETSTYLEAT, static_cast<unsigned long>(at)));
            // Its first column may hold the character before it: the
            // control places characters between pixels.
            s.pixels = pixels(s.room).adjusted(int(std::ceil(scale_)), 0, 0, 0);
            s.ink = inkIn(image, s.pixels, &s.dark);
        }
        return seen;
    }

    // What the blank lines above and below line show.
    double blankInk(const QImage& image, int line) const {
        double ink = 0;
        for (const int blank : {line - 1, line + 1}) {
            const long start = sci(Sci::SCI_POSITIONFROMLINE, static_cast<unsigned long>(blank));
            const int left = int(sci(Sci::SCI_POINTXFROMPOSITION, 0, start));
            const int top = int(sci(Sci::SCI_POINTYFROMPOSITION, 0, start));
            // The pixel rows it shares with the lines beside it at a
            // scale (lines fall between pixels there) left out.
            const QRect area(left, top, e_.viewport()->width() - left, height());
            const QRect rows = pixels(area);
            ink += inkIn(image, QRect(QPoint(rows.left(), int(std::ceil(area.top() * scale_))),
                                      QPoint(rows.right(), int(std::floor((area.bottom() + 1) * scale_)) - 1)));
        }
        return ink;
    }

    // The ink of a letter (with its marks) as Qt draws it alone, at the
    // screen's scale, in the font and colours of the highlighter's style.
    double ownInk(const QString& letter, int style) {
        const auto key = std::make_pair(letter, style);
        if (const auto known = own_.find(key); known != own_.end())
            return known->second;
        HtmlLexer& lexer = *FrameForm->SyntaxMemoParser1;
        const int h = height();
        QImage image(pixels(QRect(0, 0, 4 * h, 3 * h)).size(), QImage::Format_RGB32);
        image.setDevicePixelRatio(scale_);
        image.fill(lexer.paper(style));
        {
            QPainter painter(&image);
            painter.setFont(lexer.font(style));
            painter.setPen(lexer.color(style));
            painter.drawText(QPointF(h, 2 * h), letter);
        }
        return own_[key] = inkIn(image, image.rect());
    }

    QString name(const QString& text, int i) const {
        return QStringLiteral("\"%1\" character %2 (U+%3)")
            .arg(text.left(24))
            .arg(i)
            .arg(text[i].unicode(), 4, 16, QLatin1Char('0'));
    }

    // The ink in each column of the screen's pixels from character `from`
    // to `to` of a line on one visual line, but for the first columns when
    // a letter or mark comes before them, whose box may reach there.
    std::vector<double> profile(const QImage& image, const std::vector<Seen>& seen, int from, int to) const {
        QRect span = pixels(seen[std::size_t(from)].room).united(pixels(seen[std::size_t(to - 1)].room));
        if (from > 0)
            span.setLeft(span.left() + int(std::ceil(scale_)));
        std::vector<double> columns;
        for (int x = span.left(); x <= span.right(); ++x)
            columns.push_back(inkIn(image, QRect(x, span.top(), 1, span.height())));
        return columns;
    }

    // How far two runs of text look apart by their columns' ink, from 0
    // (alike) to 2, over the best of a few pixels' shift: the control
    // places text between pixels.
    static double apart(const std::vector<double>& a, const std::vector<double>& b) {
        auto smooth = [](const std::vector<double>& v, std::size_t i) {
            return v[i] + (i + 1 < v.size() ? v[i + 1] : 0.0);
        };
        double total = 0;
        for (std::size_t i = 0; i < a.size(); ++i)
            total += a[i];
        double best = 2;
        for (int shift = -3; shift <= 3; ++shift) {
            double differ = 0;
            const int n = int(std::max(a.size(), b.size())) + 3;
            for (int i = -3; i < n; ++i) {
                const double x = i >= 0 && i < int(a.size()) ? smooth(a, std::size_t(i)) : 0.0;
                const int j = i + shift;
                const double y = j >= 0 && j < int(b.size()) ? smooth(b, std::size_t(j)) : 0.0;
                differ += std::abs(x - y);
            }
            best = std::min(best, differ / std::max(1.0, 2 * total));
        }
        return best;
    }

    void judgeLine(int line, const QString& text) {
        const QString twinText = twinOf(text);
        // The caret away from the lines judged.
        sci(Sci::SCI_SETEMPTYSELECTION, static_cast<unsigned long>(sci(Sci::SCI_GETLENGTH)));
        const QImage image = show(line);
        const std::vector<Seen> seen = look(image, line, text);
        const double blank = blankInk(image, line);
        const QImage twinImage = show(line + 2);
        const std::vector<Seen> twin = look(twinImage, line + 2, twinText);
        const bool unwrappedLongLine = sci(Sci::SCI_GETWRAPMODE) == Sci::SC_WRAP_NONE && text.size() > 100;
        const double slack = pixels(QRect(0, 0, 1, height())).height() / 4.0;
        auto shown = [&](int i) { return seen[std::size_t(i)].whole && twin[std::size_t(i)].whole; };
        // The ink the line has when drawn whole: its letters' as drawn
        // alone, the rest as in the twin.
        double ink = 0, whole = 0;
        for (int i = 0; i < text.size(); ++i) {
            const Seen& s = seen[std::size_t(i)];
            if (!shown(i)) {
                if (!unwrappedLongLine)
                    fault(name(text, i) + QStringLiteral(" is not in view"));
                continue;
            }
            const int area = s.pixels.width() * s.pixels.height();
            if (s.room.width() < 2) {
                fault(name(text, i) + QStringLiteral(" takes no room"));
                continue;
            }
            if (isMark(text[i])) {
                ++marks_;
                if (s.dark * 4 < area)
                    fault(name(text, i) + QStringLiteral(" is not shown as a box"));
            } else if (isRightToLeftLetter(text[i])) {
                // With its vowel marks, over their rooms too.
                ++letters_;
                const int marks = marksAfter(text, i);
                vowels_ += marks;
                const QString cluster = text.mid(i, 1 + marks);
                const double own = ownInk(cluster, s.style);
                int dark = 0;
                const double seenInk =
                    marks == 0 ? s.ink
                               : inkIn(image, s.pixels.united(seen[std::size_t(i + marks)].pixels), &dark);
                ink += seenInk;
                whole += own;
                lettersInk_[text] += seenInk;
                marksOwnInk_[text] += own - ownInk(text.mid(i, 1), s.style);
                if (seenInk < 0.8 * own || seenInk > 1.25 * own + slack)
                    fault(name(text, i) + QStringLiteral(" is not drawn whole in its room (ink %1, the letter's own %2)")
                                              .arg(seenInk)
                                              .arg(own));
                if ((marks == 0 ? s.dark : dark) * 3 > area)
                    fault(name(text, i) + QStringLiteral(" is drawn as a box"));
                i += marks;
            } else if (isVowelMark(text[i])) {
                // A mark with no letter before it, on a dotted circle in
                // its own room.
                ++vowels_;
                const double own = ownInk(QString(QChar(0x25CC)) + text[i], s.style);
                if (s.ink < 0.25 * own)
                    fault(name(text, i) + QStringLiteral(" is not drawn in its room (ink %1, on a dotted circle %2)")
                                              .arg(s.ink)
                                              .arg(own));
            }
        }
        // The other characters, run by run between letters and marks: as
        // much ink as in the twin, in the same order where the run is on
        // one visual line in both.
        for (int from = 0; from < text.size();) {
            int to = from;
            while (to < text.size() && !isMark(text[to]) && !isRightToLeftLetter(text[to]) && !isVowelMark(text[to]))
                ++to;
            bool inView = to > from, oneRow = true;
            for (int i = from; i < to; ++i) {
                inView = inView && shown(i);
                oneRow = oneRow && (i + 1 == to || (!seen[std::size_t(i)].endsRow && !twin[std::size_t(i)].endsRow));
            }
            if (inView && oneRow) {
                const std::vector<double> p = profile(image, seen, from, to), q = profile(twinImage, twin, from, to);
                double a = 0, b = 0;
                for (const double v : p)
                    a += v;
                for (const double v : q)
                    b += v;
                ink += a;
                whole += b;
                const QString run = QStringLiteral("\"%1\" characters %2 to %3 (\"%4\")")
                                        .arg(text.left(24))
                                        .arg(from)
                                        .arg(to - 1)
                                        .arg(text.mid(from, to - from).left(24));
                if (std::abs(a - b) > 0.15 * std::max(a, b) + slack)
                    fault(run + QStringLiteral(" have ink %1, in the twin %2").arg(a).arg(b));
                else if (const double differ = apart(p, q); differ > 0.35)
                    fault(run + QStringLiteral(" look other than in the twin (%1 apart)").arg(differ, 0, 'f', 2));
            }
            from = std::max(to, from + 1);
        }
        if (ink < 0.9 * whole)
            fault(QStringLiteral("\"%1\": ink %2 of the line's drawn whole").arg(text.left(24)).arg(ink / whole, 0, 'f', 2));
        if (blank > 0.5)
            fault(QStringLiteral("\"%1\": ink %2 in the blank lines around it").arg(text.left(24)).arg(blank));
        judgeClicks(line, text, seen);
        judgeSelection(line, text);
    }

    void click(const Seen& s, int x) {
        QTest::mouseClick(e_.viewport(), Qt::LeftButton, {}, QPoint(x, s.room.top() + s.room.height() / 2));
    }

    // Whether the caret is drawn at byte `at` on its visual line: a column
    // dark over the line's height (but a pixel or two), looked for while
    // it blinks.
    bool caretDrawn(long at) {
        const QRect line(int(sci(Sci::SCI_POINTXFROMPOSITION, 0, at)), int(sci(Sci::SCI_POINTYFROMPOSITION, 0, at)), 1,
                         height());
        // The caret held on while it is looked for: on a busy machine a grab
        // can take as long as a blink, and every grab meet it off.
        const long period = sci(Sci::SCI_GETCARETPERIOD);
        sci(Sci::SCI_SETCARETPERIOD, 0);
        struct Blink {
            std::function<void()> again;
            ~Blink() { again(); }
        } const blink{[this, period] { sci(Sci::SCI_SETCARETPERIOD, static_cast<unsigned long>(period)); }};
        QTest::qWait(50);
        for (int tries = 0; tries < 3; ++tries) {
            const QImage image = grab();
            const QRect caret = pixels(line);
            for (int column = caret.left() - 1; column <= caret.right() + 1; ++column) {
                int dark = 0;
                inkIn(image, QRect(column, caret.top(), 1, caret.height()), &dark);
                if (dark >= caret.height() - 3)
                    return true;
            }
            QTest::qWait(int(sci(Sci::SCI_GETCARETPERIOD)) / 2);
        }
        return false;
    }

    // A click on a letter's first quarter puts the caret before it, on its
    // last quarter after it, where the caret is then drawn. The clicks
    // before come first, so that no two in a row fall close enough for a
    // double click.
    void judgeClicks(int line, const QString& text, const std::vector<Seen>& seen) {
        show(line);
        for (const bool after : {false, true})
            for (int i = 0; i < text.size(); ++i) {
                const Seen& s = seen[std::size_t(i)];
                if (!isRightToLeftLetter(text[i]) || !s.whole || s.room.width() < 4)
                    continue;
                // Back where the rooms were found: a click near the edge
                // scrolls the text.
                sci(Sci::SCI_SETXOFFSET, 0);
                const int quarter = std::max(1, s.room.width() / 4);
                click(s, after ? s.room.right() - quarter : s.room.left() + quarter);
                const long wanted = byteOf(line, text, after ? i + 1 : i);
                const long caret = sci(Sci::SCI_GETCURRENTPOS);
                if (caret != wanted)
                    fault(name(text, i) + QStringLiteral(": a click %1 it put the caret at byte %2, not %3")
                                              .arg(after ? QStringLiteral("after") : QStringLiteral("before"))
                                              .arg(caret)
                                              .arg(wanted));
                else if (!e_.hasFocus())
                    fault(QStringLiteral("the editor has no focus after a click"));
                else if (after && !s.endsRow && caretFaults_ < 3 && !caretDrawn(caret)) {
                    // Each costs the blinking caret's waits: a few tell.
                    ++caretFaults_;
                    fault(name(text, i) + QStringLiteral(": the caret after it is not drawn"));
                }
            }
    }

    // The share of a character's room, but for its edges, in the
    // selection's paper (navy): HTML tags are written in navy ink as well.
    static double navyShare(const QImage& image, const Seen& s) {
        int navy = 0;
        const QRect inside = s.pixels.adjusted(0, 1, -1, -1);
        for (int y = inside.top(); y <= inside.bottom(); ++y)
            for (int x = inside.left(); x <= inside.right(); ++x) {
                const QRgb p = image.pixel(x, y);
                navy += qBlue(p) > 90 && qRed(p) < 60 && qGreen(p) < 60;
            }
        return double(navy) / std::max(1, inside.width() * inside.height());
    }

    // The line's first right-to-left word, selected by a click before it
    // and Shift+Right over it: the selection's paper covers each of its
    // letters' rooms and no other character's (whose navy, if any, is its
    // ink's, as before the selection).
    void judgeSelection(int line, const QString& text) {
        int from = 0;
        while (from < text.size() && !isRightToLeftLetter(text[from]))
            ++from;
        int to = from;
        while (to < text.size() && isRightToLeftLetter(text[to]))
            ++to;
        if (from == to)
            return;
        const QImage unselected = show(line);
        const std::vector<Seen> before = look(unselected, line, text);
        if (!before[std::size_t(from)].whole)
            return; // judged where it is in view
        click(before[std::size_t(from)], before[std::size_t(from)].room.left() + 1);
        for (int i = from; i < to; ++i)
            QTest::keyClick(&e_, Qt::Key_Right, Qt::ShiftModifier);
        const QImage image = grab();
        const std::vector<Seen> seen = look(image, line, text);
        for (int i = 0; i < text.size(); ++i) {
            const Seen& s = seen[std::size_t(i)];
            if (!s.whole || s.endsRow)
                continue;
            const double share = navyShare(image, s);
            const bool selected = i >= from && i < to;
            if (selected ? share < 0.6 : share - navyShare(unselected, s) > 0.4)
                fault(name(text, i) + QStringLiteral(" is %1 (selection's paper on %2 of it)")
                                          .arg(selected ? QStringLiteral("selected but not highlighted")
                                                        : QStringLiteral("highlighted but not selected"))
                                          .arg(share, 0, 'f', 2));
        }
    }

    editor::SyntaxMemo& e_;
    QString layout_;
    std::map<std::pair<QString, int>, double> own_;
    int letters_ = 0, marks_ = 0, vowels_ = 0, faults_ = 0, caretFaults_ = 0;
    // Of each line: its letters' ink as shown, and their marks' own ink.
    std::map<QString, double> lettersInk_, marksOwnInk_;
    double scale_ = 1;
    int paper_ = 255;
};

// Options > Editor Options, as the author uses it: Word Wrap on or off and
// no right margin's line (which would cross the lines judged).
void setEditorOptions(bool wrap) {
    auto* answer = new QTimer(qApp);
    QObject::connect(answer, &QTimer::timeout, [answer, wrap] {
        QWidget* dialog = QApplication::activeModalWidget();
        if (!dialog || dialog->objectName() != QLatin1String("FormEditorOptions"))
            return;
        dialog->findChild<QCheckBox*>(QStringLiteral("WordWrap"))->setChecked(wrap);
        dialog->findChild<QSpinBox*>(QStringLiteral("RightMargin"))->setValue(0);
        dialog->findChild<QAbstractButton*>(QStringLiteral("ButtonOK"))->click();
        answer->deleteLater();
    });
    answer->start(20);
    FrameForm->Command(QStringLiteral("EditorProperties1"))->trigger();
}

// The main window active and the editor in focus, as after a click on it.
// (With no window manager to give it back, the focus goes nowhere when a
// dialog closes.)
void focusEditor() {
    FrameForm->activateWindow();
    if (!QTest::qWaitFor([] { return FrameForm->isActiveWindow(); }, 10000))
        say(QStringLiteral("FAULT: the main window does not become active"));
    FrameForm->Editor->setFocus();
}

void examine() {
    say(QStringLiteral("SHOWN"));
    const QRect screen = FrameForm->screen()->availableGeometry();
    FrameForm->setGeometry(screen);
    if (!QTest::qWaitFor([&screen] { return FrameForm->geometry() == screen; }, 10000))
        say(QStringLiteral("FAULT: the main window keeps its size"));
    Judge judge(*FrameForm->Editor);
    for (const bool wrap : {false, true}) {
        setEditorOptions(wrap);
        focusEditor();
        judge.judgeLayout(wrap ? QStringLiteral("Word Wrap on") : QStringLiteral("Word Wrap off"));
    }
    FrameForm->close();
}

// Once the main window shows the page, alone.
void watch() {
    auto* timer = new QTimer(qApp);
    QObject::connect(timer, &QTimer::timeout, [timer] {
        if (!FrameForm || !FrameForm->isVisible() || FrameForm->OpenFilesTab->count() != 1
            || QApplication::activeModalWidget())
            return;
        const QWidgetList windows = QApplication::topLevelWidgets();
        if (std::any_of(windows.cbegin(), windows.cend(), [](const QWidget* w) {
                return w->objectName() == QLatin1String("FormSplash");
            }))
            return;
        timer->stop();
        examine();
    });
    timer->start(50);
}

int child(int argc, char** argv) {
    qAddPreRoutine(watch);
    say(QStringLiteral("EXIT %1").arg(startup::run(argc, argv, programLaunchers)));
    return 0;
}

} // namespace

class TestRightToLeftWindow : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        OLV_REQUIRE_INSTALLED(testsupport::VirtualDisplay::installed(),
                              "Xvfb and xauth (the packages xvfb and xauth) are not installed");
        QString error;
        QVERIFY2(display_.start(QSize(1280, 1024), error), qPrintable(error));
    }

    void rightToLeftTextLegible_data() {
        QTest::addColumn<int>("dpi");
        QTest::newRow("usual font") << 96;
        QTest::newRow("large font") << 144;
    }
    void rightToLeftTextLegible() {
        QFETCH(int, dpi);
        QTemporaryDir dir;
        const QString page = dir.filePath(QStringLiteral("right-to-left.html"));
        testsupport::writeFile(page, fixturePage());
        QProcessEnvironment env = display_.environment(QProcessEnvironment::systemEnvironment());
        env.insert(kChild, QStringLiteral("1"));
        env.insert(QStringLiteral("QT_FONT_DPI"), QString::number(dpi));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.filePath(QStringLiteral("config")));
        // Made by QTemporaryDir, for this user only, as a runtime folder must be.
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), dir.path());
        QProcess program;
        program.setProcessEnvironment(env);
        program.setProcessChannelMode(QProcess::MergedChannels);
        program.start(QCoreApplication::applicationFilePath(), {page});
        // Seconds as a rule; a sanitized build on a busy machine takes a
        // minute and more to judge every letter and mark: well within the
        // suite's time still.
        const bool finished = program.waitForFinished(240000);
        if (!finished) {
            program.kill();
            program.waitForFinished();
        }
        const QString output = QString::fromUtf8(program.readAll());
        if (!finished || output.contains(QLatin1String("FAULT"))) {
            // Too many lines for a failure's message.
            std::fputs(qPrintable(output), stdout);
            QFAIL(finished ? "the window shows the faults above" : "the program did not finish");
        }
        // Every right-to-left letter and mark of the fixture, wrapped; all
        // but the long line's that lie out of view, unwrapped.
        const QStringList lines = fixtureLines();
        int letters = 0, marks = 0, vowels = 0, inLongLine = 0;
        for (const QString& line : lines)
            for (const QChar c : line) {
                letters += isRightToLeftLetter(c);
                marks += isMark(c);
                vowels += isVowelMark(c);
            }
        for (const QChar c : lines.last())
            inLongLine += isRightToLeftLetter(c);
        QVERIFY2(output.contains(QStringLiteral("JUDGED Word Wrap on: letters=%1 marks=%2 vowels=%3")
                                     .arg(letters)
                                     .arg(marks)
                                     .arg(vowels)),
                 qPrintable(output));
        const QRegularExpressionMatch unwrapped =
            QRegularExpression(QStringLiteral("JUDGED Word Wrap off: letters=(\\d+) marks=(\\d+) vowels=(\\d+)"))
                .match(output);
        QVERIFY2(unwrapped.hasMatch(), qPrintable(output));
        QVERIFY2(unwrapped.captured(1).toInt() >= letters - inLongLine && unwrapped.captured(2).toInt() == marks
                     && unwrapped.captured(3).toInt() == vowels,
                 qPrintable(output));
        QVERIFY2(output.contains(QLatin1String("EXIT 0")), qPrintable(output));
    }

private:
    testsupport::VirtualDisplay display_;
};

static int rightToLeftWindowMain(int argc, char** argv) {
    if (qEnvironmentVariableIsSet(kChild))
        return child(argc, argv);
    QApplication app(argc, argv);
    TestRightToLeftWindow test;
    return QTest::qExec(&test, argc, argv);
}
OLV_TEST_SUITE_MAIN(rightToLeftWindowMain)

#include "tst_right_to_left_window.moc"
