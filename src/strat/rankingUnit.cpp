/*
 * Runs the ranking and scaling of a table of wells by events from a dialog and shows the outcome
 * in two grids and four graphs. execute takes the table into arr, goButtonClick computes into
 * run_, and the fill and plot methods read both, so arr and run_ must belong to the same Compute.
 * Two flags see to that: computed_ goes false with a new table, which makes the plots return at
 * once, and running_ holds back redraws and closing while messages are processed in
 * mid-computation. Arrays from run_ count from 1, name lists and grid cells from 0.
 */
#include "strat/rankingUnit.h"

#include "analysis/graphpanel.h"
#include "graph/graphcolors.h"
#include "graph/graphlines.h"
#include "graph/graphpoints.h"
#include "graph/graphseries.h"
#include "graph/graphtexts.h"
#include "graph/graphviewport.h"
#include "numlib/descriptive.h"
#include "platform/events.h"
#include "platform/formparts.h"
#include "platform/modal.h"
#include "platform/numberformat.h"
#include "platform/resultgrid.h"
#include "table/selection.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QFormLayout>
#include <QLabel>
#include <cmath>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

using platform::ResultGrid;

namespace {

constexpr TAlphaColor rankingRed = 0xFFFF0000u, rankingBlue = 0xFF0000FFu, rankingBlack = 0xFF000000u;
// Samples along the line of correlation: 50 points make 49 equal steps from the first x to the
// last.
constexpr int rankingCurvePoints = 50;

// The scaled distances rest on normal approximations good to about 1e-7:
// anything smaller than 1e-6 is zero within the computation's precision.
QString rankingnumber(double v) { return numfmt::gen(std::fabs(v) < 1e-6 ? 0.0 : v, 4, 2); }

QCheckBox *rankingcheck(TgraphPanel *panel, const char *name, const QString &caption)
{
    return panel->addoption(named(new QCheckBox(caption), name));
}

} // namespace

TrankingForm::TrankingForm(QWidget *owner) : TtestForm(owner, QStringLiteral("ranking.html"))
{
    setObjectName(QStringLiteral("rankingForm"));
    setWindowTitle(QStringLiteral("Ranking-scaling"));
    helpButton->hide();
    addtab(buildControlPage(), QStringLiteral("Control"));
    rankingGrid = named(new ResultGrid, "rankingGrid");
    addtab(rankingGrid, QStringLiteral("Ranking"));
    scalingGrid = named(new ResultGrid, "scalingGrid");
    addtab(scalingGrid, QStringLiteral("Scaling"));

    evdistribPanel = graphPage(1, QStringLiteral("Event distrib."));

    scatterPanel = graphPage(2, QStringLiteral("Scattergrams"));
    scatterPanel->addoption(new QLabel(QStringLiteral("Well")));
    wellSpin = scatterPanel->addoption(named(new QSpinBox, "wellSpin"));
    wellSpin->setMinimum(1);
    wellLabel = scatterPanel->addoption(named(new QLabel, "wellLabel"));
    rankdepthCheck = rankingcheck(scatterPanel, "rankdepthCheck", QStringLiteral("Ranked depths"));
    scaledoptseqCheck = rankingcheck(scatterPanel, "scaledoptseqCheck", QStringLiteral("Scaled opt.seq."));
    LOCCheck = rankingcheck(scatterPanel, "LOCCheck", QStringLiteral("Line of corr."));
    labelCheck = rankingcheck(scatterPanel, "labelCheck", QStringLiteral("Event labels"));

    dendroPanel = graphPage(3, QStringLiteral("Dendrogram"));

    variancePanel = graphPage(4, QStringLiteral("Variance"));
    variancePanel->addoption(new QLabel(QStringLiteral("Event")));
    varianceSpin = variancePanel->addoption(named(new QSpinBox, "varianceSpin"));
    varianceSpin->setMinimum(1);
    eventLabel = variancePanel->addoption(named(new QLabel, "eventLabel"));
    rankdepthvarCheck = rankingcheck(variancePanel, "rankdepthvarCheck", QStringLiteral("Ranked depths"));
    scaledoptseqvarCheck = rankingcheck(variancePanel, "scaledoptseqvarCheck", QStringLiteral("Scaled opt.seq."));

    const auto redrawscatter = whenidle(&TrankingForm::plotscatter);
    const auto redrawvariance = whenidle(&TrankingForm::plotvariance);
    connect(wellSpin, &QSpinBox::valueChanged, this, redrawscatter);
    for (QCheckBox *box : {rankdepthCheck, scaledoptseqCheck, LOCCheck, labelCheck})
        connect(box, &QCheckBox::toggled, this, redrawscatter);
    connect(varianceSpin, &QSpinBox::valueChanged, this, redrawvariance);
    for (QCheckBox *box : {rankdepthvarCheck, scaledoptseqvarCheck})
        connect(box, &QCheckBox::toggled, this, redrawvariance);
    connect(goButton, &QPushButton::clicked, this, &TrankingForm::goButtonClick);
    resize(584 + 40, 434 + 40);
}

QWidget *TrankingForm::buildControlPage()
{
    auto *page = new QWidget;
    auto *column = new QVBoxLayout(page);
    auto *entries = new QFormLayout;
    column->addLayout(entries);
    const auto edit = [&](const char *name, const QString &label, const QString &text) {
        auto *e = named(new QLineEdit(text), name);
        e->setMaximumWidth(80);
        entries->addRow(label, e);
        return e;
    };
    // The entries stay text; readthresholds turns them into numbers at each Compute and replaces
    // what it cannot use.
    TMSFMXEdit1 = edit("TMSFMXEdit1", QStringLiteral("Well threshold"), QStringLiteral("1"));
    TMSFMXEdit2 = edit("TMSFMXEdit2", QStringLiteral("Tolerance"), QStringLiteral("0"));
    TMSFMXEdit3 = edit("TMSFMXEdit3", QStringLiteral("Pair threshold"), QStringLiteral("1"));
    TMSFMXEdit4 = edit("TMSFMXEdit4", QStringLiteral("Scaling threshold"), QStringLiteral("1"));
    goButton = named(new QPushButton(QStringLiteral("Compute")), "goButton");
    entries->addRow(QString(), goButton);
    const auto result = [&](const char *name, const QString &label) {
        auto *l = named(new QLabel(QStringLiteral("0")), name);
        entries->addRow(label, l);
        return l;
    };
    Label8 = result("Label8", QStringLiteral("Ranking iterations:"));
    Label10 = result("Label10", QStringLiteral("Number of cycles:"));
    Label6 = result("Label6", QStringLiteral("Scaling iterations:"));
    column->addStretch();
    return page;
}

// The redraws wait while Compute runs; Compute draws every graph at its end.
std::function<void()> TrankingForm::whenidle(void (TrankingForm::*plot)())
{
    // running_ is read when the returned function is called, not when it is made, so one function
    // can be connected for good in the constructor. A call during Compute is dropped, not queued.
    // The function captures this and must not outlive the form.
    return [this, plot] {
        if (!running_)
            (this->*plot)();
    };
}

// A graph tab: its paint box PaintBoxN and settings button graphsetButtonN.
TgraphPanel *TrankingForm::graphPage(int number, const QString &caption)
{
    auto *panel = new TgraphPanel(this, 424, 370);
    panel->setObjectName(QStringLiteral("graphPanel%1").arg(number));
    panel->PaintBox1->setObjectName(QStringLiteral("PaintBox%1").arg(number));
    panel->graphsetButton->setObjectName(QStringLiteral("graphsetButton%1").arg(number));
    addtab(panel, caption);
    return panel;
}

void TrankingForm::execute()
{
    if (running_)
        return;
    // The table goes into a local first: if takearray fails, arr and the results on show stay as
    // they were.
    TmyarrayP taken;
    if (!takearray(taken))
        return;
    arr = std::move(taken);
    // run_ still belongs to the former table. Until the next Compute the plots must not combine it
    // with the new arr, which may have fewer rows or columns.
    computed_ = false;
    show();
}

void TrankingForm::goButtonClick()
{
    // A click needs a table from execute, and a click delivered while messages are processed
    // during a run must not start a second one on the same run_.
    if (running_ || !arr)
        return;
    const auto message = [](const QString &text) { platform::showError(text); };
    const rasc::RankingThresholds thresholds = rasc::readthresholds(
        TMSFMXEdit1->text(), TMSFMXEdit2->text(), TMSFMXEdit3->text(), TMSFMXEdit4->text(), message);
    running_ = true;
    goButton->setEnabled(false);
    rasc::RankingHooks hooks;
    hooks.message = message;
    // haymethod calls this once ranking is done, with exchanges and cycles already set, so these
    // labels fill before scaling starts. Processing messages lets them be painted but also lets
    // input in, hence running_. The hook is not called when haymethod stops at a limit.
    hooks.rankingDone = [this] {
        Label8->setText(numfmt::floattostr(run_.exchanges));
        Label10->setText(numfmt::floattostr(run_.cycles));
        platform::processPendingMessages();
    };
    // The assignment comes before run because the hook reads run_ itself while the run is going
    // on.
    run_ = rasc::RankingScaling(hooks);
    run_.run(*arr, thresholds);
    Label6->setText(numfmt::floattostr(run_.scalingiterations));
    // Lowering a maximum pulls a larger value down and emits valueChanged: with well 12 chosen and
    // a new table of 8 wells, the box goes to 8. running_ is still true here, so this draws
    // nothing before the grids and graphs are filled below.
    wellSpin->setMaximum(arr->numrows);
    varianceSpin->setMaximum(arr->numcolumns);
    // Must be set before the plot calls below, which return at once without it.
    computed_ = true;
    running_ = false;
    fillranking();
    fillscaling();
    plotevdistrib();
    plotscatter();
    plotdendro();
    plotvariance();
    goButton->setEnabled(true);
}

void TrankingForm::closeEvent(QCloseEvent *event)
{
    if (running_) {
        event->ignore();
        return;
    }
    TtestForm::closeEvent(event);
}

void TrankingForm::reject()
{
    // Escape in a Qt dialog calls reject, so a guard in closeEvent alone would not cover it.
    if (!running_)
        TtestForm::reject();
}

QString TrankingForm::eventname(int keptevent) const
{
    // keptevent counts the events that passed the well threshold, eventindices leads to the table
    // column counted from 1, and colnames counts from 0. With columns 1 and 3 kept, kept event 2
    // is column 3 and takes name 2 of the list.
    return arr->colnames.value(run_.eventindices[size_t(keptevent)] - 1);
}

// ---- Grids ----

// The last position in the first row; the range as its offsets from the
// position, empty where the neighbours on both sides are clearly apart.
void TrankingForm::fillranking()
{
    const int N = run_.N;
    rankingGrid->beginupdate();
    rankingGrid->setsize(3, N + 1);
    rankingGrid->setcolwidth(0, 60);
    rankingGrid->setcolwidth(2, 200);
    rankingGrid->setcell(0, 0, QStringLiteral("Position"));
    rankingGrid->setcell(1, 0, QStringLiteral("Range"));
    rankingGrid->setcell(2, 0, QStringLiteral("Event"));
    for (int i = 1; i <= N; ++i) {
        // Position N goes to row 1 under the header and position 1 to row N, so the grid reads
        // from the highest position down.
        const int row = N + 1 - i;
        // irange holds the nearest clearly separated positions, 0 or N + 1 where there is none.
        // Position 5 with bounds 2 and 7 gives 2 - 5 + 1 = -2 and 7 - 5 - 1 = 1, shown as -2-1;
        // bounds 4 and 6 give 0 twice and an empty cell.
        const int below = run_.irange[i][1] - i + 1, above = run_.irange[i][2] - i - 1;
        rankingGrid->setcell(0, row, QString::number(i));
        rankingGrid->setcell(1, row, below == 0 && above == 0 ? QString() : QStringLiteral("%1-%2").arg(below).arg(above));
        rankingGrid->setcell(2, row, eventname(run_.rank[size_t(i)]));
    }
    rankingGrid->endupdate();
}

void TrankingForm::fillscaling()
{
    const int N = run_.N;
    scalingGrid->beginupdate();
    scalingGrid->setsize(7, N + 1);
    scalingGrid->setcolwidth(0, 60);
    scalingGrid->setcolwidth(1, 170);
    const QStringList headers = {QStringLiteral("Position"), QStringLiteral("Event"),       QStringLiteral("Distance"),
                                 QStringLiteral("Cum. Dist."), QStringLiteral("Sample size"), QStringLiteral("Weight"),
                                 QStringLiteral("Stdev")};
    for (int c = 0; c < headers.size(); ++c)
        scalingGrid->setcell(c, 0, headers[c]);
    for (int i = 1; i <= N; ++i) {
        const int row = N - i + 1;
        scalingGrid->setcell(0, row, QString::number(i));
        scalingGrid->setcell(1, row, eventname(run_.ircode[size_t(i)]));
        // The remaining columns describe the interval from position i to i + 1, so the last
        // position has a name only.
        if (i == N)
            continue;
        // With qdar 0, 0.3 and 0.8, position 2 shows the distance 0.5 and the cumulative distance
        // 0.8, which is where position 3 lies.
        scalingGrid->setcell(2, row, rankingnumber(run_.qdar[size_t(i) + 1] - run_.qdar[size_t(i)]));
        scalingGrid->setcell(3, row, rankingnumber(run_.qdar[size_t(i) + 1]));
        scalingGrid->setcell(4, row, QString::number(run_.ssize[size_t(i)]));
        scalingGrid->setcell(5, row, rankingnumber(run_.wgt[size_t(i)]));
        scalingGrid->setcell(6, row, rankingnumber(run_.st[size_t(i)]));
    }
    scalingGrid->endupdate();
}

// ---- Graphs ----

void TrankingForm::plotevdistrib()
{
    if (!computed_)
        return;
    evdistribPanel->beginplot(whenidle(&TrankingForm::plotevdistrib));
    grcontextP grc = evdistribPanel->graph();
    grsetscale(grc);
    grc->xlabeltext = QStringLiteral("Wells");
    grc->ylabeltext = QStringLiteral("Events");
    // The counts come sorted from largest to smallest, so x is a rank among the wells and not a
    // row of the table.
    plotseriesline(grc, rasc::evdistribcounts(*arr), 1, rankingRed, TStrokeDash::Solid, false);
    grautoscale(grc, true, true);
    evdistribPanel->endplot();
}

// The chosen well's levels against the positions of its events in the
// scaled sequence, with the line of correlation and a band of two standard
// deviations of the residuals where the well has one.
void TrankingForm::plotscatter()
{
    if (!computed_)
        return;
    if (scatterPanel->beginplot(whenidle(&TrankingForm::plotscatter))) {
        grcontextP g = scatterPanel->graph();
        g->xlabeltext = QStringLiteral("Optimal sequence");
        g->ylabeltext = QStringLiteral("Depth in well");
    }
    grcontextP grc = scatterPanel->graph();
    grsetscale(grc);
    const int w = wellSpin->value();
    wellLabel->setText(arr->rownames.value(w - 1));
    rasc::WellPoints p;
    // The points come in order of position, so x does not fall from one to the next. The curve
    // below and fitquad rely on this when they take p.x[1] and p.x[n] as the extremes.
    rasc::wellpoints(*arr, run_, w, scaledoptseqCheck->isChecked(), rankdepthCheck->isChecked(), p);
    plotxydots(grc, p.x, p.y, rankingBlue, false);
    for (int i = 1; i <= p.n; ++i)
        addtext(grc, p.x[size_t(i)], p.y[size_t(i)], 1, rankingBlue, arr->colnames.value(p.col[size_t(i)] - 1),
                labelCheck->isChecked());
    TarrayE a;
    // fitquad returns false for fewer than three points or when they share one x; the graph then
    // shows the points alone.
    if (LOCCheck->isChecked() && rasc::fitquad(p.x, p.y, p.n, a)) {
        TarrayD residuals(size_t(p.n) + 1);
        // Residuals are vertical and in the units of the y axis: levels, or ranks when Ranked
        // depths is on. Slot 0 is not a point.
        for (int i = 1; i <= p.n; ++i)
            residuals[size_t(i)] = p.y[size_t(i)] - rasc::quadat(a, p.x[size_t(i)]);
        const double sd = stdevvec(residuals);
        const double xmin = p.x[1], xmax = p.x[size_t(p.n)];
        TarrayD cx(rankingCurvePoints + 1), cy(cx.size()), upper(cx.size()), lower(cx.size());
        for (int i = 1; i <= rankingCurvePoints; ++i) {
            // The division is done in double; in integers each sample but the last would fall on
            // xmin. i = 50 gives 49 / 49 and so xmax.
            cx[size_t(i)] = xmin + (i - 1) / double(rankingCurvePoints - 1) * (xmax - xmin);
            cy[size_t(i)] = rasc::quadat(a, cx[size_t(i)]);
            upper[size_t(i)] = cy[size_t(i)] + 2 * sd;
            lower[size_t(i)] = cy[size_t(i)] - 2 * sd;
        }
        addpolyline(grc, cx, cy, 1, rankingRed, TStrokeDash::Solid, false);
        addpolyline(grc, cx, upper, 1, rankingBlue, TStrokeDash::Solid, false);
        addpolyline(grc, cx, lower, 1, rankingBlue, TStrokeDash::Solid, false);
    }
    grautoscale(grc, true, true);
    // Set after grautoscale so that it stands: one more unit to the right of the fitted scale.
    grc->xscaleend += 1;
    grsetscale(grc);
    scatterPanel->endplot();
}

// Each position joined at the gap below it, smallest gap first; the event
// names and the gaps stand right of the largest join.
void TrankingForm::plotdendro()
{
    if (!computed_)
        return;
    if (dendroPanel->beginplot(whenidle(&TrankingForm::plotdendro)))
        dendroPanel->graph()->xlabeltext = QStringLiteral("Interevent distance");
    grcontextP grc = dendroPanel->graph();
    grsetscale(grc);
    const int N = run_.N;
    const std::vector<rasc::DendroJoin> joins = rasc::dendrojoins(run_.qdar, N);
    // Each join is a level line from 0 to its gap at the height of its upper position, then an
    // upright at that gap down to the lower one. Positions 3 and 2 joined at 0.1 give a line from
    // (0, 3) to (0.1, 3) and on to (0.1, 2).
    for (const rasc::DendroJoin &j : joins) {
        addline(grc, 0, j.top, j.gap, j.top, 1, rankingBlue, TStrokeDash::Solid, -1);
        addline(grc, j.gap, j.top, j.gap, j.bottom, 1, rankingBlue, TStrokeDash::Solid, -1);
    }
    if (!joins.empty()) {
        grautoscale(grc, false, false);
        // dendrojoins returns the joins in rising order of gap, so the last one holds the largest.
        const double e = joins.back().gap;
        for (int p = 1; p <= N; ++p) {
            // Names stand at e + 0.4 by their position, gaps at e + 0.05 about midway to the next
            // position, and the axis set below ends at e + 0.8 to take both in.
            addtext(grc, e + 0.4, p + 0.2, 0, rankingBlack, eventname(run_.ircode[size_t(p)]), true);
            if (p < N)
                addtext(grc, e + 0.05, p + 0.6, 0, rankingBlack,
                        rankingnumber(run_.qdar[size_t(p) + 1] - run_.qdar[size_t(p)]), true);
        }
        grc->xscaleend = e + 0.8;
        grc->yscalestart = 0;
        grc->yscaleend = N + 1;
        grsetscale(grc);
    }
    dendroPanel->endplot();
}

// Per well the deviation of the chosen event from the well's line of
// correlation; every well of the table stands on the x axis.
void TrankingForm::plotvariance()
{
    if (!computed_)
        return;
    if (variancePanel->beginplot(whenidle(&TrankingForm::plotvariance))) {
        grcontextP g = variancePanel->graph();
        g->centerAx = true;
        g->xlabels = true;
        g->ylabeltext = QStringLiteral("Deviation from LOC");
    }
    grcontextP grc = variancePanel->graph();
    grsetscale(grc);
    // The box counts table columns, including events that the well threshold dropped. For those
    // variancedeviations finds no point and returns missing values throughout.
    const int c = varianceSpin->value();
    eventLabel->setText(arr->colnames.value(c - 1));
    grc->M = arr->numrows;
    grc->xlabelstringlist = arr->rownames.mid(0, arr->numrows);
    const TarrayD deviations = rasc::variancedeviations(*arr, run_, c, scaledoptseqvarCheck->isChecked(),
                                                        rankdepthvarCheck->isChecked());
    const TarrayCol colours(deviations.size(), rankingBlue);
    plotseriesbars(grc, deviations, 1, 1, 1, colours, false);
    grautoscale(grc, false, true);
    // The x ends are set by hand after the y scale is fitted, so that wells without a value keep
    // their place at the edges too.
    grc->xscalestart = 0;
    grc->xscaleend = arr->numrows + 1;
    grsetscale(grc);
    variancePanel->endplot();
}
