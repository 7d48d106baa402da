/*
 * Builds the texts and the window that report a single upload or download. progressTexts is pure
 * arithmetic, and TSendForm::SetLabels feeds it the window's counters and the owner's
 * TransferSize. Timer1 adds one to ElapsedSeconds each second, starting from 1, and the bar maps
 * 64-bit byte counts onto its int range by a shift. Cancel, the Esc key and the close action all
 * set the owner's TransferAborted and cancel the FTP client's operation.
 */
#include "tovrix/Transfer.h"

#include "platform/ElidedLabel.h"
#include "tovrix/Main.h"
#include "platform/Application.h"
#include "platform/Named.h"

#include <QGridLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>

#include <algorithm>
#include <climits>

namespace tovrix {

namespace {

// Two digits at least: 5 -> "05", 123 -> "123".
QString twoDigits(qint64 n) {
    // rightJustified only pads and never cuts, so 123 stays whole.
    return QString::number(n).rightJustified(2, QLatin1Char('0'));
}

// done * 100 / total, exact and without overflow for any 64-bit size.
qint64 percentOf(qint64 done, qint64 total) {
    // A 128-bit product cannot overflow where done * 100 in 64 bits would for sizes above about 92
    // PB, and callers only pass total > 0.
    __extension__ using Wide = __int128;
    return qint64(Wide(done) * 100 / total);
}

} // namespace

ProgressTexts progressTexts(qint64 bytesDone, qint64 startBytes, qint64 elapsedSeconds, qint64 totalBytes,
                            qint64 shownTotal, const QLocale& locale) {
    ProgressTexts t;
    // With bytesDone 150000, startBytes 50000 and 4 seconds, the rate is 100000 / 4 = 25000 bytes
    // per second, shown as 24.41 KB. The zero floor covers a position before the start, and the
    // floor of 1 second rules out dividing by zero.
    t.bytesPerSecond = std::max<qint64>(bytesDone - startBytes, 0) / std::max<qint64>(elapsedSeconds, 1);
    t.status = QStringLiteral("%1 bytes of %2 transferred").arg(bytesDone).arg(shownTotal);
    // The system locale picks the decimal separator.
    t.rate = locale.toString(double(t.bytesPerSecond) / 1024.0, 'f', 2) + QStringLiteral(" KB per second");
    // A total of 0 is a size not known yet: no share of it, no time left.
    if (totalBytes <= 0)
        return t;
    // The percentage can pass 100 when more bytes arrive than the total given.
    t.percent = QString::number(percentOf(bytesDone, totalBytes)) + QLatin1Char('%');
    if (t.bytesPerSecond > 0) {
        // A file that grew past the size given has no time left, not less.
        const qint64 left = std::max<qint64>(totalBytes - bytesDone, 0) / t.bytesPerSecond;
        // With 3725 seconds left, 3725 / 3600 = 1, 3725 / 60 % 60 = 2 and 3725 % 60 = 5, giving
        // "01:02:05". Hours above 99 simply take more digits.
        t.remaining = twoDigits(left / 3600) + QLatin1Char(':') + twoDigits(left / 60 % 60) + QLatin1Char(':')
                      + twoDigits(left % 60);
    }
    return t;
}

TSendForm::TSendForm(TFormMain& owner) : QDialog(nullptr), owner_(owner) {
    setObjectName(QStringLiteral("SendForm"));
    // CustomizeWindowHint without the close-button hint leaves the frame with no close box, and
    // the window stays above others.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint);
    // The wait cursor covers the window but not Cancel, which gets an arrow.
    setCursor(Qt::WaitCursor);

    const auto right = Qt::AlignRight | Qt::AlignVCenter;
    Label5 = namedLabel(this, "Label5", QStringLiteral("Remote:"));
    RemLabel = named(new platform::ElidedLabel(this), "RemLabel");
    Label6 = namedLabel(this, "Label6", QStringLiteral("Local:"));
    LocLabel = named(new platform::ElidedLabel(this), "LocLabel");
    Label2 = namedLabel(this, "Label2", QStringLiteral("Status:"));
    ProgLb = namedLabel(this, "ProgLb", QString());
    Label3 = namedLabel(this, "Label3", QStringLiteral("Transfer:"));
    TranLabel = namedLabel(this, "TranLabel", QString());
    Label4 = namedLabel(this, "Label4", QStringLiteral("Remaining:"));
    TimeLabel = namedLabel(this, "TimeLabel", QString());
    Label7 = namedLabel(this, "Label7", QStringLiteral("Complete:"), right);
    Label1 = namedLabel(this, "Label1", QString(), right);
    ProgBar1 = named(new QProgressBar(this), "ProgBar1");
    ProgBar1->setRange(0, 100);
    ProgBar1->setTextVisible(false);
    // Plain-text format keeps a name containing "<" from being read as markup.
    for (QLabel* label : findChildren<QLabel*>())
        label->setTextFormat(Qt::PlainText);
    Button1 = named(new QPushButton(QStringLiteral("&Cancel"), this), "Button1");
    Button1->setCursor(Qt::ArrowCursor);
    Button1->setAutoDefault(false);
    connect(Button1, &QPushButton::clicked, this, &TSendForm::Button1Click);

    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(8, 6, 8, 6);
    grid->setVerticalSpacing(2);
    grid->addWidget(Label5, 0, 0);
    grid->addWidget(RemLabel, 0, 1, 1, 3);
    grid->addWidget(Label6, 1, 0);
    grid->addWidget(LocLabel, 1, 1, 1, 3);
    grid->addWidget(Label2, 2, 0);
    grid->addWidget(ProgLb, 2, 1, 1, 3);
    grid->addWidget(Label3, 3, 0);
    grid->addWidget(TranLabel, 3, 1);
    grid->addWidget(Label7, 3, 2);
    grid->addWidget(Label1, 3, 3);
    grid->addWidget(Label4, 4, 0);
    grid->addWidget(TimeLabel, 4, 1);
    grid->addWidget(ProgBar1, 5, 0, 1, 4);
    grid->addWidget(Button1, 6, 3, Qt::AlignRight);
    grid->setColumnStretch(1, 1);
    resize(385, 156);
    platform::centreOnScreen(*this);

    // Timing starts when the window is built, not when the first bytes move.
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(1000);
    connect(Timer1, &QTimer::timeout, this, &TSendForm::Timer1Timer);
    Timer1->start();
}

void TSendForm::SetBarMaximum(qint64 bytes) {
    // For 5 GiB (5368709120), a shift of 1 still exceeds INT_MAX and a shift of 2 gives
    // 1342177280, so the bar's maximum is a quarter of the size.
    barMaximum_ = std::max<qint64>(bytes, 0);
    barShift_ = 0;
    while ((barMaximum_ >> barShift_) > INT_MAX)
        ++barShift_;
    ProgBar1->setMaximum(int(barMaximum_ >> barShift_));
}

void TSendForm::SetBarPosition(qint64 bytes) {
    // The position is clamped to 0 through the maximum before the same shift, so it never leaves
    // the bar's range.
    ProgBar1->setValue(int(std::clamp<qint64>(bytes, 0, barMaximum_) >> barShift_));
}

void TSendForm::SetLabels() {
    const ProgressTexts t = progressTexts(BytesDone, StartBytes, ElapsedSeconds, TotalBytes, owner_.TransferSize,
                                          QLocale::system());
    BytesPerSecond = t.bytesPerSecond;
    ProgLb->setText(t.status);
    TranLabel->setText(t.rate);
    Label1->setText(t.percent);
    if (t.remaining)
        TimeLabel->setText(*t.remaining);
}

void TSendForm::Timer1Timer() {
    // The rate uses these whole timer seconds, not the time measured by a clock.
    ++ElapsedSeconds;
}

void TSendForm::Button1Click() {
    owner_.TransferAborted = true;
    ProgLb->setText(QStringLiteral("Aborting transfer....please wait"));
    TranLabel->clear();
    TimeLabel->clear();
    Label1->clear();
    // Now, not at the next progress report: a stalled server sends none.
    owner_.FTPC1->CancelAsync();
}

// QDialog::reject is not called, so the window does not close itself.
void TSendForm::reject() {
    Button1Click();
}

} // namespace tovrix
