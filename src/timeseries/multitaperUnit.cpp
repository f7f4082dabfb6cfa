/*
 * Takes one column of values, stores it detrended and shows its spectra as curves and as a table.
 * execute checks and stores the series, compute turns it into the shared result for the chosen
 * number of tapers, and columnsplot and filltable both read that result and return at once while
 * there is none. A taper button enters again at compute and a check box at columnsplot, so neither
 * reads the column again. The series and the result arrays are used from index 1.
 */
#include "timeseries/multitaperUnit.h"

#include "analysis/columnintake.h"
#include "analysis/graphpanel.h"
#include "graph/graphlines.h"
#include "graph/graphseries.h"
#include "graph/graphviewport.h"
#include "numlib/descriptive.h"
#include "platform/formparts.h"
#include "platform/modal.h"
#include "platform/numberformat.h"
#include "platform/resultgrid.h"
#include "timeseries/spectrumparts.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QRadioButton>
#include <QSignalBlocker>

#include <vector>

TmultitaperForm::TmultitaperForm(QWidget *owner) : TtestForm(owner, QStringLiteral("multitaper.html"))
{
    setObjectName(QStringLiteral("multitaperForm"));
    setWindowTitle(QStringLiteral("Multitaper spectral analysis"));
    TabItemPlot = named(new TgraphPanel(this, 419, 380, 160), "TabItemPlot");
    // The options are placed on the plot panel, so the panel has to exist by now.
    buildoptions();
    addtab(TabItemPlot, QStringLiteral("Plot"));
    addtab(spectrumnumberspage(TMSFMXGrid1), QStringLiteral("Numbers"));
    resize(640, 460);
}

void TmultitaperForm::buildoptions()
{
    QGroupBox *tapers = TabItemPlot->addoption(radioGroup(
        QStringLiteral("Number of tapers"),
        {{"taper3Radio", QStringLiteral("3")}, {"taper4Radio", QStringLiteral("4")}, {"taper5Radio", QStringLiteral("5")}}));
    taper3Radio = tapers->findChild<QRadioButton *>(QStringLiteral("taper3Radio"));
    taper4Radio = tapers->findChild<QRadioButton *>(QStringLiteral("taper4Radio"));
    taper5Radio = tapers->findChild<QRadioButton *>(QStringLiteral("taper5Radio"));
    // Set before the toggled signals are connected below, so the default starts no computation.
    taper5Radio->setChecked(true);
    const std::pair<const char *, const char *> boxes[] = {{"multitaperCheck", "Multitaper spectrum"},
                                                           {"simpleCheck", "Simple periodogram"},
                                                           {"smoothCheck", "Smooth periodogram"},
                                                           {"FvaluesCheck", "F values"},
                                                           {"dofCheck", "Degrees of freedom"}};
    // The members in the order of boxes, so that one loop creates and stores each box; the two
    // arrays must stay in step.
    QCheckBox **targets[] = {&multitaperCheck, &simpleCheck, &smoothCheck, &FvaluesCheck, &dofCheck};
    for (int k = 0; k < 5; ++k)
        *targets[k] = TabItemPlot->addoption(named(new QCheckBox(QString::fromLatin1(boxes[k].second)), boxes[k].first));
    multitaperCheck->setChecked(true);

    // Checking a power curve clears the F and degrees-of-freedom boxes, and
    // the other way round.
    const std::vector<QCheckBox *> powers{multitaperCheck, simpleCheck, smoothCheck}, others{FvaluesCheck, dofCheck};
    // cleared is captured by value because the connection outlives powers and others, which are
    // locals of this method.
    auto exclusive = [this](QCheckBox *box, std::vector<QCheckBox *> cleared) {
        connect(box, &QCheckBox::toggled, this, [this, cleared](bool on) {
            if (on)
                for (QCheckBox *c : cleared) {
                    // Unblocked, each cleared box would send its own toggled signal and redraw the
                    // plot; this way one redraw follows the loop.
                    const QSignalBlocker quiet(c);
                    c->setChecked(false);
                }
            columnsplot();
        });
    };
    for (QCheckBox *box : powers)
        exclusive(box, others);
    for (QCheckBox *box : others)
        exclusive(box, powers);
    // Changing the choice toggles two buttons, the one going off and the one going on; only the
    // second computes.
    for (QRadioButton *radio : {taper3Radio, taper4Radio, taper5Radio})
        connect(radio, &QRadioButton::toggled, this, [this](bool checked) {
            if (checked)
                compute();
        });
}

void TmultitaperForm::execute()
{
    const TcolumnsP columns = takeonecolumn();
    if (!columns)
        return;
    TarrayD present = presentvalues(columns->columnlist[0].vec);
    // Index 0 holds no value, so the count is one less than the size.
    const int n = int(present.size()) - 1;
    if (n < 2) {
        platform::showError(QStringLiteral("More than one value must be given"));
        return;
    }
    if (n < 7) {
        platform::showError(QStringLiteral("At least 7 values must be given"));
        return;
    }
    detrendonpositions(present, n);
    // A refused column has returned above, so the form then keeps its former series and result.
    vec = std::move(present);
    num_points = n;
    compute();
    show();
}

void TmultitaperForm::compute()
{
    // num_points is 0 until execute has stored a series, so a taper button pressed earlier does
    // nothing.
    if (num_points < 7)
        return;
    const int K = taper3Radio->isChecked() ? 3 : taper4Radio->isChecked() ? 4 : 5;
    hasresult = multitaperspectrum::compute(vec, num_points, K, result);
    columnsplot();
    filltable();
}

void TmultitaperForm::columnsplot()
{
    if (!hasresult)
        return;
    if (TabItemPlot->beginplot([this] { columnsplot(); })) {
        grcontextP g = TabItemPlot->graph();
        g->axes = true;
        g->xlabeltext = QStringLiteral("Frequency");
    }
    // The y label is set outside the block above because it changes with the boxes. The power
    // boxes exclude the other two, so F and degrees of freedom need naming only when no power
    // curve is checked.
    grcontextP grc = TabItemPlot->graph();
    const bool anypower = multitaperCheck->isChecked() || simpleCheck->isChecked() || smoothCheck->isChecked();
    const bool F = FvaluesCheck->isChecked(), dof = dofCheck->isChecked();
    grc->ylabeltext = anypower      ? QStringLiteral("Power")
                      : F && !dof   ? QStringLiteral("F")
                      : dof && !F   ? QStringLiteral("Degrees of freedom")
                                    : QStringLiteral("F and DOF");
    grsetscale(grc);
    const std::pair<QCheckBox *, std::pair<const TarrayD *, TAlphaColor>> curves[] = {
        {multitaperCheck, {&result.spec, 0xFF0000FFu}},   {simpleCheck, {&result.naive_spec2, 0xFF008000u}},
        {smoothCheck, {&result.smoothspec, 0xFF000000u}}, {FvaluesCheck, {&result.Fvalues, 0xFF800000u}},
        {dofCheck, {&result.dof, 0xFF808080u}}};
    const int nf = result.nf;
    for (const auto &[box, curve] : curves)
        if (box->isChecked()) {
            // spec, dof and Fvalues are longer than freqvec and are cut to its length: 100 values
            // give klen = 256 and nf = 129, so 130 of their 257 entries are copied, the unused
            // index 0 included.
            const TarrayD y(curve.first->begin(), curve.first->begin() + nf + 1);
            addpolyline(grc, result.freqvec, y, 2, curve.second, TStrokeDash::Solid, false);
        }
    // The 95% and 99% levels apply to the F curve alone; they run from frequency 0 to freqvec[nf],
    // which is 0.5.
    if (F)
        for (double level : {result.p95level, result.p99level})
            addline(grc, 0, level, result.freqvec[nf], level, 1, 0xFFFF0000u, TStrokeDash::Dash, -1);
    grautoscale(grc, false, true);
    // Set after the autoscale so that the axis starts at frequency 0, with the scale set once more
    // to take it in.
    grc->xscalestart = 0;
    grsetscale(grc);
    TabItemPlot->endplot();
}

void TmultitaperForm::filltable()
{
    if (!hasresult)
        return;
    const int nf = result.nf;
    const char *headers[] = {"Frequency", "Multitaper", "F values", "DOF", "Periodogram", "Smoothed"};
    const TarrayD *columns[] = {&result.freqvec, &result.spec,        &result.Fvalues,
                                &result.dof,     &result.naive_spec2, &result.smoothspec};
    TMSFMXGrid1->beginupdate();
    // Row 0 holds the headers, so the row number equals the index into the result arrays.
    TMSFMXGrid1->setsize(6, nf + 1);
    for (int c = 0; c < 6; ++c) {
        TMSFMXGrid1->setcell(c, 0, QString::fromLatin1(headers[c]));
        for (int r = 1; r <= nf; ++r)
            TMSFMXGrid1->setcell(c, r, numfmt::gen((*columns[c])[r], 5, 2));
    }
    TMSFMXGrid1->endupdate();
    for (int c = 0; c < 6; ++c)
        TMSFMXGrid1->setcolwidth(c, 95);
}
