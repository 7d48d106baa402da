#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace tovrix {

// "Domain Lookup": the address of a host name, looked up while the window
// stays live; Cancel stops the lookup.
class TFormDns : public QDialog {
    Q_OBJECT
public:
    explicit TFormDns(QWidget* parent = nullptr);
    ~TFormDns() override;

    QLabel *Label1 = nullptr, *Label2 = nullptr, *Label3 = nullptr;
    QLineEdit* Edit1 = nullptr; // the name
    QLineEdit* Edit2 = nullptr; // the address found
    QPushButton* Button1 = nullptr; // Lookup Dns
    QPushButton* Button2 = nullptr; // Cancel
    QPushButton* Button3 = nullptr; // Exit
    QPushButton* Button4 = nullptr; // Help

    void Button1Click();
    void Button2Click();
    bool LookingUp() const { return lookup_ >= 0; }

    void done(int result) override;

private:
    void Ping1DnsLookupDone(const QString& address);
    void AbortLookup();

    int lookup_ = -1;
    int serial_ = 0; // of the lookup running
};

} // namespace tovrix
