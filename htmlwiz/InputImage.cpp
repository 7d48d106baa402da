/*
 * Builds the image field dialog, which adds a source with a picker, a width and a height to the
 * shared field properties. FormShow clears them, and complete() keeps the dialog open until a
 * source is typed or picked. answers() adds the three values to those of FieldDialog.
 */
#include "htmlwiz/InputImage.h"

#include "services/EditorServices.h"
#include "platform/Named.h"
#include "platform/Ui.h"
#include "wizard/WizardFrame.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

// Plain text, so a caption is never read as rich text.
QLabel* caption(const char* text) {
    auto* label = new QLabel(QLatin1String(text));
    label->setTextFormat(Qt::PlainText);
    return label;
}

} // namespace

TFormInputImage::TFormInputImage(EditorServices& editor, QWidget* parent) : FieldDialog(editor, htmlwiz::kImageField, parent) {
    EditSrc = named(new QLineEdit, "EditSrc");
    Button3 = wizard::dotsButton("Button3");
    EditWidth = named(new QLineEdit, "EditWidth");
    EditHeight = named(new QLineEdit, "EditHeight");
    // The source box takes the row's spare width; the picker button keeps its own size.
    auto* source = new QHBoxLayout;
    source->addWidget(EditSrc, 1);
    source->addWidget(Button3);
    properties()->addWidget(caption("Image File:"), 0, 0);
    properties()->addLayout(source, 0, 1);
    properties()->addWidget(caption("Width:"), 1, 0);
    properties()->addWidget(EditWidth, 1, 1);
    properties()->addWidget(caption("Height:"), 2, 0);
    properties()->addWidget(EditHeight, 2, 1);
    connect(Button3, &QPushButton::clicked, this, &TFormInputImage::Button3Click);
}

void TFormInputImage::FormShow() {
    // ImageFile is cleared along with the boxes, so a picture from an earlier use is not carried
    // over.
    ImageFile.clear();
    for (QLineEdit* box : {EditSrc, EditWidth, EditHeight})
        box->clear();
}

void TFormInputImage::Button3Click() {
    // The picker fills the source box, ImageFile and the width and height boxes.
    htmlwiz::pickImageInto(editor(), this, {EditSrc, &ImageFile, EditWidth, EditHeight});
}

// Until a source is given there is no field: the dialog stays open.
bool TFormInputImage::complete() {
    if (!EditSrc->text().isEmpty())
        return true;
    platform::Ui::instance().showMessage(QStringLiteral("You must choose a source for the image!"));
    return false;
}

htmlwiz::FieldAnswers TFormInputImage::answers() const {
    htmlwiz::FieldAnswers a = FieldDialog::answers();
    a.src = EditSrc->text();
    a.width = EditWidth->text();
    a.height = EditHeight->text();
    return a;
}
