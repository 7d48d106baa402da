/*
 * Builds the External Programs dialog, with three tabs of path boxes and browse buttons for three
 * browsers, one image program and one FTP program. box() maps program kinds 1 to 5 onto those
 * boxes in the order of preview::kKinds. Each show that does not come from the window system
 * reloads all boxes from the external-files settings key. OK writes them back in kind order,
 * reports a failed save, asks the main window to load the programs again and closes the dialog.
 */
#include "frame/ExternalPrograms.h"

#include "frame/MDIFrame.h"
#include "frame/Preview.h"
#include "services/QuilHelp.h"
#include "frame/Registryset.h"
#include "platform/Application.h"
#include "platform/ModalDialog.h"
#include "platform/Named.h"
#include "platform/Registry.h"
#include "platform/Ui.h"

#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// The file dialog Open1. Programs here have no ".exe": the filter's
// pattern takes every file.
const QString kOpenTitle = QStringLiteral("External Programs");
const QString kOpenFilter = QStringLiteral("Executabel Files (*)|*");

// Word wrap lets the long explanations break at the dialog's width instead of widening it.
QLabel* wrappedLabel(QWidget* parent, const char* name, const char* text) {
    QLabel* label = namedLabel(parent, name, QLatin1String(text));
    label->setWordWrap(true);
    return label;
}

} // namespace

TFormEx::TFormEx(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FormEx"));
    setWindowTitle(QStringLiteral("External Programs"));
    // CustomizeWindowHint with only these hints gives a title, a system menu and a close button,
    // with no minimise or maximise button.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                   | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);

    Page = named(new QTabWidget(this), "Page");
    // editBox and browseButton are references to the member pointers, so each call fills in that
    // row's members, such as EditB1 and ButB1.
    const auto row = [this](QGridLayout* grid, int r, const char* label, const char* edit,
                            const char* button, QLineEdit*& editBox, QPushButton*& browseButton) {
        QWidget* page = grid->parentWidget();
        editBox = named(new QLineEdit(page), edit);
        editBox->setMinimumWidth(220);
        browseButton = named(new QPushButton(QStringLiteral("..."), page), button);
        browseButton->setAutoDefault(false);
        grid->addWidget(namedLabel(page, "", QLatin1String(label)), r, 0);
        grid->addWidget(editBox, r, 1);
        grid->addWidget(browseButton, r, 2);
        // Capturing editBox by copy stores the pointer just assigned, so each browse button fills
        // its own row's box.
        connect(browseButton, &QPushButton::clicked, this, [this, editBox] { browse(editBox); });
    };
    // The grid is returned so that row() can add entries to it; the stretch after it keeps the
    // rows at the top of the page.
    const auto tab = [this](const char* name, const char* caption, const char* text) {
        auto* page = named(new QWidget, name);
        auto* layout = new QVBoxLayout(page);
        layout->addWidget(wrappedLabel(page, "", text));
        auto* grid = new QGridLayout;
        layout->addLayout(grid);
        layout->addStretch(1);
        Page->addTab(page, QLatin1String(caption));
        return grid;
    };
    // The grid's parent is its page once the grid is in the page's layout.
    QGridLayout* browsers = tab("TabBrowsers", "Browsers",
                                "Use this tab to set up your different browsers. You do not need "
                                "to specify your default browser, that will be started "
                                "automatically when you click preview with default browser.");
    row(browsers, 0, "Browser 1:", "EditB1", "ButB1", EditB1, ButB1);
    row(browsers, 1, "Browser 2:", "EditB2", "ButB2", EditB2, ButB2);
    row(browsers, 2, "Browser 3:", "EditB3", "ButB3", EditB3, ButB3);
    QGridLayout* image = tab("TabImage", "Image Editing", "Use this tab to set up your image editing software.");
    row(image, 0, "File:", "EditI1", "ButI1", EditI1, ButI1);
    QGridLayout* ftp = tab("TabFTP", "FTP Software",
                           "Use this tab to set up any FTP software you use. This is separate "
                           "from the Tovrix software included with Quillomatic.");
    row(ftp, 0, "File:", "EditF1", "ButF1", EditF1, ButF1);

    const OkCancelHelp made = okCancelHelp(this, QStringLiteral("&OK"), {.helpFirst = true});
    Button1 = made.ok;
    Button2 = made.cancel;
    Button3 = made.help;

    // The row puts Help on the left and OK and Cancel on the right, with the stretch between them.
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(Button3);
    buttons->addStretch(1);
    buttons->addWidget(Button1);
    buttons->addWidget(Button2);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(wrappedLabel(this, "Label1",
                                   "This dialog is for setting up any external programs that you "
                                   "would like started from Quillomatic. Use the tabs to set up the "
                                   "different types."));
    layout->addWidget(Page, 1);
    layout->addLayout(buttons);

    connect(Button1, &QPushButton::clicked, this, &TFormEx::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
    connect(Button3, &QPushButton::clicked, this, [] { ShowHelpTopic(QStringLiteral("IDH_external")); });

    // The dialog is at least 369 by 286 but grows when the layout's size hint is larger.
    resize(sizeHint().expandedTo(QSize(369, 286)));
    platform::centreOnScreen(*this);
}

QLineEdit* TFormEx::box(int kind) const {
    // Kinds 1 to 3 are the browsers, 4 is the image program and 5 is the FTP program. kind must
    // lie in 1 to 5, because kind - 1 indexes this five-entry array.
    QLineEdit* const boxes[] = {EditB1, EditB2, EditB3, EditI1, EditF1};
    return boxes[kind - 1];
}

void TFormEx::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Spontaneous show events come from the window system, as on restoring a minimised window, so
    // unsaved typing survives them. Only show() or exec() reloads the boxes.
    if (!event->spontaneous())
        FormShow();
}

void TFormEx::FormShow() {
    platform::Registry reg;
    // The key is opened without creating it. When it is absent, every box is cleared rather than
    // left with earlier text.
    const bool open = reg.openKey(quilkeys::path(quilkeys::kExternalFiles), false);
    for (int kind = 1; kind <= preview::kKindCount; ++kind)
        box(kind)->setText(open ? reg.readString(QLatin1String(preview::kKinds[kind - 1].value)) : QString());
}

void TFormEx::browse(QLineEdit* edit) {
    // The dialog starts in the folder of the path already in the box. An empty result, as when the
    // dialog is cancelled, leaves the box unchanged.
    const QString file = platform::Ui::instance().openFileName(
        kOpenTitle, QFileInfo(edit->text()).absolutePath(), platform::qtFilter(kOpenFilter));
    if (!file.isEmpty())
        edit->setText(file);
}

void TFormEx::Button1Click() {
    bool saved = false;
    {
        platform::Registry reg;
        saved = reg.openKey(quilkeys::path(quilkeys::kExternalFiles), true);
        // saved is in the loop condition, so the first failed write stops the loop and the later
        // kinds are not written.
        for (int kind = 1; saved && kind <= preview::kKindCount; ++kind)
            saved = reg.writeString(QLatin1String(preview::kKinds[kind - 1].value), box(kind)->text());
    }
    if (!saved) {
        // The report may let this dialog be destroyed; watch.gone() then returns before any member
        // is used.
        const platform::WindowWatch watch(this);
        platform::Application::reportException(
            QStringLiteral("The external programs could not be saved to the settings file %1.")
                .arg(platform::Registry::fileForKey(quilkeys::kRoot)));
        if (watch.gone())
            return;
    }
    // A failed save still reaches here after its report, so the main window reloads and the dialog
    // closes either way.
    if (FrameForm)
        FrameForm->LoadExternals();
    accept();
}
