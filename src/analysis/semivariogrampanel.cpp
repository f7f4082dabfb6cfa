/*
 * Draws the semivariogram or the histogram of pair distances and keeps the parameter edits, the
 * fit and the plot in step. The shared state is the pair list, the bin count and current_. Typed
 * input goes through takeparameter or takebins, which store an acceptable value and redraw;
 * setpairs and optimize compute a whole new model, write it into the edits with their signals
 * blocked, and redraw. All of them draw through semicolumnsplot, which rebuilds the bins and does
 * nothing until setpairs has supplied a pair list.
 */
#include "analysis/semivariogrampanel.h"

#include "graph/graphhistogram.h"
#include "graph/graphlines.h"
#include "graph/graphpoints.h"
#include "graph/graphviewport.h"
#include "platform/entries.h"
#include "platform/formparts.h"
#include "platform/modal.h"
#include "platform/numberformat.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>

namespace semivariogrampanel_unit {

constexpr int maxsemibins = 1000;
constexpr TAlphaColor red = 0xFFFF0000, blue = 0xFF0000FF;

QLineEdit *labellededit(TgraphPanel *panel, const QString &caption, const char *name)
{
    panel->addoption(new QLabel(caption));
    return panel->addoption(named(new QLineEdit, name));
}

} // namespace semivariogrampanel_unit

using namespace semivariogrampanel_unit;

TsemivariogramPanel::TsemivariogramPanel(QWidget *dialog, const SemivariogramNames &names)
    : TgraphPanel(dialog, names.width, names.height)
{
    setObjectName(QStringLiteral("semivariogramPanel"));
    PaintBox1->setObjectName(QLatin1String(names.paintBox));
    graphsetButton->setObjectName(QLatin1String(names.graphsetButton));

    addoption(new QLabel(QStringLiteral("Model:")));
    modelCombo = addoption(named(new QComboBox, "modelCombo"));
    modelCombo->addItems({QStringLiteral("Spherical"), QStringLiteral("Exponential"), QStringLiteral("Gaussian"),
                          QStringLiteral("Cubic")});
    nuggetEdit = labellededit(this, QStringLiteral("Nugget:"), "nuggetEdit");
    rangeEdit = labellededit(this, QStringLiteral("Range:"), "rangeEdit");
    scaleEdit = labellededit(this, QStringLiteral("Scale:"), "scaleEdit");
    optimButton = addoption(named(new QPushButton(QStringLiteral("Optimize")), "optimButton"));
    addoption(new QLabel(QStringLiteral("SSerror:")));
    sserrorLabel = addoption(named(new QLabel, names.sserrorLabel));
    binsEdit = labellededit(this, QStringLiteral("Bins:"), "binsEdit");
    binsEdit->setText(QStringLiteral("10"));
    auto *plotBox = addoption(new QGroupBox(QStringLiteral("Plot")));
    auto *plotLayout = new QVBoxLayout(plotBox);
    semiRadio = named(new QRadioButton(QStringLiteral("Semivariogram")), "semiRadio");
    countRadio = named(new QRadioButton(QStringLiteral("Distance counts")), "countRadio");
    plotLayout->addWidget(semiRadio);
    plotLayout->addWidget(countRadio);
    semiRadio->setChecked(true);

    // The signals are connected after the combo, the bins text and the checked button have their
    // initial state, so this filling runs no handler.
    connect(modelCombo, &QComboBox::currentIndexChanged, this, &TsemivariogramPanel::semicolumnsplot);
    connect(nuggetEdit, &QLineEdit::textChanged, this, [this] { takeparameter(nuggetEdit, current_.nugget, false); });
    connect(rangeEdit, &QLineEdit::textChanged, this, [this] { takeparameter(rangeEdit, current_.range, true); });
    connect(scaleEdit, &QLineEdit::textChanged, this, [this] { takeparameter(scaleEdit, current_.scale, false); });
    connect(binsEdit, &QLineEdit::textChanged, this, &TsemivariogramPanel::takebins);
    connect(optimButton, &QPushButton::clicked, this, &TsemivariogramPanel::optimize);
    for (QRadioButton *radio : {semiRadio, countRadio})
        connect(radio, &QRadioButton::toggled, this, [this](bool checked) {
            // A switch toggles both radio buttons, one off and one on; reacting only to the one
            // turned on gives a single redraw.
            if (checked)
                semicolumnsplot();
        });
}

void TsemivariogramPanel::setpairs(SemivarPairs pairs)
{
    pairs_ = std::move(pairs);
    haspairs_ = true;
    numbins_ = 10;
    {
        // Without the blocker a changed text would run takebins, which would plot the new pairs
        // with the previous model before semivarstart has replaced it.
        const QSignalBlocker blocker(binsEdit);
        binsEdit->setText(QStringLiteral("10"));
    }
    current_ = semivarstart(calcbins(pairs_, numbins_), modelCombo->currentIndex());
    showparameters(5);
    semicolumnsplot();
}

void TsemivariogramPanel::showparameters(int digits)
{
    const std::pair<QLineEdit *, double> shown[] = {
        {nuggetEdit, current_.nugget}, {rangeEdit, current_.range}, {scaleEdit, current_.scale}};
    for (const auto &[edit, value] : shown) {
        // An unblocked setText would run takeparameter, which would overwrite the full-precision
        // value in current_ with the rounded text and redraw after each edit.
        const QSignalBlocker blocker(edit);
        edit->setText(numfmt::gen(value, digits));
    }
}

// Here value refers to a field of current_, so an accepted text changes the model directly. A
// refused text stays in the edit while the plot keeps the last accepted value. This runs at each
// keystroke: on the way to a range of 0.5 the text "0" is refused and "0.5" is taken.
void TsemivariogramPanel::takeparameter(QLineEdit *edit, double &value, bool positive)
{
    double typed = 0;
    if (!numfmt::parse(edit->text(), typed) || (positive && !(typed > 0)))
        return;
    value = typed;
    semicolumnsplot();
}

void TsemivariogramPanel::takebins()
{
    int typed = 0;
    if (!platform::toInteger(binsEdit->text(), typed) || typed < 1 || typed > maxsemibins)
        return;
    numbins_ = typed;
    semicolumnsplot();
}

void TsemivariogramPanel::optimize()
{
    if (!haspairs_)
        return;
    // The fit starts from current_, so typed parameters serve as its starting point. A failure to
    // converge is reported, but the returned model is adopted all the same.
    const SemivarOptimum best = optimizesemivariogram(calcbins(pairs_, numbins_), current_);
    if (!best.converged)
        platform::showError(QStringLiteral("SVD did not converge"));
    current_ = best.model;
    showparameters(6);
    {
        // The combo must show the fitted model before the redraw, because semicolumnsplot reads
        // the model number back from it. Blocking its signal avoids a second redraw.
        const QSignalBlocker blocker(modelCombo);
        modelCombo->setCurrentIndex(current_.model);
    }
    semicolumnsplot();
}

void TsemivariogramPanel::semicolumnsplot()
{
    if (!haspairs_)
        return;
    // The combo index is used directly as the model number, so the order of the items in the
    // constructor must match the numbering of SemivarModel.
    current_.model = modelCombo->currentIndex();
    bins_ = calcbins(pairs_, numbins_);
    // The callback repeats this whole function, so a later re-plot uses the bins, model and radio
    // choice of that moment.
    if (beginplot([this] { semicolumnsplot(); }))
        graph()->xlabeltext = QStringLiteral("Distance");
    grcontextP grc = graph();
    const bool semivariances = semiRadio->isChecked();
    grc->ylabeltext = semivariances ? QStringLiteral("Variance") : QStringLiteral("Number of point pairs");
    grsetscale(grc);
    grc->xlabels = false;
    const double maxx = bins_.maxxsemi;
    if (semivariances) {
        // The curve is 100 straight segments from 0 to maxx. With maxx 50, the first runs from 0
        // to 0.5 and the last from 49.5 to 50.
        for (int j = 0; j < 100; j++) {
            const double h0 = j * maxx / 100, h1 = (j + 1) * maxx / 100;
            addline(grc, h0, current_(h0), h1, current_(h1), 1, red, TStrokeDash::Solid, -1);
        }
        plotxydots(grc, bins_.bindvec, bins_.binsvec, blue, false);
    } else if (maxx > 0) {
        double lo = 0, hi = maxx;
        plothistogram(grc, pairs_.distances(), 0, 1, blue, numbins_, lo, hi, false, false, false, false, false);
    }
    // The error is computed from the bins and the model whichever plot is showing, so it stays
    // current in the histogram view too.
    sserrorLabel->setText(numfmt::gen(semivarsserror(bins_, current_), 5));
    grautoscale(grc, true, true);
    // Autoscaling may choose other starts, so both axes are set to begin at 0 afterwards, and the
    // scale is then set again with these starts.
    grc->xscalestart = 0;
    grc->yscalestart = 0;
    grsetscale(grc);
    endplot();
}
