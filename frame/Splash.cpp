#include "frame/Splash.h"

#include "frame/About.h"
#include "frame/Artwork.h"

#include "platform/Application.h"

#include <QLabel>
#include <QVBoxLayout>

TFormSplash::TFormSplash()
    : QWidget(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
    setObjectName(QStringLiteral("FormSplash"));
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFixedSize(403, 301);
    setCursor(Qt::WaitCursor);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::black);
    pal.setColor(QPalette::WindowText, Qt::white);
    setPalette(pal);

    auto* picture = new QLabel(this);
    picture->setPixmap(artwork::banner(403, 240));
    auto* notice = new QLabel(maker::kNotice, this);
    notice->setAlignment(Qt::AlignCenter);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 8);
    layout->addWidget(picture);
    layout->addStretch();
    layout->addWidget(notice);

    platform::centreOnScreen(*this);
}
