/*
 * TAttForm is an attribute form of twelve rows, all disabled at first. Row 1 is an editable box of
 * URL history with a browse button, rows 2 and 3 are boxes with lists, and rows 4 to 12 are line
 * edits with "..." buttons. A caller enables rows with UseRow before showing the form, because
 * each programmatic show paints rows by their enabled state, reloads the history and clears every
 * text. Apply copies all twelve texts into Answers[1..12], adds row 1's text to the history and
 * accepts. Cancel empties the answers and choices and sets Cancelled to 1.
 */
#include "tags/ATForm.h"

#include "services/EditorServices.h"
#include "services/QuilHelp.h"
#include "platform/ModalDialog.h"
#include "platform/Named.h"
#include "platform/Ui.h"
#include "platform/ComboBox.h"

#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QStyle>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// The designed height of a row; a larger font makes the rows taller.
constexpr int kRowHeight = 21;
// These are the Base colours that StartUp gives rows in use and rows out of use.
const QColor kEnabledGround(255, 255, 255);
const QColor kDisabledGround(192, 192, 192);

template <class W>
W* named(W* widget, const QString& name) {
    widget->setObjectName(name);
    return widget;
}

QComboBox* newCombo(QWidget* parent, const char* name) {
    auto* combo = named(platform::editableComboBox(parent), QLatin1String(name));
    combo->setEnabled(false);
    return combo;
}

// NoFocus keeps Tab on the rows' texts. Without autoDefault, Enter does not press a "..." button,
// and the button stays disabled until its row is put to use.
QPushButton* browseButton(QWidget* parent, const QString& name) {
    auto* button = named(new QPushButton(QStringLiteral("..."), parent), name);
    button->setFocusPolicy(Qt::NoFocus);
    button->setAutoDefault(false);
    button->setEnabled(false);
    return button;
}

// kind is matched against a row's BrowseKind. filter holds description|pattern pairs that go
// through platform::qtFilter before use.
struct FileBrowse {
    int kind;
    const char* title;
    const char* filter;
};
// Only the sound and general-file kinds are listed. BrowseClick handles images and colours itself,
// and any other kind matches nothing here and opens no dialog.
constexpr FileBrowse kFileBrowses[] = {
    {BrowseSound, "Select a Sound File",
     "Midi Files (*.mid)|*.mid|Audio Files (*.au)|*.au|Wav Files (*.wav)|*.wav"},
    {BrowseFile, "Select a File", "All Files (*.*)|*.*"},
};

} // namespace

TAttForm::TAttForm(EditorServices& services, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      services_(services) {
    setObjectName(QStringLiteral("AttForm"));
    setWindowTitle(QStringLiteral("Attribute Assistant"));

    TitleLB = named(new QLabel(QStringLiteral("Title"), this), QStringLiteral("TitleLB"));
    TitleLB->setAlignment(Qt::AlignCenter);
    TitleLB->setTextFormat(Qt::PlainText); // titles are tags, not markup
    QFont titleFont = TitleLB->font();
    // A 9-point font becomes about 10.6 points. A font sized in pixels reports -1 and is left as
    // it is.
    if (titleFont.pointSizeF() > 0) // the title is set larger than the rows
        titleFont.setPointSizeF(titleFont.pointSizeF() * 13 / 11);
    TitleLB->setFont(titleFont);

    auto* grid = new QGridLayout;
    // Zero spacing lets the sunken labels and the controls sit edge to edge.
    grid->setHorizontalSpacing(0);
    grid->setVerticalSpacing(0);
    grid->addWidget(TitleLB, 0, 0, 1, 3);
    C1 = newCombo(this, "C1");
    C2 = newCombo(this, "C2");
    C3 = newCombo(this, "C3");
    Button1 = browseButton(this, QStringLiteral("Button1"));
    // Index 0 of L, E and B is unused. E and B exist only for rows 4 to 12.
    for (int r = 1; r <= 12; ++r) {
        L[r] = named(new QLabel(this), QStringLiteral("L%1").arg(r));
        L[r]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        L[r]->setTextFormat(Qt::PlainText);
        L[r]->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        L[r]->setMinimumWidth(88);
        grid->addWidget(L[r], r, 0);
        if (r >= 4) {
            E[r] = named(new QLineEdit(this), QStringLiteral("E%1").arg(r));
            E[r]->setEnabled(false);
            B[r] = browseButton(this, QStringLiteral("B%1").arg(r));
            grid->addWidget(E[r], r, 1);
            grid->addWidget(B[r], r, 2);
            // r is captured by value, so each button reports its own row.
            connect(B[r], &QPushButton::clicked, this, [this, r] { BrowseClick(r); });
        }
    }
    // Only row 1's caption is set here; the other rows take theirs from UseRow.
    L[1]->setText(QStringLiteral("URL Address: "));
    grid->addWidget(C1, 1, 1);
    grid->addWidget(Button1, 1, 2);
    // Rows 2 and 3 have no browse button, so their boxes span both columns.
    grid->addWidget(C2, 2, 1, 1, 2);
    grid->addWidget(C3, 3, 1, 1, 2);
    grid->setColumnMinimumWidth(1, 137);

    // Every row as high as the tallest of its kind of control needs at the
    // current font, the browse buttons a little less, square or as wide as
    // their dots.
    const int rowHeight = std::max({kRowHeight, L[1]->sizeHint().height(), E[4]->sizeHint().height(),
                                    C1->sizeHint().height()});
    // Every row takes the tallest need. With a floor of 21 and hints of 17, 20 and 22, each label
    // and control is 22 high.
    for (int r = 1; r <= 12; ++r) {
        L[r]->setFixedHeight(rowHeight);
        RowControl(r)->setFixedHeight(rowHeight);
    }
    const QSize dots = Button1->fontMetrics().size(Qt::TextShowMnemonic, Button1->text());
    const int frame = Button1->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, Button1);
    // This uses the larger of one less than the row height and the dots' width plus the frames.
    // With rows of 22, dots 12 wide and a frame of 1, max(21, 16) gives a 21x21 square.
    const QSize browse(std::max(rowHeight - 1, dots.width() + 2 * frame + 2), rowHeight - 1);
    Button1->setFixedSize(browse);
    for (int r = 4; r <= 12; ++r)
        B[r]->setFixedSize(browse);

    const OkCancelHelp made = okCancelHelp(
        this, QStringLiteral("&Apply"), {.ok = "BApply", .cancel = "BCancel", .help = "ButHelp", .helpFirst = true});
    BApply = made.ok;
    BCancel = made.cancel;
    ButHelp = made.help;
    auto* buttons = new QHBoxLayout;
    // Help comes first, matching helpFirst above.
    buttons->addWidget(ButHelp);
    buttons->addWidget(BApply);
    buttons->addWidget(BCancel);

    auto* form = new QVBoxLayout(this);
    form->setContentsMargins(6, 4, 6, 6);
    form->addLayout(grid);
    form->addSpacing(6);
    form->addLayout(buttons);
    form->setSizeConstraint(QLayout::SetFixedSize);

    connect(BApply, &QPushButton::clicked, this, &TAttForm::BApplyClick);
    // This goes to the overridden reject, which also runs on Escape, so every cancel clears the
    // answers.
    connect(BCancel, &QPushButton::clicked, this, &TAttForm::reject);
    connect(ButHelp, &QPushButton::clicked, this, &TAttForm::ButHelpClick);
    connect(Button1, &QPushButton::clicked, this, &TAttForm::Button1Click);
}

void TAttForm::UseRow(int row, const QString& label, const QStringList& items, int browse) {
    // A null label keeps the caption already there, such as row 1's "URL Address: ".
    if (!label.isNull())
        L[row]->setText(label);
    RowControl(row)->setEnabled(true);
    // Items are added only for rows 2 and 3, on top of any already in the list.
    if (row == 2 || row == 3)
        qobject_cast<QComboBox*>(RowControl(row))->addItems(items);
    // A browse kind takes effect only from row 4 on. Row 1's button follows C1's enabled state
    // when the form is shown.
    if (row >= 4 && browse != BrowseNone) {
        BrowseKind[row] = browse;
        B[row]->setEnabled(true);
    }
}

QWidget* TAttForm::RowControl(int row) const {
    // Rows 1 to 3 map to the boxes; any other row indexes E, which holds controls for rows 4 to 12
    // only.
    switch (row) {
    case 1:
        return C1;
    case 2:
        return C2;
    case 3:
        return C3;
    default:
        return E[row];
    }
}

QString TAttForm::RowText(int row) const {
    return row <= 3 ? qobject_cast<QComboBox*>(RowControl(row))->currentText() : E[row]->text();
}

void TAttForm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // A show from the window system, such as restoring a minimised window, keeps the rows as they
    // were; only a show by the program resets them.
    if (event->spontaneous())
        return;
    if (const QScreen* s = screen())
        move(s->availableGeometry().center() - rect().center());
    FormShow();
}

void TAttForm::FormShow() {
    Answers = {};
    ChosenPath.clear();
    ChosenHeight.clear();
    ChosenWidth.clear();
    // StartUp must run here, after the caller's UseRow calls, for the colours to reflect them.
    StartUp();
    GetUrls();
    // Refilling C1 makes its first history entry the current text. Clearing after GetUrls leaves
    // all three boxes empty.
    for (QComboBox* combo : {C1, C2, C3}) {
        combo->setCurrentIndex(-1);
        combo->clearEditText();
    }
    for (int r = 4; r <= 12; ++r)
        E[r]->clear();
    Cancelled = 0;
    // Row 1's "..." button is usable only when row 1 is in use.
    Button1->setEnabled(C1->isEnabled());
}

// A row in use stands out white; the others are silver.
void TAttForm::StartUp() {
    for (int r = 1; r <= 12; ++r) {
        QWidget* control = RowControl(r);
        QPalette palette = control->palette();
        palette.setColor(QPalette::Base, control->isEnabled() ? kEnabledGround : kDisabledGround);
        control->setPalette(palette);
    }
}

// Ten lines, newest first; an entry not stored is an empty line.
void TAttForm::GetUrls() {
    C1->clear();
    // The keys run from url0 to url9, so C1 always holds ten items.
    for (int n = 0; n <= 9; ++n)
        C1->addItem(services_.ReadUrl(QStringLiteral("url%1").arg(n)));
}

void TAttForm::BApplyClick() {
    // Unused rows are copied too, as their empty texts.
    for (int r = 1; r <= 12; ++r)
        Answers[r] = RowText(r);
    SetUrls();
    accept();
}

// Also when row 1 is not in use: an empty text leaves the history alone.
void TAttForm::SetUrls() {
    services_.AddUrl(C1->currentText());
}

void TAttForm::reject() {
    Answers = {};
    ChosenPath.clear();
    ChosenHeight.clear();
    ChosenWidth.clear();
    Cancelled = 1;
    QDialog::reject();
}

// Each asks in a dialog of its own, during which the form may go away.
void TAttForm::BrowseClick(int row) {
    // The watch tells whether the form was destroyed during the nested dialog that follows.
    const platform::WindowWatch watch(this);
    const int kind = BrowseKind[row];
    if (kind == BrowseImage) {
        const imagepicker::Results picked = services_.ShowImagePicker();
        if (watch.gone())
            return;
        E[row]->setText(picked.ref);
        ChosenPath = picked.path;
        // A cancelled picker chose no picture, so it gives no size either.
        ChosenHeight = picked.path.isEmpty() ? QString() : picked.height;
        ChosenWidth = picked.path.isEmpty() ? QString() : picked.width;
        // The file is copied only when a picture was chosen.
        if (!ChosenPath.isEmpty())
            services_.CopyFileW(ChosenPath);
    } else if (kind == BrowseColour) {
        const QString colour = services_.PickColor();
        if (!watch.gone())
            E[row]->setText(colour);
    } else {
        for (const FileBrowse& browse : kFileBrowses) {
            if (browse.kind != kind)
                continue;
            const QString file = platform::Ui::instance().openFileName(
                QLatin1String(browse.title), QString(),
                platform::qtFilter(QLatin1String(browse.filter)));
            if (watch.gone() || file.isEmpty())
                return;
            // The edit shows only the file's name, while ChosenPath keeps the full path that is
            // copied.
            E[row]->setText(QFileInfo(file).fileName());
            ChosenPath = file;
            services_.CopyFileW(file);
        }
    }
}

void TAttForm::Button1Click() {
    const platform::WindowWatch watch(this);
    const QString file = services_.ExecuteOFD();
    if (watch.gone() || file.isEmpty())
        return;
    // Without a project path only the file's name is written; with one, the path in UnixPath's
    // form is written.
    C1->setEditText(services_.ProjectFilePath().isEmpty() ? QFileInfo(file).fileName()
                                                          : services_.UnixPath(file));
}

void TAttForm::ButHelpClick() {
    // HelpKeyword is read when the button is clicked.
    ShowHelpTopic(HelpKeyword);
}
