/*
 * Builds a rotating image banner for a page. The wizard's four pages collect a name, a delay, a
 * border, an optional address per image and a frame, and answers() copies them into a
 * BannerAnswers. On Finish those answers pass through missingBannerEntry, which stops at the first
 * gap, and then through buildBannerScript. That writes the IMG tag, a script that loads every
 * image into an array and cycles through it on a timer, and a call that starts it when the page
 * loads. Width and height come from the last picked image through two hidden boxes, so all images
 * share one size.
 */
#include "jswiz/BannerWiz.h"

#include "platform/Named.h"
#include "platform/Ui.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>

namespace jswiz {

// The checks run in order and only the first gap is reported. An empty row list fails the last
// check, and so do rows whose images are all blank.
QString missingBannerEntry(const BannerAnswers& a) {
    if (a.name.isEmpty())
        return QStringLiteral("You must give a unique name for the image object!");
    // A blank delay would leave "var b_delay = ;", which no browser runs.
    if (a.delay.trimmed().isEmpty())
        return QStringLiteral("You must type in a delay for the banner!");
    for (const BannerAnswers::Row& row : a.rows)
        if (!row.image.isEmpty())
            return QString();
    return QStringLiteral("You must add at least one image to the banner!");
}

ScriptOutput buildBannerScript(const BannerAnswers& a) {
    ScriptOutput o;
    // This is the index of the last image, where RotateBanner wraps back to the start. Three rows
    // give "2"; no rows still give "0" rather than "-1".
    const QString last = QString::number(std::max<qsizetype>(a.rows.size(), 1) - 1);
    if (a.links)
        o.bodyHtml = QStringLiteral("<A href=\"javascript:Banner_Links();\">\r\n");
    // The tag starts on the first row's image, so the page shows a picture before the timer first
    // fires. A blank border is written as 0.
    o.bodyHtml += QStringLiteral("<IMG name=\"") + a.name + QStringLiteral("\" src=\"")
                  + (a.rows.isEmpty() ? QString() : a.rows.first().image) + QStringLiteral("\" width=\"") + a.width
                  + QStringLiteral("\" height=\"") + a.height + QStringLiteral("\" border=\"")
                  + (a.border.isEmpty() ? QStringLiteral("0") : a.border) + QStringLiteral("\">\r\n");
    if (a.links)
        o.bodyHtml += QStringLiteral("</A>\r\n");

    QString s = QStringLiteral("var b_delay = ") + a.delay
                + QStringLiteral(";\r\nvar bannerID; var b = 0;\r\nvar b_links = new Array();\r\nvar b_imgs = new Array();\r\n");
    // In link mode each loader call also stores the image's address at the same index, so b_links
    // and b_imgs stay paired.
    s += a.links ? QStringLiteral("function LoadB_Imgs(b,img_file,b_URL){\r\nb_links[b] = b_URL;\r\n")
                 : QStringLiteral("function LoadB_Imgs(b,img_file){\r\n");
    s += QStringLiteral("b_image = new Image();\r\nb_image.src = img_file;\r\nb_imgs[b] = b_image.src;\r\n}\r\n\r\n");
    // There is one loader call per row, numbered from 0 in list order; with links the row's
    // address is the third argument.
    for (qsizetype n = 0; n < a.rows.size(); ++n) {
        s += QStringLiteral("LoadB_Imgs(%1,\"").arg(n) + a.rows[n].image;
        if (a.links)
            s += QStringLiteral("\",\"") + a.rows[n].url;
        s += QStringLiteral("\");\r\n");
    }
    // RotateBanner shows image b and only then advances b. While image n is on view, b already
    // holds n+1, or 0 after the last image. It then re-arms itself with b_delay.
    s += QStringLiteral("\r\nfunction RotateBanner(){\r\ndocument.") + a.name
         + QStringLiteral(".src = b_imgs[b];\r\n    if (b >= ") + last
         + QStringLiteral("){\r\n    b = 0;\r\n    }else{\r\n    b++;\r\n    }\r\n"
                          "bannerID=setTimeout(\"RotateBanner()\",b_delay);\r\n}\r\n\r\n");
    // Banner_Links steps back one to find the image on view. With three images, b = 1 links image
    // 0; b = 0, after image 2 was shown, gives -1, which wraps to last, 2. A frame name sends the
    // address to that frame of the parent window instead of this page.
    if (a.links)
        s += QStringLiteral("function Banner_Links(){\r\nvar l = b - 1;\r\n    if (l < 0){\r\n    l = ") + last
             + QStringLiteral(";\r\n    }\r\n")
             + (a.frame.isEmpty() ? QStringLiteral("location.href=b_links[l];\r\n")
                                  : QStringLiteral("parent.") + a.frame + QStringLiteral(".location.href=b_links[l];\r\n"))
             + QStringLiteral("}\r\n\r\n");
    o.scriptCode = s;
    // The start call is tagged for the page's load event, which begins the rotation.
    o.callLine = QStringLiteral("RotateBanner();\r\n");
    o.eventKind = kOnLoad;
    o.addBodyEvent = true;
    return o;
}

} // namespace jswiz

using jswiz::BannerAnswers;

TFormBannerWiz::TFormBannerWiz(EditorServices& editor, QWidget* parent)
    : ScriptWizard(editor, {"FormBannerWiz", "Rotating Banner Wizard", "IDH_bannerwiz"}, parent) {
    QGridLayout* tab1 = addPage(QStringLiteral("This Wizard will help you create a rotating banner. The banner can be for "
                                               "display only or have individual links associated with each image in the "
                                               "banner. It is important that all images be the same size. Select the type "
                                               "of banner to create."));
    RadioOnly = radio("RadioOnly", QStringLiteral("Rotating image banner for display only"));
    RadioLinks = radio("RadioLinks", QStringLiteral("Rotating image banner with links"));
    exclusive({RadioOnly, RadioLinks});
    addWide(tab1, {RadioOnly, RadioLinks});
    endPage(tab1, QStringLiteral("Click Next to continue"));

    QGridLayout* tab2 = addPage(QStringLiteral("Type in a unique name for the image object, a border size if you want one "
                                               "and the delay between image changes in milliseconds. (1000 = 1 second)"));
    EditImgName = edit("EditImgName");
    EditBorder = edit("EditBorder");
    EditDelay = edit("EditDelay", QStringLiteral("2000"));
    addRow(tab2, QStringLiteral("Image Name:"), EditImgName);
    addRow(tab2, QStringLiteral("Border Size:"), EditBorder);
    addRow(tab2, QStringLiteral("Delay:"), EditDelay);
    endPage(tab2, QStringLiteral("Click Next to continue"));

    QGridLayout* tab3 = addPage(QStringLiteral("Use the \"Add\" button to add images and links (if applicable)."));
    // The list holds one row per image: column 0 is the image and column 1 its address.
    Grid1 = grid("Grid1", 2, 156, 17, true);
    addWide(tab3, {Grid1});
    EditImage = edit("EditImage");
    ButImg = dotsButton("ButImg");
    ComboURL = editableCombo("ComboURL");
    ButBrowse = browseButton("ButBrowse", ComboURL);
    ButAdd = named(new QPushButton(QStringLiteral("Add")), "ButAdd");
    // The button is kept from becoming the dialog's default button, so Enter in a box does not add
    // a row.
    ButAdd->setAutoDefault(false);
    EditWidth = edit("EditWidth");
    EditHeight = edit("EditHeight");
    // These boxes are never shown. pickImage fills them with the picked image's size, which goes
    // into the IMG tag.
    EditWidth->hide();
    EditHeight->hide();
    addRow(tab3, QStringLiteral("Image:"), EditImage, ButImg);
    addRow(tab3, QStringLiteral("URL:"), ComboURL, ButBrowse);
    tab3->addWidget(ButAdd, tab3->rowCount(), 2);
    endPage(tab3, QStringLiteral("Click Next to continue"));

    QGridLayout* tab4 = addPage(QStringLiteral("If you are building a linking banner and would like the linked pages loaded "
                                               "in a frame type in the frame name. Select where you would to build the "
                                               "script."));
    EditFrame = edit("EditFrame");
    addRow(tab4, QStringLiteral("Frame Name:"), EditFrame);
    addLibraryChoice(tab4);
    endPage(tab4, QStringLiteral("Click Finish when done."));

    drives(RadioOnly);
    drives(RadioLinks);
    connect(ButImg, &QPushButton::clicked, this, &TFormBannerWiz::ButImgClick);
    connect(ButAdd, &QPushButton::clicked, this, &TFormBannerWiz::ButAddClick);
    // Display-only is the starting mode, so the address and frame entries are disabled once
    // FormShow calls SetControls.
    RadioOnly->setChecked(true);
}

void TFormBannerWiz::FormShow() {
    // Each showing resets the output to embedding and reloads the address list.
    RadioEmbed->setChecked(true);
    GetUrls(ComboURL);
    SetControls();
}

void TFormBannerWiz::SetControls() {
    const bool links = RadioLinks->isChecked();
    // Addresses and a frame only mean something in link mode.
    ComboURL->setEnabled(links);
    ButBrowse->setEnabled(links);
    setEntryEnabled(EditFrame, links);
}

// Each picture is offered to the page's folder or the project when it is
// picked, not at Finish.
void TFormBannerWiz::ButImgClick() {
    // A file is copied only when the pick returns a result with a path; when nothing comes back,
    // no file is touched.
    if (const auto picked = pickImage(EditImage, EditWidth, EditHeight); picked && !picked->path.isEmpty())
        editor().CopyFileW(picked->path);
}

void TFormBannerWiz::ButAddClick() {
    // An image without an address is accepted, since display-only banners need none, but an
    // address alone makes no row.
    if (EditImage->text().isEmpty()) {
        platform::Ui::instance().showMessage(QStringLiteral("You didn't select an image yet!"));
        return;
    }
    // rowToFill chooses the row to write. The boxes are then emptied and focus returns to the
    // image box, ready for the next image.
    const int row = rowToFill(Grid1);
    setCell(Grid1, row, 0, EditImage->text());
    setCell(Grid1, row, 1, ComboURL->currentText());
    EditImage->clear();
    ComboURL->setEditText(QString());
    EditImage->setFocus();
}

BannerAnswers TFormBannerWiz::answers() const {
    BannerAnswers a;
    a.links = RadioLinks->isChecked();
    a.name = EditImgName->text();
    a.border = EditBorder->text();
    a.delay = EditDelay->text();
    a.frame = EditFrame->text();
    a.width = EditWidth->text();
    a.height = EditHeight->text();
    // Every list row is copied in order, address included even in display-only mode; the builder
    // ignores the addresses there.
    for (int row = 0; row < Grid1->rowCount(); ++row)
        a.rows << BannerAnswers::Row{cell(Grid1, row, 0), cell(Grid1, row, 1)};
    return a;
}

// The wizard stays on view while its output goes in; its addresses stay out
// of the URL history.
void TFormBannerWiz::FinishBClick() {
    const BannerAnswers a = answers();
    // Nothing is handed over until the check passes, so the author can fix the entry and press
    // Finish again.
    if (const QString missing = jswiz::missingBannerEntry(a); !missing.isEmpty()) {
        platform::Ui::instance().showMessage(missing);
        return;
    }
    handOver(jswiz::buildBannerScript(a), true);
}
