// A minimal window holding the stock QScintilla control with its HTML
// lexer: editor_bench --startup times the program's start against it.

#include "FirstPaint.h"

#include <Qsci/qscilexerhtml.h>
#include <Qsci/qsciscintilla.h>
#include <QApplication>
#include <QMainWindow>

int main(int argc, char** argv) {
    bench::reportFirstPaint();
    QApplication app(argc, argv);
    QMainWindow window;
    auto* editor = new QsciScintilla(&window);
    editor->setLexer(new QsciLexerHTML(editor));
    window.setCentralWidget(editor);
    window.resize(640, 461);
    window.show();
    return QApplication::exec();
}
