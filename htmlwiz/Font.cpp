/*
 * Builds the Set Font Tag dialog and the <FONT> start tag it produces. The face list comes from
 * the screen fonts, with the editor's stored face index reselected. On Apply, the face (unless it
 * is the default font), the colour and the size go through buildFontTag into FontTag. done writes
 * the face index back to the editor on every close.
 */
#include "htmlwiz/Font.h"

#include "htmlwiz/AttributePairs.h"
#include "services/EditorServices.h"
#include "platform/Named.h"
#include "platform/ScreenFonts.h"
#include "wizard/WizardFrame.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>

namespace htmlwiz {

QString buildFontTag(const FontAnswers& a) {
    QString tag = QStringLiteral("<FONT");
    // Each attribute is written only when given. Face "X" with size "+2" and no colour gives <FONT
    // face="X,Arial" size="+2">.
    if (!a.face.isEmpty())
        tag += QStringLiteral(" face=\"") + a.face + QStringLiteral(",Arial\"");
    if (!a.color.isEmpty())
        tag += QStringLiteral(" color=\"") + a.color + QLatin1Char('"');
    if (!a.size.isEmpty())
        tag += QStringLiteral(" size=\"") + a.size + QLatin1Char('"');
    return tag + QLatin1Char('>');
}

} // namespace htmlwiz

TFormFont::TFormFont(EditorServices& editor, QWidget* parent)
    : SmallDialog("FormFont", QStringLiteral("Set Font Tag"), false, parent), editor_(editor) {
    Button1->setText(QStringLiteral("&Apply"));
    ComboFace = named(new QComboBox, "ComboFace");
    ComboFace->addItems(platform::screenFonts());
    const int stored = editor_.ReadFontIndex();
    // A stored index beyond the list leaves no face chosen.
    ComboFace->setCurrentIndex(stored <= 0 ? 0 : stored < ComboFace->count() ? stored : -1);
    EditColor = named(new QLineEdit, "EditColor");
    ButColor = wizard::dotsButton("ButColor");
    ComboSize = named(new QComboBox, "ComboSize");
    for (int n = 1; n <= 7; ++n)
        ComboSize->addItems({QStringLiteral("-%1").arg(n), QStringLiteral("+%1").arg(n)});
    ComboSize->setCurrentIndex(-1);
    addRow(QStringLiteral("Face:"), ComboFace);
    // The row is taken before addRow so the colour button lands beside the colour box, in column 2
    // of the same row.
    const int row = body()->rowCount();
    addRow(QStringLiteral("Color:"), EditColor);
    body()->addWidget(ButColor, row, 2);
    addRow(QStringLiteral("Size:"), ComboSize);
    connect(ButColor, &QPushButton::clicked, this, &TFormFont::ButColorClick);
    connect(Button1, &QPushButton::clicked, this, &TFormFont::Button1Click);
}

void TFormFont::showEvent(QShowEvent* event) {
    SmallDialog::showEvent(event);
    if (!event->spontaneous())
        EditColor->setFocus();
}

void TFormFont::ButColorClick() {
    htmlwiz::pickColourInto(editor_, this, EditColor);
}

void TFormFont::Button1Click() {
    // An index of -1 and the default font name both give an empty face, which buildFontTag then
    // leaves out.
    const bool face =
        ComboFace->currentIndex() >= 0 && ComboFace->currentText() != QLatin1String(platform::kDefaultFont);
    FontTag = htmlwiz::buildFontTag({face ? ComboFace->currentText() : QString(), EditColor->text(),
                                     ComboSize->currentIndex() >= 0 ? ComboSize->currentText() : QString()});
    answered();
}

// Applied or cancelled, the face is offered again next time.
void TFormFont::done(int result) {
    // With no face chosen, -1 is written; read back next time, it selects the first face.
    editor_.WriteFontIndex(ComboFace->currentIndex());
    SmallDialog::done(result);
}
