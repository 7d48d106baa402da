#pragma once

#include "wizard/WizardFrame.h"

#include <QString>
#include <array>
#include <optional>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QStackedLayout;

namespace htmlwiz {

// The frame set the author drew: an outer split into two halves, either of
// which may be split once more across, and what each frame shows.
struct FrameSetAnswers {
    struct Half {
        bool split = false;
        int percent = 50; // of the half's first part, when split
    };
    struct Frame {
        QString name, src;
    };
    bool vertical = false; // side by side (cols) rather than one above the other (rows)
    int percent = 50;      // of the first half
    Half first, second;
    std::array<Frame, 4> frames; // in reading order
    // FRAMESET attributes
    bool frameBorders = true;
    std::optional<QString> border, spacing;
    // FRAME attributes
    std::optional<QString> borderColor, marginWidth, marginHeight;
    bool resizable = true;
    QString scrolling = QStringLiteral("auto");
    QString noFrames = QStringLiteral("Sorry, your browser does not support frames.");
};

// The FRAMESET text (nested once where a half is split), CR LF lines.
QString buildFrameSet(const FrameSetAnswers& answers);

// Percentages from the designer's pixels: the outer split from the first
// frame's height or width less its 2-pixel border, a half's split from its
// first part; halved and truncated.
int outerPercent(int firstFramePixels);
int innerPercent(int firstPartPixels);

// A small picture of the window on which the author designs the frame
// set: two frames one above the other (or side by side), split by a bar
// that can be dragged; a click on a frame splits it across once more, a
// click on either part joins it again. Frames are numbered in reading
// order. Drawn as a whole, so any number of splits and drags stays quick.
class FrameDesigner : public QWidget {
    Q_OBJECT
public:
    // sideBySide: the vertical designer (columns), else rows.
    FrameDesigner(bool sideBySide, const char* name, QWidget* parent = nullptr);

    bool isSplit(int half) const { return halves_[half].split; }
    void setSplit(int half, bool split);
    int frameCount() const { return 2 + int(halves_[0].split) + int(halves_[1].split); }
    // The first frame's height (rows) or width (columns), and the first
    // part's width (rows) or height (columns) within a split half.
    int firstFramePixels() const { return first_; }
    int firstPartPixels(int half) const { return halves_[half].first; }

    // Where things are drawn, for the mouse: a half's frame, a part of a
    // split half, the bar between the halves (bar 0) or within half h
    // (bar h + 1).
    QRect frameRect(int half) const;
    QRect partRect(int half, int part) const;
    QRect barRect(int bar) const;
    // The caption shown on a frame or a part: "Frame #n", or "" where
    // it is split or not drawn.
    QString captionAt(int half, int part = -1) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

signals:
    // A frame was split or joined: the numbering changed.
    void splitsChanged();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    struct Half {
        bool split = false;
        int first = 100;
    };
    // A rectangle from positions along the outer split and across it.
    QRect oriented(int along, int across, int alongLength, int acrossLength) const;
    QRect client() const;
    int alongLength() const;
    int acrossLength() const;
    int along(const QPoint& p) const { return sideBySide_ ? p.x() : p.y(); }
    int across(const QPoint& p) const { return sideBySide_ ? p.y() : p.x(); }
    int halfAt(const QPoint& p) const;
    int barAt(const QPoint& p) const;

    bool sideBySide_;
    int first_ = 102;
    Half halves_[2];
    int dragging_ = -1; // the bar held, or -1
    int grab_ = 0;      // where on the bar it was taken
    int pressedHalf_ = -1;
};

} // namespace htmlwiz

// The Frames Wizard: a frame set drawn on a small picture of the
// window, put in place of the document's BODY.
class TFormFrameWiz : public wizard::WizardFrame {
    Q_OBJECT
public:
    explicit TFormFrameWiz(EditorServices& editor, QWidget* parent = nullptr);

    QRadioButton* RadioH;
    QRadioButton* RadioV;
    htmlwiz::FrameDesigner* MainPH; // one above the other
    htmlwiz::FrameDesigner* MainPV; // side by side
    std::array<QLineEdit*, 4> EditName;
    std::array<QLineEdit*, 4> EditSrc;
    std::array<QPushButton*, 4> ButSrc;
    QCheckBox* CheckFBorder;
    QCheckBox* CheckBorder;
    QLineEdit* EditBorder;
    QCheckBox* CheckFSpace;
    QLineEdit* EditSpace;
    QCheckBox* CheckBorderC;
    QLineEdit* EditColor;
    QPushButton* ButColor;
    QCheckBox* CheckMargW;
    QLineEdit* EditMargW;
    QCheckBox* CheckMargH;
    QLineEdit* EditMargH;
    QComboBox* ComboScroll;
    QCheckBox* CheckResize;
    QLineEdit* EditNoFrame;

    htmlwiz::FrameSetAnswers answers() const;

protected:
    void FormShow() override;
    void SetControls() override;
    void FinishBClick() override;

private:
    void SetVisMain();
    void numberFrames();
    htmlwiz::FrameDesigner* shownDesigner() const;

    QStackedLayout* designers_;
};
