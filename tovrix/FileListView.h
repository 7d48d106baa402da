#pragma once

#include <QIcon>
#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>

class QListView;
class QMenu;
class QMimeData;
class QStackedWidget;
class QTreeView;

namespace tovrix {

// A list of files and folders that shows its items as large icons, small
// icons, a list, or a report with columns; the views share the items and
// the selection. Several items can be selected.
class FileListView : public QWidget {
    Q_OBJECT
public:
    enum ViewStyle { vsIcon, vsList, vsSmallIcon, vsReport };
    struct Column {
        QString caption;
        int width;
        // A text the column must show whole: it is made wider when width
        // does not hold it.
        QString widest = {};
    };
    // Texts are shown with their control and format characters made
    // visible (platform::visibleText); the caption itself stays the name.
    struct Item {
        QString caption;
        QIcon icon;
        QStringList subItems; // the texts of the other columns
        QString value = {};   // what the owner keeps with the item, not shown
        QString name = {};    // what commands call the item, where that is not its caption
        bool link = false;    // a link, which goes as a file does, whatever it leads to
        bool unreadable = false; // its name is not known: no command may act on it
    };

    FileListView(const QList<Column>& columns, QWidget* parent = nullptr);
    ~FileListView() override;

    ViewStyle viewStyle() const { return style_; }
    void setViewStyle(ViewStyle style);

    void clear();
    // The caption goes in the first column, sub-items in the others.
    void addItem(const QString& caption, const QIcon& icon, const QStringList& subItems = {});
    // Replaces all items at once: the views redraw once, however many
    // there are.
    void setItems(QList<Item> items);
    int count() const;
    QString caption(int row) const;
    QStringList subItems(int row) const;
    int selectedCount() const;
    QStringList selectedCaptions() const;
    QStringList selectedValues() const;
    // The name of each selected item, its caption where it has none.
    QStringList selectedNames() const;
    // Whether each selected item is a link, in the same order.
    QList<bool> selectedLinks() const;
    // The captions of the selected items whose names are not known.
    QStringList selectedUnreadable() const;
    void selectRow(int row, bool selected = true);

    // Items can be dragged out, onto the lists of this run only:
    // dragStarted() comes as a drag starts, the dragged items selected.
    void setDragEnabled(bool enabled);
    // Drags from a list of this run that accepts(source) takes may be
    // dropped here; dropped(source) follows once the drag has ended.
    void setDropFilter(std::function<bool(FileListView* source)> accepts);
    // The list a drag comes from, when it is a list of this run.
    static FileListView* dragSource(const QMimeData* data);

    // Shown on a right click over the list.
    void setPopupMenu(QMenu* menu) { popup_ = menu; }
    QMenu* popupMenu() const { return popup_; }

    QTreeView* reportView() const { return report_; }
    QListView* iconView() const { return icons_; }

signals:
    void selectionChanged();
    // A double click anywhere in the list, on an item or not; the
    // selection is the one the click left.
    void doubleClicked();
    void dragStarted();
    void dropped(FileListView* source);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    class Model;
    // The selected rows, in list order.
    QList<int> selectedRows() const;
    // One text of each selected item, in list order.
    QStringList selectedTexts(QString Item::*text) const;
    void showPopup(QWidget* view, const QPoint& at);
    // The list a drag comes from, when this one takes its drop.
    FileListView* dropSource(const QMimeData* data) const;

    Model* model_;
    QStackedWidget* stack_;
    QTreeView* report_;
    QListView* icons_;
    QMenu* popup_ = nullptr;
    ViewStyle style_ = vsReport;
    std::function<bool(FileListView*)> acceptsDrop_;
    // What a drag from this list carries: a key that only this list has.
    QByteArray dragKey_;
};

} // namespace tovrix
