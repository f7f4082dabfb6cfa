/*
 * Turns the settings of the window into a filter and shows the filter or the series passed through
 * it. execute takes one series, fills its gaps and resets the number fields; from then on a
 * changed setting leads through redesign to computeFilter, while vecout is renewed only by Apply
 * or a new selection. It therefore still holds the result of the earlier filter after a setting
 * has changed. ndata = 0 means that no series has been taken, and the handlers then do nothing.
 * The item chosen in plotCombo decides what both the plot and the grid show.
 */
#include "fitting/filterUnit.h"

#include "fitting/fittingparts.h"
#include "graph/graphUnit.h"
#include "numlib/geometry.h"
#include "numlib/runningrange.h"
#include "platform/modal.h"
#include "platform/numberformat.h"
#include "platform/resultgrid.h"
#include "platform/resultnumber.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QToolButton>

#include <cmath>

namespace {

QDoubleSpinBox *filterspin(const char *name, double lo, double hi)
{
    auto *spin = new QDoubleSpinBox;
    spin->setObjectName(QLatin1String(name));
    // Three decimals are needed for the step of 0.002 and the lowest transition of 0.004, which
    // the default two would round away.
    spin->setDecimals(3);
    spin->setRange(lo, hi);
    spin->setSingleStep(0.002);
    return spin;
}

QString filternumber(double v) { return numfmt::gen(v, 5, 2); }

// The gain in decibels; a gain of 0 has none (missing).
double decibels(double gain) { return gain > 0 ? 20 * std::log10(gain) : missingcode; }

} // namespace

TfilterForm::TfilterForm(QWidget *owner)
    : TtabbedplotForm(owner, 448, 416, QStringLiteral("Plot"), QStringLiteral("firfilter.html"), 192)
{
    setObjectName(QStringLiteral("filterForm"));
    setWindowTitle(QStringLiteral("FIR filter"));
    addlabel("Label1", QStringLiteral("Filter type"));
    filtertypeCombo = addoption(new QComboBox);
    filtertypeCombo->setObjectName(QStringLiteral("filtertypeCombo"));
    // computeFilter casts the index of the chosen item to FirType, so the items must keep the
    // order of that type.
    filtertypeCombo->addItems({QStringLiteral("Lowpass"), QStringLiteral("Highpass"), QStringLiteral("Bandpass"),
                               QStringLiteral("Bandstop")});
    addlabel("Label2", QStringLiteral("From (0-0.5)"));
    fromSpin = addoption(filterspin("fromSpin", 0, 0.5));
    addlabel("Label3", QStringLiteral("To (0-0.5)"));
    toSpin = addoption(filterspin("toSpin", 0, 0.5));
    addlabel("Label4", QStringLiteral("Order"));
    tapsSpin = addoption(new QSpinBox);
    tapsSpin->setObjectName(QStringLiteral("tapsSpin"));
    tapsSpin->setRange(5, 255);
    tapsSpin->setSingleStep(2);
    addlabel("Label5", QStringLiteral("Transition"));
    transSpin = addoption(filterspin("transSpin", 0.004, 0.2));
    applyButton = addoption(new QPushButton(QStringLiteral("Apply filter")));
    applyButton->setObjectName(QStringLiteral("applyButton"));
    addlabel("Label6", QStringLiteral("Plot"));
    plotCombo = addoption(new QComboBox);
    plotCombo->setObjectName(QStringLiteral("plotCombo"));
    // The order is relied on by number: items 0 to 2 show the filter and 3 and 4 the series, in
    // filterplot, columnsplot and fillgrid alike.
    plotCombo->addItems({QStringLiteral("Filter response, linear"), QStringLiteral("Filter response, log"),
                         QStringLiteral("Impulse response"), QStringLiteral("Filtered data"),
                         QStringLiteral("Original+filtered data")});
    flipCheck = addcheck("flipCheck", QStringLiteral("Flip axes"));
    addoption(graphsetButton);

    TMSFMXGrid1 = addresult<platform::ResultGrid>(QStringLiteral("Numbers"), "TabItemNumbers", "TMSFMXGrid1");
    TMSFMXGrid1->horizontalHeader()->setDefaultSectionSize(120);

    auto change = [this] {
        if (ndata > 0)
            redesign();
    };
    connect(filtertypeCombo, &QComboBox::currentIndexChanged, this, change);
    connect(fromSpin, &QDoubleSpinBox::valueChanged, this, change);
    connect(toSpin, &QDoubleSpinBox::valueChanged, this, change);
    connect(tapsSpin, &QSpinBox::valueChanged, this, change);
    connect(transSpin, &QDoubleSpinBox::valueChanged, this, change);
    connect(applyButton, &QPushButton::clicked, this, [this] {
        if (ndata == 0)
            return;
        filterData();
        // Plots of the filter itself do not depend on vecout, so only the two plots of the series
        // are drawn again.
        if (!filterplot())
            columnsplot();
        fillgrid();
    });
    connect(plotCombo, &QComboBox::currentIndexChanged, this, [this] {
        if (ndata > 0) {
            columnsplot();
            fillgrid();
        }
    });
}

void TfilterForm::execute()
{
    TcolumnsP fresh = takeoneseries();
    if (!fresh)
        return;
    Tcolumn &column = fresh->columnlist[0];
    column.vec.resize(column.nall + 1);
    // firapply multiplies and adds the values without a test for missing ones, so the gaps must be
    // filled first.
    interpmissing(column.vec);
    columns = std::move(fresh);
    ndata = column.nall;
    vec = column.vec;
    // Until the first Apply the filtered series is the series itself, so the plots and the grid of
    // the data have something to show.
    vecout = vec;
    {
        // Written by code: no handler runs; the design below uses them all.
        const QSignalBlocker quietTaps(tapsSpin), quietFrom(fromSpin), quietTo(toSpin), quietTrans(transSpin);
        tapsSpin->setValue(67);
        fromSpin->setValue(0);
        toSpin->setValue(0.1);
        transSpin->setValue(0.02);
    }
    // Comes after ndata, vec and vecout are set, since it also fills the grid, which reads them
    // when plotCombo still stands on a plot of the series.
    computeFilter();
    columnsplot();
    show();
}

// Designs the filter from the controls and writes the corrected edges back.
void TfilterForm::computeFilter()
{
    filter = computefilter(FirSettings{static_cast<FirType>(filtertypeCombo->currentIndex()), tapsSpin->value(),
                                       fromSpin->value(), toSpin->value(), transSpin->value()});
    {
        // Without the blockers, writing a corrected edge back would fire the change handler and
        // start another design from within this one. A bandpass from 0.01 with a transition of
        // 0.02, for example, comes back as 0.022.
        const QSignalBlocker quietFrom(fromSpin), quietTo(toSpin);
        fromSpin->setValue(filter.settings.from);
        toSpin->setValue(filter.settings.to);
    }
    fillgrid();
}

bool TfilterForm::filterplot() const { return plotCombo->currentIndex() <= 2; }

void TfilterForm::redesign()
{
    computeFilter();
    if (filterplot())
        columnsplot();
}

void TfilterForm::filterData()
{
    if (filter.failed)
        platform::showWarning(QStringLiteral("The filter does not seem optimal - another order suggested"));
    // The input is vec, not the earlier output, so pressing Apply twice does not filter twice. A
    // design that failed has only given a warning and is applied all the same.
    vecout = firapply(vec, ndata, filter.h);
}

void TfilterForm::columnsplot()
{
    if (ndata == 0)
        return;
    // A new graph at every plot: settings made in "Graph settings" start afresh.
    freegraph();
    beginplot();
    const bool flip = flipCheck->isChecked();
    const int item = plotCombo->currentIndex();
    const QString name = columns ? columns->columnlist[0].name : QString();
    static const char *xtitles[] = {"Frequency", "Frequency", "Tap", "i", "i"};
    const QString ytitles[] = {QStringLiteral("Gain"), QStringLiteral("Gain (dB)"), QStringLiteral("Coefficient"), name,
                               name};
    setxytitles(grc, flip, QLatin1String(xtitles[item]), ytitles[item]);
    grsetscale(grc);
    if (item <= 1) {
        TarrayD f(filter.specN + 1), g(filter.specN + 1);
        for (int k = 1; k <= filter.specN; ++k) {
            // The first point is frequency 0 and the last lies one step short of 0.5: 67 taps give
            // specN = 2048, a step of about 0.00024.
            f[k] = (k - 1) * 0.5 / filter.specN;
            g[k] = item == 0 ? filter.hspec[k] : decibels(filter.hspec[k]);
        }
        addpolyline(grc, f, g, 2, 0xFF000000u, TStrokeDash::Solid, flip);
    } else if (item == 2) {
        TarrayD taps(filter.h.size() + 1);
        for (size_t i = 0; i < filter.h.size(); ++i)
            taps[i + 1] = filter.h[i];
        plotseriesline(grc, taps, 1, 0xFF000000u, TStrokeDash::Solid, flip);
        plotseriesdots(grc, taps, 1, 0xFF000000u, flip);
    } else {
        plotseriesline(grc, vecout, 1, 0xFFFF0000u, TStrokeDash::Solid, flip);
        if (item == 4)
            plotseriesline(grc, vec, 1, 0xFF000000u, TStrokeDash::Solid, flip);
    }
    grautoscale(grc, false, false);
    endplot();
}

void TfilterForm::fillgrid()
{
    const int item = plotCombo->currentIndex();
    TMSFMXGrid1->beginupdate();
    auto rows = [&](int n, const QString &head1, const QString &head2, auto cells) {
        TMSFMXGrid1->setsize(2, n + 1);
        TMSFMXGrid1->setcell(0, 0, head1);
        TMSFMXGrid1->setcell(1, 0, head2);
        for (int k = 1; k <= n; ++k) {
            const auto [a, b] = cells(k);
            TMSFMXGrid1->setcell(0, k, a);
            TMSFMXGrid1->setcell(1, k, b);
        }
    };
    auto freq = [&](int k) { return filternumber((k - 1) * 0.5 / filter.specN); };
    switch (item) {
    case 0:
        rows(filter.specN, QStringLiteral("Freq"), QStringLiteral("Gain"),
             [&](int k) { return std::pair{freq(k), filternumber(filter.hspec[k])}; });
        break;
    case 1:
        rows(filter.specN, QStringLiteral("Freq"), QStringLiteral("Gain (dB)"), [&](int k) {
            // A gain of 0 has the missing code here, which must be turned into NA before it is
            // formatted as a number.
            const double db = decibels(filter.hspec[k]);
            return std::pair{freq(k), ismissing(db) ? QStringLiteral("NA") : filternumber(db)};
        });
        break;
    case 2:
        // The coefficients count from 0 and the rows from 1, hence k - 1; hspec has an unused slot
        // 0 and needs no shift.
        rows(static_cast<int>(filter.h.size()), QStringLiteral("Tap"), QStringLiteral("Coeff."),
             [&](int k) { return std::pair{QString::number(k), filternumber(filter.h[k - 1])}; });
        break;
    default: {
        // The series, filtered or not, lies among the data's values: to the
        // digits of their spread, however far from zero.
        RunningRange range;
        // The spread is that of vec, not of the result: a filter that flattens the series would
        // otherwise set the digits by its own small spread.
        for (int k = 1; k <= ndata; ++k)
            range.add(vec[k]);
        const QStringList texts =
            numfmt::spreadtexts(TarrayD(vecout.begin() + 1, vecout.begin() + ndata + 1), range.hi - range.lo, 5, 2);
        rows(ndata, QStringLiteral("i"), QStringLiteral("Filtered"),
             [&](int k) { return std::pair{QString::number(k), texts[k - 1]}; });
    }
    }
    TMSFMXGrid1->endupdate();
}
