/*
 * The splash window's content is a raised panel filling the 406 by 243 window. The banner covers
 * most of the panel, and below it a footer row holds the small program icon at the left and the
 * notice text at the right.
 */
#include "tovrix/Splash.h"

#include "tovrix/Artwork.h"
#include "platform/Maker.h"

#include <QFrame>
#include <QLabel>
#include <QVBoxLayout>

namespace tovrix {

TFormSplash::TFormSplash() : platform::SplashWindow(QSize(406, 243)) {
    auto* panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("Panel1"));
    panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    auto* image1 = new QLabel(panel);
    image1->setObjectName(QStringLiteral("Image1"));
    image1->setPixmap(artwork::banner(396, 190));
    // The banner is stretched to whatever size its label gets.
    image1->setScaledContents(true);
    auto* image2 = new QLabel(panel);
    image2->setObjectName(QStringLiteral("Image2"));
    image2->setPixmap(artwork::programIcon(24));
    auto* label1 = new QLabel(maker::kNotice, panel);
    label1->setObjectName(QStringLiteral("Label1"));

    auto* foot = new QHBoxLayout;
    foot->setContentsMargins(8, 0, 8, 4);
    foot->addWidget(image2);
    foot->addStretch();
    foot->addWidget(label1);
    auto* inner = new QVBoxLayout(panel);
    inner->setContentsMargins(3, 3, 3, 3);
    // Stretch factor 1 gives the banner all the height the footer leaves.
    inner->addWidget(image1, 1);
    inner->addLayout(foot);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(panel);
}

} // namespace tovrix
