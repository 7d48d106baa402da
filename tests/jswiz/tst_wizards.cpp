#include "ScriptCases.h"
#include "tests/support/Suites.h"

#include "jswiz/BannerWiz.h"
#include "jswiz/BrowserWiz.h"
#include "jswiz/ClockWiz.h"
#include "jswiz/Cookies.h"
#include "jswiz/DialogsWiz.h"
#include "jswiz/DocWrite.h"
#include "jswiz/Launchers.h"
#include "jswiz/MouseOver.h"
#include "jswiz/MultiFrame.h"
#include "jswiz/ScrollWiz.h"
#include "jswiz/SearchWiz.h"
#include "jswiz/SoundWiz.h"
#include "jswiz/WinWiz.h"
#include "platform/SoundPlayer.h"
#include "tests/support/Contrast.h"
#include "tests/support/Files.h"
#include "tests/support/RecordingEditor.h"
#include "tests/support/ScriptedUi.h"
#include "tests/support/Requirements.h"
#include "tests/support/Sound.h"
#include "tests/support/SoundServer.h"
#include "tests/support/TiedProcess.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QGroupBox>
#include <QLayout>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>
#include <memory>
#include <optional>

using testsupport::RecordingEditor;
using testsupport::ScriptedUi;
using Call = RecordingEditor::Call;
using wizard::WizardFrame;

namespace {

void toLastPageOf(WizardFrame& w) {
    while (w.NextB->isEnabled())
        w.NextB->click();
}

// Clicks Next or Back until control is on view (Finish: the last page).
void turnTo(WizardFrame& w, QWidget* control) {
    int page = w.PageControl->count() - 1;
    for (int n = 0; n < w.PageControl->count(); ++n)
        if (w.PageControl->widget(n)->isAncestorOf(control))
            page = n;
    while (w.currentPage() != page)
        QTest::mouseClick(w.currentPage() < page ? w.NextB : w.BackB, Qt::LeftButton);
}

bool white(const QWidget* box) {
    return box->palette().color(QPalette::Base) == WizardFrame::kEnabledColor;
}

// Usable: enabled in itself and in every group around it.
bool usable(const QWidget* w) {
    return w->isEnabledTo(w->window());
}

// The controls that layout lays out which Tab stops at, in the order laid
// out, a control's own after it.
QWidgetList tabStops(const QLayout* layout) {
    QWidgetList stops;
    for (int i = 0; i < layout->count(); ++i) {
        QLayoutItem* item = layout->itemAt(i);
        if (QWidget* control = item->widget()) {
            if (control->focusPolicy() & Qt::TabFocus)
                stops << control;
            if (control->layout())
                stops << tabStops(control->layout());
        } else if (item->layout()) {
            stops << tabStops(item->layout());
        }
    }
    return stops;
}

QString names(const QWidgetList& controls) {
    QStringList names;
    for (const QWidget* control : controls)
        names << control->objectName();
    return names.join(QLatin1Char(' '));
}

// Those of among in the order Tab takes them in window.
QWidgetList tabOrder(QWidget& window, const QWidgetList& among) {
    QWidgetList order;
    for (QWidget* next = window.nextInFocusChain(); next != &window; next = next->nextInFocusChain())
        if (among.contains(next))
            order << next;
    return order;
}

// The Sound Wizard shown, with a file of the bytes given chosen through
// "...", from a folder that holds the sound player or not.
struct SoundChosen {
    enum class Player { BesideThePrograms, None };
    QTemporaryDir dir;
    QString file;
    RecordingEditor editor;
    ScriptedUi ui;
    TFormSoundWiz w{editor};

    SoundChosen(const QString& name, const QByteArray& bytes, Player player = Player::BesideThePrograms)
        : file(dir.filePath(name)) {
        testsupport::writeFile(file, bytes);
        if (player == Player::None)
            platform::setSoundPlayerFolder(dir.path());
        w.show();
        ui.expectOpenFile(file);
        w.ButSound->click();
    }
    // Finish, after what was said about the file, copies it.
    void finishCopies() {
        toLastPageOf(w);
        w.EditFunction->setText(QFileInfo(file).baseName());
        const qsizetype said = editor.calls.size();
        w.FinishB->click();
        QCOMPARE(editor.calls.value(said), (Call{"CopyFileW", {file}}));
    }
};

// The Sound Wizard in a process of its own, playing a long sound through
// the sound server that PULSE_SERVER names. Once it has pressed Play it
// says so and waits for the file kSoundServerGone names: the server has
// ended. Then it says what the preview did: whether it still plays, what
// the author was told, and what Play tells after; and it ends as a program
// does, its libraries taken down.
const char kSoundChild[] = "OLV_SOUND_CHILD";
const char kSoundServerGone[] = "OLV_SOUND_SERVER_GONE";

void say(const QString& line) {
    std::fprintf(stdout, "%s\n", qPrintable(line));
    std::fflush(stdout);
}

int soundChild(int argc, char** argv) {
    QApplication app(argc, argv);
    platform::setSoundPlayerFolder(qEnvironmentVariable("OLV_BIN_DIR"));
    const QString gone = qEnvironmentVariable(kSoundServerGone);
    std::optional<SoundChosen> sound;
    sound.emplace("tone.wav", testsupport::waveFile(60000));
    QTest::mouseClick(sound->w.Media1->PlayB, Qt::LeftButton);
    say(QStringLiteral("PLAYING %1").arg(sound->w.Media1->isPlaying()));
    if (!QTest::qWaitFor([&] { return QFile::exists(gone); }, 120000))
        say("NOT TOLD THE SERVER ENDED");
    if (!QTest::qWaitFor([&] { return !sound->w.Media1->isPlaying() && !sound->editor.calls.isEmpty(); }, 60000))
        say("NEITHER STOPPED NOR TOLD");
    QTest::qWait(1500); // for what else may come
    say(QStringLiteral("STILL PLAYING %1").arg(sound->w.Media1->isPlaying()));
    const qsizetype told = sound->editor.calls.size();
    QTest::mouseClick(sound->w.Media1->PlayB, Qt::LeftButton);
    if (!QTest::qWaitFor([&] { return sound->editor.calls.size() > told; }, 60000))
        say("PLAY TOLD NOTHING");
    for (const Call& call : sound->editor.calls)
        say("TOLD " + call.arguments.join(QLatin1Char('|')).replace(QLatin1Char('\n'), QLatin1Char(' ')));
    sound.reset();
    return 0;
}

const imagepicker::Results kLogo{"images/logo.gif", "/site/images/logo.gif", "31", "88"};

const QString kLogoLink = "<A href=\"javascript:ask()\">\r\n<IMG src=\"images/logo.gif\" width=\"88\" height=\"31\" "
                          "border=\"0\">\r\n</A>\r\n";

} // namespace

// The JavaScript wizards as the author drives them: what each choice
// enables, what Finish refuses, and the calls it makes, in their order.
class TestWizards : public QObject {
    Q_OBJECT

private slots:
    // The suite is built apart from the programs: its previews load the
    // sound player from beside them.
    void init() { platform::setSoundPlayerFolder(qEnvironmentVariable("OLV_BIN_DIR")); }
    // As on a machine without sound, wherever the suite runs.
    void initTestCase() { testsupport::hideSoundServer(); }

    void dialogControls_data() {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("start");
        QTest::addColumn<bool>("defaultText");
        QTest::addColumn<bool>("variable");
        QTest::addColumn<bool>("link");
        QTest::addColumn<QString>("group"); // the one trigger group enabled, "" none
        QTest::newRow("alert, text link") << "RadioAlert" << "RadioText" << false << false << true << "GroupBox1";
        QTest::newRow("prompt with the page") << "RadioPrompt" << "RadioOnLoad" << true << true << false << "";
        QTest::newRow("confirm, image link") << "RadioConfirm" << "RadioImage" << false << true << true << "GroupBox2";
        QTest::newRow("alert, button") << "RadioAlert" << "RadioButton" << false << false << true << "GroupBox3";
        QTest::newRow("confirm on leaving") << "RadioConfirm" << "RadioUnload" << false << true << false << "";
    }
    void dialogControls() {
        QFETCH(QString, box);
        QFETCH(QString, start);
        QFETCH(bool, defaultText);
        QFETCH(bool, variable);
        QFETCH(bool, link);
        QFETCH(QString, group);
        RecordingEditor editor;
        TFormDialogsWiz w(editor);
        w.show();
        w.findChild<QRadioButton*>(box)->click();
        w.findChild<QRadioButton*>(start)->click();
        QCOMPARE(w.EditDefault->isEnabled(), defaultText);
        QCOMPARE(white(w.EditDefault), defaultText);
        QCOMPARE(w.EditVar->isEnabled(), variable);
        QCOMPARE(w.CheckLink->isEnabled(), link);
        QCOMPARE(w.ComboURL->isEnabled(), link);
        QCOMPARE(w.ButBrowse->isEnabled(), link);
        for (QGroupBox* g : {w.GroupBox1, w.GroupBox2, w.GroupBox3})
            QCOMPARE(g->isEnabled(), g->objectName() == group);
        QCOMPARE(white(w.EditText), group == "GroupBox1");
        QCOMPARE(white(w.EditAlt), group == "GroupBox2");
        QCOMPARE(white(w.EditButWidth), group == "GroupBox3");
    }

    // The URL goes to the history on every Finish, before the checks; a
    // missing name keeps the wizard open on its last page; the picked image
    // is offered for copying before the script goes in.
    void dialogFinish() {
        RecordingEditor editor;
        ScriptedUi ui;
        TFormDialogsWiz w(editor);
        w.show();
        QCOMPARE(w.ComboURL->count(), 10);
        QVERIFY(w.RadioText->isChecked() && w.RadioAlert->isChecked() && w.RadioEmbed->isChecked());
        w.RadioConfirm->click();
        w.EditMess->setText("Sure?");
        w.RadioImage->click();
        w.CheckLink->setChecked(true);
        w.ComboURL->setEditText("next.html");
        editor.answerImage(kLogo);
        w.ButImg->click();
        toLastPageOf(w);

        ui.expectPlainMessage("You must enter a unique name for the function!");
        w.FinishB->click();
        QVERIFY(w.isVisible());
        QCOMPARE(w.currentPage(), 3);
        w.EditFunction->setText("ask");
        ui.expectPlainMessage("You must enter a name for the variable!");
        w.FinishB->click();
        QVERIFY(w.isVisible());

        w.EditVar->setText("ok");
        w.FinishB->click();
        QVERIFY(!w.isVisible());
        QCOMPARE(editor.calls,
                 (QList<Call>{{"ShowImagePicker", {}},
                              {"AddUrl", {"next.html"}},
                              {"AddUrl", {"next.html"}},
                              {"AddUrl", {"next.html"}},
                              {"CopyFileW", {"/site/images/logo.gif"}},
                              {"SetScript",
                               {"false", "false", "other", "", kLogoLink,
                                "function ask(){\r\nok = confirm(\"Sure?\");\r\n    if(ok != 0){\r\n"
                                "    location.href = \"next.html\";\r\n    }\r\n}\r\n"}}}));
    }

    // A page event: nothing at the caret, no image copied, the call in the
    // page's unload function; the library when chosen.
    void dialogPageEvent() {
        RecordingEditor editor;
        TFormDialogsWiz w(editor);
        w.show();
        editor.answerImage(kLogo);
        w.RadioImage->click();
        w.ButImg->click();
        w.RadioUnload->click();
        w.EditMess->setText("Bye");
        toLastPageOf(w);
        w.EditFunction->setText("bye");
        w.RadioLib->click();
        w.FinishB->click();
        QCOMPARE(editor.calls.mid(1),
                 (QList<Call>{{"AddUrl", {""}},
                              {"SetScript", {"true", "true", "onUnload", "bye();\r\n", "",
                                             "function bye(){\r\nalert(\"Bye\");\r\n}\r\n"}}}));
    }

    // The file chosen through "..." is copied, also after its name was
    // edited; one typed by hand is not. The picked image comes first.
    void soundFinish() {
        QTemporaryDir dir;
        const QString chosen = dir.filePath("chime.wav");
        testsupport::writeFile(chosen, "not really a sound");
        RecordingEditor editor;
        ScriptedUi ui;
        TFormSoundWiz w(editor);
        w.show();
        QVERIFY(w.RadioLoad->isChecked());
        QVERIFY(!w.GroupBox1->isEnabled() && !w.GroupBox2->isEnabled() && !w.GroupBox3->isEnabled());
        toLastPageOf(w);
        w.FinishB->click();
        QCOMPARE(editor.calls, (QList<Call>{{"ShowMessageBox", {"File Needed", "You must enter a filename for the sound file!", "0"}}}));
        QVERIFY(w.isVisible());
        editor.calls.clear();
        w.EditSound->setText("typed.mid");
        ui.expectPlainMessage("You must enter a unique name for the function!");
        w.FinishB->click();
        QVERIFY(editor.calls.isEmpty());

        ui.expectOpenFile(chosen);
        w.ButSound->click();
        QCOMPARE(w.EditSound->text(), "chime.wav");
        QTRY_VERIFY_WITH_TIMEOUT(!editor.calls.isEmpty(), 15000); // the preview cannot play it
        editor.calls.clear();
        w.EditSound->setText("renamed.wav");
        w.RadioImage->click();
        editor.answerImage(kLogo);
        w.ButImg->click();
        w.EditFunction->setText("play");
        w.FinishB->click();
        QVERIFY(!w.isVisible());
        const QList<Call> tail{
            {"CopyFileW", {"/site/images/logo.gif"}},
            {"CopyFileW", {chosen}},
            {"SetScript", {"false", "false", "other", "",
                           "<A href=\"javascript:play()\">\r\n<IMG src=\"images/logo.gif\" width=\"88\" height=\"31\">\r\n</A>",
                           "function play(){\r\nwindow.location = \"renamed.wav\";\r\n}\r\n"}}};
        QCOMPARE(editor.calls.mid(editor.calls.size() - 3), tail);
    }

    // A name typed by hand, started with the page: no copy, no HTML.
    void soundTyped() {
        RecordingEditor editor;
        TFormSoundWiz w(editor);
        w.show();
        w.EditSound->setText("intro.mid");
        toLastPageOf(w);
        w.EditFunction->setText("intro");
        w.FinishB->click();
        QCOMPARE(editor.calls, (QList<Call>{{"SetScript", {"false", "true", "onLoad", "intro();\r\n", "",
                                                           "function intro(){\r\nwindow.location = \"intro.mid\";\r\n}\r\n"}}}));
    }

    // A file that the preview cannot play is reported and stays chosen;
    // the wizard goes on.
    void soundCannotBePlayed() {
        SoundChosen sound("noise.wav", QByteArray(4096, 'x'));
        QTRY_VERIFY_WITH_TIMEOUT(!sound.editor.calls.isEmpty(), 60000);
        const QList<Call>& calls = sound.editor.calls;
        QCOMPARE(calls.first().operation, "ShowMessageBox");
        QCOMPARE(calls.first().arguments.first(), "Sound Wizard");
        QVERIFY(calls.first().arguments[1].contains(sound.file));
        QCOMPARE(calls.size(), 1);
        QCOMPARE(sound.w.EditSound->text(), "noise.wav");
        // Each Play says why again, once.
        sound.w.Media1->PlayB->click();
        QVERIFY(!sound.w.Media1->isPlaying());
        QCOMPARE(calls.size(), 2);
        QCOMPARE(calls[1], calls[0]);
        sound.finishCopies();
    }

    // Without the sound player the preview warns at once, and the wizard
    // goes on with the file chosen.
    void soundPlayerMissing() {
        SoundChosen sound("chime.wav", "not really a sound", SoundChosen::Player::None);
        const QList<Call>& calls = sound.editor.calls;
        QCOMPARE(calls.size(), 1);
        QCOMPARE(calls.first().operation, "ShowMessageBox");
        QCOMPARE(calls.first().arguments.first(), "Sound Wizard");
        const QString text = calls.first().arguments[1];
        QVERIFY2(text.startsWith("The sound file cannot be played here:\n" + sound.file
                                 + "\nThe sound player cannot be loaded: "),
                 qPrintable(text));
        QCOMPARE(sound.w.EditSound->text(), "chime.wav");
        sound.w.Media1->PlayB->click();
        QVERIFY(!sound.w.Media1->isPlaying());
        QCOMPARE(calls.size(), 2);
        QCOMPARE(calls[1], calls[0]);
        sound.finishCopies();
    }

    // A sound that plays anywhere else, previewed where there is no sound
    // output: Play says why, and the wizard, and the program, go on.
    void soundPlayedWithoutOutput() {
        SoundChosen sound("chime.wav", testsupport::waveFile(2000));
        QTest::mouseClick(sound.w.Media1->PlayB, Qt::LeftButton);
        // Only this: the file itself is fine.
        QTRY_COMPARE_WITH_TIMEOUT(sound.editor.calls,
                                  (QList<Call>{{"ShowMessageBox", {"Sound Wizard",
                                                                   "The sound file cannot be played here:\n" + sound.file
                                                                       + "\nNo sound output is available on this system.",
                                                                   "0"}}}),
                                  60000);
        QTest::qWait(1500);
        QVERIFY(sound.w.isVisible());
        QVERIFY(!sound.w.Media1->isPlaying());
        QTest::mouseClick(sound.w.Media1->PlayB, Qt::LeftButton); // told again
        QTRY_COMPARE_WITH_TIMEOUT(sound.editor.calls.size(), 2, 60000);
        QCOMPARE(sound.editor.calls[1], sound.editor.calls[0]);
        sound.finishCopies();
    }

    // A sound server that ends while the preview plays, whatever that does
    // to the player's process: the wizard's process lives on, the preview
    // stops and says why once, and Play then says why it cannot play.
    void soundServerEndsWhilePlaying() {
        OLV_REQUIRE_INSTALLED(testsupport::SoundServer::installed(), "pulseaudio is not installed");
        QTemporaryDir dir;
        testsupport::SoundServer server(dir.path());
        QVERIFY2(server.running(), qPrintable(server.said()));
        QProcess child;
        testsupport::endWithTheTest(child);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(kSoundChild, "1");
        env.insert(kSoundServerGone, dir.filePath("gone"));
        env.insert("PULSE_SERVER", server.address());
        child.setProcessEnvironment(env);
        child.setProcessChannelMode(QProcess::SeparateChannels);
        child.start(QCoreApplication::applicationFilePath(), QStringList());
        QString shown;
        const auto said = [&] {
            shown += QString::fromUtf8(child.readAllStandardOutput());
            return shown;
        };
        QTRY_VERIFY2_WITH_TIMEOUT(said().contains("PLAYING 1\n"), qPrintable(shown), 60000);
        QTRY_VERIFY2_WITH_TIMEOUT(server.playing(), qPrintable(said()), 60000);
        server.kill();
        testsupport::writeFile(dir.filePath("gone"), "");
        QVERIFY2(child.waitForFinished(240000), qPrintable(said()));
        said();
        const QString errors = QString::fromUtf8(child.readAllStandardError()).right(4000);
        QVERIFY2(child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0,
                 qPrintable(shown + QStringLiteral("\nexit %1 %2, its errors:\n").arg(int(child.exitStatus())).arg(child.exitCode())
                            + errors));
        const QStringList lines = shown.split('\n', Qt::SkipEmptyParts);
        QVERIFY2(lines.contains("STILL PLAYING 0"), qPrintable(shown + errors));
        const QStringList told = lines.filter(QRegularExpression("^TOLD "));
        QVERIFY2(told.size() == 2, qPrintable(shown + errors));
        // The file is the child's own, in a folder of its own.
        const QString cannot = "^TOLD Sound Wizard\\|The sound file cannot be played here: /\\S*/tone\\.wav ";
        QVERIFY2(told[0].contains(QRegularExpression(cannot + "The sound output failed while playing: .")),
                 qPrintable(told[0]));
        QVERIFY2(told[1].contains(QRegularExpression(cannot + "(The sound output \".*\" cannot be opened\\.|"
                                                              "No sound output is available on this system\\.)\\|0$")),
                 qPrintable(told[1]));
    }

    void windowFinish() {
        RecordingEditor editor;
        editor.urls = {"http://example.org/"};
        ScriptedUi ui;
        TFormWinWiz w(editor);
        w.show();
        QCOMPARE(w.ComboURL->count(), 10);
        QVERIFY(!usable(w.EditText) && !usable(w.EditFace));
        w.RadioButton->click();
        QVERIFY(usable(w.EditFace) && !usable(w.EditText));
        w.RadioLoad->click();
        w.LocBox->setChecked(true);
        w.EditWW->setText("300");
        toLastPageOf(w);
        w.ComboURL->setCurrentIndex(0);
        ui.expectPlainMessage("You must enter a name for the function!");
        w.FinishB->click();
        QVERIFY(w.isVisible());
        w.EditFunction->setText("popup");
        w.FinishB->click();
        QCOMPARE(editor.calls,
                 (QList<Call>{{"AddUrl", {"http://example.org/"}},
                              {"AddUrl", {"http://example.org/"}},
                              {"SetScript", {"false", "true", "onLoad", "popup();\r\n", "",
                                             "function popup(){\r\nwindow.open(\"http://example.org/\",\"\","
                                             "\"location,width=300\");\r\n}\r\n"}}}));
    }

    void frameLinkControls() {
        RecordingEditor editor;
        TFormMultiFrame w(editor);
        w.show();
        for (QComboBox* box : {w.ComboURL, w.ComboURL2, w.ComboURL3})
            QCOMPARE(box->count(), 10);
        QVERIFY(usable(w.EditText) && !usable(w.EditImage) && !usable(w.ButImg) && !usable(w.EditFace));
        QVERIFY(w.GroupBox2->isEnabled()); // the entries go one by one
        w.RadioImg->click();
        QVERIFY(!usable(w.EditText) && usable(w.EditImage) && usable(w.ButImg));
        QVERIFY(!usable(w.EditFrame2) && !usable(w.ComboURL2) && !usable(w.ButBrowse3));
        w.RadioTwo->click();
        QVERIFY(usable(w.EditFrame2) && usable(w.ComboURL2) && usable(w.ButBrowse2) && !usable(w.EditFrame3));
        QVERIFY(white(w.EditFrame2) && !white(w.EditFrame3));
        w.RadioThree->click();
        QVERIFY(usable(w.EditFrame3) && usable(w.ButBrowse3));
    }

    // Every frame the link loads needs its name; only the first URL goes
    // to the history, once Finish goes through.
    void frameLinkFinish() {
        RecordingEditor editor;
        ScriptedUi ui;
        TFormMultiFrame w(editor);
        w.show();
        w.RadioTwo->click();
        toLastPageOf(w);
        w.EditFunction->setText("both");
        w.EditFrame->setText("left");
        w.ComboURL->setEditText("menu.html");
        w.ComboURL2->setEditText("home.html");
        ui.expectPlainMessage("You must enter a name for each frame the link loads!");
        w.FinishB->click();
        QVERIFY(editor.calls.isEmpty());
        QVERIFY(w.isVisible());
        w.EditFrame2->setText("right");
        w.FinishB->click();
        QVERIFY(!w.isVisible());
        QCOMPARE(editor.calls,
                 (QList<Call>{{"AddUrl", {"menu.html"}},
                              {"SetScript", {"false", "false", "other", "both();\r\n",
                                             "<A href=\"javascript:both()\"></A>\r\n",
                                             "function both(){\r\nparent.left.location.href = \"menu.html\";\r\n"
                                             "parent.right.location.href = \"home.html\";\r\n}\r\n\r\n"}}}));
    }

    void documentWrite() {
        RecordingEditor editor;
        TFormDocWriteWiz w(editor);
        w.show();
        QVERIFY(w.RadioLast->isChecked());
        w.RadioBrowser->setChecked(true);
        w.EditText->setText("You use ");
        toLastPageOf(w);
        w.FinishB->click();
        QVERIFY(!w.isVisible());
        QCOMPARE(editor.calls, (QList<Call>{{"InsertText", {"<SCRIPT language=\"JavaScript\">\r\ndocument.write(\"You use "
                                                            "\"+navigator.appName+\"<BR>\");\r\n</SCRIPT>\r\n"}}}));
    }

    void mouseOver() {
        RecordingEditor editor;
        ScriptedUi ui;
        TFormMouseWiz w(editor);
        w.show();
        QVERIFY(usable(w.EditText) && !usable(w.EditImage) && !usable(w.EditFrame) && !white(w.EditFrame));
        w.RadioImg->click();
        QVERIFY(!usable(w.EditText) && usable(w.EditAlt) && usable(w.ButImg));
        w.NextB->click();
        w.CheckFrame->click();
        QVERIFY(usable(w.EditFrame) && white(w.EditFrame));
        editor.answerImage(kLogo);
        w.ButImg->click();
        w.ComboURL->setEditText("home.html");
        toLastPageOf(w);
        ui.expectPlainMessage("You didn't type in a mouseOver message!");
        w.FinishB->click();
        QCOMPARE(editor.calls.size(), 1);
        w.EditOver->setText("Home");
        w.EditFrame->setText("main");
        w.FinishB->click();
        QCOMPARE(editor.calls.mid(1),
                 (QList<Call>{{"AddUrl", {"home.html"}},
                              {"CopyFileW", {"/site/images/logo.gif"}},
                              {"InsertText", {"<A href=\"home.html\" target=\"main\" onMouseOver=\"self.status='Home';"
                                              "return true;\" onMouseOut=\"self.status='';return true;\">\r\n<IMG "
                                              "src=\"images/logo.gif\" width=\"88\" height=\"31\">\r\n</A>"}}}));
    }

    void clockControls() {
        RecordingEditor editor;
        TFormClockWiz w(editor);
        w.show();
        QCOMPARE(w.RadioShort->text(), "Short Form ( mm/dd/yy )");
        QVERIFY(w.RadioStat->isChecked() && w.RadioShort->isChecked());
        QVERIFY(!w.RadioShort->isEnabled() && !w.RadioLong->isEnabled());
        w.CheckDate->click();
        QVERIFY(w.RadioShort->isEnabled() && w.RadioLong->isEnabled());
        QVERIFY(!w.GroupBox1->isEnabled() && !w.GroupBox2->isEnabled() && !w.GroupBox3->isEnabled());
        w.RadioAImage->click();
        QVERIFY(w.GroupBox2->isEnabled() && white(w.EditAlt) && !w.GroupBox1->isEnabled());
        w.RadioText->click();
        QVERIFY(!w.GroupBox2->isEnabled() && !white(w.EditAlt));
    }

    // No checks; the picked image of an image link is offered for copying
    // before the script goes in.
    void clockFinish() {
        RecordingEditor editor;
        TFormClockWiz w(editor);
        w.show();
        w.CheckSecond->click();
        w.RadioAImage->click();
        editor.answerImage(kLogo);
        w.ButImg->click();
        toLastPageOf(w);
        w.RadioLib->click();
        w.FinishB->click();
        QVERIFY(!w.isVisible());
        QCOMPARE(editor.calls.size(), 3);
        QCOMPARE(editor.calls[1], (Call{"CopyFileW", {"/site/images/logo.gif"}}));
        QCOMPARE(editor.calls[2].arguments.mid(0, 5),
                 (QStringList{"true", "true", "onLoad", "runClock(); timerONE=window.setTimeout;\r\n",
                              "<A href=\"javascript:showClock()\">\r\n<IMG src=\"images/logo.gif\" width=\"88\" "
                              "height=\"31\">\r\n</A>"}));
        QVERIFY(editor.calls[2].arguments[5].contains("seconds = tick.getSeconds();"));
    }

    void searchFinish() {
        RecordingEditor editor;
        ScriptedUi ui;
        TFormSearchWiz w(editor);
        w.show();
        toLastPageOf(w);
        QCOMPARE(w.currentPage(), 2);
        ui.expectPlainMessage("You must fill in all the fields to build the script!");
        w.FinishB->click();
        w.EditPrompt->setText("Find:");
        ui.expectPlainMessage("You must type in the name of the frame where the results will be loaded!");
        w.FinishB->click();
        QVERIFY(w.isVisible());
        QVERIFY(editor.calls.isEmpty());
        w.EditFrame->setText("results");
        w.FinishB->click();
        QVERIFY(!w.isVisible());
        QCOMPARE(editor.calls.size(), 1);
        QCOMPARE(editor.calls[0].arguments.mid(0, 4), (QStringList{"false", "false", "other", "function Search(SearchInfo)"}));
        QVERIFY(editor.calls[0].arguments[4].contains("value=\"Search\" onClick=\"javascript:Search()\""));
        QVERIFY(editor.calls[0].arguments[5].endsWith("parent.results.location.href = KeyUrl;\r\n}\r\n\r\n"));
    }

    // The repetitions count only for the counted kinds; a message and the
    // delay always.
    void scrollerFinish() {
        RecordingEditor editor;
        ScriptedUi ui;
        TFormScrollWiz w(editor);
        w.show();
        QCOMPARE(w.EditDelay->text(), "100");
        QCOMPARE(w.EditRep->text(), "5");
        QVERIFY(!w.EditRep->isEnabled() && !white(w.EditRep));
        w.RadioTypeCount->click();
        QVERIFY(w.EditRep->isEnabled() && white(w.EditRep));
        w.EditRep->clear();
        toLastPageOf(w);
        w.EditMsg1->setText("Hello");
        ui.expectPlainMessage("You must fill in any applicable fields to build the script!");
        w.FinishB->click();
        QVERIFY(w.isVisible());
        w.RadioTypeInf->setChecked(true);
        w.RadioTextbox->setChecked(true);
        w.FinishB->click();
        QVERIFY(!w.isVisible());
        QCOMPARE(editor.calls.size(), 1);
        QCOMPARE(editor.calls[0].arguments.mid(0, 5),
                 (QStringList{"false", "true", "onLoad", "Scroll();\r\n",
                              "<FORM name=\"Scroller\">\r\n    <INPUT type=\"text\" name=\"scrollbox\" size=\"40\">\r\n"
                              "</FORM>\r\n"}));
        QVERIFY(editor.calls[0].arguments[5].startsWith("var msg = new Array();\r\nmsg[0] = \"Hello"));
    }

    // A disabled box shows its text readably on its silver: the uncounted
    // scroller's repetitions, "5".
    void disabledRepetitionsReadable() {
        RecordingEditor editor;
        ScriptedUi ui;
        TFormScrollWiz w(editor);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        turnTo(w, w.EditRep);
        QVERIFY(!w.EditRep->isEnabled() && w.EditRep->isVisible());
        QCOMPARE(w.EditRep->text(), "5");
        const double ink = testsupport::inkContrast(*w.EditRep, w.EditRep->rect().adjusted(3, 3, -3, -3),
                                                    WizardFrame::kDisabledColor);
        QVERIFY2(ink >= 4.5, qPrintable(QString::number(ink)));
    }

    // Finish refuses only what would leave the script broken: no message,
    // a blank delay, repetitions or day count where the script uses them.
    // Anything else goes in; empty messages are left out, the others
    // numbered without gaps.
    void finishRefusesOnlyWhatBreaksTheScript_data() {
        QTest::addColumn<QString>("wizard");
        QTest::addColumn<QStringList>("actions"); // "Box=text" types into a box, "Name" clicks it
        QTest::addColumn<QString>("refusal");     // "" when the script goes in
        QTest::addColumn<QString>("scriptStart");
        const QString scroller = "You must fill in any applicable fields to build the script!";
        const QString blanks(15, ' ');
        QTest::newRow("scroller, typing, only the second message")
            << "scroller" << QStringList{"RadioTypeInf", "EditMsg2=Second"} << ""
            << "var msg = new Array();\r\nmsg[0] = \"Second" + blanks + "\";\r\nvar delay = 100;\r\n";
        QTest::newRow("scroller, simple, the third and fifth messages")
            << "scroller" << QStringList{"EditMsg3=Third", "EditMsg5=Fifth"} << ""
            << "var msg = \"Third" + blanks + "\";\r\nmsg += \"Fifth" + blanks + "\";\r\nvar delay = 100;\r\n";
        QTest::newRow("scroller, typing and counted, the first and fourth messages")
            << "scroller" << QStringList{"RadioTypeCount", "EditMsg1=One", "EditMsg4=Four"} << ""
            << "var msg = new Array();\r\nmsg[0] = \"One" + blanks + "\";\r\nmsg[1] = \"Four" + blanks
                   + "\";\r\nvar delay = 100;\r\nvar timerID;\r\nvar message = \"\"; var c = 1; var r = 0; var g = 0; "
                     "var i = 0;\r\nvar count = (msg[0].length + msg[1].length)*5;\r\n";
        QTest::newRow("scroller, no message") << "scroller" << QStringList{} << scroller << "";
        QTest::newRow("scroller, no delay") << "scroller" << QStringList{"EditDelay=", "EditMsg1=Hi"} << scroller << "";
        QTest::newRow("scroller, a delay of blanks")
            << "scroller" << QStringList{"EditDelay=  ", "EditMsg1=Hi"} << scroller << "";
        QTest::newRow("scroller, counted, no repetitions")
            << "scroller" << QStringList{"RadioSimpCount", "EditRep=", "EditMsg1=Hi"} << scroller << "";
        QTest::newRow("scroller, endless, no repetitions: not used")
            << "scroller" << QStringList{"RadioSimpCount", "EditRep=", "RadioSimpInf", "EditMsg1=Hi"} << ""
            << "var msg = \"Hi" + blanks + "\";\r\nvar delay = 100;\r\nvar timerID;\r\nfunction Scroll(){\r\n";
        QTest::newRow("banner, no delay")
            << "banner" << QStringList{"EditImgName=ad", "EditDelay=", "EditImage=one.gif", "ButAdd"}
            << "You must type in a delay for the banner!" << "";
        QTest::newRow("banner, a delay")
            << "banner" << QStringList{"EditImgName=ad", "EditDelay=500", "EditImage=one.gif", "ButAdd"} << ""
            << "var b_delay = 500;\r\n";
        QTest::newRow("cookie, an expiry without a day count")
            << "cookie" << QStringList{"EditValue=blue", "CheckExpires", "EditFunction=remember"}
            << "You must type in the number of days until the cookie expires!" << "";
        QTest::newRow("cookie, an expiry of 30 days")
            << "cookie" << QStringList{"EditValue=blue", "CheckExpires", "EditDate=30", "EditFunction=remember"} << ""
            << "function remember(){\r\nvar expires = new Date();\r\nvar expires_d = expires.getTime() + (30 * 24";
        QTest::newRow("cookie, no expiry, no day count")
            << "cookie" << QStringList{"EditValue=blue", "EditFunction=remember"} << ""
            << "function remember(){\r\ndocument.cookie = ";
        QTest::newRow("cookie, reading: the expiry is not used")
            << "cookie" << QStringList{"CheckExpires", "RadioGet", "EditVar=stored", "EditFunction=remember"} << ""
            << "var stored;\r\nfunction remember(){\r\n";
    }
    void finishRefusesOnlyWhatBreaksTheScript() {
        QFETCH(QString, wizard);
        QFETCH(QStringList, actions);
        QFETCH(QString, refusal);
        QFETCH(QString, scriptStart);
        RecordingEditor editor;
        ScriptedUi ui;
        std::unique_ptr<WizardFrame> w;
        if (wizard == "scroller")
            w = std::make_unique<TFormScrollWiz>(editor);
        else if (wizard == "banner")
            w = std::make_unique<TFormBannerWiz>(editor);
        else
            w = std::make_unique<TFormCookieWiz>(editor);
        w->show();
        for (const QString& action : actions) {
            auto* control = w->findChild<QWidget*>(action.section('=', 0, 0));
            QVERIFY2(control, qPrintable(action));
            turnTo(*w, control);
            if (auto* box = qobject_cast<QLineEdit*>(control)) {
                box->selectAll();
                QTest::keyClick(box, Qt::Key_Delete);
                QTest::keyClicks(box, action.section('=', 1));
            } else {
                QTest::mouseClick(control, Qt::LeftButton);
            }
        }
        turnTo(*w, w->FinishB);
        if (!refusal.isEmpty())
            ui.expectPlainMessage(refusal);
        QTest::mouseClick(w->FinishB, Qt::LeftButton);
        QVERIFY(ui.allAnswered());
        QCOMPARE(w->isVisible(), !refusal.isEmpty());
        if (!refusal.isEmpty()) {
            QVERIFY(editor.calls.isEmpty());
            return;
        }
        QCOMPARE(editor.calls.size(), 1);
        QCOMPARE(editor.calls[0].operation, "SetScript");
        const QString script = editor.calls[0].arguments[5];
        QVERIFY2(script.startsWith(scriptStart), qPrintable(script));
    }

    void browserControls_data() {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("urls");     // the usable boxes of 1, 2, 3
        QTest::addColumn<QString>("checks");   // the usable check boxes, by their edits
        QTest::addColumn<bool>("number");
        QTest::newRow("store") << "RadioStore" << "" << "EditName EditCode EditVersion EditLang EditAgent EditPlat" << false;
        QTest::newRow("by browser") << "RadioDirect" << "123" << "EditName" << false;
        QTest::newRow("by version") << "RadioVersion" << "13" << "EditVersion" << true;
    }
    void browserControls() {
        QFETCH(QString, mode);
        QFETCH(QString, urls);
        QFETCH(QString, checks);
        QFETCH(bool, number);
        RecordingEditor editor;
        TFormBrowserWiz w(editor);
        w.show();
        QCOMPARE(w.EditNumber->text(), "4");
        w.findChild<QRadioButton*>(mode)->click();
        const QList<std::pair<QComboBox*, QPushButton*>> boxes{{w.ComboURL, w.ButBrowse}, {w.ComboURL2, w.ButBrowse2},
                                                                {w.ComboURL3, w.ButBrowse3}};
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(boxes[i].first->isEnabled(), urls.contains(QString::number(i + 1)));
            QCOMPARE(boxes[i].second->isEnabled(), urls.contains(QString::number(i + 1)));
            QCOMPARE(boxes[i].first->count(), 10);
        }
        QCOMPARE(w.EditNumber->isEnabled(), number);
        for (QLineEdit* e : {w.EditName, w.EditCode, w.EditVersion, w.EditLang, w.EditAgent, w.EditPlat}) {
            const bool open = checks.split(' ').contains(e->objectName());
            QCOMPARE(e->isEnabled(), open); // with its check box, checked or not
            QCOMPARE(white(e), open);
        }
        QCOMPARE(w.CheckPlat->isEnabled(), mode == "RadioStore");
    }

    // The first address goes to the history on every close, Cancel too; an
    // address the redirect needs may not be empty.
    void browserFinish() {
        RecordingEditor editor;
        ScriptedUi ui;
        TFormBrowserWiz w(editor);
        w.show();
        w.RadioDirect->click();
        w.EditName->setText("bName");
        toLastPageOf(w);
        w.EditFunction->setText("check");
        w.ComboURL->setEditText("ns.html");
        w.ComboURL3->setEditText("other.html");
        ui.expectPlainMessage("You must enter a URL for each redirect!");
        w.FinishB->click();
        QVERIFY(w.isVisible());
        QVERIFY(editor.calls.isEmpty());
        w.ComboURL2->setEditText("ie.html");
        w.FinishB->click();
        QVERIFY(!w.isVisible());
        QCOMPARE(editor.calls.size(), 2);
        QCOMPARE(editor.calls[0].arguments.mid(0, 4), (QStringList{"false", "true", "onLoad", "check();\r\n"}));
        QCOMPARE(editor.calls[1], (Call{"AddUrl", {"ns.html"}}));

        RecordingEditor other;
        TFormBrowserWiz cancelled(other);
        cancelled.show();
        cancelled.ComboURL->setEditText("kept.html");
        cancelled.CancelB->click();
        QCOMPARE(other.calls, (QList<Call>{{"AddUrl", {"kept.html"}}}));
    }

    // Leaving Create for Retrieve keeps the expiry's check mark, and its
    // box follows that mark; Finish writes no expiry then.
    void cookies() {
        RecordingEditor editor;
        ScriptedUi ui;
        TFormCookieWiz w(editor);
        w.show();
        QVERIFY(w.RadioCreate->isChecked() && w.EditValue->isEnabled() && !w.EditDate->isEnabled() && !w.EditVar->isEnabled());
        w.CheckExpires->click();
        QVERIFY(w.EditDate->isEnabled() && white(w.EditDate));
        w.EditDate->setText("30");
        w.RadioGet->click();
        QVERIFY(w.CheckExpires->isChecked() && !w.CheckExpires->isEnabled());
        QVERIFY(w.EditDate->isEnabled() && w.EditVar->isEnabled() && !w.EditValue->isEnabled());
        toLastPageOf(w);
        w.EditFunction->setText("readIt");
        ui.expectPlainMessage("You must enter a name for the variable!");
        w.FinishB->click();
        QVERIFY(w.isVisible());
        w.EditVar->setText("stored");
        w.FinishB->click();
        QVERIFY(!w.isVisible());
        QCOMPARE(editor.calls.size(), 1);
        QCOMPARE(editor.calls[0].arguments.mid(0, 5), (QStringList{"false", "false", "other", "", ""}));
        QVERIFY(!editor.calls[0].arguments[5].contains("expires"));
    }

    // Cancel writes nothing and pushes nothing.
    void cancel() {
        RecordingEditor editor;
        TFormMouseWiz w(editor);
        w.show();
        w.EditOver->setText("Home");
        w.ComboURL->setEditText("home.html");
        w.CancelB->click();
        QVERIFY(!w.isVisible());
        QVERIFY(editor.calls.isEmpty());
    }

    // Each command opens its wizard.
    void launchers_data() {
        QTest::addColumn<QString>("handler");
        QTest::addColumn<QString>("form");
        QTest::addColumn<QString>("caption");
        QTest::newRow("JSB1") << "JSB1Click" << "FormDialogsWiz" << "Message Dialog Wizard";
        QTest::newRow("JSB2") << "JSB2Click" << "FormClockWiz" << "Clock Wizard";
        QTest::newRow("JSB3") << "JSB3Click" << "FormSoundWiz" << "Sound Wizard";
        QTest::newRow("JSB4") << "JSB4Click" << "FormWinWiz" << "New Window Wizard";
        QTest::newRow("JSB5") << "JSB5Click" << "FormValidWiz" << "Form Validation Wizard";
        QTest::newRow("JSB6") << "JSB6Click" << "FormNavWiz" << "Navigator Wizard";
        QTest::newRow("JSB7") << "JSB7Click" << "FormPassWiz" << "Password Link Wizard";
        QTest::newRow("JSB8") << "JSB8Click" << "FormSearchWiz" << "Search Engine Wizard";
        QTest::newRow("JSB9") << "JSB9Click" << "FormScrollWiz" << "Scroller Wizard";
        QTest::newRow("JSB10") << "JSB10Click" << "FormBrowserWiz" << "Browser Checking Wizard";
        QTest::newRow("JSB11") << "JSB11Click" << "FormDocWriteWiz" << "Document Write Wizard";
        QTest::newRow("JSB12") << "JSB12Click" << "FormMouseWiz" << "MouseOver Wizard";
        QTest::newRow("JSB13") << "JSB13Click" << "FormImgMenuWiz" << "Rollover Menu Wizard";
        QTest::newRow("JSB14") << "JSB14Click" << "FormBannerWiz" << "Rotating Banner Wizard";
        QTest::newRow("JSB15") << "JSB15Click" << "FormMultiFrame" << "Multiple Frame Links Wizard";
        QTest::newRow("JSB16") << "JSB16Click" << "FormCookieWiz" << "Cookies Wizard";
    }
    // Tab goes through each page in the order the page lays its controls
    // out; once closed, the wizard leaves no control behind.
    void launchers() {
        QFETCH(QString, handler);
        QFETCH(QString, form);
        QFETCH(QString, caption);
        commands::Registry registry;
        jswiz::registerLaunchers(registry);
        RecordingEditor editor;
        ScriptedUi ui;
        QString shown;
        const qsizetype widgets = QApplication::allWidgets().size();
        ui.expectDialog(
            [&](QDialog& d) {
                shown = d.windowTitle();
                auto& w = static_cast<WizardFrame&>(d);
                for (int page = 0; page < w.PageControl->count(); ++page) {
                    const QWidgetList laidOut = tabStops(w.PageControl->widget(page)->layout());
                    const QWidgetList tabbed = tabOrder(w, laidOut);
                    if (tabbed != laidOut)
                        testsupport::failRunningTest(QStringLiteral("page %1: Tab takes %2, laid out %3")
                                                         .arg(page + 1)
                                                         .arg(names(tabbed), names(laidOut)));
                }
                return int(QDialog::Rejected);
            },
            form);
        const commands::Registry::Binding* binding = registry.find(handler);
        QVERIFY(binding);
        binding->launcher(commands::Context(editor));
        QCOMPARE(shown, caption);
        QVERIFY(editor.calls.isEmpty());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(QApplication::allWidgets().size(), widgets);
    }
};

static int wizardsMain(int argc, char** argv) {
    if (qEnvironmentVariableIsSet(kSoundChild))
        return soundChild(argc, argv);
    QApplication app(argc, argv);
    TestWizards test;
    return QTest::qExec(&test, argc, argv);
}
OLV_TEST_SUITE_MAIN(wizardsMain)

#include "tst_wizards.moc"
