#pragma once

#include <QString>

namespace platform {

// Help in place of WinHelp. A help file name such as "Quil3help.hlp" names
// a folder of HTML pages, <help folder>/<file base name>/, holding
// <topic>.html per topic and index.html; pages open in the desktop's
// browser. Missing content gives a clear message instead.
class Help {
public:
    virtual ~Help() = default;
    static Help& instance();
    static void install(Help* help); // not owned; nullptr restores the default

    virtual void showTopic(const QString& helpFile, const QString& topic) = 0;
    virtual void showContents(const QString& helpFile) = 0;
    virtual void helpOnHelp() = 0;
    // Opens the help's keyword search (its index page) with keyword preset
    // where the page supports it.
    virtual void searchKeyword(const QString& helpFile, const QString& keyword) = 0;

    // <help folder>/<base name of helpFile>, the help folder being
    // helpFolder(<program folder>, <program's name in lower case>).
    static QString contentFolder(const QString& helpFile);
    // help/ beside the program where there is one (the build makes it in
    // the build tree); else, installed, <data folder>/<program>/help under
    // the prefix (share/quillomatic/help), found from the program's folder
    // by a relative path, as the install lays it out under any prefix.
    static QString helpFolder(const QString& programFolder, const QString& program);
};

// The default Help: pages under helpRoot (the program's help folder unless
// given) open through Shell; a missing page is reported through Ui.
// "Help on help" is helpRoot/helponhelp.html, shared by both programs.
class DesktopHelp : public Help {
public:
    explicit DesktopHelp(const QString& helpRoot = QString());
    void showTopic(const QString& helpFile, const QString& topic) override;
    void showContents(const QString& helpFile) override;
    void helpOnHelp() override;
    void searchKeyword(const QString& helpFile, const QString& keyword) override;

private:
    QString folder(const QString& helpFile) const;
    void openPage(const QString& page, const QString& query = QString());
    QString root_;
};

} // namespace platform
