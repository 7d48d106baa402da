#include "frame/MDIFrame.h"

#include "frame/About.h"
#include "frame/Artwork.h"
#include "frame/CommandMap.h"
#include "frame/HtmlLexer.h"
#include "services/QuilHelp.h"
#include "frame/Registryset.h"
#include "platform/Application.h"
#include "platform/ElidedLabel.h"
#include "platform/Help.h"
#include "platform/Icons.h"
#include "platform/ModalDialog.h"
#include "platform/Named.h"
#include "platform/Placement.h"
#include "platform/Shell.h"
#include "platform/ShellFolderTree.h"
#include "editor/SyntaxMemo.h"
#include "platform/VisibleText.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QDockWidget>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QListView>
#include <QMenu>
#include <QMenuBar>
#include <QSplitter>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <algorithm>
#include <functional>
#include <stdexcept>
#include <utility>
#include <QVBoxLayout>

TFrameForm* FrameForm = nullptr;

namespace {

constexpr int kToolbarStateVersion = 1;
const QSize kDesignedSize(640, 461);
const QSize kMinimumSize(620, 460);

// The View menu's check items and the tool windows they show and hide.
struct ViewToggle {
    const char* item;
    const char* window;
};
constexpr ViewToggle kViewToggles[] = {
    {"LeftPanel1", "ToolWinEx"},     {"TopTabs1", "ToolbarTabs"},
    {"FileToolbar1", "TbComFiles"},  {"ProjectToolbar1", "ToolbarProj"},
    {"EditToolbar1", "ToolbarEdit"}, {"BrowseToolbar1", "ToolbarExtra"},
};

const QString kExplorerFilter = QStringLiteral(
    "HTML Files (*.html)|*.html|HTM Files (*.htm)|*.htm|JavaScript Files (*.js)|*.js|"
    "Style Sheets (*.css)|*.css|GIF Files (*.gif)|*.gif|JPG Files (*.jpg)|*.jpg|"
    "Bitmaps (*.bmp)|*.bmp|Icon Files (*.ico)|*.ico|Text Files (*.txt)|*.txt|"
    "CGI/Perl Files|*.cgi;*.pl|All Files (*.*)|*.*");

// The Wizards toolbar's pages and the toolbars they hold; the first is the
// one shown at start, whose toolbar (ToolBH) is made with the window, the
// others with the rest of it.
struct WizardPage {
    QWidget* TFrameForm::*page;
    const char* name;
    const char* caption;
    frame::LaterPart<QToolBar> TFrameForm::*bar;
    const char* barName;
};
const WizardPage kWizardPages[] = {
    {&TFrameForm::TabH, "TabH", "HTML", nullptr, "ToolBH"},
    {&TFrameForm::TabS, "TabS", "Style Sheets", &TFrameForm::ToolSS, "ToolSS"},
    {&TFrameForm::TabJ, "TabJ", "JavaScript", &TFrameForm::ScriptBar, "ScriptBar"},
    {&TFrameForm::TabCH, "TabCH", "Custom HTML", &TFrameForm::ToolCH, "ToolCH"},
    {&TFrameForm::TabCJ, "TabCJ", "Custom JavaScript", &TFrameForm::ToolCJ, "ToolCJ"},
};

// Small buttons set close together, so that the four toolbars of the
// second row fit the window's designed width. Set on the layout: a style
// sheet would send every button's polish through the style-sheet engine.
class TightToolBar : public QToolBar {
public:
    TightToolBar(const QString& caption, QWidget* parent) : QToolBar(caption, parent) { tighten(); }

protected:
    void changeEvent(QEvent* event) override {
        QToolBar::changeEvent(event);
        // A new style puts its own spacing back.
        if (event->type() == QEvent::StyleChange)
            tighten();
    }

private:
    void tighten() {
        layout()->setContentsMargins(0, 0, 0, 0);
        layout()->setSpacing(0);
    }
};

QToolBar* newToolbar(QWidget* parent, const char* name, const QString& caption) {
    auto* bar = named(new TightToolBar(caption, parent), name);
    bar->setIconSize(QSize(16, 16));
    return bar;
}

// A toolbar that lives on a page of the Wizards toolbar: fixed in place.
QToolBar* pageToolbar(QWidget* page, const char* name) {
    auto* bar = newToolbar(page, name, QString());
    bar->setMovable(false);
    bar->setFloatable(false);
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(bar);
    return bar;
}

// Menu text shows "&" as an accelerator; a file path shows it as it is,
// with its invisible characters made visible.
QString menuText(const QString& path) {
    return platform::visibleText(path).replace(QLatin1Char('&'), QStringLiteral("&&"));
}

// Until the main window is complete, a key or mouse press anywhere
// completes it first, so that the command it reaches is there.
class RestOnInput : public QObject {
public:
    RestOnInput(QObject* parent, std::function<void()> buildRest)
        : QObject(parent), buildRest_(std::move(buildRest)) {}

    bool eventFilter(QObject*, QEvent* event) override {
        switch (event->type()) {
        case QEvent::ShortcutOverride:
        case QEvent::KeyPress:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::ContextMenu:
            buildRest_();
            break;
        default:
            break;
        }
        return false;
    }

private:
    std::function<void()> buildRest_;
};

// A node's position over all nodes of its tree, from 0 at the top, whether
// or not its parents are expanded.
int absoluteIndex(const QTreeWidgetItem& node) {
    int index = 0;
    for (QTreeWidgetItemIterator it(node.treeWidget()); *it && *it != &node; ++it)
        ++index;
    return index;
}

// Two docked toolbars of one horizontal area share a row when their
// vertical extents overlap.
bool sameRow(const QToolBar* a, const QToolBar* b) {
    const QRect ra = a->geometry(), rb = b->geometry();
    return ra.top() <= rb.bottom() && rb.top() <= ra.bottom();
}

} // namespace

TFrameForm::TFrameForm(const commands::Registry& launchers, QWidget* parent, Build build)
try : QMainWindow(parent), launchers_(launchers) {
    FrameForm = this;
    EditorServices::install(this);
    setObjectName(QStringLiteral("FrameForm"));
    setWindowTitle(QStringLiteral("Quillomatic"));
    setWindowIcon(platform::iconMadeLater([] { return QIcon(artwork::programIcon(32)); }));
    setMinimumSize(kMinimumSize);
    setAttribute(Qt::WA_DeleteOnClose);
    setDockOptions(AnimatedDocks | AllowTabbedDocks);

    buildToolbars();
    buildExplorer();
    buildEditorPanel();
    buildStatusBar();
    buildCommands();
    setDocumentLook(false);

    OFD = {QString(),
           QStringLiteral("HTML Files (*.html)|*.html|HTM Files (*.htm)|*.htm|JavaScript Files "
                          "(*.js)|*.js|Style Sheets (*.css)|*.css|Text Files (*.txt)|*.txt|All "
                          "Files (*.*)|*.*"),
           QString()};
    PDialog = {QStringLiteral("Open Quillomatic Project"),
               QStringLiteral("Quillomatic Project Files (*.qpj)|*.qpj"), QString()};
    SaveDlg1 = {QStringLiteral("Save Project File As"),
                QStringLiteral("Quillomatic Project File (*.qpj)|*.qpj"), QStringLiteral("qpj")};
    SaveNewDlg = {QStringLiteral("Create New File"),
                  QStringLiteral("HTML Files (*.html)|*.html|HTM Files (*.htm)|*.htm|JavaScript "
                                 "Files (*.js)|*.js|Text Files (*.txt)|*.txt|All Files (*.*)|*.*"),
                  QStringLiteral("*.html")};

    platform::Application::setExceptionHandler([this](const QString& message) { AppException(message); });
    watchClipboard();
    UpdateEditCommands(); // the no-document state

    restorePlacement();
    restoreState(EditorSettingsStore().LoadToolbarPositions(), kToolbarStateVersion);

    if (build == Build::Whole) {
        rest_.ensure();
    } else {
        restOnInput_ = new RestOnInput(this, [this] { rest_.ensure(); });
        qApp->installEventFilter(restOnInput_);
        connect(Pagebar, &QTabWidget::currentChanged, this, [this] { rest_.ensure(); });
    }
    syncViewTicks();
    show();
    EnforceDockRule();
    fitToolbarRows();
} catch (...) {
    // A window that failed to build (a faulty registration) leaves nothing
    // pointing at it.
    if (FrameForm == this) {
        FrameForm = nullptr;
        platform::Application::setExceptionHandler({});
    }
    if (EditorServices::installed() == this)
        EditorServices::install(nullptr);
}

TFrameForm::~TFrameForm() {
    // The base class hides and deletes the components after this body has
    // run; none of their signals may reach this half-destroyed window.
    for (QObject* child : findChildren<QObject*>())
        disconnect(child, nullptr, this, nullptr);

    FramePlacement p;
    const Qt::WindowStates state = windowState();
    p.windowState = state & Qt::WindowMinimized                               ? 1
                    : state & (Qt::WindowMaximized | Qt::WindowFullScreen) ? 2
                                                                            : 0;
    if (*p.windowState == 0)
        p.bounds = QRect(pos(), size());
    // A window closed before it was complete never showed another folder;
    // nothing is built while it is taken down.
    p.directory = rest_.started() ? SelectedFolder() : startFolder_;
    p.tabWidth = Page1->width();
    EditorSettingsStore().SaveSettings(p);
    if (FrameForm == this) {
        FrameForm = nullptr;
        platform::Application::setExceptionHandler({});
    }
    if (EditorServices::installed() == this)
        EditorServices::install(nullptr);
}

void TFrameForm::restorePlacement() {
    const FramePlacement p = EditorSettingsStore().LoadSettings();
    platform::placeWindow(*this, p.windowState && *p.windowState != 0, p.bounds, kDesignedSize);
    startFolder_ = p.directory.isEmpty() ? QDir::homePath() : p.directory;
}

bool TFrameForm::event(QEvent* event) {
    if (event->type() == QEvent::Paint && !rest_.started() && !restScheduled_) {
        restScheduled_ = true;
        QTimer::singleShot(0, this, [this] { rest_.ensure(); });
    }
    return QMainWindow::event(event);
}

// What the first paint does not show, then the state of every command.
void TFrameForm::buildRest() {
    if (restOnInput_) {
        qApp->removeEventFilter(restOnInput_);
        restOnInput_->deleteLater();
        restOnInput_ = nullptr;
    }
    for (const WizardPage& p : kWizardPages) {
        if (!p.bar)
            continue;
        QToolBar* bar = pageToolbar(this->*p.page, p.barName);
        (this->*p.bar).make(bar);
        // Shown with its page, also when that page is being shown now.
        bar->show();
    }
    ToolCH->setToolButtonStyle(Qt::ToolButtonTextOnly);
    ToolCJ->setToolButtonStyle(Qt::ToolButtonTextOnly);
    buildExplorerTrees();
    buildHiddenControls();
    buildEditor();
    commands_.buildRest();
    setUpEditCommands();
    // The command wins its key over the editor; a key whose command is not
    // built yet keeps the editor's own meaning.
    for (const platform::Row& row : frame::table())
        if (*row.shortcut && commands_.isBuilt(QLatin1String(row.name)))
            Editor->releaseKey(commands_.command(QLatin1String(row.name))->shortcut()[0]);
    bindTrees();
    SelectFolder(startFolder_);
    UpdateEditCommands();
    LoadRecentFiles();
    LoadExternals();
    ReloadCustomButtons();
    syncViewTicks();
    for (const std::function<void()>& then : std::exchange(whenComplete_, {}))
        then();
}

void TFrameForm::WhenComplete(std::function<void()> then) {
    if (!rest_.started())
        whenComplete_.push_back(std::move(then));
    else
        then();
}

void TFrameForm::closeEvent(QCloseEvent* event) {
    // The close asks about the documents, through the whole window.
    rest_.ensure();
    const platform::WindowWatch watch(this);
    closing_ = true;
    const bool canClose = FormCloseQuery();
    if (watch.gone())
        return;
    if (!canClose) {
        closing_ = false;
        event->ignore();
        return;
    }
    EditorSettingsStore().SaveToolbarPositions(saveState(kToolbarStateVersion));
    event->accept();
}

// ---------------------------------------------------------------- layout

void TFrameForm::buildToolbars() {
    ToolbarTabs = newToolbar(this, "ToolbarTabs", QStringLiteral("Wizards Toolbar"));
    ToolbarTabs->setAllowedAreas(Qt::TopToolBarArea | Qt::BottomToolBarArea);
    Pagebar = named(new QTabWidget(ToolbarTabs), "Pagebar");
    Pagebar->setDocumentMode(true);
    Pagebar->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // The hidden pages get their toolbars with the rest of the window.
    for (const WizardPage& p : kWizardPages) {
        this->*p.page = named(new QWidget, p.name);
        Pagebar->addTab(this->*p.page, QLatin1String(p.caption));
    }
    ToolBH = pageToolbar(TabH, "ToolBH");
    Pagebar->setCurrentIndex(0);
    ToolbarTabs->addWidget(Pagebar);
    addToolBar(Qt::TopToolBarArea, ToolbarTabs);
    addToolBarBreak(Qt::TopToolBarArea);

    TbComFiles = newToolbar(this, "TbComFiles", QStringLiteral("File Toolbar"));
    ToolbarProj = newToolbar(this, "ToolbarProj", QStringLiteral("Projects"));
    ToolbarEdit = newToolbar(this, "ToolbarEdit", QStringLiteral("Edit Toolbar"));
    ToolbarExtra = newToolbar(this, "ToolbarExtra", QStringLiteral("Preview/External Programs"));
    for (QToolBar* bar : {TbComFiles, ToolbarProj, ToolbarEdit, ToolbarExtra}) {
        bar->setAllowedAreas(Qt::TopToolBarArea | Qt::BottomToolBarArea);
        addToolBar(Qt::TopToolBarArea, bar);
    }
    for (QToolBar* bar : {ToolbarTabs, TbComFiles, ToolbarProj, ToolbarEdit, ToolbarExtra}) {
        bar->installEventFilter(this);
        connect(bar, &QToolBar::visibilityChanged, this, &TFrameForm::syncViewTicks);
        connect(bar, &QToolBar::topLevelChanged, this, &TFrameForm::scheduleDockRule);
    }
}

void TFrameForm::buildExplorer() {
    ToolWinEx = named(new QDockWidget(QStringLiteral("Explorer Window"), this), "ToolWinEx");
    ToolWinEx->setAllowedAreas(Qt::LeftDockWidgetArea | Qt::RightDockWidgetArea);
    ToolWinEx->setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable
                           | QDockWidget::DockWidgetFloatable);
    connect(ToolWinEx, &QDockWidget::visibilityChanged, this, &TFrameForm::syncViewTicks);

    Page1 = named(new QTabWidget(ToolWinEx), "Page1");
    TabExplore = named(new QWidget, "TabExplore");
    TabProj = named(new QWidget, "TabProj");
    TabJava = named(new QWidget, "TabJava");
    TabHTML = named(new QWidget, "TabHTML");

    PanFilter = named(new QWidget(TabExplore), "PanFilter");
    Filter1 = named(new QComboBox(PanFilter), "Filter1");
    const QStringList parts = kExplorerFilter.split(QLatin1Char('|'));
    for (int i = 0; i + 1 < parts.size(); i += 2)
        Filter1->addItem(parts[i], parts[i + 1]);
    auto* filterLayout = new QHBoxLayout(PanFilter);
    filterLayout->setContentsMargins(2, 2, 2, 2);
    filterLayout->addWidget(Filter1);

    fileModel_ = new FolderFiles(QDir::Files | QDir::Hidden, {QStringLiteral("*.html")}, this);

    PTSplitter1 = named(new QSplitter(Qt::Vertical, TabExplore), "PTSplitter1");
    PTSplitter1->setChildrenCollapsible(false);
    Dir1 = named(new ShellFolderTree(PTSplitter1), "Dir1");
    Dir1->setMinimumHeight(80);
    FList1 = named(new QListView(PTSplitter1), "FList1");
    FList1->setModel(fileModel_);
    FList1->setItemDelegate(new platform::VisibleTextDelegate(FList1));
    FList1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    FList1->setMinimumHeight(80);
    PTSplitter1->setSizes({96, 200});
    connect(Dir1, &ShellFolderTree::folderChanged, this, [this](const QString& folder) {
        fileModel_->showFolder(*FList1, folder);
    });
    connect(Filter1, &QComboBox::currentIndexChanged, this, &TFrameForm::Filter1Change);

    auto* exploreLayout = new QVBoxLayout(TabExplore);
    exploreLayout->setContentsMargins(0, 0, 0, 0);
    exploreLayout->setSpacing(0);
    exploreLayout->addWidget(PanFilter);
    exploreLayout->addWidget(PTSplitter1, 1);

    // The other pages get their trees with the rest of the window.
    Page1->addTab(TabExplore, QStringLiteral("Explore"));
    Page1->addTab(TabProj, QStringLiteral("Projects"));
    Page1->addTab(TabJava, QStringLiteral("JavaScript"));
    Page1->addTab(TabHTML, QStringLiteral("HTML"));
    Page1->setCurrentIndex(0);
    Page1->setUsesScrollButtons(false);
    ToolWinEx->setWidget(Page1);
    addDockWidget(Qt::LeftDockWidgetArea, ToolWinEx);
}

// The trees of the explorer's hidden pages, empty until the project
// commands and the registered fillers fill them.
void TFrameForm::buildExplorerTrees() {
    auto tree = [](QWidget* page, const char* name) {
        auto* t = named(new QTreeWidget(page), name);
        t->setHeaderHidden(true);
        t->setEditTriggers(QAbstractItemView::NoEditTriggers);
        auto* layout = new QVBoxLayout(page);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(t);
        return t;
    };
    TreeProj.make(tree(TabProj, "TreeProj"));
    // Its keys are names of files, and what a double click looks up.
    TreeProj->setItemDelegate(new platform::VisibleTextDelegate(TreeProj));
    connect(TreeProj, &QTreeWidget::itemDoubleClicked, this, &TFrameForm::TreeProjDblClick);
    TreeJava.make(tree(TabJava, "TreeJava"));
    TreeHTML.make(tree(TabHTML, "TreeHTML"));
}

void TFrameForm::buildEditorPanel() {
    PanelEditor = named(new QFrame(this), "PanelEditor");
    PanelEditor->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    PanelEditor->setAutoFillBackground(true);

    OpenFilesTab = named(new QTabBar(PanelEditor), "OpenFilesTab");
    OpenFilesTab->setExpanding(false);

    auto* layout = new QVBoxLayout(PanelEditor);
    layout->setContentsMargins(1, 1, 1, 1);
    layout->setSpacing(0);
    layout->addWidget(OpenFilesTab);
    setCentralWidget(PanelEditor);
}

// The editor, hidden until a document opens, comes with the rest of the
// window.
void TFrameForm::buildEditor() {
    Editor.make(named(new editor::SyntaxMemo(PanelEditor), "Editor"));
    static_cast<QVBoxLayout*>(PanelEditor->layout())->addWidget(Editor, 1);
    setUpEditor();
    setUpDocuments();
    SyntaxMemoParser1->setStyles(loadHtmlStyles());
}

// The product text and the caret's place keep the width their texts need;
// the active file's path takes what is left, cut in its middle where it is
// longer, whole in its tooltip.
void TFrameForm::buildStatusBar() {
    QStatusBar* bar = statusBar();
    bar->setObjectName(QStringLiteral("Status"));
    statusPanels_[0] = new QLabel(QStringLiteral("Quillomatic 3.1 - Olvendra"), bar);
    statusPanels_[1] = new platform::ElidedLabel(bar);
    statusPanels_[2] = new QLabel(bar);
    for (int i = 0; i < 3; ++i) {
        statusPanels_[i]->setObjectName(QStringLiteral("StatusPanel%1").arg(i));
        statusPanels_[i]->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        statusPanels_[i]->setTextFormat(Qt::PlainText); // paths, not markup
        bar->addWidget(statusPanels_[i], i == 1 ? 1 : 0);
    }
}

void TFrameForm::buildHiddenControls() {
    // Holds the wizards' side picture, drawn when a wizard first asks for
    // it (WizardPicture).
    Image1.make(named(new QLabel(this), "Image1"));
    Image1->hide();
}

void TFrameForm::setUpEditor() {
    Editor->setAutoIndent(true);
    Editor->setIndentationWidth(1);
    Editor->setTabWidth(4);
    Editor->setIndentationsUseTabs(true);
    Editor->setRightMargin(80);
    Editor->setWrapMode(QsciScintilla::WrapNone);
    Editor->setMarginType(0, QsciScintilla::NumberMargin);
    Editor->setMarginLineNumbers(0, true);
    Editor->setMarginWidth(0, QStringLiteral("00000"));
    Editor->setMarginsForegroundColor(QColor(0, 0, 128));
    Editor->setSelectionBackgroundColor(QColor(0, 0, 128));
    Editor->setSelectionForegroundColor(Qt::white);
    Editor->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(Editor, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        Menu(QStringLiteral("PopEdit"))->popup(Editor->mapToGlobal(at));
    });
    OpenFilesTab->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(OpenFilesTab, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        Menu(QStringLiteral("PopTabs"))->popup(OpenFilesTab->mapToGlobal(at));
    });
}

// --------------------------------------------------------------- commands

// The menus' contents and the buttons of the Wizards toolbar's hidden pages
// come with the rest of the window.
void TFrameForm::buildCommands() {
    commands_.buildShown(
        *this, frame::table(),
        [this](const QString& handler) -> platform::CommandSet::Run {
            const commands::Registry::Binding* bound = launchers_.find(handler);
            if (!bound)
                return {};
            return [this, launcher = bound->launcher, number = bound->number] { launch(launcher, number); };
        },
        [](const platform::Row& row) { return artwork::commandIcon(QLatin1String(row.icon)); });
}

// Each registered tree is filled once; a double-click on a node runs its
// launcher while a document is open.
void TFrameForm::bindTrees() {
    for (const commands::Registry::Tree& t : launchers_.trees()) {
        auto* tree = findChild<QTreeWidget*>(t.name);
        if (!tree)
            throw std::logic_error("the main window has no tree " + t.name.toStdString());
        if (t.fill)
            t.fill(*tree);
        if (!t.doubleClick)
            continue;
        connect(tree, &QTreeWidget::itemDoubleClicked, this,
                [this, launcher = t.doubleClick](QTreeWidgetItem* item) {
                    if (item && documentOpen())
                        launch(launcher, 0, item);
                });
    }
}

void TFrameForm::launch(const commands::Launcher& launcher, int number, const QTreeWidgetItem* node) {
    commands::Context context(*this);
    context.window = this;
    context.windowFrame = frameGeometry();
    if (documentOpen()) {
        context.selectedText = Editor->selectedText();
        context.selectionStart = Editor->selectionStart();
        context.selectionLength = Editor->selectionLength();
    }
    context.number = number;
    if (node) {
        context.nodeIndex = absoluteIndex(*node);
        context.nodeText = node->text(0);
    }
    // The launcher may close the window: nothing of it is touched after.
    launcher(context);
}

QAction* TFrameForm::Command(const QString& name) const {
    rest_.ensure();
    return commands_.command(name);
}

QMenu* TFrameForm::Menu(const QString& name) const {
    rest_.ensure();
    return commands_.menu(name);
}

void TFrameForm::SetCommandEnabled(const QString& name, bool enabled) {
    commands_.setEnabled(name, enabled);
}

void TFrameForm::SetCommandVisible(const QString& name, bool visible) {
    if (QAction* action = commands_.command(name))
        action->setVisible(visible);
}

void TFrameForm::SetCommandCaption(const QString& name, const QString& caption) {
    if (QAction* action = commands_.command(name))
        action->setText(caption);
}

// ------------------------------------------------------- explorer, status

QString TFrameForm::SelectedFolder() const {
    rest_.ensure();
    return Dir1->selectedFolder();
}

void TFrameForm::SelectFolder(const QString& path) {
    rest_.ensure();
    Dir1->selectFolder(path);
}

void TFrameForm::Filter1Change() {
    if (Filter1->count() == 0) {
        fileModel_->setNameFilters({QStringLiteral("*")});
        return;
    }
    if (Filter1->currentIndex() < 0)
        Filter1->setCurrentIndex(Filter1->count() - 1);
    QStringList masks = Filter1->currentData().toString().split(QLatin1Char(';'));
    // "*.*" means every file, also those without a dot in their name.
    masks.replaceInStrings(QStringLiteral("*.*"), QStringLiteral("*"));
    fileModel_->setNameFilters(masks);
}

QString TFrameForm::StatusText(int panel) const {
    return statusPanels_[panel]->text();
}

void TFrameForm::SetStatusText(int panel, const QString& text, const QString& widest) {
    QLabel* label = statusPanels_[panel];
    label->setText(text);
    // The caret's place only ever widens its panel, and a panel of a fixed
    // size takes new text without the window being laid out again: one
    // that followed each text would have the window laid out and the
    // status bar painted anew at every key.
    if (panel == 2) {
        // Its hint grows to the size it was fixed at: the text's own width
        // is measured.
        const QFontMetrics metrics = label->fontMetrics();
        const QMargins margins = label->contentsMargins();
        const int extra = margins.left() + margins.right() + 2 * label->margin();
        const int width = extra + std::max(metrics.horizontalAdvance(text), metrics.horizontalAdvance(widest));
        label->setFixedSize(std::max(label->minimumWidth(), width), label->sizeHint().height());
    }
}

void TFrameForm::setCaption(const QString& caption) {
    setWindowTitle(platform::visibleText(caption));
}

// ------------------------------------------------ settings store wrappers

void TFrameForm::LoadRecentFiles() {
    const QStringList recent = EditorSettingsStore().LoadRecentFiles();
    for (int i = 0; i < recent.size(); ++i) {
        for (const QString& name :
             {QStringLiteral("Recent%1").arg(i + 1), QStringLiteral("Recent1%1").arg(i + 1)}) {
            QAction* action = Command(name);
            action->setText(menuText(recent[i]));
            // Items are only ever shown here; the layout hides them at start.
            if (!recent[i].isEmpty())
                action->setVisible(true);
        }
    }
}

void TFrameForm::AddRecentFile(const QString& path) {
    EditorSettingsStore().AddRecentFile(path);
    LoadRecentFiles();
}

QString TFrameForm::ReadUrl(const QString& valueName) {
    return EditorSettingsStore().ReadUrl(valueName);
}

void TFrameForm::AddUrl(const QString& url) {
    EditorSettingsStore().AddUrl(url);
}

void TFrameForm::LoadExternals() {
    const ExternalCaptions c = EditorSettingsStore().LoadExternalCaptions();
    Command(QStringLiteral("Browser1"))->setText(menuText(c.browser1));
    Command(QStringLiteral("Browser2"))->setText(menuText(c.browser2));
    Command(QStringLiteral("Browser3"))->setText(menuText(c.browser3));
    Command(QStringLiteral("ImageSoftware1"))->setText(menuText(c.image));
    Command(QStringLiteral("FTPSoftware1"))->setText(menuText(c.ftp));
}

// ------------------------------------------------------------ window shell

void TFrameForm::Exit1Click() {
    close();
}

void TFrameForm::toggleToolWindow(const char* menuItem) {
    for (const ViewToggle& t : kViewToggles) {
        if (qstrcmp(t.item, menuItem) != 0)
            continue;
        QWidget* window = findChild<QWidget*>(QLatin1String(t.window));
        window->setVisible(window->isHidden());
        Command(QLatin1String(t.item))->setChecked(!window->isHidden());
    }
}

void TFrameForm::LeftPanel1Click() { toggleToolWindow("LeftPanel1"); }
void TFrameForm::TopTabs1Click() { toggleToolWindow("TopTabs1"); }
void TFrameForm::FileToolbar1Click() { toggleToolWindow("FileToolbar1"); }
void TFrameForm::ProjectToolbar1Click() { toggleToolWindow("ProjectToolbar1"); }
void TFrameForm::EditToolbar1Click() { toggleToolWindow("EditToolbar1"); }
void TFrameForm::BrowseToolbar1Click() { toggleToolWindow("BrowseToolbar1"); }

// A tool window that is tabified or whose window is minimised reports itself
// invisible without being hidden: the ticks follow only hiding. The View
// menu's items may be still to be built: they get their ticks then.
void TFrameForm::syncViewTicks() {
    for (const ViewToggle& t : kViewToggles) {
        const QWidget* window = findChild<QWidget*>(QLatin1String(t.window));
        if (QAction* item = commands_.command(QLatin1String(t.item)))
            item->setChecked(!window->isHidden());
    }
}

bool TFrameForm::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Move || event->type() == QEvent::Show)
        scheduleDockRule();
    return QMainWindow::eventFilter(watched, event);
}

void TFrameForm::scheduleDockRule() {
    if (dockRulePending_)
        return;
    dockRulePending_ = true;
    QTimer::singleShot(0, this, [this] {
        dockRulePending_ = false;
        // Not in the middle of a drag: the toolbar has not landed yet.
        if (QGuiApplication::mouseButtons() != Qt::NoButton) {
            QTimer::singleShot(100, this, &TFrameForm::scheduleDockRule);
            return;
        }
        EnforceDockRule();
    });
}

void TFrameForm::EnforceDockRule() {
    layout()->activate();
    if (ToolbarTabs->isHidden() || ToolbarTabs->isFloating())
        return;
    const Qt::ToolBarArea area = toolBarArea(ToolbarTabs);
    QToolBar* before = nullptr;
    QToolBar* after = nullptr;
    for (QToolBar* bar : {TbComFiles, ToolbarProj, ToolbarEdit, ToolbarExtra}) {
        if (bar->isHidden() || bar->isFloating() || toolBarArea(bar) != area
            || !sameRow(bar, ToolbarTabs))
            continue;
        if (bar->x() < ToolbarTabs->x())
            before = bar;
        else if (!after || bar->x() < after->x())
            after = bar;
    }
    if (before)
        insertToolBarBreak(ToolbarTabs);
    if (after)
        insertToolBarBreak(after);
}

// A toolbar that its row squeezes hides its last buttons behind an overflow
// arrow: it starts a row of its own instead, the toolbars keeping their
// order. A maximised window is left alone, as its final width may not have
// come yet.
void TFrameForm::fitToolbarRows() {
    if (windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen))
        return;
    QToolBar* const bars[] = {TbComFiles, ToolbarProj, ToolbarEdit, ToolbarExtra};
    const auto docked = [this](const QToolBar* bar) {
        return !bar->isHidden() && !bar->isFloating() && toolBarArea(bar) != Qt::NoToolBarArea;
    };
    // Each break makes one more toolbar the first of its row, so this ends.
    for (;;) {
        layout()->activate();
        QToolBar* squeezed = nullptr;
        for (QToolBar* bar : bars) {
            if (!docked(bar) || bar->width() >= bar->sizeHint().width())
                continue;
            const bool firstInRow = std::none_of(std::begin(bars), std::end(bars), [&](const QToolBar* other) {
                return other != bar && docked(other) && toolBarArea(other) == toolBarArea(bar)
                       && sameRow(other, bar) && other->x() < bar->x();
            });
            if (!firstInRow) {
                squeezed = bar;
                break;
            }
        }
        if (!squeezed)
            return;
        insertToolBarBreak(squeezed);
    }
}

// ---------------------------------------------------------------- help

void TFrameForm::AboutQuillomatic1Click() {
    platform::ModalDialog<TFormAbout>(this).run();
}

void TFrameForm::HelpContents1Click() {
    platform::Help::instance().showContents(kHelpFile);
}

void TFrameForm::HelpIndex1Click() {
    platform::Help::instance().helpOnHelp();
}

void TFrameForm::SearchHelp1Click() {
    const QString word = Editor->selectedText();
    if (!word.isEmpty())
        platform::Help::instance().searchKeyword(kHelpFile, word);
}

void TFrameForm::OlvendraWeb1Click() {
    platform::Shell::instance().openDocument(maker::kWebSite);
}
