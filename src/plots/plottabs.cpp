/*
 * Splits a plot window into a graph tab and a "Numbers" tab. The constructor moves the inherited
 * paint box and options panel into the first and puts a read-only table view on the second, backed
 * by a model that owns the cells. shownumbers replaces those cells, and the copy button takes its
 * text from the same store when the numbers are in front.
 */
#include "plots/plottabs.h"

#include "platform/resulttext.h"

#include <QAbstractTableModel>
#include <QClipboard>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>

// The cells of a table shown read-only; row 0 may be the header line.
class CellStoreModel : public QAbstractTableModel {
public:
    using QAbstractTableModel::QAbstractTableModel;

    void setcells(CellStore cells, bool headerrow)
    {
        // Cells and header flag change together inside the reset, because the row count depends on
        // both; the view then reads counts and texts afresh.
        beginResetModel();
        cells_ = std::move(cells);
        headerrow_ = headerrow;
        endResetModel();
    }
    const CellStore &cells() const { return cells_; }
    bool headerrow() const { return headerrow_; }

    int rowCount(const QModelIndex &parent = {}) const override
    {
        // The flag counts as 0 or 1: 101 stored rows with a header show as 100, and an empty store
        // with a header would give -1 but for the max. A valid parent has no children, as the
        // table is flat.
        return parent.isValid() ? 0 : std::max(0, cells_.rowCount() - headerrow_);
    }
    int columnCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : cells_.colCount(); }
    QVariant data(const QModelIndex &index, int role) const override
    {
        if (role != Qt::DisplayRole || !index.isValid())
            return {};
        // With a header, view row 0 is stored row 1. text takes the column first, then the row.
        return cells_.text(index.column(), index.row() + headerrow_);
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (role != Qt::DisplayRole || orientation != Qt::Horizontal || !headerrow_ || section >= cells_.colCount())
            return {};
        return cells_.text(section, 0);
    }

private:
    CellStore cells_;
    bool headerrow_ = false;
};

TnumbersPlotForm::TnumbersPlotForm(QWidget *owner, int bitmapWidth, int bitmapHeight, const QString &helpPage,
                                   const PlotTabNames &names)
    : TplotForm(owner, bitmapWidth, bitmapHeight, helpPage)
{
    TabControl1 = new QTabWidget(Layout1);
    TabControl1->setObjectName(QStringLiteral("TabControl1"));
    graphTab = new QWidget;
    graphTab->setObjectName(QLatin1String(names.graphTab));
    auto *graphLayout = new QHBoxLayout(graphTab);
    graphLayout->setContentsMargins(0, 0, 0, 0);
    graphLayout->setSpacing(0);
    // Adding the two widgets to this layout makes them children of the tab, so the base class goes
    // on using the same paint box and panel through its pointers.
    graphLayout->addWidget(PaintBox1);
    graphLayout->addWidget(Panel2);
    TabControl1->addTab(graphTab, names.graphCaption);

    numbersTab = new QWidget;
    numbersTab->setObjectName(QLatin1String(names.numbersTab));
    auto *numbersLayout = new QHBoxLayout(numbersTab);
    numbersLayout->setContentsMargins(0, 0, 0, 0);
    numbersGrid = new QTableView(numbersTab);
    numbersGrid->setObjectName(QLatin1String(names.grid));
    // setModel takes no ownership; the view as parent deletes the model.
    model_ = new CellStoreModel(numbersGrid);
    numbersGrid->setModel(model_);
    numbersGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    numbersGrid->setSelectionMode(QAbstractItemView::NoSelection);
    numbersGrid->verticalHeader()->hide();
    numbersGrid->verticalHeader()->setDefaultSectionSize(20);
    numbersGrid->horizontalHeader()->setDefaultSectionSize(100);
    numbersLayout->addWidget(numbersGrid);
    TabControl1->addTab(numbersTab, QStringLiteral("Numbers"));

    // The cast is unchecked: Layout1 must have a QGridLayout. The tabs span its first two columns.
    static_cast<QGridLayout *>(Layout1->layout())->addWidget(TabControl1, 0, 0, 1, 2);
    // Grows the window by the height of the tab bar, so that the bar does not take its space from
    // the plot.
    resize(width(), height() + TabControl1->tabBar()->sizeHint().height());
}

// The button moves in among the options on the graph tab, so it is out of sight while the numbers
// are in front.
void TnumbersPlotForm::settingsintopanel() { addoption(graphsetButton); }

void TnumbersPlotForm::shownumbers(CellStore cells, bool headerrow)
{
    model_->setcells(std::move(cells), headerrow);
    // Without a header row headerData returns nothing, and a visible header would be an empty
    // band.
    numbersGrid->horizontalHeader()->setVisible(headerrow);
}

const CellStore &TnumbersPlotForm::numbers() const { return model_->cells(); }

void TnumbersPlotForm::copyButtonClick()
{
    // The graph tab keeps the inherited copy. The numbers are copied from the store, not the view,
    // so a header row is included as the first line.
    if (TabControl1->currentWidget() != numbersTab) {
        TplotForm::copyButtonClick();
        return;
    }
    if (QClipboard *clipboard = QGuiApplication::clipboard())
        clipboard->setText(gridtotext(numbers()));
}
