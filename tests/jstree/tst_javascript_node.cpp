#include "BuilderCases.h"
#include "tests/support/NodeRun.h"
#include "tests/support/Suites.h"

#include "jstree/Java11.h"
#include "jstree/JsItems.h"
#include "tests/support/Requirements.h"

#include <QRegularExpression>
#include <QTest>

#include <set>

using jstree::Answers;
using jstree::JsItem;
using jstree::Piece;

namespace {

struct Sample {
    QString what; // the item and its answers, for the report
    QString code;
};

void optionalEntries(const jstree::Template& t, std::set<int>& entries) {
    for (const Piece& p : t.pieces())
        if (p.kind == Piece::Kind::Group) {
            if (p.test == Piece::Test::Filled)
                entries.insert(p.entry);
            optionalEntries(p.then, entries);
            optionalEntries(p.otherwise, entries);
        }
}

// What an item gives for sample answers, once per radio button and once
// with each optional entry left empty. An event-handler attribute is
// judged by its value, the script it runs.
QList<Sample> samples(int index, const JsItem& item) {
    Answers filled;
    for (int e = 0; e < 7; ++e)
        filled.entries[size_t(e)] = QString(QLatin1Char(char('a' + e)));
    if (index >= 143 && index <= 150) // the Math constants: the expression ends in its operator
        filled.entries[1] = QStringLiteral("2 *");

    QList<Answers> answers{filled};
    std::set<int> optional;
    optionalEntries(item.output, optional);
    for (int e : optional) {
        Answers a = filled;
        a.entries[size_t(e - 1)].clear();
        answers << a;
    }
    if (jstree::usesChoice(item.output))
        for (qsizetype i = 0, n = answers.size(); i < n; ++i) {
            answers << answers[i];
            answers.last().choice = 2;
        }

    static const QRegularExpression attribute(QStringLiteral(R"re(^on\w+="(.*)"$)re"),
                                              QRegularExpression::DotMatchesEverythingOption);
    QList<Sample> out;
    for (const Answers& a : answers) {
        QString code = jstree::render(item.output, a);
        if (const QRegularExpressionMatch m = attribute.match(code); m.hasMatch())
            code = m.captured(1);
        QStringList typed;
        for (const QString& e : a.entries)
            typed << e;
        out << Sample{QStringLiteral("%1 %2 [%3] choice %4")
                          .arg(index)
                          .arg(QLatin1String(item.text), typed.join(QLatin1Char('|')))
                          .arg(a.choice),
                      code};
    }
    return out;
}

// The builders' texts from their table cases that make whole scripts.
template <class Case, class Text>
void addBuilderSamples(QList<Sample>& all, const char* builder, const QList<Case>& cases, Text text) {
    for (const Case& c : cases)
        if (!c.refused && c.script)
            all << Sample{QLatin1String(builder) + QLatin1String(": ") + QLatin1String(c.name), text(c.values)};
}

} // namespace

// Checks each sample as "node --check" checks a file: compiled as the body
// of a CommonJS module, not run. One process for all of them; prints the
// number and the error of each sample that does not compile.
const char* const kChecker = R"js(
const vm = require('vm');
const samples = JSON.parse(require('fs').readFileSync(process.argv[1], 'utf8'));
samples.forEach((code, i) => {
  try {
    vm.compileFunction(code, ['exports', 'require', 'module', '__filename', '__dirname']);
  } catch (e) {
    console.log(i + '\t' + String(e.message).split('\n')[0]);
  }
});
)js";

// Every node's text, filled with sample answers, and the builders' texts,
// judged by a real JavaScript engine.
class TestJavaScriptNode : public QObject {
    Q_OBJECT
private slots:
    void outputsParse() {
        const QString node = nodeProgram();
        OLV_REQUIRE_INSTALLED(!node.isEmpty(), "node is missing (Debian package nodejs)");

        // These two leave empty brackets for the author to fill in: they are
        // the only ones that must fail.
        const std::set<int> placeholders = {532, 534};

        QList<Sample> all;
        const std::vector<JsItem>& items = jstree::javaScriptItems();
        for (int i = 0; i < int(items.size()); ++i) {
            const JsItem& item = items[size_t(i)];
            if (item.kind == JsItem::Kind::Prompt || item.kind == JsItem::Kind::Fixed)
                all << samples(i, item);
            if (item.kind == JsItem::Kind::NewArray) {
                const std::array<QString, 7> entries = {"list", "1", "", "three", "", "", " "};
                all << Sample{"84 dense", jstree::newArrayText(entries, true)}
                    << Sample{"84 indexed", jstree::newArrayText(entries, false)};
            }
        }
        QVERIFY(all.size() > 400);
        addBuilderSamples(all, "object", objectCases(), jstree::objectText);
        addBuilderSamples(all, "window.open", windowOpenCases(), jstree::windowOpenText);
        addBuilderSamples(all, "condition", conditionCases(), jstree::conditionText);
        addBuilderSamples(all, "date", dateCases(), jstree::dateText);

        QJsonArray codes;
        for (const Sample& s : all)
            codes.append(s.code);
        QStringList lines;
        QVERIFY(runNode(node, kChecker, codes, lines));
        QStringList failures;
        std::set<int> failedItems;
        for (const QString& line : lines) {
            const Sample& s = all[line.section(QLatin1Char('\t'), 0, 0).toInt()];
            const int item = s.what.section(QLatin1Char(' '), 0, 0).toInt();
            failedItems.insert(item);
            if (!placeholders.count(item))
                failures << s.what + QLatin1String(": ") + s.code.trimmed() + QLatin1String("  -> ")
                                + line.section(QLatin1Char('\t'), 1);
        }
        QVERIFY2(failures.isEmpty(), qPrintable(QLatin1Char('\n') + failures.join(QLatin1Char('\n'))));
        for (int item : placeholders)
            QVERIFY2(failedItems.count(item), "the check no longer finds the placeholders");
    }
};

OLV_TEST_GUILESS_MAIN(TestJavaScriptNode)
#include "tst_javascript_node.moc"
