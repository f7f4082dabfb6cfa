/*
 * Takes a column of times and a column of values, hands them to the wwz transform in a background
 * task and shows the result as a colour map and a table. execute checks and stores the pairs, and
 * compute starts the task on copies of them. When it finishes, the result is kept and both views
 * are rebuilt from it. Until a first result exists, the plot and grid methods return at once.
 */
#include "timeseries/waveletUnequalUnit.h"

#include "analysis/graphpanel.h"
#include "graph/graphseries.h"
#include "graph/graphviewport.h"
#include "platform/formparts.h"
#include "platform/modal.h"
#include "platform/resultnumber.h"
#include "platform/resultgrid.h"
#include "platform/resultgridsource.h"
#include "plots/busybar.h"
#include "table/selection.h"
#include "timeseries/spectrumparts.h"

#include <QCheckBox>

#include <algorithm>
#include <cmath>

TwaveletUnequalForm::TwaveletUnequalForm(QWidget *owner)
    : TtestForm(owner, QStringLiteral("wavelet-unequal.html"))
{
    setObjectName(QStringLiteral("waveletUnequalForm"));
    setWindowTitle(QStringLiteral("Wavelets for unequally spaced data"));
    TabItemPlot = named(new TgraphPanel(this, 419, 380), "TabItemPlot");
    coiCheck = TabItemPlot->addoption(named(new QCheckBox(QStringLiteral("Cone of influence")), "coiCheck"));
    // The box is checked before its signal is connected, so construction does not ask for a plot.
    coiCheck->setChecked(true);
    connect(coiCheck, &QCheckBox::toggled, this, [this] { columnsplot(); });
    addtab(TabItemPlot, QStringLiteral("Plot"));
    addtab(spectrumnumberspage(TMSFMXGrid1), QStringLiteral("Numbers"));
    TMSFMXProgressBar1 = addbusybar(Panel1, "TMSFMXProgressBar1", 100);
    task.setprogressbar(TMSFMXProgressBar1);
    resize(640, 460);
}

void TwaveletUnequalForm::execute()
{
    // A running computation blocks a new selection, so the stored series is not replaced under it.
    if (task.busy())
        return;
    TcolumnsP columns;
    if (!getcolumns(columns))
        return;
    if (columns->numcolumns != 2) {
        platform::showError(QStringLiteral("Two columns must be selected"));
        return;
    }
    const Tcolumn &times = columns->columnlist[0], &values = columns->columnlist[1];
    if (times.nall != values.nall) {
        platform::showError(QStringLiteral("Columns must have equal number of data points"));
        return;
    }
    // Element 0 is a filler that keeps the series counted from 1, hence the - 1 in n below.
    TarrayD t{0.0}, x{0.0};
    // A pair is dropped when either half is missing, so t[i] and x[i] always belong to the same
    // row of the selection.
    for (int i = 1; i <= times.nall; ++i)
        if (!ismissing(times.vec[i]) && !ismissing(values.vec[i])) {
            t.push_back(times.vec[i]);
            x.push_back(values.vec[i]);
        }
    const int n = int(t.size()) - 1;
    QString message;
    if (n < 32)
        message = QStringLiteral("At least 32 values must be given");
    else
        wwz::prepare(t, x, n, message);
    // Both the length test and wwz::prepare report through message, and an empty one means the
    // series is accepted. The members are assigned after this point, so a refusal keeps the
    // earlier data.
    if (!message.isEmpty()) {
        platform::showError(message);
        return;
    }
    dt = std::move(t);
    dx = std::move(x);
    numdat = n;
    timename = times.name;
    // The window is shown before the task starts, so its progress bar can be seen while the work
    // runs.
    show();
    compute();
}

void TwaveletUnequalForm::compute()
{
    // The work function captures copies of the series and touches no member, so it shares no data
    // with the window. The second function receives the finished result and stores it before the
    // views read it.
    task.start(
        [t = dt, x = dx, n = numdat] {
            return std::make_shared<const wwz::Result>(wwz::compute(
                t, x, n, [](int percent) { platform::BackgroundTask::progress(percent); },
                [] { return platform::BackgroundTask::cancelled(); }));
        },
        [this](std::shared_ptr<const wwz::Result> computed) {
            result = std::move(computed);
            columnsplot();
            fillgrid();
        });
}

// Z in octaves below its largest value (13 at most), the highest frequency
// on top.
void TwaveletUnequalForm::columnsplot()
{
    if (!result)
        return;
    const wwz::Result &r = *result;
    if (TabItemPlot->beginplot([this] { columnsplot(); }))
        TabItemPlot->graph()->axes = true;
    grcontextP grc = TabItemPlot->graph();
    grc->xlabeltext = timename;
    grc->ylabeltext = QStringLiteral("Frequency");
    grsetscale(grc);
    const int ntau = r.grid.ntau(), nfreq = r.grid.nfreq();
    TarrayDD D(nfreq + 1, ntau + 1);
    // D is a separate matrix because the logarithm below changes its values, while the table still
    // needs the plain ones. Row 1 takes the last frequency: with nfreq = 10, row 1 reads column 10
    // and row 10 reads column 1.
    for (int row = 1; row <= nfreq; ++row)
        for (int k = 1; k <= ntau; ++k)
            D[row][k] = r.all[k][nfreq - row + 1];
    log2belowlargest(D, 13);
    addcolourmap(grc, D, dt[1], r.grid.freq[1], dt[numdat], r.grid.freq[nfreq], false);
    if (coiCheck->isChecked())
        addpolyline(grc, r.grid.tau, r.coi, 0, 0xFF000000u, TStrokeDash::Solid, false);
    grsetscale(grc);
    TabItemPlot->endplot();
}

// One row per frequency, one column per time shift, made as they are read.
void TwaveletUnequalForm::fillgrid()
{
    if (!result)
        return;
    // The cell function holds its own share of the result, so cells can still be read after a
    // newer result replaces the member.
    std::shared_ptr<const wwz::Result> r = result;
    // The time shifts to a thousandth of their step: neither the rounding
    // noise of the grid's sums nor "1.7E09" for times far from 0.
    const double step = r->grid.ntau() > 1 ? std::fabs(r->grid.tau[2] - r->grid.tau[1]) : 0;
    const int columns = r->grid.ntau() + 1, rows = r->grid.nfreq() + 1;
    platform::setcellsource(*TMSFMXGrid1, columns, rows, [r, step](int c, int row) -> QString {
        if (row == 0)
            return c == 0 ? QStringLiteral("Freq\\time") : numfmt::spreadresult(r->grid.tau[c], step);
        if (c == 0)
            return numfmt::gen(r->grid.freq[row], 6, 2);
        // Rows follow the order of freq, so the table starts at the frequency that the colour map
        // draws at the bottom.
        return numfmt::gen(r->all[c][row], 5, 2);
    });
}
