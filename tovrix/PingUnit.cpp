/*
 * Runs a modal ping dialog that checks a host and three numeric fields, then sends three echo
 * requests one after another through a platform::Pinger. Each finished reply logs its outcome to
 * the memo and sends the next packet, so only one request is ever outstanding. After the third
 * reply it prints an average only when all three succeeded. EndSeries cancels the pinger,
 * schedules its deletion and unlocks the Ping button; closing the dialog calls it too.
 */
#include "tovrix/PingUnit.h"

#include "tovrix/FormFields.h"
#include "tovrix/Main.h"
#include "tovrix/ToolForms.h"
#include "platform/Help.h"
#include "platform/Named.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace tovrix {

namespace {
constexpr int kRow = 59; // asterisks under each entry

// The number a field holds; -1, outside every range, when it was emptied
// or its digits are more than a number holds: refused, never taken as 0.
int fieldNumber(const QLineEdit* edit) {
    bool ok = false;
    // For "5000" this gives 5000; for "" or "99999999999", toInt leaves ok false, so the result is
    // -1.
    const int n = edit->text().toInt(&ok);
    return ok ? n : -1;
}
} // namespace

TFormPing::TFormPing(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FormPing"));
    setWindowTitle(QStringLiteral("Ping Utility"));
    setToolWindowFlags(*this);

    Label1 = namedLabel(this, "Label1", QStringLiteral("Host Address:"));
    EditAdd = named(new QLineEdit(this), "EditAdd");
    Label3 = namedLabel(this, "Label3", QStringLiteral("Packet Size:"));
    EditSize = named(new QLineEdit(QStringLiteral("64"), this), "EditSize");
    Label2 = namedLabel(this, "Label2", QStringLiteral("in bytes"));
    Label4 = namedLabel(this, "Label4", QStringLiteral("Timeout:"));
    EditTime = named(new QLineEdit(QStringLiteral("5000"), this), "EditTime");
    Label5 = namedLabel(this, "Label5", QStringLiteral("in milliseconds"));
    Label6 = namedLabel(this, "Label6", QStringLiteral("Time To Live:"));
    EditTTL = named(new QLineEdit(QStringLiteral("64"), this), "EditTTL");
    for (QLineEdit* edit : {EditSize, EditTime, EditTTL})
        makeDigitsOnly(edit);
    Memo1 = makeResultMemo(this, "Memo1");
    // A row of asterisks fits across the memo.
    Memo1->setMinimumWidth(Memo1->fontMetrics().horizontalAdvance(stars(kRow + 4)));
    Memo1->setMinimumHeight(Memo1->fontMetrics().lineSpacing() * 10);

    ButPing = named(new QPushButton(QStringLiteral("&Ping"), this), "ButPing");
    ButExit = named(new QPushButton(QStringLiteral("&Exit"), this), "ButExit");
    Button1 = named(new QPushButton(QStringLiteral("&Help"), this), "Button1");
    connect(ButPing, &QPushButton::clicked, this, &TFormPing::ButPingClick);
    connect(ButExit, &QPushButton::clicked, this, &QDialog::reject);
    connect(Button1, &QPushButton::clicked, this,
            [] { platform::Help::instance().showTopic(kHelpFile, QStringLiteral("IDH_ping")); });

    auto* fields = new QGridLayout;
    fields->addWidget(Label1, 0, 0);
    fields->addWidget(EditAdd, 0, 1, 1, 2);
    fields->addWidget(Label3, 1, 0);
    fields->addWidget(EditSize, 1, 1);
    fields->addWidget(Label2, 1, 2);
    fields->addWidget(Label4, 2, 0);
    fields->addWidget(EditTime, 2, 1);
    fields->addWidget(Label5, 2, 2);
    fields->addWidget(Label6, 3, 0);
    fields->addWidget(EditTTL, 3, 1);
    fields->setColumnStretch(2, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    for (QPushButton* b : {ButPing, ButExit, Button1}) {
        // With auto-default off on every button, Enter in a field presses none of them.
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addWidget(Memo1, 1);
    layout->addLayout(buttons);
}

TFormPing::~TFormPing() = default;

void TFormPing::ButPingClick() {
    const QString host = EditAdd->text();
    // A running series is not restarted; the button is also disabled until EndSeries.
    if (host.isEmpty() || Pinging())
        return;
    // A host is never an option of the ping program.
    if (host.startsWith(u'-')) {
        TFormMain::ShowMessageBox(QStringLiteral("Ping Utility"),
                                  QStringLiteral("A host address can not begin with \"-\"."), 0);
        return;
    }
    // Fields that were emptied or overflowed reach EchoRefusal as -1; a non-empty refusal is shown
    // and nothing is sent.
    const platform::Pinger::Echo echo{host, fieldNumber(EditSize), fieldNumber(EditTime), fieldNumber(EditTTL)};
    if (const QString refusal = platform::EchoRefusal(echo); !refusal.isEmpty()) {
        TFormMain::ShowMessageBox(QStringLiteral("Ping Utility"), refusal, 0);
        return;
    }
    // The checked settings are kept so that all three packets and the failure text use the same
    // values.
    echo_ = echo;
    setCursor(Qt::WaitCursor);
    // The Exit button keeps the arrow cursor because it still works during a series.
    ButExit->setCursor(Qt::ArrowCursor);
    ButPing->setEnabled(false);
    // Slot PacketNumber-1 records each packet's outcome, so the flags are reset for every series.
    ReplyOk = {true, true, true};
    PacketNumber = 1;
    TotalTime = 0;
    addEntry(Memo1, QStringLiteral("Host: ") + host + QStringLiteral(" \r\n") + stars(kRow));
    // Each series gets a new pinger; EndSeries gave up the one before.
    Ping1 = platform::Pinger::create();
    connect(Ping1.get(), &platform::Pinger::finished, this, &TFormPing::Ping1EchoReply);
    connect(Ping1.get(), &platform::Pinger::display, this, &TFormPing::Ping1Display);
    SendPacket();
}

void TFormPing::SendPacket() {
    addEntry(Memo1, QStringLiteral("Sending packet %1 size: %2 bytes").arg(PacketNumber).arg(echo_.size));
    Ping1->ping(echo_);
}

void TFormPing::Ping1EchoReply(const platform::Pinger::Reply& reply) {
    if (reply.ok) {
        addEntry(Memo1, QStringLiteral("Returned Data: %1 bytes").arg(reply.dataSize));
        addEntry(Memo1, QStringLiteral("Return Time: %1 milliseconds\r\n").arg(reply.roundTripMs) + stars(kRow));
        TotalTime += reply.roundTripMs;
    } else {
        addEntry(Memo1, QStringLiteral("Packet %1 %2 in %3 milliseconds\r\n")
                                .arg(PacketNumber)
                                .arg(reply.error, QString::number(echo_.timeoutMs))
                            + stars(kRow));
        // For example, a failure of packet 2 clears ReplyOk[1].
        ReplyOk[PacketNumber - 1] = false;
    }
    // Replies to packets 1 and 2 send the next packet; the reply to packet 3 ends the series.
    if (PacketNumber < 3) {
        ++PacketNumber;
        SendPacket();
        return;
    }
    if (ReplyOk[0] && ReplyOk[1] && ReplyOk[2])
        addEntry(Memo1, QStringLiteral("Average return time: %1 milliseconds\r\n").arg(TotalTime / 3));
    else
        addEntry(Memo1, QStringLiteral("One or more packets timed out, no average."));
    EndSeries();
}

void TFormPing::Ping1Display(const QString& message) {
    addEntry(Memo1, QStringLiteral("Message: ") + message);
}

void TFormPing::EndSeries() {
    // Not deleted here: the series may end inside the pinger's own signal.
    if (Ping1) {
        Ping1->cancel();
        // release() empties Ping1, so a later EndSeries, such as the one from done(), skips this
        // block.
        Ping1.release()->deleteLater();
    }
    ButPing->setEnabled(true);
    unsetCursor();
}

void TFormPing::done(int result) {
    // This covers Exit (reject) and closing the window, so a running series is cancelled before
    // the dialog finishes.
    EndSeries();
    QDialog::done(result);
}

} // namespace tovrix
