/*
 * Tests commands::Registry, which binds handler names to launchers, and the way a TFrameForm built
 * from a registry wires its commands and trees to those launchers. The test launchers come from
 * recordInto: each copies the commands::Context it is handed into a Seen. A test then triggers a
 * command or emits a tree signal and reads what arrived. init gives every test fresh settings and
 * file folders, and cleanup deletes whatever window the test made.
 */
#include "commands/Registry.h"
#include "frame/Launchers.h"
#include "frame/MDIFrame.h"
#include "editor/SyntaxMemo.h"
#include "tests/support/Files.h"
#include "tests/support/Suites.h"

#include <QAction>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>
#include <memory>
#include <optional>
#include <stdexcept>

namespace {

// What a launcher was handed, kept for the test to read.
struct Seen {
    // The defaults (-1, and -2 for nodeIndex) differ from any value the window passes, so a field
    // left unset shows. The window itself passes -1 as nodeIndex for calls that do not come from a
    // tree.
    const EditorServices* editor = nullptr;
    QWidget* window = nullptr;
    QRect windowFrame;
    QString selectedText;
    int selectionStart = -1;
    int selectionLength = -1;
    int number = -1;
    int nodeIndex = -2;
    QString nodeText;
};

// The closure holds seen by reference, so the optional must outlive the registry and the window.
// Each call overwrites it, which is why tests reset() it before a trigger whose arrival they
// check.
commands::Launcher recordInto(std::optional<Seen>& seen) {
    return [&seen](const commands::Context& c) {
        seen = Seen{&c.editor,       c.window, c.windowFrame, c.selectedText, c.selectionStart,
                    c.selectionLength, c.number, c.nodeIndex,  c.nodeText};
    };
}

// A <- A1, A2 <- A2a; B: five nodes, absolute indexes 0 to 4.
void fillSmallTree(QTreeWidget& tree) {
    auto* a = new QTreeWidgetItem(&tree, {QStringLiteral("A")});
    new QTreeWidgetItem(a, {QStringLiteral("A1")});
    auto* a2 = new QTreeWidgetItem(a, {QStringLiteral("A2")});
    new QTreeWidgetItem(a2, {QStringLiteral("A2a")});
    new QTreeWidgetItem(&tree, {QStringLiteral("B")});
}

// A recursive exact match, so nested nodes such as A2a are found too; gives nullptr when nothing
// matches.
QTreeWidgetItem* nodeNamed(QTreeWidget* tree, const QString& text) {
    const QList<QTreeWidgetItem*> found = tree->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
    return found.isEmpty() ? nullptr : found.first();
}

} // namespace

class TestCommandRegistry : public QObject {
    Q_OBJECT
    std::unique_ptr<QTemporaryDir> config_;
    std::unique_ptr<QTemporaryDir> files_;
    QPointer<TFrameForm> w_;

    // Always the same page.html, so a second call overwrites the first page.
    void openDocument(const QByteArray& bytes) {
        const QString path = files_->filePath(QStringLiteral("page.html"));
        testsupport::writeFile(path, bytes);
        w_->OpenDocument(path);
    }

private slots:
    // Fresh folders per test; the environment is set before the test builds any window.
    void init() {
        config_ = std::make_unique<QTemporaryDir>();
        files_ = std::make_unique<QTemporaryDir>();
        qputenv("XDG_CONFIG_HOME", config_->path().toLocal8Bit());
    }
    // w_ is a QPointer, so this is a no-op for tests that build no window, or whose window throws
    // while being built.
    void cleanup() { delete w_; }

    void familiesBindOneLauncherWithTheirNumbers() {
        commands::Registry r;
        // The pattern is filled for 1 to 12, giving CH1Click to CH12Click, each handed its own
        // number.
        r.addNumbered(QStringLiteral("CH%1Click"), 1, 12, {});
        // The listed names are numbered from the given start: BookMark11Click gets 0,
        // Boomark21Click 1 and Bookmark31Click 2. That makes 12 + 3 = 15 handlers.
        r.addNumbered({"BookMark11Click", "Boomark21Click", "Bookmark31Click"}, 0, {});
        QCOMPARE(r.find("CH1Click")->number, 1);
        QCOMPARE(r.find("CH12Click")->number, 12);
        // Names outside the range, such as 0 and 13, are not registered.
        QVERIFY(!r.find("CH13Click") && !r.find("CH0Click"));
        QCOMPARE(r.find("Boomark21Click")->number, 1);
        QCOMPARE(r.find("Bookmark31Click")->number, 2);
        QCOMPARE(r.handlers().size(), 15);
    }

    // Two libraries claiming one command, or one tree, is a mistake that
    // shows at start-up, not a silent override.
    void claimingTwiceThrows() {
        commands::Registry r;
        r.add(QStringLiteral("HB7Click"), {});
        r.addTree(QStringLiteral("TreeHTML"), {}, {});
        QVERIFY_THROWS_EXCEPTION(std::logic_error, r.add(QStringLiteral("HB7Click"), {}));
        // The range HB6 to HB8 includes HB7, which is already taken, so the whole call throws.
        QVERIFY_THROWS_EXCEPTION(std::logic_error,
                                 r.addNumbered(QStringLiteral("HB%1Click"), 6, 8, {}));
        // An empty handler name is refused too.
        QVERIFY_THROWS_EXCEPTION(std::logic_error, r.add(QString(), {}));
        QVERIFY_THROWS_EXCEPTION(std::logic_error, r.addTree(QStringLiteral("TreeHTML"), {}, {}));
    }

    // A command runs its launcher with the window's context: the services,
    // the window and its frame, the selection and the family member's
    // number. A command without a launcher stays disabled.
    void commandsRunTheirLaunchers() {
        std::optional<Seen> seen;
        commands::Registry r;
        // The frame's own launchers go in first. The recording launchers then take names the frame
        // leaves free, because a clash would throw.
        frame::registerLaunchers(r);
        r.addNumbered(QStringLiteral("SSB%1Click"), 1, 8, recordInto(seen));
        // FontSize1Click gets 0 and FontWeight1Click gets 1; the loop below reaches them through
        // the commands FontSize2 and FontWeight2.
        r.addNumbered({"FontSize1Click", "FontWeight1Click"}, 0, recordInto(seen));
        w_ = new TFrameForm(r);
        openDocument("abcdef\r\n");
        // On "abcdef", start 1 and length 3 select "bcd".
        w_->Editor->selectRange(1, 3);

        w_->Command(QStringLiteral("SSB3"))->trigger();
        QVERIFY(seen);
        // The services handed over are the window itself, seen as EditorServices.
        QCOMPARE(seen->editor, static_cast<EditorServices*>(w_.data()));
        QCOMPARE(seen->window, w_.data());
        QCOMPARE(seen->windowFrame, w_->frameGeometry());
        QCOMPARE(seen->selectedText, "bcd");
        QCOMPARE(seen->selectionStart, 1);
        QCOMPARE(seen->selectionLength, 3);
        QCOMPARE(seen->number, 3);
        // A plain command is not a tree call, so nodeIndex is -1.
        QCOMPARE(seen->nodeIndex, -1);

        for (auto [item, number] : {std::pair{"FontSize2", 0}, {"FontWeight2", 1}}) {
            seen.reset();
            w_->Command(QLatin1String(item))->trigger();
            QVERIFY2(seen && seen->number == number, item);
        }
        // SSB8 lies inside the registered range 1 to 8. JSB1 and FontStyle2 have no launcher in
        // this registry, so they stay disabled.
        QVERIFY(w_->Command(QStringLiteral("SSB8"))->isEnabled());
        QVERIFY(!w_->Command(QStringLiteral("JSB1"))->isEnabled());
        QVERIFY(!w_->Command(QStringLiteral("FontStyle2"))->isEnabled());
    }

    // A library fills a tree once and gets its double-clicks with the
    // node's absolute index, counted over collapsed nodes too; without a
    // document a double-click runs nothing.
    void treesAreFilledAndTakeDoubleClicks() {
        std::optional<Seen> seen;
        int filled = 0;
        commands::Registry r;
        frame::registerLaunchers(r);
        // The fill callback counts its calls so the test can see the window fills the tree exactly
        // once while it is built.
        r.addTree(
            QStringLiteral("TreeJava"),
            [&filled](QTreeWidget& tree) {
                ++filled;
                fillSmallTree(tree);
            },
            recordInto(seen));
        w_ = new TFrameForm(r);
        QCOMPARE(filled, 1);
        QTreeWidget* tree = w_->TreeJava;
        QCOMPARE(tree->topLevelItemCount(), 2);
        // The nodes stay collapsed, so the indexes below also count children that are not on
        // screen.
        QVERIFY(!tree->topLevelItem(0)->isExpanded());

        // No document is open yet, so the double-click must not reach the launcher.
        emit tree->itemDoubleClicked(nodeNamed(tree, "B"), 0);
        QVERIFY(!seen);

        openDocument("<p>x</p>\r\n");
        // In "<p>x</p>", start 3 and length 1 select "x".
        w_->Editor->selectRange(3, 1);
        // Indexes run in pre-order over the whole tree: A=0, A1=1, A2=2, A2a=3, B=4.
        for (auto [text, index] : {std::pair{"B", 4}, {"A2a", 3}, {"A", 0}}) {
            seen.reset();
            emit tree->itemDoubleClicked(nodeNamed(tree, text), 0);
            QVERIFY2(seen, text);
            QCOMPARE(seen->nodeIndex, index);
            QCOMPARE(seen->nodeText, QLatin1String(text));
            QCOMPARE(seen->selectedText, "x");
            // Tree launchers carry no family number, so it is 0.
            QCOMPARE(seen->number, 0);
        }
    }

    // A tree the window lacks is reported when the window is built, and
    // the half-built window leaves no services installed behind it.
    void unknownTreeFailsTheWindow() {
        commands::Registry r;
        // TreeCSS has no matching tree in the window.
        r.addTree(QStringLiteral("TreeCSS"), {}, {});
        // Built as a temporary, so the throw happens while it is being constructed.
        QVERIFY_THROWS_EXCEPTION(std::logic_error, TFrameForm{r});
        // After the throw, FrameForm must be null and no EditorServices may remain installed.
        QVERIFY(!FrameForm);
        QVERIFY(!EditorServices::installed());
    }
};

OLV_TEST_MAIN(TestCommandRegistry)
#include "tst_command_registry.moc"
