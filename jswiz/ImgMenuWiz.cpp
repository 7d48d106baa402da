/*
 * Builds a rollover image menu: a horizontal or vertical table of linked images, each swapped for
 * a second image while the mouse is over it. On the second page, ButAddClick adds items one at a
 * time to a seven-column grid. pickAndCopy fills the image paths and, for the first image, its
 * hidden width and height. answers() reads the grid back into a RolloverAnswers. FinishBClick
 * records the URL, requires one named item via missingRolloverItem and hands over what
 * buildRolloverScript makes.
 */
#include "jswiz/ImgMenuWiz.h"

#include "platform/Named.h"
#include "platform/Ui.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>

namespace jswiz {

// One item with a non-empty name is enough. An empty list, or one holding only unnamed rows, gives
// the message.
QString missingRolloverItem(const RolloverAnswers& a) {
    for (const RolloverAnswers::Item& item : a.items)
        if (!item.name.isEmpty())
            return QString();
    return QStringLiteral("You must add at least one item to the menu!");
}

ScriptOutput buildRolloverScript(const RolloverAnswers& a) {
    ScriptOutput o;
    o.eventKind = kOther;
    o.callLine = QStringLiteral("Change(name,num);\r\n");
    QString tags = QStringLiteral("<TABLE>\r\n");
    // A horizontal menu puts every item in the single row opened here; a vertical menu opens a row
    // per item in the loop.
    if (!a.vertical)
        tags += QStringLiteral("    <TR>\r\n");
    QString items;
    for (const RolloverAnswers::Item& i : a.items) {
        QString item = QStringLiteral("    <A href=\"") + i.url + QLatin1Char('"');
        if (!a.frame.isEmpty())
            item += QStringLiteral(" target=\"") + a.frame + QLatin1Char('"');
        // Mouse over calls Change with 1 and mouse out with 0. These are the indexes of the over
        // image and the plain image that LoadImgs preloads.
        item += QStringLiteral(" onMouseOver=\"Change('") + i.name + QStringLiteral("',1)\" onMouseOut=\"Change('") + i.name
                + QStringLiteral("',0)\">\r\n    <IMG name=\"") + i.name + QStringLiteral("\" src=\"") + i.image
                + QStringLiteral("\" width=\"") + i.width + QStringLiteral("\" height=\"") + i.height
                + QStringLiteral("\" border=\"0\"");
        if (!i.alt.isEmpty())
            item += QStringLiteral(" alt=\"") + i.alt + QLatin1Char('"');
        // The IMG tag is left open above, so the wrapper's ">" closes it just before </A>.
        tags += (a.vertical ? QStringLiteral("    <TR><TD>\r\n") : QStringLiteral("    <TD>\r\n")) + item
                + (a.vertical ? QStringLiteral("></A>\r\n    </TD></TR>\r\n") : QStringLiteral("></A>\r\n    </TD>\r\n"));
        // One preload call per item: for name "home", image "a.gif" and over image "b.gif" this
        // gives LoadImgs("home","a.gif","b.gif");.
        items += QStringLiteral("LoadImgs(\"") + i.name + QStringLiteral("\",\"") + i.image + QStringLiteral("\",\"")
                 + i.overImage + QStringLiteral("\");\r\n");
    }
    o.bodyHtml = tags + (a.vertical ? QStringLiteral("</TABLE>\r\n") : QStringLiteral("    </TR>\r\n</TABLE>\r\n"));
    // The preload calls sit between the two function definitions and fill imgs[name] with both
    // images. Change then swaps the page image named name by copying the wanted src.
    o.scriptCode = QStringLiteral("var imgs = new Array();\r\nfunction LoadImgs(name,one,two){\r\nimgs[name] = new Array();\r\n"
                                  "imgs[name][0] = new Image();\r\nimgs[name][0].src = one;\r\nimgs[name][1] = new Image();\r\n"
                                  "imgs[name][1].src = two;\r\nimgs[name][2] = name;\r\n}\r\n\r\n")
                   + items
                   + QStringLiteral("\r\nfunction Change(name,num){\r\ndocument.images[name].src = imgs[name][num].src;\r\n}\r\n\r\n");
    return o;
}

} // namespace jswiz

using jswiz::RolloverAnswers;

TFormImgMenuWiz::TFormImgMenuWiz(EditorServices& editor, QWidget* parent)
    : ScriptWizard(editor, {"FormImgMenuWiz", "Rollover Menu Wizard", "IDH_imgmenuwiz"}, parent) {
    QGridLayout* tab1 = addPage(QStringLiteral("This Wizard will help you create a rollover Image menu. Select the type of "
                                               "menu you want."));
    RadioHorz = radio("RadioHorz", QStringLiteral("Horizontal Menu"));
    RadioVert = radio("RadioVert", QStringLiteral("Vertical Menu"));
    exclusive({RadioHorz, RadioVert});
    addWide(tab1, {RadioHorz, RadioVert});
    endPage(tab1, QStringLiteral("Click Next to continue"));

    QGridLayout* tab2 = addPage(QStringLiteral("Select your images, Give the image object a name, alternative text and a "
                                               "URL and Click \"Add\" to add the item to the menu."));
    Grid1 = grid("Grid1", 7, 102, 17, true);
    addWide(tab2, {Grid1});
    EditImg1 = edit("EditImg1");
    ButImg1 = dotsButton("ButImg1");
    EditImg2 = edit("EditImg2");
    ButImg2 = dotsButton("ButImg2");
    EditName = edit("EditName");
    EditAlt = edit("EditAlt");
    ComboURL = editableCombo("ComboURL");
    ButBrowse = browseButton("ButBrowse", ComboURL);
    ButAdd = named(new QPushButton(QStringLiteral("Add")), "ButAdd");
    ButAdd->setAutoDefault(false);
    EditWidth = edit("EditWidth");
    EditHeight = edit("EditHeight");
    // Width and height are never shown. pickAndCopy fills them from the first image, and
    // ButAddClick stores them in the grid.
    EditWidth->hide();
    EditHeight->hide();
    addRow(tab2, QStringLiteral("Image #1:"), EditImg1, ButImg1);
    addRow(tab2, QStringLiteral("Image #2:"), EditImg2, ButImg2);
    addRow(tab2, QStringLiteral("Name:"), EditName);
    addRow(tab2, QStringLiteral("Alt Text:"), EditAlt);
    addRow(tab2, QStringLiteral("URL:"), ComboURL, ButBrowse);
    tab2->addWidget(ButAdd, tab2->rowCount(), 2);

    QGridLayout* tab3 = addPage(QStringLiteral("If you would like the menu items to link to another frame, type in the name "
                                               "of the frame."));
    EditFrame = edit("EditFrame");
    addRow(tab3, QStringLiteral("Frame:"), EditFrame);
    endPage(tab3, QStringLiteral("Click Next to continue"));

    QGridLayout* tab4 = addPage(QStringLiteral("Select where you would like to build the script."));
    addLibraryChoice(tab4);
    endPage(tab4, QStringLiteral("Click Finish to build the script."));

    // Only Image #1 asks for its size, so an item's width and height come from its plain image.
    connect(ButImg1, &QPushButton::clicked, this, [this] { pickAndCopy(EditImg1, true); });
    connect(ButImg2, &QPushButton::clicked, this, [this] { pickAndCopy(EditImg2, false); });
    connect(ButAdd, &QPushButton::clicked, this, &TFormImgMenuWiz::ButAddClick);
    RadioHorz->setChecked(true);
    GetUrls(ComboURL);
}

// Each picture is offered to the page's folder or the project when it is
// picked, not at Finish.
void TFormImgMenuWiz::pickAndCopy(QLineEdit* box, bool withSize) {
    // The width and height entries are passed only when withSize is set. A cancelled pick, or one
    // with an empty path, copies nothing.
    const auto picked = pickImage(box, withSize ? EditWidth : nullptr, withSize ? EditHeight : nullptr);
    if (picked && !picked->path.isEmpty())
        editor().CopyFileW(picked->path);
}

void TFormImgMenuWiz::ButAddClick() {
    // Alt text, width and height may be empty; an empty alt is then left out of the tag.
    if (EditImg1->text().isEmpty() || EditImg2->text().isEmpty() || EditName->text().isEmpty()
        || ComboURL->currentText().isEmpty()) {
        platform::Ui::instance().showMessage(QStringLiteral("Image #1, Image #2, Name and URL are required fields!"));
        return;
    }
    const int row = rowToFill(Grid1);
    // The column order is name, plain image, over image, width, height, alt, URL, and answers()
    // reads columns 0 to 6 in that same order.
    const QString cells[] = {EditName->text(),  EditImg1->text(), EditImg2->text(),       EditWidth->text(),
                             EditHeight->text(), EditAlt->text(),  ComboURL->currentText()};
    for (int column = 0; column < 7; ++column)
        setCell(Grid1, row, column, cells[column]);
    // The hidden size entries are cleared too, so an item whose first image is typed rather than
    // picked does not inherit the previous item's size.
    for (QLineEdit* e : {EditName, EditImg1, EditImg2, EditWidth, EditHeight, EditAlt})
        e->clear();
    ComboURL->setEditText(QString());
    EditImg1->setFocus();
}

RolloverAnswers TFormImgMenuWiz::answers() const {
    RolloverAnswers a;
    a.vertical = RadioVert->isChecked();
    a.frame = EditFrame->text();
    // Every grid row becomes an item, including unnamed ones, which buildRolloverScript still
    // writes out.
    for (int row = 0; row < Grid1->rowCount(); ++row)
        a.items << RolloverAnswers::Item{cell(Grid1, row, 0), cell(Grid1, row, 1), cell(Grid1, row, 2), cell(Grid1, row, 3),
                                         cell(Grid1, row, 4), cell(Grid1, row, 5), cell(Grid1, row, 6)};
    return a;
}

void TFormImgMenuWiz::FinishBClick() {
    // The URL box is recorded before validation, even when no item is named.
    editor().AddUrl(ComboURL->currentText());
    const RolloverAnswers a = answers();
    if (const QString missing = jswiz::missingRolloverItem(a); !missing.isEmpty()) {
        platform::Ui::instance().showMessage(missing);
        return;
    }
    handOver(jswiz::buildRolloverScript(a));
}
