/*
 * Runs the Email Link Wizard over three pages: the link type, then the text, image or button
 * details, then the address. answers() gathers the controls into an EmailAnswers. On Finish,
 * missingEmailEntry checks the one required box. A picked image file is then handed to the editor
 * for copying, and buildEmailLink's text is inserted before the wizard closes. FormShow resets
 * every box and the type to a text link. SetControls enables only the entries the chosen type
 * uses.
 */
#include "htmlwiz/EmailWiz.h"

#include "htmlwiz/AttributePairs.h"
#include "platform/ModalDialog.h"
#include "platform/Named.h"
#include "platform/Ui.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace htmlwiz {

using Type = EmailAnswers::Type;

QString missingEmailEntry(const EmailAnswers& a) {
    // Only textOrImage is required; the address and sizes may be empty. Any non-empty text passes,
    // even spaces.
    if (!a.textOrImage.isEmpty())
        return QString();
    switch (a.type) {
    case Type::Text: return QStringLiteral("You forgot to enter the text for the link!");
    case Type::Image: return QStringLiteral("You forgot to select an image for the link!");
    case Type::Button: return QStringLiteral("You forgot to enter the text for the buttons face!");
    }
    // Reached only for a Type value outside the three named ones.
    return QString();
}

QString buildEmailLink(const EmailAnswers& a) {
    // Text and image links share this start. For an email of "x" it is <A href="mailto:x">. The
    // button link builds its own mailto inside onClick instead.
    const QString href = QStringLiteral("<A href=\"mailto:") + a.email + QStringLiteral("\">");
    switch (a.type) {
    case Type::Text: return href + a.textOrImage + QStringLiteral("</A>");
    case Type::Image:
        // Width and height are always written, so empty boxes give width="" height="".
        return href + QStringLiteral("<IMG src=\"") + a.textOrImage + QStringLiteral("\" width=\"") + a.width
               + QStringLiteral("\" height=\"") + a.height + QStringLiteral("\"></A>");
    // Leaves the switch for the form code below.
    case Type::Button: break;
    }
    QString form = QStringLiteral("<FORM>\r\n    <INPUT type=\"button\" onClick=\"location.href='mailto:") + a.email
                   + QStringLiteral("'\" value=\"") + a.textOrImage + QLatin1Char('"');
    // The button width is the one attribute left out when its box is blank.
    if (!a.buttonWidth.isEmpty())
        form += QStringLiteral(" width=\"") + a.buttonWidth + QLatin1Char('"');
    return form + QStringLiteral(">\r\n</FORM>\r\n");
}

} // namespace htmlwiz

TFormEmailWiz::TFormEmailWiz(EditorServices& editor, QWidget* parent)
    : WizardFrame(editor,
                  {"FormEmailWiz", "Email Link Wizard", "IDH_emailwiz", nullptr,
                   wizard::Setup::Bevel::Lowered, QPoint(316, 187)},
                  parent) {
    QGridLayout* tab1 = addPage(QStringLiteral("This Wizard will help you create Email links. Select the type "
                                               "of link you would like to insert into the document."),
                                "Label1");
    RadioText = named(new QRadioButton(QStringLiteral("Text link (links when user clicks on text)")), "RadioText");
    RadioImg = named(new QRadioButton(QStringLiteral("Image link (links when user clicks on image)")), "RadioImg");
    RadioButton = named(new QRadioButton(QStringLiteral("Button Link (links when user clicks button)")), "RadioButton");
    tab1->addWidget(radioGroup("GroupBox1", QStringLiteral("Email Link Type"), {RadioText, RadioImg, RadioButton}),
                    tab1->rowCount(), 0, 1, -1);
    endPage(tab1, QStringLiteral("Click Next to continue"), "Label7");

    QGridLayout* tab2 = addPage(QStringLiteral("Depending on which type of link you have chosen, either type in "
                                               "text for a text link, text for the face of the button and a "
                                               "width for the button, or use the browse button to select an "
                                               "image for the link."),
                                "Label2");
    EditTImg = named(new QLineEdit, "EditTImg");
    ButBrowse = wizard::dotsButton("ButBrowse");
    ButBrowse->setFocusPolicy(Qt::ClickFocus); // left out of the Tab order
    EditWidth = named(new QLineEdit, "EditWidth");
    EditHeight = named(new QLineEdit, "EditHeight");
    EditButWidth = named(new QLineEdit, "EditButWidth");
    addRow(tab2, QStringLiteral("Text/Image file:"), EditTImg, ButBrowse);
    addRow(tab2, QStringLiteral("Width:"), EditWidth);
    addRow(tab2, QStringLiteral("Height:"), EditHeight);
    addRow(tab2, QStringLiteral("Button Width:"), EditButWidth);
    endPage(tab2, QStringLiteral("Click Next to continue"), "Label11");

    QGridLayout* tab3 = addPage(QStringLiteral("Type in the email address for the link. This is the address "
                                               "that the email will be addressed to when the link starts the "
                                               "users mail program."),
                                "Label3");
    EditEmail = named(new QLineEdit, "EditEmail");
    addRow(tab3, QStringLiteral("Email Address:"), EditEmail);
    endPage(tab3, QStringLiteral("Click Finish to insert the link into the document"), "Label13");

    connect(ButBrowse, &QPushButton::clicked, this, &TFormEmailWiz::ButBrowseClick);
}

void TFormEmailWiz::FormShow() {
    imagePath_.clear();
    for (QLineEdit* box : {EditWidth, EditHeight, EditButWidth, EditEmail, EditTImg})
        box->clear();
    RadioText->setChecked(true);
    SetControls();
}

void TFormEmailWiz::SetControls() {
    // Browse and the image sizes work only for an image link, and the button width only for a
    // button link. A text link enables none of them.
    ButBrowse->setEnabled(RadioImg->isChecked());
    setEntryEnabled(EditWidth, RadioImg->isChecked());
    setEntryEnabled(EditHeight, RadioImg->isChecked());
    setEntryEnabled(EditButWidth, RadioButton->isChecked());
}

void TFormEmailWiz::ButBrowseClick() {
    // The reference box, imagePath_ and both size boxes are passed to pickImageInto. This is the
    // only place imagePath_ is set besides the clear in FormShow.
    htmlwiz::pickImageInto(editor(), this, {EditTImg, &imagePath_, EditWidth, EditHeight});
}

htmlwiz::EmailAnswers TFormEmailWiz::answers() const {
    using Type = htmlwiz::EmailAnswers::Type;
    // Image is tested before Button, and Text is the fallback. So a type always results, even if
    // no radio button is checked.
    return {RadioImg->isChecked() ? Type::Image : RadioButton->isChecked() ? Type::Button : Type::Text,
            EditTImg->text(), EditEmail->text(), EditWidth->text(), EditHeight->text(), EditButWidth->text()};
}

void TFormEmailWiz::FinishBClick() {
    const htmlwiz::EmailAnswers a = answers();
    // The message is shown and the function returns without closeWizard, so the wizard stays open
    // for the author to fill the box.
    if (const QString missing = htmlwiz::missingEmailEntry(a); !missing.isEmpty()) {
        platform::Ui::instance().showMessage(missing);
        return;
    }
    // CopyFileW may run its own dialog, during which this wizard can be destroyed. The watch lets
    // the code return instead of calling editor() and closeWizard on a wizard that is gone.
    const platform::WindowWatch watch(this);
    // A reference typed by hand has no file to copy.
    if (a.type == htmlwiz::EmailAnswers::Type::Image && !imagePath_.isEmpty()) {
        editor().CopyFileW(imagePath_); // may ask the author
        if (watch.gone())
            return;
    }
    // The text is inserted only after the check has passed and any copy has finished. closeWizard
    // then ends the wizard.
    editor().InsertText(htmlwiz::buildEmailLink(a));
    closeWizard();
}
