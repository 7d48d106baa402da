#include "frame/app/ProgramLaunchers.h"
#include "platform/ScreenFonts.h"
#include "tests/support/RecordingEditor.h"
#include "tests/support/ScriptedUi.h"
#include "tests/support/Suites.h"

#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QFontDatabase>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QtEndian>

#include <cstring>

using testsupport::RecordingEditor;
using testsupport::ScriptedUi;
using Call = RecordingEditor::Call;

Q_DECLARE_METATYPE(Call)

namespace {

const char kFamily[] = "DejaVu Sans";

// A copy of a TrueType font with another maker ("vendor") in its OS/2
// table: the same family from a second foundry, as machines with several
// font packages have them.
QByteArray fromAnotherFoundry(QByteArray font, const char vendor[4]) {
    const auto* d = reinterpret_cast<const uchar*>(font.constData());
    const int tables = qFromBigEndian<quint16>(d + 4);
    for (int i = 0; i < tables; ++i) {
        const uchar* entry = d + 12 + 16 * i;
        if (std::memcmp(entry, "OS/2", 4) == 0)
            std::memcpy(font.data() + qFromBigEndian<quint32>(entry + 8) + 58, vendor, 4);
    }
    return font;
}

// Picks an entry of the box's list as the author can with the arrow keys.
void pick(QComboBox* box, const QString& entry) {
    const int row = box->findText(entry, Qt::MatchExactly);
    if (row < 0)
        return testsupport::failRunningTest(QStringLiteral("%1 does not offer %2").arg(box->objectName(), entry));
    box->setFocus(Qt::TabFocusReason);
    while (box->currentIndex() != row) {
        const int before = box->currentIndex();
        QTest::keyClick(box, before >= 0 && row < before ? Qt::Key_Up : Qt::Key_Down);
        if (box->currentIndex() == before)
            return testsupport::failRunningTest(QStringLiteral("the keys stop at %1").arg(box->currentText()));
    }
}

// What is wrong with a list of font names, "" when nothing is: each a
// family a page can name, each once, sorted without regard to case.
QString listProblem(const QStringList& names) {
    for (qsizetype i = 0; i < names.size(); ++i) {
        if (names[i].contains(QLatin1Char('[')))
            return names[i] + QStringLiteral(" is not a family name");
        if (names.indexOf(names[i]) != i)
            return names[i] + QStringLiteral(" is offered twice");
        if (i > 0 && QString::compare(names[i - 1], names[i], Qt::CaseInsensitive) > 0)
            return names[i - 1] + QStringLiteral(" comes before ") + names[i];
    }
    return QString();
}

} // namespace

// The font lists of the style dialogs, the font tag dialog and the
// Attribute Assistant, on a machine where a family comes from two
// foundries: each name once, as a page names the family.
class TestFontLists : public QObject {
    Q_OBJECT

private slots:
    // Before any list is collected: the program collects them once.
    void initTestCase() {
        QFile font(QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"));
        QVERIFY2(font.open(QIODevice::ReadOnly), "DejaVu Sans is missing (Debian package fonts-dejavu-core)");
        QVERIFY(QFontDatabase::addApplicationFontFromData(fromAnotherFoundry(font.readAll(), "UKWN")) >= 0);
        // The fixture holds: Qt now names the family by its foundries.
        QVERIFY2(QFontDatabase::families().contains(QStringLiteral("DejaVu Sans [UKWN]")),
                 qPrintable(QFontDatabase::families().join(", ")));
    }

    void pickedFamilyIsWrittenAsItsName_data() {
        QTest::addColumn<QString>("handler");
        QTest::addColumn<int>("node"); // of the HTML tag tree, for "TreeHTML"
        QTest::addColumn<QString>("list");
        QTest::addColumn<QString>("ok");
        QTest::addColumn<QString>("picked");
        QTest::addColumn<Call>("written");
        const QString face = QStringLiteral("<FONT face=\"%1,Arial\">word</FONT>").arg(kFamily);
        QTest::newRow("font tag") << "HB8Click" << 0 << "ComboFace" << "Button1" << kFamily
                                  << Call{"InsertText", {face}};
        QTest::newRow("font tag, Default: no face") << "HB8Click" << 0 << "ComboFace" << "Button1" << "Default"
                                                    << Call{"InsertText", {"<FONT>word</FONT>"}};
        QTest::newRow("Attribute Assistant, FONT") << "TreeHTML" << 45 << "C2" << "BApply" << kFamily
                                                   << Call{"InsertText", {face}};
        QTest::newRow("Attribute Assistant, BASEFONT")
            << "TreeHTML" << 12 << "C2" << "BApply" << kFamily
            << Call{"InsertText", {QStringLiteral("<BASEFONT face=\"%1,Arial\">word").arg(kFamily)}};
        QTest::newRow("font rule") << "SSB1Click" << 0 << "ComboFamily" << "Button1" << kFamily
                                   << Call{"SetStyle", {"false", QStringLiteral("P {\r\nfont-family:%1;\r\n}\r\n").arg(kFamily)}};
        QTest::newRow("font family") << "FontFamily1Click" << 0 << "ComboFamily" << "Button1" << kFamily
                                     << Call{"InsertStyle", {QStringLiteral("font-family:%1;\r\n").arg(kFamily)}};
    }
    void pickedFamilyIsWrittenAsItsName() {
        QFETCH(QString, handler);
        QFETCH(int, node);
        QFETCH(QString, list);
        QFETCH(QString, ok);
        QFETCH(QString, picked);
        QFETCH(Call, written);
        RecordingEditor editor;
        ScriptedUi ui;
        QStringList offered;
        ui.expectDialog(
            [&](QDialog& d) {
                auto* box = d.findChild<QComboBox*>(list);
                if (!box)
                    return testsupport::failRunningTest(list + QStringLiteral(" is missing")), d.result();
                for (int i = 0; i < box->count(); ++i)
                    offered << box->itemText(i);
                if (auto* selector = d.findChild<QLineEdit*>(QStringLiteral("EditHTML")))
                    QTest::keyClicks(selector, QStringLiteral("P"));
                pick(box, picked);
                QTest::mouseClick(d.findChild<QPushButton*>(ok), Qt::LeftButton);
                return d.result();
            },
            QString());
        commands::Context c(editor);
        c.selectedText = QStringLiteral("word");
        c.selectionLength = 4;
        c.nodeIndex = node;
        if (handler == "TreeHTML") { // a double-click on the node
            for (const commands::Registry::Tree& tree : programLaunchers().trees())
                if (tree.name == handler)
                    tree.doubleClick(c);
        } else {
            const commands::Registry::Binding* binding = programLaunchers().find(handler);
            QVERIFY2(binding, qPrintable(handler));
            c.number = binding->number;
            binding->launcher(c);
        }
        QVERIFY(ui.allAnswered());

        QVERIFY2(listProblem(offered).isEmpty(), qPrintable(listProblem(offered)));
        QCOMPARE(offered.count(QLatin1String(kFamily)), 1);
        QCOMPARE(offered.contains(QLatin1String(platform::kDefaultFont)), handler == "HB8Click");
        QVERIFY(editor.calls.contains(written));
    }
};

OLV_TEST_MAIN(TestFontLists)
#include "tst_font_lists.moc"
