#pragma once

#include <QByteArray>
#include <QDialog>
#include <QPointer>
#include <QString>

class QLabel;
class QLineEdit;
class QNetworkAccessManager;
class QNetworkReply;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

namespace tovrix {

// "URL Information": the status and headers of a web address, and its
// document when asked for. The page is fetched into memory, never into a
// file; the window stays live meanwhile, and Cancel stops the request.
class TFormHttp : public QDialog {
    Q_OBJECT
public:
    explicit TFormHttp(QWidget* parent = nullptr);
    ~TFormHttp() override;

    QLabel *Label1 = nullptr, *Label2 = nullptr, *Label3 = nullptr;
    QLineEdit* EditUrl = nullptr;
    QPlainTextEdit* Memo2 = nullptr; // headers
    QPlainTextEdit* Memo1 = nullptr; // document
    QRadioButton* RadioGet = nullptr;
    QRadioButton* RadioHead = nullptr;
    QPushButton* ButVal = nullptr;  // Get Info
    QPushButton* ButCan = nullptr;  // Cancel
    QPushButton* Button3 = nullptr; // Exit
    QPushButton* ButSav = nullptr;  // Save As
    QPushButton* Button1 = nullptr; // Help

    // A request that moves nothing for this long ends with a message.
    int TransferTimeoutMs = 30000;
    // A larger document is not fetched.
    qint64 MaxDocumentSize = 8 * 1024 * 1024;
    // The file name proposed by Save As, from the address's last part.
    QString DocName;

    void ButValClick();
    void ButCanClick();
    void ButSavClick();
    bool Fetching() const { return !reply_.isNull(); }

    void done(int result) override;

private:
    void Http1SessionConnected(const QString& url);
    void Http1DataArrived();
    void Http1RequestDone();
    void RequestFailed(int status, const QString& reason);
    void EndRequest();

    QNetworkAccessManager* Http1 = nullptr;
    QPointer<QNetworkReply> reply_;
    bool full_ = false;
    bool connected_ = false;
    bool aborted_ = false;
    bool tooLarge_ = false;
    QByteArray document_; // the last document fetched whole
};

} // namespace tovrix
