/*
 * Builds the case tables shared by the object, window.open, condition and date builder tests; each
 * table is a function-local static built on first call and returned by reference. Small factories
 * fill the builders' value structs from short argument lists, so each case is one entry: a name,
 * the values, the expected text or refusal message, the refused flag, and the script flag.
 * Expected texts end their lines in CRLF. The script flag is set false for edge cases such as
 * empty values or blank names, whose text would not parse.
 */
#include "BuilderCases.h"

using jstree::ConditionValues;
using jstree::DateValues;
using jstree::ObjectValues;
using jstree::WindowOpenValues;
using Statement = ConditionValues::Statement;
using Format = DateValues::Format;

namespace {

// Rows are fixed four-entry arrays; braces with fewer strings leave the remaining rows empty. The
// cases show that a row with an empty property is dropped together with its value, and that no
// stray comma is left before the first written row.
ObjectValues object(const QString& name, bool constructor, const QString& variable,
                    std::array<QString, 4> properties, std::array<QString, 4> values) {
    return {name, constructor, variable, std::move(properties), std::move(values)};
}

// The cases expect a missing name to be reported before a missing variable when both are missing.
const QString kNoName = QStringLiteral("You must provide a name for the Object.");
const QString kNoVariable = QStringLiteral("For a constructor, you need to provide a variable");

// multiple ticks the second row in; orJoin chooses || over && for if and if-else.
ConditionValues condition(Statement statement, QStringList operands, bool multiple = false, bool orJoin = false) {
    ConditionValues v;
    v.statement = statement;
    v.multiple = multiple;
    v.orJoin = orJoin;
    // The operands are, in order, the first row (if1, op1, con1), the second row (if2, op2, con2),
    // then the conditional expression's variable and two values. Padding to nine fills the missing
    // ones with empty strings, so {a, ==, b} leaves the second row and the last three empty.
    operands.resize(9);
    v.if1 = operands[0];
    v.op1 = operands[1];
    v.con1 = operands[2];
    v.if2 = operands[3];
    v.op2 = operands[4];
    v.con2 = operands[5];
    v.variable = operands[6];
    v.value1 = operands[7];
    v.value2 = operands[8];
    return v;
}

// The one message expected for every missing input of any statement type below.
const QString kUnfilled = QStringLiteral("You need to fill in all the applicable fields!");

DateValues date(Format format, int year, int month, int day, int hour = 0, int minute = 0, int second = 0,
                const QString& milliseconds = QStringLiteral("1000")) {
    // The variable is always d, and the month is zero-based: 0 writes January and 11 writes
    // December. The time defaults to midnight and the milliseconds to "1000".
    return {QStringLiteral("d"), format, year, month, day, hour, minute, second, milliseconds};
}

} // namespace

// Constructors write a function with one this-assignment per property, a blank line, and then the
// variable set to new name(values). Initialisers write name = {prop:value,...} and ignore the
// variable. The static list lives for the whole program, so the returned reference stays valid.
const QList<ObjectCase>& objectCases() {
    static const QList<ObjectCase> cases = {
        {"initialiser", object("pt", false, "", {"x", "y"}, {"1", "2"}), "pt = {x:1,y:2}\r\n"},
        {"constructor", object("pt", true, "p", {"x", "y"}, {"1", "2"}),
         "function pt(x,y){\r\n        this.x = x;\r\n        this.y = y;\r\n}\r\n\r\np = new pt(1,2);\r\n"},
        {"initialiser ignores the variable", object("o", false, "v", {}, {}), "o = {}\r\n"},
        {"constructor without properties", object("o", true, "v", {}, {}),
         "function o(){\r\n}\r\n\r\nv = new o();\r\n"},
        {"only the third row: no comma before it", object("o", false, "", {"", "", "c"}, {"", "", "'3'"}),
         "o = {c:'3'}\r\n"},
        {"constructor, only the third row", object("o", true, "v", {"", "", "c"}, {"", "", "3"}),
         "function o(c){\r\n        this.c = c;\r\n}\r\n\r\nv = new o(3);\r\n"},
        {"a value without its property is left out", object("o", true, "v", {"a", "", "", "d"}, {"1", "2", "", "4"}),
         "function o(a,d){\r\n        this.a = a;\r\n        this.d = d;\r\n}\r\n\r\nv = new o(1,4);\r\n"},
        {"empty values are written empty", object("o", false, "", {"a", "b"}, {}), "o = {a:,b:}\r\n", false, false},
        {"constructor, empty values", object("o", true, "v", {"a", "b"}, {}),
         "function o(a,b){\r\n        this.a = a;\r\n        this.b = b;\r\n}\r\n\r\nv = new o(,);\r\n", false, false},
        {"blanks are a name", object(" ", false, "", {" "}, {"1"}), "  = { :1}\r\n", false, false},
        {"no name", object("", false, "", {"x"}, {"1"}), kNoName, true},
        {"no name, before no variable", object("", true, "", {}, {}), kNoName, true},
        {"constructor without a variable", object("o", true, "", {"x"}, {"1"}), kNoVariable, true},
    };
    return cases;
}

const QList<WindowOpenCase>& windowOpenCases() {
    // The variable is always w. The eight flags and eight size strings are written, when set or
    // non-empty, in the order the "all sixteen" case shows: the bars first, then width, height,
    // screenX, screenY, innerWidth, innerHeight, outerWidth and outerHeight, joined by commas.
    auto open = [](std::array<bool, 8> bars, std::array<QString, 8> sizes, const QString& url = {},
                   const QString& name = {}) {
        return WindowOpenValues{QStringLiteral("w"), url, name, bars, std::move(sizes)};
    };
    // URL and name are written inside quotes exactly as typed. The no-variable case uses default
    // values, so its variable is empty.
    static const QList<WindowOpenCase> cases = {
        {"variable only: three empty strings", open({}, {}), "w = window.open(\"\", \"\", \"\");\r\n"},
        {"location and status", open({false, true, false, true}, {}, "a.html", "win"),
         "w = window.open(\"a.html\", \"win\", \"location,status\");\r\n"},
        {"location, status, width and the inner sizes",
         open({false, true, false, true}, {"300", "", "", "", "200", "100"}),
         "w = window.open(\"\", \"\", \"location,status,width=300,innerWidth=200,innerHeight=100\");\r\n"},
        {"all sixteen, in order",
         open({true, true, true, true, true, true, true, true}, {"1", "2", "3", "4", "5", "6", "7", "8"}),
         "w = window.open(\"\", \"\", \"toolbar,location,directories,status,menubar,scrollbars,copyhistory,"
         "resizable,width=1,height=2,screenX=3,screenY=4,innerWidth=5,innerHeight=6,outerWidth=7,"
         "outerHeight=8\");\r\n"},
        {"outer sizes only", open({}, {"", "", "", "", "", "", "640", "480"}),
         "w = window.open(\"\", \"\", \"outerWidth=640,outerHeight=480\");\r\n"},
        {"a width in letters", open({}, {"wide"}), "w = window.open(\"\", \"\", \"width=wide\");\r\n"},
        {"quotes stay as typed", open({}, {}, "a\"b", "n\""), "w = window.open(\"a\"b\", \"n\"\", \"\");\r\n",
         false, false},
        {"no variable", {}, "You must enter a variable name to hold the window object!", true},
    };
    return cases;
}

const QList<ConditionCase>& conditionCases() {
    // If and if-else join the two rows with && or || only when multiple is set. Else-if always
    // uses the second row for its else-if branch and ignores the join. The conditional writes "var
    // variable = (row one) ? value1 : value2 ;". Any empty input the statement uses is refused,
    // while spaces count as filled.
    static const QList<ConditionCase> cases = {
        {"if", condition(Statement::If, {"a", "==", "b"}), "if(a == b){\r\n\r\n}\r\n"},
        {"if ignores the second row unticked", condition(Statement::If, {"a", "==", "b", "c", "<", ""}),
         "if(a == b){\r\n\r\n}\r\n"},
        {"if with and", condition(Statement::If, {"a", "!=", "b", "c", ">=", "d"}, true),
         "if(a != b && c >= d){\r\n\r\n}\r\n"},
        {"if with or", condition(Statement::If, {"a", "<=", "b", "c", ">", "d"}, true, true),
         "if(a <= b || c > d){\r\n\r\n}\r\n"},
        {"if-else", condition(Statement::IfElse, {"a", "<", "b"}), "if(a < b){\r\n\r\n}else{\r\n\r\n}\r\n"},
        {"if-else with or", condition(Statement::IfElse, {"a", "==", "b", "c", "==", "d"}, true, true),
         "if(a == b || c == d){\r\n\r\n}else{\r\n\r\n}\r\n"},
        {"else-if, the join unused", condition(Statement::ElseIf, {"a", "==", "b", "c", "!=", "d"}, true, true),
         "if(a == b){\r\n\r\n}else if(c != d){\r\n\r\n}\r\n"},
        {"else-if uses the second row unticked", condition(Statement::ElseIf, {"a", "==", "b", "c", "<", "d"}),
         "if(a == b){\r\n\r\n}else if(c < d){\r\n\r\n}\r\n"},
        {"conditional expression",
         condition(Statement::Conditional, {"a", ">", "b", "", "", "", "max", "a", "b"}),
         "var max = (a > b) ? a : b ;\r\n"},
        {"blanks are an operand", condition(Statement::If, {" ", "==", "b"}), "if(  == b){\r\n\r\n}\r\n", false,
         false},
        {"if without its condition", condition(Statement::If, {"a", "==", ""}), kUnfilled, true},
        {"if, ticked, without the second row", condition(Statement::If, {"a", "==", "b", "c"}, true), kUnfilled,
         true},
        {"if-else without the first operand", condition(Statement::IfElse, {"", "==", "b"}), kUnfilled, true},
        {"else-if without the second row", condition(Statement::ElseIf, {"a", "==", "b", "", "==", "d"}),
         kUnfilled, true},
        {"conditional without a value",
         condition(Statement::Conditional, {"a", ">", "b", "", "", "", "max", "a", ""}), kUnfilled, true},
        {"conditional without the variable",
         condition(Statement::Conditional, {"a", ">", "b", "", "", "", "", "a", "b"}), kUnfilled, true},
    };
    return cases;
}

const QList<DateCase>& dateCases() {
    // DateTime writes the month name, a two-digit day, the year and an unpadded hour, for example
    // "January 01, 2000 0:00:00". Date drops the time. Numbers writes six unpadded numbers with
    // the zero-based month, and ShortNumbers writes the first three. Milliseconds writes the box's
    // text alone, and nothing between the parentheses when the box is empty.
    static const QList<DateCase> cases = {
        {"date and time, first items", date(Format::DateTime, 2000, 0, 1),
         "var d = new Date(\"January 01, 2000 0:00:00\");\r\n"},
        {"date and time, last items", date(Format::DateTime, 2009, 11, 31, 23, 59, 59),
         "var d = new Date(\"December 31, 2009 23:59:59\");\r\n"},
        {"date, February", date(Format::Date, 2008, 1, 29), "var d = new Date(\"February 29, 2008\");\r\n"},
        {"numbers, first items", date(Format::Numbers, 2000, 0, 1),
         "var d = new Date(2000,0,1,0,0,0);\r\n"},
        {"numbers, September", date(Format::Numbers, 2005, 8, 9, 8, 7, 6),
         "var d = new Date(2005,8,9,8,7,6);\r\n"},
        {"short numbers, October", date(Format::ShortNumbers, 2001, 9, 8), "var d = new Date(2001,9,8);\r\n"},
        {"short numbers, December", date(Format::ShortNumbers, 2009, 11, 31), "var d = new Date(2009,11,31);\r\n"},
        {"milliseconds", date(Format::Milliseconds, 2000, 0, 1, 0, 0, 0, "86400000"),
         "var d = new Date(86400000);\r\n"},
        {"milliseconds left empty: no argument", date(Format::Milliseconds, 2000, 0, 1, 0, 0, 0, ""),
         "var d = new Date();\r\n"},
        {"blanks are a variable", {" ", Format::Date}, "var   = new Date(\"January 01, 2000\");\r\n", false, false},
        {"no variable", {"", Format::Numbers}, "You need to provide a variable name to hold the Date Object!", true},
    };
    return cases;
}
