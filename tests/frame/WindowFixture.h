#pragma once

#include "frame/FindForm.h"
#include "frame/FormRep.h"
#include "frame/ImageForm.h"
#include "frame/JSLibrary.h"
#include "frame/MDIFrame.h"
#include "frame/Projects.h"

#include <QDir>
#include <QPointer>
#include <QStringList>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>

// The main window for one test: a fresh settings folder, a folder of files
// that the explorer shows, and a site project to open.
class WindowFixture {
public:
    WindowFixture() {
        qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
        window = new TFrameForm;
        window->SelectFolder(files.path());
    }
    ~WindowFixture() {
        delete window;
        // Children of the window, when a test made them.
        ImageForm = nullptr;
        FormJSLib = nullptr;
        FindForm = nullptr;
        FormRep = nullptr;
    }
    WindowFixture(const WindowFixture&) = delete;
    WindowFixture& operator=(const WindowFixture&) = delete;

    QString path(const QString& name) const { return files.filePath(name); }
    // The tab texts, in order.
    QStringList tabs() const {
        QStringList names;
        for (int i = 0; i < window->OpenFilesTab->count(); ++i)
            names << window->OpenFilesTab->tabText(i);
        return names;
    }
    // site/site.qpj with its js-bin, images and cgi-bin folders, opened.
    QString openSite(const QString& root) {
        const QString project = path("site/site.qpj");
        for (const char* sub : {"site/js-bin", "site/images", "site/cgi-bin"})
            QDir(files.path()).mkpath(QLatin1String(sub));
        QString error;
        if (!projects::writeNewProject(project, root, &error))
            QTest::qFail(qPrintable(error), __FILE__, __LINE__);
        window->OpenProject(project);
        return project;
    }

    QTemporaryDir config;
    QTemporaryDir files;
    QPointer<TFrameForm> window;
};
