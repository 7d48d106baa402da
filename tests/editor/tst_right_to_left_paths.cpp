#include "editor/RightToLeft.h"
#include "editor/SyntaxMemo.h"
#include "tests/support/Suites.h"

#include <Qsci/qscilexercustom.h>
#include <QApplication>
#include <QPaintEvent>
#include <QTest>

// The right-to-left paint along the paths that lay lines out around a
// paint (Word Wrap off and on, Page Down to lines never shown, a letter
// typed between paints, a zoom, a narrower window that wraps the lines
// anew, a handler that asks where text stands during the paint) in the
// editor, and in a bare control with the painter, which keeps the layout
// of the caret's line alone; and a line laid out while the letters' boxes
// are left empty for a paint. Once painted, every letter shown must stand
// in the room of its blanks. The suite also runs under valgrind's memcheck
// with uses of undefined values tracked (tests/CMakeLists.txt): a box
// measured from memory never written fails it there.

using Sci = QsciScintillaBase;

namespace {

// What went wrong along the paths, each said as found.
QStringList faults;

void fault(const QString& what) {
    qWarning("%s", qPrintable(what));
    faults << what;
}

// Markup in a style of its own (bold), the text in another, as a
// highlighter of HTML styles them.
class TagLexer : public QsciLexerCustom {
public:
    const char* language() const override { return "tags"; }
    QString description(int style) const override {
        return style == 0 ? QStringLiteral("text") : style == 1 ? QStringLiteral("tag") : QString();
    }
    QFont defaultFont(int style) const override {
        QFont font = QsciLexerCustom::defaultFont(style);
        font.setBold(style == 1);
        return font;
    }
    void styleText(int start, int end) override {
        QsciScintilla* e = editor();
        const auto* text = reinterpret_cast<const char*>(e->SendScintilla(Sci::SCI_GETRANGEPOINTER, start, end - start));
        bool inTag = start > 0 && e->SendScintilla(Sci::SCI_GETSTYLEAT, static_cast<unsigned long>(start - 1)) == 1
                     && e->SendScintilla(Sci::SCI_GETCHARAT, static_cast<unsigned long>(start - 1)) != '>';
        startStyling(start);
        for (int i = 0, n = end - start; i < n;) {
            const bool tag = inTag || text[i] == '<';
            int j = i;
            for (; j < n && (inTag || text[j] == '<') == tag; ++j)
                inTag = tag && text[j] != '>';
            setStyling(j - i, tag ? 1 : 0);
            i = j;
        }
    }
};

// A bare control with the painter, wired as the editor wires it.
class BareControl : public QsciScintilla {
public:
    BareControl() : painter_(*this, Qt::white, Qt::darkBlue) {
        setUtf8(true);
        editor::showRightToLeftApart(*this);
        editor::keepBoxesInTheirLines(*this);
    }
    editor::RightToLeftPainter& painter() { return painter_; }
    // Whether a letter's box holds nothing the control draws.
    bool boxesEmpty() {
        QByteArray shown(SendScintilla(Sci::SCI_GETREPRESENTATION, "\u05E9", nullptr) + 1, '\0');
        SendScintilla(Sci::SCI_GETREPRESENTATION, "\u05E9", shown.data());
        return SendScintilla(Sci::SCI_TEXTWIDTH, Sci::STYLE_CONTROLCHAR, shown.constData()) == 0;
    }
    int paintsWithEmptyBoxes = 0;

protected:
    bool viewportEvent(QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            painter_.keepBlanks();
            painter_.emptyBoxes();
            paintsWithEmptyBoxes += boxesEmpty();
        }
        const bool handled = QsciScintilla::viewportEvent(event);
        if (event->type() == QEvent::Paint)
            painter_.paint(static_cast<QPaintEvent*>(event)->rect(), false);
        return handled;
    }

private:
    editor::RightToLeftPainter painter_;
};

// Lines of vocalised and plain Hebrew and Arabic, with markup.
QString page(int lines) {
    const QString words[] = {
        QStringLiteral("\u05D1\u05BC\u05B0\u05E8\u05B5\u05D0\u05E9\u05C1\u05B4\u05D9\u05EA \u05D1\u05BC\u05B8\u05E8\u05B8\u05D0"),
        QStringLiteral("\u05E9\u05DC\u05D5\u05DD \u05E2\u05D5\u05DC\u05DD"),
        QStringLiteral("\u0628\u0650\u0633\u0652\u0645\u0650 \u0627\u0644\u0644\u0651\u064E\u0647\u0650"),
        QStringLiteral("\u0645\u0631\u062D\u0628\u0627 \u0628\u0627\u0644\u0639\u0627\u0644\u0645"),
    };
    QString text;
    for (int i = 0; i < lines; ++i) {
        text += QStringLiteral("<p>%1 <b>%2</b> %3 x%4</p>").arg(words[i % 4], words[(i + 1) % 4], words[(i + 2) % 4]).arg(i);
        // Every fifth line long enough to wrap in the window.
        if (i % 5 == 0)
            for (int j = 0; j < 6; ++j)
                text += QLatin1Char(' ') + words[(i + j) % 4];
        text += QLatin1Char('\n');
    }
    return text;
}

// Each right-to-left letter of the lines a control shows in a room as wide
// as its blanks make it: what is wrong, or "".
QString wrongRooms(QsciScintilla& control) {
    auto widthOf = [&control](const QByteArray& s) {
        return long(control.SendScintilla(Sci::SCI_TEXTWIDTH, Sci::STYLE_CONTROLCHAR, s.constData()));
    };
    const auto* text = reinterpret_cast<const char*>(control.SendScintilla(Sci::SCI_GETCHARACTERPOINTER));
    const long firstRow = control.SendScintilla(Sci::SCI_GETFIRSTVISIBLELINE);
    const long first = control.SendScintilla(Sci::SCI_DOCLINEFROMVISIBLE, static_cast<unsigned long>(firstRow));
    const long last = control.SendScintilla(Sci::SCI_DOCLINEFROMVISIBLE,
                                            static_cast<unsigned long>(firstRow + control.SendScintilla(Sci::SCI_LINESONSCREEN)));
    for (long line = first; line <= last; ++line) {
        const long end = control.SendScintilla(Sci::SCI_GETLINEENDPOSITION, static_cast<unsigned long>(line));
        for (long byte = control.SendScintilla(Sci::SCI_POSITIONFROMLINE, static_cast<unsigned long>(line)); byte < end;) {
            const long next = control.SendScintilla(Sci::SCI_POSITIONAFTER, static_cast<unsigned long>(byte));
            const QByteArray c(text + byte, next - byte);
            const QChar::Direction direction = QString::fromUtf8(c).front().direction();
            const long y = control.SendScintilla(Sci::SCI_POINTYFROMPOSITION, 0UL, byte);
            // The last of a wrapped line's row ends where its box does.
            if ((direction == QChar::DirR || direction == QChar::DirAL)
                && control.SendScintilla(Sci::SCI_POINTYFROMPOSITION, 0UL, next) == y) {
                const long room = control.SendScintilla(Sci::SCI_POINTXFROMPOSITION, 0UL, next)
                                  - control.SendScintilla(Sci::SCI_POINTXFROMPOSITION, 0UL, byte);
                const long letter = widthOf(c);
                if (room < letter + 3 || room > letter + 3 + widthOf(" ") + 2)
                    return QStringLiteral("line %1, byte %2: room %3 for a letter %4 wide").arg(line).arg(byte).arg(room).arg(letter);
            }
            byte = next;
        }
    }
    return {};
}

void judge(QsciScintilla& control, const QString& path) {
    control.viewport()->repaint();
    QApplication::processEvents();
    control.viewport()->repaint();
    if (const QString wrong = wrongRooms(control); !wrong.isEmpty())
        fault(QStringLiteral("%1: %2").arg(path, wrong));
}

// Along each path, in the control given, the text shown and painted first.
void paintAlongThePaths(QsciScintilla& control, const QString& name) {
    control.resize(420, 180);
    control.show();
    if (!QTest::qWaitForWindowExposed(&control))
        fault(QStringLiteral("%1: not shown").arg(name));
    control.setText(page(60));
    // The first paint meets the letters, the second shows them as blanks.
    judge(control, name + QStringLiteral(", Word Wrap off"));
    control.setFocus();
    for (int i = 0; i < 2; ++i) {
        QTest::keyClick(&control, Qt::Key_PageDown);
        judge(control, name + QStringLiteral(", Page Down"));
    }
    const long caret = control.SendScintilla(Sci::SCI_POSITIONFROMLINE,
                                             static_cast<unsigned long>(control.SendScintilla(Sci::SCI_GETFIRSTVISIBLELINE) + 2));
    control.SendScintilla(Sci::SCI_GOTOPOS, static_cast<unsigned long>(caret + 4));
    control.insert(QStringLiteral("\u05D0\u0628\u0650"));
    judge(control, name + QStringLiteral(", typed into"));
    control.zoomIn(4);
    judge(control, name + QStringLiteral(", zoomed in"));
    control.zoomTo(0);
    control.setWrapMode(QsciScintilla::WrapWord);
    judge(control, name + QStringLiteral(", Word Wrap on"));
    QTest::keyClick(&control, Qt::Key_PageDown);
    judge(control, name + QStringLiteral(", Word Wrap on, Page Down"));
    control.resize(300, 180);
    judge(control, name + QStringLiteral(", Word Wrap on, narrower"));
    // A handler of the paint's news that asks where the text it shows stands.
    const auto asks = QObject::connect(&control, &Sci::SCN_UPDATEUI, &control, [&control] {
        control.SendScintilla(Sci::SCI_POINTXFROMPOSITION, 0UL,
                              control.SendScintilla(Sci::SCI_GETLINEENDPOSITION, 40UL));
    });
    QTest::keyClick(&control, Qt::Key_PageDown);
    judge(control, name + QStringLiteral(", Word Wrap on, a handler asking"));
    QObject::disconnect(asks);
    control.setWrapMode(QsciScintilla::WrapNone);
    judge(control, name + QStringLiteral(", Word Wrap off again"));
}

void paintEverywhere() {
    {
        editor::SyntaxMemo memo;
        TagLexer lexer;
        memo.setLexer(&lexer);
        paintAlongThePaths(memo, QStringLiteral("editor"));
    }
    {
        BareControl bare;
        TagLexer lexer;
        bare.setLexer(&lexer);
        paintAlongThePaths(bare, QStringLiteral("bare control"));
        // The lines shown laid out again while the boxes are left empty
        // for a paint, as a handler the painter does not know of could
        // have it done, then the blanks given back without a paint: where
        // each character stands is known all the same (if wrongly), the
        // paints that follow find it and mend it, and the boxes are left
        // empty again at the paints after.
        bare.SendScintilla(Sci::SCI_SETLAYOUTCACHE, Sci::SC_CACHE_PAGE);
        bare.SendScintilla(Sci::SCI_SETFIRSTVISIBLELINE, 0UL);
        judge(bare, QStringLiteral("bare control, the layouts of a page kept"));
        bare.painter().keepBlanks();
        bare.painter().emptyBoxes();
        if (!bare.boxesEmpty())
            fault(QStringLiteral("the boxes are not left empty"));
        // A style's change: every line to be laid out again.
        bare.SendScintilla(Sci::SCI_SETEXTRAASCENT, static_cast<unsigned long>(bare.SendScintilla(Sci::SCI_GETEXTRAASCENT)));
        for (long line = 0; line <= bare.SendScintilla(Sci::SCI_LINESONSCREEN); ++line) {
            const long end = bare.SendScintilla(Sci::SCI_GETLINEENDPOSITION, static_cast<unsigned long>(line));
            long x = -1;
            for (long at = bare.SendScintilla(Sci::SCI_POSITIONFROMLINE, static_cast<unsigned long>(line));;
                 at = bare.SendScintilla(Sci::SCI_POSITIONAFTER, static_cast<unsigned long>(at))) {
                const long next = bare.SendScintilla(Sci::SCI_POINTXFROMPOSITION, 0UL, at);
                if (next < x)
                    fault(QStringLiteral("line %1, laid out with the boxes empty: byte %2 at %3, before %4")
                            .arg(line).arg(at).arg(next).arg(x));
                x = next;
                if (at >= end)
                    break;
            }
        }
        bare.painter().paint(QRect(), false);
        if (wrongRooms(bare).isEmpty())
            fault(QStringLiteral("the lines laid out with the boxes empty have the rooms of their blanks"));
        bare.paintsWithEmptyBoxes = 0;
        judge(bare, QStringLiteral("bare control, after lines laid out with the boxes empty"));
        for (int i = 0; i < 3 && bare.paintsWithEmptyBoxes == 0; ++i)
            bare.viewport()->repaint();
        if (bare.paintsWithEmptyBoxes == 0)
            fault(QStringLiteral("the boxes keep their blanks from then on"));
    }
}

} // namespace

class TestRightToLeftPaths : public QObject {
    Q_OBJECT

private slots:
    void everyLetterInItsRoomOnEveryPath() {
        faults.clear();
        paintEverywhere();
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    }
};

OLV_TEST_MAIN(TestRightToLeftPaths)

#include "tst_right_to_left_paths.moc"
