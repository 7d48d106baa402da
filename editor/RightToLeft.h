#pragma once

#include <QColor>
#include <QFont>
#include <QGlyphRun>
#include <QHash>
#include <QList>
#include <QMetaObject>
#include <QRect>
#include <QString>
#include <QVarLengthArray>
#include <unordered_map>
#include <utility>
#include <vector>

class QPainter;
class QsciScintilla;
class QsciScintillaBase;

namespace editor {

// Right-to-left text in the editor control, which cannot lay it out: the
// control shows each right-to-left character apart, in a box of its own
// in the order the characters are stored, and the editor draws the letters
// over their boxes once the control has painted.

// Has the control lay out each right-to-left character as it lays out a
// control character, and show the marks that make text right-to-left by
// their names. The control forgets this whenever it is given another
// document.
void showRightToLeftApart(QsciScintillaBase& control);

// The box of a control character reaches from the line's base up by the
// font's ascent rounded up, a pixel above the line where the line's ascent
// is rounded down: a pixel more ascent keeps each box within its line.
void keepBoxesInTheirLines(QsciScintillaBase& control);

// Draws the right-to-left letters over the boxes the control has just
// painted. It keeps the letters it has shaped, for each font, from paint
// to paint. The letters it meets are shown by the control as blanks of
// their width from then on, which it draws far faster than the letters
// themselves; the blanks are measured again when the control's font or
// zoom changes, and given again when the control has gone back to the
// letters (another document, a print). While the control paints, the
// boxes hold nothing, faster still: the lines it shows are laid out with
// the blanks just before. The rows get the room the letters' marks need
// above and below the line.
class RightToLeftPainter {
public:
    RightToLeftPainter(QsciScintilla& control, QColor selectionInk, QColor selectionPaper);
    ~RightToLeftPainter();
    RightToLeftPainter(const RightToLeftPainter&) = delete;
    RightToLeftPainter& operator=(const RightToLeftPainter&) = delete;

    // Before the control paints: the blanks it shows kept as they were
    // given, in its font of now.
    void keepBlanks();

    // Just before the control paints, after keepBlanks: the lines the
    // paint will show made ready with the blanks, and the letters' boxes
    // left empty until paint() fills them again.
    void emptyBoxes();

    // Over area of the control's viewport, just painted by the control;
    // the caret drawn again where the letters cover it, when caretShown.
    void paint(const QRect& area, bool caretShown);

private:
    // What the control shows for a character drawn over: blanks, and
    // their width in the control's font for control characters.
    struct Blanks {
        QByteArray text;
        int width = 0;
    };
    // A letter with its marks, shaped in a font for a room of a width.
    struct Shaped {
        QList<QGlyphRun> runs; // placed with their line's top at 0
        double advance = 0;
        double ascent = 0;
        QRectF ink;
    };
    // A font as the editor draws letters in it.
    struct Face {
        QFont font;
        double descent = 0;
        QHash<QPair<QString, int>, Shaped> shaped; // by cluster and room
    };
    struct FontHash {
        std::size_t operator()(const QFont& font) const { return qHash(font); }
    };
    // A style's colours and face, found once a paint.
    struct Style {
        QColor ink, paper;
        Face* face = nullptr;
    };
    // A letter with its marks: where each character begins and the last
    // ends, and where the caret stands there; the first and last
    // characters; what is drawn; its line's top.
    struct Cluster {
        QVarLengthArray<std::pair<long, int>, 8> edges;
        char32_t first = 0, last = 0;
        QString text;
        int top = 0;
    };
    struct Paint;

    long sci(unsigned int message, unsigned long w = 0, long l = 0) const;
    QByteArray fontKey() const;
    Blanks measureBlanks(char32_t c) const;
    void showAsBlanks();
    void layOutAgain();
    bool layOutLinesToPaint(bool style);
    void setBoxes(bool empty);
    void giveRoom(int above, int below);
    int shownWidth(char32_t c) const;
    Style& style(Paint& paint, long at);
    QColor paper(Paint& paint, long at);
    const Shaped& shape(Face& face, const QString& cluster, int room);
    void drawLine(Paint& paint, long line);
    void drawCluster(Paint& paint, Cluster& cluster, bool wrapped);

    QsciScintilla& control_;
    QColor selectionInk_, selectionPaper_;
    std::unordered_map<QFont, Face, FontHash> faces_; // values stay where they are
    QByteArray blanksFont_;            // the font and zoom the blanks were measured in
    QHash<char32_t, Blanks> blanks_;   // of each character the control shows as blanks
    std::vector<char32_t> met_;        // in this paint, not yet shown as blanks
    bool boxesEmpty_ = false;          // the control shows nothing in the boxes now
    bool emptiedForPaint_ = false;     // for the control's paint under way
    bool emptyAtNews_ = false;         // to be left empty once the paint has told its news
    int keepBlanksFor_ = 0;            // paints to come that keep them in the boxes
    int backOff_ = 0;                  // what the next paint that finds a box mismeasured sets that to
    int roomAbove_ = 0, roomBelow_ = 0; // pixels added to the rows for the letters' ink
    QMetaObject::Connection firstHeard_, caretHeard_, lastHeard_, painted_;
};

} // namespace editor
