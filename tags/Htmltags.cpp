/*
 * Composes the text an HTML tag entry puts around the selection. BuildTagText looks up the entry
 * and, for a dialog entry, lets configure title the Attribute Assistant and take the entry's rows.
 * After Apply it copies the form's results into TagAnswers and passes them, with the open project,
 * to composeTag. composeTag answers the document type and plain tags itself and hands dialog
 * entries to composeDialog, which walks the entry's rows in table order, so attributes come out in
 * the order the rows are listed.
 */
#include "tags/Htmltags.h"

#include "services/EditorServices.h"
#include "platform/ModalDialog.h"
#include "platform/ScreenFonts.h"
#include "tags/ATForm.h"
#include "tags/TagTable.h"

#include <QLabel>

namespace tags {

namespace {

// Gives a leading space, the name and the value in double quotes, with the value not escaped;
// attribute("href", "a.htm") is ` href="a.htm"`.
QString attribute(const char* name, const QString& value) {
    return QLatin1Char(' ') + QLatin1String(name) + QStringLiteral("=\"") + value
           + QLatin1Char('"');
}

// None gives no end tag at all. Each other closer puts zero to three CRLF pairs before the end
// tag, so TwoBreaksEnd with "FORM" gives CRLF CRLF then "</FORM>".
QString closerText(Closer closer, const QString& tag) {
    int breaks = 0;
    switch (closer) {
    case Closer::None:
        return QString();
    case Closer::End:
        break;
    case Closer::BreakEnd:
        breaks = 1;
        break;
    case Closer::TwoBreaksEnd:
        breaks = 2;
        break;
    case Closer::ThreeBreaksEnd:
        breaks = 3;
        break;
    }
    return QStringLiteral("\r\n").repeated(breaks) + QStringLiteral("</") + tag + QLatin1Char('>');
}

ComposedTag composeDialog(const Node& node, const TagAnswers& answers, const ProjectInfo& project) {
    // The Header's level completes its name, start and end alike.
    QString name = QLatin1String(node.tag);
    bool levelGiven = false;
    for (const Row& row : node.rows) {
        if (row.write == Write::HeaderLevel) {
            const QString& level = answers.rows[row.row];
            levelGiven = !level.isEmpty();
            name += levelGiven ? level : QStringLiteral("1");
        }
    }

    ComposedTag tag;
    QString start = QLatin1Char('<') + name;
    // Holds "><IMG src=..." so that the single ">" added at the end closes the IMG. Type "submit"
    // with image "b.gif" gives `<BUTTON type="submit"><IMG src="b.gif">`.
    QString buttonImage; // written after every other row
    QString body;        // after the start tag's ">"
    for (const Row& row : node.rows) {
        const QString& answer = answers.rows[row.row];
        switch (row.write) {
        case Write::Value:
            if (!answer.isEmpty())
                start += attribute(row.name, answer);
            break;
        case Write::HeaderAlign:
            if (levelGiven && !answer.isEmpty())
                start += attribute(row.name, answer);
            break;
        // A flag writes its bare word only when the answer equals the row's trigger exactly.
        // Definition List's "true" gives " compact", while "false" or an empty row gives nothing.
        case Write::Flag:
            if (answer == QLatin1String(row.trigger))
                start += QLatin1Char(' ') + QLatin1String(row.name);
            break;
        case Write::Raw:
            if (!answer.isEmpty())
                start += QLatin1Char(' ') + answer;
            break;
        // ",Arial" follows the chosen face, so "Verdana" is written face="Verdana,Arial".
        case Write::FontFace:
            if (!answer.isEmpty())
                start += attribute(row.name, answer + QStringLiteral(",Arial"));
            break;
        case Write::HeaderLevel:
            break;
        case Write::ImageSource:
            // The size goes with the source even when no picture was chosen.
            if (!answer.isEmpty())
                start += attribute(row.name, answer) + attribute("height", answers.chosenHeight)
                         + attribute("width", answers.chosenWidth);
            break;
        case Write::ScriptSource:
            if (answer.isEmpty())
                break;
            // With no project open the source goes in as typed. With one, it is prefixed by the
            // project's script URL, and the file last chosen with a browse button is handed back
            // to be added.
            if (project.file.isEmpty()) {
                start += attribute(row.name, answer);
            } else {
                start += attribute(row.name, project.scriptUrl + answer);
                tag.addToProject = answers.chosenPath;
            }
            break;
        case Write::ButtonImage:
            if (!answer.isEmpty())
                buttonImage = QStringLiteral("><IMG src=\"") + answer + QLatin1Char('"');
            break;
        case Write::StyleLine:
            if (!answer.isEmpty())
                body += answer + QStringLiteral("\r\n");
            break;
        case Write::DefaultText:
            if (!answer.isEmpty())
                body += QStringLiteral("\r\n") + answer;
            break;
        }
    }
    // afterOpen and the body follow the ">", so STYLE's definition lines start after its two CRLFs
    // and TEXTAREA's default text sits before the selection.
    tag.start = start + buttonImage + QLatin1Char('>') + QLatin1String(node.afterOpen) + body;
    // The end uses the completed name, so a Header with level 3 closes with </H3>.
    tag.end = closerText(node.closer, name);
    return tag;
}

// Titles the Assistant and takes the rows the tag uses.
void configure(TAttForm& form, const Node& node, int index) {
    form.HelpKeyword = helpKeyword(index);
    form.TitleLB->setText(QLatin1String(node.title));
    for (const Row& row : node.rows) {
        // Font face rows get the installed font families in place of the table's empty list; every
        // other row gets its own pipe-separated items.
        const QStringList items =
            row.write == Write::FontFace ? platform::installedFontFamilies() : listItems(row);
        form.UseRow(row.row, row.label ? QString::fromLatin1(row.label) : QString(), items,
                    row.browse);
    }
}

} // namespace

std::optional<ComposedTag> composeTag(int index, const TagAnswers& answers,
                                      const ProjectInfo& project) {
    const Node* n = node(index);
    if (!n)
        return std::nullopt;
    // Group nodes give nothing, the document type has no end text, and plain tags ignore the
    // answers: Bold gives "<B>" and its closer.
    switch (n->kind) {
    case NodeKind::Group:
        return std::nullopt;
    case NodeKind::DocumentType:
        return ComposedTag{documentTypeText(), QString(), QString()};
    case NodeKind::Plain: {
        const QString name = QLatin1String(n->tag);
        return ComposedTag{QLatin1Char('<') + name + QLatin1Char('>'), closerText(n->closer, name),
                           QString()};
    }
    case NodeKind::Dialog:
        break;
    }
    return composeDialog(*n, answers, project);
}

} // namespace tags

std::optional<QString> TagComposer::BuildTagText(EditorServices& services, int tagIndex,
                                                 const QString& selection, QWidget* parent) const {
    using namespace tags;
    const Node* entry = node(tagIndex);
    if (!entry || entry->kind == NodeKind::Group)
        return std::nullopt;

    TagAnswers answers;
    // Only dialog entries show the form; the others compose from empty answers.
    if (entry->kind == NodeKind::Dialog) {
        platform::ModalDialog<TAttForm> form(services, parent);
        configure(*form, *entry, tagIndex);
        form.run();
        // A cancelled form, or one that tests false after run, ends the call with nothing written
        // and the project untouched.
        if (!form || form->Cancelled == 1)
            return std::nullopt;
        answers = {form->Answers, form->ChosenPath, form->ChosenHeight, form->ChosenWidth};
    }

    const ProjectInfo project{services.ProjectFilePath(), services.ProjectScriptFolderUrl()};
    const std::optional<ComposedTag> tag = composeTag(tagIndex, answers, project);
    // The entry passed the checks above, so composeTag has a value here; an empty addToProject
    // leaves the project alone.
    if (!tag->addToProject.isEmpty())
        services.AddFileToProject(tag->addToProject);
    return tag->start + selection + tag->end;
}
