#pragma once

#include "htmlwiz/AttributePairs.h"
#include "htmlwiz/SmallDialog.h"

#include <QDialog>
#include <QString>

class EditorServices;
class QPushButton;

namespace htmlwiz {

// A row's or a cell's start tag as the tables wizard stores it: four
// blanks, "<TR" or "<TD", the attributes, ">" and CR LF.
QString buildRowTag(const QList<Attribute>& attributes);
QString buildCellTag(const QList<Attribute>& attributes);

// The dialogs' shared form: the attribute pairs, Apply and Cancel.
class RowCellDialog : public AnswerDialog {
    Q_OBJECT
public:
    QPushButton* Button1; // Apply
    QPushButton* Button2; // Cancel

    QCheckBox* check(const char* name) const { return pairs_->check(QLatin1String(name)); }

protected:
    RowCellDialog(EditorServices& editor, bool cell, QWidget* parent);
    void showEvent(QShowEvent* event) override;
    // RowTag or CellTag.
    virtual QString& result() = 0;

private:
    AttributePairs* pairs_;
    bool cell_;
};

} // namespace htmlwiz

// The start tag of one table row.
class TFormRowAtt : public htmlwiz::RowCellDialog {
    Q_OBJECT
public:
    explicit TFormRowAtt(EditorServices& editor, QWidget* parent = nullptr);
    QString RowTag;

protected:
    QString& result() override { return RowTag; }
};

// The start tag of one table cell.
class TFormCellAtt : public htmlwiz::RowCellDialog {
    Q_OBJECT
public:
    explicit TFormCellAtt(EditorServices& editor, QWidget* parent = nullptr);
    QString CellTag;

protected:
    QString& result() override { return CellTag; }
};
