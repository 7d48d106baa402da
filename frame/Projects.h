#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

// Site projects without a window: the project file and its members.
//
// A project is a ".qpj" INI file in the site's folder. It holds the
// sections "Main Directory", "Root Directory" (the site's root URL) and
// "Name", then five member sections. A member is listed under a key
// relative to the project folder ("index.html", "js-bin/menu.js") whose
// value is the member's full path. Pages stay where they are; every other
// member is a copy in the project folder or in its sub-folder for that
// kind: js-bin (scripts and style sheets), images, cgi-bin.
//
// The main window keeps the open project in ProjectFile, ProjectRoot and
// ProjectScriptUrl (frame/MDIFrame.h) and files members through
// TFrameForm::AddFileToProject.
namespace projects {

inline const QString kExtension = QStringLiteral(".qpj");
inline const QString kMainDirectory = QStringLiteral("Main Directory");
inline const QString kRootDirectory = QStringLiteral("Root Directory");
inline const QString kName = QStringLiteral("Name");
inline const QString kPath = QStringLiteral("Path");
inline const QString kPages = QStringLiteral("HTM/HTML Files");
inline const QString kScriptFolder = QStringLiteral("js-bin");

// The five member sections, in the order of the project tree.
QStringList memberSections();

// The folder of the project file ("/" for a file at the root).
QString projectFolder(const QString& projectFile);

// path relative to the folder of projectFile when it lies in that folder
// or below (the folder must begin the path); else path unchanged.
QString projectRelativeName(const QString& projectFile, const QString& path);

// Where a file goes when it joins the project, by its extension.
struct Member {
    QString section;
    QString key;
    QString value;    // the member's path: the page itself, else its copy
    QString copyPath; // "" for a page, which is not copied
    bool operator==(const Member&) const = default;
};
Member memberFor(const QString& projectFile, const QString& path);

// Where a project would list a file: for each member section, the key a
// file of that name has there.
struct ProjectEntry {
    QString section;
    QString key;
    bool operator==(const ProjectEntry&) const = default;
};
QList<ProjectEntry> projectEntries(const QString& projectFile, const QString& path);

// Whether the project file lists the file in any member section.
bool projectListsFile(const QString& projectFile, const QString& path);

// Whether the file holds a project: its name ends in the project
// extension (in any letter case), it holds nothing but INI lines, and it
// has the sections every project file begins with. Nothing else is opened
// or written as a project.
bool isProjectFile(const QString& path);

// A page of the site: .htm or .html in any letter case.
bool isPage(const QString& path);

// The URL of the project's script folder under a root URL.
QString scriptUrl(const QString& root);

// A "file:" URL for a local folder, ending in "/": the root URL of a site
// tested on the local drive.
QString folderUrl(const QString& folder);

// The operations on the project file and the member copies. Each opens the
// file anew; false, with a message for the author in error, when a file
// cannot be read or written.

// Why a project file cannot take this name (without its extension), or ""
// when it can: the name is a key of the project file and a file name.
QString refusedProjectName(const QString& name);
// Why a project cannot be made in this folder, or "" when it can: the
// folder is a value of the project file, which holds no line break.
QString refusedProjectFolder(const QString& folder);
// A new project file: its folder, the root URL and its name. A name or
// folder refused above writes nothing, nor does any other failure leave a
// new file behind.
bool writeNewProject(const QString& projectFile, const QString& rootUrl, QString* error);
// The root URL ("" when none is stored).
QString readRoot(const QString& projectFile);
// Why nothing may be written into the project file, or "" when it may: it
// is gone, or holds no project any more (isProjectFile). The message says
// so and that nothing was written.
QString unwritableProject(const QString& projectFile);
// Why the file cannot join the project, or "" when it can: its path holds
// a line break, which no entry can hold, or the project is unwritable.
QString refusedMember(const QString& projectFile, const QString& path);
// Makes the folder that path goes in when it is missing (a project copied
// elsewhere, a sub-folder deleted).
bool makeFolderFor(const QString& path, QString* error);
// Writes the file's copy (making its sub-folder when it is missing),
// unless the file is its own copy already, and then records the file under
// memberFor's key (replacing a member of that key). A file that cannot be
// read or copied is not recorded; one that refusedMember refuses neither.
bool addFile(const QString& projectFile, const QString& path, QString* error);
// The member's path, "" when the key is not listed (or has no value).
QString memberPath(const QString& projectFile, const QString& section, const QString& key);
// The section a listed key belongs to, by its extension.
QString sectionOfKey(const QString& key);
// Drops an entry from its section; its files stay on disk. An unwritable
// project is refused.
bool removeEntry(const QString& projectFile, const QString& section, const QString& key,
                 QString* error);
// Each member section with its keys in file order.
QList<QPair<QString, QStringList>> members(const QString& projectFile);
// The paths of the pages listed, in file order (entries without a path
// are left out).
QStringList pagePaths(const QString& projectFile);
// A byte-for-byte copy of the project file; copying it onto itself
// changes nothing.
bool copyProject(const QString& projectFile, const QString& target, QString* error);

} // namespace projects
