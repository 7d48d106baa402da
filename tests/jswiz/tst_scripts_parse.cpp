#include "ScriptCases.h"
#include "tests/support/Suites.h"

#include "jswiz/ScriptComposer.h"
#include "tests/support/NodeRun.h"
#include "tests/support/Requirements.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTest>

namespace {

struct Piece {
    QString what;
    QString code;
    bool handler; // an event handler's text: the body of a function
};

// The scripts that a sample's HTML holds: SCRIPT blocks, javascript: links
// and event handlers.
QList<Piece> scriptsIn(const QString& name, const QString& html) {
    QList<Piece> pieces;
    static const QRegularExpression block(QStringLiteral("<SCRIPT[^>]*>(.*?)</SCRIPT>"),
                                          QRegularExpression::DotMatchesEverythingOption
                                              | QRegularExpression::CaseInsensitiveOption);
    for (const QRegularExpressionMatch& m : block.globalMatch(html))
        pieces << Piece{name + " (its block)", m.captured(1), false};
    static const QRegularExpression attribute(QStringLiteral("\\s(on\\w+|href)=\"([^\"]*)\""));
    for (const QRegularExpressionMatch& m : attribute.globalMatch(html)) {
        QString code = m.captured(2);
        if (m.captured(1) == QLatin1String("href")) {
            if (!code.startsWith(QLatin1String("javascript:")))
                continue;
            code = code.mid(11);
        }
        pieces << Piece{name + " (" + m.captured(1) + ")", code, m.captured(1) != QLatin1String("href")};
    }
    return pieces;
}

// Compiles each piece as a browser would, without running it: a script as
// a classic script, a handler as a function body. Prints the number and
// the error of each piece that does not compile.
const char* const kChecker = R"js(
const vm = require('vm');
const pieces = JSON.parse(require('fs').readFileSync(process.argv[1], 'utf8'));
pieces.forEach((p, i) => {
  try {
    if (p.handler) vm.compileFunction(p.code, ['event']);
    else new vm.Script(p.code);
  } catch (e) {
    console.log(i + '\t' + String(e.message).split('\n')[0]);
  }
});
)js";

} // namespace

// Every script the wizards write, for every start and kind, and the
// scripts in the HTML they write, compile in a real JavaScript engine.
class TestScriptsParse : public QObject {
    Q_OBJECT
private slots:
    void everyScriptCompiles() {
        const QString node = nodeProgram();
        OLV_REQUIRE_INSTALLED(!node.isEmpty(), "node is missing (Debian package nodejs)");
        QList<Piece> pieces;
        for (const ScriptSample& s : scriptSamples()) {
            if (s.inserted.isEmpty())
                pieces << Piece{s.name, s.output.scriptCode, false};
            pieces << scriptsIn(s.name, s.inserted.isEmpty() ? s.output.bodyHtml : s.inserted);
        }
        // The check tells a broken script from a good one.
        pieces << Piece{"broken on purpose", "function x(){", false};

        QJsonArray input;
        for (const Piece& p : pieces)
            input.append(QJsonObject{{"code", p.code}, {"handler", p.handler}});
        QStringList lines;
        QVERIFY(runNode(node, kChecker, input, lines));
        QStringList failures;
        for (const QString& line : lines) {
            const int i = line.section(QLatin1Char('\t'), 0, 0).toInt();
            if (i != pieces.size() - 1)
                failures << pieces[i].what + ": " + pieces[i].code.trimmed() + "  -> " + line.section(QLatin1Char('\t'), 1);
        }
        QVERIFY2(failures.isEmpty(), qPrintable("\n" + failures.join("\n")));
        QVERIFY2(!lines.isEmpty() && lines.last().startsWith(QString::number(pieces.size() - 1) + "\t"),
                 "the check no longer finds a broken script");
        QVERIFY(pieces.size() > 80);
    }

    // The search script sends the keyword escaped, so characters that mean
    // something in an address stay part of the keyword; each engine's
    // address begins with its endpoint.
    void searchEscapesTheKeyword() {
        const QString node = nodeProgram();
        OLV_REQUIRE_INSTALLED(!node.isEmpty(), "node is missing (Debian package nodejs)");
        // Runs Search() once per engine with that engine chosen and prints
        // the address it sent the results frame to.
        const char* const run = R"js(
const {script, values} = JSON.parse(require('fs').readFileSync(process.argv[1], 'utf8'))[0];
values.forEach((value, i) => {
  const frame = {location: {}};
  const sandbox = {parent: {results: frame}, document: {SearchInfo: {
      KeyWord: {value: 'tea & cake #1?'},
      Engine: {selectedIndex: i, options: values.map(v => ({value: v}))}}}};
  require('vm').runInNewContext(script + '\nSearch();', sandbox);
  console.log(frame.location.href);
});
)js";
        QJsonArray values;
        for (const jswiz::SearchEngine& e : jswiz::searchEngines())
            values.append(QLatin1String(e.value));
        const QJsonArray input{QJsonObject{{"script", ScriptComposer().BuildSearchScript("results")}, {"values", values}}};
        QStringList urls;
        QVERIFY(runNode(node, run, input, urls));
        QCOMPARE(urls.size(), 10);
        for (int i = 0; i < 10; ++i) {
            const jswiz::SearchEngine& e = jswiz::searchEngines()[size_t(i)];
            QVERIFY2(urls[i].startsWith(QLatin1String(e.endpoint) + QLatin1String(e.before) + "tea%20%26%20cake%20%231%3F"),
                     qPrintable(urls[i]));
            QVERIFY2(urls[i].endsWith(QLatin1String(e.after) + (*e.after ? "" : "%3F")), qPrintable(urls[i]));
        }
    }
};

OLV_TEST_MAIN(TestScriptsParse)
#include "tst_scripts_parse.moc"
