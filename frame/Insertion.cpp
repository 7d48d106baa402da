/*
 * Carries out the main window's insertion commands as free functions over a SyntaxMemo editor.
 * Each one finds a marker in the page, either by a plain search or through nextTag, edits around
 * it, and returns an Outcome for the window to apply. The Outcome holds the notice to show and
 * whether the editor should take the focus. The form commands go through namedForm, which walks
 * the FORM start tags with nextTag and reads each name with attributeValue; findFormName reads the
 * form's fields the same way. planCopy, copyQuestion, colourText and messageIcon never touch the
 * editor, and the only file-level state is constant.
 */
#include "frame/Insertion.h"

#include "platform/Paths.h"

#include "services/EditorServices.h"
#include "editor/SyntaxMemo.h"

#include <QFileInfo>

namespace insertion {

namespace {

const QString kHeadEnd = QStringLiteral("</HEAD>");
const QString kTitle = QStringLiteral("<TITLE>");
const QString kBodyStart = QStringLiteral("<BODY");
const QString kBodyEnd = QStringLiteral("</BODY>");
const QString kFormEnd = QStringLiteral("</FORM>");
const QString kTagEnd = QStringLiteral(">");

const Notice kNoHeadForStyle{
    QStringLiteral("No Head Section"),
    QStringLiteral(
        "Quillomatic could not find a HEAD tag. Style tags need to go in the head section."),
    0};
const Notice kFormNotFound{QStringLiteral("Couldn't find Form"),
                           QStringLiteral("Quillomatic could not find a Form with that name!"), 0};

// Name characters run until a blank, "=", ">" or "/"; the same test ends both the tag's own name
// and each attribute name.
bool stopsName(QChar c) {
    return c.isSpace() || c == QLatin1Char('=') || c == QLatin1Char('>') || c == QLatin1Char('/');
}

// The value of the attribute `name` (any letter case) of a start tag, read
// as a browser reads it: the value in double or single quotes, or bare up
// to a blank or ">". nullopt when the tag has no such attribute.
std::optional<QString> attributeValue(QStringView tag, QStringView name) {
    // Index 1 skips the leading "<". For example, in <input type=text name="a b"> the loop first
    // passes "input", then reads type=text, then name="a b", and returns "a b".
    qsizetype i = 1;
    const qsizetype n = tag.size();
    while (i < n && !stopsName(tag[i])) // the tag's own name
        ++i;
    auto skipSpace = [&] {
        while (i < n && tag[i].isSpace())
            ++i;
    };
    while (i < n) {
        skipSpace();
        // A lone "/", as in a self-closing "<br/>", separates nothing and is stepped over.
        if (i < n && tag[i] == QLatin1Char('/')) {
            ++i;
            continue;
        }
        if (i >= n || tag[i] == QLatin1Char('>'))
            break;
        const qsizetype nameStart = i;
        while (i < n && !stopsName(tag[i]))
            ++i;
        const QStringView attribute = tag.mid(nameStart, i - nameStart);
        skipSpace();
        // An attribute written without "=" keeps this empty view, so asking for it gives an empty
        // string rather than nullopt.
        QStringView value;
        if (i < n && tag[i] == QLatin1Char('=')) {
            ++i;
            skipSpace();
            if (i < n && (tag[i] == QLatin1Char('"') || tag[i] == QLatin1Char('\''))) {
                const QChar quote = tag[i++];
                const qsizetype valueStart = i;
                while (i < n && tag[i] != quote)
                    ++i;
                value = tag.mid(valueStart, i - valueStart);
                // Steps past the closing quote; when the quote never closes, i goes past n and the
                // outer loop simply stops.
                ++i;
            } else {
                const qsizetype valueStart = i;
                while (i < n && !tag[i].isSpace() && tag[i] != QLatin1Char('>'))
                    ++i;
                value = tag.mid(valueStart, i - valueStart);
            }
        }
        // Attributes are checked in tag order, so the first one with a matching name wins.
        if (attribute.compare(name, Qt::CaseInsensitive) == 0)
            return value.toString();
    }
    return std::nullopt;
}

// The FORM tag whose name attribute is formName (letter case ignored).
Tag namedForm(const editor::SyntaxMemo& editor, const QString& formName) {
    // Each search resumes one past the previous tag's ">", so no FORM tag is visited twice.
    for (Tag form = nextTag(editor, QStringLiteral("<FORM"), 0); form.start >= 0;
         form = nextTag(editor, QStringLiteral("<FORM"), form.end + 1)) {
        const std::optional<QString> name = attributeValue(form.text, u"name");
        if (name && name->compare(formName, Qt::CaseInsensitive) == 0)
            return form;
    }
    return {};
}

// The field kinds that the page reader hands on, in the order it hands them.
struct FieldKind {
    const char* opening;
    const char* type; // the type the tag must have; nullptr: any
};
// findFormName walks this table in order, which gives the receiver text fields, then password
// fields, then text areas.
constexpr FieldKind kFieldKinds[] = {
    {"<INPUT", "text"},
    {"<INPUT", "password"},
    {"<TEXTAREA", nullptr},
};

} // namespace

Tag nextTag(const editor::SyntaxMemo& editor, const QString& opening, int from) {
    for (;;) {
        // A candidate that turns out to be a longer name, such as "<FORMAT", is skipped by
        // searching again from start + 1.
        const int start = editor.find(opening, from);
        if (start < 0)
            return {};
        const int end = editor.find(kTagEnd, start);
        if (end < 0)
            return {};
        const QString text = editor.textRange(start, end - start + 1);
        // None of the openings used contains ">", so the first ">" lies past the opening, and text
        // always has a character at opening.size().
        const QChar after = text.at(opening.size());
        if (after.isSpace() || after == QLatin1Char('/') || after == QLatin1Char('>'))
            return {start, end, text};
        from = start + 1;
    }
}

// Without the STYLE block, the css goes into the selection and the caret is left where it is.
Outcome setStyle(editor::SyntaxMemo& editor, bool includeStyleTag, const QString& css) {
    if (!includeStyleTag) {
        editor.replaceSelection(css);
        return {};
    }
    // The caret is moved to the top before the search, so it ends at the top whether or not
    // "</HEAD>" is found.
    editor.setCaretPosition(0);
    const int head = editor.find(kHeadEnd, 0);
    if (head < 0)
        return {kNoHeadForStyle, false};
    editor.insertAt(head, QStringLiteral("<STYLE type=\"text/css\">\r\n") + css
                              + QStringLiteral("</STYLE>\r\n"));
    return {};
}

Outcome insertFrame(editor::SyntaxMemo& editor, const QString& text) {
    const int start = editor.selectionStart();
    // A plain search, so any text beginning "<BODY" counts as the body tag; nextTag's boundary
    // check is not applied here.
    const int body = editor.find(kBodyStart, 0);
    const int bodyTagEnd = body < 0 ? -1 : editor.find(kTagEnd, body);
    if (body < 0) {
        editor.insertAt(start, text);
    } else if (bodyTagEnd < 0) {
        // A start tag that never ends has no span to replace: the frames go
        // in front of it and the page is otherwise left as it is.
        editor.insertAt(body, text);
    } else {
        // The tag replacement and the removal of "</BODY>" are bracketed between beginUndoAction
        // and endUndoAction.
        editor.beginUndoAction();
        editor.selectRange(body, bodyTagEnd - body + 1);
        editor.replaceSelection(text);
        // The search starts at the caret after the replacement, so only a "</BODY>" from there on
        // is removed.
        const int end = editor.find(kBodyEnd, editor.caretPosition());
        if (end >= 0) {
            editor.selectRange(end, int(kBodyEnd.size()));
            editor.replaceSelection(QString());
        }
        editor.endUndoAction();
    }
    // Every branch asks the window to focus the editor.
    return {std::nullopt, true};
}

Outcome insertBeforeTitle(editor::SyntaxMemo& editor, const QString& text) {
    const int start = editor.selectionStart();
    const int title = editor.find(kTitle, 0);
    if (title < 0) {
        editor.insertAt(start, text);
        return {std::nullopt, true};
    }
    // The found "<TITLE>" is replaced by text followed by "<TITLE>", so the title tag comes back
    // in upper case, whatever case it had.
    editor.selectRange(title, int(kTitle.size()));
    editor.replaceSelection(text + kTitle);
    return {};
}

Outcome setFormFunction(editor::SyntaxMemo& editor, const QString& attributeText,
                        const QString& formName) {
    if (formName.isEmpty())
        return {};
    const Tag form = namedForm(editor, formName);
    // Inserting at form.end puts attributeText just before the ">". For example, <FORM name="f">
    // becomes <FORM name="f" onsubmit=...> when attributeText is " onsubmit=...".
    if (form.start >= 0)
        editor.insertAt(form.end, attributeText);
    editor.setCaretPosition(0);
    if (form.start < 0)
        return {kFormNotFound, false};
    return {};
}

QString formStartTag(const editor::SyntaxMemo& editor, const QString& formName) {
    return formName.isEmpty() ? QString() : namedForm(editor, formName).text;
}

Outcome findFormName(editor::SyntaxMemo& editor, const QString& formName,
                     FieldNameReceiver& receiver) {
    if (formName.isEmpty())
        return {};
    editor.setCaretPosition(0);
    const Tag form = namedForm(editor, formName);
    if (form.start < 0)
        return {kFormNotFound, false};
    // The end is searched from the form's own start, so a form with no "</FORM>" of its own takes
    // the next form's end, if any.
    const int formEnd = editor.find(kFormEnd, form.start);
    if (formEnd < 0)
        return {}; // a form that never ends hands on no names

    // Kept across all three field kinds, so a text area named like the last password field passed
    // is also skipped.
    QString lastPassed;
    for (const FieldKind& kind : kFieldKinds) {
        const QString opening = QLatin1String(kind.opening);
        // Fields are searched from just after the form's ">" and counted only while their ">" lies
        // before formEnd.
        for (Tag field = nextTag(editor, opening, form.end + 1);
             field.start >= 0 && field.end < formEnd;
             field = nextTag(editor, opening, field.end + 1)) {
            if (kind.type) {
                const std::optional<QString> type = attributeValue(field.text, u"type");
                if (!type || type->compare(QLatin1String(kind.type), Qt::CaseInsensitive) != 0)
                    continue;
            }
            const std::optional<QString> name = attributeValue(field.text, u"name");
            if (name && *name != lastPassed) {
                lastPassed = *name;
                receiver.AddFieldName(*name);
            }
        }
    }
    return {};
}

CopyPlan planCopy(const QString& path, const QString& documentPath, bool projectOpen) {
    if (path.isEmpty() || documentPath.isEmpty())
        return {};
    const QFileInfo document(documentPath);
    // A relative path means the document has never been saved into a folder. For example, for
    // "/site/index.html" and path "/pics/a.png", target is "/site/a.png".
    const bool hasFolder = document.isAbsolute();
    const QString target = hasFolder ? platform::joinPath(document.absolutePath(), QFileInfo(path).fileName())
                                     : QString();
    // A file already beside the document needs nothing, even with a project open.
    if (hasFolder && QFileInfo::exists(target))
        return {};
    // With a project open, the file is added to the project instead, and no target is named.
    if (projectOpen)
        return {CopyPlan::Step::AddToProject, QString()};
    // A document never saved has no folder to copy into.
    if (!hasFolder)
        return {};
    return {CopyPlan::Step::AskToCopy, target};
}

QString copyQuestion(const QString& path) {
    return QStringLiteral("Would you like to copy [") + QFileInfo(path).fileName()
           + QStringLiteral("] to your working directory?");
}

QString colourText(const QColor& colour) {
    // Each channel is written as two hex digits padded with "0", then the whole string is
    // upper-cased. For example, (255, 8, 0) gives "#ff0800", which becomes "#FF0800".
    return QStringLiteral("#%1%2%3")
        .arg(colour.red(), 2, 16, QLatin1Char('0'))
        .arg(colour.green(), 2, 16, QLatin1Char('0'))
        .arg(colour.blue(), 2, 16, QLatin1Char('0'))
        .toUpper();
}

std::optional<platform::Ui::Icon> messageIcon(int kind) {
    switch (kind) {
    case 0:
    case 1:
        return platform::Ui::Icon::Warning;
    case 2:
        return platform::Ui::Icon::Information;
    case 3:
    case 4:
        return platform::Ui::Icon::Error;
    // Any kind outside 0 to 4 shows no box.
    default:
        return std::nullopt;
    }
}

} // namespace insertion
