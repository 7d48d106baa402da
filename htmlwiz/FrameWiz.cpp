/*
 * Builds HTML frameset markup from a wizard's answers and provides the wizard that gathers them.
 * FrameDesigner is a fixed-size widget on which the author drags bars and clicks frames, splitting
 * the page into two halves, each of which may be split again, for up to four frames. TFormFrameWiz
 * lays out five pages and keeps one designer per orientation in a stacked layout. It enables the
 * third and fourth name rows according to the shown designer's frame count. On Finish, answers()
 * turns the shown designer's pixel positions into percentages and its check boxes into optional
 * attributes, and buildFrameSet writes the text that goes into the editor.
 */
#include "htmlwiz/FrameWiz.h"

#include "htmlwiz/AttributePairs.h"
#include "platform/Named.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedLayout>
#include <qdrawutil.h>

#include <algorithm>

namespace htmlwiz {

namespace {

// Width in pixels of every bar, both the outer bar and a bar that splits a half.
constexpr int kBar = 2;
// The designer's inside, in pixels: along the outer split and across it.
constexpr int kAlong = 206;
constexpr int kAcross = 204;
// What the bars leave of a frame on either side: the bar between rows
// keeps 10 pixels, every other bar 5.
constexpr int kRowsMinimum = 10;
constexpr int kMinimum = 5;

// One level of indent in the generated text; nested framesets add a second one for their frames.
const QString kBlank = QStringLiteral("    ");

} // namespace

// Turns the first frame's pixel length into its share of the outer split, e.g. 102 pixels gives
// (102 - 2) / 2 = 50, and the split lambda then gives the other frame 100 - 50 = 50.
int outerPercent(int firstFramePixels) {
    return (firstFramePixels - 2) / 2;
}

// Integer halving of a half's first-part length, e.g. 101 pixels gives 50 and the least drag
// position, 5, gives 2.
int innerPercent(int firstPartPixels) {
    return firstPartPixels / 2;
}

// Gathers the FRAMESET attributes and the FRAME attributes once, then repeats them on every nested
// set and every frame, walking the two halves in order.
QString buildFrameSet(const FrameSetAnswers& a) {
    QString set; // the FRAMESET attributes
    if (a.border)
        set += attributeText("border", *a.border);
    if (a.frameBorders)
        set += QStringLiteral(" frameborder=\"yes\"");
    if (a.spacing)
        set += attributeText("framespacing", *a.spacing);
    QString frame; // the FRAME attributes
    if (a.borderColor)
        frame += attributeText("bordercolor", *a.borderColor);
    if (a.marginWidth)
        frame += attributeText("marginwidth", *a.marginWidth);
    if (a.marginHeight)
        frame += attributeText("marginheight", *a.marginHeight);
    // Every FRAME gets frameborder "1" or "0", while FRAMESET gets frameborder="yes" only when
    // borders are on and nothing otherwise.
    frame += a.frameBorders ? QStringLiteral(" frameborder=\"1\"") : QStringLiteral(" frameborder=\"0\"");
    if (!a.resizable)
        frame += QStringLiteral(" noresize");
    // scrolling is written on every frame, "auto" included.
    frame += attributeText("scrolling", a.scrolling);

    // Vertical frames sit side by side, so the outer split is by columns and a split half is
    // divided into rows; horizontal frames are the reverse.
    const QString outer = a.vertical ? QStringLiteral("cols") : QStringLiteral("rows");
    const QString inner = a.vertical ? QStringLiteral("rows") : QStringLiteral("cols");
    const auto split = [](const QString& kind, int percent) {
        return QStringLiteral("<FRAMESET %1=\"%2%,%3%\"").arg(kind).arg(percent).arg(100 - percent);
    };
    const auto line = [](const QString& indent, const QString& text) { return indent + text + QStringLiteral("\r\n"); };
    // Frames are taken from a.frames in document order, so next counts up to at most four; names
    // beyond the designer's frame count are never read.
    int next = 0;
    const auto frameLine = [&](const QString& indent) {
        const FrameSetAnswers::Frame& f = a.frames[size_t(next++)];
        return line(indent, QStringLiteral("<FRAME name=\"") + f.name + QStringLiteral("\" src=\"") + f.src
                                + QLatin1Char('"') + frame + QLatin1Char('>'));
    };
    // Example: horizontal at 50 with the first half split at 30 and the second whole gives
    // rows="50%,50%", an indented cols="30%,70%" set holding frames 1 and 2 and its end tag, then
    // frame 3 at one indent.
    QString text = line(QString(), split(outer, a.percent) + set + QLatin1Char('>'));
    for (const FrameSetAnswers::Half* half : {&a.first, &a.second}) {
        if (half->split) {
            text += line(kBlank, split(inner, half->percent) + set + QLatin1Char('>'));
            text += frameLine(kBlank + kBlank);
            text += frameLine(kBlank + kBlank);
            text += line(kBlank, QStringLiteral("</FRAMESET>"));
        } else {
            text += frameLine(kBlank);
        }
    }
    // The NOFRAMES block sits inside the outer FRAMESET, after all frames, with the message alone
    // on an indented line.
    return text + line(QString(), QStringLiteral("<NOFRAMES>")) + line(kBlank, a.noFrames)
           + line(QString(), QStringLiteral("</NOFRAMES>")) + line(QString(), QStringLiteral("</FRAMESET>"));
}

// ----------------------------------------------------------------- designer

FrameDesigner::FrameDesigner(bool sideBySide, const char* name, QWidget* parent)
    : QWidget(parent), sideBySide_(sideBySide) {
    setObjectName(QLatin1String(name));
    // The size is fixed so the pixel arithmetic against kAlong and kAcross always matches what is
    // drawn.
    setFixedSize(sizeHint());
    // Tracking delivers moves with no button held, which mouseMoveEvent uses to set the cursor
    // over a bar.
    setMouseTracking(true); // the cursor shows where a bar can be taken
}

QSize FrameDesigner::sizeHint() const {
    // A one-pixel shaded border on each side adds 2; side by side the along axis is the width,
    // giving 208 by 206, stacked 206 by 208.
    return sideBySide_ ? QSize(kAlong + 2, kAcross + 2) : QSize(kAcross + 2, kAlong + 2);
}

// Maps a rectangle in along/across terms to widget coordinates, shifted past the one-pixel border;
// the stacked designer swaps x and y.
QRect FrameDesigner::oriented(int along, int across, int alongLength, int acrossLength) const {
    return sideBySide_ ? QRect(1 + along, 1 + across, alongLength, acrossLength)
                       : QRect(1 + across, 1 + along, acrossLength, alongLength);
}

// Half 0 runs from the start for first_ pixels; half 1 starts after the bar and takes the rest, so
// both halves plus the bar fill kAlong.
QRect FrameDesigner::frameRect(int half) const {
    return half == 0 ? oriented(0, 0, first_, kAcross)
                     : oriented(first_ + kBar, 0, kAlong - first_ - kBar, kAcross);
}

// halves_[half].first is part 0's length across the half; part 1 begins after an inner bar and
// fills the rest of kAcross.
QRect FrameDesigner::partRect(int half, int part) const {
    const int start = half == 0 ? 0 : first_ + kBar;
    const int length = half == 0 ? first_ : kAlong - first_ - kBar;
    const int split = halves_[half].first;
    return part == 0 ? oriented(start, 0, length, split)
                     : oriented(start, split + kBar, length, kAcross - split - kBar);
}

// Bar 0 is the outer bar at first_; bars 1 and 2 split half 0 and half 1 and span only that half's
// length.
QRect FrameDesigner::barRect(int bar) const {
    if (bar == 0)
        return oriented(first_, 0, kBar, kAcross);
    const int half = bar - 1;
    const int start = half == 0 ? 0 : first_ + kBar;
    const int length = half == 0 ? first_ : kAlong - first_ - kBar;
    return oriented(start, halves_[half].first, length, kBar);
}

// Numbers frames in the order buildFrameSet consumes them, so the captions match the name rows,
// e.g. with the first half split the second half is "Frame #3".
QString FrameDesigner::captionAt(int half, int part) const {
    int number = 1;
    for (int h = 0; h < half; ++h)
        number += halves_[h].split ? 2 : 1;
    // A negative part asks for the whole half.
    if (halves_[half].split != (part >= 0))
        return QString(); // a split frame is covered by its parts; unsplit parts are not drawn
    // A negative part adds nothing, so the whole half takes the half's first number.
    return QStringLiteral("Frame #%1").arg(number + std::max(part, 0));
}

void FrameDesigner::setSplit(int half, bool split) {
    // Nothing is repainted or signalled when the split is unchanged, so resetting an already
    // unsplit half emits nothing.
    if (halves_[half].split == split)
        return;
    halves_[half].split = split;
    update();
    emit splitsChanged();
}

// Points on the outer bar or on the border belong to no half and give -1.
int FrameDesigner::halfAt(const QPoint& p) const {
    for (int half = 0; half < 2; ++half)
        if (frameRect(half).contains(p))
            return half;
    return -1;
}

// The inner bar of an unsplit half is neither drawn nor draggable; -1 means the point is on no
// bar.
int FrameDesigner::barAt(const QPoint& p) const {
    for (int half = 0; half < 2; ++half)
        if (halves_[half].split && barRect(half + 1).contains(p))
            return half + 1;
    return barRect(0).contains(p) ? 0 : -1;
}

void FrameDesigner::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // A sunken outer border is drawn, then each frame or part as a button-coloured panel, so the
    // bars show as the gaps between panels.
    qDrawShadePanel(&painter, rect(), palette(), true, 1);
    const auto pane = [&](const QRect& r, const QString& caption) {
        qDrawShadePanel(&painter, r, palette(), true, 1, &palette().brush(QPalette::Button));
        painter.setPen(palette().color(QPalette::ButtonText));
        painter.drawText(r, Qt::AlignCenter | Qt::TextWordWrap, caption);
    };
    for (int half = 0; half < 2; ++half) {
        if (!halves_[half].split) {
            pane(frameRect(half), captionAt(half));
            continue;
        }
        for (int part = 0; part < 2; ++part)
            pane(partRect(half, part), captionAt(half, part));
    }
}

void FrameDesigner::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return;
    const QPoint p = event->position().toPoint();
    // A press on a bar starts a drag, and dragging_ holds that bar's number, or -1 when there is
    // none.
    dragging_ = barAt(p);
    if (dragging_ >= 0) {
        const QRect bar = barRect(dragging_);
        // grab_ is where within the bar the press fell, measured along the drag axis (along for
        // the outer bar, across for an inner one), so the bar keeps that offset under the cursor
        // instead of jumping.
        grab_ = dragging_ == 0 ? along(p) - along(bar.topLeft()) : across(p) - across(bar.topLeft());
    } else {
        // A press off the bars is only remembered; the split or join happens on release.
        pressedHalf_ = halfAt(p);
    }
}

void FrameDesigner::mouseMoveEvent(QMouseEvent* event) {
    const QPoint p = event->position().toPoint();
    if (dragging_ == 0) {
        const int least = sideBySide_ ? kMinimum : kRowsMinimum;
        // The cursor position, less the border pixel and the grab offset, becomes the first
        // frame's length, clamped so each side keeps its minimum.
        first_ = std::clamp(along(p) - 1 - grab_, least, kAlong - kBar - least);
        update();
    } else if (dragging_ > 0) {
        // Each part of the half keeps at least 5 pixels, so the inner bar's first part stays
        // within 5..197.
        halves_[dragging_ - 1].first = std::clamp(across(p) - 1 - grab_, kMinimum, kAcross - kBar - kMinimum);
        update();
    } else if (!(event->buttons() & Qt::LeftButton)) {
        const int bar = barAt(p);
        if (bar < 0)
            unsetCursor();
        else
            setCursor((bar == 0) != sideBySide_ ? Qt::SplitVCursor : Qt::SplitHCursor);
    }
}

// A click on a frame, or on a part of it, splits or joins it.
void FrameDesigner::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return;
    // Ending a drag never toggles a split, even when the release lands inside a half.
    if (dragging_ >= 0) {
        dragging_ = -1;
        return;
    }
    const int half = halfAt(event->position().toPoint());
    // A split or join needs the press and the release in the same half; pressing on one half and
    // releasing on another does nothing.
    if (half >= 0 && half == pressedHalf_)
        setSplit(half, !halves_[half].split);
    pressedHalf_ = -1;
}

} // namespace htmlwiz

// ------------------------------------------------------------------- wizard

namespace {

// A check box with its box (and a "..." button) after it, and a caption
// between them when given.
void checkRow(QGridLayout* page, QCheckBox* check, const QString& caption, QWidget* box, QWidget* after = nullptr) {
    // rowCount is the next free row, so each call appends a row.
    const int row = page->rowCount();
    page->addWidget(check, row, 0);
    auto* boxes = new QHBoxLayout;
    if (!caption.isEmpty()) {
        auto* label = new QLabel(caption);
        label->setTextFormat(Qt::PlainText);
        label->setBuddy(box);
        boxes->addWidget(label);
    }
    boxes->addWidget(box, 1);
    if (after)
        boxes->addWidget(after);
    // The caption, the box and the button share columns 1 and 2, the same span as the hint beside
    // Frame Borders.
    page->addLayout(boxes, row, 1, 1, 2);
}

} // namespace

TFormFrameWiz::TFormFrameWiz(EditorServices& editor, QWidget* parent)
    : WizardFrame(editor, {"FormFrameWiz", "Frames Wizard", "IDH_framewiz"}, parent) {
    const QString pixels = QStringLiteral("Value in Pixels:");
    const QString next = QStringLiteral("Click Next to continue.");

    QGridLayout* tab1 = addPage(QStringLiteral("This wizard will help you create a framed document. Select the "
                                               "style and click within a frame to create another sub frame."),
                                "Label1");
    RadioH = named(new QRadioButton(QStringLiteral("Horizontal Frames")), "RadioH");
    RadioV = named(new QRadioButton(QStringLiteral("Vertical Frames")), "RadioV");
    // MainPH stacks its frames vertically for the Horizontal choice, and MainPV puts them side by
    // side for Vertical.
    MainPH = new htmlwiz::FrameDesigner(false, "MainPH");
    MainPV = new htmlwiz::FrameDesigner(true, "MainPV");
    // The two designers share one place, so choosing one moves nothing.
    designers_ = new QStackedLayout;
    designers_->addWidget(MainPH);
    designers_->addWidget(MainPV);
    auto* designers = new QHBoxLayout;
    // Stretches on both sides centre the fixed-size designer.
    designers->addStretch(1);
    designers->addLayout(designers_);
    designers->addStretch(1);
    auto* radios = new QHBoxLayout;
    radios->addWidget(RadioH);
    radios->addWidget(RadioV);
    const int row1 = tab1->rowCount();
    tab1->addLayout(radios, row1, 0, 1, -1);
    tab1->addLayout(designers, row1 + 1, 0, 1, -1);
    // A stretching empty row below keeps the radios and the designer at the top of the page.
    tab1->setRowStretch(row1 + 2, 1);

    QGridLayout* tab2 = addPage(QStringLiteral("Here you provide names for the frames (names must be unique). You "
                                               "should also provide a URL to be loaded in the frames."),
                                "Label3");
    const int heads = tab2->rowCount();
    tab2->addWidget(named(new QLabel(QStringLiteral("Names")), "Label15"), heads, 1);
    tab2->addWidget(named(new QLabel(QStringLiteral("Source File URL")), "Label16"), heads, 2);
    // There is one row for each possible frame; numberFrames enables rows 3 and 4 only when the
    // designer has that many frames.
    for (int k = 0; k < 4; ++k) {
        const int row = heads + 1 + k;
        auto* label = new QLabel(QStringLiteral("Frame #%1:").arg(k + 1));
        label->setObjectName(QStringLiteral("Label%1").arg(10 + k));
        EditName[size_t(k)] = new QLineEdit;
        EditName[size_t(k)]->setObjectName(QStringLiteral("EditName%1").arg(k + 1));
        EditSrc[size_t(k)] = new QLineEdit;
        EditSrc[size_t(k)]->setObjectName(QStringLiteral("EditSrc%1").arg(k + 1));
        // Each source box gets its own button, kept in ButSrc so numberFrames can disable it with
        // its row.
        ButSrc[size_t(k)] = browseButton(qPrintable(QStringLiteral("ButSrc%1").arg(k + 1)), EditSrc[size_t(k)]);
        tab2->addWidget(label, row, 0);
        tab2->addWidget(EditName[size_t(k)], row, 1);
        auto* source = new QHBoxLayout;
        source->addWidget(EditSrc[size_t(k)], 1);
        source->addWidget(ButSrc[size_t(k)]);
        tab2->addLayout(source, row, 2);
    }
    // Column 2 stretches, so the source boxes take the spare width.
    tab2->setColumnStretch(2, 1);
    endPage(tab2, next);

    QGridLayout* tab3 = addPage(QStringLiteral("This sets the attributes of the frameset tags. Select the attributes "
                                               "and set the values for the attributes to include."),
                                "Label2");
    CheckFBorder = named(new QCheckBox(QStringLiteral("Frame Borders")), "CheckFBorder");
    const int fborder = tab3->rowCount();
    tab3->addWidget(CheckFBorder, fborder, 0);
    tab3->addWidget(textLabel(QStringLiteral("Check for yes, Blank for no.")), fborder, 1, 1, 2);
    CheckBorder = named(new QCheckBox(QStringLiteral("Border Width")), "CheckBorder");
    EditBorder = named(new QLineEdit, "EditBorder");
    checkRow(tab3, CheckBorder, pixels, EditBorder);
    CheckFSpace = named(new QCheckBox(QStringLiteral("Frame Spacing")), "CheckFSpace");
    EditSpace = named(new QLineEdit, "EditSpace");
    checkRow(tab3, CheckFSpace, pixels, EditSpace);
    endPage(tab3, next);

    QGridLayout* tab4 = addPage(QStringLiteral("Here you can set the border color attributes and the margins for the "
                                               "frames. Margins are optional but if used must be set to at least one "
                                               "pixel."),
                                "Label4");
    CheckBorderC = named(new QCheckBox(QStringLiteral("Border Color")), "CheckBorderC");
    EditColor = named(new QLineEdit, "EditColor");
    ButColor = wizard::dotsButton("ButColor");
    checkRow(tab4, CheckBorderC, QString(), EditColor, ButColor);
    CheckMargW = named(new QCheckBox(QStringLiteral("Margin Width")), "CheckMargW");
    EditMargW = named(new QLineEdit, "EditMargW");
    checkRow(tab4, CheckMargW, pixels, EditMargW);
    CheckMargH = named(new QCheckBox(QStringLiteral("Margin Height")), "CheckMargH");
    EditMargH = named(new QLineEdit, "EditMargH");
    checkRow(tab4, CheckMargH, pixels, EditMargH);
    endPage(tab4, next);

    QGridLayout* tab5 = addPage(QStringLiteral("Finally you can set the control attributes. Select the scroll bar "
                                               "attribute and whether to make the frames resizable."),
                                "Label5");
    ComboScroll = named(new QComboBox, "ComboScroll");
    ComboScroll->addItems({QStringLiteral("auto"), QStringLiteral("yes"), QStringLiteral("no")});
    addRow(tab5, QStringLiteral("Scroll Bars:"), ComboScroll);
    CheckResize = named(new QCheckBox(QStringLiteral("Resizable Frames")), "CheckResize");
    tab5->addWidget(CheckResize, tab5->rowCount(), 0, 1, -1);
    tab5->addWidget(textLabel(QStringLiteral("Message for browsers that do not support frames.")),
                    tab5->rowCount(), 0, 1, -1);
    EditNoFrame = named(new QLineEdit, "EditNoFrame");
    tab5->addWidget(EditNoFrame, tab5->rowCount(), 0, 1, -1);
    endPage(tab5, QStringLiteral("Click Finish to create the frameset."));

    drives(RadioH);
    drives(RadioV);
    // Either radio swaps the designer shown and renumbers the name rows.
    connect(RadioH, &QRadioButton::clicked, this, &TFormFrameWiz::SetVisMain);
    connect(RadioV, &QRadioButton::clicked, this, &TFormFrameWiz::SetVisMain);
    // A change in either designer triggers renumbering, but numberFrames reads only the shown one,
    // so a signal from the hidden one changes nothing.
    for (htmlwiz::FrameDesigner* d : {MainPH, MainPV})
        connect(d, &htmlwiz::FrameDesigner::splitsChanged, this, &TFormFrameWiz::numberFrames);
    drives(CheckFBorder);
    pair(CheckBorder, EditBorder);
    pair(CheckFSpace, EditSpace);
    pair(CheckBorderC, EditColor);
    pair(CheckMargW, EditMargW);
    pair(CheckMargH, EditMargH);
    connect(ButColor, &QPushButton::clicked, this,
            [this] { htmlwiz::pickColourInto(this->editor(), this, EditColor); });
}

// Every answer is reset on each show and both designers are unsplit, but their bar positions stay
// where they were left; SetVisMain and SetControls then bring the shown designer and the enabled
// states in line.
void TFormFrameWiz::FormShow() {
    for (htmlwiz::FrameDesigner* d : {MainPH, MainPV})
        for (int half = 0; half < 2; ++half)
            d->setSplit(half, false);
    RadioH->setChecked(true);
    for (size_t k = 0; k < 4; ++k) {
        EditName[k]->clear();
        EditSrc[k]->clear();
    }
    for (QLineEdit* box : {EditBorder, EditSpace, EditColor, EditMargW, EditMargH})
        box->clear();
    for (QCheckBox* box : {CheckBorder, CheckBorderC, CheckFSpace, CheckMargW, CheckMargH})
        box->setChecked(false);
    // Frame borders and resizing start on, and scroll index 0 is "auto".
    CheckFBorder->setChecked(true);
    CheckResize->setChecked(true);
    ComboScroll->setCurrentIndex(0);
    EditNoFrame->setText(QStringLiteral("Sorry, your browser does not support frames."));
    SetVisMain();
    SetControls();
}

htmlwiz::FrameDesigner* TFormFrameWiz::shownDesigner() const {
    return RadioV->isChecked() ? MainPV : MainPH;
}

// The other designer keeps its splits for when the author comes back.
void TFormFrameWiz::SetVisMain() {
    designers_->setCurrentWidget(shownDesigner());
    numberFrames();
}

// Frames 3 and 4 can be named only while there are that many.
void TFormFrameWiz::numberFrames() {
    // Rows 1 and 2 stay enabled; with 3 frames, for instance, index 2 is enabled and index 3 is
    // not.
    const int count = shownDesigner()->frameCount();
    for (int k = 2; k < 4; ++k) {
        setEntryEnabled(EditName[size_t(k)], k < count);
        setEntryEnabled(EditSrc[size_t(k)], k < count);
        ButSrc[size_t(k)]->setEnabled(k < count);
    }
}

// Without frame borders there is no border width or colour.
void TFormFrameWiz::SetControls() {
    const bool borders = CheckFBorder->isChecked();
    for (QCheckBox* box : {CheckBorder, CheckBorderC}) {
        // The boxes are unchecked before the lines below read them, so their entries and the
        // colour button are disabled too.
        if (!borders)
            box->setChecked(false);
        box->setEnabled(borders);
    }
    setEntryEnabled(EditBorder, CheckBorder->isChecked());
    setEntryEnabled(EditSpace, CheckFSpace->isChecked());
    setEntryEnabled(EditColor, CheckBorderC->isChecked());
    ButColor->setEnabled(CheckBorderC->isChecked());
    setEntryEnabled(EditMargW, CheckMargW->isChecked());
    setEntryEnabled(EditMargH, CheckMargH->isChecked());
}

htmlwiz::FrameSetAnswers TFormFrameWiz::answers() const {
    // Only the shown designer counts; the hidden one's splits and bars are ignored.
    const htmlwiz::FrameDesigner& d = *shownDesigner();
    htmlwiz::FrameSetAnswers a;
    a.vertical = RadioV->isChecked();
    a.percent = htmlwiz::outerPercent(d.firstFramePixels());
    a.first = {d.isSplit(0), htmlwiz::innerPercent(d.firstPartPixels(0))};
    a.second = {d.isSplit(1), htmlwiz::innerPercent(d.firstPartPixels(1))};
    // All four names are copied even when disabled; buildFrameSet reads only as many as the
    // designer has frames, in order.
    for (size_t k = 0; k < 4; ++k)
        a.frames[k] = {EditName[k]->text(), EditSrc[k]->text()};
    const auto checked = [](QCheckBox* check, QLineEdit* box) {
        // A checked box yields its text, even when empty; an unchecked one yields nullopt, so
        // buildFrameSet leaves that attribute out.
        return check->isChecked() ? std::optional<QString>(box->text()) : std::nullopt;
    };
    a.frameBorders = CheckFBorder->isChecked();
    a.border = checked(CheckBorder, EditBorder);
    a.spacing = checked(CheckFSpace, EditSpace);
    a.borderColor = checked(CheckBorderC, EditColor);
    a.marginWidth = checked(CheckMargW, EditMargW);
    a.marginHeight = checked(CheckMargH, EditMargH);
    a.resizable = CheckResize->isChecked();
    a.scrolling = ComboScroll->currentText();
    a.noFrames = EditNoFrame->text();
    return a;
}

void TFormFrameWiz::FinishBClick() {
    // The frameset is built from the current answers and handed to the editor before the wizard
    // closes.
    editor().InsertFrame(htmlwiz::buildFrameSet(answers()));
    closeWizard();
}
