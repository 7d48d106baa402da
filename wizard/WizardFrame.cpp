#include "wizard/WizardFrame.h"

#include "services/QuilHelp.h"
#include "platform/Application.h"
#include "platform/ComboBox.h"
#include "platform/Named.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace wizard {

const QColor WizardFrame::kEnabledColor(0xFF, 0xFF, 0xFF);
const QColor WizardFrame::kDisabledColor(0xC0, 0xC0, 0xC0);

namespace {

// A key with Alt that no enabled mnemonic took (a disabled button's, as
// Alt+N on the last page) types nothing into the wizard's focused box. It
// sees the keys of every window, before their controls do.
class AltKeysTypeNothing : public QObject {
public:
    explicit AltKeysTypeNothing(QWidget& window) : QObject(&window), window_(window) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress || !watched->isWidgetType()
            || static_cast<QWidget*>(watched)->window() != &window_)
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        return (key->modifiers() & Qt::AltModifier) && !key->text().isEmpty() && key->text().front().isPrint();
    }

private:
    QWidget& window_;
};

// The page area's least width in pixels; a larger font widens it.
constexpr int kLeastPageWidth = 341;
constexpr int kPageWidthInCharacters = 52;

} // namespace

// A page takes the frame's page width and the height its contents need at
// that width, so wrapped explanations are never cut.
class FramePage : public QWidget {
public:
    explicit FramePage(const WizardFrame& frame) : frame_(frame) {}

    QSize sizeHint() const override {
        if (!layout())
            return QWidget::sizeHint();
        const int width = frame_.pageWidth();
        return {width, layout()->hasHeightForWidth() ? layout()->totalHeightForWidth(width)
                                                     : layout()->totalSizeHint().height()};
    }

private:
    const WizardFrame& frame_;
};

WizardFrame::WizardFrame(EditorServices& editor, const Setup& setup, QWidget* parent)
    : WizardFrame(&editor, setup, parent) {}

WizardFrame::WizardFrame(EditorServices* editor, const Setup& setup, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                          | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      editor_(editor), helpKeyword_(QLatin1String(setup.helpKeyword)), position_(setup.position) {
    setObjectName(QLatin1String(setup.objectName));
    setWindowTitle(QLatin1String(setup.caption));

    // Created first, so that they come first in the tab order: Next, Back,
    // Finish, Cancel, Help, then the pages.
    NextB = named(new QPushButton(QStringLiteral("&Next >>"), this), "NextB");
    BackB = named(new QPushButton(QStringLiteral("<< &Back"), this), "BackB");
    FinishB = named(new QPushButton(QStringLiteral("&Finish"), this), "FinishB");
    CancelB = named(new QPushButton(QStringLiteral("&Cancel"), this), "CancelB");
    HelpB = named(new QPushButton(QStringLiteral("&Help"), this), "HelpB");
    PageControl = named(new QStackedWidget(this), "PageControl");
    PageControl->setFrameStyle(QFrame::StyledPanel | QFrame::Raised);

    Panel1 = named(new QFrame(this), "Panel1");
    Panel1->setFrameStyle(QFrame::Panel
                          | (setup.bevel == Setup::Bevel::Lowered ? QFrame::Sunken : QFrame::Raised));
    Panel1->setAutoFillBackground(true);
    QPalette teal = Panel1->palette();
    teal.setColor(QPalette::Window, QColor(0, 128, 128));
    Panel1->setPalette(teal);
    Image1 = named(new QLabel(Panel1), "Image1");
    // Drawn as it is, not stretched, under the middle of the title.
    Image1->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    if (editor_)
        Image1->setPixmap(editor_->WizardPicture());
    Image1->setMinimumSize(110, 265);
    Label6 = named(new QLabel(QLatin1String(setup.sideTitle ? setup.sideTitle : setup.caption), Image1),
                   "Label6");
    Label6->setTextFormat(Qt::PlainText);
    Label6->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    Label6->setWordWrap(true);
    Label6->setAttribute(Qt::WA_TranslucentBackground);
    QFont titleFont = Label6->font();
    titleFont.setBold(true);
    if (titleFont.pointSizeF() > 0)
        titleFont.setPointSizeF(titleFont.pointSizeF() * 19 / 11);
    Label6->setFont(titleFont);
    // White: the picture is dark navy behind the title and the panel teal
    // beside it, where navy could not be read.
    QPalette white = Label6->palette();
    white.setColor(QPalette::WindowText, Qt::white);
    Label6->setPalette(white);
    // The panel is as wide as the title's longest word needs, as the label
    // itself measures it (a word's advance can fall a pixel short).
    Image1->setMinimumWidth(std::max(110, Label6->minimumSizeHint().width() + 8));
    auto* titleLayout = new QVBoxLayout(Image1);
    titleLayout->setContentsMargins(4, 8, 4, 4);
    titleLayout->addWidget(Label6);
    titleLayout->addStretch(1);
    auto* sideLayout = new QVBoxLayout(Panel1);
    sideLayout->setContentsMargins(1, 1, 1, 1);
    sideLayout->addWidget(Image1);

    auto* top = new QHBoxLayout;
    top->setSpacing(0);
    top->addWidget(Panel1);
    top->addWidget(PageControl, 1);
    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(5, 0, 5, 0);
    buttons->setSpacing(10);
    for (QPushButton* b : {HelpB, NextB, BackB, FinishB, CancelB})
        buttons->addWidget(b, 1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 5);
    layout->setSpacing(4);
    layout->addLayout(top, 1);
    layout->addLayout(buttons);
    // Sized by the pages at the current font, then fixed.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    NextB->setDefault(true);
    connect(PageControl, &QStackedWidget::currentChanged, this, &WizardFrame::PageControlChange);
    connect(NextB, &QPushButton::clicked, this, &WizardFrame::NextBClick);
    connect(BackB, &QPushButton::clicked, this, &WizardFrame::BackBClick);
    connect(FinishB, &QPushButton::clicked, this, [this] { FinishBClick(); });
    connect(CancelB, &QPushButton::clicked, this, &QDialog::reject);
    connect(HelpB, &QPushButton::clicked, this, &WizardFrame::HelpBClick);
    qApp->installEventFilter(new AltKeysTypeNothing(*this));
}

// Ctrl+Tab and Ctrl+Shift+Tab turn to the next or previous page, wrapping
// around, wherever the focus is: the pages' controls and the buttons pass
// the keys on to the window.
void WizardFrame::keyPressEvent(QKeyEvent* event) {
    const bool tab = event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab;
    if (!tab || !(event->modifiers() & Qt::ControlModifier) || PageControl->count() < 2) {
        QDialog::keyPressEvent(event);
        return;
    }
    const bool back = event->key() == Qt::Key_Backtab || (event->modifiers() & Qt::ShiftModifier);
    const int count = PageControl->count();
    PageControl->setCurrentIndex((currentPage() + (back ? count - 1 : 1)) % count);
    focusFirstControl();
    event->accept();
}

// The caret goes to the new page, as a click on its first control would.
void WizardFrame::focusFirstControl() {
    QWidget* shown = PageControl->currentWidget();
    for (QWidget* w = shown->nextInFocusChain(); w != shown && shown->isAncestorOf(w); w = w->nextInFocusChain()) {
        if (w->isVisibleTo(shown) && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus)) {
            w->setFocus(Qt::TabFocusReason);
            return;
        }
    }
}

int WizardFrame::currentPage() const {
    return PageControl->currentIndex();
}

QWidget* WizardFrame::page(int n) const {
    return PageControl->widget(n - 1);
}

int WizardFrame::pageWidth() const {
    int width = std::max(kLeastPageWidth, fontMetrics().averageCharWidth() * kPageWidthInCharacters);
    for (int i = 0; i < PageControl->count(); ++i)
        if (const QLayout* l = PageControl->widget(i)->layout())
            width = std::max(width, l->totalMinimumSize().width());
    return width;
}

QGridLayout* WizardFrame::addPage(const QString& text, const char* labelName) {
    auto* tab = new FramePage(*this);
    tab->setObjectName(QStringLiteral("Tab%1").arg(PageControl->count() + 1));
    auto* grid = new QGridLayout(tab);
    grid->setColumnStretch(1, 1); // the boxes take the room the captions leave
    if (!text.isEmpty())
        grid->addWidget(textLabel(text, labelName), 0, 0, 1, -1);
    PageControl->addWidget(tab);
    return grid;
}

void WizardFrame::endPage(QGridLayout* page, const QString& text, const char* labelName) {
    const int row = page->rowCount();
    page->setRowStretch(row, 1);
    page->addWidget(textLabel(text, labelName), row + 1, 0, 1, -1);
}

QLabel* WizardFrame::textLabel(const QString& text, const char* name) {
    auto* label = new QLabel(text);
    if (name)
        label->setObjectName(QLatin1String(name));
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    return label;
}

void WizardFrame::addRow(QGridLayout* page, const QString& caption, QWidget* box, QWidget* after) {
    const int row = page->rowCount();
    auto* label = new QLabel(caption);
    label->setTextFormat(Qt::PlainText);
    label->setBuddy(box);
    page->addWidget(label, row, 0);
    if (after) {
        page->addWidget(box, row, 1);
        page->addWidget(after, row, 2);
    } else {
        page->addWidget(box, row, 1, 1, 2);
    }
}

QComboBox* WizardFrame::editableCombo(const char* name) {
    return named(platform::editableComboBox(), name);
}

QPushButton* dotsButton(const char* name) {
    auto* button = named(new QPushButton(QStringLiteral("...")), name);
    button->setAutoDefault(false);
    button->setMaximumWidth(std::max(28, button->fontMetrics().horizontalAdvance(QStringLiteral("...")) + 16));
    return button;
}

QPushButton* WizardFrame::browseButton(const char* name, QWidget* box) {
    QPushButton* button = dotsButton(name);
    connect(button, &QPushButton::clicked, this, [this, box] {
        const QPointer<WizardFrame> self(this);
        const QString file = editor_->ExecuteOFD();
        if (!self || file.isEmpty())
            return;
        const QString text = editor_->ProjectFilePath().isEmpty() ? QFileInfo(file).fileName()
                                                                 : editor_->UnixPath(file);
        if (auto* edit = qobject_cast<QLineEdit*>(box))
            edit->setText(text);
        else if (auto* combo = qobject_cast<QComboBox*>(box))
            combo->setEditText(text);
    });
    return button;
}

void WizardFrame::pair(QCheckBox* check, QWidget* box, bool focusBox) {
    connect(check, &QCheckBox::clicked, this, [this, box, focusBox] {
        SetControls();
        if (focusBox && box->isEnabled())
            box->setFocus(Qt::OtherFocusReason);
    });
}

void WizardFrame::drives(QAbstractButton* button) {
    connect(button, &QAbstractButton::clicked, this, [this] { SetControls(); });
}

QGroupBox* WizardFrame::radioGroup(const char* name, const QString& title,
                                   std::initializer_list<QRadioButton*> radios) {
    auto* group = named(new QGroupBox(title), name);
    auto* layout = new QVBoxLayout(group);
    for (QRadioButton* radio : radios) {
        layout->addWidget(radio);
        drives(radio);
    }
    return group;
}

void WizardFrame::setEntryEnabled(QWidget* box, bool enabled) {
    box->setEnabled(enabled);
    QPalette palette = box->palette();
    palette.setColor(QPalette::Base, enabled ? kEnabledColor : kDisabledColor);
    // The style's grey for disabled text hardly shows on silver: a darker
    // one keeps a disabled box's text readable.
    palette.setColor(QPalette::Disabled, QPalette::Text, QColor(0x47, 0x47, 0x47));
    box->setPalette(palette);
}

void WizardFrame::GetUrls(QComboBox* box) {
    box->clear();
    for (int k = 0; k <= 9; ++k)
        box->addItem(editor_->ReadUrl(QStringLiteral("url%1").arg(k)));
    box->setCurrentIndex(-1);
    box->setEditText(QString());
}

void WizardFrame::closeWizard() {
    done(QDialog::Rejected);
}

void WizardFrame::done(int) {
    FormClose();
    // The opener reads nothing from the result: finished or cancelled, a
    // wizard closes the same way.
    QDialog::done(QDialog::Rejected);
}

void WizardFrame::showEvent(QShowEvent* event) {
    if (!event->spontaneous()) {
        // Enter presses Next and nothing else, so on the last page, where
        // Next is off, it does nothing.
        for (QPushButton* b : findChildren<QPushButton*>())
            b->setAutoDefault(false);
        NextB->setDefault(true);
        PageControl->setCurrentIndex(0);
        PageControlChange();
        FormShow();
        // Sized for what the wizard's defaults show, before it is seen.
        layout()->activate();
        if (position_)
            move(*position_); // its own place, not centred
        else
            platform::centreOnScreen(*this);
    }
    QDialog::showEvent(event);
}

void WizardFrame::PageControlChange() {
    const int shown = currentPage();
    const bool last = shown == PageControl->count() - 1;
    BackB->setEnabled(shown > 0);
    FinishB->setEnabled(last);
    NextB->setEnabled(!last);
}

void WizardFrame::NextBClick() {
    if (currentPage() < PageControl->count() - 1)
        PageControl->setCurrentIndex(currentPage() + 1);
}

void WizardFrame::BackBClick() {
    if (currentPage() > 0)
        PageControl->setCurrentIndex(currentPage() - 1);
}

void WizardFrame::HelpBClick() {
    ShowHelpTopic(helpKeyword_);
}

} // namespace wizard
