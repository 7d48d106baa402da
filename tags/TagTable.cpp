/*
 * Holds the HTML tag tree as constant data and the lookups over it. Each Node is one entry: the
 * document type, a group heading, a plain tag, or a dialog tag. A dialog tag's Row array tells the
 * Attribute Assistant which of its rows to use, and tells the composer how each answer is written.
 * A node's index is its position in kNodes, and each group comes before the entries it heads,
 * which groupLetter and the tree filling rely on. Small constexpr builders fill the Row and Node
 * fields in their declared order so the tables stay short.
 */
#include "tags/TagTable.h"

namespace tags {

namespace {

// Lists that several tags share.
constexpr const char* kObjectAlign =
    "absbottom|absmiddle|baseline|bottom|left|middle|right|top|texttop";
// Like kObjectAlign with center added; used by the APPLET and AUDIOSCOPE align rows.
constexpr const char* kAppletAlign =
    "absbottom|absmiddle|baseline|bottom|center|left|middle|right|texttop|top";
// Includes char, which the COL row's own list leaves out; shared by COLGROUP, the table sections,
// cells and rows.
constexpr const char* kCellAlign = "center|char|justify|left|right";
// Shared by every valign row in the table family.
constexpr const char* kVerticalAlign = "baseline|bottom|middle|top";

// Row 1, the URL combo box with the URL history; label nullptr keeps its
// own "URL Address: ".
constexpr Row url(const char* name, const char* label = nullptr) {
    // Row 1 is C1, fed by the URL history. A null label reaches UseRow as a null QString, which
    // keeps the row's own label. Like every Value row, it writes nothing when left empty.
    return {1, label, Write::Value, name, "", BrowseNone, ""};
}
// A combo box row (2 or 3) with its list.
constexpr Row choice(int row, const char* label, const char* items, const char* name) {
    // listItems splits the items on '|' to fill C2 or C3. What gets written is the row's text at
    // Apply, under the given attribute name.
    return {row, label, Write::Value, name, items, BrowseNone, ""};
}
// An edit row (4 to 12), with what its browse button fetches.
constexpr Row value(int row, const char* label, const char* name, int browse = BrowseNone) {
    // browse defaults to none. The trigger stays "" because only Flag rows compare against it.
    return {row, label, Write::Value, name, "", browse, ""};
}
constexpr Row flag(int row, const char* label, const char* items, const char* word,
                   const char* trigger) {
    // The word goes into the name field and is written bare. The trigger is the answer that
    // switches it on, and the items fill the row's combo box when it has one.
    return {row, label, Write::Flag, word, items, BrowseNone, trigger};
}
constexpr Row special(int row, const char* label, Write write, const char* name,
                      const char* items, int browse = BrowseNone) {
    // Used for the Write kinds other than Value and Flag. The name may be "" where the kind writes
    // no attribute name of its own.
    return {row, label, write, name, items, browse, ""};
}

// Rows are written in array order: row 1 "page.htm" and row 4 "top" give `<A href="page.htm"
// name="top">`, and empty rows add nothing.
constexpr Row kAnchor[] = {
    url("href"),
    value(4, "Anchor Name: ", "name"),
    value(5, "Tab Index: ", "tabindex"),
    value(6, "Target: ", "target"),
    value(7, "onClick= ", "onClick"),
    value(8, "onMouseOver= ", "onMouseOver"),
    value(9, "onMouseOut= ", "onMouseOut"),
    value(10, "onBlur= ", "onBlur"),
    value(11, "onFocus= ", "onFocus"),
};

// No URL row, so configure never passes row 1 to UseRow. Rows absent from an array are likewise
// never passed.
constexpr Row kApplet[] = {
    choice(2, "Align: ", kAppletAlign, "align"),
    value(4, "Alternative Text: ", "alt"),
    value(5, "Archive: ", "archive"),
    value(6, "Code: ", "code"),
    value(7, "Codebase ", "codebase"),
    value(8, "Height ", "height"),
    value(9, "Horizontal Space ", "hspace"),
    value(10, "Name ", "name"),
    value(11, "Vertical Space ", "vspace"),
    value(12, "Width ", "width"),
};

// Row 5 is a Value row, so it writes nohref="..." with whatever was typed rather than a bare word.
constexpr Row kArea[] = {
    url("href"),
    choice(2, "Shape: ", "circ|poly|rect", "shape"),
    value(4, "Coordinates: ", "coords"),
    value(5, "No Href: ", "nohref"),
    value(6, "Tab Index: ", "tabindex"),
    value(7, "Target: ", "target"),
    value(8, "onMouseOver= ", "onMouseOver"),
    value(9, "onMouseOut= ", "onMouseOut"),
    value(10, "onBlur= ", "onBlur"),
    value(11, "onFocus= ", "onFocus"),
};

// The colour rows 6 and 8 have no browse kind, so their values are typed.
constexpr Row kAudioscope[] = {
    choice(2, "Align: ", kAppletAlign, "align"),
    value(4, "Border: ", "border"),
    value(5, "Height: ", "height"),
    value(6, "Left Color: ", "leftcolor"),
    value(7, "Left Offset: ", "leftoffset"),
    value(8, "Right Color: ", "rightcolor"),
    value(9, "Right Offset: ", "rightoffset"),
    value(10, "Width: ", "width"),
    value(11, "Gain: ", "gain"),
    value(12, "Max Level: ", "maxlevel"),
};

// Only the URL row and a target are used.
constexpr Row kBase[] = {
    url("href"),
    value(4, "Target: ", "target"),
};

// Row 2's items are empty because configure swaps in the installed font families for FontFace
// rows. The node's Closer::None means nothing follows the selection.
constexpr Row kBasefont[] = {
    special(2, "Face: ", Write::FontFace, "face", ""),
    choice(3, "Size: ", "1|2|3|4|5|6|7", "size"),
    value(4, "Color: ", "color", BrowseColour),
};

// Row 5's browse button fetches a sound file; the node has no end tag.
constexpr Row kBackgroundSound[] = {
    value(4, "Loop: ", "loop"),
    value(5, "Sound File: ", "src", BrowseSound),
};

// Row 4 browses with the image picker and rows 5 to 9 with the colour dialog. As Value rows, they
// write no height or width.
constexpr Row kBody[] = {
    value(4, "Background: ", "background", BrowseImage),
    value(5, "BG Color: ", "bgcolor", BrowseColour),
    value(6, "Link Color: ", "link", BrowseColour),
    value(7, "Active Link: ", "alink", BrowseColour),
    value(8, "Visited Link ", "vlink", BrowseColour),
    value(9, "Text Color: ", "text", BrowseColour),
    value(10, "onLoad= ", "onLoad"),
    value(11, "onUnload= ", "onUnload"),
};

// BR uses Closer::None, so only the start tag goes before the selection.
constexpr Row kBreak[] = {
    choice(2, "Clear: ", "all|left|none|right", "clear"),
};

// Row 4 writes no attribute of its own. Its image goes after all the other attributes as a nested
// IMG, whatever the row's place in this array.
constexpr Row kButton[] = {
    choice(2, "Type: ", "button|reset|submit", "type"),
    special(4, "Image file: ", Write::ButtonImage, "", "", BrowseImage),
    value(5, "Name: ", "name"),
    value(6, "Tab Index: ", "tabindex"),
    value(7, "Value: ", "value"),
    value(8, "onClick: ", "onClick"),
    value(9, "onBlur: ", "onBlur"),
    value(10, "onFocus: ", "onFocus"),
};

// Both rows are combo boxes; an empty one writes nothing.
constexpr Row kCaption[] = {
    choice(2, "Align: ", "top|bottom|left|right", "align"),
    choice(3, "Vertical Align: ", "top|bottom", "valign"),
};

// Column's align list has no char, unlike the column group's kCellAlign.
constexpr Row kColumn[] = {
    choice(2, "Align: ", "center|justify|left|right", "align"),
    choice(3, "Vertical Align: ", kVerticalAlign, "valign"),
    value(4, "Span: ", "span"),
    value(5, "Width: ", "width"),
};

constexpr Row kColumnGroup[] = {
    choice(2, "Align: ", kCellAlign, "align"),
    choice(3, "Vertical Align: ", kVerticalAlign, "valign"),
    value(4, "Span: ", "span"),
    value(5, "Width: ", "width"),
};

// Only the bullet type is asked for.
constexpr Row kDirectoryList[] = {
    choice(2, "Type: ", "circle|disc|square", "type"),
};

// Answer "center" gives `<DIV align="center">`.
constexpr Row kDivision[] = {
    // Browsers know align, not type, on DIV: the row's choices are alignments.
    choice(2, "Type: ", "center|justify|left|right", "align"),
};

// Choosing "true" writes the bare word compact; "false" writes nothing.
constexpr Row kDefinitionList[] = {
    flag(2, "Compact: ", "true|false", "compact", "true"),
};

// hidden is a choice written as hidden="true" or hidden="false", not a flag. Row 5 browses for any
// file.
constexpr Row kEmbed[] = {
    choice(2, "Align: ", kObjectAlign, "align"),
    choice(3, "Hidden: ", "true|false", "hidden"),
    value(4, "Name: ", "name"),
    value(5, "Source File: ", "src", BrowseFile),
    value(6, "Border: ", "border"),
    value(7, "Height: ", "height"),
    value(8, "H Space: ", "hspace"),
    value(9, "Width: ", "width"),
    value(10, "V Space: ", "vspace"),
};

// The size list holds the negative steps before the positive ones, each written as chosen, for
// example size="-1".
constexpr Row kFont[] = {
    special(2, "Face: ", Write::FontFace, "face", ""),
    choice(3, "Size: ", "-1|-2|-3|-4|-5|-6|-7|1|2|3|4|5|6|7", "size"),
    value(4, "Color: ", "color", BrowseColour),
};

// C1 is relabelled "Action: " so the URL history fills the action. TwoBreaksEnd puts two CRLFs
// before </FORM>.
constexpr Row kForm[] = {
    url("action", "Action: "),
    choice(2, "Encode Type: ", "text/plain|application/x-www-form-urlencoded|multipart/form-data",
           "enctype"),
    choice(3, "Method: ", "GET|POST", "method"),
    value(4, "Name: ", "name"),
    value(5, "Target: ", "target"),
    value(6, "onSubmit= ", "onSubmit"),
    value(7, "onReset= ", "onReset"),
};

// Row 6 writes noresize="..." with the typed text. BreakEnd puts one CRLF before </FRAME>.
constexpr Row kFrame[] = {
    url("src", "Source: "),
    choice(2, "Frameborder: ", "0|1", "frameborder"),
    choice(3, "Scrolling: ", "auto|yes|no", "scrolling"),
    value(4, "Border Color: ", "bordercolor", BrowseColour),
    value(5, "Name: ", "name"),
    value(6, "Resize: ", "noresize"),
    value(7, "Margin Height: ", "marginheight"),
    value(8, "Margin Width: ", "marginwidth"),
    value(9, "onLoad= ", "onLoad"),
    value(10, "onUnload= ", "onUnload"),
    value(11, "onBlur= ", "onBlur"),
    value(12, "onFocus= ", "onFocus"),
};

// No URL row; cols and rows are typed as free text.
constexpr Row kFrameset[] = {
    choice(2, "Frameborder: ", "yes|no", "frameborder"),
    value(4, "Border Color: ", "bordercolor", BrowseColour),
    value(5, "Border: ", "border"),
    value(6, "Frame Spacing: ", "framespacing"),
    value(7, "Columns: ", "cols"),
    value(8, "Rows: ", "rows"),
    value(9, "onLoad= ", "onLoad"),
    value(10, "onUnload= ", "onUnload"),
    value(11, "onBlur= ", "onBlur"),
    value(12, "onFocus= ", "onFocus"),
};

// The node's tag is "H" alone: row 2 completes it and writes no attribute. Row 3 writes align only
// when row 2 has an answer, so an empty level gives plain `<H1>` even with an alignment chosen.
constexpr Row kHeader[] = {
    special(2, "Header Size: ", Write::HeaderLevel, "", "1|2|3|4|5|6"),
    special(3, "Align: ", Write::HeaderAlign, "align", "center|left|right"),
};

// Choosing "noshade" writes the bare word noshade. "shade" writes nothing, since only the trigger
// counts.
constexpr Row kHorizontalRule[] = {
    flag(2, "Shade: ", "shade|noshade", "noshade", "noshade"),
    choice(3, "Align: ", "center|left|right", "align"),
    value(4, "Color: ", "color", BrowseColour),
    value(5, "Size: ", "size"),
    value(6, "Width: ", "width"),
};

// Unlike FRAME, it has no border colour or event rows; BreakEnd puts one CRLF before </IFRAME>.
constexpr Row kInlineFrame[] = {
    url("src", "Source: "),
    choice(2, "Frameborder: ", "0|1", "frameborder"),
    choice(3, "Scrolling: ", "auto|yes|no", "scrolling"),
    value(4, "Name: ", "name"),
    value(5, "Height: ", "height"),
    value(6, "Width: ", "width"),
    value(7, "Margin Height: ", "marginheight"),
    value(8, "Margin Width: ", "marginwidth"),
};

// Row 1 writes dynsrc with the URL history. Row 5 adds height and width from the picker right
// after src: "a.gif", with ChosenHeight "10" and ChosenWidth "20", gives ` src="a.gif" height="10"
// width="20"`. Both are written, even as "", when nothing was picked.
constexpr Row kImage[] = {
    url("dynsrc", "DynSrc (VRML): "),
    choice(2, "Align: ", kObjectAlign, "align"),
    choice(3, "Start: ", "fileopen|mouseover|fileopen,mouseover", "start"),
    value(4, "Alternative Text: ", "alt"),
    special(5, "Image Source: ", Write::ImageSource, "src", "", BrowseImage),
    value(6, "Loop(-1=infinite): ", "loop"),
    value(7, "Loop Delay: ", "loopdelay"),
    value(8, "Use Map: ", "usemap"),
    value(9, "Border(0 for none)", "border"),
    value(10, "onAbort= ", "onAbort"),
    value(11, "onLoad= ", "onLoad"),
    value(12, "onError= ", "onError"),
};

// Row 5 browses with the image picker but is a Value row, so unlike IMG it writes no size.
constexpr Row kInput[] = {
    choice(2, "Type: ", "text|checkbox|file|hidden|password|radio|button|submit|reset|image",
           "type"),
    choice(3, "Align(Image only): ", kObjectAlign, "align"),
    value(4, "Name: ", "name"),
    value(5, "Image Source: ", "src", BrowseImage),
    value(6, "Value: ", "value"),
    value(7, "Size: ", "size"),
    value(8, "onClick= ", "onClick"),
    value(9, "onChange", "onChange"),
    value(10, "onSelect= ", "onSelect"),
    value(11, "onBlur= ", "onBlur"),
    value(12, "onFocus= ", "onFocus"),
};

// C1 is relabelled "Action: "; no end tag.
constexpr Row kIsIndex[] = {
    url("action", "Action: "),
    value(4, "Prompt: ", "prompt"),
    value(5, "Target: ", "target"),
};

// Only typed values; no end tag.
constexpr Row kKeygen[] = {
    value(4, "Name: ", "name"),
    value(5, "Challenge: ", "challenge"),
};

// LAYER and ILAYER.
constexpr Row kLayer[] = {
    url("src", "Source: "),
    // The label keeps its spelling; the attribute is spelt as browsers
    // read it, or the choice would do nothing.
    choice(2, "Visibilty: ", "hide|show|inherit", "visibility"),
    special(3, "Stack Position: ", Write::Raw, "", "above=\"?\"|below=\"?\"|z-index=\"?\""),
    value(4, "Background: ", "background", BrowseImage),
    value(5, "BG Color: ", "bgcolor", BrowseColour),
    value(6, "Height: ", "height"),
    value(7, "Width: ", "width"),
    value(8, "Left: ", "left"),
    value(9, "Top: ", "top"),
    value(10, "Name: ", "name"),
    value(11, "Page X: ", "pagex"),
    value(12, "Page Y: ", "pagey"),
};

// One alignment choice.
constexpr Row kLegend[] = {
    choice(2, "Align: ", "bottom|left|right|top", "align"),
};

// Type mixes bullet shapes with numbering styles, written as chosen.
constexpr Row kListItem[] = {
    choice(2, "Type: ", "circle|disc|square|A|a|I|i|1", "type"),
    value(4, "Value: ", "value"),
};

// C1 is relabelled "Href: ". The relationship list is one string split over two adjacent literals,
// still separated by '|'.
constexpr Row kLink[] = {
    url("href", "Href: "),
    choice(2, "Relationship: ",
           "stylesheet|alternate|appendix|bookmark|chapter|contents|copyright|glossary|help|"
           "index|next|prev|section|start|subsection",
           "rel"),
    choice(3, "Type: ", "text/css|text/javascript", "type"),
};

// Only a name; the map's areas go in as the selection between start and end.
constexpr Row kMap[] = {
    value(4, "Name: ", "name"),
};

// Row 4 uses the colour dialog; the other edit rows take typed values.
constexpr Row kMarquee[] = {
    choice(2, "Align: ", "bottom|middle|top", "align"),
    choice(3, "Behavior: ", "alternate|scroll|slide", "behavior"),
    value(4, "BG Color: ", "bgcolor", BrowseColour),
    value(5, "Dir (left or right)", "direction"),
    value(6, "Height: ", "height"),
    value(7, "Width: ", "width"),
    value(8, "HSpace: ", "hspace"),
    value(9, "VSpace: ", "vspace"),
    value(10, "Loop(-1=infinite): ", "loop"),
    value(11, "Scroll Amount: ", "scrollamount"),
    value(12, "Scroll Delay: ", "scrolldelay"),
};

// Both combo boxes write whenever they are not empty, so choosing both gives http-equiv and name
// in the same tag.
constexpr Row kMeta[] = {
    choice(2, "HTTP-Equiv: ", "Content-Type|Expires|Refresh|Set-Cookie", "http-equiv"),
    choice(3, "Name: ", "author|description|keywords|generator", "name"),
    value(4, "Content: ", "content"),
};

// Three typed values.
constexpr Row kMultipleColumns[] = {
    value(4, "Columns: ", "cols"),
    value(5, "Gutter: ", "gutter"),
    value(6, "Width: ", "width"),
};

// No URL row; data and codebase are typed.
constexpr Row kObject[] = {
    choice(2, "Align: ", kObjectAlign, "align"),
    value(4, "Class ID: ", "classid"),
    value(5, "Code Base: ", "codebase"),
    value(6, "Code Type: ", "codetype"),
    value(7, "Data: ", "data"),
    value(8, "Name: ", "name"),
    value(9, "Type: ", "type"),
    value(10, "Tab Index: ", "tabindex"),
    value(11, "Height: ", "height"),
    value(12, "Width: ", "width"),
};

// TwoBreaksEnd puts two CRLFs before </OL>.
constexpr Row kOrderedList[] = {
    choice(2, "Type: ", "A|a|I|i|1", "type"),
    value(4, "Start: ", "start"),
};

// Choosing "true" writes the bare word selected.
constexpr Row kOption[] = {
    flag(2, "Selected: ", "true|false", "selected", "true"),
    value(4, "Value: ", "value"),
};

// One alignment choice.
constexpr Row kParagraph[] = {
    choice(2, "Align: ", "left|center|right", "align"),
};

// No end tag.
constexpr Row kParameter[] = {
    choice(2, "Value Type: ", "data|object|ref", "valuetype"),
    value(4, "Value: ", "value"),
    value(5, "Name: ", "name"),
    value(6, "Type: ", "type"),
};

// Choosing "true" writes the bare word wrap.
constexpr Row kPreformatted[] = {
    flag(2, "Wrap: ", "true|false", "wrap", "true"),
    value(4, "Cols: ", "cols"),
    value(5, "Width: ", "width"),
};

// Row 4's source is prefixed with the project's script URL when a project is open, and the last
// browsed file is added to the project. The "\r\n" afterOpen and ThreeBreaksEnd put the selection
// on lines of its own.
constexpr Row kScript[] = {
    choice(2, "Language: ",
           "JavaScript|JavaScript1.1|JavaScript1.2|JavaScript1.3|JavaScript1.4|VBScript", "language"),
    choice(3, "Type: ", "text/javascript|text/vbscript", "type"),
    special(4, "Source: ", Write::ScriptSource, "src", "", BrowseFile),
};

// Choosing "true" writes the bare word multiple.
constexpr Row kSelect[] = {
    flag(2, "Multiple: ", "true|false", "multiple", "true"),
    value(4, "Name: ", "name"),
    value(5, "Size: ", "size"),
    value(6, "Tab Index: ", "tabindex"),
    value(7, "onChange= ", "onChange"),
    value(8, "onBlur= ", "onBlur"),
    value(9, "onFocus= ", "onFocus"),
};

// Align uses the object list; the sizes are typed.
constexpr Row kSpacer[] = {
    choice(2, "Align: ", kObjectAlign, "align"),
    choice(3, "Type: ", "horizontal|vertical|block", "type"),
    value(4, "Size: ", "size"),
    value(5, "Height: ", "height"),
    value(6, "Width: ", "width"),
};

// Only a style value.
constexpr Row kSpan[] = {
    value(4, "Style: ", "style"),
};

// Row 2 is unused. Rows 4 to 12 each add one non-empty line plus CRLF after afterOpen's two CRLFs,
// and empty rows leave no blank line. Row 3 "text/css" with row 4 "P {color:red}" gives `<STYLE
// type="text/css">`, CRLF, CRLF, "P {color:red}", CRLF, then the selection, then CRLF "</STYLE>".
constexpr Row kStyle[] = {
    choice(3, "Type: ", "text/css|text/javascript", "type"),
    special(4, "Define: ", Write::StyleLine, "", ""),
    special(5, "Define: ", Write::StyleLine, "", ""),
    special(6, "Define: ", Write::StyleLine, "", ""),
    special(7, "Define: ", Write::StyleLine, "", ""),
    special(8, "Define: ", Write::StyleLine, "", ""),
    special(9, "Define: ", Write::StyleLine, "", ""),
    special(10, "Define: ", Write::StyleLine, "", ""),
    special(11, "Define: ", Write::StyleLine, "", ""),
    special(12, "Define: ", Write::StyleLine, "", ""),
};

// "border/box" is one item, written exactly as it appears in the list.
constexpr Row kTable[] = {
    choice(2, "Align: ", "left|center|right", "align"),
    choice(3, "Frame: ", "above|below|border/box|hsides|lhs|rhs|void|vsides", "frame"),
    value(4, "Background: ", "background", BrowseImage),
    value(5, "BG Color: ", "bgcolor", BrowseColour),
    value(6, "Border: ", "border"),
    value(7, "Border Color: ", "bordercolor", BrowseColour),
    value(8, "Height: ", "height"),
    value(9, "Width: ", "width"),
    value(10, "Cell Padding: ", "cellpadding"),
    value(11, "Cell Spacing: ", "cellspacing"),
};

// TBODY, TFOOT and THEAD.
constexpr Row kTableSection[] = {
    choice(2, "Align: ", kCellAlign, "align"),
    choice(3, "Vertical Align: ", kVerticalAlign, "valign"),
};

// TD and TH.
constexpr Row kTableCell[] = {
    choice(2, "Align: ", kCellAlign, "align"),
    choice(3, "Vertical Align: ", kVerticalAlign, "valign"),
    value(4, "Background: ", "background", BrowseImage),
    value(5, "BG Color: ", "bgcolor", BrowseColour),
    value(6, "BorderColorLight: ", "bordercolorlight", BrowseColour),
    value(7, "BorderColorDark: ", "bordercolordark", BrowseColour),
    value(8, "Height: ", "height"),
    value(9, "Width: ", "width"),
    value(10, "Column Span: ", "colspan"),
    value(11, "Row Span: ", "rowspan"),
    flag(12, "Wrap(yes or no): ", "", "nowrap", "no"),
};

// Row 12's default text follows the ">" after a CRLF, so it sits before the selection.
constexpr Row kTextArea[] = {
    choice(3, "Wrap: ", "off|hard|physical|soft|virtual", "wrap"),
    value(4, "Columns: ", "cols"),
    value(5, "Rows: ", "rows"),
    value(6, "Name: ", "name"),
    value(7, "Tab Index: ", "tabindex"),
    value(8, "onChange= ", "onChange"),
    value(9, "onSelect= ", "onSelect"),
    value(10, "onBlur= ", "onBlur"),
    value(11, "onFocus= ", "onFocus"),
    special(12, "Default Text: ", Write::DefaultText, "", ""),
};

// Flag row 8 has no list. Typing exactly "no" writes the bare word nowrap; anything else writes
// nothing.
constexpr Row kTableRow[] = {
    choice(2, "Align: ", kCellAlign, "align"),
    choice(3, "Vertical Align: ", kVerticalAlign, "valign"),
    value(4, "Background: ", "background", BrowseImage),
    value(5, "BG Color: ", "bgcolor", BrowseColour),
    value(6, "BorderColorLight: ", "bordercolorlight", BrowseColour),
    value(7, "BorderColorDark: ", "bordercolordark", BrowseColour),
    flag(8, "Wrap(yes or no): ", "", "nowrap", "no"),
};

// Only the bullet type is asked for.
constexpr Row kUnorderedList[] = {
    choice(2, "Type: ", "circle|disc|square", "type"),
};

// No tag or rows; composeTag gives documentTypeText for this kind instead.
constexpr Node documentType() {
    return {"Document Type", NodeKind::DocumentType, "", Closer::None, "", {}, ""};
}
// Only the text is used; groupLetter reads the capital between its double quotes.
constexpr Node group(const char* text) {
    return {text, NodeKind::Group, "", Closer::None, "", {}, ""};
}
// The closer defaults to End; a few entries pass None or TwoBreaksEnd.
constexpr Node plain(const char* text, const char* tag, Closer closer = Closer::End) {
    return {text, NodeKind::Plain, tag, closer, "", {}, ""};
}
// rows views one of the static arrays above. afterOpen defaults to "" and is set only by SCRIPT
// and STYLE.
constexpr Node dialog(const char* text, const char* tag, const char* title,
                      std::span<const Row> rows, Closer closer = Closer::End,
                      const char* afterOpen = "") {
    return {text, NodeKind::Dialog, tag, closer, title, rows, afterOpen};
}

// A node's position is its index: document type 0, group A 1, its seven entries 2 to 8, group B 9,
// Bold 10. Inserting or removing an entry shifts every later index, including the fixed ones of
// the formatting buttons. An entry belongs to the nearest group above it.
constexpr Node kNodes[] = {
    documentType(),
    group("HTML Tags \"A\""),
    dialog("Anchor", "A", "<A> Anchor </A>", kAnchor),
    plain("Abbreviation", "ABBR"),
    plain("Acronym", "ACRONYM"),
    plain("Address", "ADDRESS"),
    dialog("Applet", "APPLET", "<APPLET> Applet </APPLET>", kApplet),
    dialog("Area", "AREA", "<AREA> Image Map Area </AREA>", kArea),
    dialog("Audioscope", "AUDIOSCOPE", "<AUDIOSCOPE>  </AUDIOSCOPE>", kAudioscope),
    group("HTML Tags \"B\""),
    plain("Bold", "B"),
    dialog("Base", "BASE", "<BASE> Base Address </BASE>", kBase),
    dialog("Basefont", "BASEFONT", "<BASEFONT> Base Font", kBasefont, Closer::None),
    plain("Bi-directional Override", "BDO"),
    dialog("Background Sound", "BGSOUND", "<BGSOUND> Background Sound", kBackgroundSound, Closer::None),
    plain("Big", "BIG"),
    plain("Blackface", "BLACKFACE"),
    plain("Blink", "BLINK"),
    plain("Blockquote", "BLOCKQUOTE"),
    dialog("Body", "BODY", "<BODY> Body Section </BODY>", kBody),
    plain("Block Quotation", "BQ"),
    dialog("Break", "BR", "<BR> Line Break ", kBreak, Closer::None),
    dialog("Button", "BUTTON", "<BUTTON> Button </BUTTON>", kButton),
    group("HTML Tags \"C\""),
    dialog("Caption", "CAPTION", "<CAPTION> Table Caption </CAPTION>", kCaption),
    plain("Center", "CENTER"),
    plain("Citation", "CITE"),
    plain("Code", "CODE"),
    dialog("Column", "COL", "<COL> Column Properties", kColumn, Closer::None),
    dialog("Column Group", "COLGROUP", "<COLGROUP> Column Group", kColumnGroup, Closer::None),
    plain("Comment", "COMMENT"),
    group("HTML Tags \"D\""),
    plain("Definition Description", "DD"),
    plain("Deleted Text", "DEL"),
    plain("Definition", "DFN"),
    dialog("Directory List", "DIR", "<DIR> Directory List </DIR>", kDirectoryList),
    dialog("Division", "DIV", "<DIV> Division </DIV>", kDivision),
    dialog("Definition List", "DL", "<DL> Definition List </DL>", kDefinitionList),
    plain("Definition Term", "DT"),
    group("HTML Tags \"E\""),
    plain("Emphasis", "EM"),
    dialog("Embed", "EMBED", "<EMBED> Embed Object </EMBED>", kEmbed),
    group("HTML Tags \"F\""),
    plain("Fieldset", "FIELDSET"),
    plain("Footnote", "FN"),
    dialog("Font", "FONT", "<FONT> Font </FONT>", kFont),
    dialog("Form", "FORM", "<FORM> Form </FORM>", kForm, Closer::TwoBreaksEnd),
    dialog("Frame", "FRAME", "<FRAME> Frame </FRAME>", kFrame, Closer::BreakEnd),
    dialog("Frameset", "FRAMESET", "<FRAMESET> Frameset </FRAMESET>", kFrameset, Closer::TwoBreaksEnd),
    group("HTML Tags \"H\""),
    dialog("Header", "H", "<H?> Header </H?>", kHeader),
    plain("Head", "HEAD", Closer::TwoBreaksEnd),
    dialog("Horizontal Rule", "HR", "<HR> Horizontal Rule", kHorizontalRule, Closer::None),
    plain("HTML", "HTML", Closer::TwoBreaksEnd),
    group("HTML Tags \"I\""),
    plain("Italics", "I"),
    dialog("Inline Frame", "IFRAME", "<IFRAME> Inline Frame </IFRAME>", kInlineFrame, Closer::BreakEnd),
    dialog("Inline Layer", "ILAYER", "<ILAYER> Inline Layer </ILAYER>", kLayer, Closer::BreakEnd),
    dialog("Image", "IMG", "<IMG> Image </IMG>", kImage),
    dialog("Input", "INPUT", "<INPUT> Input Field", kInput, Closer::None),
    plain("Inserted Text", "INS"),
    dialog("Is Index (Search)", "ISINDEX", "<ISINDEX> Search Field", kIsIndex, Closer::None),
    group("HTML Tags \"K\""),
    plain("Keyboard", "KBD"),
    dialog("Ket Generator", "KEYGEN", "<KEYGEN> Generate Key", kKeygen, Closer::None),
    group("HTML Tags \"L\""),
    plain("Label", "LABEL"),
    dialog("Layer", "LAYER", "<LAYER> Layer </LAYER>", kLayer, Closer::BreakEnd),
    dialog("Legend", "LEGEND", "<LEGEND> Fieldset Caption </LEGEND>", kLegend),
    dialog("List Item", "LI", "<LI> List Item </LI>", kListItem),
    plain("Limit Text", "LIMITTEXT", Closer::None),
    dialog("Link", "LINK", "<LINK> Link", kLink, Closer::None),
    plain("Listing", "LISTING"),
    group("HTML Tags \"M\""),
    dialog("Map", "MAP", "<MAP> Image Map </MAP>", kMap),
    dialog("Marquee", "MARQUEE", "<MARQUEE> Marquee </MARQUEE>", kMarquee),
    plain("Menu", "MENU"),
    dialog("Meta", "META", "<META> Meta Tag", kMeta, Closer::None),
    dialog("Multiple Columns", "MULTICOL", "Multiple Columns", kMultipleColumns),
    group("HTML Tags \"N\""),
    plain("No Break", "NOBR"),
    plain("No Embed", "NOEMBED"),
    plain("No Frames", "NOFRAMES"),
    plain("No Script", "NOSCRIPT"),
    plain("No Smartquotes", "NOSMARTQUOTES"),
    group("HTML Tags \"O\""),
    dialog("Object", "OBJECT", "<OBJECT> Object </OBJECT>", kObject, Closer::TwoBreaksEnd),
    dialog("Ordered List", "OL", "<OL> Ordered List </OL>", kOrderedList, Closer::TwoBreaksEnd),
    plain("Option Group", "OPTGROUP"),
    dialog("Option", "OPTION", "<OPTION> Option </OPTION>", kOption),
    group("HTML Tags \"P\""),
    dialog("Paragraph", "P", "<P> Paragraph </P>", kParagraph),
    dialog("Parameter", "PARAM", "<PARAM> Parameter", kParameter, Closer::None),
    plain("Plain Text", "PLAINTEXT"),
    dialog("Pre-formatted Text", "PRE", "<PRE> Preformatted Text </PRE>", kPreformatted),
    group("HTML Tags \"Q\""),
    plain("Quotes", "Q"),
    group("HTML Tags \"S\""),
    plain("Strikethrough", "S"),
    plain("Sample", "SAMP"),
    dialog("Script", "SCRIPT", "<SCRIPT> Scripting </SCRIPT>", kScript, Closer::ThreeBreaksEnd, "\r\n"),
    dialog("Select", "SELECT", "<SELECT> Selection List </SELECT>", kSelect, Closer::TwoBreaksEnd),
    plain("Server Side Script", "SERVER"),
    plain("Shadow", "SHADOW"),
    plain("Sidebar", "SIDEBAR"),
    plain("Small", "SMALL"),
    dialog("Spacer", "SPACER", "<SPACER> Spacer", kSpacer, Closer::None),
    dialog("Span", "SPAN", "<SPAN> Style Elements </SPAN>", kSpan),
    plain("Strike", "STRIKE"),
    plain("Strong", "STRONG"),
    dialog("Style", "STYLE", "<STYLE> Style Definition </STYLE>", kStyle, Closer::BreakEnd, "\r\n\r\n"),
    plain("Subscript", "SUB"),
    plain("Superscript", "SUP"),
    group("HTML Tags \"T\""),
    dialog("Table", "TABLE", "<TABLE> Table </TABLE>", kTable, Closer::TwoBreaksEnd),
    dialog("Table Body", "TBODY", "<TBODY> Table Body </TBODY>", kTableSection, Closer::TwoBreaksEnd),
    dialog("Table Data", "TD", "<TD> Table Data </TD>", kTableCell, Closer::BreakEnd),
    dialog("Text Area", "TEXTAREA", "<TEXTAREA> Text Area </TEXTAREA>", kTextArea, Closer::BreakEnd),
    dialog("Table Footer", "TFOOT", "<TFOOT> Table Footer </TFOOT>", kTableSection, Closer::TwoBreaksEnd),
    dialog("Table Header", "TH", "<TH> Table Header </TH>", kTableCell, Closer::BreakEnd),
    dialog("Table Head", "THEAD", "<THEAD> Table Header </THEAD>", kTableSection, Closer::TwoBreaksEnd),
    plain("Title", "TITLE"),
    dialog("Table Row", "TR", "<TR> Table Row </TR>", kTableRow, Closer::TwoBreaksEnd),
    plain("Teletype", "TT"),
    group("HTML Tags \"U\""),
    plain("Underline", "U"),
    dialog("Unordered List", "UL", "<UL> Unordered List </UL>", kUnorderedList, Closer::TwoBreaksEnd),
    group("HTML Tags \"V\""),
    plain("Variable", "VAR"),
    group("HTML Tags \"W\""),
    plain("Word Break", "WBR", Closer::None),
    group("HTML Tags \"X\""),
    plain("(XMP) Fixed Width", "XMP"),
};

} // namespace

// The whole table in order, as the tree is filled from it.
std::span<const Node> nodes() {
    return kNodes;
}

const Node* node(int index) {
    // Any index outside the table, -1 or the table's size for example, gives nullptr.
    return index >= 0 && index < int(std::size(kNodes)) ? &kNodes[index] : nullptr;
}

char groupLetter(int index) {
    // Walks back from index to the nearest group. Index 10 reaches the group at 9 and gives 'B'.
    // Index 0 finds no group and falls out of the loop with '\0'. An index outside the table stops
    // at once with '\0'.
    for (int i = index; node(i); --i) {
        if (kNodes[i].kind == NodeKind::Group) {
            // The capital letter between the double quotes of the group's text.
            const QString text = QLatin1String(kNodes[i].text);
            const qsizetype quote = text.indexOf(QLatin1Char('"'));
            // No quote, or a quote as the last character, gives '\0'.
            return quote >= 0 && quote + 1 < text.size() ? text[quote + 1].toLatin1() : '\0';
        }
    }
    return '\0';
}

QString helpKeyword(int index) {
    // The lowered group letter ends the keyword: Bold's group gives "IDH_alpha_b".
    return QStringLiteral("IDH_alpha_") + QChar::fromLatin1(groupLetter(index)).toLower();
}

QStringList listItems(const Row& row) {
    // Empty items give an empty list rather than one empty string; "0|1" gives "0" and "1".
    return *row.items ? QString::fromLatin1(row.items).split(QLatin1Char('|')) : QStringList();
}

QString documentTypeText() {
    // Ends with a bare LF, not the CRLF the closers use. With no end text, the selection follows
    // it directly.
    return QStringLiteral("<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.0 Transitional//EN\">\n");
}

} // namespace tags
