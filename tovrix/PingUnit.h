#pragma once

#include "platform/Ping.h"

#include <QDialog>

#include <array>
#include <memory>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace tovrix {

// "Ping Utility": three echoes to a host, each reported as it returns or
// times out, then their average time. The window stays live meanwhile;
// closing it stops the series.
class TFormPing : public QDialog {
    Q_OBJECT
public:
    explicit TFormPing(QWidget* parent = nullptr);
    ~TFormPing() override;

    QLabel *Label1 = nullptr, *Label2 = nullptr, *Label3 = nullptr, *Label4 = nullptr, *Label5 = nullptr,
           *Label6 = nullptr;
    QLineEdit* EditAdd = nullptr;
    QLineEdit* EditSize = nullptr;
    QLineEdit* EditTime = nullptr;
    QLineEdit* EditTTL = nullptr;
    QPlainTextEdit* Memo1 = nullptr;
    QPushButton* ButPing = nullptr;
    QPushButton* ButExit = nullptr;
    QPushButton* Button1 = nullptr; // Help

    int PacketNumber = 0;
    int TotalTime = 0;
    std::array<bool, 3> ReplyOk{};

    void ButPingClick();
    // A series is running.
    bool Pinging() const { return Ping1 != nullptr; }

    void done(int result) override;

private:
    void SendPacket();
    void Ping1EchoReply(const platform::Pinger::Reply& reply);
    void Ping1Display(const QString& message);
    void EndSeries();

    std::unique_ptr<platform::Pinger> Ping1;
    platform::Pinger::Echo echo_;
};

} // namespace tovrix
