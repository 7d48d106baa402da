#include "tests/support/Files.h"
#include "tests/support/Requirements.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <QXmlStreamReader>

#include <cmath>
#include <optional>
#include <csignal>
#include <sys/stat.h>
#include <unistd.h>

// The kit installed as a package stages it (DESTDIR) and as a user installs
// it (straight into a prefix), then run from there: what lands where, what
// the desktop's validators and look-ups make of it, and the installed
// programs finding their page, their sound player and each other.

namespace {

// A prefix with a blank in it, as a desktop entry's Exec line must quote.
const QString kPrefix = QStringLiteral("/opt/Olvendra Kit");
const QString kBuild = QStringLiteral(OLV_BUILD_ROOT);
const QString kShare = QStringLiteral(OLV_INSTALL_DATADIR);

struct Run {
    int code = -1;
    QString output;
};

// log: a file for the program's output, in place of a pipe, where a
// program it starts outlives it and writes on (a closed pipe would end that
// program).
Run run(const QString& program, const QStringList& arguments,
        const QProcessEnvironment& env = QProcessEnvironment::systemEnvironment(), const QString& folder = {},
        const QString& log = {}) {
    QProcess process;
    process.setProcessEnvironment(env);
    process.setProcessChannelMode(QProcess::MergedChannels);
    if (!log.isEmpty())
        process.setStandardOutputFile(log);
    process.setWorkingDirectory(folder);
    process.start(program, arguments);
    Run result;
    if (!process.waitForFinished(120000)) {
        process.kill();
        process.waitForFinished();
        result.output = QStringLiteral("%1 did not finish: %2").arg(program, process.errorString());
        return result;
    }
    result.output = QString::fromUtf8(log.isEmpty() ? process.readAll() : testsupport::readFile(log));
    result.code = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    return result;
}

bool have(const QString& tool) {
    return !QStandardPaths::findExecutable(tool).isEmpty();
}

// Another user than root: one that owns the build folder where a test
// needs two users (running as root, which permissions never stop).
const uid_t kOwner = 65534;

// The program run as the user uid (by setpriv, as root may), or as this
// process's own user where uid is this process's.
Run runAs(uid_t uid, const QString& program, const QStringList& arguments,
          const QProcessEnvironment& env = QProcessEnvironment::systemEnvironment(), const QString& folder = {}) {
    if (uid == ::geteuid())
        return run(program, arguments, env, folder);
    return run(QStringLiteral("setpriv"),
               QStringList{QStringLiteral("--reuid=%1").arg(uid), QStringLiteral("--regid=%1").arg(uid),
                           QStringLiteral("--clear-groups"), QStringLiteral("--"), program}
                   + arguments,
               env, folder);
}

// `cmake --install` of the build into prefix, staged under destdir unless
// it is empty, run in folder (a relative prefix is taken from there), as the
// user as. The component named is everything the kit installs; naming it
// keeps the user's own install_manifest.txt in the build folder.
Run install(const QString& prefix, const QString& destdir = {}, const QString& folder = {}, uid_t as = ::geteuid()) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("DESTDIR"));
    if (!destdir.isEmpty())
        env.insert(QStringLiteral("DESTDIR"), destdir);
    return runAs(as, QStringLiteral(OLV_CMAKE_COMMAND),
                 {"--install", kBuild, "--prefix", prefix, "--component", OLV_INSTALL_COMPONENT}, env, folder);
}

// The build's uninstall target, which removes the last install straight
// into a prefix, run as the user as.
Run uninstall(uid_t as = ::geteuid(), const QString& build = kBuild,
              const QProcessEnvironment& env = QProcessEnvironment::systemEnvironment()) {
    return runAs(as, QStringLiteral(OLV_CMAKE_COMMAND), {"--build", build, "--target", "uninstall"}, env);
}

// The README's removal of an install as root: what the uninstall target
// runs, run from the source folder, naming the build folder from there.
Run uninstallAsRoot(const QString& build = kBuild,
                    const QProcessEnvironment& env = QProcessEnvironment::systemEnvironment()) {
    const QString source = QStringLiteral(OLV_SOURCE_ROOT);
    return run(QStringLiteral(OLV_CMAKE_COMMAND),
               {"-DOLV_BUILD=" + QDir(source).relativeFilePath(build), "-P", "cmake/Uninstall.cmake"}, env, source);
}

// The removal that needs no build folder: the prefix named, run from the
// source folder, as the user as.
Run uninstallPrefix(const QString& prefix, uid_t as = ::geteuid(),
                    const QProcessEnvironment& env = QProcessEnvironment::systemEnvironment()) {
    return runAs(as, QStringLiteral(OLV_CMAKE_COMMAND), {"-DOLV_PREFIX=" + prefix, "-P", "cmake/Uninstall.cmake"},
                 env, QStringLiteral(OLV_SOURCE_ROOT));
}

// The three routes of removal, by name: the build's uninstall target, what
// it runs named by the build folder (as root runs it), and the removal that
// names the prefix.
const QStringList kRoutes{QStringLiteral("the uninstall target"), QStringLiteral("-DOLV_BUILD"),
                          QStringLiteral("-DOLV_PREFIX")};

Run removeBy(const QString& route, const QString& prefix, const QString& build = kBuild,
             const QProcessEnvironment& env = QProcessEnvironment::systemEnvironment()) {
    if (route == kRoutes[0])
        return uninstall(::geteuid(), build, env);
    if (route == kRoutes[1])
        return uninstallAsRoot(build, env);
    return uninstallPrefix(prefix, ::geteuid(), env);
}

// The file's SHA-256, as a record holds it.
QString checksum(const QString& path) {
    return QString::fromLatin1(QCryptographicHash::hash(testsupport::readFile(path), QCryptographicHash::Sha256).toHex());
}

// The build's manifest of the kit's installs.
QString manifest() {
    return kBuild + QStringLiteral("/install_manifest_" OLV_INSTALL_COMPONENT ".txt");
}

// The build folder lent to kOwner while it lives, as the folder of a user
// who built the kit and installs it as root: the folder itself, Ninja's log
// and the kit's manifest (what an install or a removal writes there) made
// theirs, and given back after. Where the owner cannot reach the build,
// ready() is false.
class LentBuild {
public:
    LentBuild() {
        ::stat(QFile::encodeName(kBuild).constData(), &before_);
        ready_ = runAs(kOwner, QStringLiteral("test"), {"-r", kBuild + QStringLiteral("/build.ninja")}).code == 0;
        for (const QString& path : paths())
            if (QFileInfo::exists(path) && ::chown(QFile::encodeName(path).constData(), kOwner, kOwner) != 0)
                ready_ = false;
    }
    ~LentBuild() {
        for (const QString& path : paths())
            if (QFileInfo::exists(path))
                (void)!::chown(QFile::encodeName(path).constData(), before_.st_uid, before_.st_gid);
    }
    bool ready() const { return ready_; }

private:
    static QStringList paths() { return {kBuild, kBuild + QStringLiteral("/.ninja_log"), manifest()}; }
    struct stat before_ {};
    bool ready_ = false;
};

// Lends the build to kOwner, or skips the test where this process cannot
// act as two users (only root can) or the owner cannot reach the build.
#define OLV_LEND_BUILD(lent)                                                                       \
    if (::geteuid() != 0)                                                                          \
        QSKIP("Acting as the build's owner and as root needs root");                               \
    OLV_REQUIRE_INSTALLED(have(QStringLiteral("setpriv")), "setpriv (util-linux) is missing");     \
    const LentBuild lent;                                                                          \
    if (!lent.ready())                                                                             \
        QSKIP("The build folder is out of another user's reach here");

// What a failed install or removal said, for the failure's message: the
// lines that name each file installed or removed left out, they would push
// the cause past the length a message keeps.
QByteArray why(const Run& done) {
    QStringList said;
    for (const QString& line : done.output.split(QLatin1Char('\n')))
        if (!line.contains(QRegularExpression(QStringLiteral("^-- (Installing|Up-to-date|Removing): "))))
            said << line;
    return QStringLiteral("exit code %1: %2").arg(done.code).arg(said.join(QLatin1Char('\n')).trimmed().right(900)).toUtf8();
}

// Everything under folder, folders too, relative to it.
QStringList listing(const QString& folder) {
    QStringList entries;
    QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        entries << QDir(folder).relativeFilePath(it.next());
    entries.sort();
    return entries;
}

// Everything under folder, relative to it, each file with its checksum: a
// folder's contents byte for byte.
QStringList contents(const QString& folder) {
    QStringList entries;
    for (const QString& entry : listing(folder)) {
        const QFileInfo info(folder + QLatin1Char('/') + entry);
        entries << (info.isFile() && !info.isSymLink() ? entry + QLatin1Char(' ') + checksum(info.filePath()) : entry);
    }
    return entries;
}

// The small project that installs as the kit does, with the kit's own
// install steps (tests/program/install/library), configured into build for
// prefix with the library folder given.
Run configureLibraryProject(const QString& build, const QString& prefix, const QString& library) {
    return run(QStringLiteral(OLV_CMAKE_COMMAND),
               {"-S", QStringLiteral(OLV_SOURCE_ROOT "/tests/program/install/library"), "-B", build, "-G", "Ninja",
                "-DCMAKE_INSTALL_PREFIX=" + prefix, "-DCMAKE_INSTALL_LIBDIR=" + library});
}

// A user's desktop that reads its look-ups from prefix's data folder (and
// the system's), with home as the user's home.
QProcessEnvironment desktopOf(const QString& prefix, const QString& home) {
    QProcessEnvironment env;
    env.insert(QStringLiteral("PATH"), qEnvironmentVariable("PATH"));
    env.insert(QStringLiteral("HOME"), home);
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/config"));
    env.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/data"));
    env.insert(QStringLiteral("XDG_DATA_DIRS"), prefix + QStringLiteral("/" OLV_INSTALL_DATADIR ":/usr/share"));
    // Files on this machine only: no desktop services started for them.
    env.insert(QStringLiteral("GIO_USE_VFS"), QStringLiteral("local"));
    return env;
}

// What that desktop makes of a site project and of another program's file,
// as its own tools tell: the type GIO gives each, and the program xdg-mime
// names for each type.
QStringList desktopView(const QString& prefix, const QString& home) {
    const QProcessEnvironment env = desktopOf(prefix, home);
    QStringList seen;
    for (const QString& file : {QStringLiteral("Shop.qpj"), QStringLiteral("Notes.otherkind")}) {
        const QString path = home + QLatin1Char('/') + file;
        if (!QFileInfo::exists(path))
            testsupport::writeFile(path, "[Main Directory]\r\nDirectory=/tmp\r\n");
        const Run info = run(QStringLiteral("gio"), {"info", "-a", "standard::content-type", path}, env);
        seen << file + QStringLiteral(": ")
                    + info.output.section(QStringLiteral("standard::content-type: "), 1).section(QLatin1Char('\n'), 0, 0);
    }
    for (const QString& type : {QStringLiteral("application/x-quillomatic-project"), QStringLiteral("text/x-other-kind")})
        seen << type + QStringLiteral(" opens with: ")
                    + run(QStringLiteral("xdg-mime"), {"query", "default", type}, env).output.trimmed();
    return seen;
}

// Another program's file type and menu entry in prefix's data folder, and
// the look-ups the desktop's tools make of them.
void addOtherProgram(const QString& prefix) {
    const QString share = prefix + QStringLiteral("/" OLV_INSTALL_DATADIR);
    QVERIFY(QDir().mkpath(share + QStringLiteral("/mime/packages")));
    QVERIFY(QDir().mkpath(share + QStringLiteral("/applications")));
    testsupport::writeFile(share + QStringLiteral("/mime/packages/other.xml"),
                           "<?xml version=\"1.0\"?>\n"
                           "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
                           "<mime-type type=\"text/x-other-kind\"><comment>Other</comment>"
                           "<glob pattern=\"*.otherkind\"/></mime-type>\n</mime-info>\n");
    testsupport::writeFile(share + QStringLiteral("/applications/other.desktop"),
                           "[Desktop Entry]\nType=Application\nName=Other\nExec=other %f\n"
                           "MimeType=text/x-other-kind;\n");
    QCOMPARE(run(QStringLiteral("update-mime-database"), {share + QStringLiteral("/mime")}).code, 0);
    QCOMPARE(run(QStringLiteral("update-desktop-database"), {share + QStringLiteral("/applications")}).code, 0);
}

QStringList filesUnder(const QString& folder) {
    QStringList files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << QDir(folder).relativeFilePath(it.next());
    files.sort();
    return files;
}

QStringList iconSizes() {
    return QStringLiteral(OLV_ICON_SIZES).split(QLatin1Char(' '));
}

QString desktopId(const QString& name) {
    return QStringLiteral(OLV_DESKTOP_ID_ROOT ".") + name;
}

// The text of the first element named name (with the attribute type=type,
// when given) in an XML file.
QString xmlText(const QString& path, const QString& name, const QString& type = {}) {
    QXmlStreamReader xml(testsupport::readFile(path));
    while (!xml.atEnd())
        if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == name
            && (type.isEmpty() || xml.attributes().value(QLatin1String("type")) == type))
            return xml.readElementText();
    return QString();
}

QString canonical(const QString& path) {
    return QFileInfo(path).canonicalFilePath();
}

// Processes running the program file (those this suite started, through a
// program it started).
QList<int> processesOf(const QString& program) {
    QList<int> found;
    for (const QString& pid : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        bool number = false;
        const int id = pid.toInt(&number);
        if (number && QFileInfo(QStringLiteral("/proc/%1/exe").arg(pid)).symLinkTarget() == program)
            found << id;
    }
    return found;
}

} // namespace

class TestInstall : public QObject {
    Q_OBJECT
    QTemporaryDir dir_;
    QString stage_; // DESTDIR
    QString root_;  // the prefix inside it

    QString desktopEntry(const QString& name) const {
        return QStringLiteral("%1/%2/applications/%3.desktop").arg(root_, kShare, desktopId(name));
    }
    QString metainfo(const QString& name) const {
        return QStringLiteral("%1/%2/metainfo/%3.metainfo.xml").arg(root_, kShare, desktopId(name));
    }
    QString program(const QString& name) const {
        return QStringLiteral("%1/" OLV_INSTALL_BINDIR "/%2").arg(root_, name);
    }
    QString icon(const QString& name, const QString& size) const {
        return QStringLiteral("%1/%2/icons/hicolor/%3x%3/apps/%4.png").arg(root_, kShare, size, name);
    }
    QString scalableIcon(const QString& name) const {
        return QStringLiteral("%1/%2/icons/hicolor/scalable/apps/%3.svg").arg(root_, kShare, name);
    }

private slots:
    void initTestCase() {
        QVERIFY(dir_.isValid());
        stage_ = dir_.filePath(QStringLiteral("stage"));
        root_ = stage_ + kPrefix;
        const Run installed = install(kPrefix, stage_);
        QVERIFY2(installed.code == 0, why(installed));
        QVERIFY2(!installed.output.contains(QStringLiteral("Warning")), qPrintable(installed.output));
    }

    void cleanupTestCase() {
        // A Tovrix left by a failed run.
        for (int pid : processesOf(canonical(program(QStringLiteral("tovrix")))))
            ::kill(pid, SIGKILL);
    }

    // Everything lands under the prefix in its place, and nothing else: no
    // suite, benchmark, fuzz target or build tool, and no desktop look-up
    // files in a package's staging (its installation makes those).
    void layout() {
        QStringList expected{
            QStringLiteral(OLV_INSTALL_BINDIR "/quillomatic"),
            QStringLiteral(OLV_INSTALL_BINDIR "/tovrix"),
            QStringLiteral(OLV_SOUND_MODULE_INSTALL_DIR "/soundplayer"),
            kShare + QStringLiteral("/mime/packages/%1.xml").arg(desktopId(QStringLiteral("Quillomatic"))),
        };
        for (const QString& name : {QStringLiteral("Quillomatic"), QStringLiteral("Tovrix")}) {
            expected << kShare + QStringLiteral("/applications/%1.desktop").arg(desktopId(name));
            expected << kShare + QStringLiteral("/metainfo/%1.metainfo.xml").arg(desktopId(name));
            for (const QString& size : iconSizes())
                expected << kShare + QStringLiteral("/icons/hicolor/%1x%1/apps/%2.png").arg(size, name.toLower());
            expected << kShare + QStringLiteral("/icons/hicolor/scalable/apps/%1.svg").arg(name.toLower());
        }
        for (QString& file : expected)
            file = kPrefix.mid(1) + QLatin1Char('/') + file;
        expected.sort();
        QCOMPARE(filesUnder(stage_), expected);
        for (const QString& name : {QStringLiteral("quillomatic"), QStringLiteral("tovrix")})
            QVERIFY(QFileInfo(program(name)).isExecutable());
    }

    // Each program's mark at each size: a square of its folder's size, a
    // rounded tile (clear corners, a solid middle), the two programs' not
    // alike.
    void icons() {
        for (const QString& size : iconSizes()) {
            const QImage quillomatic(icon(QStringLiteral("quillomatic"), size));
            const QImage tovrix(icon(QStringLiteral("tovrix"), size));
            for (const QImage& image : {quillomatic, tovrix}) {
                QCOMPARE(image.size(), QSize(size.toInt(), size.toInt()));
                QCOMPARE(qAlpha(image.pixel(0, 0)), 0);
                QCOMPARE(qAlpha(image.pixel(image.width() / 2, image.height() / 2)), 255);
            }
            QVERIFY(quillomatic != tovrix);
        }
    }

    // The marks are drawn from shapes, not set in a font: the build's picture
    // tools, run where no font is to be had, draw each icon as installed.
    // The splash banner's lettering does need its font: there the tool
    // stops the build, saying which font it lacks.
    void iconsWithoutFonts() {
        QTemporaryDir dir;
        const QString config = dir.filePath(QStringLiteral("fonts.conf"));
        testsupport::writeFile(config, "<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"fonts.dtd\">\n"
                                       "<fontconfig></fontconfig>\n");
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("FONTCONFIG_FILE"), config);
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=0"));
        const QList<std::pair<QString, QString>> tools{
            {QStringLiteral("quillomatic"), QStringLiteral(OLV_QUILLOMATIC_PICTURES)},
            {QStringLiteral("tovrix"), QStringLiteral(OLV_TOVRIX_PICTURES)}};
        for (const auto& [name, tool] : tools) {
            const Run drawn = run(tool, QStringList{"icons", dir.path(), name} + iconSizes(), env);
            QVERIFY2(drawn.code == 0, qPrintable(drawn.output));
            for (const QString& size : iconSizes())
                QCOMPARE(QImage(QStringLiteral("%1/%2x%2/apps/%3.png").arg(dir.path(), size, name)),
                         QImage(icon(name, size)));
        }
        const QString banner = dir.filePath(QStringLiteral("splash.rgb32"));
        const Run splash = run(QStringLiteral(OLV_QUILLOMATIC_PICTURES), {"splash", banner}, env);
        QVERIFY2(splash.code == 1 && splash.output.contains(QStringLiteral("fonts-dejavu-core")),
                 qPrintable(splash.output));
        QVERIFY(!QFile::exists(banner));
    }

    // Each scalable icon, as a browser's SVG engine draws it at 64 pixels,
    // shows what the 64-pixel icon shows: clear corners, a solid middle and
    // the same colours but for the smoothing of the edges.
    void scalableIcons() {
        const QString chromium = QStandardPaths::findExecutable(QStringLiteral("chromium"));
        OLV_REQUIRE_INSTALLED(!chromium.isEmpty(), "chromium is missing");
        QTemporaryDir dir;
        for (const QString& name : {QStringLiteral("quillomatic"), QStringLiteral("tovrix")}) {
            const Run wellFormed = run(QStringLiteral("xmllint"), {"--noout", scalableIcon(name)});
            QVERIFY2(wellFormed.code == 0, qPrintable(wellFormed.output));
            const QString page = dir.filePath(name + QStringLiteral(".html"));
            testsupport::writeFile(page, "<!DOCTYPE html><html><body style=\"margin:0\"><img src=\""
                                             + QUrl::fromLocalFile(scalableIcon(name)).toEncoded()
                                             + "\" style=\"display:block;width:64px;height:64px\"></body></html>");
            const QString shot = dir.filePath(name + QStringLiteral(".png"));
            // The browser may crash on a loaded machine, which says nothing
            // of the icon: it is given three tries to draw it.
            Run shown;
            for (int attempt = 0; attempt < 3 && !QFileInfo::exists(shot); ++attempt)
                shown = run(chromium, {"--headless", "--no-sandbox", "--disable-gpu",
                                       "--user-data-dir=" + dir.filePath(QStringLiteral("profile")),
                                       "--hide-scrollbars", "--window-size=64,64",
                                       "--default-background-color=00000000", "--screenshot=" + shot,
                                       QUrl::fromLocalFile(page).toString()});
            const QImage drawn = QImage(shot).convertToFormat(QImage::Format_ARGB32);
            const QImage expected = QImage(icon(name, QStringLiteral("64"))).convertToFormat(QImage::Format_ARGB32);
            QVERIFY2(drawn.size() == QSize(64, 64), qPrintable(shown.output));
            QCOMPARE(qAlpha(drawn.pixel(0, 0)), 0);
            QCOMPARE(qAlpha(drawn.pixel(32, 32)), 255);
            qint64 difference = 0;
            for (int y = 0; y < 64; ++y)
                for (int x = 0; x < 64; ++x) {
                    const QRgb a = drawn.pixel(x, y), b = expected.pixel(x, y);
                    difference += std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b))
                                  + std::abs(qBlue(a) - qBlue(b)) + std::abs(qAlpha(a) - qAlpha(b));
                }
            const double mean = double(difference) / (64 * 64 * 4);
            QVERIFY2(mean < 6, qPrintable(QStringLiteral("%1: %2 apart on average").arg(name).arg(mean)));
        }
    }

    // What was installed leans on nothing in the build: no run path into it
    // and, outside the sanitized build (whose checks carry the names of the
    // files they were built from), no path to it in what is loaded.
    void nothingFromTheBuild_data() {
        QTest::addColumn<QString>("file");
        QTest::newRow("quillomatic") << QStringLiteral(OLV_INSTALL_BINDIR "/quillomatic");
        QTest::newRow("tovrix") << QStringLiteral(OLV_INSTALL_BINDIR "/tovrix");
        QTest::newRow("sound player") << QStringLiteral(OLV_SOUND_MODULE_INSTALL_DIR "/soundplayer");
    }
    void nothingFromTheBuild() {
        QFETCH(QString, file);
        const QString path = root_ + QLatin1Char('/') + file;
        const QString source = qEnvironmentVariable("OLV_SOURCE_DIR");
        const Run dynamic = run(QStringLiteral("readelf"), {"--dynamic", path});
        QVERIFY2(dynamic.code == 0, qPrintable(dynamic.output));
        QVERIFY2(!dynamic.output.contains(kBuild) && !dynamic.output.contains(source), qPrintable(dynamic.output));
        if (OLV_SANITIZED)
            return;
        const QString loaded = dir_.filePath(QStringLiteral("loaded"));
        const Run strip = run(QStringLiteral("objcopy"), {"--strip-debug", path, loaded});
        QVERIFY2(strip.code == 0, qPrintable(strip.output));
        QVERIFY(!testsupport::readFile(loaded).contains(kBuild.toUtf8()));
    }

    // Each desktop entry and metainfo file passes its validator and names
    // what was installed: the program by its whole path (quoted: the prefix
    // holds a blank), with a file for Quillomatic, the icon installed, the
    // entry as the metainfo's launchable, the program it provides.
    void desktopFiles_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("arguments");
        QTest::newRow("Quillomatic") << QStringLiteral("Quillomatic") << QStringLiteral(" %f");
        QTest::newRow("Tovrix") << QStringLiteral("Tovrix") << QString();
    }
    void desktopFiles() {
        QFETCH(QString, name);
        QFETCH(QString, arguments);
        OLV_REQUIRE_INSTALLED(have(QStringLiteral("desktop-file-validate")),
                              "desktop-file-validate (desktop-file-utils) is missing");
        OLV_REQUIRE_INSTALLED(have(QStringLiteral("appstreamcli")), "appstreamcli (appstream) is missing");
        const QString binary = name.toLower();
        const QString entry = desktopEntry(name);
        const Run valid = run(QStringLiteral("desktop-file-validate"), {entry});
        QVERIFY2(valid.code == 0 && valid.output.trimmed().isEmpty(), qPrintable(valid.output));
        const QStringList lines = QString::fromUtf8(testsupport::readFile(entry)).split(QLatin1Char('\n'));
        QVERIFY2(lines.contains(QStringLiteral("Exec=\"%1/bin/%2\"%3").arg(kPrefix, binary, arguments)),
                 qPrintable(lines.join('\n')));
        const QStringList icons = lines.filter(QRegularExpression(QStringLiteral("^Icon=")));
        QCOMPARE(icons.size(), 1);
        for (const QString& size : iconSizes())
            QVERIFY(QFile::exists(icon(icons[0].mid(5), size)));
        QVERIFY(QFile::exists(scalableIcon(icons[0].mid(5))));

        const Run metainfoValid = run(QStringLiteral("appstreamcli"), {"validate", "--no-net", metainfo(name)});
        QVERIFY2(metainfoValid.code == 0, qPrintable(metainfoValid.output));
        QCOMPARE(xmlText(metainfo(name), QStringLiteral("id")), desktopId(name));
        QCOMPARE(xmlText(metainfo(name), QStringLiteral("launchable"), QStringLiteral("desktop-id")),
                 QFileInfo(entry).fileName());
        QCOMPARE(xmlText(metainfo(name), QStringLiteral("binary")), binary);
    }

    // Site projects as a file type: its definition is well formed; a user's
    // install (straight into a prefix) refreshes the desktop's look-ups, so a
    // file manager (here GIO, which the common ones use) takes a *.qpj, in
    // either case, for a project with the program's icon and opens it with
    // Quillomatic, which says it opens the type.
    void projectFileType() {
        for (const char* tool : {"xmllint", "gio", "update-mime-database", "update-desktop-database"})
            OLV_REQUIRE_INSTALLED(have(QLatin1String(tool)),
                                  qPrintable(QStringLiteral("%1 is missing").arg(QLatin1String(tool))));
        const QString type = QStringLiteral("application/x-quillomatic-project");
        const QString definition =
            QStringLiteral("%1/%2/mime/packages/%3.xml").arg(root_, kShare, desktopId(QStringLiteral("Quillomatic")));
        const Run wellFormed = run(QStringLiteral("xmllint"), {"--noout", definition});
        QVERIFY2(wellFormed.code == 0, qPrintable(wellFormed.output));
        QVERIFY(QString::fromUtf8(testsupport::readFile(desktopEntry(QStringLiteral("Quillomatic"))))
                    .contains(QRegularExpression(QStringLiteral("\nMimeType=([^\n]*;)?%1;").arg(type))));

        QTemporaryDir user;
        const QString prefix = user.filePath(QStringLiteral("local"));
        const Run installed = install(prefix, QString());
        QVERIFY2(installed.code == 0, why(installed));
        const QProcessEnvironment env = desktopOf(prefix, user.path());
        for (const QString& file : {QStringLiteral("Shop.qpj"), QStringLiteral("SHOP.QPJ")}) {
            testsupport::writeFile(user.filePath(file), "[Main Directory]\r\nDirectory=/tmp\r\n");
            const Run info = run(QStringLiteral("gio"), {"info", "-a", "standard::content-type,standard::icon",
                                                         user.filePath(file)}, env);
            QVERIFY2(info.output.contains(QStringLiteral("standard::content-type: ") + type), qPrintable(info.output));
            QVERIFY2(info.output.contains(QStringLiteral("standard::icon: quillomatic,")), qPrintable(info.output));
        }
        const Run opener = run(QStringLiteral("gio"), {"mime", type}, env);
        QVERIFY2(opener.output.section(QLatin1Char('\n'), 0, 0).endsWith(
                     QStringLiteral(": %1.desktop").arg(desktopId(QStringLiteral("Quillomatic")))),
                 qPrintable(opener.output));
    }

    // An install writes nothing into the build folder but CMake's own
    // manifest: whatever an install run as root wrote there would be root's,
    // and the build's owner locked out of it.
    void nothingWrittenIntoTheBuild() {
        QTemporaryDir user;
        const QString probe = user.filePath(QStringLiteral("probe"));
        testsupport::writeFile(probe, "");
        const QDateTime start = QFileInfo(probe).lastModified();
        const Run installed = install(user.filePath(QStringLiteral("local")));
        QVERIFY2(installed.code == 0, why(installed));
        // Where the other suites, running meanwhile, write.
        const QRegularExpression theirs(
            QStringLiteral("^(test-home|Testing|tests|bench|fuzz)/|^install_manifest[^/]*\\.txt$"));
        QStringList written;
        QDirIterator it(kBuild, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString relative = QDir(kBuild).relativeFilePath(it.next());
            if (!relative.contains(theirs) && it.fileInfo().lastModified() > start)
                written << relative;
        }
        QVERIFY2(written.isEmpty(), qPrintable(written.join(QLatin1Char('\n'))));
    }

    // Installed under a umask that keeps others out (027), every folder and
    // file the install made, look-up files too, is everyone's to read.
    void readableWhateverTheUmask() {
        QTemporaryDir user;
        const QString prefix = user.filePath(QStringLiteral("local"));
        const mode_t mask = ::umask(027);
        const Run installed = install(prefix);
        ::umask(mask);
        QVERIFY2(installed.code == 0, why(installed));
        QStringList closed;
        QDirIterator it(prefix, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QFileInfo entry(it.next());
            const QFileDevice::Permissions open = entry.isDir() ? QFileDevice::ReadOther | QFileDevice::ExeOther
                                                                : QFileDevice::Permissions(QFileDevice::ReadOther);
            if ((entry.permissions() & open) != open)
                closed << QDir(prefix).relativeFilePath(entry.filePath());
        }
        QVERIFY(!listing(prefix).isEmpty());
        QVERIFY2(closed.isEmpty(), qPrintable(closed.join(QLatin1Char('\n'))));
    }

    // A relative prefix is taken from the folder the install runs in: the
    // desktop entry's Exec line names the program by its whole path.
    void relativePrefix() {
        QTemporaryDir place;
        const Run installed = install(QStringLiteral("rel/pfx"), QString(), place.path());
        QVERIFY2(installed.code == 0, why(installed));
        const QString prefix = canonical(place.path()) + QStringLiteral("/rel/pfx");
        const QString entry = QStringLiteral("%1/%2/applications/%3.desktop")
                                  .arg(prefix, kShare, desktopId(QStringLiteral("Quillomatic")));
        const QStringList lines = QString::fromUtf8(testsupport::readFile(entry)).split(QLatin1Char('\n'));
        QVERIFY2(lines.contains(QStringLiteral("Exec=%1/" OLV_INSTALL_BINDIR "/quillomatic %f").arg(prefix)),
                 qPrintable(lines.join('\n')));
    }

    // Each route of removal removes the last install straight into a prefix
    // and leaves the prefix as it was: into a prefix that was not there; into
    // one where another program's file type and menu entry were, whose
    // look-up files it makes again without the kit's, byte for byte as they
    // were, so that the desktop (GIO, xdg-mime) sees what it saw before the
    // install; and after a second install into another prefix, each removed
    // in turn, the last first.
    void uninstallLeavesThePrefixAsItWas_data() {
        QTest::addColumn<QString>("route");
        QTest::addColumn<bool>("others");
        QTest::addColumn<bool>("second");
        QTest::newRow("prefix made by the install") << kRoutes[0] << false << false;
        for (const QString& route : kRoutes)
            QTest::newRow(qPrintable(QStringLiteral("prefix with another program's look-ups, by ") + route))
                << route << true << false;
        QTest::newRow("second install into another prefix") << kRoutes[0] << false << true;
    }
    void uninstallLeavesThePrefixAsItWas() {
        QFETCH(QString, route);
        QFETCH(bool, others);
        QFETCH(bool, second);
        for (const char* tool : {"update-mime-database", "update-desktop-database", "gio", "xdg-mime"})
            OLV_REQUIRE_INSTALLED(have(QLatin1String(tool)),
                                  qPrintable(QStringLiteral("%1 is missing").arg(QLatin1String(tool))));
        QTemporaryDir user;
        const QString prefix = user.filePath(QStringLiteral("local"));
        const QString home = user.filePath(QStringLiteral("home"));
        QVERIFY(QDir().mkpath(home));
        if (others) {
            addOtherProgram(prefix);
            if (QTest::currentTestFailed())
                return;
        }
        const QStringList before = contents(prefix);
        const QStringList seen = desktopView(prefix, home);
        QVERIFY2(seen.filter(QStringLiteral(OLV_DESKTOP_ID_ROOT)).isEmpty(), qPrintable(seen.join('\n')));
        const QString record = prefix + QStringLiteral("/" OLV_INSTALL_RECORD);
        Run done = install(prefix);
        QVERIFY2(done.code == 0, why(done));
        QVERIFY(QFile::exists(record));
        QVERIFY(contents(prefix) != before);
        const QStringList installed = desktopView(prefix, home);
        QVERIFY2(installed.contains(QStringLiteral("Shop.qpj: application/x-quillomatic-project"))
                     && installed.contains(QStringLiteral("application/x-quillomatic-project opens with: %1.desktop")
                                               .arg(desktopId(QStringLiteral("Quillomatic")))),
                 qPrintable(installed.join('\n')));

        if (second) {
            // Into a folder that the install makes too: it stays, outside the
            // prefix.
            const QString above = user.filePath(QStringLiteral("more"));
            const QString other = above + QStringLiteral("/other");
            done = install(other);
            QVERIFY2(done.code == 0, why(done));
            done = removeBy(route, other);
            QVERIFY2(done.code == 0, why(done));
            QVERIFY2(!QFileInfo::exists(other), qPrintable(listing(other).join('\n')));
            QVERIFY(QFileInfo(above).isDir());
            QVERIFY(QFile::exists(record));
        }
        done = removeBy(route, prefix);
        QVERIFY2(done.code == 0 && done.output.contains(QStringLiteral("Removed the kit from ")), why(done));
        QCOMPARE(contents(prefix), before);
        QCOMPARE(QFileInfo::exists(prefix), others);
        QCOMPARE(desktopView(prefix, home), seen);
    }

    // A refresh of the desktop's look-ups that cannot be done (here the
    // tools fail) is said with the command to run once it can: by the
    // install, which still installs, and by the removal, which removes the
    // kit and then fails, as the look-ups still name it. Run, those commands
    // leave the desktop as it was before the install.
    void refreshThatCannotBeDone() {
        QTemporaryDir user;
        const QString prefix = user.filePath(QStringLiteral("local"));
        const QString home = user.filePath(QStringLiteral("home"));
        QVERIFY(QDir().mkpath(home));
        addOtherProgram(prefix);
        if (QTest::currentTestFailed())
            return;
        const QStringList before = contents(prefix);
        const QStringList seen = desktopView(prefix, home);
        const QString tools = user.filePath(QStringLiteral("failing"));
        QVERIFY(QDir().mkpath(tools));
        for (const char* tool : {"update-mime-database", "update-desktop-database"}) {
            const QString path = tools + QLatin1Char('/') + QLatin1String(tool);
            testsupport::writeFile(path, "#!/bin/sh\nexit 3\n");
            QVERIFY(QFile::setPermissions(path, QFile::permissions(path) | QFile::ExeOwner | QFile::ExeOther));
        }
        QProcessEnvironment failing = QProcessEnvironment::systemEnvironment();
        failing.insert(QStringLiteral("PATH"), tools + QLatin1Char(':') + failing.value(QStringLiteral("PATH")));
        const QString share = prefix + QStringLiteral("/" OLV_INSTALL_DATADIR);
        const QStringList commands{QStringLiteral("update-mime-database %1/mime").arg(share),
                                   QStringLiteral("update-desktop-database -q %1/applications").arg(share)};
        // CMake folds a message's lines at blanks.
        auto says = [&](const Run& done) {
            for (const QString& command : commands)
                if (!done.output.simplified().contains(command + QStringLiteral(": failed (exit status 3)")))
                    return false;
            return true;
        };

        Run done = runAs(::geteuid(), QStringLiteral(OLV_CMAKE_COMMAND),
                         {"--install", kBuild, "--prefix", prefix, "--component", OLV_INSTALL_COMPONENT}, failing);
        QVERIFY2(done.code == 0 && done.output.contains(QStringLiteral("Warning")) && says(done), why(done));
        // Unrefreshed, the file types do not know a site project yet.
        QCOMPARE(desktopView(prefix, home).first(), seen.first());
        done = install(prefix);
        QVERIFY2(done.code == 0, why(done));
        QVERIFY(desktopView(prefix, home) != seen);

        done = uninstallPrefix(prefix, ::geteuid(), failing);
        QVERIFY2(done.code != 0 && says(done) && !done.output.contains(QStringLiteral("Removed the kit")), why(done));
        QVERIFY(!QFileInfo::exists(prefix + QStringLiteral("/" OLV_INSTALL_BINDIR "/quillomatic")));
        QVERIFY(!QFileInfo::exists(prefix + QStringLiteral("/" OLV_INSTALL_RECORD)));
        QVERIFY(desktopView(prefix, home) != seen);
        for (const QString& command : commands) {
            const Run refreshed = run(QStringLiteral("sh"), {"-c", command});
            QVERIFY2(refreshed.code == 0, qPrintable(refreshed.output));
        }
        // The kit's type folder, which the removal would have taken once
        // emptied by the refresh, stays behind empty.
        const QRegularExpression file(QStringLiteral(" [0-9a-f]{64}$"));
        QCOMPARE(contents(prefix).filter(file), before.filter(file));
        QCOMPARE(desktopView(prefix, home), seen);
    }

    // A prefix whose path holds what a pattern or a CMake list reads as its
    // own (brackets, paired or not, a star, a question mark), or letters
    // beyond ASCII: the removal takes what the install put there and nothing
    // else. A file the user put into a folder the install made keeps that
    // folder, which the removal names; a file beside the prefix stays.
    void removalKeepsTheUsersFiles_data() {
        QTest::addColumn<QString>("folder");
        QTest::newRow("brackets, star and question mark") << QStringLiteral("apps [beta] *?");
        QTest::newRow("an opening bracket alone") << QStringLiteral("apps [beta");
        QTest::newRow("a closing bracket alone") << QStringLiteral("apps beta]");
        QTest::newRow("letters beyond ASCII") << QStringLiteral("Programme für Übungen");
    }
    void removalKeepsTheUsersFiles() {
        QFETCH(QString, folder);
        QTemporaryDir user;
        const QString outer = user.filePath(folder);
        QVERIFY(QDir().mkpath(outer));
        testsupport::writeFile(outer + QStringLiteral("/notes.txt"), "beside the prefix\n");
        const QString prefix = outer + QStringLiteral("/kit");
        Run done = install(prefix);
        QVERIFY2(done.code == 0, why(done));
        const QString applications = QStringLiteral("kit/%1/applications").arg(kShare);
        testsupport::writeFile(outer + QLatin1Char('/') + applications + QStringLiteral("/notes.txt"), "the user's own\n");
        done = uninstall();
        QVERIFY2(done.code == 0, why(done));
        QStringList left{QStringLiteral("kit"), QStringLiteral("kit/") + kShare, applications,
                         applications + QStringLiteral("/notes.txt"), QStringLiteral("notes.txt")};
        left.sort();
        QCOMPARE(listing(outer), left);
        QVERIFY2(done.output.contains(QStringLiteral("  %1/%2\n").arg(outer, applications)), qPrintable(done.output));
    }

    // A record is acted on only where all it names lies inside the prefix it
    // was written for, ".." and links resolved: else nothing is removed, the
    // removal fails naming what is wrong, and what lies outside stays. Each
    // line is added to the record of an install into the prefix %1; %2 is a
    // folder beside it, %3 the checksum of %2/passwd, a copy of /etc/passwd.
    void recordsNamingWhatLiesOutside_data() {
        QTest::addColumn<QString>("line");
        QTest::newRow("a file outside the prefix") << QStringLiteral("file %3 %2/passwd");
        QTest::newRow("a folder outside the prefix") << QStringLiteral("folder %2/empty");
        QTest::newRow("a look-up folder out through .. under share/mime")
            << QStringLiteral("cache %1/" OLV_INSTALL_DATADIR "/mime/../../../outside");
        QTest::newRow("a file through a link out of the prefix")
            << QStringLiteral("file %3 %1/" OLV_INSTALL_DATADIR "/mime/out/passwd");
    }
    void recordsNamingWhatLiesOutside() {
        QFETCH(QString, line);
        QTemporaryDir user;
        const QString outside = user.filePath(QStringLiteral("outside"));
        QVERIFY(QDir().mkpath(outside + QStringLiteral("/empty")));
        QVERIFY(QDir().mkpath(outside + QStringLiteral("/tree/deep")));
        testsupport::writeFile(outside + QStringLiteral("/tree/deep/page.html"), "<p>mine</p>\n");
        QVERIFY(QFile::copy(QStringLiteral("/etc/passwd"), outside + QStringLiteral("/passwd")));
        const QString prefix = user.filePath(QStringLiteral("kit"));
        Run done = install(prefix);
        QVERIFY2(done.code == 0, why(done));
        QVERIFY(QFile::link(outside, prefix + QLatin1Char('/') + kShare + QStringLiteral("/mime/out")));
        const QString record = prefix + QStringLiteral("/" OLV_INSTALL_RECORD);
        const QString sum = QString::fromLatin1(
            QCryptographicHash::hash(testsupport::readFile(outside + QStringLiteral("/passwd")), QCryptographicHash::Sha256)
                .toHex());
        line.replace(QStringLiteral("%1"), prefix).replace(QStringLiteral("%2"), outside).replace(QStringLiteral("%3"), sum);
        testsupport::writeFile(record, testsupport::readFile(record) + line.toUtf8() + '\n');
        const QStringList before = listing(user.path());

        done = uninstall();
        QVERIFY2(done.code != 0 && done.output.contains(QStringLiteral("Nothing removed"))
                     && done.output.contains(line.section(QLatin1Char(' '), -1)),
                 qPrintable(done.output));
        QCOMPARE(listing(user.path()), before);
        QVERIFY(testsupport::readFile(manifest()).contains(record.toUtf8()));
    }

    // A record is acted on only where an install into the prefix it names
    // puts it. Each row changes the record of an install into %1/<installed>
    // (%1 the user's folder) whose prefix line it sets to "prefix"; a file
    // outside the install, %1/etc/x, is named with its right checksum; with
    // "elsewhere", the build's manifest is one line naming a copy of that
    // record at %1/elsewhere/lib/quillomatic/install-record.txt. An install
    // into %1/lib puts its record where a multiarch library folder of %1
    // would be, were "lib" taken for one.
    void recordWhereNoInstallPutsIt_data() {
        QTest::addColumn<QString>("installed");
        QTest::addColumn<QString>("prefix");
        QTest::addColumn<bool>("elsewhere");
        QTest::newRow("its prefix changed to the folder above") << QStringLiteral("p") << QStringLiteral("%1") << false;
        QTest::newRow("its prefix changed to /") << QStringLiteral("p") << QStringLiteral("/") << false;
        QTest::newRow("a one-line manifest naming a record elsewhere")
            << QStringLiteral("p") << QStringLiteral("%1/p") << true;
        QTest::newRow("a prefix named lib, changed to the folder above")
            << QStringLiteral("lib") << QStringLiteral("%1") << false;
    }
    void recordWhereNoInstallPutsIt() {
        QFETCH(QString, installed);
        QFETCH(QString, prefix);
        QFETCH(bool, elsewhere);
        QTemporaryDir user;
        const QString folder = user.path();
        const QString into = folder + QLatin1Char('/') + installed;
        Run done = install(into);
        QVERIFY2(done.code == 0, why(done));
        const QString outside = folder + QStringLiteral("/etc/x");
        QVERIFY(QDir().mkpath(folder + QStringLiteral("/etc")));
        QVERIFY(QFile::copy(QStringLiteral("/etc/passwd"), outside));
        QString record = into + QStringLiteral("/" OLV_INSTALL_RECORD);
        QString text = QString::fromUtf8(testsupport::readFile(record));
        text.replace(QRegularExpression(QStringLiteral("\nprefix [^\n]*\n")),
                     QStringLiteral("\nprefix ") + QString(prefix).replace(QStringLiteral("%1"), folder) + '\n');
        text += QStringLiteral("file %1 %2\n").arg(checksum(outside), outside);
        if (elsewhere) {
            record = folder + QStringLiteral("/elsewhere/" OLV_INSTALL_RECORD);
            QVERIFY(QDir().mkpath(QFileInfo(record).path()));
            testsupport::writeFile(manifest(), record.toUtf8() + '\n');
        }
        testsupport::writeFile(record, text.toUtf8());
        const QStringList before = listing(folder);

        done = uninstall();
        QVERIFY2(done.code != 0 && done.output.contains(QStringLiteral("Nothing removed"))
                     && done.output.contains(QStringLiteral("does not lie where an install")),
                 qPrintable(done.output));
        QCOMPARE(listing(folder), before);
        // Named by its prefix: the changed record is refused as well; the
        // install's own, where the copy elsewhere left it, is removed alone.
        done = uninstallPrefix(into);
        if (elsewhere) {
            QVERIFY2(done.code == 0, why(done));
            QVERIFY(!QFileInfo::exists(into));
            QVERIFY(QFileInfo::exists(record));
        } else {
            QVERIFY2(done.code != 0 && done.output.contains(QStringLiteral("does not lie where an install")),
                     qPrintable(done.output));
            QCOMPARE(listing(folder), before);
        }
        QCOMPARE(checksum(outside), checksum(QStringLiteral("/etc/passwd")));
        QFile::remove(manifest());
    }

    // Without the build's manifest (the build folder deleted, or the kit
    // built again in a fresh clone), the removal that names the prefix
    // reads the record the install put there; a prefix written with a
    // trailing slash is the same prefix, and one that holds no install is
    // said to.
    void removalByPrefix() {
        QTemporaryDir user;
        const QString prefix = user.filePath(QStringLiteral("kit"));
        Run done = install(prefix);
        QVERIFY2(done.code == 0, why(done));
        QVERIFY(QFile::remove(manifest()));
        done = uninstall();
        QVERIFY2(done.code != 0 && done.output.contains(QStringLiteral("No install of the kit to remove"))
                     && done.output.contains(QStringLiteral("-DOLV_PREFIX=")),
                 qPrintable(done.output));
        QVERIFY(QFileInfo::exists(prefix + QStringLiteral("/" OLV_INSTALL_BINDIR "/quillomatic")));

        done = uninstallPrefix(prefix + QLatin1Char('/'));
        QVERIFY2(done.code == 0 && done.output.contains(QStringLiteral("Removed the kit from ") + prefix), why(done));
        QVERIFY2(!QFileInfo::exists(prefix), qPrintable(listing(prefix).join('\n')));
        QVERIFY(QDir().mkpath(prefix));
        done = uninstallPrefix(prefix);
        QVERIFY2(done.code != 0 && done.output.contains(QStringLiteral("No install of the kit to remove")), why(done));
    }

    // A record of the first format (no checksums; folders made above the
    // prefix recorded too; the type folders without the files in them) is
    // not acted on: the removal asks for the install again, and the removal
    // after that leaves nothing of the kit in the prefix. The folders above
    // it stay, as a removal acts inside its prefix alone.
    void earlierFormatRecord() {
        QTemporaryDir user;
        const QString above = user.filePath(QStringLiteral("a"));
        const QString prefix = above + QStringLiteral("/b/kit");
        Run done = install(prefix);
        QVERIFY2(done.code == 0, why(done));
        const QString record = prefix + QStringLiteral("/" OLV_INSTALL_RECORD);
        const QString mime = prefix + QLatin1Char('/') + kShare + QStringLiteral("/mime/");
        QString old;
        for (const QString& line : QString::fromUtf8(testsupport::readFile(record)).split(QLatin1Char('\n'))) {
            if (line.startsWith(QLatin1String("format ")))
                continue;
            if (line.startsWith(QLatin1String("file ")))
                old += QStringLiteral("file ") + line.section(QLatin1Char(' '), 2) + QLatin1Char('\n');
            else if (line.startsWith(QLatin1String("cache ")) && line.startsWith(QStringLiteral("cache ") + mime)
                     && line.mid(6 + mime.size()).contains(QLatin1Char('/')))
                continue; // a file inside a type folder
            else if (line.startsWith(QLatin1String("folder ")) && line.endsWith(QLatin1String("/kit")))
                old += QStringLiteral("folder %1\nfolder %1/b\n").arg(above) + line + QLatin1Char('\n');
            else if (!line.isEmpty())
                old += line + QLatin1Char('\n');
        }
        QVERIFY2(old.contains(QStringLiteral("folder ") + above + QLatin1Char('\n')), qPrintable(old));
        testsupport::writeFile(record, old.toUtf8());
        const QStringList installed = listing(prefix);

        done = uninstall();
        // CMake folds a message's lines at blanks.
        QVERIFY2(done.code != 0
                     && done.output.simplified().contains(
                         QStringLiteral("Install the kit into %1 again, then remove it").arg(prefix)),
                 qPrintable(done.output));
        QCOMPARE(listing(prefix), installed);
        done = install(prefix);
        QVERIFY2(done.code == 0, why(done));
        done = uninstall();
        QVERIFY2(done.code == 0, why(done));
        QCOMPARE(listing(user.path()), (QStringList{QStringLiteral("a"), QStringLiteral("a/b")}));
    }

    // What lies at the record's place before an install, in a prefix that
    // another user may write into (a link they put there to a file that only
    // its owner reads; a named pipe), is replaced by the record, never
    // followed, opened or shown; a folder there is kept as it is, and the
    // install fails, saying so. The install is then removed as any other.
    void whatLiesAtTheRecordsPlace_data() {
        QTest::addColumn<QString>("what");
        QTest::newRow("a link to another's file") << QStringLiteral("link");
        QTest::newRow("a named pipe") << QStringLiteral("pipe");
        QTest::newRow("a folder") << QStringLiteral("folder");
    }
    void whatLiesAtTheRecordsPlace() {
        QFETCH(QString, what);
        QTemporaryDir user;
        const QString prefix = user.filePath(QStringLiteral("kit"));
        const QString record = prefix + QStringLiteral("/" OLV_INSTALL_RECORD);
        const QByteArray folder = QFile::encodeName(QFileInfo(record).path());
        QVERIFY(QDir().mkpath(QFileInfo(record).path()));
        const QString secret = user.filePath(QStringLiteral("private/secret"));
        QVERIFY(QDir().mkpath(QFileInfo(secret).path()));
        const QByteArray text = "the first line of a private file\n";
        testsupport::writeFile(secret, text);
        const QFile::Permissions closed = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser;
        QVERIFY(QFile::setPermissions(secret, closed));
        if (what == QLatin1String("link")) {
            QVERIFY(QFile::link(secret, record));
        } else if (what == QLatin1String("pipe")) {
            QCOMPARE(::mkfifo(QFile::encodeName(record).constData(), 0644), 0);
        } else {
            QVERIFY(QDir().mkpath(record));
            testsupport::writeFile(record + QStringLiteral("/notes.txt"), "mine\n");
        }
        // Root installs into the other user's folder, through their link.
        if (::geteuid() == 0) {
            QCOMPARE(::chown(folder.constData(), kOwner, kOwner), 0);
            QCOMPARE(::lchown(QFile::encodeName(record).constData(), kOwner, kOwner), 0);
        }

        Run done = install(prefix);
        QCOMPARE(testsupport::readFile(secret), text);
        QCOMPARE(QFile::permissions(secret), closed);
        QVERIFY2(!done.output.contains(QStringLiteral("private file")), qPrintable(done.output));
        if (what == QLatin1String("folder")) {
            QVERIFY2(done.code != 0
                         && done.output.simplified().contains(QStringLiteral("record could not be written at ") + record),
                     why(done));
            QCOMPARE(testsupport::readFile(record + QStringLiteral("/notes.txt")), QByteArray("mine\n"));
            return;
        }
        QVERIFY2(done.code == 0, why(done));
        const QFileInfo written(record);
        QVERIFY(written.isFile() && !written.isSymLink());
        QCOMPARE(written.permissions() & (QFile::ReadOther | QFile::WriteOther), QFile::ReadOther);
        QVERIFY(testsupport::readFile(record).startsWith("# What the install of the kit"));
        done = uninstall();
        QVERIFY2(done.code == 0, why(done));
        QCOMPARE(listing(prefix), (QStringList{QStringLiteral(OLV_SOUND_MODULE_INSTALL_DIR).section('/', 0, 0),
                                               QStringLiteral(OLV_SOUND_MODULE_INSTALL_DIR)}));
    }

    // Named pipes where the kit reads hold nothing up. A desktop entry that
    // is one: the refresh of the programs' look-up is not run, and the
    // install and the removal say so (the removal failing, as that look-up
    // still names the kit). The record of the install before, and a build's
    // manifest: the removal reads neither.
    void namedPipesHoldNothingUp() {
        QTemporaryDir user;
        const QString prefix = user.filePath(QStringLiteral("kit"));
        const QString entry = prefix + QStringLiteral("/" OLV_INSTALL_DATADIR "/applications/other.desktop");
        QVERIFY(QDir().mkpath(QFileInfo(entry).path()));
        QCOMPARE(::mkfifo(QFile::encodeName(entry).constData(), 0644), 0);
        Run done = install(prefix);
        QVERIFY2(done.code == 0 && done.output.contains(QStringLiteral("Warning"))
                     && done.output.simplified().contains(QStringLiteral("no plain file: ") + entry),
                 why(done));
        done = uninstall();
        QVERIFY2(done.code > 0 && done.output.simplified().contains(QStringLiteral("no plain file: ") + entry), why(done));
        QVERIFY(!QFileInfo::exists(prefix + QStringLiteral("/" OLV_INSTALL_BINDIR)));

        const QString first = user.filePath(QStringLiteral("first"));
        const QString second = user.filePath(QStringLiteral("second"));
        for (const QString& into : {first, second}) {
            done = install(into);
            QVERIFY2(done.code == 0, why(done));
        }
        const QByteArray record = QFile::encodeName(first + QStringLiteral("/" OLV_INSTALL_RECORD));
        QCOMPARE(::unlink(record.constData()), 0);
        QCOMPARE(::mkfifo(record.constData(), 0644), 0);
        done = uninstallAsRoot();
        QVERIFY2(done.code == 0, why(done));
        QVERIFY(!QFileInfo::exists(second));

        // A build folder of its own (the kit's install steps in a small
        // project), which a pipe left by a failed run would not stop.
        const QString build = user.filePath(QStringLiteral("build"));
        const Run configured = configureLibraryProject(build, second, QStringLiteral("lib"));
        QVERIFY2(configured.code == 0, qPrintable(configured.output));
        done = run(QStringLiteral(OLV_CMAKE_COMMAND), {"--install", build, "--prefix", second});
        QVERIFY2(done.code == 0, why(done));
        const QByteArray listed = QFile::encodeName(build + QStringLiteral("/install_manifest.txt"));
        QCOMPARE(::unlink(listed.constData()), 0);
        QCOMPARE(::mkfifo(listed.constData(), 0644), 0);
        done = uninstallAsRoot(build);
        QVERIFY2(done.code > 0 && done.output.contains(QStringLiteral("No install of the kit to remove")), why(done));
        QVERIFY(QFileInfo::exists(second));
        done = uninstallPrefix(second);
        QVERIFY2(done.code == 0, why(done));
    }

    // A named pipe put in a kit's file's place is kept and named at once,
    // never read; the rest of the kit goes.
    void pipeInPlaceOfAFile() {
        QTemporaryDir user;
        const QString prefix = user.filePath(QStringLiteral("kit"));
        Run done = install(prefix);
        QVERIFY2(done.code == 0, why(done));
        const QString tovrix = prefix + QStringLiteral("/" OLV_INSTALL_BINDIR "/tovrix");
        QVERIFY(QFile::remove(tovrix));
        QCOMPARE(::mkfifo(QFile::encodeName(tovrix).constData(), 0644), 0);
        // Read, the pipe would hold the removal until its checksum's time
        // bound, and then refuse everything as unreadable.
        done = uninstall();
        QVERIFY2(done.code == 0 && done.output.contains(QStringLiteral("  %1\n").arg(tovrix))
                     && !done.output.contains(QStringLiteral("cannot read")),
                 why(done));
        QCOMPARE(listing(prefix), (QStringList{QStringLiteral(OLV_INSTALL_BINDIR),
                                               QStringLiteral(OLV_INSTALL_BINDIR "/tovrix")}));
    }

    // A prefix on a file system mounted read-only: nothing removed, and said
    // as such (not as a user's rights); mounted for writing again, it goes.
    void readOnlyFileSystem() {
        if (::geteuid() != 0)
            QSKIP("Mounting a folder read-only needs root");
        QTemporaryDir user;
        const QString prefix = user.filePath(QStringLiteral("kit"));
        Run done = install(prefix);
        QVERIFY2(done.code == 0, why(done));
        if (run(QStringLiteral("mount"), {"--bind", prefix, prefix}).code != 0)
            QSKIP("This machine lets no folder be mounted here");
        const auto unmount = qScopeGuard([&] { run(QStringLiteral("umount"), {prefix}); });
        const Run remount = run(QStringLiteral("mount"), {"-o", "remount,bind,ro", prefix});
        QVERIFY2(remount.code == 0, qPrintable(remount.output));
        const QStringList installed = listing(prefix);

        done = uninstall();
        QVERIFY2(done.code != 0 && done.output.contains(QStringLiteral("read-only"))
                     && !done.output.contains(QStringLiteral("may not change")),
                 qPrintable(done.output));
        QCOMPARE(listing(prefix), installed);
        QCOMPARE(run(QStringLiteral("umount"), {prefix}).code, 0);
        done = uninstall();
        QVERIFY2(done.code == 0, why(done));
        QVERIFY2(!QFileInfo::exists(prefix), qPrintable(listing(prefix).join('\n')));
    }

    // A prefix reached through a link is one prefix, whichever of its two
    // names an install or the removal gives it: installed through each name
    // in turn ("installs"), the removal through the build's manifest, or
    // naming the link or the folder it leads to, leaves the folder empty.
    void linkedPrefix_data() {
        QTest::addColumn<QStringList>("installs");
        QTest::addColumn<QString>("named");
        QTest::newRow("through the link, named by its folder") << QStringList{"link"} << QStringLiteral("real");
        QTest::newRow("through its folder, named by the link") << QStringList{"real"} << QStringLiteral("link");
        QTest::newRow("through its folder then the link, by the build")
            << QStringList{"real", "link"} << QString();
        QTest::newRow("through the link then its folder, named by the link")
            << QStringList{"link", "real"} << QStringLiteral("link");
    }
    void linkedPrefix() {
        QFETCH(QStringList, installs);
        QFETCH(QString, named);
        QTemporaryDir user;
        QVERIFY(QDir(user.path()).mkdir(QStringLiteral("real")));
        QVERIFY(QFile::link(QStringLiteral("real"), user.filePath(QStringLiteral("link"))));
        Run done;
        for (const QString& name : installs) {
            done = install(user.filePath(name));
            QVERIFY2(done.code == 0 && !done.output.contains(QStringLiteral("Not carried on")), why(done));
        }
        QVERIFY(QFile::exists(user.filePath(QStringLiteral("real/" OLV_INSTALL_RECORD))));

        done = named.isEmpty() ? uninstall() : uninstallPrefix(user.filePath(named));
        QVERIFY2(done.code == 0, why(done));
        QCOMPARE(listing(user.path()), (QStringList{QStringLiteral("link"), QStringLiteral("real")}));
    }

    // A prefix that is a link, led to another folder between two builds'
    // installs through it: each build's removal removes the install that it
    // made, where it made it, and leaves the other's alone. The second build
    // is this one with the first one's manifest put aside, as a build folder
    // of its own would keep it.
    void linkLedElsewhereBetweenInstalls() {
        QTemporaryDir user;
        const QString link = user.filePath(QStringLiteral("kit"));
        const QString first = user.filePath(QStringLiteral("real1"));
        const QString second = user.filePath(QStringLiteral("real2"));
        QVERIFY(QDir().mkpath(first) && QDir().mkpath(second));
        QVERIFY(QFile::link(QStringLiteral("real1"), link));
        Run done = install(link);
        QVERIFY2(done.code == 0, why(done));
        const QByteArray firstBuild = testsupport::readFile(manifest());
        QVERIFY(QFile::remove(link) && QFile::link(QStringLiteral("real2"), link));
        done = install(link);
        QVERIFY2(done.code == 0, why(done));
        const QByteArray secondBuild = testsupport::readFile(manifest());
        const QStringList theirs = contents(second);

        testsupport::writeFile(manifest(), firstBuild);
        done = uninstall();
        QVERIFY2(done.code == 0, why(done));
        QCOMPARE(listing(first), QStringList());
        QCOMPARE(contents(second), theirs);
        testsupport::writeFile(manifest(), secondBuild);
        done = uninstall();
        QVERIFY2(done.code == 0, why(done));
        QCOMPARE(listing(second), QStringList());
    }

    // Configured with a library folder other than lib, lib64 or multiarch
    // (any GNUInstallDirs takes: lib32, libx32, lib/amd64, one given whole
    // inside the prefix), the kit records the install in that folder, and
    // every route removes it; so they do an install recorded before the
    // record named its library folder. The kit's install steps run here in a
    // small project of their own configured with that folder
    // (tests/program/install/library), which spares building the programs
    // again. A library folder given whole outside the prefix is refused when
    // the build is configured. %1: the prefix.
    void anyLibraryFolder_data() {
        QTest::addColumn<QString>("library");
        QTest::addColumn<bool>("unnamed");
        QTest::newRow("lib32") << QStringLiteral("lib32") << false;
        QTest::newRow("libx32") << QStringLiteral("libx32") << false;
        QTest::newRow("lib/amd64") << QStringLiteral("lib/amd64") << false;
        QTest::newRow("given whole, inside the prefix") << QStringLiteral("%1/lib32") << false;
        QTest::newRow("given whole, outside the prefix") << QStringLiteral("/usr/lib/elsewhere") << false;
        QTest::newRow("lib, not named in the record") << QStringLiteral("lib") << true;
    }
    void anyLibraryFolder() {
        QFETCH(QString, library);
        QFETCH(bool, unnamed);
        QTemporaryDir user;
        const QString prefix = user.filePath(QStringLiteral("kit"));
        const QString build = user.filePath(QStringLiteral("build"));
        library.replace(QStringLiteral("%1"), prefix);
        const Run configured = configureLibraryProject(build, prefix, library);
        const QString relative = QDir(prefix).relativeFilePath(QDir(prefix).absoluteFilePath(library));
        if (relative.startsWith(QLatin1String(".."))) {
            QVERIFY2(configured.code != 0 && configured.output.simplified().contains(QStringLiteral("lies outside the prefix")),
                     qPrintable(configured.output));
            return;
        }
        QVERIFY2(configured.code == 0, qPrintable(configured.output));
        const QString record = prefix + QLatin1Char('/') + relative + QStringLiteral("/quillomatic/install-record.txt");
        for (const QString& route : kRoutes) {
            Run done = run(QStringLiteral(OLV_CMAKE_COMMAND), {"--install", build, "--prefix", prefix});
            QVERIFY2(done.code == 0, why(done));
            const QByteArray text = testsupport::readFile(record);
            const QByteArray named = "\nlibrary " + relative.toUtf8() + '\n';
            QVERIFY2(text.contains(named), text.constData());
            if (unnamed)
                testsupport::writeFile(record, QByteArray(text).replace(named, "\n"));
            done = removeBy(route, prefix, build);
            QVERIFY2(done.code == 0, why(done));
            QVERIFY2(!QFileInfo::exists(prefix), qPrintable(listing(prefix).join('\n')));
        }
    }

    // A prefix copied with its record (cp -a) and installed into: its removal
    // takes its own files alone, and the first prefix's go with the next.
    void copiedPrefix() {
        QTemporaryDir user;
        const QString first = user.filePath(QStringLiteral("first"));
        const QString copy = user.filePath(QStringLiteral("copy"));
        Run done = install(first);
        QVERIFY2(done.code == 0, why(done));
        const QStringList installed = listing(first);
        QCOMPARE(run(QStringLiteral("cp"), {"-a", first, copy}).code, 0);
        done = install(copy);
        QVERIFY2(done.code == 0, why(done));

        done = uninstall();
        QVERIFY2(done.code == 0, why(done));
        QCOMPARE(listing(first), installed);
        const QStringList left = filesUnder(copy);
        QVERIFY2(left.filter(QRegularExpression(QStringLiteral("^(bin|lib)/"))).isEmpty(), qPrintable(left.join('\n')));
        done = uninstall();
        QVERIFY2(done.code == 0, why(done));
        QVERIFY2(!QFileInfo::exists(first), qPrintable(listing(first).join('\n')));
    }

    // Files changed since the install (an administrator's edited menu entry,
    // a program replaced) are kept and named; the rest goes, and the menu's
    // look-up stays for the entry kept.
    void changedFilesAreKept() {
        QTemporaryDir user;
        const QString prefix = user.filePath(QStringLiteral("kit"));
        Run done = install(prefix);
        QVERIFY2(done.code == 0, why(done));
        const QString applications = kShare + QStringLiteral("/applications");
        const QString entry = QStringLiteral("%1/%2.desktop").arg(applications, desktopId(QStringLiteral("Quillomatic")));
        const QString tovrix = QStringLiteral(OLV_INSTALL_BINDIR "/tovrix");
        const QByteArray edited = testsupport::readFile(prefix + QLatin1Char('/') + entry) + "X-Edited-By=admin\n";
        testsupport::writeFile(prefix + QLatin1Char('/') + entry, edited);
        QVERIFY(QFile::remove(prefix + QLatin1Char('/') + tovrix));
        testsupport::writeFile(prefix + QLatin1Char('/') + tovrix, "#!/bin/sh\n");

        done = uninstall();
        QVERIFY2(done.code == 0, why(done));
        QStringList left{QStringLiteral(OLV_INSTALL_BINDIR), tovrix, kShare, applications, entry,
                         applications + QStringLiteral("/mimeinfo.cache")};
        left.sort();
        QCOMPARE(listing(prefix), left);
        QCOMPARE(testsupport::readFile(prefix + QLatin1Char('/') + entry), edited);
        QCOMPARE(testsupport::readFile(prefix + QLatin1Char('/') + tovrix), QByteArray("#!/bin/sh\n"));
        for (const QString& kept : {entry, tovrix})
            QVERIFY2(done.output.contains(QStringLiteral("  %1/%2\n").arg(prefix, kept)), qPrintable(done.output));
    }

    // A package staged (DESTDIR) from the same build after an install
    // straight into a prefix leaves that install removable.
    void stagingKeepsTheLastInstallRemovable() {
        QTemporaryDir user;
        const QString prefix = user.filePath(QStringLiteral("kit"));
        Run done = install(prefix);
        QVERIFY2(done.code == 0, why(done));
        const QString stage = user.filePath(QStringLiteral("stage"));
        done = install(kPrefix, stage);
        QVERIFY2(done.code == 0, why(done));
        done = uninstall();
        QVERIFY2(done.code == 0, why(done));
        QVERIFY2(!QFileInfo::exists(prefix), qPrintable(listing(prefix).join('\n')));
        QVERIFY(QFileInfo::exists(stage + kPrefix + QStringLiteral("/" OLV_INSTALL_BINDIR "/quillomatic")));
    }

    // A removal that cannot remove the files fails, names them, removes
    // nothing and keeps the record and the manifest; the removal by the one
    // who installed then removes it all. Running as root, which permissions
    // never stop, the removal that cannot is the build's owner's (another
    // user, by setpriv) removing root's install, which root then removes as
    // the README says; as any other user, it is their own with the program
    // folder made read-only.
    void removalThatCannotRemoveFails() {
        std::optional<LentBuild> lent;
        uid_t remover = ::geteuid();
        if (::geteuid() == 0) {
            OLV_REQUIRE_INSTALLED(have(QStringLiteral("setpriv")), "setpriv (util-linux) is missing");
            lent.emplace();
            if (!lent->ready())
                QSKIP("The build folder is out of another user's reach here");
            remover = kOwner;
        }
        QTemporaryDir user;
        QVERIFY(QFile::setPermissions(user.path(), QFile::permissions(user.path()) | QFile::ReadOther | QFile::ExeOther));
        const QString prefix = user.filePath(QStringLiteral("kit"));
        Run done = install(prefix);
        QVERIFY2(done.code == 0, why(done));
        const QString bin = prefix + QStringLiteral("/" OLV_INSTALL_BINDIR);
        const QByteArray folder = QFile::encodeName(bin);
        if (remover == ::geteuid())
            QCOMPARE(::chmod(folder.constData(), 0555), 0);
        const auto opened = qScopeGuard([&] { ::chmod(folder.constData(), 0755); });
        const QStringList installed = listing(prefix);
        const QString record = prefix + QStringLiteral("/" OLV_INSTALL_RECORD);

        done = uninstall(remover);
        QVERIFY2(done.code != 0 && done.output.contains(bin + QStringLiteral("/quillomatic\n"))
                     && done.output.contains(bin + QStringLiteral("/tovrix\n")),
                 qPrintable(done.output));
        QCOMPARE(listing(prefix), installed);
        QVERIFY(testsupport::readFile(manifest()).contains(record.toUtf8()));

        ::chmod(folder.constData(), 0755);
        done = lent ? uninstallAsRoot() : uninstall();
        QVERIFY2(done.code == 0, why(done));
        QVERIFY2(!QFileInfo::exists(prefix), qPrintable(listing(prefix).join('\n')));
    }

    // The README's order, the kit built by its owner and installed by root
    // (under umask 027), leaves the build folder its owner's: they install
    // it into their own prefix and remove that again, and once root has
    // removed its install, their removal still runs (and finds nothing).
    // Root's removal leaves the owner's install alone, named by its prefix
    // or by the build's manifest: their record is theirs to write.
    void rootsInstallLeavesTheBuildToItsOwner() {
        OLV_LEND_BUILD(lent);
        QFile::remove(manifest()); // the build's first install
        QTemporaryDir user;
        QVERIFY(QFile::setPermissions(user.path(), QFile::permissions(user.path()) | QFile::ReadOther | QFile::ExeOther));
        const QString system = user.filePath(QStringLiteral("local"));
        const mode_t mask = ::umask(027);
        Run done = install(system);
        ::umask(mask);
        QVERIFY2(done.code == 0, why(done));

        const QString home = user.filePath(QStringLiteral("owner"));
        QVERIFY(QDir().mkpath(home));
        QCOMPARE(::chown(QFile::encodeName(home).constData(), kOwner, kOwner), 0);
        const QString prefix = home + QStringLiteral("/pfx");
        done = install(prefix, QString(), QString(), kOwner);
        QVERIFY2(done.code == 0, why(done));
        const QStringList owners = listing(prefix);
        for (const Run& refused : {uninstallPrefix(prefix), uninstallAsRoot()}) {
            QVERIFY2(refused.code != 0 && refused.output.contains(QStringLiteral("Nothing removed"))
                         && refused.output.simplified().contains(QStringLiteral("root acts on the record of its own install alone")),
                     qPrintable(refused.output));
            QCOMPARE(listing(prefix), owners);
        }
        done = uninstall(kOwner);
        QVERIFY2(done.code == 0, why(done));
        QVERIFY2(!QFileInfo::exists(prefix), qPrintable(listing(prefix).join('\n')));

        done = uninstallAsRoot();
        QVERIFY2(done.code == 0, why(done));
        QVERIFY2(!QFileInfo::exists(system), qPrintable(listing(system).join('\n')));
        done = uninstall(kOwner);
        QVERIFY2(done.output.contains(QStringLiteral("No install of the kit to remove")), why(done));
    }

    // A prefix that CMake's install, its manifest and the record cannot hold
    // is refused before anything is installed, with the reason.
    void prefixesRefused_data() {
        QTest::addColumn<QString>("folder");
        QTest::newRow("a semicolon") << QStringLiteral("a;b");
        QTest::newRow("a backslash") << QStringLiteral("a\\b");
        QTest::newRow("a line break") << QStringLiteral("a\nb");
    }
    void prefixesRefused() {
        QFETCH(QString, folder);
        QTemporaryDir user;
        const Run done = install(user.filePath(folder) + QStringLiteral("/kit"));
        QVERIFY2(done.code != 0 && done.output.contains(QStringLiteral("Not installed"))
                     && done.output.contains(QStringLiteral("\";\"")),
                 why(done));
        QCOMPARE(listing(user.path()), QStringList());
    }

    // The installed Quillomatic, started from a folder outside the build
    // with a page on its command line, opens the page and starts its sound
    // player from where it was installed; its Internal FTP command starts
    // the installed Tovrix beside it. Each looks for its help under the
    // prefix's data folder. Tovrix, whose program folder is not the user's
    // (a system's, as /usr/bin), starts in the user's home folder.
    void installedProgramsRun() {
        QTemporaryDir place; // outside the build; private, as a runtime folder must be
        // The program folder made the system's: not this user's to write in
        // (nor, for root, to own).
        const QByteArray bin = QFile::encodeName(QFileInfo(program(QStringLiteral("tovrix"))).path());
        struct stat owner {};
        QCOMPARE(::stat(bin.constData(), &owner), 0);
        const uid_t nobody = 65534;
        QVERIFY(::geteuid() != 0 || ::chown(bin.constData(), nobody, nobody) == 0);
        QCOMPARE(::chmod(bin.constData(), 0555), 0);
        const auto restore = qScopeGuard([&] {
            ::chmod(bin.constData(), owner.st_mode & 07777);
            if (::geteuid() == 0)
                (void)!::chown(bin.constData(), owner.st_uid, owner.st_gid);
        });
        const QString page = place.filePath(QStringLiteral("page.html"));
        testsupport::writeFile(page, "<HTML>\r\n<BODY>\r\n</BODY>\r\n</HTML>\r\n");
        const QString report = place.filePath(QStringLiteral("report"));
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char* name : {"OLV_BIN_DIR", "OLV_SOURCE_DIR", "LD_LIBRARY_PATH"})
            env.remove(QLatin1String(name));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        const QString home = place.filePath(QStringLiteral("home"));
        QVERIFY(QDir().mkpath(home));
        env.insert(QStringLiteral("HOME"), home);
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), place.filePath(QStringLiteral("config")));
        env.insert(QStringLiteral("XDG_DATA_HOME"), place.filePath(QStringLiteral("data")));
        env.insert(QStringLiteral("XDG_CACHE_HOME"), place.filePath(QStringLiteral("cache")));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), place.path());
        env.insert(QStringLiteral("QT_PLUGIN_PATH"), QStringLiteral(OLV_WATCH_PLUGINS));
        env.insert(QStringLiteral("QT_QPA_GENERIC_PLUGINS"), QStringLiteral("olvwatch"));
        env.insert(QStringLiteral("OLV_WATCH_REPORT"), report);

        const Run quillomatic =
            run(program(QStringLiteral("quillomatic")), {page}, env, place.path(), place.filePath(QStringLiteral("log")));
        QVERIFY2(quillomatic.code == 0, qPrintable(quillomatic.output));
        auto lines = [&] { return QString::fromUtf8(testsupport::readFile(report)).split('\n', Qt::SkipEmptyParts); };
        QVERIFY2(QTest::qWaitFor([&] { return !lines().filter(QRegularExpression("^tovrix ")).isEmpty(); }, 30000),
                 qPrintable(lines().join('\n') + '\n' + quillomatic.output));
        const QStringList seen = lines();
        const QString help = canonical(root_) + QLatin1Char('/') + kShare;
        // A message shows a path with word joiners after its hyphens.
        const QStringList boxes = seen.filter(QRegularExpression("^box ")).replaceInStrings(QChar(0x2060), QString());
        QVERIFY2(boxes.size() == 2 && boxes[0].contains(QStringLiteral("\"%1/quillomatic/help/").arg(help))
                     && boxes[1].contains(QStringLiteral("\"%1/tovrix/help/").arg(help)),
                 qPrintable(seen.join('\n')));
        QCOMPARE(seen.filter(QRegularExpression("^quillomatic ")),
                 QStringList{QStringLiteral("quillomatic ") + canonical(program(QStringLiteral("quillomatic")))});
        QCOMPARE(seen.filter(QRegularExpression("^tabs ")), QStringList{QStringLiteral("tabs page.html")});
        QCOMPARE(seen.filter(QRegularExpression("^sound ")),
                 QStringList{QStringLiteral("sound ")
                             + canonical(root_ + QStringLiteral("/" OLV_SOUND_MODULE_INSTALL_DIR "/soundplayer"))});
        const QStringList tovrix = seen.filter(QRegularExpression("^tovrix ")).first().split(QLatin1Char(' '));
        QCOMPARE(tovrix.mid(0, tovrix.size() - 1).join(QLatin1Char(' ')),
                 QStringLiteral("tovrix ") + canonical(program(QStringLiteral("tovrix"))));
        // Tovrix ends with its window.
        const QString process = QStringLiteral("/proc/") + tovrix.last();
        QVERIFY(QTest::qWaitFor(
            [&] {
                const QByteArray stat = testsupport::readFile(process + QStringLiteral("/stat"));
                return stat == "<unreadable>" || stat.contains(") Z ");
            },
            30000));

        // Tovrix's own first start (Quillomatic hands it its folder): the
        // local folder it showed, as it kept it when its window closed.
        const QString config = place.filePath(QStringLiteral("first-start"));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), config);
        const Run first = run(program(QStringLiteral("tovrix")), {}, env, place.path());
        QVERIFY2(first.code == 0, qPrintable(first.output));
        const QSettings kept(config + QStringLiteral("/Olvendra/Tovrix.conf"), QSettings::IniFormat);
        QCOMPARE(kept.value(QStringLiteral("Settings/Path")).toString(), home);
    }
};

QTEST_GUILESS_MAIN(TestInstall)
#include "tst_install.moc"
