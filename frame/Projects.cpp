// Site projects: the project file and its members, and the main window's
// project operations and commands.

#include "frame/Projects.h"

#include "frame/Documents.h"
#include "frame/Hproj.h"
#include "frame/ImageForm.h"
#include "frame/MDIFrame.h"
#include "frame/Remove.h"
#include "platform/Application.h"
#include "platform/IniFile.h"
#include "platform/ModalDialog.h"
#include "platform/Paths.h"
#include "platform/ShellFolderTree.h"
#include "platform/TextFile.h"
#include "platform/Ui.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTabWidget>
#include <QTreeWidget>

using platform::Ui;

// ------------------------------------------------------------ plain rules

namespace projects {

namespace {

// The kinds of member. folder: where the copy goes, "" for the project
// folder itself; nullptr for pages, which are not copied. The last row
// takes every extension the others do not list.
struct Kind {
    const char* section;
    const char* folder;
    const char* extensions; // upper case, separated by blanks
};
constexpr Kind kKinds[] = {
    {"HTM/HTML Files", nullptr, ".HTML .HTM"},
    {"Image Files", "images", ".GIF .JPG .BMP .ICO"},
    {"JS/CSS Files", "js-bin", ".JS .CSS"},
    {"CGI/Perl Files", "cgi-bin", ".TXT .CGI .PL"},
    {"Other Files", "", ""},
};

const Kind& kindOf(const QString& path) {
    const QString ext = documents::upperExtension(path);
    for (const Kind& kind : kKinds) {
        if (*kind.extensions
            && QString::fromLatin1(kind.extensions).split(QLatin1Char(' ')).contains(ext))
            return kind;
    }
    return kKinds[std::size(kKinds) - 1];
}

QString copyPathFor(const Kind& kind, const QString& projectFile, const QString& name) {
    const QString folder = QLatin1String(kind.folder);
    return platform::joinPath(projectFolder(projectFile), folder.isEmpty() ? name : platform::joinPath(folder, name));
}

QString keyFor(const Kind& kind, const QString& projectFile, const QString& path) {
    if (!kind.folder)
        return projectRelativeName(projectFile, path);
    return projectRelativeName(projectFile, copyPathFor(kind, projectFile, QFileInfo(path).fileName()));
}

bool hasBreak(const QString& s) {
    return s.contains(QLatin1Char('\r')) || s.contains(QLatin1Char('\n'));
}

bool fail(QString* error, const QString& message) {
    if (error)
        *error = message;
    return false;
}

} // namespace

QStringList memberSections() {
    QStringList sections;
    for (const Kind& kind : kKinds)
        sections << QLatin1String(kind.section);
    return sections;
}

QString projectFolder(const QString& projectFile) {
    return QFileInfo(projectFile).path();
}

QString projectRelativeName(const QString& projectFile, const QString& path) {
    const QString prefix = projectFile.left(projectFile.lastIndexOf(QLatin1Char('/')) + 1);
    if (prefix.isEmpty() || !path.startsWith(prefix))
        return path;
    return path.mid(prefix.size());
}

Member memberFor(const QString& projectFile, const QString& path) {
    const Kind& kind = kindOf(path);
    const QString section = QLatin1String(kind.section);
    if (!kind.folder)
        return {section, keyFor(kind, projectFile, path), path, QString()};
    const QString copy = copyPathFor(kind, projectFile, QFileInfo(path).fileName());
    return {section, keyFor(kind, projectFile, path), copy, copy};
}

QList<ProjectEntry> projectEntries(const QString& projectFile, const QString& path) {
    QList<ProjectEntry> entries;
    for (const Kind& kind : kKinds)
        entries.append({QLatin1String(kind.section), keyFor(kind, projectFile, path)});
    return entries;
}

bool projectListsFile(const QString& projectFile, const QString& path) {
    const platform::IniFile project(projectFile);
    for (const ProjectEntry& entry : projectEntries(projectFile, path))
        if (project.valueExists(entry.section, entry.key))
            return true;
    return false;
}

bool isPage(const QString& path) {
    return !kindOf(path).folder;
}

QString scriptUrl(const QString& root) {
    return root + QStringLiteral("/js-bin/");
}

QString folderUrl(const QString& folder) {
    QString path = folder;
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (!path.startsWith(QLatin1Char('/')))
        path.prepend(QLatin1Char('/')); // a drive letter: file:///C:/...
    QString url = QStringLiteral("file://") + path;
    if (!url.endsWith(QLatin1Char('/')))
        url += QLatin1Char('/');
    return url;
}

QString refusedProjectName(const QString& name) {
    const QString key = name.trimmed();
    if (hasBreak(name) || key.contains(QLatin1Char('=')) || key.contains(QLatin1Char('/'))
        || key.startsWith(QLatin1Char('[')) || key.startsWith(QLatin1Char(';')))
        return QStringLiteral("A project file name cannot hold \"=\", \"/\" or a line break, "
                              "nor begin with \"[\" or \";\".");
    return QString();
}

QString refusedProjectFolder(const QString& folder) {
    if (hasBreak(folder))
        return QStringLiteral("A project cannot be made in the folder [%1]: its path holds a line break, "
                              "which a project file cannot hold.")
            .arg(folder);
    return QString();
}

bool writeNewProject(const QString& projectFile, const QString& rootUrl, QString* error) {
    const QString name = QFileInfo(projectFile).fileName();
    QString refused = refusedProjectName(name);
    if (refused.isEmpty())
        refused = refusedProjectFolder(projectFolder(projectFile));
    if (!refused.isEmpty())
        return fail(error, QStringLiteral("Cannot save \"%1\": %2").arg(projectFile, refused));
    const bool existed = QFileInfo::exists(projectFile);
    platform::IniFile ini(projectFile);
    const bool ok = ini.writeString(kMainDirectory, kPath, projectFolder(projectFile))
                    && ini.writeString(kRootDirectory, kPath, rootUrl)
                    && ini.writeString(kName, name, projectFile);
    if (ok)
        return true;
    if (!existed)
        QFile::remove(projectFile); // no half-written project stays
    return fail(error, ini.errorString());
}

QString readRoot(const QString& projectFile) {
    return platform::IniFile(projectFile).readString(kRootDirectory, kPath);
}

bool isProjectFile(const QString& path) {
    if (!documents::isProjectPath(path))
        return false;
    const platform::IniFile ini(path);
    if (!ini.isWellFormed())
        return false;
    // The sections that every project file begins with.
    const QStringList sections = ini.sections();
    for (const QString& section : {kMainDirectory, kRootDirectory, kName})
        if (!sections.contains(section, Qt::CaseInsensitive))
            return false;
    return true;
}

// The file that the open project names must still be one before it is
// written to: a page or any other file put in its place stays as it is;
// one that is gone is not made again, as a list of members alone would be
// no project.
QString unwritableProject(const QString& projectFile) {
    if (isProjectFile(projectFile))
        return QString();
    if (!QFileInfo::exists(projectFile))
        return QStringLiteral("The project file [%1] is gone; nothing was written.").arg(projectFile);
    return QStringLiteral("The file [%1] no longer holds a Quillomatic project; nothing was written to it.")
        .arg(projectFile);
}

QString refusedMember(const QString& projectFile, const QString& path) {
    if (hasBreak(path))
        return QStringLiteral("The file [%1] cannot be added to the project: its name holds a line "
                              "break, which a project file cannot hold. Nothing was written.")
            .arg(path);
    return unwritableProject(projectFile);
}

bool makeFolderFor(const QString& path, QString* error) {
    const QString folder = QFileInfo(path).path();
    return QDir().mkpath(folder)
           || fail(error, QStringLiteral("Cannot save \"%1\": the folder \"%2\" cannot be made.").arg(path, folder));
}

bool addFile(const QString& projectFile, const QString& path, QString* error) {
    if (const QString refused = refusedMember(projectFile, path); !refused.isEmpty())
        return fail(error, refused);
    QByteArray bytes;
    if (!platform::readFileBytes(path, bytes, error))
        return false;
    const Member member = memberFor(projectFile, path);
    // The copy first: a member is listed only once its copy is in place.
    if (!member.copyPath.isEmpty() && !documents::samePath(path, member.copyPath)) {
        if (!makeFolderFor(member.copyPath, error) || !platform::saveFileAtomically(member.copyPath, bytes, error))
            return false;
    }
    platform::IniFile ini(projectFile);
    return ini.writeString(member.section, member.key, member.value) || fail(error, ini.errorString());
}

QString memberPath(const QString& projectFile, const QString& section, const QString& key) {
    return platform::IniFile(projectFile).readString(section, key);
}

QString sectionOfKey(const QString& key) {
    return QLatin1String(kindOf(key).section);
}

bool removeEntry(const QString& projectFile, const QString& section, const QString& key,
                 QString* error) {
    if (const QString refused = unwritableProject(projectFile); !refused.isEmpty())
        return fail(error, refused);
    platform::IniFile ini(projectFile);
    return ini.deleteKey(section, key) || fail(error, ini.errorString());
}

QList<QPair<QString, QStringList>> members(const QString& projectFile) {
    const QStringList sections = memberSections();
    const QList<QStringList> keys = platform::IniFile(projectFile).sectionKeys(sections);
    QList<QPair<QString, QStringList>> result;
    for (qsizetype i = 0; i < sections.size(); ++i)
        result.append({sections[i], keys[i]});
    return result;
}

QStringList pagePaths(const QString& projectFile) {
    QStringList paths;
    for (const QString& entry : platform::IniFile(projectFile).sectionValues(kPages)) {
        const QString path = entry.mid(entry.indexOf(QLatin1Char('=')) + 1);
        if (!path.isEmpty())
            paths << path;
    }
    return paths;
}

bool copyProject(const QString& projectFile, const QString& target, QString* error) {
    if (documents::samePath(projectFile, target))
        return true;
    QByteArray bytes;
    return platform::readFileBytes(projectFile, bytes, error) && platform::saveFileAtomically(target, bytes, error);
}

} // namespace projects

// ------------------------------------------------------------- the window

namespace {

// A project file deleted or replaced outside the program, or a name that
// it cannot hold, is the author's to know, not a fault of the program: a
// warning, and nothing is written. Whether there was one.
bool warnRefused(TFrameForm& window, const QString& caption, const QString& refused) {
    if (refused.isEmpty())
        return false;
    window.ShowMessageBox(caption, refused, 1);
    return true;
}

} // namespace

void TFrameForm::setProject(const QString& projectFile, const QString& root) {
    ProjectFile = projectFile;
    ProjectRoot = root;
    ProjectScriptUrl = projects::scriptUrl(root);
}

bool TFrameForm::HProject(const QString& projectFile, const QString& rootUrl) {
    QString error;
    if (!projects::writeNewProject(projectFile, rootUrl, &error)) {
        platform::Application::reportException(error);
        return false;
    }
    setProject(projectFile, rootUrl);
    RefreshProjectTree();
    // The project commands come alive even when the author cancels the
    // page wizard that follows.
    UpdateEditCommands();
    const platform::WindowWatch watch(this);
    ProjWizardClick();
    if (watch.gone())
        return false;
    AddRecentFile(projectFile);
    TreeProj->expandAll();
    return true;
}

void TFrameForm::OpenProject(const QString& path) {
    if (refusedFolder(path))
        return;
    if (!QFileInfo(path).isFile()) {
        ShowMessageBox(QStringLiteral("Error opening file"),
                       QStringLiteral("The file [ ") + path + QStringLiteral(" ] does not exist."), 4);
        return;
    }
    // Only a project is ever written as one.
    if (!projects::isProjectFile(path)) {
        ShowMessageBox(QStringLiteral("Error opening project"),
                       QStringLiteral("The file [ ") + path
                           + QStringLiteral(" ] is not a Quillomatic project: a project file's name "
                                            "ends in \".qpj\", and it holds only a project's "
                                            "sections and entries. Nothing was opened."),
                       4);
        return;
    }
    // Also when the author keeps some documents open: the project opens.
    const platform::WindowWatch watch(this);
    CloseAll1Click();
    if (watch.gone())
        return;
    setProject(path, projects::readRoot(path));
    RefreshProjectTree();
    AddRecentFile(path);
    setCaption(QStringLiteral("Quillomatic ") + ProjectFile);
    Page1->setCurrentWidget(TabProj);
    UpdateEditCommands();
}

void TFrameForm::OpenCommandLineProject(const QString& path) {
    if (path.isEmpty())
        return;
    // Opened while the program starts, perhaps before the window's first
    // paint: the project needs the whole window.
    rest_.ensure();
    // Only a ".qpj" can open as a project (and is refused when it holds
    // none); any other file, whatever it holds, opens as a document.
    if (documents::isProjectPath(path))
        OpenProject(path);
    else
        OpenDocument(path);
}

void TFrameForm::RefreshProjectTree() {
    TreeProj->setUpdatesEnabled(false); // one redraw for many members
    TreeProj->clear();
    if (!ProjectFile.isEmpty()) {
        // Built whole before the tree takes it: one insertion for the view.
        auto* root = new QTreeWidgetItem(QStringList{QFileInfo(ProjectFile).fileName()});
        for (const auto& [section, keys] : projects::members(ProjectFile)) {
            auto* category = new QTreeWidgetItem(root, {section});
            QList<QTreeWidgetItem*> leaves;
            leaves.reserve(keys.size());
            for (const QString& key : keys)
                leaves << new QTreeWidgetItem(QStringList{key});
            category->addChildren(leaves);
        }
        TreeProj->addTopLevelItem(root);
        TreeProj->expandAll();
    }
    TreeProj->setUpdatesEnabled(true);
}

void TFrameForm::AddFileToProject(const QString& path) {
    if (path.isEmpty() || ProjectFile.isEmpty()
        || warnRefused(*this, QStringLiteral("Error adding file"), projects::refusedMember(ProjectFile, path)))
        return;
    // The copy is not written under a tab that holds the file it replaces.
    const QString copy = projects::memberFor(ProjectFile, path).copyPath;
    if (!copy.isEmpty() && !documents::samePath(path, copy) && !releasePath(copy))
        return;
    QString error;
    const bool added = projects::addFile(ProjectFile, path, &error);
    // The tree shows what the file holds, also after a copy that failed.
    RefreshProjectTree();
    if (!added)
        platform::Application::reportException(error);
}

void TFrameForm::RemoveFileFromProject(const QString& key) {
    if (ProjectFile.isEmpty()
        || warnRefused(*this, QStringLiteral("Error removing file"), projects::unwritableProject(ProjectFile)))
        return;
    const QString section = projects::sectionOfKey(key);
    const QString member = projects::memberPath(ProjectFile, section, key);
    QString error;
    if (!projects::removeEntry(ProjectFile, section, key, &error)) {
        platform::Application::reportException(error);
        return;
    }
    // The member's open document closes with it, after the save question.
    if (const int tab = member.isEmpty() ? -1 : LocateFilename(member); tab >= 0) {
        SelectTab(tab);
        OpenFilesTabChange();
        const platform::WindowWatch watch(this);
        Close1Click();
        if (watch.gone())
            return;
    }
    RefreshProjectTree();
}

void TFrameForm::TreeProjDblClick() {
    const QTreeWidgetItem* leaf = TreeProj->currentItem();
    if (!leaf || !leaf->parent() || !leaf->parent()->parent())
        return; // the root or a category
    // The tree shows what the file held; its entries are gone with it.
    if (warnRefused(*this, QStringLiteral("Error opening file"), projects::unwritableProject(ProjectFile)))
        return;
    const QString section = leaf->parent()->text(0);
    const QString key = leaf->text(0);
    const QString path = projects::memberPath(ProjectFile, section, key);
    const platform::WindowWatch watch(this);
    if (!path.isEmpty() && QFileInfo::exists(path)) {
        if (documents::isPreviewImage(path)) {
            if (ImageForm)
                ImageForm->ShowPreview(path);
        } else {
            AddingFromProject = true;
            OpenDocument(path);
            if (!watch.gone())
                AddingFromProject = false;
        }
        return;
    }
    const QString indent(16, QLatin1Char(' '));
    const Ui::Button answer = Ui::instance().messageBox(
        QStringLiteral("Error"),
        QStringLiteral("The file [") + QFileInfo(path).fileName()
            + QStringLiteral("] listed in the project file has been moved or deleted.\n") + indent
            + QStringLiteral("The path was [") + path + QStringLiteral("]. Do you want to delete\n")
            + indent + QStringLiteral("this entry from the project file and update the project file?"),
        Ui::Icon::Error, Ui::Yes | Ui::No);
    if (watch.gone())
        return;
    if (answer != Ui::Yes) {
        ShowMessageBox(QStringLiteral("File not found"),
                       QStringLiteral("You should either replace the file in the proper directory "
                                      "or update the project file."),
                       1);
        return;
    }
    QString error;
    if (!projects::removeEntry(ProjectFile, section, key, &error)) {
        platform::Application::reportException(error);
        if (watch.gone())
            return;
    }
    RefreshProjectTree();
}

void TFrameForm::NewProjectClick() {
    platform::ModalDialog<TFormHP> dialog(this);
    dialog->DirBox1->selectFolder(SelectedFolder());
    dialog.run();
}

void TFrameForm::OpenProject1Click() {
    const QString path = Ui::instance().openFileName(PDialog.title, QString(), platform::qtFilter(PDialog.filter));
    if (!path.isEmpty())
        OpenProject(path);
}

// The copy becomes the open project as it is: its folder, name and members
// still name the old place.
void TFrameForm::SaveProjectAs1Click() {
    if (ProjectFile.isEmpty()
        || warnRefused(*this, QStringLiteral("Error saving project"), projects::unwritableProject(ProjectFile)))
        return;
    const QString target =
        Ui::instance().saveFileName(SaveDlg1.title, projects::projectFolder(ProjectFile),
                                    platform::qtFilter(SaveDlg1.filter), nullptr, true, SaveDlg1.defaultSuffix);
    if (target.isEmpty())
        return;
    // Any other name would not open as a project again, nor take the
    // project's later changes.
    if (!documents::isProjectPath(target)) {
        ShowMessageBox(QStringLiteral("Error saving project"),
                       QStringLiteral("The project cannot be saved as [ ") + target
                           + QStringLiteral(" ]: a project file's name ends in \".qpj\". Nothing "
                                            "was saved."),
                       4);
        return;
    }
    QString error;
    if (!projects::copyProject(ProjectFile, target, &error)) {
        platform::Application::reportException(error);
        return;
    }
    AddRecentFile(target);
    ProjectFile = target;
    setCaption(QStringLiteral("Quillomatic ") + ProjectFile);
    RefreshProjectTree();
}

void TFrameForm::TbAddClick() {
    const QString path = ExecuteOFD();
    if (path.isEmpty())
        return;
    const platform::WindowWatch watch(this);
    AddingFromProject = true;
    OpenDocument(path);
    if (!watch.gone())
        AddingFromProject = false;
}

void TFrameForm::TbMinusClick() {
    platform::ModalDialog<TFormRem>(this).run();
}
