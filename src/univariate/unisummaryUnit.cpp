/*
 * Shows summary statistics of the selected columns in a grid, with bootstrap limits beside them
 * when asked. execute() stores the columns and calls compute(), which the check box and the
 * Recompute button also trigger. compute() reads the options and hands the calculation to task,
 * whose result showresult() writes into the grid. Changing the bootstrap type or N has no effect
 * until the next compute().
 */
#include "univariate/unisummaryUnit.h"

#include "platform/entries.h"
#include "platform/modal.h"
#include "platform/resultnumber.h"
#include "platform/resultgrid.h"
#include "table/selection.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>

TunisummaryForm::TunisummaryForm(QWidget *owner) : TtestForm(owner, QStringLiteral("unisummary.html"), 150)
{
    setObjectName(QStringLiteral("unisummaryForm"));
    setWindowTitle(QStringLiteral("Univariate statistics"));
    univarGrid = new platform::ResultGrid;
    univarGrid->setObjectName(QStringLiteral("univarGrid"));
    setview(univarGrid);

    bootCheck = addoption(new QCheckBox(QStringLiteral("Bootstrap")));
    bootCheck->setObjectName(QStringLiteral("bootCheck"));
    addoption(new QLabel(QStringLiteral("Bootstrap type:")))->setObjectName(QStringLiteral("Label1"));
    bootComb = addoption(new QComboBox);
    bootComb->setObjectName(QStringLiteral("bootComb"));
    bootComb->addItems({QStringLiteral("Simple"), QStringLiteral("Percentile"), QStringLiteral("BCa")});
    addoption(new QLabel(QStringLiteral("Bootstrap N:")))->setObjectName(QStringLiteral("Label2"));
    bootnEdit = addoption(new QLineEdit(QStringLiteral("9999")));
    bootnEdit->setObjectName(QStringLiteral("bootnEdit"));
    bootnEdit->setAlignment(Qt::AlignRight);
    Button1 = addoption(new QPushButton(QStringLiteral("Recompute")));
    Button1->setObjectName(QStringLiteral("Button1"));
    TMSFMXProgressBar1 = addoption(new QProgressBar);
    TMSFMXProgressBar1->setObjectName(QStringLiteral("TMSFMXProgressBar1"));
    task.setprogressbar(TMSFMXProgressBar1);
    task.lock({Button1});

    connect(bootCheck, &QCheckBox::toggled, this, &TunisummaryForm::compute);
    connect(Button1, &QPushButton::clicked, this, &TunisummaryForm::compute);
    resize(620, 420);
}

void TunisummaryForm::execute()
{
    TcolumnsP taken;
    if (!takecolumnsorgroups(taken))
        return;
    // Replaced only once a selection has been taken, so a refused one leaves the earlier data in
    // place.
    columns = std::move(taken);
    show();
    compute();
}

void TunisummaryForm::compute()
{
    // The check box can be toggled before execute() has supplied data.
    if (!columns)
        return;
    // The check box is not in the task's lock list, so a toggle can arrive during a run. However
    // many arrive, the flag leads to one rerun, which reads the controls as they stand then.
    if (task.busy()) {
        recomputeAfterRun_ = true;
        return;
    }
    SummaryOptions options;
    options.bootstrap = bootCheck->isChecked();
    // The cast relies on the combo box listing its items in the order of BootType: Simple 0,
    // Percentile 1, BCa 2.
    options.type = static_cast<BootType>(bootComb->currentIndex());
    if (options.bootstrap) {
        if (!platform::readinteger(bootnEdit, options.B))
            return;
        // unisummary would skip the bootstrap without a message for B below 1.
        if (options.B < 1) {
            platform::showError(QStringLiteral("The bootstrap N must be at least 1"));
            return;
        }
        // The replicates of every statistic are kept for their percentiles.
        if (!platform::storeallowed(double(BootStats) * (options.B + 1.0) * sizeof(double),
                                    QStringLiteral("%1 bootstrap replicates").arg(options.B)))
            return;
    }
    // The work holds its own copies of columns and options, so it touches neither the widgets nor
    // the form's members.
    task.start([data = columns, options] { return unisummary(*data, options); },
               [this](const SummaryResult &result) {
                   showresult(result);
                   if (recomputeAfterRun_) {
                       // Cleared before compute(), as otherwise each finished run would start
                       // another.
                       recomputeAfterRun_ = false;
                       compute();
                   }
               });
}

namespace {

// Rows whose figures move with the data (Min, Max, Sum, Mean, Median, the
// percentiles, Geom. mean) show it to about 4 digits of the standard
// deviation, or as the data hold it where it is one of them; the others at 7
// significant digits.
bool locationrow(int row) { return row <= 5 || (row >= 9 && row <= 11) || row == 14; }
// Must match the place of Stand. dev in SummaryColumn::values, counted from 1.
constexpr int StandDevRow = 8;

QString number(const SummaryColumn &col, int row, double v)
{
    // Limits are formatted with their column's standard deviation too, so they follow the same
    // rule as the estimate.
    return locationrow(row) ? numfmt::locationresult(v, col.values[StandDevRow], col.ascending, 7) : numfmt::gen(v, 7, 2);
}

} // namespace

// Column i (from 1) of the result goes to grid column i, or with the
// intervals to 3i - 2 with "Lower conf." and "Upper conf." beside it.
void TunisummaryForm::showresult(const SummaryResult &result)
{
    platform::ResultGrid &grid = *univarGrid;
    const int k = static_cast<int>(result.columns.size());
    // With two data columns and intervals, the grid has 3 x 2 + 1 = 7 columns: labels in 0, the
    // estimates in 1 and 4, and the limits in 2, 3, 5 and 6.
    const int stride = result.bootstrap ? 3 : 1;
    grid.beginupdate();
    grid.setsize(stride * k + 1, SummaryRows + 1);
    grid.setcell(0, 0, QString());
    for (int row = 1; row <= SummaryRows; ++row)
        grid.setcell(0, row, summarylabels()[row - 1]);
    for (int i = 1; i <= k; ++i) {
        const SummaryColumn &col = result.columns[i - 1];
        const int c = stride * (i - 1) + 1;
        grid.setcell(c, 0, col.name);
        // An empty column still shows its N of 0, while its other rows stay blank.
        grid.setcell(c, 1, QString::number(col.n));
        for (int row = 2; row <= SummaryRows; ++row)
            grid.setcell(c, row, col.n > 0 ? number(col, row, col.values[row]) : QString());
        if (!result.bootstrap)
            continue;
        grid.setcell(c + 1, 0, QStringLiteral("Lower conf."));
        grid.setcell(c + 2, 0, QStringLiteral("Upper conf."));
        for (int side = 1; side <= 2; ++side) {
            const auto &limits = side == 1 ? col.lower : col.upper;
            grid.setcell(c + side, 1, QString::number(col.n));
            // Min and Max have no interval, so rows 2 and 3 are blanked here.
            for (int row = 2; row <= SummaryRows; ++row)
                grid.setcell(c + side, row, row >= 4 && col.n > 0 ? number(col, row, limits[row]) : QString());
        }
    }
    grid.endupdate();
}
