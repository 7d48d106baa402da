/*
 * Checks the page edits of the insertion functions against a SyntaxMemo editor, and the path and
 * copy rules beside them. Each case loads a page with loadMarked, where "|" marks the caret and
 * brackets mark a selection. It runs one operation, then reads the page back with shownMarked in
 * the same notation. A table names the operation, the page, the text handed in, the page expected
 * afterwards, the notice caption and whether the editor should take focus. The path and copy-plan
 * cases need no editor: they check relativeUnixPath on plain strings and planCopy on a small tree
 * of files in a temporary folder.
 */
#include "services/EditorServices.h"
#include "frame/Insertion.h"
#include "editor/SyntaxMemo.h"
#include "tests/support/MarkedPage.h"
#include "tests/support/Suites.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using insertion::CopyPlan;
using editor::SyntaxMemo;
using testsupport::loadMarked;
using testsupport::shownMarked;

namespace {

// Receiver that records every name handed to it, in order and with repeats, so the tests can
// compare the exact sequence the page reader produced.
struct Names : FieldNameReceiver {
    QStringList names;
    void AddFieldName(const QString& name) override { names << name; }
};

// Page with a head, a title, a body tag that has attributes and its end tag. The caret sits after
// "x", so an edit that ignores the caret would leave it there.
const QString kPage = QStringLiteral("<HTML>\n<HEAD>\n<TITLE>Home</TITLE>\n</HEAD>\n"
                                     "<BODY bgcolor=\"#FFFFFF\">\nx|\n</BODY>\n</HTML>\n");

} // namespace

// The insertion operations on fixture pages in a real editor. Text comes in
// with CR LF, the editor holds LF, and every position counts a line break
// as one.
class TestInsertion : public QObject {
    Q_OBJECT

    SyntaxMemo editor_;

private slots:
    // Each row runs one operation. An empty message means the operation must return no notice. The
    // focus column is the Outcome's request to move focus to the editor.
    void operations_data() {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<QString>("message"); // caption of the notice, "" for none
        QTest::addColumn<bool>("focus");

        // The CR LF the generator hands in arrives as a single LF in the editor, as every expected
        // page below shows.
        const QString css = QStringLiteral("H1 {color: red}\r\n");
        // The block goes right before the head end tag, and the caret lands at the start of that
        // tag, not after the inserted text.
        QTest::newRow("style block before the head end")
            << "style" << kPage << css
            << "<HTML>\n<HEAD>\n<TITLE>Home</TITLE>\n<STYLE type=\"text/css\">\nH1 {color: red}\n"
               "</STYLE>\n|</HEAD>\n<BODY bgcolor=\"#FFFFFF\">\nx\n</BODY>\n</HTML>\n"
            << "" << false;
        // The head end tag is found regardless of letter case, while the inserted STYLE tag stays
        // upper-case.
        QTest::newRow("style block, lower-case head end")
            << "style" << "<html><head>\n</head><body>|</body>" << css
            << "<html><head>\n<STYLE type=\"text/css\">\nH1 {color: red}\n</STYLE>\n|</head><body></body>"
            << "" << false;
        // An existing style block is not reused: the new one still goes just before the head end
        // tag.
        QTest::newRow("style block beside an existing one")
            << "style" << "<HEAD><STYLE>P {}</STYLE>\n</HEAD>|" << css
            << "<HEAD><STYLE>P {}</STYLE>\n<STYLE type=\"text/css\">\nH1 {color: red}\n</STYLE>\n|</HEAD>"
            << "" << false;
        // With no head end tag the text is left unchanged, the selection is dropped and the caret
        // moves to position 0, and a "No Head Section" notice comes back.
        QTest::newRow("style block without a head end")
            << "style" << "<HTML><BODY>[sel]</BODY>" << css << "|<HTML><BODY>sel</BODY>"
            << "No Head Section" << false;
        // Inline style replaces the selected text, and the caret ends after the inserted text.
        QTest::newRow("style rule in place of the selection")
            << "inline style" << "<P>[old]</P>" << css << "<P>H1 {color: red}\n|</P>" << "" << false;

        // The frame set is written in place of the body start tag, and the body end tag is
        // deleted.
        const QString frames = QStringLiteral("<FRAMESET>\r\n</FRAMESET>\r\n");
        // The tag <BODY bgcolor=...> becomes the frame set, "</BODY>" is removed, and the caret
        // stays where the end tag began. That leaves the "\n" before and after it, so
        // "x\n|\n</HTML>" follows.
        QTest::newRow("frames replace the body tags")
            << "frame" << kPage << frames
            << "<HTML>\n<HEAD>\n<TITLE>Home</TITLE>\n</HEAD>\n<FRAMESET>\n</FRAMESET>\n\nx\n|\n</HTML>\n"
            << "" << true;
        // The body tags are matched case-insensitively; the attributes go with the start tag.
        QTest::newRow("frames, lower-case body")
            << "frame" << "<body text=red>x</body>|" << frames << "<FRAMESET>\n</FRAMESET>\nx|"
            << "" << true;
        // With no end tag, only the start tag is replaced, and the caret goes just after the
        // inserted text.
        QTest::newRow("frames without a body end")
            << "frame" << "<BODY>x|" << frames << "<FRAMESET>\n</FRAMESET>\n|x" << "" << true;
        // With no body tag the text goes in at the selection start, and the selected text stays in
        // the page after the caret.
        QTest::newRow("frames without a body tag go to the selection start")
            << "frame" << "<HTML>a[sel]b" << frames << "<HTML>a<FRAMESET>\n</FRAMESET>\n|selb"
            << "" << true;
        // A "<BODY" with no closing ">" does not count as a body tag, so the text goes in at the
        // caret.
        QTest::newRow("frames before a body tag that never ends")
            << "frame" << "<HTML>|<BODY" << frames << "<HTML><FRAMESET>\n</FRAMESET>\n|<BODY"
            << "" << true;

        // The text goes in front of the title start tag, which is then written as "<TITLE>", with
        // the caret just after it.
        const QString meta = QStringLiteral("<META name=\"author\" content=\"me\">\r\n");
        // When a title is found, the focus column is false.
        QTest::newRow("meta before the title")
            << "title" << kPage << meta
            << "<HTML>\n<HEAD>\n<META name=\"author\" content=\"me\">\n<TITLE>|Home</TITLE>\n</HEAD>\n"
               "<BODY bgcolor=\"#FFFFFF\">\nx\n</BODY>\n</HTML>\n"
            << "" << false;
        // The lower-case start tag "<title>" comes back as "<TITLE>", but the end tag "</title>"
        // is left as it was.
        QTest::newRow("meta before a lower-case title")
            << "title" << "<head><title>t</title>|" << meta
            << "<head><META name=\"author\" content=\"me\">\n<TITLE>|t</title>" << "" << false;
        // With no title, the text goes to the selection start and the editor is asked to take
        // focus.
        QTest::newRow("meta without a title goes to the selection start")
            << "title" << "<HEAD>[x]</HEAD>" << meta
            << "<HEAD><META name=\"author\" content=\"me\">\n|x</HEAD>" << "" << true;

        // Forms: the name "order" stands in the first form as a field name
        // before the form that carries it.
        const QString forms = QStringLiteral(
            "<BODY>\n<FORM name=\"search\" action=\"s.cgi\">\n<INPUT type=\"text\" name=\"order\">\n"
            "</FORM>\n<form action=\"o.cgi\" NAME='Order'>\n</form>|\n</BODY>");
        // The handler text is added just before the ">" of the form whose name attribute matches
        // "order" regardless of case. The input named "order" earlier in the page does not count,
        // and the caret moves to position 0.
        QTest::newRow("handler into the form of that name")
            << "form" << forms << " onSubmit=\"return check(this)\""
            << "|<BODY>\n<FORM name=\"search\" action=\"s.cgi\">\n<INPUT type=\"text\" name=\"order\">\n"
               "</FORM>\n<form action=\"o.cgi\" NAME='Order' onSubmit=\"return check(this)\">\n</form>\n</BODY>"
            << "" << false;
        // A form whose name doesn't match gives the "Couldn't find Form" notice; the page stays as
        // it was, but the caret still goes to position 0.
        QTest::newRow("form name only as text")
            << "form" << "<FORM name=\"a\">order</FORM>|" << " x" << "|<FORM name=\"a\">order</FORM>"
            << "Couldn't find Form" << false;
        // A name attribute on any tag other than FORM is not taken as a form.
        QTest::newRow("no form at all")
            << "form" << "<P name=\"order\">|" << " x" << "|<P name=\"order\">"
            << "Couldn't find Form" << false;
        // "<FORMAT" is not read as a FORM start tag, even though it begins with the same letters.
        QTest::newRow("tag that only begins like a form")
            << "form" << "<FORMAT name=\"order\">|" << " x" << "|<FORMAT name=\"order\">"
            << "Couldn't find Form" << false;
    }
    // Sends each operation name to its insertion function. Any other name runs setFormFunction
    // with the fixed form name "order". Inline style is setStyle with false.
    void operations() {
        QFETCH(QString, operation);
        QFETCH(QString, page);
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QFETCH(QString, message);
        QFETCH(bool, focus);

        // Every row starts from a freshly loaded page, so state left over from earlier rows does
        // not matter.
        loadMarked(editor_, page);
        insertion::Outcome outcome;
        if (operation == "style")
            outcome = insertion::setStyle(editor_, true, text);
        else if (operation == "inline style")
            outcome = insertion::setStyle(editor_, false, text);
        else if (operation == "frame")
            outcome = insertion::insertFrame(editor_, text);
        else if (operation == "title")
            outcome = insertion::insertBeforeTitle(editor_, text);
        else
            outcome = insertion::setFormFunction(editor_, text, QStringLiteral("order"));

        QCOMPARE(shownMarked(editor_), expected);
        // A missing notice compares as an empty caption, so the table's "" rows require that no
        // notice is returned.
        QCOMPARE(outcome.notice ? outcome.notice->caption : QString(), message);
        // Every notice these operations return carries kind 0.
        if (outcome.notice)
            QCOMPARE(outcome.notice->kind, 0);
        QCOMPARE(outcome.focusEditor, focus);
    }

    // The full notice texts for a missing head and a missing form; the table above checks only the
    // captions.
    void messages() {
        loadMarked(editor_, QStringLiteral("<P>|"));
        QCOMPARE(insertion::setStyle(editor_, true, QStringLiteral("P {}")).notice->text,
                 "Quillomatic could not find a HEAD tag. Style tags need to go in the head section.");
        QCOMPARE(insertion::setFormFunction(editor_, QStringLiteral(" x"), QStringLiteral("f")).notice->text,
                 "Quillomatic could not find a Form with that name!");
    }

    // The frame set replaces the start and end tags as one step to undo.
    void framesUndoAsOne() {
        // Replacing both body tags must make a single undo step. If it made two, one undo would
        // leave the frame set in place.
        loadMarked(editor_, kPage);
        insertion::insertFrame(editor_, QStringLiteral("<FRAMESET>\r\n"));
        editor_.undo();
        // The editor holds no caret marker, so the "|" is stripped from kPage before comparing the
        // text.
        QCOMPARE(editor_.text(), QString(kPage).remove(QLatin1Char('|')));
    }

    // The tag that setFormFunction adds to, found by its name attribute.
    void formStartTag() {
        // The first form has "order" only as its action, so only the second form's name attribute,
        // "Order", matches.
        loadMarked(editor_, QStringLiteral("<FORM action=\"order\"></FORM><FORM name=\"Order\" onSubmit=\"x()\">|</FORM>"));
        // The whole start tag comes back, including attributes already on it, matched
        // case-insensitively.
        QCOMPARE(insertion::formStartTag(editor_, "order"), "<FORM name=\"Order\" onSubmit=\"x()\">");
        // When no form matches, or the name is empty, an empty string comes back.
        QCOMPARE(insertion::formStartTag(editor_, "other"), "");
        QCOMPARE(insertion::formStartTag(editor_, ""), "");
    }

    // An empty form name leaves even the caret and the selection alone.
    void emptyFormName() {
        // One receiver is shared by both passes, so the last check covers both calls.
        Names receiver;
        // Pass 0 runs setFormFunction and pass 1 runs findFormName. Both must return a default
        // Outcome and leave the text, the selection and the caret as loaded.
        for (int reader = 0; reader < 2; ++reader) {
            loadMarked(editor_, QStringLiteral("<FORM name=\"\">[x]</FORM>"));
            const insertion::Outcome outcome =
                reader ? insertion::findFormName(editor_, QString(), receiver)
                       : insertion::setFormFunction(editor_, QStringLiteral(" x"), QString());
            QCOMPARE(outcome, insertion::Outcome());
            QCOMPARE(shownMarked(editor_), "<FORM name=\"\">[x]</FORM>");
        }
        QVERIFY(receiver.names.isEmpty());
    }

    // A form name whose first mention in the page is not its own form tag, fields of several
    // types, a repeated name, and a textarea whose content looks like an attribute.
    void fieldNames_data() {
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("form");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<bool>("notFound");

        // "second" first occurs in a comment above the first form.
        const QString twoForms = QStringLiteral(
            "<!-- the second form asks for the card -->\n"
            "<FORM name=\"first\">\n"
            "<INPUT type=\"text\" name=\"a\">\n"
            "<INPUT type=\"password\" name=\"p\">\n"
            "<input TYPE=\"TEXT\" id=\"username\" name=\"b\">\n"
            "<INPUT type=\"submit\" name=\"go\">\n"
            "<TEXTAREA rows=\"3\" name=\"t\">name=\"inside\"</TEXTAREA>\n"
            "<INPUT type=\"text\" name=\"b\">\n"
            "<INPUT type=\"text\" size=\"4\">\n"
            "<SELECT name=\"s\"></SELECT>\n"
            "<INPUT name=\"untyped\">\n"
            "</FORM>\n"
            "<FORM name=\"second\">\n<INPUT type=\"text\" name=\"card\">\n</FORM>\n");
        // Text inputs come first, matched on type regardless of case. Then password inputs, then
        // text areas. Submit buttons, selects, untyped inputs and inputs without a name are left
        // out. The second "b" comes right after the first, so it is dropped; the textarea content
        // "inside" is not read.
        QTest::newRow("text, then password fields, then text areas")
            << twoForms << "first" << QStringList{"a", "b", "p", "t"} << false;
        // The comment mentioning "second" comes before the first form, yet only the form whose
        // name attribute is "second" is read.
        QTest::newRow("the form of that name, not the first mention")
            << twoForms << "second" << QStringList{"card"} << false;
        // Only a name equal to the previous one handed on is dropped. Here the text group gives
        // "x", the password "x" is dropped, the text areas give "y" and then "x" again, so the
        // result is x, y, x.
        QTest::newRow("a name equal to the one just handed on, across groups")
            << "<FORM name=\"f\"><INPUT type=\"text\" name=\"x\"><INPUT type=\"password\" name=\"x\">"
               "<TEXTAREA name=\"y\"></TEXTAREA><TEXTAREA name=\"x\"></TEXTAREA></FORM>"
            << "f" << QStringList{"x", "y", "x"} << false;
        // Names in single quotes and names without quotes are read as well; the quoted name keeps
        // its inner space.
        QTest::newRow("single-quoted and bare names")
            << "<FORM name=f><INPUT type=text name='one two'><TEXTAREA name=three></TEXTAREA></FORM>"
            << "f" << QStringList{"one two", "three"} << false;
        // A form with no end tag yields no names and no notice.
        QTest::newRow("form that never ends")
            << "<FORM name=\"f\"><INPUT type=\"text\" name=\"a\">" << "f" << QStringList{} << false;
        QTest::newRow("no form of that name")
            << twoForms << "third" << QStringList{} << true;
    }
    // The caret is appended at the end of the page; afterwards it must be at position 0 with the
    // text unchanged.
    void fieldNames() {
        QFETCH(QString, page);
        QFETCH(QString, form);
        QFETCH(QStringList, names);
        QFETCH(bool, notFound);

        loadMarked(editor_, page + QLatin1Char('|'));
        Names receiver;
        const insertion::Outcome outcome = insertion::findFormName(editor_, form, receiver);
        QCOMPARE(receiver.names, names);
        // The notice is expected only for the "no form of that name" row.
        QCOMPARE(outcome.notice.has_value(), notFound);
        if (notFound)
            QCOMPARE(outcome.notice->caption, "Couldn't find Form");
        QCOMPARE(shownMarked(editor_), QLatin1Char('|') + page);
    }

    // relativeUnixPath takes a project file and a path. The project folder is the folder that
    // holds the project file.
    void unixPath_data() {
        QTest::addColumn<QString>("project");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("expected");
        // A path under the project folder comes back relative to it, with forward slashes.
        QTest::newRow("inside the project folder")
            << "/site/home.qpj" << "/site/images/logo.gif" << "images/logo.gif";
        QTest::newRow("beside the project file") << "/site/home.qpj" << "/site/a.html" << "a.html";
        // A path outside the folder climbs out with "../".
        QTest::newRow("outside the project folder")
            << "/site/home.qpj" << "/other/pics/a.gif" << "../other/pics/a.gif";
        // "/Site" and "/site" are treated as different folders, so the path is not made relative
        // to the project.
        QTest::newRow("letter case counts on this system")
            << "/site/home.qpj" << "/Site/a.gif" << "../Site/a.gif";
        // With no project, the path comes back as given, except that backslashes become forward
        // slashes.
        QTest::newRow("no project") << "" << "/home/me/a.gif" << "/home/me/a.gif";
        QTest::newRow("no project, backslashes") << "" << "C:\\site\\a.gif" << "C:/site/a.gif";
    }
    void unixPath() {
        QFETCH(QString, project);
        QFETCH(QString, path);
        QFETCH(QString, expected);
        QCOMPARE(relativeUnixPath(project, path), expected);
    }

    // The step is stored as an int so the table can hold it; it is cast back to CopyPlan::Step
    // when compared.
    void copyPlan_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("document");
        QTest::addColumn<bool>("project");
        QTest::addColumn<int>("step");
        QTest::addColumn<QString>("target");

        // Nothing means leave the file where it is, AddToProject needs no target, and AskToCopy
        // carries the path the file would be copied to.
        const int nothing = int(CopyPlan::Step::Nothing);
        const int add = int(CopyPlan::Step::AddToProject);
        const int ask = int(CopyPlan::Step::AskToCopy);
        // Relative to a folder with pics/logo.gif, pics/there.gif,
        // site/there.gif and site/:there.gif; the document is site/page.html.
        QTest::newRow("empty path") << "" << "site/page.html" << false << nothing << "";
        // An empty path or an empty document path gives Nothing.
        QTest::newRow("no document") << "pics/logo.gif" << "" << false << nothing << "";
        // site/there.gif already exists, so a file of that name counts as already beside the
        // document. This is checked before the project: even inside a project the step is Nothing.
        QTest::newRow("already beside the document")
            << "pics/there.gif" << "site/page.html" << true << nothing << "";
        // When the name isn't already there, a project takes the file without asking and gives no
        // target.
        QTest::newRow("into the project") << "pics/logo.gif" << "site/page.html" << true << add << "";
        // Outside a project, the file is offered as a copy into the document's folder under its
        // own name.
        QTest::newRow("offered as a copy")
            << "pics/logo.gif" << "site/page.html" << false << ask << "site/logo.gif";
        // A name beginning with ":" is a plain name in the document's folder.
        QTest::newRow("name with a leading colon")
            << "pics/:logo.gif" << "site/page.html" << false << ask << "site/:logo.gif";
        // site/:there.gif exists, so the colon name counts as already present.
        QTest::newRow("name with a leading colon, already beside")
            << "pics/:there.gif" << "site/page.html" << false << nothing << "";
        // A document name starting with "<" counts as never saved. Outside a project that gives
        // Nothing, but inside one the file is still added.
        QTest::newRow("document never saved")
            << "pics/logo.gif" << "<No name>" << false << nothing << "";
        QTest::newRow("document never saved, into the project")
            << "pics/logo.gif" << "<No name>" << true << add << "";
    }
    // Builds the tree in a fresh temporary folder for each row. The files are created empty,
    // because only their existence matters.
    void copyPlan() {
        QFETCH(QString, path);
        QFETCH(QString, document);
        QFETCH(bool, project);
        QFETCH(int, step);
        QFETCH(QString, target);

        QTemporaryDir dir;
        QDir root(dir.path());
        QVERIFY(root.mkpath("pics") && root.mkpath("site"));
        for (const char* name : {"pics/logo.gif", "pics/there.gif", "site/there.gif", "site/:there.gif"}) {
            QFile file(root.filePath(name));
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        // Makes a table path absolute under the temporary root, and keeps an empty path empty so
        // the empty-path rows still pass an empty string.
        auto full = [&](const QString& p) { return p.isEmpty() ? p : root.filePath(p); };
        // Document names starting with "<" are passed through unchanged, because they are names
        // rather than paths.
        const QString documentPath = document.startsWith(QLatin1Char('<')) ? document : full(document);
        QCOMPARE(insertion::planCopy(full(path), documentPath, project),
                 (CopyPlan{CopyPlan::Step(step), full(target)}));
    }
};

OLV_TEST_MAIN(TestInsertion)
#include "tst_insertion.moc"
