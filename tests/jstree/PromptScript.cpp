/*
 * Builds callbacks that answer the JavaScript tree's dialogs. Given the open dialog, each callback
 * can record what the dialog shows, fills the numbered entry boxes in order, selects the second
 * choice, then leaves by the requested route and returns the dialog's result. Every widget is
 * found by object name among the dialog's direct children only.
 */
#include "PromptScript.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

namespace {

template <class T>
T* child(QDialog& dialog, const QString& name) {
    return dialog.findChild<T*>(name, Qt::FindDirectChildrenOnly);
}

QList<QLineEdit*> boxes(QDialog& dialog) {
    // Edit1, Edit2 and so on are collected until the first missing number, so a gap in the
    // numbering ends the list.
    QList<QLineEdit*> edits;
    for (int i = 1; auto* edit = child<QLineEdit>(dialog, QStringLiteral("Edit%1").arg(i)); ++i)
        edits << edit;
    return edits;
}

// The label standing beside an entry box: on its row, left of it.
QLabel* labelBeside(QDialog& dialog, QLineEdit* edit) {
    // A label matches when its centre is within 2 pixels vertically of the box's centre and its
    // right edge lies left of the box. The first match in child order wins, and a box with no
    // match adds no label.
    for (QLabel* label : dialog.findChildren<QLabel*>(Qt::FindDirectChildrenOnly))
        if (qAbs(label->geometry().center().y() - edit->geometry().center().y()) <= 2
            && label->geometry().right() < edit->x())
            return label;
    return nullptr;
}

Shown look(QDialog& dialog) {
    Shown s;
    s.caption = dialog.windowTitle();
    QLabel* prompt = child<QLabel>(dialog, QStringLiteral("LabelTop"));
    // LabelTop is preferred; Label1 is used only when there is no LabelTop.
    if (!prompt)
        prompt = child<QLabel>(dialog, QStringLiteral("Label1"));
    s.prompt = prompt ? prompt->text() : QString();
    for (QLineEdit* edit : boxes(dialog)) {
        if (QLabel* label = labelBeside(dialog, edit))
            s.labels << label->text();
        s.boxes << edit->text();
    }
    if (auto* r1 = child<QRadioButton>(dialog, QStringLiteral("Radio1"))) {
        // Radio2 is expected whenever Radio1 exists.
        s.radios << r1->text() << child<QRadioButton>(dialog, QStringLiteral("Radio2"))->text();
        s.firstRadio = r1->isChecked();
    }
    return s;
}

void leaveDialog(QDialog& dialog, Leave leave) {
    switch (leave) {
    case Leave::Ok:
        child<QPushButton>(dialog, QStringLiteral("Button1"))->click();
        break;
    case Leave::Enter: {
        const QList<QLineEdit*> edits = boxes(dialog);
        // Return goes to the last entry box, or to the dialog itself when it has none.
        QTest::keyClick(edits.isEmpty() ? static_cast<QWidget*>(&dialog) : edits.last(), Qt::Key_Return);
        break;
    }
    case Leave::Cancel:
        child<QPushButton>(dialog, QStringLiteral("Button2"))->click();
        break;
    case Leave::Escape:
        QTest::keyClick(&dialog, Qt::Key_Escape);
        break;
    case Leave::CloseBox:
        dialog.close();
        break;
    }
}

} // namespace

std::function<int(QDialog&)> answer(const QStringList& entries, int choice, Leave leave, Shown* shown) {
    return [=](QDialog& dialog) {
        if (shown)
            *shown = look(dialog);
        const QList<QLineEdit*> edits = boxes(dialog);
        // Entries beyond the number of boxes are dropped, and boxes beyond the entries keep their
        // text.
        for (qsizetype i = 0; i < entries.size() && i < edits.size(); ++i)
            edits[i]->setText(entries[i]);
        // Choice 2 selects Radio2 and ticks CheckBox1, whichever of them the dialog has; any other
        // choice touches neither.
        if (choice == 2) {
            if (auto* r2 = child<QRadioButton>(dialog, QStringLiteral("Radio2")))
                r2->setChecked(true);
            if (auto* dense = child<QCheckBox>(dialog, QStringLiteral("CheckBox1")))
                dense->setChecked(true);
        }
        leaveDialog(dialog, leave);
        return dialog.result();
    };
}

// Choice 1 with no entries, so only the leave happens.
std::function<int(QDialog&)> leaveWith(Leave leave, Shown* shown) { return answer({}, 1, leave, shown); }
