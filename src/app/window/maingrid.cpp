/*
 * Shows the data table in a Qt table view and carries the user's edits, selection, scrolling and
 * section sizes back to it. Grid row 0 and column 0 become the headers, so Qt's indexes are one
 * less than the grid's numbers and each crossing between them adds or subtracts 1. The model
 * listens to the grid and turns its reports into Qt signals, which the view answers with
 * applyLayout and applySelection. In the other direction the view's take... slots write to the
 * grid. Two flags, syncing_ in the view and layoutFromView in the model, stop a change from coming
 * back to the side that made it.
 */
#include "app/window/maingrid.h"

#include "table/gridclipboard.h"
#include "table/gridevents.h"
#include "table/maindata.h"
#include "app/window/symbolmarker.h"
#include "platform/colors.h"
#include "platform/numberformat.h"
#include "platform/resultgrid.h"

#include <QComboBox>
#include <QDragEnterEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTimer>
#include <QUrl>
#include <climits>

namespace {

constexpr int FirstDataCol = TmainData::FirstDataCol;
constexpr int FirstDataRow = TmainData::FirstDataRow;

// These tests take grid numbers, not Qt indexes. Columns 1 and 2 hold the colour and symbol of a
// data row, and row 1 holds the type of a data column.
bool isColourCell(int c, int r) { return c == 1 && r >= FirstDataRow; }
bool isSymbolCell(int c, int r) { return c == 2 && r >= FirstDataRow; }
bool isTypeCell(int c, int r) { return r == 1 && c >= FirstDataCol; }

QIcon colourSwatch(const QString &colour)
{
    QPixmap swatch(12, 12);
    swatch.fill(colors::toQColor(colors::fromTextOrBlack(colour)));
    return QIcon(swatch);
}

// The step from the cell that a key ending a cell edit makes, as in a
// spreadsheet: Enter down, Shift+Enter up, and when the edit was started by
// typing, the arrow keys their way. A null step: the key stays in the editor.
QPoint editStep(const QKeyEvent &key, bool typed)
{
    // Qt marks the keypad's Enter with KeypadModifier. Removing it lets that key act like Return,
    // with or without Shift.
    const Qt::KeyboardModifiers modifiers = key.modifiers() & ~Qt::KeypadModifier;
    switch (key.key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (modifiers == Qt::NoModifier)
            return {0, 1};
        return modifiers == Qt::ShiftModifier ? QPoint(0, -1) : QPoint();
    default: break;
    }
    // In an edit started by a double click or the edit key, the arrows must move the text cursor,
    // so they give no step. After typing straight into a cell, Right gives (1, 0) and leaves the
    // cell.
    if (!typed || modifiers != Qt::NoModifier)
        return {};
    switch (key.key()) {
    case Qt::Key_Left: return {-1, 0};
    case Qt::Key_Right: return {1, 0};
    case Qt::Key_Up: return {0, -1};
    case Qt::Key_Down: return {0, 1};
    default: return {};
    }
}

} // namespace

// ---- Model ----

MainGridModel::MainGridModel(TmainData &data, QObject *parent) : QAbstractTableModel(parent), data_(data)
{
    data_.MainGrid.setListener(this);
}

// The grid belongs to the data object, which lives longer than this model, so it must stop
// reporting to the model before the model is gone.
MainGridModel::~MainGridModel() { data_.MainGrid.setListener(nullptr); }

int MainGridModel::rowCount(const QModelIndex &parent) const
{
    // A table has no child rows, hence 0 for a valid parent. The grid's count includes the header
    // row, so 10 grid rows give 9 here, and the lower limit keeps an empty grid from giving -1.
    return parent.isValid() ? 0 : std::max(0, data_.MainGrid.rowCount() - 1);
}

int MainGridModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : std::max(0, data_.MainGrid.colCount() - 1);
}

QString MainGridModel::displayText(int c, int r) const
{
    return MainGridGetCellData(data_, c, r, data_.decimalsShown());
}

// An invalid colour means that the cell has no background of its own; the delegate then falls back
// to the band colour or leaves the cell unfilled.
QColor MainGridModel::background(int c, int r) const
{
    const GridModel &g = data_.MainGrid;
    if (isColourCell(c, r))
        return colors::toQColor(colors::fromTextOrBlack(g.cell(1, r)));
    if ((r >= FirstDataRow && (c == 2 || c == 3)) || (c >= FirstDataCol && (r == 1 || r == 2)))
        return colors::toQColor(colors::AttributeBackground);
    return {};
}

QVariant MainGridModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    const int c = index.column() + 1, r = index.row() + 1;
    switch (role) {
    case Qt::DisplayRole: return displayText(c, r);
    // The editor gets the stored text, not the one formatted for the chosen number of decimals, so
    // editing a cell does not start from a shortened number.
    case Qt::EditRole: return data_.MainGrid.cell(c, r);
    case Qt::ToolTipRole: return isColourCell(c, r) ? QVariant(displayText(c, r)) : QVariant();
    case Qt::BackgroundRole: {
        const QColor bg = background(c, r);
        return bg.isValid() ? QVariant(bg) : QVariant();
    }
    default: return {};
    }
}

bool MainGridModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid() || role != Qt::EditRole)
        return false;
    // No dataChanged is emitted here. It comes from cellChanged when the grid reports the change
    // to its listener, the same way as for changes that did not start in an editor.
    MainGridCellEditDone(data_, index.column() + 1, index.row() + 1, value.toString());
    return true;
}

Qt::ItemFlags MainGridModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    const int c = index.column() + 1, r = index.row() + 1;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // The fixed rows and columns can be selected but not edited.
    if (c >= data_.MainGrid.fixedCols() && r >= data_.MainGrid.fixedRows())
        f |= Qt::ItemIsEditable;
    return f;
}

QVariant MainGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    const GridModel &g = data_.MainGrid;
    const int k = section + 1;
    if (orientation == Qt::Horizontal) {
        if (k >= g.colCount())
            return {};
        if (role == Qt::DisplayRole)
            return displayText(k, 0);
        // The picture comes from the type text in row 1, not from the heading in row 0, which is
        // why cellChanged refreshes the heading for both rows.
        if (role == Qt::DecorationRole && k >= FirstDataCol) {
            const QPixmap picture = columnTypePixmap(columnTypePicture(g.cell(k, 1)));
            return picture.isNull() ? QVariant() : QVariant(picture);
        }
        return {};
    }
    if (k >= g.rowCount())
        return {};
    if (role == Qt::DisplayRole)
        return displayText(0, k);
    return {};
}

void MainGridModel::gridReset()
{
    // The size change being reported came from the view, which already shows it. A reset would end
    // a running edit and return all sections to their default size.
    if (layoutFromView)
        return;
    // The grid has already changed, so nothing stands between begin and end. The signal goes out
    // after endResetModel, when the view has rebuilt its sections and applyLayout can set their
    // sizes.
    beginResetModel();
    endResetModel();
    emit gridWasReset();
}

void MainGridModel::cellChanged(int c, int r)
{
    const int rows = rowCount(), cols = columnCount();
    if (r >= 1 && c >= 1)
        emit dataChanged(index(r - 1, c - 1), index(r - 1, c - 1));
    if ((r == 0 || r == 1 || r == 2) && c >= 1)
        emit headerDataChanged(Qt::Horizontal, c - 1, c - 1);
    // The row heading shows the text of column 0 and a marker drawn from the colour and symbol in
    // columns 1 and 2, so a change there must repaint it. A change in row 7 refreshes section 6.
    if (c <= 3 && r >= 1)
        emit headerDataChanged(Qt::Vertical, r - 1, r - 1);
    // A column's type decides how all of its cells are shown.
    if (r == 1 && c >= FirstDataCol && rows > 0)
        emit dataChanged(index(0, c - 1), index(rows - 1, c - 1));
    Q_UNUSED(cols);
}

void MainGridModel::selectionChanged() { emit gridSelectionChanged(); }

// ---- Delegate ----

MainGridDelegate::MainGridDelegate(MainGridModel &model, QObject *parent) : QStyledItemDelegate(parent), model_(model)
{
}

// Drawn directly rather than through the style: a screen of a large table
// must paint in a few milliseconds.
void MainGridDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const int c = index.column() + 1, r = index.row() + 1;
    const QRect rect = option.rect;
    const bool selected = option.state & QStyle::State_Selected;
    // The fills are tried in the order selection, own colour, band, and the first that applies
    // covers the others.
    const QColor own = model_.background(c, r);
    QColor text = option.palette.color(QPalette::Text);
    if (selected) {
        painter->fillRect(rect, option.palette.brush(QPalette::Highlight));
        text = option.palette.color(QPalette::HighlightedText);
    } else if (own.isValid()) {
        painter->fillRect(rect, own);
    } else if (option.features & QStyleOptionViewItem::Alternate) {
        painter->fillRect(rect, option.palette.brush(QPalette::AlternateBase));
    }

    const TmainData &data = model_.mainData();
    double value = 0;
    // An unselected colour cell is already filled with its colour by now. In a selected one the
    // highlight covers it, so a swatch one pixel smaller on each side is painted on top.
    if (isColourCell(c, r)) {
        // The colour itself; its name or code is in the cell's tooltip and editor.
        if (selected)
            platform::paintswatch(*painter, rect.adjusted(1, 1, -1, -1), own);
    } else if (model_.binarySquares && c >= FirstDataCol && r >= FirstDataRow &&
               binaryCellValue(data.MainGrid.cellView(c, r), value)) {
        // Zero is drawn white and any other value black. The margin of two pixels leaves the
        // highlight or band visible around the square.
        painter->fillRect(rect.adjusted(2, 2, -2, -2), value != 0 ? Qt::black : Qt::white);
    } else {
        // A text too wide for its cell is never cut: a number is rounded to
        // the digits that fit, any other text ends in an ellipsis.
        const QRect room = rect.adjusted(3, 0, -3, 0);
        const QFontMetrics &metrics = option.fontMetrics;
        // The text must fit the room inside the margins: with 3 pixels on each side, a cell 64
        // pixels wide has 58 for its text.
        const auto fits = [&](const QString &t) { return metrics.horizontalAdvance(t) <= room.width(); };
        QString shown = model_.displayText(c, r);
        if (!fits(shown)) {
            // An empty result means that rounding gives no text that fits, and the ellipsis is
            // used instead.
            const QString rounded = numfmt::roundedToFit(shown, fits);
            shown = rounded.isEmpty() ? metrics.elidedText(shown, Qt::ElideRight, room.width()) : rounded;
        }
        painter->setPen(text);
        painter->drawText(room, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, shown);
    }
    if (option.state & QStyle::State_HasFocus) {
        painter->setPen(option.palette.color(QPalette::Text));
        painter->setBrush(Qt::NoBrush);
        // A one-pixel pen draws the outline one pixel beyond the rectangle's width and height.
        // Without the -1 the frame would run into the next cells.
        painter->drawRect(rect.adjusted(0, 0, -1, -1));
    }
}

QWidget *MainGridDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                                        const QModelIndex &index) const
{
    const int c = index.column() + 1, r = index.row() + 1;
    // Colour, symbol and type cells offer a fixed list. Other cells get Qt's standard editor,
    // whose keys eventFilter handles when it is a line edit.
    QStringList items;
    if (isColourCell(c, r))
        items = colors::names();
    else if (isSymbolCell(c, r))
        items = TmainData::symbolNames();
    else if (isTypeCell(c, r))
        items = columnTypeNames();
    else
        return QStyledItemDelegate::createEditor(parent, option, index);
    auto *combo = new QComboBox(parent);
    combo->setObjectName(QStringLiteral("cellCombo"));
    for (const QString &item : items) {
        if (isColourCell(c, r))
            combo->addItem(colourSwatch(item), item);
        else
            combo->addItem(item);
    }
    // The list drops down at once, on the first click, and a choice from it
    // is entered at once.
    QTimer::singleShot(0, combo, [combo] {
        // The view places and shows the editor only after createEditor has returned, so the list
        // opens from the event loop. The combo is the timer's context, so the call is dropped if
        // the combo is deleted first, and a hidden one opens no list.
        if (combo->isVisible())
            combo->showPopup();
    });
    // createEditor is const, but the delegate's signals are not, hence the cast. The signal
    // activated is sent only for a user's choice, so the index set in setEditorData does not
    // commit and close the editor.
    auto *self = const_cast<MainGridDelegate *>(this);
    connect(combo, &QComboBox::activated, self, [self, combo] {
        emit self->commitData(combo);
        emit self->closeEditor(combo);
    });
    return combo;
}

void MainGridDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    if (auto *combo = qobject_cast<QComboBox *>(editor)) {
        QString text = index.data(Qt::EditRole).toString();
        const bool colour = isColourCell(index.column() + 1, index.row() + 1);
        // The colour is rewritten in the form toText gives, so that a stored colour spelled
        // differently can still be found among the listed names.
        if (colour)
            text = colors::toText(colors::fromTextOrBlack(text));
        // A value the list lacks (a colour given by number, say) is offered
        // too, so that closing the editor without a choice keeps it.
        if (combo->findText(text) < 0)
            combo->insertItem(0, colour ? colourSwatch(text) : QIcon(), text);
        // The position is looked up again because an entry inserted at 0 has moved the others down
        // by one.
        combo->setCurrentIndex(combo->findText(text));
        return;
    }
    QStyledItemDelegate::setEditorData(editor, index);
}

void MainGridDelegate::setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const
{
    if (auto *combo = qobject_cast<QComboBox *>(editor)) {
        model->setData(index, combo->currentText(), Qt::EditRole);
        return;
    }
    QStyledItemDelegate::setModelData(editor, model, index);
}

bool MainGridDelegate::eventFilter(QObject *object, QEvent *event)
{
    auto *editor = qobject_cast<QLineEdit *>(object);
    if (editor && event->type() == QEvent::KeyPress) {
        // Keys in combo boxes do not reach this point, since only line edits pass the cast. The
        // flag typedEdit, set when the view starts the edit, decides whether arrows leave the
        // cell.
        const QPoint step = editStep(*static_cast<QKeyEvent *>(event), typedEdit);
        if (!step.isNull()) {
            // The order matters: the value is stored while the editor still exists, then the
            // editor closes, then the current cell moves. NoHint keeps the view from adding a move
            // of its own, and returning true keeps the key from being handled a second time.
            emit commitData(editor);
            emit closeEditor(editor, NoHint);
            emit stepAfterEdit(step.x(), step.y());
            return true;
        }
    }
    return QStyledItemDelegate::eventFilter(object, event);
}

// ---- Headers ----

MainGridHeader::MainGridHeader(Qt::Orientation orientation, MainGridModel &model, QWidget *parent)
    : QHeaderView(orientation, parent), model_(model)
{
    // Picking and moving sections are done by the mouse handlers below, so Qt's own versions are
    // switched off and only resizing is left to the base class.
    setSectionsClickable(false);
    setSectionsMovable(false);
    setHighlightSections(true);
}

void MainGridHeader::paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const
{
    QHeaderView::paintSection(painter, rect, logicalIndex);
    const int r = logicalIndex + 1;
    const GridModel &g = model_.mainData().MainGrid;
    // Only data rows have a marker. The check against rowCount must come before the cells are
    // read, since the section asked for may lie beyond the grid's last row.
    if (orientation() != Qt::Vertical || r < FirstDataRow || r >= g.rowCount())
        return;
    // The style leaves its own clip behind; the marker lies inside the section.
    painter->save();
    painter->setClipRect(rect, Qt::ReplaceClip);
    drawSymbolMarker(*painter, rect, g.cell(2, r), colors::toQColor(colors::fromTextOrBlack(g.cell(1, r))));
    painter->restore();
}

// True within 3 pixels of either end, where a press means resizing. For a section from 100 to 164
// that is up to 103 and from 161 on. A section of 7 pixels or less is all edge, so a press there
// always resizes.
bool MainGridHeader::onSectionEdge(int position) const
{
    const int section = logicalIndexAt(position);
    if (section < 0)
        return false;
    const int start = sectionViewportPosition(section), end = start + sectionSize(section);
    return position - start <= 3 || end - position <= 3;
}

// Gives the grid's number, 1 or more, or -1 beyond the last section. This is why the mouse
// handlers test for values above 0.
int MainGridHeader::gridSectionAt(int position) const
{
    const int section = logicalIndexAt(position);
    return section < 0 ? -1 : section + 1;
}

void MainGridHeader::mousePressEvent(QMouseEvent *event)
{
    const int position = orientation() == Qt::Horizontal ? event->position().toPoint().x()
                                                         : event->position().toPoint().y();
    // The press decides who handles the whole gesture. Moves and the release test this flag, so
    // the base class receives either all of a resize or none of it.
    ownDrag_ = event->button() == Qt::LeftButton && !onSectionEdge(position);
    if (!ownDrag_) {
        QHeaderView::mousePressEvent(event); // resizing
        return;
    }
    anchor_ = gridSectionAt(position);
    // A press beyond the last section leaves the anchor at -1, and the move and release handlers
    // then emit nothing.
    if (anchor_ < 0)
        return;
    if (dragging) {
        setCursor(Qt::ClosedHandCursor);
        return;
    }
    const ::SelectionMode picking =
        orientation() == Qt::Horizontal ? ::SelectionMode::DisjunctColumns : ::SelectionMode::DisjunctRows;
    // Shift extends only while the grid is still in this header's picking mode; after a cell range
    // or a pick in the other header it counts as a plain pick. With 5 picked last, Shift on 9
    // emits (5, 9), and a further Shift on 3 emits (5, 3), because lastPicked_ stays 5.
    if ((event->modifiers() & Qt::ShiftModifier) && lastPicked_ > 0 &&
        model_.mainData().MainGrid.selectionMode() == picking) {
        const int current = anchor_;
        anchor_ = lastPicked_; // a drag that follows extends from there too
        emit pickExtended(anchor_, current);
        return;
    }
    lastPicked_ = anchor_;
    emit picked(anchor_, event->modifiers() & Qt::ControlModifier);
}

void MainGridHeader::mouseMoveEvent(QMouseEvent *event)
{
    if (!ownDrag_) {
        QHeaderView::mouseMoveEvent(event);
        return;
    }
    const int position = orientation() == Qt::Horizontal ? event->position().toPoint().x()
                                                         : event->position().toPoint().y();
    const int current = gridSectionAt(position);
    // A move extends the pick only with the left button down and Ctrl up, so small movements
    // during a Ctrl click leave the toggled pick alone. In drag mode nothing is sent until the
    // release.
    if (!dragging && anchor_ > 0 && current > 0 && (event->buttons() & Qt::LeftButton) &&
        !(event->modifiers() & Qt::ControlModifier))
        emit pickExtended(anchor_, current);
}

void MainGridHeader::mouseReleaseEvent(QMouseEvent *event)
{
    if (!ownDrag_) {
        QHeaderView::mouseReleaseEvent(event);
        return;
    }
    ownDrag_ = false;
    if (!dragging)
        return;
    unsetCursor();
    const int position = orientation() == Qt::Horizontal ? event->position().toPoint().x()
                                                         : event->position().toPoint().y();
    const int target = gridSectionAt(position);
    // A release on the starting section or outside the sections moves nothing.
    if (anchor_ > 0 && target > 0 && target != anchor_)
        emit dropped(anchor_, target);
}

// ---- View ----

MainGridView::MainGridView(TmainData &data, QWidget *parent) : QTableView(parent), data_(data)
{
    setObjectName(QStringLiteral("MainGrid"));
    // The model comes first because the headers and the delegate keep references to it. All of
    // them are children of the view and are deleted with it.
    model_ = new MainGridModel(data, this);
    columnHeader_ = new MainGridHeader(Qt::Horizontal, *model_, this);
    rowHeader_ = new MainGridHeader(Qt::Vertical, *model_, this);
    setHorizontalHeader(columnHeader_);
    setVerticalHeader(rowHeader_);
    setModel(model_);
    delegate_ = new MainGridDelegate(*model_, this);
    setItemDelegate(delegate_);
    connect(delegate_, &MainGridDelegate::stepAfterEdit, this, &MainGridView::stepFromCell);
    setSelectionBehavior(SelectItems);
    setSelectionMode(ContiguousSelection);
    setEditTriggers(DoubleClicked | EditKeyPressed | AnyKeyPressed | SelectedClicked);
    setWordWrap(false);
    // The table reaches the window's edges: no frame strip around the scroll bars.
    setFrameShape(QFrame::NoFrame);
    setAcceptDrops(true);
    viewport()->setAcceptDrops(true);
    setDragDropMode(DropOnly);

    // Qt enlarges sections below its minimum size. A minimum of 1 lets narrow widths and heights
    // from the grid be shown as they are.
    columnHeader_->setMinimumSectionSize(1);
    rowHeader_->setMinimumSectionSize(1);
    columnHeader_->setDefaultSectionSize(GridModel::DefaultColWidth);
    rowHeader_->setDefaultSectionSize(GridModel::DefaultRowHeight);
    columnHeader_->setSectionResizeMode(QHeaderView::Interactive);
    rowHeader_->setSectionResizeMode(QHeaderView::Interactive);

    connect(model_, &MainGridModel::gridWasReset, this, &MainGridView::applyLayout);
    connect(model_, &MainGridModel::gridSelectionChanged, this, &MainGridView::applySelection);
    // setModel gives the view a new selection model, so these connections must be made after it.
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, &MainGridView::takeSelectionFromView);
    connect(selectionModel(), &QItemSelectionModel::currentChanged, this, &MainGridView::takeFocusFromView);
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, this, &MainGridView::takeTopLeftFromView);
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, &MainGridView::takeTopLeftFromView);
    connect(columnHeader_, &QHeaderView::sectionResized, this,
            [this](int section, int, int size) { takeSectionSize(Qt::Horizontal, section, size); });
    connect(rowHeader_, &QHeaderView::sectionResized, this,
            [this](int section, int, int size) { takeSectionSize(Qt::Vertical, section, size); });

    for (MainGridHeader *header : {columnHeader_, rowHeader_}) {
        const bool columns = header == columnHeader_;
        connect(header, &MainGridHeader::picked, this, [this, columns](int section, bool toggle) {
            setFocus(); // ends a running edit
            if (columns)
                MainGridFixedCellClick(data_.MainGrid, section, 0, toggle);
            else
                MainGridFixedCellClick(data_.MainGrid, 0, section, toggle);
        });
        connect(header, &MainGridHeader::pickExtended, this, [this, columns](int anchor, int current) {
            extendHeaderPick(data_.MainGrid, anchor, current, columns);
        });
        connect(header, &MainGridHeader::dropped, this, [this, columns](int from, int to) {
            stopEdit(); // the move rebuilds the table
            if (columns)
                MainGridBeforeColumnDrop(data_, from, to);
            else
                moveRowByDrag(data_, from, to);
        });
    }
    // The grid may have had sizes and a selection before the view began to listen, so both are
    // fetched once by hand.
    applyLayout();
    applySelection();
}

void MainGridView::setDragging(bool on)
{
    columnHeader_->dragging = on;
    rowHeader_->dragging = on;
}

void MainGridView::redrawCells()
{
    // The cells and the two headers draw on separate viewports, and updating one does not repaint
    // the others.
    viewport()->update();
    columnHeader_->viewport()->update();
    rowHeader_->viewport()->update();
}

void MainGridView::stopEdit()
{
    if (state() != EditingState)
        return;
    // The editor is a child of the viewport; closed ones are hidden until freed.
    for (QWidget *editor : viewport()->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        if (!editor->isHidden()) {
            // Committing comes first, because closing an editor alone would drop the typed value.
            commitData(editor);
            closeEditor(editor, QAbstractItemDelegate::NoHint);
        }
}

// Sizes and hidden attribute rows and columns from the grid, after a reset
// of the view has made every section its default.
void MainGridView::applyLayout()
{
    const GridModel &g = data_.MainGrid;
    // While sizes are copied from the grid, syncing_ keeps takeSectionSize from writing them back,
    // and layoutFromView keeps a grid report from starting another reset in the middle of the
    // loop.
    syncing_ = true;
    model_->layoutFromView = true;
    for (int c = 1; c < g.colCount(); ++c) {
        const int w = g.colWidth(c);
        // A width of 0 in the grid means a hidden column. It is hidden rather than resized, and
        // its size in Qt is left alone.
        columnHeader_->setSectionHidden(c - 1, w == 0);
        if (w != 0 && w != columnHeader_->sectionSize(c - 1))
            columnHeader_->resizeSection(c - 1, w);
    }
    for (int r = 1; r < g.rowCount(); ++r) {
        const int h = g.rowHeight(r);
        // Most rows of a long table can be skipped here when they have the default height. A row
        // that is still hidden must go on, or it would not be shown again.
        if (h == GridModel::DefaultRowHeight && !rowHeader_->isSectionHidden(r - 1))
            continue;
        rowHeader_->setSectionHidden(r - 1, h == 0);
        if (h != 0)
            rowHeader_->resizeSection(r - 1, h);
    }
    // The headings stay at least 20 pixels wide and high, whatever smaller size the grid holds for
    // row 0 or column 0.
    rowHeader_->setFixedWidth(std::max(20, g.colWidth(0)));
    columnHeader_->setFixedHeight(std::max(20, g.rowHeight(0)));
    model_->layoutFromView = false;
    syncing_ = false;
    // Scroll to the grid's first visible cell (set by undo, for instance).
    const QModelIndex topLeft = indexOf(std::max(1, g.leftCol()), std::max(1, g.topRow()));
    if (topLeft.isValid() && (columnAt(0) + 1 != g.leftCol() || rowAt(0) + 1 != g.topRow())) {
        horizontalScrollBar()->setValue(columnViewportPosition(topLeft.column()) + horizontalOffset());
        verticalScrollBar()->setValue(rowViewportPosition(topLeft.row()) + verticalOffset());
    }
}

void MainGridView::applySelection()
{
    if (syncing_)
        return;
    const GridModel &g = data_.MainGrid;
    const int rows = model_->rowCount(), cols = model_->columnCount();
    QItemSelection selection;
    // Takes grid numbers and cuts them to the cells the view has. A range lying wholly in column 0
    // becomes 1 to 0 and is dropped, so no invalid index reaches the selection.
    auto addRange = [&](int c0, int r0, int c1, int r1) {
        c0 = std::max(c0, 1);
        r0 = std::max(r0, 1);
        c1 = std::min(c1, cols);
        r1 = std::min(r1, rows);
        if (c0 <= c1 && r0 <= r1)
            selection.select(model_->index(r0 - 1, c0 - 1), model_->index(r1 - 1, c1 - 1));
    };
    const GridRect sel = g.selection();
    switch (g.selectionMode()) {
    case ::SelectionMode::None: break;
    case ::SelectionMode::DisjunctColumns:
    case ::SelectionMode::DisjunctRows: {
        // One range for each run of picked columns (rows).
        const bool columns = g.selectionMode() == ::SelectionMode::DisjunctColumns;
        const int count = columns ? g.colCount() : g.rowCount();
        auto picked = [&](int k) { return columns ? g.columnSelected(k) : g.rowSelected(k); };
        for (int k = 1; k < count; ++k) {
            if (!picked(k))
                continue;
            // With columns 4, 5, 6 and 9 picked, the ranges are 4 to 6 and 9 to 9. Joining
            // neighbours keeps the number of ranges small when many columns or rows are picked.
            int last = k;
            while (last + 1 < count && picked(last + 1))
                ++last;
            if (columns)
                addRange(k, 1, last, rows);
            else
                addRange(1, k, cols, last);
            k = last;
        }
        break;
    }
    default: addRange(sel.left, sel.top, sel.right, sel.bottom); break;
    }
    // Without the flag, the select call would run takeSelectionFromView, which would turn a pick
    // of separate columns into one cell range around them all.
    syncing_ = true;
    selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
    const QModelIndex focus = indexOf(g.focusCol(), g.focusRow());
    // NoUpdate moves the current cell without touching the selection just made.
    if (focus.isValid() && focus != currentIndex())
        selectionModel()->setCurrentIndex(focus, QItemSelectionModel::NoUpdate);
    syncing_ = false;
}

// A selection the user made among the cells is a range of cells.
void MainGridView::takeSelectionFromView()
{
    if (syncing_)
        return;
    const QItemSelection selection = selectionModel()->selection();
    // An empty selection in the view, as after a model reset, does not clear the one the grid
    // keeps.
    if (selection.isEmpty())
        return;
    // The box starts inside out, so the first range sets all four sides and later ones only widen
    // it. A range of Qt columns 1 to 2 and rows 3 to 4 gives left 2, top 4, right 3, bottom 5.
    GridRect box{INT_MAX, INT_MAX, -1, -1};
    for (const QItemSelectionRange &range : selection) {
        box.left = std::min(box.left, range.left() + 1);
        box.top = std::min(box.top, range.top() + 1);
        box.right = std::max(box.right, range.right() + 1);
        box.bottom = std::max(box.bottom, range.bottom() + 1);
    }
    syncing_ = true;
    GridModel &g = data_.MainGrid;
    g.beginUpdate();
    if (g.selectionMode() != ::SelectionMode::CellRange)
        g.setSelectionMode(::SelectionMode::CellRange);
    g.selectRange(box);
    g.endUpdate();
    // The flag is cleared only after endUpdate, so a selection report sent from there is still
    // ignored by applySelection.
    syncing_ = false;
}

void MainGridView::takeFocusFromView(const QModelIndex &current)
{
    if (syncing_ || !current.isValid())
        return;
    syncing_ = true;
    data_.MainGrid.setFocusCell(current.column() + 1, current.row() + 1);
    syncing_ = false;
}

void MainGridView::takeTopLeftFromView()
{
    // Both calls give -1 when no section lies at the top left, as in an empty table; the grid then
    // keeps the position it had.
    const int c = columnAt(0), r = rowAt(0);
    if (c >= 0 && r >= 0)
        data_.MainGrid.setTopLeft(c + 1, r + 1);
}

void MainGridView::takeSectionSize(Qt::Orientation orientation, int section, int size)
{
    // Qt also reports size 0 when a section is hidden. That is not a size the user chose, so it is
    // not stored.
    if (syncing_ || size == 0)
        return;
    // The flag makes gridReset ignore the report of this change; a reset here would interrupt the
    // user who is still dragging the edge.
    model_->layoutFromView = true;
    if (orientation == Qt::Horizontal)
        data_.MainGrid.setColWidth(section + 1, size);
    else
        data_.MainGrid.setRowHeight(section + 1, size);
    model_->layoutFromView = false;
}

bool MainGridView::edit(const QModelIndex &index, EditTrigger trigger, QEvent *event)
{
    // The state is read before the base class call, which changes it. Only a call that starts an
    // edit may set typedEdit, so a later call for the open editor does not alter what the arrows
    // do.
    const bool starting = state() != EditingState;
    if (!QTableView::edit(index, trigger, event))
        return false;
    if (starting)
        delegate_->typedEdit = trigger == AnyKeyPressed;
    return true;
}

void MainGridView::keyPressEvent(QKeyEvent *event)
{
    if (state() != EditingState) {
        // Delete empties the selected cells only when no editor is open; during an edit the key is
        // left to the usual handling.
        if (event->key() == Qt::Key_Delete) {
            clearSelectedCells(data_);
            return;
        }
        // With typed given as false only the Enter keys give a step. The arrows go on to
        // QTableView, which also extends the selection with Shift.
        if (const QPoint step = editStep(*event, false); !step.isNull()) {
            stepFromCell(step.x(), step.y());
            return;
        }
    }
    QTableView::keyPressEvent(event);
}

// Moves the current cell one step, past hidden rows and columns.
void MainGridView::stepFromCell(int dc, int dr)
{
    // A step goes in one direction, and a horizontal one wins if both are given. At the table's
    // edge moveCursor returns the current cell, so nothing moves.
    const CursorAction action = dc < 0 ? MoveLeft : dc > 0 ? MoveRight : dr < 0 ? MoveUp : MoveDown;
    const QModelIndex next = moveCursor(action, Qt::NoModifier);
    if (next.isValid())
        setCurrentIndex(next);
}

void MainGridView::dragEnterEvent(QDragEnterEvent *event)
{
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
    else
        QTableView::dragEnterEvent(event);
}

void MainGridView::dragMoveEvent(QDragMoveEvent *event)
{
    // Qt asks again on each move of the drag, so accepting it on entry is not enough. The base
    // class would judge by the model, which takes no files.
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
    else
        QTableView::dragMoveEvent(event);
}

void MainGridView::dropEvent(QDropEvent *event)
{
    const QList<QUrl> urls = event->mimeData()->urls();
    if (urls.isEmpty()) {
        QTableView::dropEvent(event);
        return;
    }
    event->acceptProposedAction();
    // Only the first of several dropped files is passed on. The view does not open it: the main
    // window does that when it receives the signal.
    emit fileDropped(urls.first().toLocalFile());
}
