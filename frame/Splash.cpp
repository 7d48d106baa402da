/*
 * Builds the splash window: the splash picture fills the top and the notice sits centred at the
 * bottom, pushed down by a stretch.
 */
#include "frame/Splash.h"

#include "frame/About.h"
#include "frame/Artwork.h"

#include <QLabel>
#include <QVBoxLayout>

TFormSplash::TFormSplash() : platform::SplashWindow(QSize(403, 301)) {
    auto* picture = new QLabel(this);
    picture->setPixmap(artwork::splashPicture());
    auto* notice = new QLabel(maker::kNotice, this);
    notice->setAlignment(Qt::AlignCenter);
    notice->setTextFormat(Qt::PlainText);
    auto* layout = new QVBoxLayout(this);
    // Only the bottom margin is kept, so the picture meets the window's other three edges.
    layout->setContentsMargins(0, 0, 0, 8);
    layout->addWidget(picture);
    layout->addStretch();
    layout->addWidget(notice);
}
