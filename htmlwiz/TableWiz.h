#pragma once

#include "htmlwiz/AttributePairs.h"
#include "wizard/WizardFrame.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QString>
#include <functional>
#include <optional>
#include <utility>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QTableView;

namespace htmlwiz {

// A table as the author set it up: its size, the TABLE attributes, a
// caption, and the start tags stored for single rows and cells (whole
// lines, as the row and cell dialogs make them). A row or cell without one
// gets the default.
struct TableAnswers {
    int columns = 1;
    int rows = 1;
    QList<Attribute> attributes;
    std::optional<QString> caption;
    QHash<int, QString> rowTags;                  // by row
    QHash<std::pair<int, int>, QString> cellTags; // by column and row
};

// The table skeleton, CR LF lines, cells empty.
QString buildTable(const TableAnswers& answers);

// The size a drag over the sizing grid sets: one column per 30 pixels and
// one row per 15 from the grid's corner, at least one of each.
QSize tableSizeAt(QPoint position);

// The grid the author drags over to size the table. It draws the cells
// within its own area only, however large the table grows.
class SizeGrid : public QWidget {
    Q_OBJECT
public:
    explicit SizeGrid(QWidget* parent = nullptr);
    int columns() const { return columns_; }
    int rows() const { return rows_; }
    // Counts below 1 become 1.
    void setSize(int columns, int rows);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

signals:
    void sizeChanged();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    int columns_ = 1;
    int rows_ = 1;
    bool sizing_ = false; // a button is held down on the grid
};

// The row and cell grids: each cell shows the tag stored for it.
class TagGridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    using Text = std::function<QString(int column, int row)>;
    TagGridModel(Text text, QObject* parent);
    void setSize(int columns, int rows);
    void refresh(const QModelIndex& index) { emit dataChanged(index, index); }
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    Text text_;
    int columns_ = 1;
    int rows_ = 1;
};

} // namespace htmlwiz

// The Tables Wizard: a table skeleton at the caret, sized by dragging,
// with attributes for the table, single rows and single cells.
class TFormTableWiz : public wizard::WizardFrame {
    Q_OBJECT
public:
    explicit TFormTableWiz(EditorServices& editor, QWidget* parent = nullptr);

    htmlwiz::SizeGrid* Grid1;
    QPushButton* ButAddC; // "Column -"
    QPushButton* ButSubC; // "Column +"
    QPushButton* ButAddR; // "Row -"
    QPushButton* Button1; // "Row +"
    QTableView* GridR;
    QTableView* GridC;
    QCheckBox* CheckCaption;
    QLineEdit* EditCaption;

    QCheckBox* check(const char* name) const { return pairs_->check(QLatin1String(name)); }
    htmlwiz::TableAnswers answers() const;

protected:
    void FormShow() override;
    void SetControls() override;
    void FinishBClick() override;

private:
    void sizeGrids();
    void GridRDblClick(const QModelIndex& index);
    void GridCDblClick(const QModelIndex& index);
    bool eventFilter(QObject* watched, QEvent* event) override;

    htmlwiz::AttributePairs* pairs_;
    htmlwiz::TagGridModel* rowModel_;
    htmlwiz::TagGridModel* cellModel_;
    // Kept however the table shrinks, for when it grows again.
    QHash<int, QString> rowTags_;
    QHash<std::pair<int, int>, QString> cellTags_;
};
