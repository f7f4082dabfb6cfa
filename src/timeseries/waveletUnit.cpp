/*
 * Shows the wavelet transform of one series in three views: a colour map over time and scale, a
 * table, and a curve at one chosen scale. execute stores a checked series, compute replaces the
 * shared result and then refreshes all three views. The transform works in samples, and the sample
 * interval enters only when scales and times are turned into coordinates or labels. Options that
 * affect just one view redraw it from the stored result without a new transform.
 */
#include "timeseries/waveletUnit.h"

#include "analysis/columnintake.h"
#include "analysis/graphpanel.h"
#include "graph/graphcontours.h"
#include "graph/graphlines.h"
#include "graph/graphseries.h"
#include "graph/graphviewport.h"
#include "platform/formparts.h"
#include "platform/modal.h"
#include "platform/resultnumber.h"
#include "platform/resultgrid.h"
#include "platform/resultgridsource.h"
#include "timeseries/spectrumparts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSlider>
#include <QToolButton>

#include <algorithm>
#include <cmath>

TwaveletForm::TwaveletForm(QWidget *owner) : TtestForm(owner, QStringLiteral("wavelet.html"))
{
    setObjectName(QStringLiteral("waveletForm"));
    setWindowTitle(QStringLiteral("Continuous wavelet transform"));
    TabItemPlot = named(new TgraphPanel(this, 419, 380, 160), "TabItemPlot");
    buildplotoptions();
    addtab(TabItemPlot, QStringLiteral("Plot"));
    addtab(spectrumnumberspage(TMSFMXGrid1), QStringLiteral("Numbers"));
    // The filter page is a second panel of the same class, so its paint box and settings button
    // get object names of their own.
    TabItemFilter = named(new TgraphPanel(this, 419, 380, 160), "TabItemFilter");
    TabItemFilter->PaintBox1->setObjectName(QStringLiteral("PaintBox2"));
    TabItemFilter->graphsetButton->setObjectName(QStringLiteral("graphsetButton2"));
    buildfilteroptions();
    addtab(TabItemFilter, QStringLiteral("Filter"));
    resize(660, 480);
}

void TwaveletForm::buildplotoptions()
{
    TabItemPlot->addoption(new QLabel(QStringLiteral("Basis function")));
    basisCombo = TabItemPlot->addoption(named(new QComboBox, "basisCombo"));
    basisCombo->addItems({QStringLiteral("Morlet"), QStringLiteral("Paul, m=4"), QStringLiteral("DOG, m=2"),
                          QStringLiteral("DOG, m=6")});
    powerCheck = TabItemPlot->addoption(named(new QCheckBox(QStringLiteral("Power")), "powerCheck"));
    powerCheck->setChecked(true);
    linearCheck = TabItemPlot->addoption(named(new QCheckBox(QStringLiteral("Linear scale units")), "linearCheck"));
    coiCheck = TabItemPlot->addoption(named(new QCheckBox(QStringLiteral("Cone of influence")), "coiCheck"));
    coiCheck->setChecked(true);
    sigCheck = TabItemPlot->addoption(named(new QCheckBox(QStringLiteral("p=0.05 signif. level")), "sigCheck"));
    auto *entries = new QWidget;
    auto *grid = new QGridLayout(entries);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->addWidget(Label1 = named(new QLabel(QStringLiteral("Lag:")), "Label1"), 0, 0);
    grid->addWidget(lagEdit = named(new QLineEdit(QStringLiteral("0")), "lagEdit"), 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Sample interval:")), 1, 0);
    grid->addWidget(intervalEdit = named(new QLineEdit(QStringLiteral("1")), "intervalEdit"), 1, 1);
    TabItemPlot->addoption(entries);
    // The lag matters only for the significance level, so its entry starts disabled, matching the
    // unchecked box, and follows that box from then on.
    Label1->setEnabled(false);
    lagEdit->setEnabled(false);
    computeButton = TabItemPlot->addoption(named(new QToolButton, "computeButton"));
    computeButton->setText(QStringLiteral("Recompute"));

    // Signals are connected after the initial values are set, so filling the list and checking the
    // boxes start no computation. The first three options go through compute because they change
    // the result or the scale labels of the table; the cone and the level need just a new plot.
    connect(basisCombo, &QComboBox::currentIndexChanged, this, [this] { compute(); });
    connect(powerCheck, &QCheckBox::toggled, this, [this] { compute(); });
    connect(linearCheck, &QCheckBox::toggled, this, [this] { compute(); });
    connect(coiCheck, &QCheckBox::toggled, this, [this] { columnsplot(); });
    connect(sigCheck, &QCheckBox::toggled, this, [this](bool on) {
        Label1->setEnabled(on);
        lagEdit->setEnabled(on);
        columnsplot();
    });
    connect(computeButton, &QToolButton::clicked, this, [this] { computeButtonClick(); });
}

void TwaveletForm::buildfilteroptions()
{
    TabItemFilter->addoption(new QLabel(QStringLiteral("Scale")));
    scaleTrack = TabItemFilter->addoption(named(new QSlider(Qt::Horizontal), "scaleTrack"));
    // The track bar holds a percentage of the scale count, so its range need not change with the
    // length of the series.
    scaleTrack->setRange(1, 100);
    TabItemFilter->addoption(
        captionedvalues({{"Scale:", {"scaleLabel", &scaleLabel}}, {"log2 scale:", {"logscaleLabel", &logscaleLabel}}}));
    filtcoiCheck = TabItemFilter->addoption(named(new QCheckBox(QStringLiteral("Cone of influence")), "filtcoiCheck"));
    connect(scaleTrack, &QSlider::valueChanged, this, [this] { columnsplot2(); });
    connect(filtcoiCheck, &QCheckBox::toggled, this, [this] { columnsplot2(); });
}

void TwaveletForm::execute()
{
    const TcolumnsP columns = takeonecolumn();
    if (!columns)
        return;
    const Tcolumn &column = columns->columnlist[0];
    QString message;
    TarrayD series;
    // The size is tested before the gaps are filled, so an oversized series is refused before any
    // work on it. Series under 32 values skip this test and go on to takefilledseries.
    if (column.nall >= 32 && !wavelet::fitsinmemory(column.nall))
        message = QStringLiteral("Series too long for the wavelet transform");
    else
        takefilledseries(column, series, message);
    if (!message.isEmpty()) {
        platform::showError(message);
        return;
    }
    vec = std::move(series);
    npoints = column.nall;
    // A new series starts with lag 0, a flat background, and one sample per time unit; the two
    // entry fields are read when Recompute is clicked.
    lagval = 0;
    interval = 1;
    compute();
    show();
}

void TwaveletForm::computeButtonClick()
{
    double lag = 0, step = 0;
    if (!numfmt::parse(lagEdit->text(), lag)) {
        platform::showError(QStringLiteral("Invalid numerical value for lag"));
        return;
    }
    // Written as a negated range so that NaN is refused too. A lag of 1 is excluded because the
    // background spectrum has the factor 1 - lag * lag, which would become 0.
    if (!(lag >= 0 && lag < 1)) {
        platform::showError(QStringLiteral("Lag must be between 0 and 1"));
        return;
    }
    lagval = lag;
    if (!numfmt::parse(intervalEdit->text(), step)) {
        platform::showError(QStringLiteral("Invalid numerical value for sample interval"));
        return;
    }
    // Zero or a negative step would leave the logarithms of scale times interval without a finite
    // value.
    if (!(step > 0)) {
        platform::showError(QStringLiteral("Sample interval must be positive"));
        return;
    }
    interval = step;
    compute();
}

void TwaveletForm::compute()
{
    // npoints is 0 until a series has been accepted, so changing an option before that does
    // nothing.
    if (npoints < 32)
        return;
    int err = 0;
    // Each run makes a new result object instead of changing the old one, which the cell function
    // of the table may still hold. It must be in place before the three calls below, since they
    // read it.
    result = std::make_shared<const wavelet::Result>(
        wavelet::compute(vec, npoints, basisCombo->currentIndex(), powerCheck->isChecked(), lagval, err));
    columnsplot();
    columnsplot2();
    fillgrid();
}

double TwaveletForm::scalelabel(int j) const
{
    // Scale 17 is 4 samples; with an interval of 0.5 the label is 2 in linear units and 1 as log2.
    const double size = result->scale[j] * interval;
    return linearCheck->isChecked() ? size : std::log2(size);
}

// The scalogram: time across, scale down (the y axis holds -log2 of the
// scale in time units), power in octaves below its largest value.
void TwaveletForm::columnsplot()
{
    if (!result)
        return;
    const wavelet::Result &r = *result;
    if (TabItemPlot->beginplot([this] { columnsplot(); })) {
        grcontextP g = TabItemPlot->graph();
        g->axes = true;
        g->xlabeltext = QStringLiteral("i");
        g->negativey = true;
    }
    grcontextP grc = TabItemPlot->graph();
    // The coordinates stay -log2 of the scale in both modes; linear units change this flag and the
    // axis text, not the data drawn.
    grc->linearizey = linearCheck->isChecked();
    grc->ylabeltext = linearCheck->isChecked() ? QStringLiteral("Scale") : QStringLiteral("log2 scale");
    grsetscale(grc);

    const int n = r.n, J = r.J;
    TarrayDD M(J + 1, n + 1);
    // The stored columns run from the largest scale down, so this index turns them back: row j of
    // M is scale j, with the smallest scale in row 1.
    for (int j = 1; j <= J; ++j)
        for (int t = 1; t <= n; ++t)
            M[j][t] = r.all[t][J + 1 - j];
    // Real parts can be negative and have no logarithm, so they are drawn as they are.
    if (r.power)
        log2belowlargest(M, 13);
    // The largest scale gives the bottom edge and the smallest the top: 32 values at interval 1
    // have 48 scales, so yb is -3.9375 and yt is -1.
    const double yb = -std::log2(r.scale[J] * interval), yt = -std::log2(r.scale[1] * interval);
    const double right = n * interval;
    // allsig holds power divided by the level of its scale, so 1 marks the border of significance.
    // It says nothing about real parts, hence the test on r.power.
    if (sigCheck->isChecked() && r.power)
        plotcontours(grc, r.allsig, 0, yb, right, yt, false, TarrayD{}, TarrayD{}, 1, 0, 2,
                     grc->colorscheme != 0 ? 0xFF0000FFu : 0xFF000000u);
    addcolourmap(grc, M, 0, yb, right, yt, true);
    if (coiCheck->isChecked()) {
        TarrayD x(n + 1), y(n + 1);
        for (int t = 1; t <= n; ++t) {
            x[t] = t * interval;
            // The cone limits at both ends are tiny but above zero, so their logarithm stays
            // finite.
            y[t] = -std::log2(r.coi[t] * interval);
        }
        addpolyline(grc, x, y, 0, 0xFF000000u, TStrokeDash::Solid, false);
    }
    grsetscale(grc);
    TabItemPlot->endplot();
}

// The coefficient (or power) at the track bar's scale over time, with the
// cone's limits at that scale.
void TwaveletForm::columnsplot2()
{
    if (!result)
        return;
    const wavelet::Result &r = *result;
    if (TabItemFilter->beginplot([this] { columnsplot2(); })) {
        grcontextP g = TabItemFilter->graph();
        g->axes = true;
        g->xlabeltext = QStringLiteral("i");
    }
    grcontextP grc = TabItemFilter->graph();
    grsetscale(grc);
    const int n = r.n, J = r.J;
    // Integer division would give 0 for small settings, so the index is held at 1 or more. With J
    // = 48, a setting of 1 gives scale 1, 50 gives 24 and 100 gives 48.
    const int idx = std::max(1, J * scaleTrack->value() / 100);
    const double s = r.scale[idx];
    scaleLabel->setText(numfmt::gen(s * interval, 5, 2));
    logscaleLabel->setText(numfmt::gen(std::log2(s * interval), 5, 2));
    TarrayD x(n + 1), y(n + 1);
    for (int t = 1; t <= n; ++t) {
        x[t] = (t - 1) * interval;
        y[t] = r.all[t][J + 1 - idx];
    }
    addpolyline(grc, x, y, 1, 0xFF000000u, TStrokeDash::Solid, false);
    int a = 1, b = n;
    // Walks in from each end to the first time where the cone reaches the scale. For Morlet the
    // limit is about 0.73 per sample from the end, so scale 4 with 32 values gives a = 7 and b =
    // 26. If no time qualifies, a stops at n and b at 1.
    while (a < n && s > r.coi[a])
        ++a;
    while (b > 1 && s > r.coi[b])
        --b;
    // The y range has to be settled before the edge lines are added, because they run from
    // yscalestart to yscaleend.
    grautoscale(grc, false, true);
    // When the scale lies outside the cone at all times, a exceeds b and no edges are drawn.
    if (filtcoiCheck->isChecked() && b * interval > a * interval)
        for (int edge : {a, b})
            addline(grc, edge * interval, grc->yscalestart, edge * interval, grc->yscaleend, 1, 0xFF808080u,
                    TStrokeDash::Solid, -1);
    TabItemFilter->endplot();
}

// J + 1 rows by a label column, the level column (with "Power") and one
// column per time, made as they are read.
void TwaveletForm::fillgrid()
{
    if (!result)
        return;
    // The cell function keeps this result alive and carries its own copies of the labels, corner
    // text and step, so the cells stay consistent with each other whatever the options or members
    // become later.
    std::shared_ptr<const wavelet::Result> r = result;
    const bool power = r->power;
    // first is the column of the first time: 2 when the level column is present, otherwise 1. The
    // table therefore has n + first columns.
    const int first = power ? 2 : 1;
    const QString corner = linearCheck->isChecked() ? QStringLiteral("Scale") : QStringLiteral("log2 scale");
    TarrayD labels(r->J + 1, 0.0);
    for (int j = 1; j <= r->J; ++j)
        labels[j] = scalelabel(j);
    const double step = interval;
    platform::setcellsource(*TMSFMXGrid1, r->n + first, r->J + 1,
                            [r, power, first, corner, labels, step](int c, int row) -> QString {
                                if (row == 0) {
                                    if (c == 0)
                                        return corner;
                                    if (power && c == 1)
                                        return QStringLiteral("p=0.05 level");
                                    // Column first stands for time 1, so with power on, column 2
                                    // is headed by one step and column 3 by two.
                                    return numfmt::spreadresult((c - first + 1) * step, step);
                                }
                                if (c == 0)
                                    return numfmt::gen(labels[row], 6, 2);
                                if (power && c == 1)
                                    return numfmt::gen(r->signif[row], 6, 2);
                                // The row number is the scale index, smallest scale first, so the
                                // reversed column order of all is undone here as in the plot.
                                return numfmt::gen(r->all[c - first + 1][r->J + 1 - row], 5, 2);
                            });
}
