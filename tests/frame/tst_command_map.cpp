#include "frame/CommandMap.h"
#include "frame/MDIFrame.h"
#include "platform/Icons.h"
#include "tests/support/Requirements.h"

#include <QAction>
#include <QEnterEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

namespace {

// Every menu, item and button of the window as designed: where it sits, in
// order, with its caption (buttons: their hint) and shortcut.
struct Designed {
    const char* place;
    const char* name;
    const char* caption;
    const char* shortcut = "";
};

const Designed kDesigned[] = {
    {"MainMenu1", "File1", "&File"},
    {"File1", "New1", "&New"},
    {"New1", "ProjWizard", "&HTML Wizard"},
    {"New1", "HTMLFile1", "HTML &File"},
    {"New1", "JavaScriptFile1", "&JavaScript File"},
    {"New1", "StyleSheet1", "&Style Sheet"},
    {"File1", "NewProject", "New Project"},
    {"File1", "Open1", "&Open..."},
    {"File1", "OpenProject1", "Open Project"},
    {"File1", "Reopen1", "Reopen"},
    {"Reopen1", "Recent1", ""}, {"Reopen1", "Recent2", ""}, {"Reopen1", "Recent3", ""},
    {"Reopen1", "Recent4", ""}, {"Reopen1", "Recent5", ""}, {"Reopen1", "Recent6", ""},
    {"File1", "Save1", "&Save", "Ctrl+S"},
    {"File1", "SaveAs1", "Save &As"},
    {"File1", "SaveProjectAs1", "Save Project As"},
    {"File1", "SaveAll1", "Sa&ve All"},
    {"File1", "Close1", "Close"},
    {"File1", "CloseAll1", "&Close All"},
    {"File1", "Projects1", "Projects"},
    {"Projects1", "AddFiletoProject1", "Add File to &Project"},
    {"Projects1", "RemoveFilefromProject1", "&Remove File from Project"},
    {"Projects1", "ReadyProjectforInternet1", "Ready Project for &Internet"},
    {"File1", "Print1", "&Print"},
    {"File1", "PrinterSetup1", "Printer Setup"},
    {"File1", "Exit1", "E&xit"},

    {"MainMenu1", "Edit1", "&Edit"},
    {"Edit1", "Undo1", "&Undo", "Ctrl+Z"},
    {"Edit1", "Redo1", "&Redo", "Shift+Ctrl+Z"},
    {"Edit1", "Cut1", "&Cut", "Ctrl+X"},
    {"Edit1", "Copy1", "C&opy", "Ctrl+C"},
    {"Edit1", "Paste1", "&Paste", "Ctrl+V"},
    {"Edit1", "Delete1", "&Delete", "Ctrl+D"},
    {"Edit1", "SelectAll1", "&Select All", "Ctrl+A"},

    {"MainMenu1", "Search1", "Se&arch"},
    {"Search1", "Find1", "&Find", "Ctrl+F"},
    {"Search1", "FindNext1", "Find &Next"},
    {"Search1", "Replace1", "&Replace", "Ctrl+R"},

    {"MainMenu1", "View2", "&View"},
    {"View2", "LeftPanel1", "Explorer Window"},
    {"View2", "TopTabs1", "Wizards Toolbars"},
    {"View2", "FileToolbar1", "File Toolbar"},
    {"View2", "ProjectToolbar1", "Project Toolbar"},
    {"View2", "EditToolbar1", "Edit Toolbar"},
    {"View2", "BrowseToolbar1", "Preview Toolbar"},

    {"MainMenu1", "View1", "&Options"},
    {"View1", "ExternalPrograms1", "External &Programs"},
    {"View1", "EditorProperties1", "&Editor Options"},
    {"View1", "CustomHTML1", "Custom HTML"},
    {"View1", "CustomJavaScript1", "Custom JavaScript"},

    {"MainMenu1", "HTML1", "&HTML"},
    {"HTML1", "HorizontalLine1", "Horizontal &Line"},
    {"HTML1", "FontTag1", "&Font Tag"},
    {"HTML1", "CustomCharacters1", "&Custom Characters"},
    {"HTML1", "Lists1", "L&ists"},
    {"HTML1", "ImageWizard1", "Image &Wizard"},
    {"HTML1", "HyperlinkWizard1", "H&yperlink Wizard"},
    {"HTML1", "Anchors1", "&Anchors"},
    {"HTML1", "EmailLinkWizard1", "&Email Link Wizard"},
    {"HTML1", "FrameWizard1", "Fra&me Wizard"},
    {"HTML1", "TableWizard1", "&Table Wizard"},
    {"HTML1", "FormWizard1", "F&orm Wizard"},
    {"HTML1", "MetaTagsWizard1", "Meta Ta&gs Wizard"},

    {"MainMenu1", "StyleSheets1", "&Style Sheets"},
    {"StyleSheets1", "FontProperties1", "Font Properties"},
    {"FontProperties1", "AllFontProperties2", "All Font &Properties"},
    {"FontProperties1", "FontSize2", "Font &Size"},
    {"FontProperties1", "FontWeight2", "Font &Weight"},
    {"FontProperties1", "FontStyle2", "Font St&yle"},
    {"FontProperties1", "FontFamily2", "Font &Family"},
    {"StyleSheets1", "TextProperties1", "Text Properties"},
    {"TextProperties1", "AllTextProperties2", "All Text &Properties"},
    {"TextProperties1", "TextLineHeight2", "Text &Line Height"},
    {"TextProperties1", "TextIndent2", "Text &Indent"},
    {"TextProperties1", "TextDecoration2", "Text &Decoration"},
    {"TextProperties1", "TextTransform2", "Text &Transform"},
    {"TextProperties1", "TextAlignment2", "Text &Alignment"},
    {"StyleSheets1", "MarginProperties1", "Margin Properties"},
    {"MarginProperties1", "AllMarginProperties2", "All Margin &Properties"},
    {"MarginProperties1", "AllMargins2", "All &Margins"},
    {"MarginProperties1", "LeftMargin2", "&Left Margin"},
    {"MarginProperties1", "TopMargin2", "&Top Margin"},
    {"MarginProperties1", "RightMargin2", "&Right Margin"},
    {"MarginProperties1", "BottomMargin2", "&Bottom Margin"},
    {"StyleSheets1", "PaddingProperties1", "Padding Properties"},
    {"PaddingProperties1", "AllPaddingProperties2", "All Padding &Properties"},
    {"PaddingProperties1", "AllPaddings2", "&All Paddings"},
    {"PaddingProperties1", "LeftPadding2", "&Left Padding"},
    {"PaddingProperties1", "TopPadding2", "&Top Padding"},
    {"PaddingProperties1", "RightPadding2", "&Right Padding"},
    {"PaddingProperties1", "BottomPadding2", "&Bottom Padding"},
    {"StyleSheets1", "BorderProperties1", "Border Properties"},
    {"BorderProperties1", "AllBorderProperties2", "All Border &Properties"},
    {"BorderProperties1", "AllBorderWidths1", "All Border &Widths"},
    {"BorderProperties1", "LeftBorderWidth1", "&Left Border Width"},
    {"BorderProperties1", "TopBorderWidth2", "&Top Border Width"},
    {"BorderProperties1", "RightBorderWidth2", "&Right Border Width"},
    {"BorderProperties1", "BottomBorderWidth2", "&Bottom Border Width"},
    {"BorderProperties1", "BorderStyle2", "Border &Style"},
    {"BorderProperties1", "BorderColor2", "Border &Color"},
    {"StyleSheets1", "GeneralProperties1", "General Properties"},
    {"GeneralProperties1", "AllGeneralProperties2", "All General &Properties"},
    {"GeneralProperties1", "GeneralWidth1", "General &Width"},
    {"GeneralProperties1", "GeneralAlignment1", "General &Alignment"},
    {"GeneralProperties1", "GeneralClear1", "General &Clear"},
    {"StyleSheets1", "ForeBackground1", "Fore/Background"},
    {"ForeBackground1", "AllForeBackgroundProperties1", "All Fore/Background &Properties"},
    {"ForeBackground1", "ForegroundColor2", "&Foreground Color"},
    {"ForeBackground1", "BackgroundColor2", "&Background Color"},
    {"ForeBackground1", "BackgroundImage2", "Background &Image"},
    {"StyleSheets1", "ClassificationProperties1", "Classification Properties"},
    {"ClassificationProperties1", "AllClassificationProperties2", "All Classification &Properties"},
    {"ClassificationProperties1", "DisplayProperty2", "&Display Property"},
    {"ClassificationProperties1", "WhiteSpace1", "&White Space Property"},
    {"ClassificationProperties1", "ListItemProperty2", "&List Item Property"},

    {"MainMenu1", "JavaScript1", "&JavaScript"},
    {"JavaScript1", "MessageDialogs1", "&Message Dialogs"},
    {"JavaScript1", "SoundWizard1", "&Sound Wizard"},
    {"JavaScript1", "Clocks1", "&Clocks"},
    {"JavaScript1", "ScrollerWizard1", "Scroller &Wizard"},
    {"JavaScript1", "MouseOverWizard1", "Mouse O&ver Wizard"},
    {"JavaScript1", "NewWindows1", "&New Windows"},
    {"JavaScript1", "DropDownNavigator1", "&Drop Down Navigator"},
    {"JavaScript1", "PasswordLinks1", "&Password Links"},
    {"JavaScript1", "MultipleFrameLinks1", "Multiple &Frame Links"},
    {"JavaScript1", "BrowserChecking1", "&Browser Checking"},
    {"JavaScript1", "DocumentWrite1", "Document Writ&e"},
    {"JavaScript1", "FormValidation1", "Form &Validation"},
    {"JavaScript1", "SearchEngineWizard1", "Search En&gine Wizard"},
    {"JavaScript1", "RolloverMenus1", "Rollover Men&us"},
    {"JavaScript1", "RotatingBanners1", "&Rotating Banners"},
    {"JavaScript1", "CookiesWizard1", "Coo&kies Wizard"},

    {"MainMenu1", "Help1", "&Help"},
    {"Help1", "AboutQuillomatic1", "&About Quillomatic"},
    {"Help1", "HelpContents1", "&Help Topics"},
    {"Help1", "HelpIndex1", "Help On Help"},
    {"Help1", "SearchHelp1", "Search Help", "F1"},
    {"Help1", "SupportEmail1", "Support E-mail"},
    {"Help1", "OlvendraWeb1", "Olvendra on the Web"},

    {"TbComFiles", "TbRecent", "Recent Files"},
    {"TbComFiles", "TbNew", "New"},
    {"TbComFiles", "TbOpen", "Open"},
    {"TbComFiles", "TbSave", "Save"},
    {"TbComFiles", "TbPrint", "Print"},
    {"ToolbarProj", "TbAdd", "Add file to Project"},
    {"ToolbarProj", "TbMinus", "Remove file from Project"},
    {"ToolbarProj", "TbReady", "Make Internet Ready"},
    {"ToolbarEdit", "TbCut", "Cut"},
    {"ToolbarEdit", "TbCopy", "Copy"},
    {"ToolbarEdit", "TbPaste", "Paste"},
    {"ToolbarEdit", "TbDelete", "Delete"},
    {"ToolbarEdit", "TbUndo", "Undo"},
    {"ToolbarEdit", "TbRedo", "Redo"},
    {"ToolbarEdit", "TbFind", "Search"},
    {"ToolbarEdit", "TbReplace", "Replace"},
    {"ToolbarEdit", "TbFont", "Editor Options"},
    {"ToolbarExtra", "TbImage", "Images"},
    {"ToolbarExtra", "TbFTP", "FTP"},
    {"ToolbarExtra", "TbDefB", "Preview"},
    {"ToolbarExtra", "TbHelp", "Help"},

    {"ToolBH", "HB1", "Strike"}, {"ToolBH", "HB2", "Underline"}, {"ToolBH", "HB3", "Bold"},
    {"ToolBH", "HB4", "Italics"}, {"ToolBH", "HB5", "Center"}, {"ToolBH", "HB6", "Break"},
    {"ToolBH", "HB7", "Horizontal Line"}, {"ToolBH", "HB8", "Fonts"},
    {"ToolBH", "HB9", "Custom Characters"}, {"ToolBH", "HB10", "Lists"},
    {"ToolBH", "HB11", "Images"}, {"ToolBH", "HB12", "Links"}, {"ToolBH", "HB13", "Anchors"},
    {"ToolBH", "HB14", "Mail Links"}, {"ToolBH", "HB15", "Frames"}, {"ToolBH", "HB16", "Tables"},
    {"ToolBH", "HB17", "Forms"}, {"ToolBH", "HB18", "Meta Tags"},

    {"ToolSS", "SSB1", "Font Properties"}, {"ToolSS", "SSB2", "Text Properties"},
    {"ToolSS", "SSB3", "Margin Properties"}, {"ToolSS", "SSB4", "Padding Properties"},
    {"ToolSS", "SSB5", "Border Properties"}, {"ToolSS", "SSB6", "General Properties"},
    {"ToolSS", "SSB7", "Background Properties"}, {"ToolSS", "SSB8", "Class Properties"},

    {"ScriptBar", "JSB1", "Dialogs"}, {"ScriptBar", "JSB3", "Sound"},
    {"ScriptBar", "JSB2", "Clocks"}, {"ScriptBar", "JSB9", "Scrolling"},
    {"ScriptBar", "JSB12", "Mouse Over Effects"}, {"ScriptBar", "JSB4", "New Windows"},
    {"ScriptBar", "JSB6", "Navigator"}, {"ScriptBar", "JSB7", "Password Links"},
    {"ScriptBar", "JSB15", "Multi-frame Links"}, {"ScriptBar", "JSB10", "Browser Check"},
    {"ScriptBar", "JSB11", "Document Write"}, {"ScriptBar", "JSB5", "Form Validation"},
    {"ScriptBar", "JSB8", "Search Engine"}, {"ScriptBar", "JSB13", "Roll-Over Images"},
    {"ScriptBar", "JSB14", "Image Banners"}, {"ScriptBar", "JSB16", "Cookies"},

    {"PopNew", "NewProj1", "New &Project"},
    {"PopNew", "HTMLWizard1", "&HTML Wizard"},
    {"PopNew", "HTMLFile2", "HTML &File"},
    {"PopNew", "JavaScriptFile2", "&JavaScript File"},
    {"PopNew", "StyleSheet2", "&Style Sheet"},
    {"PopRecent", "Recent11", ""}, {"PopRecent", "Recent12", ""}, {"PopRecent", "Recent13", ""},
    {"PopRecent", "Recent14", ""}, {"PopRecent", "Recent15", ""}, {"PopRecent", "Recent16", ""},
    {"PopOpen", "OpenProject2", "Open &Project"},
    {"PopOpen", "OpenFile1", "Open &File"},
    {"PopSave", "SaveProject2", "Save &Project"},
    {"PopSave", "SaveProjectAs2", "Save Project &As"},
    {"PopSave", "SaveFile1", "&Save File"},
    {"PopSave", "SaveFileAs1", "Save &File As"},
    {"PopSave", "SaveAllOpenFiles1", "Save All &Open Files"},
    {"PopBrowse", "DefaultBrowser1", "&Default Browser"},
    {"PopBrowse", "Browser1", "Browser 1"},
    {"PopBrowse", "Browser2", "Browser 2"},
    {"PopBrowse", "Browser3", "Browser 3"},
    {"PopImage", "ImagePreviewer1", "Image &Previewer"},
    {"PopImage", "ImageSoftware1", "Image Software"},
    {"PopFTP", "InternalFTP1", "&Internal FTP"},
    {"PopFTP", "FTPSoftware1", "FTP Software"},
    {"PopStyleFont", "AllFontProperties1", "All Font Properties"},
    {"PopStyleFont", "FontSize1", "Font Size"},
    {"PopStyleFont", "FontWeight1", "Font Weight"},
    {"PopStyleFont", "FontStyle1", "Font Style"},
    {"PopStyleFont", "FontFamily1", "Font Family"},
    {"PopStyleText", "AllTextProperties1", "All Text Properties"},
    {"PopStyleText", "TextLineHeight1", "Text Line Height"},
    {"PopStyleText", "TextIndent1", "Text Indent"},
    {"PopStyleText", "TextDecoration1", "Text Decoration"},
    {"PopStyleText", "TextTransform1", "Text Transform"},
    {"PopStyleText", "TextAlignment1", "Text Alignment"},
    {"PopStyleMargin", "AllMarginProperties1", "All Margin Properties"},
    {"PopStyleMargin", "AllMargins1", "All Margins"},
    {"PopStyleMargin", "LeftMargin1", "Left Margin"},
    {"PopStyleMargin", "TopMargin1", "Top Margin"},
    {"PopStyleMargin", "RightMargin1", "Right Margin"},
    {"PopStyleMargin", "BottomMargin1", "Bottom Margin"},
    {"PopStylePad", "AllPaddingProperties1", "All Padding Properties"},
    {"PopStylePad", "AllPaddings1", "All Paddings"},
    {"PopStylePad", "LeftPadding1", "Left Padding"},
    {"PopStylePad", "TopPadding1", "Top Padding"},
    {"PopStylePad", "RightPadding1", "Right Padding"},
    {"PopStylePad", "BottomPadding1", "Bottom Padding"},
    {"PopStyleBorder", "AllBorderProperties1", "All Border Properties"},
    {"PopStyleBorder", "AllBorders1", "All Border Widths"},
    {"PopStyleBorder", "LeftBorder1", "Left Border Width"},
    {"PopStyleBorder", "TopBorderWidth1", "Top Border Width"},
    {"PopStyleBorder", "RightBorderWidth1", "Right Border Width"},
    {"PopStyleBorder", "BottomBorderWidth1", "Bottom Border Width"},
    {"PopStyleBorder", "BorderStyle1", "Border Style"},
    {"PopStyleBorder", "BorderColor1", "Border Color"},
    {"PopStyleGeneral", "AllGeneralProperties1", "All General Properties"},
    {"PopStyleGeneral", "WidthProperty1", "Width Property"},
    {"PopStyleGeneral", "AlignmentProperty1", "Alignment Property"},
    {"PopStyleGeneral", "ClearProperty1", "Clear Property"},
    {"PopStyleBack", "AllBackProperties1", "All Fore/BackgoundProperties"},
    {"PopStyleBack", "ForegroundColor1", "Foreground Color"},
    {"PopStyleBack", "BackgroundColor1", "Background Color"},
    {"PopStyleBack", "BackgroundImage1", "Background Image"},
    {"PopStyleClass", "AllClassificationProperties1", "All Classification Properties"},
    {"PopStyleClass", "DisplayProperty1", "Display Property"},
    {"PopStyleClass", "WhiteSpaceProperty1", "White Space Property"},
    {"PopStyleClass", "ListItemProperty1", "List Item Property"},
    {"PopHelp", "AboutQuillomatic2", "About Quillomatic"},
    {"PopHelp", "HelpTopics1", "Help Topics"},
    {"PopHelp", "HelpOnHelp1", "Help On Help"},
    {"PopHelp", "SearchHelp2", "Search Help"},
    {"PopHelp", "SupportEmail2", "Support Email"},
    {"PopHelp", "OlvendraontheWeb1", "Olvendra on the Web"},
    {"PopEdit", "SearchHelp", "Search Help"},
    {"PopEdit", "Undo2", "&Undo"},
    {"PopEdit", "Redo2", "&Redo"},
    {"PopEdit", "Cut2", "Cu&t"},
    {"PopEdit", "Copy2", "&Copy"},
    {"PopEdit", "Paste2", "&Paste"},
    {"PopEdit", "Delete2", "&Delete"},
    {"PopEdit", "SelectAll2", "Select &All"},
    {"PopEdit", "BookMarks1", "Set Book Marks"},
    {"BookMarks1", "BookMark11", "Bookmark 0"}, {"BookMarks1", "Boomark21", "Bookmark 1"},
    {"BookMarks1", "Bookmark31", "Bookmark 2"}, {"BookMarks1", "Bookmark41", "Bookmark 3"},
    {"BookMarks1", "Bookmark51", "Bookmark 4"}, {"BookMarks1", "Bookmark61", "Bookmark 5"},
    {"BookMarks1", "Bookmark71", "Bookmark 6"}, {"BookMarks1", "Bookmark81", "Bookmark 7"},
    {"BookMarks1", "Bookmark91", "Bookmark 8"}, {"BookMarks1", "Bookmark101", "Bookmark 9"},
    {"PopEdit", "GotoBookMarks1", "Goto Book Marks"},
    {"GotoBookMarks1", "Bookmark12", "Bookmark 0"}, {"GotoBookMarks1", "Bookmark21", "Bookmark 1"},
    {"GotoBookMarks1", "Bookmark32", "Bookmark 2"}, {"GotoBookMarks1", "Bookmark42", "Bookmark 3"},
    {"GotoBookMarks1", "Bookmark52", "Bookmark 4"}, {"GotoBookMarks1", "Bookmark62", "Bookmark 5"},
    {"GotoBookMarks1", "Bookmark72", "Bookmark 6"}, {"GotoBookMarks1", "Bookmark82", "Bookmark 7"},
    {"GotoBookMarks1", "Bookmark92", "Bookmark 8"}, {"GotoBookMarks1", "Bookmark102", "Bookmark 9"},
    {"PopEdit", "BookMark", "Create Custom Bookmark"},
    {"PopEdit", "GotoBookmark1", "Go to Custom Bookmark"},
    {"PopEdit", "SendMail1", "Send as E-Mail"},
    {"PopTabs", "Save2", "&Save"},
    {"PopTabs", "SaveAs2", "Save &As"},
    {"PopTabs", "Close2", "&Close"},
};

// The object names of the commands that a menu or toolbar holds, in order.
QStringList namesIn(const QWidget* container) {
    QStringList names;
    for (const QAction* a : container->actions())
        if (!a->isSeparator())
            names << a->objectName();
    return names;
}

} // namespace

class TestCommandMap : public QObject {
    Q_OBJECT
    QTemporaryDir config_;
    QPointer<TFrameForm> window_;

private slots:
    void initTestCase() {
        qputenv("XDG_CONFIG_HOME", config_.path().toLocal8Bit());
        platform::useIconTheme();
        window_ = new TFrameForm;
    }
    void cleanupTestCase() { delete window_; }

    void everyCommandAsDesigned() {
        QMap<QString, QStringList> expectedOrder;
        for (const Designed& d : kDesigned) {
            const QString name = QLatin1String(d.name);
            QAction* action = window_->Command(name);
            QVERIFY2(action, d.name);
            const bool isButton = window_->findChild<QToolBar*>(d.place) != nullptr;
            QCOMPARE(isButton ? action->toolTip() : action->text(), QLatin1String(d.caption));
            QCOMPARE(action->shortcut(), QKeySequence(QLatin1String(d.shortcut)));
            expectedOrder[QLatin1String(d.place)] << name;
        }
        for (auto it = expectedOrder.cbegin(); it != expectedOrder.cend(); ++it) {
            const QWidget* place = it.key() == "MainMenu1"
                                       ? static_cast<QWidget*>(window_->menuBar())
                                       : window_->findChild<QWidget*>(it.key());
            QVERIFY2(place, qPrintable(it.key()));
            QCOMPARE(namesIn(place), it.value());
        }
        // Twelve custom buttons per custom page, each 51 pixels wide.
        for (const char* bar : {"ToolCH", "ToolCJ"}) {
            const QStringList names = namesIn(window_->findChild<QToolBar*>(bar));
            QCOMPARE(names.size(), 12);
            QCOMPARE(window_->findChild<QToolButton*>(names.last())->width(), 51);
        }
    }

    void buttonsWithArrowMenus_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("menu");
        for (auto [b, m] : {std::pair{"TbRecent", "PopRecent"}, {"TbNew", "PopNew"},
                            {"TbOpen", "PopOpen"}, {"TbSave", "PopSave"}, {"TbImage", "PopImage"},
                            {"TbFTP", "PopFTP"}, {"TbDefB", "PopBrowse"}, {"TbHelp", "PopHelp"},
                            {"SSB1", "PopStyleFont"}, {"SSB7", "PopStyleBack"},
                            {"SSB8", "PopStyleClass"}})
            QTest::newRow(b) << QString(b) << QString(m);
    }
    void buttonsWithArrowMenus() {
        QFETCH(QString, button);
        QFETCH(QString, menu);
        auto* b = window_->findChild<QToolButton*>(button);
        QVERIFY(b);
        QCOMPARE(b->popupMode(), QToolButton::MenuButtonPopup);
        QCOMPARE(b->menu(), window_->Menu(menu));
    }

    // Hints show as tooltips; resting the mouse on a command leaves the
    // status bar's panels as they are.
    void hintsLeaveTheStatusPanels() {
        window_->SetStatusText(1, "Active file: /site/index.html");
        auto* panel = window_->statusBar()->findChild<QLabel*>("StatusPanel1");
        for (const char* name : {"TbOpen", "TbHelp", "HB3", "SSB1"}) {
            auto* button = window_->findChild<QToolButton*>(name);
            QEnterEvent enter(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
            QCoreApplication::sendEvent(button, &enter);
            QCOMPARE(window_->statusBar()->currentMessage(), QString());
        }
        window_->Command("ImagePreviewer1")->showStatusText(window_);
        QCOMPARE(window_->statusBar()->currentMessage(), QString());
        QVERIFY(!panel->isHidden());
        QCOMPARE(window_->StatusText(1), "Active file: /site/index.html");
    }

    // A command with a launcher is enabled; one whose launcher is not
    // built yet is disabled and cannot be enabled; one without a handler by
    // design is enabled and does nothing.
    void handlersBindByName() {
        QVERIFY(!frame::ownLaunchers().find("Find1Click"));
        QVERIFY(frame::ownLaunchers().find("Exit1Click"));
        QVERIFY(window_->Command("Exit1")->isEnabled());
        QVERIFY(window_->Command("HelpTopics1")->isEnabled());
        QVERIFY(!window_->Command("Find1")->isEnabled());
        QVERIFY(!window_->Command("TbImage")->isEnabled());
        window_->SetCommandEnabled("Find1", true);
        QVERIFY(!window_->Command("Find1")->isEnabled());
        window_->SetCommandEnabled("Exit1", false);
        QVERIFY(!window_->Command("Exit1")->isEnabled());
        window_->SetCommandEnabled("Exit1", true);

        // "Save Project" is there while a project is open.
        window_->ProjectFile = "/site/site.qpj";
        window_->UpdateEditCommands();
        for (const char* inert : {"FindNext1", "SaveProject2", "TbRecent"}) {
            QAction* a = window_->Command(inert);
            QVERIFY2(a->isEnabled(), inert);
            a->trigger();
        }
        QVERIFY(window_->isVisible());
    }

    // Every button shows a picture at 16 pixels, drawn or from the icon
    // theme (a name that neither knows leaves the button blank), and its
    // disabled look stays grey but keeps most of the picture's contrast.
    void buttonsShowPictures() {
        OLV_REQUIRE_INSTALLED(!QIcon::fromTheme("document-new").isNull(),
                              "the icon theme (gnome-icon-theme) is not installed");
        // Opaque pixels and the spread of their grey levels.
        auto measure = [](const QPixmap& pixmap, int& opaque, int& contrast, bool& grey) {
            const QImage image = pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
            int low = 255, high = 0;
            opaque = 0;
            grey = true;
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x) {
                    const QRgb p = image.pixel(x, y);
                    if (qAlpha(p) < 128)
                        continue;
                    ++opaque;
                    low = std::min(low, qGray(p));
                    high = std::max(high, qGray(p));
                    grey = grey && qRed(p) == qGreen(p) && qGreen(p) == qBlue(p);
                }
            contrast = high - low;
        };
        for (const commands::Row& row : commands::table()) {
            if (row.kind != commands::Kind::Button || row.flags & commands::TextOnly)
                continue;
            const QIcon icon = window_->Command(row.name)->icon();
            int opaque = 0, contrast = 0, disabledOpaque = 0, disabledContrast = 0;
            bool grey = false, disabledGrey = false;
            measure(icon.pixmap(16, QIcon::Normal), opaque, contrast, grey);
            measure(icon.pixmap(16, QIcon::Disabled), disabledOpaque, disabledContrast, disabledGrey);
            QVERIFY2(opaque >= 16, row.name);
            QVERIFY2(disabledGrey && disabledOpaque == opaque, row.name);
            QVERIFY2(disabledContrast * 2 >= contrast, row.name);
        }
    }

    void recentItemsHiddenUntilFilled() {
        for (const char* name : {"Recent1", "Recent6", "Recent11", "Recent16"})
            QVERIFY2(!window_->Command(name)->isVisible(), name);
    }
};

QTEST_MAIN(TestCommandMap)
#include "tst_command_map.moc"
