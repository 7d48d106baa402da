#include "frame/HtmlLexer.h"
#include "platform/Registry.h"
#include "editor/SyntaxMemo.h"
#include "tests/support/Suites.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTest>

using editor::SyntaxMemo;
using Sci = QsciScintillaBase;

// The highlighter inside the editor: what it restyles after an edit, that
// restyling from stored line states gives what styling the whole text
// gives, and the appearance of the classes with its stored form.
class TestHtmlLexer : public QObject {
    Q_OBJECT
    QTemporaryDir config_;

    // The class of every byte as the editor holds it, a twin's as its class's.
    static std::vector<HtmlClass> editorClasses(const SyntaxMemo& memo) {
        const long length = memo.SendScintilla(Sci::SCI_GETLENGTH);
        std::vector<HtmlClass> classes;
        for (long i = 0; i < length; ++i) {
            const long style = memo.SendScintilla(Sci::SCI_GETSTYLEAT, i);
            classes.push_back(HtmlClass(style >= HtmlTwinStyles ? style - HtmlTwinStyles : style));
        }
        return classes;
    }

    // Each class's twin looks as the class does in the editor.
    static void twinsLookAlike(const SyntaxMemo& memo) {
        for (int style = 0; style < HtmlClassCount; ++style) {
            for (const unsigned int get : {Sci::SCI_STYLEGETFORE, Sci::SCI_STYLEGETBACK, Sci::SCI_STYLEGETWEIGHT,
                                           Sci::SCI_STYLEGETITALIC, Sci::SCI_STYLEGETSIZEFRACTIONAL,
                                           Sci::SCI_STYLEGETEOLFILLED})
                QCOMPARE(memo.SendScintilla(get, style + HtmlTwinStyles), memo.SendScintilla(get, style));
            QByteArray font(256, '\0'), twinFont(256, '\0');
            memo.SendScintilla(Sci::SCI_STYLEGETFONT, style, font.data());
            memo.SendScintilla(Sci::SCI_STYLEGETFONT, style + HtmlTwinStyles, twinFont.data());
            QCOMPARE(twinFont, font);
        }
    }

    // The class of every byte when the whole text, as the editor holds it
    // (with the document's own line breaks), is tokenized at once.
    static std::vector<HtmlClass> wholeClasses(const SyntaxMemo& memo) {
        const QByteArray utf8(reinterpret_cast<const char*>(memo.SendScintilla(Sci::SCI_GETCHARACTERPOINTER)),
                              memo.SendScintilla(Sci::SCI_GETLENGTH));
        std::vector<HtmlClass> classes;
        for (const HtmlRun& run : tokenizeHtml(utf8).runs)
            classes.insert(classes.end(), std::size_t(run.length), run.cls);
        return classes;
    }

    // Styles what is not styled yet up to the end, from the stored states.
    static void styleRest(SyntaxMemo& memo) {
        memo.recolor(int(memo.SendScintilla(Sci::SCI_GETENDSTYLED)), -1);
    }

    // The classes of the lines from..to - 1 as the editor holds them equal
    // those that styling the whole text from its start gives; "" when they
    // do, else where they differ first.
    static QString linesAsFromTheStart(const SyntaxMemo& memo, long first, long last) {
        const long from = memo.SendScintilla(Sci::SCI_POSITIONFROMLINE, first);
        const long to = last < memo.SendScintilla(Sci::SCI_GETLINECOUNT)
                            ? memo.SendScintilla(Sci::SCI_POSITIONFROMLINE, last)
                            : memo.SendScintilla(Sci::SCI_GETLENGTH);
        const std::vector<HtmlClass> expected = wholeClasses(memo);
        for (long i = from; i < to; ++i) {
            const long style = memo.SendScintilla(Sci::SCI_GETSTYLEAT, i);
            if (HtmlClass(style >= HtmlTwinStyles ? style - HtmlTwinStyles : style) != expected[std::size_t(i)])
                return QStringLiteral("byte %1 of line %2").arg(i).arg(memo.SendScintilla(Sci::SCI_LINEFROMPOSITION, i));
        }
        return QString();
    }

    // The editor with the highlighter, shown in a window of some lines.
    static bool show(SyntaxMemo& memo, HtmlLexer& lexer) {
        memo.setLexer(&lexer);
        memo.resize(600, 400);
        memo.show();
        return QTest::qWaitForWindowExposed(&memo);
    }

    // What the window shows, once painted.
    static QString shownAsFromTheStart(SyntaxMemo& memo) {
        memo.viewport()->repaint();
        const long first = memo.SendScintilla(Sci::SCI_DOCLINEFROMVISIBLE, memo.SendScintilla(Sci::SCI_GETFIRSTVISIBLELINE));
        return linesAsFromTheStart(memo, first, first + memo.SendScintilla(Sci::SCI_LINESONSCREEN) + 1);
    }

    static long shownBytes(const SyntaxMemo& memo) {
        const long first = memo.SendScintilla(Sci::SCI_DOCLINEFROMVISIBLE, memo.SendScintilla(Sci::SCI_GETFIRSTVISIBLELINE));
        const long last = first + memo.SendScintilla(Sci::SCI_LINESONSCREEN) + 1;
        return memo.SendScintilla(Sci::SCI_POSITIONFROMLINE, std::min(last, memo.SendScintilla(Sci::SCI_GETLINECOUNT) - 1))
               - memo.SendScintilla(Sci::SCI_POSITIONFROMLINE, first);
    }

private slots:
    void initTestCase() {
        qputenv("XDG_CONFIG_HOME", config_.path().toUtf8());
    }

    void keystrokeRestylesOnlyWhatIsShown() {
        QByteArray page;
        page.reserve(21 << 20);
        page += "<html><head><title>Big</title></head><body><table>\n";
        for (int i = 0; page.size() < (20 << 20); ++i) {
            page += "<tr><td class=\"c\">Cell &amp; more</td><td><a href=\"p" + QByteArray::number(i)
                    + ".html\">link</a><img src=\"i.gif\" width=12></td></tr>\n"
                      "<script>var x = 1; alert(\"v\" + x); // note\n</script>\n"
                      "<style>p { color: red; }</style><!-- a comment -->\n";
        }
        SyntaxMemo memo;
        HtmlLexer lexer;
        QVERIFY(show(memo, lexer));
        memo.setText(QString::fromLatin1(page));
        memo.viewport()->repaint();
        const qint64 afterLoad = lexer.bytesStyled();
        QVERIFY(afterLoad > 0);
        QVERIFY(afterLoad < page.size() / 100);

        // A keystroke on the fifth visible line restyles from that line to
        // the end of the window, and no further.
        const long line = memo.SendScintilla(Sci::SCI_GETFIRSTVISIBLELINE) + 4;
        memo.setCaretPosition(memo.find(QStringLiteral("Cell"), int(memo.SendScintilla(
                                                                      Sci::SCI_POSITIONFROMLINE, line))));
        QTest::keyClick(&memo, Qt::Key_X);
        memo.viewport()->repaint();
        const qint64 restyled = lexer.bytesStyled() - afterLoad;
        const long lastShown = line + memo.SendScintilla(Sci::SCI_LINESONSCREEN) + 1;
        const long window = memo.SendScintilla(Sci::SCI_POSITIONFROMLINE, lastShown)
                            - memo.SendScintilla(Sci::SCI_POSITIONFROMLINE, line);
        QVERIFY2(restyled > 0 && restyled <= window,
                 qPrintable(QStringLiteral("%1 bytes restyled, %2 shown").arg(restyled).arg(window)));

        const std::vector<HtmlClass> shown = editorClasses(memo);
        const std::vector<HtmlClass> expected = wholeClasses(memo);
        const auto end = std::size_t(memo.SendScintilla(Sci::SCI_GETENDSTYLED));
        QVERIFY(end < shown.size());
        QVERIFY(std::equal(shown.begin(), shown.begin() + long(end), expected.begin()));
    }

    // "<!--" typed near the top makes the rest of the window a comment: the
    // paint that shows the keystrokes shows that too.
    void changedStateShowsInOnePaint() {
        QString page;
        for (int i = 0; i < 200; ++i)
            page += QStringLiteral("<p class=\"x\">line %1</p>\n").arg(i);
        SyntaxMemo memo;
        HtmlLexer lexer;
        memo.setLexer(&lexer);
        memo.setText(page);
        memo.resize(600, 400);
        memo.show();
        QVERIFY(QTest::qWaitForWindowExposed(&memo));
        memo.viewport()->repaint();
        QCoreApplication::processEvents();

        struct PaintCounter : QObject {
            int paints = 0;
            bool eventFilter(QObject*, QEvent* event) override {
                paints += event->type() == QEvent::Paint;
                return false;
            }
        } counter;
        memo.viewport()->installEventFilter(&counter);
        memo.setCaretPosition(memo.find(QStringLiteral("<p"), 1));
        QTest::keyClicks(&memo, QStringLiteral("<!--"));
        QTRY_VERIFY(counter.paints > 0);
        QCOMPARE(counter.paints, 1);

        const long lastShown = memo.SendScintilla(Sci::SCI_GETFIRSTVISIBLELINE)
                               + memo.SendScintilla(Sci::SCI_LINESONSCREEN);
        const auto shownEnd = std::size_t(memo.SendScintilla(Sci::SCI_POSITIONFROMLINE, lastShown));
        QVERIFY(std::size_t(memo.SendScintilla(Sci::SCI_GETENDSTYLED)) >= shownEnd);
        const std::vector<HtmlClass> shown = editorClasses(memo);
        const std::vector<HtmlClass> expected = wholeClasses(memo);
        QVERIFY(std::equal(shown.begin(), shown.begin() + long(shownEnd), expected.begin()));
        // The last character before the line's CR LF.
        QCOMPARE(shown[shownEnd - 3], HtmlClass::Comments);
    }

    // In a long line a class's text comes in pieces shorter than the
    // control keeps measured (30 bytes), ending where characters do, in the
    // class's style and its twin's by turns; other lines keep their classes.
    void longLinesStyledInPieces() {
        QByteArray line;
        for (int i = 0; line.size() < 10000; ++i)
            line += "<p class=\"n" + QByteArray::number(i) + "\">Plain text of a caf\xc3\xa9 paragraph, with a run of "
                    "words long enough to be cut</p><script>var s = 'a string that goes on and on'; // note</script>";
        SyntaxMemo memo;
        HtmlLexer lexer;
        memo.setLexer(&lexer);
        memo.setText(QString::fromUtf8(line + "\n<p>a short line with a run of text longer than a piece</p>\n"));
        styleRest(memo);
        QVERIFY(editorClasses(memo) == wholeClasses(memo));
        const long lineEnd = memo.SendScintilla(Sci::SCI_GETLINEENDPOSITION, 0);
        long piece = 1;
        bool twins = false;
        for (long i = 1; i < lineEnd; ++i) {
            const long style = memo.SendScintilla(Sci::SCI_GETSTYLEAT, i);
            twins = twins || style >= HtmlTwinStyles;
            piece = style == memo.SendScintilla(Sci::SCI_GETSTYLEAT, i - 1) ? piece + 1 : 1;
            QVERIFY2(piece < 30, qPrintable(QString::number(i)));
            if (piece == 1)
                QVERIFY((static_cast<unsigned char>(line[qsizetype(i)]) & 0xC0) != 0x80);
        }
        QVERIFY(twins);
        for (long i = lineEnd; i < memo.SendScintilla(Sci::SCI_GETLENGTH); ++i)
            QVERIFY(memo.SendScintilla(Sci::SCI_GETSTYLEAT, i) < HtmlTwinStyles);
        twinsLookAlike(memo);
    }

    // Keys typed on in a long line leave the control's cache of measured
    // pieces as it is: each resize of it empties it, and the next layout
    // would measure the whole line again.
    void typingInALongLineKeepsTheMeasuredPieces() {
        QByteArray line;
        for (int i = 0; line.size() < 40000; ++i)
            line += "<td class=\"n" + QByteArray::number(i) + "\">Cell text, with <b>bold</b> words</td>";
        SyntaxMemo memo;
        HtmlLexer lexer;
        memo.setLexer(&lexer);
        memo.resize(600, 300);
        memo.show();
        QVERIFY(QTest::qWaitForWindowExposed(&memo));
        memo.setText(QString::fromLatin1(line + "\n"));
        memo.viewport()->repaint();
        const long cache = memo.SendScintilla(Sci::SCI_GETPOSITIONCACHE);
        QVERIFY(cache > line.size() / 30);
        memo.setCaretPosition(int(line.size() / 2));
        for (int i = 0; i < 300; ++i) {
            QTest::keyClick(&memo, char('a' + i % 26));
            memo.viewport()->repaint();
            QCOMPARE(memo.SendScintilla(Sci::SCI_GETPOSITIONCACHE), cache);
        }
    }

    // Right-to-left text after markup or first on its line, in a short
    // line and at the start of a line styled in pieces: each character
    // takes room of its own, in the order the caret goes, as wide as the
    // letter in the font of the moment (after a zoom too), its glyph drawn
    // as text within that room and nothing beyond the line's last one; a
    // click on a character puts the caret before it; so too once the line
    // is typed into after a paint, laid out again for the next.
    void rightToLeftTextDrawnApart_data() {
        QTest::addColumn<QString>("sample");
        QTest::addColumn<bool>("longLine");
        QTest::addColumn<int>("zoom");
        QTest::addColumn<bool>("typedInto");
        const QString hebrew = QStringLiteral("<p id=\"t\">\u05E9\u05DC\u05D5\u05DD \u05E2\u05D5\u05DC\u05DD"
                                              "\u05EA\u05D5\u05D3\u05D4</p>");
        const QString arabic = QStringLiteral("<p id=\"t\">\u0645\u0631\u062D\u0628\u0627 \u0628\u0627\u0644\u0639"
                                              "\u0627\u0644\u0645\u0634\u0643\u0631\u0627</p>");
        QTest::newRow("Hebrew") << hebrew << false << 0 << false;
        QTest::newRow("Arabic") << arabic << false << 0 << false;
        QTest::newRow("Hebrew, long line") << hebrew << true << 0 << false;
        QTest::newRow("Arabic, long line") << arabic << true << 0 << false;
        QTest::newRow("Hebrew first on its line") << hebrew.mid(10) << false << 0 << false;
        QTest::newRow("Hebrew, zoomed in") << hebrew << false << 8 << false;
        QTest::newRow("Arabic, zoomed in") << arabic << false << 8 << false;
        QTest::newRow("Hebrew, zoomed out") << hebrew << false << -4 << false;
        QTest::newRow("Hebrew, typed into") << hebrew << false << 0 << true;
        QTest::newRow("Arabic, zoomed in, typed into") << arabic << false << 8 << true;
    }
    void rightToLeftTextDrawnApart() {
        QFETCH(QString, sample);
        QFETCH(bool, longLine);
        QFETCH(int, zoom);
        QFETCH(bool, typedInto);
        QString text = sample;
        while (longLine && text.toUtf8().size() < 6000)
            text += QStringLiteral("<td class=\"c\">cell</td>");
        SyntaxMemo memo;
        HtmlLexer lexer;
        memo.setLexer(&lexer);
        memo.setRightMargin(0);
        memo.SendScintilla(Sci::SCI_SETCARETSTYLE, Sci::CARETSTYLE_INVISIBLE);
        memo.resize(900, 200);
        memo.show();
        QVERIFY(QTest::qWaitForWindowExposed(&memo));
        memo.setText(text + QLatin1Char('\n'));
        memo.setCaretPosition(0);
        memo.viewport()->repaint();
        if (zoom != 0) {
            memo.SendScintilla(Sci::SCI_SETZOOM, static_cast<unsigned long>(zoom));
            memo.viewport()->repaint();
        }
        if (typedInto) {
            // Three of its letters again after it, one at a time.
            memo.setCaretPosition(int(sample.size()));
            for (const QChar c : sample.mid(sample.size() - 7, 3)) {
                memo.insert(QString(c));
                memo.setCaretPosition(memo.caretPosition() + 1);
                memo.viewport()->repaint();
            }
        }
        const QImage image = memo.viewport()->grab().toImage();
        // What the control measures a character in, control characters' padding added.
        auto widthOf = [&memo](const QString& s) {
            return int(memo.SendScintilla(Sci::SCI_TEXTWIDTH, Sci::STYLE_CONTROLCHAR, s.toUtf8().constData()));
        };
        const int padding = 3;

        // Where the caret stands before each character of the sample, and after it.
        const QByteArray utf8 = sample.toUtf8();
        std::vector<int> x;
        for (long byte = 0;; byte = memo.SendScintilla(Sci::SCI_POSITIONAFTER, static_cast<unsigned long>(byte))) {
            x.push_back(int(memo.SendScintilla(Sci::SCI_POINTXFROMPOSITION, 0UL, byte)));
            if (byte >= utf8.size())
                break;
        }
        QCOMPARE(qsizetype(x.size()), sample.size() + 1);
        const int top = int(memo.SendScintilla(Sci::SCI_POINTYFROMPOSITION, 0UL, 0L));
        const int height = int(memo.SendScintilla(Sci::SCI_TEXTHEIGHT, 0UL));
        // Below the text's two lines.
        const QRgb paper = image.pixel(image.width() / 2, top + 3 * height);
        auto inkAt = [&](int column) {
            for (int y = top; y < top + height; ++y)
                if (qGray(image.pixel(column, y)) < qGray(paper) - 30)
                    return true;
            return false;
        };
        for (qsizetype i = 0; i < sample.size(); ++i) {
            const QString what = QStringLiteral("character %1 (U+%2)").arg(i).arg(sample[i].unicode(), 4, 16, QLatin1Char('0'));
            QVERIFY2(x[std::size_t(i) + 1] > x[std::size_t(i)], qPrintable(what + QStringLiteral(" takes no room")));
            if (sample[i] == QLatin1Char(' '))
                continue;
            if (sample[i].direction() == QChar::DirR || sample[i].direction() == QChar::DirAL) {
                const int room = x[std::size_t(i) + 1] - x[std::size_t(i)];
                const int letter = widthOf(sample[i]);
                QVERIFY2(room >= letter + padding && room <= letter + padding + widthOf(QStringLiteral(" ")) + 2,
                         qPrintable(what + QStringLiteral(": room %1 for a letter %2 wide").arg(room).arg(letter)));
            }
            bool ink = false;
            for (int column = x[std::size_t(i)]; column < x[std::size_t(i) + 1]; ++column)
                ink = ink || inkAt(column);
            QVERIFY2(ink, qPrintable(what + QStringLiteral(" is not drawn in its room")));
            // As text is drawn, dark on the paper, not as a dark box.
            int dark = 0, all = 0;
            for (int column = x[std::size_t(i)]; column < x[std::size_t(i) + 1]; ++column)
                for (int y = top; y < top + height; ++y, ++all)
                    dark += qGray(image.pixel(column, y)) < qGray(paper) / 2;
            QVERIFY2(dark * 3 < all, qPrintable(what + QStringLiteral(" is drawn as a box")));
            // A click on its room's first third puts the caret before it.
            const int third = x[std::size_t(i)] + std::max(1, (x[std::size_t(i) + 1] - x[std::size_t(i)]) / 3);
            QTest::mouseClick(memo.viewport(), Qt::LeftButton, {}, QPoint(third, top + height / 2));
            QVERIFY2(memo.caretPosition() == i, qPrintable(what + QStringLiteral(": the caret went to %1").arg(memo.caretPosition())));
        }
        if (!longLine && !typedInto)
            for (int column = x.back() + 1; column < x.back() + 200 && column < image.width(); ++column)
                QVERIFY2(!inkAt(column), qPrintable(QStringLiteral("ink at %1, after the line's end at %2").arg(column).arg(x.back())));
    }

    // A letter's vowel marks, above or below it, drawn in its row: the row
    // shows as much more ink than the bare letter's row as the marks have
    // drawn alone (half of it at least), at the usual size and zoomed in
    // and out; the blank lines around them stay blank.
    void rightToLeftMarksDrawnInTheirRows_data() {
        QTest::addColumn<QString>("letter");
        QTest::addColumn<QString>("marks");
        QTest::addColumn<int>("zoom");
        const struct {
            const char* name;
            QString letter, marks;
        } clusters[] = {
            {"beh, kasra below", QStringLiteral("\u0628"), QStringLiteral("\u0650")},
            {"meem, kasratan below", QStringLiteral("\u0645"), QStringLiteral("\u064D")},
            {"reh, kasra below", QStringLiteral("\u0631"), QStringLiteral("\u0650")},
            {"seen, shadda and fatha above", QStringLiteral("\u0633"), QStringLiteral("\u0651\u064E")},
            {"bet, dagesh and qamats below", QStringLiteral("\u05D1"), QStringLiteral("\u05BC\u05B8")},
        };
        for (const int zoom : {0, 8, -4})
            for (const auto& c : clusters)
                QTest::addRow("%s, zoom %d", c.name, zoom) << c.letter << c.marks << zoom;
    }
    void rightToLeftMarksDrawnInTheirRows() {
        QFETCH(QString, letter);
        QFETCH(QString, marks);
        QFETCH(int, zoom);
        SyntaxMemo memo;
        HtmlLexer lexer;
        QVERIFY(show(memo, lexer));
        memo.setRightMargin(0);
        memo.SendScintilla(Sci::SCI_SETCARETSTYLE, Sci::CARETSTYLE_INVISIBLE);
        // Blank lines around the letter with its marks (line 1) and the bare letter (line 3).
        const QString word = letter + marks;
        memo.setText(QStringLiteral("\n%1 %1 %1\n\n%2 %2 %2\n\n").arg(word, letter));
        memo.SendScintilla(Sci::SCI_SETZOOM, static_cast<unsigned long>(zoom));
        // The first paint meets the letters, the next ones show them as blanks.
        for (int i = 0; i < 3; ++i)
            memo.viewport()->repaint();
        QApplication::processEvents();
        memo.viewport()->repaint();
        const QImage image = memo.viewport()->grab().toImage();
        const int height = int(memo.SendScintilla(Sci::SCI_TEXTHEIGHT, 0UL));
        const QRgb paper = image.pixel(image.width() - 2, image.height() - 2);
        auto rowInk = [&](long line) {
            const long start = memo.SendScintilla(Sci::SCI_POSITIONFROMLINE, static_cast<unsigned long>(line));
            const int top = int(memo.SendScintilla(Sci::SCI_POINTYFROMPOSITION, 0UL, start));
            const int left = int(memo.SendScintilla(Sci::SCI_POINTXFROMPOSITION, 0UL, start));
            double ink = 0;
            for (int y = std::max(0, top); y < top + height && y < image.height(); ++y)
                for (int x = left; x < image.width(); ++x)
                    ink += std::max(0, qGray(paper) - qGray(image.pixel(x, y))) / 255.0;
            return ink;
        };
        // The same drawn alone in the font the editor draws its text in.
        const int style = int(memo.SendScintilla(Sci::SCI_GETSTYLEAT, memo.SendScintilla(Sci::SCI_POSITIONFROMLINE, 1UL)));
        QFont font = lexer.font(style);
        font.setPointSizeF(font.pointSizeF() + zoom);
        auto ownInk = [&](const QString& text) {
            QImage alone(8 * height, 4 * height, QImage::Format_RGB32);
            alone.fill(paper);
            {
                QPainter painter(&alone);
                painter.setFont(font);
                painter.setPen(lexer.color(style));
                painter.drawText(QPointF(height, 2 * height), text);
            }
            double ink = 0;
            for (int y = 0; y < alone.height(); ++y)
                for (int x = 0; x < alone.width(); ++x)
                    ink += std::max(0, qGray(paper) - qGray(alone.pixel(x, y))) / 255.0;
            return ink;
        };
        const double marksShown = rowInk(1) - rowInk(3);
        const double marksOwn = 3 * (ownInk(word) - ownInk(letter));
        QVERIFY2(marksOwn > 0, "the marks have no ink of their own");
        QVERIFY2(marksShown >= 0.5 * marksOwn,
                 qPrintable(QStringLiteral("the marks show ink %1 of their own %2").arg(marksShown).arg(marksOwn)));
        for (const long blank : {0L, 2L, 4L})
            QVERIFY2(rowInk(blank) < 0.5, qPrintable(QStringLiteral("ink %1 in blank line %2").arg(rowInk(blank)).arg(blank)));
    }

    // How each right-to-left letter of a line is laid out, as
    // rightToLeftTextDrawnApart wants it: "" when every room is right.
    static QString wrongRooms(const SyntaxMemo& memo, long line) {
        auto widthOf = [&memo](const QByteArray& s) {
            return int(memo.SendScintilla(Sci::SCI_TEXTWIDTH, Sci::STYLE_CONTROLCHAR, s.constData()));
        };
        const auto text = reinterpret_cast<const char*>(memo.SendScintilla(Sci::SCI_GETCHARACTERPOINTER));
        const long end = memo.SendScintilla(Sci::SCI_GETLINEENDPOSITION, line);
        for (long byte = memo.SendScintilla(Sci::SCI_POSITIONFROMLINE, line); byte < end;) {
            const long next = memo.SendScintilla(Sci::SCI_POSITIONAFTER, byte);
            const QByteArray c(text + byte, next - byte);
            if (QString::fromUtf8(c).front().direction() == QChar::DirR) {
                const long room = memo.SendScintilla(Sci::SCI_POINTXFROMPOSITION, 0UL, next)
                                  - memo.SendScintilla(Sci::SCI_POINTXFROMPOSITION, 0UL, byte);
                const int letter = widthOf(c);
                if (room < letter + 3 || room > letter + 3 + widthOf(" ") + 2)
                    return QStringLiteral("line %1, byte %2: room %3 for a letter %4 wide")
                        .arg(line).arg(byte).arg(room).arg(letter);
            }
            byte = next;
        }
        return {};
    }

    // The editor's handlers of what the control tells during a paint (the
    // caret moved, the view scrolled, the paint done) find every line laid
    // out as the control shows it, those shown and one far below, and the
    // lines stay laid out so after it, where clicks and keys find them.
    void rightToLeftRoomsRightForHandlersDuringAPaint_data() {
        QTest::addColumn<QString>("news");
        QTest::newRow("the caret moved") << QStringLiteral("caret");
        QTest::newRow("the view scrolled") << QStringLiteral("scroll");
        QTest::newRow("the paint done") << QStringLiteral("painted");
    }
    void rightToLeftRoomsRightForHandlersDuringAPaint() {
        QFETCH(QString, news);
        SyntaxMemo memo;
        HtmlLexer lexer;
        QVERIFY(show(memo, lexer));
        QString page;
        for (int i = 0; i < 200; ++i)
            page += QStringLiteral("<p>\u05E9\u05DC\u05D5\u05DD \u05E2\u05D5\u05DC\u05DD <b>%1</b> "
                                   "\u05EA\u05D5\u05D3\u05D4 \u05E8\u05D1\u05D4</p>\n").arg(i);
        memo.setText(page);
        // The first paint meets the letters; from the second they show as blanks.
        memo.viewport()->repaint();
        memo.viewport()->repaint();
        const long far = 150;
        QStringList heard;
        auto ask = [&] {
            const long shown = memo.SendScintilla(Sci::SCI_GETFIRSTVISIBLELINE) + 2;
            for (const long line : {shown, far})
                heard << wrongRooms(memo, line);
        };
        if (news == QLatin1String("caret")) {
            connect(&memo, &QsciScintilla::cursorPositionChanged, this, ask);
            connect(&memo, &Sci::SCN_UPDATEUI, this, ask);
            memo.setCursorPosition(3, 8);
        } else if (news == QLatin1String("scroll")) {
            connect(&memo, &Sci::SCN_UPDATEUI, this, ask);
            memo.SendScintilla(Sci::SCI_LINESCROLL, 0UL, 3L);
        } else {
            connect(&memo, &Sci::SCN_PAINTED, this, ask);
        }
        memo.viewport()->repaint();
        disconnect(&memo, nullptr, this, nullptr);
        QVERIFY(!heard.isEmpty());
        for (const QString& wrong : std::as_const(heard))
            QCOMPARE(wrong, QString());
        const long first = memo.SendScintilla(Sci::SCI_GETFIRSTVISIBLELINE);
        for (long line = first; line <= first + memo.SendScintilla(Sci::SCI_LINESONSCREEN); ++line)
            QCOMPARE(wrongRooms(memo, line), QString());
        QCOMPARE(wrongRooms(memo, far), QString());
    }

    // A jump far into a page styles the lines it shows and no others, and
    // they show as styling from the start shows them, on pages where what
    // the text starts carries far (comments, scripts, style sheets,
    // attribute values, CDATA sections, server-side code): after Ctrl+End,
    // Page Up, a scroll to the middle, keys typed at the end, edits before
    // the window (which change what follows), printing lines that are not
    // shown, another document shown and this one again, and Ctrl+Home with
    // the whole page styled at last.
    void jumpsShowWhatStylingFromTheStartShows_data() {
        QTest::addColumn<QByteArray>("head");
        QTest::addColumn<QByteArray>("filler");
        QTest::addColumn<QByteArray>("tail");
        const QByteArray comment = "<p>start</p>\n<!-- a note that goes on\n";
        const QByteArray inComment = "<b>not a tag</b> -- &amp; \"no string\n";
        QTest::newRow("a comment to the end") << comment << inComment << QByteArray();
        QTest::newRow("a comment closed near the end") << comment << inComment << QByteArray("-->\n<p class=\"x\">after</p>\n");
        QTest::newRow("a script comment")
            << QByteArray("<script>\nvar s = 1; /* a long comment\n") << QByteArray("in a comment <b> 'q' \"d\" // x\n")
            << QByteArray("*/ var t = '<!--'; f(s);\n</script>\n<p>after</p>\n");
        QTest::newRow("a script hidden from old browsers")
            << QByteArray("<script>\n<!--Hide Script\n") << QByteArray("var x = \"<p>\" + '</td>'; // <!-- note\n")
            << QByteArray("//End Script-->\n</script>\n<b>x</b>\n");
        QTest::newRow("a style sheet")
            << QByteArray("<style type=\"text/css\">\np { color: red; } /* long\n") << QByteArray("h1 { color: blue } <b>\n")
            << QByteArray("*/ em { margin: 2px }\n</style>\n<p>x</p>\n");
        QTest::newRow("an attribute value")
            << QByteArray("<p title=\"a value that goes on\n") << QByteArray("with <b> and -- and 'quotes' inside\n")
            << QByteArray("\" class=x>text</p>\n");
        QTest::newRow("CDATA sections")
            << QByteArray("<script>\n//<![CDATA[\nvar a = \"x\";\n")
            << QByteArray("if (a < b && c > d) { f(\"]]>\"); } // <!--\n")
            << QByteArray("//]]>\n</script>\n<![CDATA[ x < y ]]>\n<p>x</p>\n");
        QTest::newRow("server-side code")
            << QByteArray("<% Response.Write(\"\n") << QByteArray("<b>in code</b> \"q\"\n") << QByteArray("\") %>\n<p>x</p>\n");
    }
    void jumpsShowWhatStylingFromTheStartShows() {
        QFETCH(QByteArray, head);
        QFETCH(QByteArray, filler);
        QFETCH(QByteArray, tail);
        QByteArray page = "<html><body>\n" + head;
        while (page.size() < (1 << 21))
            page += filler;
        page += tail;
        SyntaxMemo memo;
        HtmlLexer lexer;
        QVERIFY(show(memo, lexer));
        memo.setText(QString::fromLatin1(page));
        QCOMPARE(shownAsFromTheStart(memo), QString());

        const qint64 before = lexer.bytesStyled();
        QTest::keyClick(&memo, Qt::Key_End, Qt::ControlModifier);
        QCOMPARE(memo.SendScintilla(Sci::SCI_GETCURRENTPOS), memo.SendScintilla(Sci::SCI_GETLENGTH));
        QCOMPARE(shownAsFromTheStart(memo), QString());
        const qint64 styled = lexer.bytesStyled() - before;
        QVERIFY2(styled <= 2 * shownBytes(memo), qPrintable(QStringLiteral("%1 bytes styled").arg(styled)));

        QTest::keyClick(&memo, Qt::Key_PageUp);
        QCOMPARE(shownAsFromTheStart(memo), QString());
        memo.SendScintilla(Sci::SCI_SETFIRSTVISIBLELINE, memo.SendScintilla(Sci::SCI_GETLINECOUNT) / 2);
        QCOMPARE(shownAsFromTheStart(memo), QString());
        QTest::keyClick(&memo, Qt::Key_End, Qt::ControlModifier);
        QTest::keyClicks(&memo, QStringLiteral("<!--x"));
        QCOMPARE(shownAsFromTheStart(memo), QString());

        // Edits before the window, made there by the control and quietly by
        // a Replace All's step, change the state the rest of the page is in.
        memo.SendScintilla(Sci::SCI_INSERTTEXT, 0UL, "<script>\n/*\n");
        QCOMPARE(shownAsFromTheStart(memo), QString());
        memo.replaceRanges({0, 20}, 2, QStringLiteral("<style>"));
        QCOMPARE(shownAsFromTheStart(memo), QString());

        // Lines printed, the first ones above the window.
        const long lines = memo.SendScintilla(Sci::SCI_GETLINECOUNT);
        memo.SendScintilla(Sci::SCI_SETSEL, memo.SendScintilla(Sci::SCI_POSITIONFROMLINE, lines / 3),
                           memo.SendScintilla(Sci::SCI_POSITIONFROMLINE, lines / 3 + 20));
        memo.SendScintilla(Sci::SCI_SETFIRSTVISIBLELINE, lines / 3 + 10);
        QTemporaryDir dir;
        editor::MemoPrinter printer;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(dir.filePath(QStringLiteral("lines.pdf")));
        QVERIFY(memo.print(printer, true));
        QCOMPARE(linesAsFromTheStart(memo, lines / 3, lines / 3 + 20), QString());

        // Another document shown, jumped in, and this one again.
        const editor::FileObject first = memo.currentFile();
        memo.showFile(editor::FileObject());
        memo.setText(QString::fromLatin1("<p>\n" + page.mid(page.size() / 2)));
        QTest::keyClick(&memo, Qt::Key_End, Qt::ControlModifier);
        QCOMPARE(shownAsFromTheStart(memo), QString());
        memo.showFile(first);
        QCOMPARE(shownAsFromTheStart(memo), QString());
        memo.SendScintilla(Sci::SCI_SETFIRSTVISIBLELINE, lines / 4);
        QCOMPARE(shownAsFromTheStart(memo), QString());

        QTest::keyClick(&memo, Qt::Key_Home, Qt::ControlModifier);
        QCOMPARE(shownAsFromTheStart(memo), QString());
        memo.recolor(0, -1);
        QCOMPARE(linesAsFromTheStart(memo, 0, memo.SendScintilla(Sci::SCI_GETLINECOUNT)), QString());
    }

    // A line so long that laying it out unstyled would cost seconds is
    // styled soon after the text arrives, before the caret lands in it:
    // here far down the page, out of the window.
    void veryLongLinesStyledBeforeTheCaretLandsInThem() {
        QByteArray page = "<html><body>\n<script>\nvar s = '\n";
        for (int i = 0; page.size() < 300000; ++i)
            page += "<p class=\"n" + QByteArray::number(i) + "\">Plain text of a paragraph</p>\n";
        const qsizetype lineStart = page.size();
        for (int i = 0; page.size() - lineStart < 200000; ++i)
            page += "<td class=\"c\">cell " + QByteArray::number(i) + "</td><!-- note -->";
        page += "\n<p>after</p>\n";
        SyntaxMemo memo;
        HtmlLexer lexer;
        QVERIFY(show(memo, lexer));
        memo.setText(QString::fromLatin1(page));
        memo.viewport()->repaint();
        const long line = long(page.left(lineStart).count('\n'));
        QVERIFY(line > memo.SendScintilla(Sci::SCI_GETFIRSTVISIBLELINE) + memo.SendScintilla(Sci::SCI_LINESONSCREEN));
        QTRY_COMPARE(linesAsFromTheStart(memo, line, line + 1), QString());
        // Its start state came from far above (a script string line); the
        // lines between it and the window are left for when they are shown.
        QVERIFY(lexer.bytesStyled() < page.size() / 2);
        memo.SendScintilla(Sci::SCI_GOTOPOS, static_cast<unsigned long>(
                                                 memo.SendScintilla(Sci::SCI_POSITIONFROMLINE, line) + 100000));
        QCOMPARE(shownAsFromTheStart(memo), QString());
    }

    void editsRestyleFromStoredStates() {
        struct Edit {
            const char* what;
            int position;
            int removed;
            QString inserted;
        };
        // Each edit applies to the page as the edits before it left it.
        const Edit edits[] = {
            {"open a comment that swallows the rest", 0, 0, QStringLiteral("<!--")},
            {"close it again", 0, 4, QString()},
            {"split the script block with new lines", 58, 0, QStringLiteral("\n\n")},
            {"join lines", 57, 3, QString()},
            {"break the script's end marker", 120, 1, QString()},
            {"open a string in a tag", 6, 0, QStringLiteral("x=\"")},
            {"open a block comment in the style sheet", 160, 0, QStringLiteral("/*\n")},
            {"remove everything up to the body", 0, 200, QString()},
        };
        SyntaxMemo memo;
        HtmlLexer lexer;
        memo.setLexer(&lexer);
        memo.setText(QStringLiteral(
            "<html><head>\n<SCRIPT language=\"JavaScript1.2\">\n<!--Hide Script\n"
            "function f(){ var a = 'x'; }\n//End Script-->\n</SCRIPT>\n"
            "<style>\nh1 { color: red }\n</style>\n</head><body>\n<a href=\"x\">y</a>\n"
            "<p title=\"t\">&amp;</p>\n</body></html>\n"));
        styleRest(memo);
        QVERIFY(editorClasses(memo) == wholeClasses(memo));
        for (const Edit& edit : edits) {
            memo.deleteRange(edit.position, edit.removed);
            memo.insertAt(edit.position, edit.inserted);
            styleRest(memo);
            QVERIFY2(editorClasses(memo) == wholeClasses(memo), edit.what);
        }
    }

    void swappedDocumentsKeepTheirStates() {
        SyntaxMemo memo;
        HtmlLexer lexer;
        memo.setLexer(&lexer);
        memo.setText(QStringLiteral("<script>\nvar a;\n"));
        styleRest(memo);
        const editor::FileObject script = memo.currentFile();

        memo.showFile(editor::FileObject());
        memo.setText(QStringLiteral("var a;\n<a href=x>\n"));
        styleRest(memo);
        QVERIFY(editorClasses(memo) == wholeClasses(memo));

        // The last line restyles from the script state that its document keeps.
        memo.showFile(script);
        memo.insertAt(memo.textLength(), QStringLiteral("b;"));
        styleRest(memo);
        QVERIFY(editorClasses(memo) == wholeClasses(memo));
        QCOMPARE(HtmlClass(memo.SendScintilla(Sci::SCI_GETSTYLEAT, memo.SendScintilla(Sci::SCI_GETLENGTH) - 2)),
                 HtmlClass::JsIdentifiers);
    }

    void classesLookAsConfigured() {
        SyntaxMemo memo;
        HtmlLexer lexer;
        memo.setLexer(&lexer);
        QCOMPARE(QString::fromLatin1(lexer.language()), QStringLiteral("HTML / JS / VBS"));
        QCOMPARE(lexer.description(int(HtmlClass::Punctuation)), QStringLiteral("Punctuation { } ; :"));
        QCOMPARE(lexer.description(HtmlClassCount), QString());
        QCOMPARE(lexer.styles(), defaultHtmlStyles());

        HtmlStyles styles = defaultHtmlStyles();
        auto& comments = styles[std::size_t(HtmlClass::Comments)];
        QCOMPARE(comments, (HtmlClassStyle{QColor(128, 128, 128), Qt::white, false, true}));
        comments = {QColor(1, 2, 3), QColor(4, 5, 6), true, false};
        lexer.setStyles(styles);
        QCOMPARE(lexer.styles(), styles);
        const int style = int(HtmlClass::Comments);
        // Colours as blue, green, red bytes.
        QCOMPARE(memo.SendScintilla(Sci::SCI_STYLEGETFORE, style), 0x030201L);
        QCOMPARE(memo.SendScintilla(Sci::SCI_STYLEGETBACK, style), 0x060504L);
        QCOMPARE(memo.SendScintilla(Sci::SCI_STYLEGETITALIC, style), 0L);
        twinsLookAlike(memo);
    }

    void storedForm() {
        HtmlStyles styles = defaultHtmlStyles();
        styles[std::size_t(HtmlClass::Punctuation)] = {QColor(255, 0, 0), QColor(0, 0, 0), false, true};
        const QString text = htmlStylesToText(styles);
        QVERIFY(text.contains(QStringLiteral("|Punctuation { } ; :=#FF0000,#000000,I|")));
        QCOMPARE(htmlStylesFromText(text), styles);

        // What cannot be read keeps the defaults; the rest is taken.
        const HtmlStyles partial = htmlStylesFromText(
            QStringLiteral("Comments=#010203,#040506,BI|Strings=nonsense|Unknown=#000000,#000000,|"
                           "Numbers=#FFFFFF"));
        HtmlStyles expected = defaultHtmlStyles();
        expected[std::size_t(HtmlClass::Comments)] = {QColor(1, 2, 3), QColor(4, 5, 6), true, true};
        QCOMPARE(partial, expected);
    }

    void stylesPersistInTheSettings() {
        const QString key = QStringLiteral("\\Software\\Olvendra\\Quillomatic\\Settings");
        platform::Registry registry;
        QVERIFY(!registry.keyExists(key));
        QCOMPARE(loadHtmlStyles(), defaultHtmlStyles());
        QVERIFY(!registry.keyExists(key)); // reading created nothing

        HtmlStyles styles = defaultHtmlStyles();
        styles[std::size_t(HtmlClass::AnchorTags)] = {QColor(9, 9, 9), QColor(250, 250, 250), true, true};
        QVERIFY(saveHtmlStyles(styles));
        QCOMPARE(loadHtmlStyles(), styles);
        QVERIFY(registry.openKey(key, false));
        QCOMPARE(registry.readString(QStringLiteral("Highlighting - HTML / JS / VBS")),
                 htmlStylesToText(styles));
    }
};

OLV_TEST_MAIN(TestHtmlLexer)
#include "tst_html_lexer.moc"
