#include "jstree/Java6.h"

#include "jstree/BuilderParts.h"

#include "frame/EditorServices.h"
#include "frame/QuilHelp.h"
#include "platform/Ui.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace jstree {
namespace {

constexpr const char* kBarFeatures[] = {"toolbar",   "location",   "directories", "status",
                                        "menubar",   "scrollbars", "copyhistory", "resizable"};
constexpr const char* kSizeFeatures[] = {"width",      "height",      "screenX",    "screenY",
                                         "innerWidth", "innerHeight", "outerWidth", "outerHeight"};
static_assert(std::size(kBarFeatures) == std::tuple_size_v<decltype(WindowOpenValues::bars)>);
static_assert(std::size(kSizeFeatures) == std::tuple_size_v<decltype(WindowOpenValues::sizes)>);

} // namespace

QString windowOpenRefusal(const WindowOpenValues& v) {
    return v.variable.isEmpty() ? QStringLiteral("You must enter a variable name to hold the window object!")
                                : QString();
}

QString windowOpenText(const WindowOpenValues& v) {
    QStringList features;
    for (size_t i = 0; i < v.bars.size(); ++i)
        if (v.bars[i])
            features << QLatin1String(kBarFeatures[i]);
    for (size_t i = 0; i < v.sizes.size(); ++i)
        if (!v.sizes[i].isEmpty())
            features << QLatin1String(kSizeFeatures[i]) + QLatin1Char('=') + v.sizes[i];
    return v.variable + QLatin1String(" = window.open(\"") + v.url + QLatin1String("\", \"") + v.name
           + QLatin1String("\", \"") + features.join(QLatin1Char(',')) + QLatin1String("\");\r\n");
}

TFormJava6::TFormJava6(EditorServices& services, QWidget* parent) : QDialog(parent), services_(services) {
    Label1 = newInstruction(this, "Label1",
                            "The window object open method will open a new instance of the browser. You can "
                            "control many of the properties of the window. Choose the properties below. You "
                            "must type in a variable name to hold the new window.");
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;

    EditVar = named(new QLineEdit(this), "EditVar");
    EditName = named(new QLineEdit(this), "EditName");
    UrlBox = named(new QComboBox(this), "UrlBox");
    UrlBox->setEditable(true);
    UrlBox->setInsertPolicy(QComboBox::NoInsert);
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
    for (QCheckBox* check : {TbBox, LocBox, DirBox, StatBox, MenuBox, ScrollBox, CopyBox})
        bars->addWidget(check);

    auto sizeRows = [right](QWidget* group, QGridLayout* grid, std::initializer_list<const char*> labels,
                            std::initializer_list<const char*> texts, std::initializer_list<const char*> edits) {
        QList<QLineEdit*> made;
        for (size_t i = 0; i < labels.size(); ++i) {
            auto* edit = named(new QLineEdit(group), edits.begin()[i]);
            edit->setMaximumWidth(edit->fontMetrics().horizontalAdvance(QLatin1Char('0')) * 8 + 12);
            grid->addWidget(newLabel(group, labels.begin()[i], texts.begin()[i], right), int(i), 0);
            grid->addWidget(edit, int(i), 1);
            made << edit;
        }
        return made;
    };
    auto* sizes = new QGridLayout;
    const QList<QLineEdit*> outer = sizeRows(GroupBox1, sizes, {"Label5", "Label6", "Label7", "Label8"},
                                             {"Width:", "Height:", "Screen X:", "Screen Y:"},
                                             {"EditWidth", "EditHeight", "EditX", "EditY"});
    EditWidth = outer[0];
    EditHeight = outer[1];
    EditX = outer[2];
    EditY = outer[3];
    sizes->setRowStretch(4, 1);
    sizes->addWidget(ResizeBox, 5, 0, 1, 2, Qt::AlignRight);
    auto* group1 = new QHBoxLayout(GroupBox1);
    group1->addLayout(bars);
    group1->addLayout(sizes);

    GroupBox2 = named(new QGroupBox(QStringLiteral("Netscape only"), this), "GroupBox2");
    auto* inner = new QGridLayout;
    const QList<QLineEdit*> netscape =
        sizeRows(GroupBox2, inner, {"Label9", "Label10", "Label11", "Label12"},
                 {"Inner Height:", "Inner Width:", "Outer Height:", "Outer Width:"},
                 {"EditIH", "EditIW", "EditOH", "EditOW"});
    EditIH = netscape[0];
    EditIW = netscape[1];
    EditOH = netscape[2];
    EditOW = netscape[3];
    inner->setRowStretch(4, 1);
    auto* group2 = new QVBoxLayout(GroupBox2);
    group2->addLayout(inner);

    auto* groups = new QHBoxLayout;
    groups->addWidget(GroupBox1);
    groups->addWidget(GroupBox2);

    ButOK = newButton(this, "ButOK", "&OK");
    ButCancel = newButton(this, "ButCancel", "&Cancel");
    Button1 = newButton(this, "Button1", "&Help");

    auto* column = new QVBoxLayout;
    column->addWidget(Label1);
    column->addLayout(top);
    column->addLayout(groups);
    column->addLayout(buttonRow(Button1, ButOK, ButCancel));
    setUpBuilder(*this, "FormJava6", "Window Open Method - window.open()", column);

    connect(ButOK, &QPushButton::clicked, this, &TFormJava6::ButOKClick);
    connect(ButCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(Button1, &QPushButton::clicked, this, [] { ShowHelpTopic(QStringLiteral("IDH_objectNewWin")); });

    const QList<QWidget*> order = {EditVar,   EditName, UrlBox,    ButOK,    ButCancel, Button1,
                                   TbBox,     LocBox,   DirBox,    StatBox,  MenuBox,   ScrollBox,
                                   CopyBox,   EditWidth, EditHeight, EditX,  EditY,     ResizeBox,
                                   EditIH,    EditIW,   EditOH,    EditOW};
    for (qsizetype i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);
}

WindowOpenValues TFormJava6::values() const {
    WindowOpenValues v;
    v.variable = EditVar->text();
    v.url = UrlBox->currentText();
    v.name = EditName->text();
    const QCheckBox* bars[] = {TbBox, LocBox, DirBox, StatBox, MenuBox, ScrollBox, CopyBox, ResizeBox};
    for (size_t i = 0; i < v.bars.size(); ++i)
        v.bars[i] = bars[i]->isChecked();
    const QLineEdit* sizes[] = {EditWidth, EditHeight, EditX, EditY, EditIW, EditIH, EditOW, EditOH};
    for (size_t i = 0; i < v.sizes.size(); ++i)
        v.sizes[i] = sizes[i]->text();
    return v;
}

void TFormJava6::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (event->spontaneous())
        return;
    centreOnScreen(*this);
    GetUrls();
}

// Ten lines, newest first; an entry not stored is an empty line. The edit
// field starts empty.
void TFormJava6::GetUrls() {
    UrlBox->clear();
    for (int n = 0; n <= 9; ++n)
        UrlBox->addItem(services_.ReadUrl(QStringLiteral("url%1").arg(n)));
    UrlBox->setCurrentIndex(-1);
    UrlBox->clearEditText();
}

void TFormJava6::ButOKClick() {
    const WindowOpenValues v = values();
    if (const QString refusal = windowOpenRefusal(v); !refusal.isEmpty()) {
        platform::Ui::instance().showMessage(refusal);
        return;
    }
    ResultText = windowOpenText(v);
    Cancelled = false;
    accept();
}

} // namespace jstree
