/*
 * Runs the Image Wizard over five pages: the file and its size, the link type, the border and
 * alignment, the spacing, and the alternative text. Defaults are set once in the constructor, and
 * SetControls enables the link boxes by type. On Finish, answers() reads every control at once,
 * and buildImageTag makes one IMG tag that is inserted. The picked file is then offered for
 * copying, the URL is recorded and the wizard closes.
 */
#include "htmlwiz/ImgWiz.h"

#include "htmlwiz/AttributePairs.h"
#include "platform/ModalDialog.h"
#include "platform/Named.h"
#include "platform/Ui.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace htmlwiz {

// The tag opens with src, width and height even when empty, then border, align, hspace, vspace and
// alt in that order, each only when not empty; a Link wraps it in <A href="url">...</A>, a
// FrameLink adds target="frame" to that anchor, and a Simple image returns it bare.
QString buildImageTag(const ImageAnswers& a) {
    QString tag = QStringLiteral("<IMG") + attributeText("src", a.image) + attributeText("width", a.width)
                  + attributeText("height", a.height);
    // Pointers into the answers, so the loop below writes each name with its own value without
    // copying the strings.
    const std::pair<const char*, const QString*> optional[] = {
        {"border", &a.border}, {"align", &a.align}, {"hspace", &a.hspace}, {"vspace", &a.vspace}, {"alt", &a.alt},
    };
    for (const auto& [name, value] : optional)
        if (!value->isEmpty())
            tag += attributeText(QLatin1String(name), *value);
    tag += QLatin1Char('>');
    switch (a.type) {
    case ImageAnswers::Type::Simple: return tag;
    case ImageAnswers::Type::Link: return QStringLiteral("<A href=\"") + a.url + QStringLiteral("\">") + tag + QStringLiteral("</A>");
    case ImageAnswers::Type::FrameLink:
        return QStringLiteral("<A href=\"") + a.url + QStringLiteral("\" target=\"") + a.frame + QStringLiteral("\">")
               + tag + QStringLiteral("</A>");
    }
    return tag;
}

} // namespace htmlwiz

// Each use makes a new wizard, so its defaults are set once, here.
TFormImgWiz::TFormImgWiz(EditorServices& editor, QWidget* parent)
    : WizardFrame(editor, {"FormImgWiz", "Image Wizard", "IDH_imgwiz"}, parent) {
    // Page one: the image file, with its browse button, and the width and height boxes that
    // ButBrowseClick also hands to the picker.
    QGridLayout* tab1 = addPage(QStringLiteral("This wizard will help you insert an image into your page. "
                                               "Select the image using the browse button."),
                                "Label1");
    EditImg = named(new QLineEdit, "EditImg");
    ButBrowse = wizard::dotsButton("ButBrowse");
    ButBrowse->setFocusPolicy(Qt::ClickFocus); // left out of the Tab order
    EditWidth = named(new QLineEdit, "EditWidth");
    EditHeight = named(new QLineEdit, "EditHeight");
    addRow(tab1, QStringLiteral("Image File:"), EditImg, ButBrowse);
    addRow(tab1, QStringLiteral("Width:"), EditWidth);
    addRow(tab1, QStringLiteral("Height:"), EditHeight);
    endPage(tab1, QStringLiteral("Click Next to continue."));

    QGridLayout* tab2 = addPage(QStringLiteral("Select the type of image you would like to insert into the page. "
                                               "Then fill in the applicable fields."),
                                "Label2");
    RadioSimple = named(new QRadioButton(QStringLiteral("Simple Image")), "RadioSimple");
    RadioLink = named(new QRadioButton(QStringLiteral("Image Link")), "RadioLink");
    RadioFrame = named(new QRadioButton(QStringLiteral("Image Link to another Frame")), "RadioFrame");
    tab2->addWidget(radioGroup("GroupBox1", QStringLiteral("Image Type"), {RadioSimple, RadioLink, RadioFrame}),
                    tab2->rowCount(), 0, 1, -1);
    ComboURL = editableCombo("ComboURL");
    ButBrowse2 = browseButton("ButBrowse2", ComboURL);
    EditFrame = named(new QLineEdit, "EditFrame");
    addRow(tab2, QStringLiteral("URL for Link:"), ComboURL, ButBrowse2);
    addRow(tab2, QStringLiteral("Frame Name:"), EditFrame);
    endPage(tab2, QStringLiteral("Click Next to continue."));

    QGridLayout* tab3 = addPage(QStringLiteral("Select the size of the border around the image. (Optional) Enter "
                                               "Zero for the image to have no border. The value represents pixels."),
                                "Label3");
    EditBorder = named(new QLineEdit, "EditBorder");
    addRow(tab3, QStringLiteral("Border Size:"), EditBorder);
    tab3->addWidget(textLabel(QStringLiteral("Select an alignment for the Image (Optional)."), "Label13"),
                    tab3->rowCount(), 0, 1, -1);
    ComboAlign = editableCombo("ComboAlign");
    // The alignment choices come from one '|'-separated list.
    ComboAlign->addItems(QString::fromLatin1(htmlwiz::kImageAlignments).split(QLatin1Char('|')));
    addRow(tab3, QStringLiteral("Alignment:"), ComboAlign);
    endPage(tab3, QStringLiteral("Click Next to continue."));

    QGridLayout* tab4 = addPage(QStringLiteral("To have the browser reserve space around the image set the "
                                               "Horizontal and Vertical space attributes (Optional). These values "
                                               "represent pixels."),
                                "Label4");
    EditHspace = named(new QLineEdit, "EditHspace");
    EditVspace = named(new QLineEdit, "EditVspace");
    addRow(tab4, QStringLiteral("Horizontal Space:"), EditHspace);
    addRow(tab4, QStringLiteral("Vertical Space:"), EditVspace);
    endPage(tab4, QStringLiteral("Click Next to continue."));

    QGridLayout* tab5 = addPage(QStringLiteral("Enter the alternative text for the image (Optional). This is the "
                                               "text that will show up in the image space while it loads, and "
                                               "will work like a tool tip when the user moves the mouse over the "
                                               "image after it is loaded."),
                                "Label5");
    EditAlt = named(new QLineEdit, "EditAlt");
    addRow(tab5, QStringLiteral("Alternative Text:"), EditAlt);
    endPage(tab5, QStringLiteral("Click Finish to insert the code into the document."));

    connect(ButBrowse, &QPushButton::clicked, this, &TFormImgWiz::ButBrowseClick);

    // With Simple checked, SetControls below leaves the URL box, its browse button and the frame
    // name disabled.
    RadioSimple->setChecked(true);
    // Border starts at 0, so border="0" is written unless the author clears the box.
    EditBorder->setText(QStringLiteral("0"));
    // Adding items to an empty combo selects the first, so the selection and edit text are cleared
    // to leave align empty, and out of the tag, until chosen.
    ComboAlign->setCurrentIndex(-1);
    ComboAlign->setEditText(QString());
    GetUrls(ComboURL);
    SetControls();
}

void TFormImgWiz::SetControls() {
    // The URL box and its browse button serve both link types; the frame name serves only the
    // frame link.
    const bool link = !RadioSimple->isChecked();
    ComboURL->setEnabled(link);
    ButBrowse2->setEnabled(link);
    setEntryEnabled(EditFrame, RadioFrame->isChecked());
}

void TFormImgWiz::ButBrowseClick() {
    // The picker gets the source box, imagePath_ for the full path, and the width and height
    // boxes.
    htmlwiz::pickImageInto(editor(), this, {EditImg, &imagePath_, EditWidth, EditHeight});
}

htmlwiz::ImageAnswers TFormImgWiz::answers() const {
    using Type = htmlwiz::ImageAnswers::Type;
    htmlwiz::ImageAnswers a;
    // Link when its button is checked, else FrameLink when its button is, else Simple.
    a.type = RadioLink->isChecked() ? Type::Link : RadioFrame->isChecked() ? Type::FrameLink : Type::Simple;
    a.image = EditImg->text();
    a.width = EditWidth->text();
    a.height = EditHeight->text();
    // Every box is read whatever the type; buildImageTag uses url only for links and frame only
    // for a frame link.
    a.url = ComboURL->currentText();
    a.frame = EditFrame->text();
    a.border = EditBorder->text();
    a.align = ComboAlign->currentText();
    a.hspace = EditHspace->text();
    a.vspace = EditVspace->text();
    a.alt = EditAlt->text();
    return a;
}

// The URL box's text reaches the history even for a simple image.
void TFormImgWiz::FinishBClick() {
    const htmlwiz::ImageAnswers a = answers();
    // Without an image the wizard stays open after the message and inserts nothing.
    if (a.image.isEmpty()) {
        platform::Ui::instance().showMessage(htmlwiz::kMissingImage);
        return;
    }
    // Set up before the editor calls, so that afterwards the wizard can tell whether it still
    // exists.
    const platform::WindowWatch watch(this);
    // The tag goes in before the copy, so it stays in the document even if the wizard goes during
    // the copy.
    editor().InsertText(htmlwiz::buildImageTag(a));
    if (!imagePath_.isEmpty()) { // a reference typed by hand has no file to copy
        editor().CopyFileW(imagePath_); // may ask the author
        // If the wizard went during the copy, nothing more of it is touched: no URL is recorded
        // and closeWizard is not called.
        if (watch.gone())
            return;
    }
    editor().AddUrl(a.url);
    closeWizard();
}
