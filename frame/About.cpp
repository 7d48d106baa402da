/*
 * Builds the About dialog entirely in its constructor: a banner picture across the top, a row with
 * the program icon and a four-part version string, a centred notice, a three-row grid of contact
 * labels, and an OK button at the foot. All widgets are children of the dialog and are stacked by
 * one vertical layout. The layout then fixes the dialog's size before it is centred on screen.
 */
#include "frame/About.h"

#include "frame/Artwork.h"
#include "platform/Application.h"
#include "platform/Named.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

TFormAbout::TFormAbout(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FormAbout"));
    setWindowTitle(QStringLiteral("About Quillomatic"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                   | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    // The black background and white label text carry the dark look of the banner into the rest of
    // the dialog.
    setStyleSheet(QStringLiteral("TFormAbout { background: black; } QLabel { color: white; }"));

    AboutImg = namedLabel(this, "AboutImg", QString());
    AboutImg->setPixmap(artwork::banner(442, 75));
    // The banner is painted at 442 by 75 and scaled to fit the label, so only its height is held
    // fixed.
    AboutImg->setFixedHeight(75);
    AboutImg->setScaledContents(true);

    Image1 = namedLabel(this, "Image1", QString());
    Image1->setPixmap(artwork::programIcon(33));
    Image1->setFixedSize(33, 33);
    LabelA = namedLabel(this, "LabelA", QStringLiteral("Quillomatic Version:"),
                   Qt::AlignRight | Qt::AlignVCenter);
    LabelV = namedLabel(this, "LabelV", fourPartVersion(QStringLiteral(OLV_VERSION)));
    LabelC = namedLabel(this, "LabelC", maker::kNotice, Qt::AlignCenter);

    Label1 = namedLabel(this, "Label1", QStringLiteral("Developed By:"));
    Label5 = namedLabel(this, "Label5", maker::kName);
    // Only the host part of the web-site URL is kept, and it feeds both the site label and the
    // e-mail address below.
    const QString site = QUrl(maker::kWebSite).host();
    Label9 = namedLabel(this, "Label9", maker::kName);
    Label10 = namedLabel(this, "Label10", maker::kStreet);
    Label11 = namedLabel(this, "Label11", maker::kTown);

    Button1 = new QPushButton(QStringLiteral("&OK"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setDefault(true);
    // Both OK and Escape end the dialog through reject, and OK is also the default button for
    // Enter.
    connect(Button1, &QPushButton::clicked, this, &QDialog::reject);

    auto* version = new QHBoxLayout;
    version->addStretch();
    version->addWidget(Image1);
    version->addWidget(LabelA);
    version->addWidget(LabelV);
    version->addStretch();

    auto* columns = new QGridLayout;
    columns->setContentsMargins(16, 0, 16, 0);
    columns->setVerticalSpacing(1);
    columns->addWidget(Label1, 0, 0);
    columns->addWidget(Label5, 0, 1);
    columns->addWidget(namedLabel(this, "Label2", QStringLiteral("Web Site:")), 1, 0);
    columns->addWidget(namedLabel(this, "Label6", site), 1, 1);
    columns->addWidget(namedLabel(this, "Label3", QStringLiteral("E-mail:")), 2, 0);
    columns->addWidget(namedLabel(this, "Label7", QStringLiteral("info@") + site.section('.', -2)), 2, 1);
    // Empty column 2 takes all spare width, which pushes the column 3 lines to the right, away
    // from the label and value pairs.
    columns->setColumnStretch(2, 1);
    columns->addWidget(Label9, 0, 3);
    columns->addWidget(Label10, 1, 3);
    columns->addWidget(Label11, 2, 3);

    auto* foot = new QHBoxLayout;
    foot->addStretch();
    foot->addWidget(Button1);
    foot->setContentsMargins(0, 0, 10, 8);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    layout->addWidget(AboutImg);
    layout->addLayout(version);
    layout->addWidget(LabelC);
    layout->addLayout(columns);
    layout->addStretch();
    layout->addLayout(foot);
    // As wide as the banner, or as its texts need at the current font, and
    // no other size; placed once that size is known.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->activate();
    platform::centreOnScreen(*this);
}
