/*
 * Builds the About dialog: the program icon beside a bold title, the maker notice, a grid with the
 * version and web-site rows, a closing line and a centred OK button, stacked in one vertical
 * layout and fixed to a designed size. The web-site label works as a link through the dialog's own
 * event filter. The filter recolours the label on hover and opens the maker's site on mouse
 * release, and setLinkColour is the one place its colour changes. OK is wired to reject, so exec
 * reports Rejected however the dialog is closed.
 */
#include "tovrix/About.h"

#include "tovrix/Artwork.h"
#include "platform/Maker.h"
#include "platform/Named.h"
#include "platform/Placement.h"
#include "platform/Shell.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

namespace tovrix {

TFormAbout::TFormAbout(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FormAbout"));
    setWindowTitle(QStringLiteral("About Tovrix"));
    // The window gets only a title, a system menu and a close button, and the fixed-size hint asks
    // Windows not to offer resizing.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                   | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);

    Image1 = namedLabel(this, "Image1", QString());
    Image1->setPixmap(artwork::programIcon(32));
    Image1->setFixedSize(32, 32);
    Label1 = namedLabel(this, "Label1", QStringLiteral("Tovrix - FTP Client"), Qt::AlignCenter);
    QFont bold = Label1->font();
    bold.setBold(true);
    Label1->setFont(bold);
    LabelC = namedLabel(this, "LabelC", maker::kNotice, Qt::AlignCenter);
    Label2 = namedLabel(this, "Label2", QStringLiteral("Version: "), Qt::AlignRight | Qt::AlignVCenter);
    // The version text comes from the OLV_VERSION build macro, passed through fourPartVersion.
    LabelV = namedLabel(this, "LabelV", fourPartVersion(QStringLiteral(OLV_VERSION)));
    Label3 = namedLabel(this, "Label3", QStringLiteral("On the Web: "), Qt::AlignRight | Qt::AlignVCenter);
    // Only the host part of the site's URL is shown; a click opens the full maker::kWebSite.
    Label4 = namedLabel(this, "Label4", QUrl(maker::kWebSite).host());
    Label4->setCursor(Qt::PointingHandCursor);
    // The dialog watches the label's events, so eventFilter can react to hover and click without a
    // QLabel subclass.
    Label4->installEventFilter(this);
    // Starts blue, the same colour a Leave event restores.
    setLinkColour(Qt::blue);
    Label5 = namedLabel(this, "Label5", QStringLiteral("Olvendra - Software Tools for the Web"),
                   Qt::AlignCenter);

    Button1 = new QPushButton(QStringLiteral("&OK"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setDefault(true);
    // OK runs reject, so OK, Escape and the close button all end the dialog the same way.
    connect(Button1, &QPushButton::clicked, this, &QDialog::reject);

    auto* head = new QHBoxLayout;
    head->addWidget(Image1);
    head->addWidget(Label1, 1);
    auto* rows = new QGridLayout;
    rows->setVerticalSpacing(2);
    rows->addWidget(Label2, 0, 0);
    rows->addWidget(LabelV, 0, 1);
    rows->addWidget(Label3, 1, 0);
    rows->addWidget(Label4, 1, 1);
    rows->setColumnStretch(1, 1);
    auto* foot = new QHBoxLayout;
    foot->addStretch();
    foot->addWidget(Button1);
    foot->addStretch();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 8, 10, 8);
    layout->setSpacing(4);
    layout->addLayout(head);
    layout->addWidget(LabelC);
    layout->addLayout(rows);
    layout->addWidget(Label5);
    layout->addStretch();
    layout->addLayout(foot);
    // Called last, once every widget sits in the layout; 288 by 168 is the designed size.
    platform::fixDesignedSize(*this, {288, 168});
}

// Sets WindowText on the label's own palette, which QLabel draws its text with; no other widget's
// colours change.
void TFormAbout::setLinkColour(const QColor& colour) {
    QPalette pal = Label4->palette();
    pal.setColor(QPalette::WindowText, colour);
    Label4->setPalette(pal);
}

// The link turns red while the mouse is over it, blue again once it leaves.
bool TFormAbout::eventFilter(QObject* watched, QEvent* event) {
    // Events of any other watched object go straight to the base filter.
    if (watched == Label4) {
        switch (event->type()) {
        case QEvent::Enter:
            setLinkColour(Qt::red);
            break;
        case QEvent::Leave:
            setLinkColour(Qt::blue);
            break;
        // The site opens on release rather than press, and returning true keeps the label from
        // seeing the release; Enter and Leave only break and are still passed on.
        case QEvent::MouseButtonRelease:
            platform::Shell::instance().openDocument(maker::kWebSite);
            return true;
        default:
            break;
        }
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace tovrix
