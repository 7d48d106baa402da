#pragma once

#include "platform/ElidedLabel.h"

#include <QDialog>
#include <QLocale>
#include <QString>
#include <optional>

class QLabel;
class QProgressBar;
class QPushButton;
class QTimer;

namespace tovrix {

class TFormMain;

// The result lines of the progress window.
struct ProgressTexts {
    qint64 bytesPerSecond = 0;
    QString status;  // "<done> bytes of <shown total> transferred"
    QString rate;    // KB per second, two decimals
    QString percent; // empty while the total is not known (0)
    // hh:mm:ss left; nothing while the rate or the total is not known, so
    // the window keeps what it showed.
    std::optional<QString> remaining;
};

// The lines for bytesDone (the position in the whole file) after
// elapsedSeconds of a transfer that started at startBytes (a resumed
// download); totalBytes is the base of the percentage and the time left,
// shownTotal the number in the status line. The rate and the time left
// count the bytes of this transfer only.
ProgressTexts progressTexts(qint64 bytesDone, qint64 startBytes, qint64 elapsedSeconds, qint64 totalBytes,
                            qint64 shownTotal, const QLocale& locale);

// The window shown while one file is uploaded or downloaded: the names,
// bytes done of the total, rate, percentage, time left and a bar, with a
// Cancel button that asks the main window to stop the transfer. The
// transfer code opens it before the blocking call and closes it after.
class TSendForm : public QDialog {
    Q_OBJECT
public:
    explicit TSendForm(TFormMain& owner);

    // The names' labels cut them in the middle to the window's width: the
    // window keeps its size whatever their length.
    QLabel *Label5 = nullptr;
    platform::ElidedLabel* RemLabel = nullptr;
    QLabel* Label6 = nullptr;
    platform::ElidedLabel* LocLabel = nullptr;
    QLabel *Label2 = nullptr, *ProgLb = nullptr;
    QLabel *Label3 = nullptr, *TranLabel = nullptr;
    QLabel *Label4 = nullptr, *TimeLabel = nullptr;
    QLabel *Label7 = nullptr, *Label1 = nullptr;
    QProgressBar* ProgBar1 = nullptr;
    QPushButton* Button1 = nullptr;
    QTimer* Timer1 = nullptr;

    qint64 BytesDone = 0;
    qint64 StartBytes = 0; // where the transfer started in the file
    qint64 ElapsedSeconds = 1;
    qint64 BytesPerSecond = 0;
    qint64 TotalBytes = 1;

    // The bar counts bytes; sizes beyond its range are scaled down.
    void SetBarMaximum(qint64 bytes);
    void SetBarPosition(qint64 bytes);

    void SetLabels();
    void Timer1Timer();
    // Cancel: the transfer stops at once, and so does the main window's
    // series of files.
    void Button1Click();

protected:
    // Esc, or closing the window, is the Cancel button; the window stays
    // until the transfer code deletes it.
    void reject() override;

private:
    TFormMain& owner_;
    qint64 barMaximum_ = 0;
    int barShift_ = 0;
};

} // namespace tovrix
