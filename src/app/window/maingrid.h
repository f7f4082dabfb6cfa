#pragma once
// The data table on screen: a table view over the main window's GridModel.
// Grid row 0 and column 0 are the view's headers (column names with their
// type pictures, row names with their symbol markers); grid cell (c, r) is
// view cell (r - 1, c - 1). Hidden attribute rows and columns are hidden
// sections. The GridModel keeps the selection that the readers use; the view
// shows it and turns clicks and drags into it.

#include <QAbstractTableModel>
#include <QHeaderView>
#include <QStyledItemDelegate>
#include <QTableView>

#include "table/gridmodel.h"

class TmainData;

class MainGridModel : public QAbstractTableModel, public GridModel::Listener {
    Q_OBJECT
public:
    MainGridModel(TmainData &data, QObject *parent);
    ~MainGridModel() override;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    TmainData &mainData() const { return data_; }
    // Grid cell (c, r) as the view shows it.
    QString displayText(int c, int r) const;
    // The cell's own background: the row colour in the colour column, antique
    // white for attribute cells; invalid for every other cell.
    QColor background(int c, int r) const;

    // "Binary": data cells that hold numbers are drawn as squares.
    bool binarySquares = false;
    // While set, layout changes of the grid (column widths the user drags)
    // need no reset of the view.
    bool layoutFromView = false;

signals:
    void gridWasReset();
    void gridSelectionChanged();

private:
    void gridReset() override;
    void cellChanged(int c, int r) override;
    void selectionChanged() override;

    TmainData &data_;
};

class MainGridDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit MainGridDelegate(MainGridModel &model, QObject *parent);
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;

    // The open edit was started by typing into the cell: the arrow keys end
    // it and move, as Enter does. An edit opened with F2 or a double-click
    // keeps the arrow keys inside the text.
    bool typedEdit = false;

signals:
    // A cell edit ended with a key that moves on: to the cell (dc, dr) away.
    void stepAfterEdit(int dc, int dr);

protected:
    bool eventFilter(QObject *object, QEvent *event) override;

private:
    MainGridModel &model_;
};

// The row and column headers: symbol markers, clicks that pick whole rows
// and columns, and dragging of rows and columns in the drag mode.
class MainGridHeader : public QHeaderView {
    Q_OBJECT
public:
    MainGridHeader(Qt::Orientation orientation, MainGridModel &model, QWidget *parent);
    bool dragging = false; // "Drag rows/columns" chosen

signals:
    // Sections are grid indexes (column c or row r).
    void picked(int section, bool toggle);
    void pickExtended(int anchor, int current);
    void dropped(int from, int to);

protected:
    void paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    bool onSectionEdge(int position) const;
    int gridSectionAt(int position) const;

    MainGridModel &model_;
    int anchor_ = -1;     // grid section where the press began
    int lastPicked_ = -1; // section of the last click that picked; Shift+click extends from it
    bool ownDrag_ = false; // the press is ours (not a resize)
};

class MainGridView : public QTableView {
    Q_OBJECT
public:
    explicit MainGridView(TmainData &data, QWidget *parent = nullptr);

    MainGridModel &gridModel() const { return *model_; }
    // "Drag rows/columns": headers drag instead of picking.
    void setDragging(bool on);
    // Redraws the cells after a change of the display settings.
    void redrawCells();
    // Ends a cell edit in progress, keeping what was typed.
    void stopEdit();
    // Grid cell (c, r) as a view index.
    QModelIndex indexOf(int c, int r) const { return model_->index(r - 1, c - 1); }
    using QTableView::edit;

signals:
    void fileDropped(const QString &fileName);

protected:
    bool edit(const QModelIndex &index, EditTrigger trigger, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    void applyLayout();
    void applySelection();
    void takeSelectionFromView();
    void takeFocusFromView(const QModelIndex &current);
    void takeTopLeftFromView();
    void takeSectionSize(Qt::Orientation orientation, int section, int size);
    void stepFromCell(int dc, int dr);

    TmainData &data_;
    MainGridModel *model_;
    MainGridDelegate *delegate_;
    MainGridHeader *columnHeader_;
    MainGridHeader *rowHeader_;
    bool syncing_ = false;
};
