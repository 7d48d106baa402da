/*
 * Shows a directory listing received as bytes in a dialog and offers to save it. The constructor
 * keeps the raw bytes in listing_ and decodes a copy with ftp::DecodeText. It then evens out line
 * ends and drops one trailing newline for display. Save As writes listing_ itself, so the file
 * keeps the bytes and line ends as they came.
 */
#include "tovrix/DirInfo.h"

#include "tovrix/Main.h"
#include "tovrix/ToolForms.h"
#include "ftp/FtpParse.h"
#include "platform/Help.h"
#include "platform/Named.h"
#include "platform/VisibleText.h"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace tovrix {

TFormDir::TFormDir(const QByteArray& listing, QWidget* parent) : QDialog(parent), listing_(listing) {
    setObjectName(QStringLiteral("FormDir"));
    setWindowTitle(QStringLiteral("Directory Information"));
    setToolWindowFlags(*this);

    Memo1 = makeResultMemo(this, "Memo1");
    QString text = ftp::DecodeText(listing);
    // CRLF is replaced first and a lone CR after, so "a\r\nb" gives one break, not two.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(u'\r', u'\n');
    // Only one final newline is removed, which keeps an empty last line from showing.
    if (text.endsWith(u'\n'))
        text.chop(1);
    // Shown as the lists show names, so that no name hides a part of itself
    // or turns the text around; Save As writes the bytes as they came.
    Memo1->setPlainText(platform::visibleText(text, true));
    // The listing's columns line up.
    Memo1->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    const QFontMetrics metrics = Memo1->fontMetrics();
    // Room for about 72 average characters by 16 lines.
    Memo1->setMinimumSize(metrics.averageCharWidth() * 72, metrics.lineSpacing() * 16);

    Button1 = named(new QPushButton(QStringLiteral("&Save As"), this), "Button1");
    Button2 = named(new QPushButton(QStringLiteral("&Close"), this), "Button2");
    Button3 = named(new QPushButton(QStringLiteral("&Help"), this), "Button3");
    connect(Button1, &QPushButton::clicked, this, &TFormDir::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
    connect(Button3, &QPushButton::clicked, this,
            [] { platform::Help::instance().showTopic(kHelpFile, QStringLiteral("IDH_dirinfo")); });

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    for (QPushButton* b : {Button1, Button2, Button3}) {
        // With auto-default off, focus does not make any of the three buttons the one Enter
        // presses.
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Memo1, 1);
    layout->addLayout(buttons);
}

void TFormDir::Button1Click() {
    // The filter is written in the pipe form, with txt as the default extension.
    saveBytesAs(listing_, QStringLiteral("Save Directory Information"), QStringLiteral("Text Files (*.txt)|*.txt"),
                QString(), QStringLiteral("txt"));
}

} // namespace tovrix
