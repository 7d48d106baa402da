/*
 * The URL Information dialog fetches a web address with a HEAD or GET request through a
 * QNetworkAccessManager. Status and headers go to Memo2 and, for a full fetch, the decoded
 * document goes to Memo1. ButValClick starts a request and stores it in reply_. The reply's
 * signals then drive the rest: requestSent writes the header once, readyRead collects the body up
 * to MaxDocumentSize, and finished runs Http1RequestDone, whose EndRequest releases the reply and
 * restores the buttons. The flags aborted_ and tooLarge_ record why a reply was cut short, and
 * done and the destructor abort a request that is still running.
 */
#include "tovrix/ValidURL.h"

#include "tovrix/Listings.h"
#include "tovrix/Main.h"
#include "tovrix/ToolForms.h"
#include "ftp/FtpParse.h"
#include "platform/Help.h"
#include "platform/Named.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QUrl>
#include <QVBoxLayout>

namespace tovrix {

namespace {

// The width of Memo2 is based on this count plus four.
constexpr int kStars = 60; // asterisks in the header memo

// The address as typed; one without a scheme is a web address.
QUrl webAddress(const QString& typed) {
    QUrl url(typed.trimmed(), QUrl::StrictMode);
    if (url.scheme().isEmpty() || (url.host().isEmpty() && !typed.contains(QLatin1String("//"))))
        url = QUrl(QStringLiteral("http://") + typed.trimmed(), QUrl::StrictMode);
    return url;
}

// The document's own name, for Save As.
QString documentName(const QUrl& url) {
    const QString name = url.fileName(QUrl::FullyDecoded);
    // Any other name is replaced by index.html as the proposed name.
    return IsPlainFileName(name) ? name : QStringLiteral("index.html");
}

} // namespace

TFormHttp::TFormHttp(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FormHttp"));
    setWindowTitle(QStringLiteral("URL Information"));
    setToolWindowFlags(*this);

    Label1 = namedLabel(this, "Label1", QStringLiteral("URL:"));
    EditUrl = named(new QLineEdit(this), "EditUrl");
    Label2 = namedLabel(this, "Label2", QStringLiteral("Headers:"));
    Memo2 = makeResultMemo(this, "Memo2");
    Label3 = namedLabel(this, "Label3", QStringLiteral("Document:"));
    Memo1 = makeResultMemo(this, "Memo1");
    const int line = Memo1->fontMetrics().lineSpacing();
    // Memo2 is at least wide enough for a header row of asterisks plus a margin, and six lines
    // high.
    Memo2->setMinimumSize(Memo2->fontMetrics().horizontalAdvance(stars(kStars + 4)), line * 6);
    Memo1->setMinimumHeight(line * 8);
    RadioGet = named(new QRadioButton(QStringLiteral("Full Document"), this), "RadioGet");
    RadioHead = named(new QRadioButton(QStringLiteral("Headers Only"), this), "RadioHead");
    RadioHead->setChecked(true);

    ButVal = named(new QPushButton(QStringLiteral("&Get Info"), this), "ButVal");
    ButCan = named(new QPushButton(QStringLiteral("&Cancel"), this), "ButCan");
    Button3 = named(new QPushButton(QStringLiteral("&Exit"), this), "Button3");
    ButSav = named(new QPushButton(QStringLiteral("&Save As"), this), "ButSav");
    Button1 = named(new QPushButton(QStringLiteral("&Help"), this), "Button1");
    // Cancel is enabled only while a request runs, and it keeps an arrow under the dialog's wait
    // cursor.
    ButCan->setEnabled(false);
    ButCan->setCursor(Qt::ArrowCursor);
    connect(ButVal, &QPushButton::clicked, this, &TFormHttp::ButValClick);
    connect(ButCan, &QPushButton::clicked, this, &TFormHttp::ButCanClick);
    connect(Button3, &QPushButton::clicked, this, &QDialog::reject);
    connect(ButSav, &QPushButton::clicked, this, &TFormHttp::ButSavClick);
    connect(Button1, &QPushButton::clicked, this,
            [] { platform::Help::instance().showTopic(kHelpFile, QStringLiteral("IDH_urlinfo")); });

    auto* address = new QHBoxLayout;
    address->addWidget(Label1);
    address->addWidget(EditUrl, 1);
    auto* kinds = new QHBoxLayout;
    kinds->addWidget(RadioGet);
    kinds->addWidget(RadioHead);
    kinds->addStretch(1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    for (QPushButton* b : {ButVal, ButCan, Button3, ButSav, Button1}) {
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(address);
    layout->addWidget(Label2);
    layout->addWidget(Memo2, 1);
    layout->addWidget(Label3);
    layout->addWidget(Memo1, 2);
    layout->addLayout(kinds);
    layout->addLayout(buttons);

    // The manager is a child of the dialog and lasts as long as it does.
    Http1 = new QNetworkAccessManager(this);
}

TFormHttp::~TFormHttp() {
    if (reply_) {
        // The reply is disconnected first, so the finished signal from abort reaches no slot of a
        // dialog being destroyed.
        reply_->disconnect(this);
        reply_->abort();
    }
}

void TFormHttp::ButValClick() {
    // A second click while a request runs is ignored.
    if (Fetching())
        return;
    const QUrl url = webAddress(EditUrl->text());
    const QString scheme = url.scheme().toLower();
    // Invalid addresses, addresses without a host and other schemes such as ftp are refused before
    // any request is made.
    if (!url.isValid() || url.host().isEmpty() || (scheme != QLatin1String("http") && scheme != QLatin1String("https"))) {
        TFormMain::ShowMessageBox(QStringLiteral("URL Information"),
                                  QStringLiteral("Only web addresses (http:// or https://) can be looked up."), 0);
        return;
    }
    setCursor(Qt::WaitCursor);
    ButVal->setEnabled(false);
    ButSav->setEnabled(false);
    ButCan->setEnabled(true);
    Memo1->clear();
    Memo2->clear();
    document_.clear();
    full_ = RadioGet->isChecked();
    // Each request starts with fresh flags and empty memos, so nothing from the last one carries
    // over.
    connected_ = aborted_ = tooLarge_ = false;
    DocName = documentName(url);

    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::UserAgentHeader, QStringLiteral("Mozilla/3.0 (compatible)"));
    request.setRawHeader("Accept", "image/gif, image/x-xbitmap, image/jpeg, image/pjpeg, */*");
    // A transfer with no data for this long is aborted and ends with OperationCanceledError, which
    // the time-out branch below reports.
    request.setTransferTimeout(TransferTimeoutMs);
    reply_ = full_ ? Http1->get(request) : Http1->head(request);
    // The typed text is captured now, so the header shows the address as it was when the request
    // was made.
    const QString typed = EditUrl->text();
    // requestSent can be emitted more than once for a request, which connected_ guards against.
    connect(reply_, &QNetworkReply::requestSent, this, [this, typed] { Http1SessionConnected(typed); });
    connect(reply_, &QNetworkReply::readyRead, this, &TFormHttp::Http1DataArrived);
    connect(reply_, &QNetworkReply::finished, this, &TFormHttp::Http1RequestDone);
}

void TFormHttp::Http1SessionConnected(const QString& url) {
    if (connected_)
        return;
    connected_ = true;
    addEntry(Memo2, QStringLiteral("Attempting to retrieve information for:\r\n") + url + QStringLiteral("\r\n")
                        + stars(kStars));
}

void TFormHttp::Http1DataArrived() {
    // A refused page's own text is not the document.
    if (reply_->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() >= 400) {
        // The error page is read only to drain it, and it is not kept.
        reply_->readAll();
        return;
    }
    document_ += reply_->readAll();
    // tooLarge_ ensures abort runs only once, and finished then reports the size limit.
    if (document_.size() > MaxDocumentSize && !tooLarge_) {
        tooLarge_ = true;
        reply_->abort();
    }
}

void TFormHttp::RequestFailed(int status, const QString& reason) {
    // The failure is reported where the chosen kind of request shows its result.
    if (full_) {
        addEntry(Memo1, QStringLiteral("Retrieval of document failed!"));
        addEntry(Memo1, QStringLiteral("Status: %1").arg(status));
        addEntry(Memo1, QStringLiteral("Reason: ") + reason);
    } else {
        addEntry(Memo2, QStringLiteral("Status: %1").arg(status));
        addEntry(Memo2, QStringLiteral("Reason: ") + reason);
        addEntry(Memo2, stars(kStars));
    }
    // Clearing document_ makes Save use the memo text instead of a partial body.
    document_.clear();
}

void TFormHttp::Http1RequestDone() {
    QNetworkReply* reply = reply_;
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QString reason = reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString();
    // Cancel and the size limit also end in an abort, so both flags are tested before the error
    // code.
    if (aborted_) {
        addEntry(Memo1, QStringLiteral("Request aborted"));
        addEntry(Memo2, QStringLiteral("Request aborted"));
        document_.clear();
    } else if (tooLarge_) {
        RequestFailed(status, QStringLiteral("The document is larger than %1; it was not fetched.")
                                  .arg(QLocale::c().formattedDataSize(MaxDocumentSize, 0,
                                                                      QLocale::DataSizeTraditionalFormat)));
    } else if (reply->error() == QNetworkReply::OperationCanceledError) {
        // Cancel and the size limit are told apart above: this is the time-out.
        RequestFailed(status, QStringLiteral("The server did not answer for %1 seconds.")
                                  .arg(QString::number(TransferTimeoutMs / 1000.0)));
    } else if (status == 0 || status >= 400) {
        // No answer at all gives the network's reason.
        RequestFailed(status, status == 0 ? reply->errorString() : reason);
    } else {
        addEntry(Memo2, QStringLiteral("Status: %1").arg(status));
        for (const QNetworkReply::RawHeaderPair& header : reply->rawHeaderPairs())
            addEntry(Memo2, QString::fromLatin1(header.first) + QStringLiteral(": ")
                                + QString::fromLatin1(header.second));
        if (full_) {
            // Bytes that readyRead had not yet taken are added before decoding.
            document_ += reply->readAll();
            QString text = ftp::DecodeText(document_);
            // CR LF and lone CR both become line feeds, so the memo breaks lines at either.
            text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
            text.replace(u'\r', u'\n');
            Memo1->setPlainText(text);
        }
    }
    // Every branch ends here, so the buttons and cursor are always restored.
    EndRequest();
}

void TFormHttp::EndRequest() {
    if (reply_) {
        reply_->disconnect(this);
        // deleteLater is used rather than delete because this is reached from the reply's own
        // finished signal.
        reply_->deleteLater();
        reply_ = nullptr;
    }
    ButVal->setEnabled(true);
    // Save is enabled after every request, even a failed one.
    ButSav->setEnabled(true);
    ButCan->setEnabled(false);
    unsetCursor();
}

void TFormHttp::ButCanClick() {
    if (!Fetching())
        return;
    // The flag is set before abort, so the finished handler reports a cancel rather than a
    // time-out.
    aborted_ = true;
    reply_->abort();
}

void TFormHttp::ButSavClick() {
    // The document as it came; otherwise what the memo shows.
    saveBytesAs(document_.isEmpty() ? memoBytes(Memo1) : document_, QStringLiteral("Save Document As"),
                QStringLiteral("Html Files (*.html)|*.html|Text Files (*.txt)|*.txt|All Files (*.*)|*.*"), DocName,
                QStringLiteral("html"));
}

void TFormHttp::done(int result) {
    if (reply_) {
        // The disconnected abort writes nothing to the memos of a dialog that is closing.
        reply_->disconnect(this);
        reply_->abort();
        reply_->deleteLater();
        reply_ = nullptr;
    }
    unsetCursor();
    QDialog::done(result);
}

} // namespace tovrix
