/*
 * Builds a window.open statement that assigns a new browser window to a variable. values() gathers
 * the variable, the URL, the window name, eight on/off features from the check boxes and eight
 * sized features from the number boxes into a WindowOpenValues. Its arrays line up by index with
 * kBarFeatures and kSizeFeatures. windowOpenRefusal and windowOpenText work on that struct alone
 * and compose passes them to composeFrom. FormShow refills the URL list from services_ each time
 * it runs.
 */
#include "jstree/Java6.h"

#include "services/EditorServices.h"
#include "platform/ComboBox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace jstree {
namespace {

// The order must match WindowOpenValues::bars and the check-box order in values(): when bars[i] is
// true, windowOpenText writes kBarFeatures[i].
constexpr const char* kBarFeatures[] = {"toolbar",   "location",   "directories", "status",
                                        "menubar",   "scrollbars", "copyhistory", "resizable"};
constexpr const char* kSizeFeatures[] = {"width",      "height",      "screenX",    "screenY",
                                         "innerWidth", "innerHeight", "outerWidth", "outerHeight"};
// These fail the build if a name table and its array differ in length, which keeps index i in
// windowOpenText inside both.
static_assert(std::size(kBarFeatures) == std::tuple_size_v<decltype(WindowOpenValues::bars)>);
static_assert(std::size(kSizeFeatures) == std::tuple_size_v<decltype(WindowOpenValues::sizes)>);

} // namespace

// Only the variable is required. An empty URL or name is written as "".
QString windowOpenRefusal(const WindowOpenValues& v) {
    return v.variable.isEmpty() ? QStringLiteral("You must enter a variable name to hold the window object!")
                                : QString();
}

// Example: variable w, URL a.html, empty name, the toolbar checked and width 300 give w =
// window.open("a.html", "", "toolbar,width=300"); Bars come first, then sizes, each in table
// order.
QString windowOpenText(const WindowOpenValues& v) {
    QStringList features;
    for (size_t i = 0; i < v.bars.size(); ++i)
        if (v.bars[i])
            features << QLatin1String(kBarFeatures[i]);
    for (size_t i = 0; i < v.sizes.size(); ++i)
        if (!v.sizes[i].isEmpty())
            features << QLatin1String(kSizeFeatures[i]) + QLatin1Char('=') + v.sizes[i];
    // The three arguments are wrapped in double quotes and nothing inside them is escaped, so a
    // typed quote lands in the text as is.
    return v.variable + QLatin1String(" = window.open(\"") + v.url + QLatin1String("\", \"") + v.name
           + QLatin1String("\", \"") + features.join(QLatin1Char(',')) + QLatin1String("\");\r\n");
}

TFormJava6::TFormJava6(EditorServices& services, QWidget* parent) : BuilderDialog(parent), services_(services) {
    Label1 = newInstruction(this, "Label1",
                            "The window object open method will open a new instance of the browser. You can "
                            "control many of the properties of the window. Choose the properties below. You "
                            "must type in a variable name to hold the new window.");
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;

    EditVar = named(new QLineEdit(this), "EditVar");
    EditName = named(new QLineEdit(this), "EditName");
    UrlBox = named(platform::editableComboBox(this), "UrlBox");
    // Sizes the box for 28 characters, not for the longest URL in its list.
    UrlBox->setMinimumContentsLength(28);
    UrlBox->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    auto* names = new QGridLayout;
    names->addWidget(newLabel(this, "Label2", "Variable:", right), 0, 0);
    names->addWidget(EditVar, 0, 1);
    names->addWidget(newLabel(this, "Label3", "Name(optional):", right), 1, 0);
    names->addWidget(EditName, 1, 1);
    auto* url = new QVBoxLayout;
    url->addStretch();
    url->addWidget(newLabel(this, "Label4", "URL to load in the new window:", Qt::AlignCenter));
    url->addWidget(UrlBox);
    auto* top = new QHBoxLayout;
    top->addLayout(names);
    top->addLayout(url, 1);

    GroupBox1 = named(new QGroupBox(QStringLiteral("Netscape and Internet Explorer"), this), "GroupBox1");
    auto box = [this](const char* name, const char* text) {
        return named(new QCheckBox(QLatin1String(text), GroupBox1), name);
    };
    TbBox = box("TbBox", "Toolbar");
    LocBox = box("LocBox", "Location bar");
    DirBox = box("DirBox", "Directories");
    StatBox = box("StatBox", "Status bar");
    MenuBox = box("MenuBox", "Menu bar");
    ScrollBox = box("ScrollBox", "Scroll bars");
    ResizeBox = box("ResizeBox", "Resizable");
    CopyBox = box("CopyBox", "Copy History");
    auto* bars = new QVBoxLayout;
    // ResizeBox is left out of this column; it is placed beneath the size boxes further down.
    for (QCheckBox* check : {TbBox, LocBox, DirBox, StatBox, MenuBox, ScrollBox, CopyBox})
        bars->addWidget(check);

    // A column of sizes: each row a label and a narrow box for a number.
    struct SizeRow {
        const char* label;
        const char* text;
        const char* edit;
        // A pointer to a TFormJava6 field, so the lambda can store each new edit into the field
        // named in its row.
        QLineEdit* TFormJava6::*member;
    };
    auto sizeRows = [this, right](QWidget* group, const QList<SizeRow>& rows) {
        auto* grid = new QGridLayout;
        for (int i = 0; i < int(rows.size()); ++i) {
            // The new edit is stored both in the dialog field and in the local edit, which the
            // next lines use.
            auto* edit = this->*rows[i].member = named(new QLineEdit(group), rows[i].edit);
            // Eight widths of the digit 0 plus 12 pixels, enough for a number of about eight
            // digits.
            edit->setMaximumWidth(edit->fontMetrics().horizontalAdvance(QLatin1Char('0')) * 8 + 12);
            grid->addWidget(newLabel(group, rows[i].label, rows[i].text, right), i, 0);
            grid->addWidget(edit, i, 1);
        }
        // A stretching row after the last one keeps the rows packed at the top of the group.
        grid->setRowStretch(int(rows.size()), 1);
        return grid;
    };
    QGridLayout* sizes = sizeRows(GroupBox1, {{"Label5", "Width:", "EditWidth", &TFormJava6::EditWidth},
                                              {"Label6", "Height:", "EditHeight", &TFormJava6::EditHeight},
                                              {"Label7", "Screen X:", "EditX", &TFormJava6::EditX},
                                              {"Label8", "Screen Y:", "EditY", &TFormJava6::EditY}});
    // rowCount() places ResizeBox below the rows already in the grid, right-aligned across both
    // columns.
    sizes->addWidget(ResizeBox, sizes->rowCount(), 0, 1, 2, Qt::AlignRight);
    auto* group1 = new QHBoxLayout(GroupBox1);
    group1->addLayout(bars);
    group1->addLayout(sizes);

    GroupBox2 = named(new QGroupBox(QStringLiteral("Netscape only"), this), "GroupBox2");
    auto* group2 = new QVBoxLayout(GroupBox2);
    // Inner Height comes before Inner Width on screen, but values() reads the fields by name in
    // feature order, so the layout order does not affect the output.
    group2->addLayout(sizeRows(GroupBox2, {{"Label9", "Inner Height:", "EditIH", &TFormJava6::EditIH},
                                           {"Label10", "Inner Width:", "EditIW", &TFormJava6::EditIW},
                                           {"Label11", "Outer Height:", "EditOH", &TFormJava6::EditOH},
                                           {"Label12", "Outer Width:", "EditOW", &TFormJava6::EditOW}}));

    auto* groups = new QHBoxLayout;
    groups->addWidget(GroupBox1);
    groups->addWidget(GroupBox2);

    auto* column = new QVBoxLayout;
    column->addWidget(Label1);
    column->addLayout(top);
    column->addLayout(groups);
    column->addLayout(buttonRow({"Button1", "ButOK", "ButCancel"}, "IDH_objectNewWin", Button1, ButOK, ButCancel));
    setUp("FormJava6", "Window Open Method - window.open()", column);

    chainTabOrder({EditVar, EditName, UrlBox, ButOK, ButCancel, Button1, TbBox, LocBox, DirBox, StatBox, MenuBox,
                   ScrollBox, CopyBox, EditWidth, EditHeight, EditX, EditY, ResizeBox, EditIH, EditIW, EditOH,
                   EditOW});
}

WindowOpenValues TFormJava6::values() const {
    WindowOpenValues v;
    v.variable = EditVar->text();
    v.url = UrlBox->currentText();
    v.name = EditName->text();
    // This follows kBarFeatures, with CopyBox before ResizeBox, not the order the boxes are shown
    // in.
    const QCheckBox* bars[] = {TbBox, LocBox, DirBox, StatBox, MenuBox, ScrollBox, CopyBox, ResizeBox};
    for (size_t i = 0; i < v.bars.size(); ++i)
        v.bars[i] = bars[i]->isChecked();
    // EditIW comes before EditIH here to match innerWidth and innerHeight in kSizeFeatures.
    const QLineEdit* sizes[] = {EditWidth, EditHeight, EditX, EditY, EditIW, EditIH, EditOW, EditOH};
    for (size_t i = 0; i < v.sizes.size(); ++i)
        v.sizes[i] = sizes[i]->text();
    return v;
}

// Rebuilding at each show picks up changes to the URL history since the last show.
void TFormJava6::FormShow() { GetUrls(); }

// Ten lines, newest first; an entry not stored is an empty line. The edit
// field starts empty.
void TFormJava6::GetUrls() {
    UrlBox->clear();
    // Reads the keys url0 to url9 in turn, one list item each.
    for (int n = 0; n <= 9; ++n)
        UrlBox->addItem(services_.ReadUrl(QStringLiteral("url%1").arg(n)));
    // Ten items were just added, so the current index and the edit text are cleared explicitly so
    // that the box starts blank.
    UrlBox->setCurrentIndex(-1);
    UrlBox->clearEditText();
}

// windowOpenRefusal and windowOpenText see only the WindowOpenValues snapshot.
QString TFormJava6::compose() { return composeFrom(values(), windowOpenRefusal, windowOpenText); }

} // namespace jstree
