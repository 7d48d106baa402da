#pragma once

#include <QString>

namespace platform {

// Help in place of WinHelp. A help file name such as "Quil3help.hlp" names
// a folder of HTML pages, <program folder>/help/<file base name>/, holding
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

    // <program folder>/help/<base name of helpFile>
    static QString contentFolder(const QString& helpFile);
};

// The default Help: pages under helpRoot (<program folder>/help unless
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
