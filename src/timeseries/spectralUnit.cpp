/*
 * Computes and shows a periodogram in three steps. execute takes the series from the selection and
 * starts the computation on the task; showresult stores what comes back and fills the labels;
 * columnsplot and fillgrid then draw and list it. Both read the stored result, so the plot can be
 * redrawn without computing again. Nothing is stored until a computation finishes, which hasresult
 * records.
 */
#include "timeseries/spectralUnit.h"

#include "analysis/graphpanel.h"
#include "graph/graphlines.h"
#include "graph/graphseries.h"
#include "graph/graphviewport.h"
#include "platform/formparts.h"
#include "platform/modal.h"
#include "platform/numberformat.h"
#include "platform/resultgrid.h"
#include "plots/busybar.h"
#include "table/selection.h"
#include "timeseries/seriesintake.h"
#include "timeseries/spectrumparts.h"

#include <QGridLayout>
#include <QLabel>
#include <QTabWidget>
#include <QToolButton>

namespace spectralform {

// Both go to period. The plot and the grid show only the lower half of the computed range, which
// matches a HighFactor of 2; a change here needs the same change in columnsplot and fillgrid.
constexpr double Oversample = 8.0, HighFactor = 2.0;

QString spectralnum(double v) { return numfmt::gen(v, 4, 2); }

} // namespace spectralform

using namespace spectralform;

TspectralForm::TspectralForm(QWidget *owner) : TtestForm(owner, QStringLiteral("periodogram.html"))
{
    setObjectName(QStringLiteral("spectralForm"));
    setWindowTitle(QStringLiteral("Lomb periodogram"));

    TabItemPlot = named(new TgraphPanel(this, 419, 380), "TabItemPlot");
    auto *values = new QWidget;
    auto *rows = new QGridLayout(values);
    rows->setContentsMargins(0, 0, 0, 0);
    const std::pair<const char *, QLabel **> entries[] = {{"Peak freq:", &fLabel},
                                                          {"Peak power:", &powLabel},
                                                          {"p(random):", &pLabel},
                                                          {"p<0.01 line:", &Label001},
                                                          {"p<0.05 line:", &Label005}};
    const char *names[] = {"fLabel", "powLabel", "pLabel", "Label001", "Label005"};
    // entries and names run in parallel: label k is written through the member's address and takes
    // names[k] as its object name, so a new row needs an entry in both and a higher bound.
    for (int k = 0; k < 5; ++k) {
        rows->addWidget(new QLabel(QString::fromUtf8(entries[k].first)), k, 0);
        *entries[k].second = named(new QLabel, names[k]);
        rows->addWidget(*entries[k].second, k, 1);
    }
    TabItemPlot->addoption(values);
    TabItemPlot->graphsetButton->setEnabled(false); // until a periodogram exists
    addtab(TabItemPlot, QStringLiteral("Plot"));

    addtab(spectrumnumberspage(TMSFMXGrid1), QStringLiteral("Numbers"));

    TMSFMXProgressBar1 = addbusybar(Panel1, "TMSFMXProgressBar1", 100);
    task.setprogressbar(TMSFMXProgressBar1);
    resize(620, 460);
}

void TspectralForm::execute()
{
    // A call during a running computation is dropped, so the result that arrives belongs to the
    // selection that started it.
    if (task.busy())
        return;
    TcolumnsP columns;
    if (!getcolumns(columns))
        return;
    TimeSeries s;
    QString message;
    // lombprepare runs only on a series that takeseries accepted, and message comes from whichever
    // of the two refused.
    if (!takeseries(*columns, s, message) || !lombprepare(s.times, s.values, s.n, message)) {
        platform::showError(message);
        return;
    }
    show();
    // The computing function holds its own copy of the series and reads nothing from the window.
    task.start(
        [s] {
            return period(s.times, s.values, s.n, Oversample, HighFactor,
                          [](int percent) { platform::BackgroundTask::progress(percent); });
        },
        [this](Lombperiodogram computed) { showresult(std::move(computed)); });
}

void TspectralForm::showresult(Lombperiodogram computed)
{
    // The result and hasresult must be set before the calls below: columnsplot returns at once
    // without hasresult, and fillgrid reads result unchecked.
    result = std::move(computed);
    hasresult = true;
    fLabel->setText(spectralnum(result.px[result.jmax]));
    powLabel->setText(spectralnum(result.py[result.jmax]));
    pLabel->setText(lombptext(result.prob));
    Label001->setText(spectralnum(result.sig001));
    Label005->setText(spectralnum(result.sig005));
    columnsplot();
    fillgrid();
}

// The periodogram up to the mean Nyquist frequency with the two
// significance levels dashed in red.
void TspectralForm::columnsplot()
{
    if (!hasresult)
        return;
    grcontextP grc = beginspectrumplot(TabItemPlot, [this] { columnsplot(); });
    addpolyline(grc, result.px, result.py, 2, 0xFF0000FFu, TStrokeDash::Solid, false);
    grautoscale(grc, false, true);
    // Halves the end that grautoscale has just set, say 1.0 to 0.5. It must stand before the level
    // lines, which run to the halved end, and before grsetscale, which takes the final limits.
    grc->xscaleend *= 0.5;
    for (double level : {result.sig001, result.sig005})
        addline(grc, 0, level, grc->xscaleend, level, 1, 0xFFFF0000u, TStrokeDash::Dash, -1);
    grc->xscalestart = 0;
    grsetscale(grc);
    TabItemPlot->endplot();
    TabItemPlot->graphsetButton->setEnabled(true);
}

// The frequencies up to just above the mean Nyquist frequency.
void TspectralForm::fillgrid()
{
    // With nout = 800 this gives m = 401, one row past the middle, and a grid of 402 rows with the
    // heading.
    const int m = result.nout / 2 + 1;
    TMSFMXGrid1->beginupdate();
    TMSFMXGrid1->setsize(2, m + 1);
    TMSFMXGrid1->setcell(0, 0, QStringLiteral("Frequency"));
    TMSFMXGrid1->setcell(1, 0, QStringLiteral("Power"));
    // The second bound matters for nout = 0, where m is still 1 and px holds no frequency to read.
    for (int r = 1; r <= m && r <= result.nout; ++r) {
        TMSFMXGrid1->setcell(0, r, numfmt::gen(result.px[r], 5, 2));
        TMSFMXGrid1->setcell(1, r, numfmt::gen(result.py[r], 5, 2));
    }
    TMSFMXGrid1->endupdate();
    TMSFMXGrid1->setcolwidth(0, 150);
    TMSFMXGrid1->setcolwidth(1, 150);
}
