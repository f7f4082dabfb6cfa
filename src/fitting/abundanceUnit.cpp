/*
 * Takes one column of abundances from the selection, fits the chosen model to it and shows the
 * result as a graph, a table and four text lines. execute checks, filters and sorts the values
 * into vec2, symbols and colours, which share the rank as index, and then asks for a plot.
 * columnsplot fits anew on each drawing, stores the outcome in fit and hands over to plotranks or
 * plotoctaves, then to setresultlines, which all read fit. So fit has to be filled before these
 * three run, and vec2 before columnsplot does anything.
 */
#include "fitting/abundanceUnit.h"

#include "fitting/fittingparts.h"

#include "graph/graphUnit.h"
#include "platform/modal.h"
#include "platform/numberformat.h"
#include "table/selection.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QToolButton>

#include <algorithm>
#include <cmath>

namespace abundanceform {

constexpr TAlphaColor modelred = 0xFFFF0000u, barblue = 0xFF0000FFu;

// Stands in the table and the result lines wherever no number exists, so that a default of 0 is
// not read as a result.
QString na() { return QStringLiteral("NA"); }

// log10 of a value, or missing when it has no logarithm.
double logormissing(double v) { return v > 0 ? std::log10(v) : missingcode; }

} // namespace abundanceform

using namespace abundanceform;

TabundanceForm::TabundanceForm(QWidget *owner)
    : TtabbedplotForm(owner, 419, 380, QStringLiteral("Plot"), QStringLiteral("abundance-models.html"), 160)
{
    setObjectName(QStringLiteral("abundanceForm"));
    setWindowTitle(QStringLiteral("Abundance distribution models"));
    resize(600, 444);
    addlabel("Label1", QStringLiteral("Model"));
    // The order of the entries must follow the order of AbundanceModel, because columnsplot casts
    // the current index straight to that type.
    modelCombo = addcombo("modelCombo", {QStringLiteral("Geometric"), QStringLiteral("Log series"),
                                         QStringLiteral("Broken stick"), QStringLiteral("Log-normal")});
    logCheck = addcheck("logCheck", QStringLiteral("Log scale plot"));
    Label5 = addlabel("Label5", {});
    Label6 = addlabel("Label6", {});
    Label7 = addlabel("Label7", {});
    Label8 = addlabel("Label8", {});
    addoption(graphsetButton);
    abundGrid = addresult<platform::ResultGrid>(QStringLiteral("Numbers"), "TabItemNumbers", "abundGrid");
    abundGrid->horizontalHeader()->setDefaultSectionSize(100);
}

// A refused selection leaves the window as it was.
void TabundanceForm::execute()
{
    TcolumnsP fresh = takeonecolumn();
    if (!fresh)
        return;
    // A zero is an absent species; a negative value is no abundance at all.
    if (const QString negative = negativecountsrefusal(*fresh, fresh->columnlist[0]); !negative.isEmpty()) {
        platform::showError(negative);
        return;
    }
    // The positive values with the row each came from, sorted descending;
    // equal values keep their row order.
    std::vector<std::pair<double, int>> values = valueswithrows(*fresh);
    // Written as a negated comparison so that a NaN, for which every comparison is false, is
    // dropped together with the zeros.
    std::erase_if(values, [](auto &v) { return !(v.first > 0); });
    // Counted after the zeros are gone, since fitabundance needs at least two abundances: a column
    // of 5, 0, 0 is refused here.
    if (values.size() < 2) {
        platform::showError(QStringLiteral("More than one positive value must be given"));
        return;
    }
    std::stable_sort(values.begin(), values.end(), [](auto &l, auto &r) { return l.first > r.first; });
    // The members change only from here on, after the last check that can refuse the data; an
    // earlier return therefore keeps the previous column and its ranks together.
    columns = std::move(fresh);
    n = int(values.size());
    // Index 0 is unused padding, so that the index equals the rank.
    vec2.assign(n + 1, 0.0);
    symbols.clear();
    colours.assign(n + 1, 0);
    for (int i = 1; i <= n; ++i) {
        const int row = values[i - 1].second;
        vec2[i] = values[i - 1].first;
        // The row number counts from 1, while the symbol list counts from 0 and the colour array
        // is read from 1; hence row - 1 here and plain row below. A row beyond the colours gets
        // opaque black.
        symbols << columns->rowsymbols.value(row - 1);
        colours[i] = row < int(columns->rowcolors.size()) ? columns->rowcolors[row] : 0xFF000000u;
    }
    showplot();
}

void TabundanceForm::columnsplot()
{
    // Nothing has been accepted by execute yet, so there is nothing to fit.
    if (n == 0)
        return;
    if (beginplot())
        grc->axes = true;
    const auto model = static_cast<AbundanceModel>(modelCombo->currentIndex());
    const bool octaves = model == AbundanceModel::LogNormal;
    // Starts from the width of the x axis and halves it until at most 16 remain: 30 ranks give 32,
    // then 16. For octaves the 18 becomes 9 here and is put back to 18 after the autoscaling.
    grc->mintick = octaves ? 18 : n + 2;
    while (grc->mintick > 16)
        grc->mintick /= 2;
    grsetscale(grc);
    fit = fitabundance(model, vec2);
    if (!fit.error.isEmpty())
        platform::showError(fit.error);
    else {
        // A missing test does not stop the drawing: the model itself was fitted, and only its
        // chi-square lines become NA.
        if (!fit.test.made)
            platform::showError(fit.test.message);
        if (octaves)
            plotoctaves();
        else
            plotranks(model);
        setresultlines(model);
    }
    grautoscale(grc, true, true);
    // Replaces the x range after grautoscale, leaving one unit free on either side: 20 ranks run
    // from 0 to 21, the 16 octaves from 0 to 17. The second grsetscale has to follow these
    // assignments to use them.
    grc->xscalestart = 0;
    grc->xscaleend = octaves ? 17 : n + 1;
    if (octaves)
        grc->mintick = 18;
    grsetscale(grc);
    endplot();
}

void TabundanceForm::plotranks(AbundanceModel model)
{
    const bool logs = logCheck->isChecked();
    grc->xlabeltext = QStringLiteral("Rank");
    grc->ylabeltext = logs ? QStringLiteral("log Abundance") : QStringLiteral("Abundance");
    // On the log scale the geometric series is a + b rank, a straight line, so a single segment
    // from rank 1 to n draws it exactly; the other cases join neighbouring ranks.
    const bool straight = logs && model == AbundanceModel::Geometric;
    TarrayD shown(n + 1, 0.0), observed(n + 1), rank(n + 1);
    for (int i = 1; i <= n; ++i) {
        // An expected abundance that is not positive has no logarithm; it becomes missing here and
        // NA in the table. The observed values need no such guard, as execute kept only positive
        // ones.
        shown[i] = straight ? fit.a + fit.b * i : logs ? logormissing(fit.expected[i]) : fit.expected[i];
        observed[i] = logs ? std::log10(vec2[i]) : vec2[i];
        rank[i] = i;
    }
    if (straight)
        addline(grc, 1, shown[1], n, shown[n], 1, modelred, TStrokeDash::Solid, -1);
    else
        for (int i = 2; i <= n; ++i)
            addline(grc, i - 1, shown[i - 1], i, shown[i], 1, modelred, TStrokeDash::Solid, -1);
    plotpointsymbols(grc, rank, observed, 1, symbols, colours, false);

    abundGrid->beginupdate();
    abundGrid->setsize(3, n + 1);
    abundGrid->setcell(0, 0, QStringLiteral("Rank"));
    abundGrid->setcell(1, 0, logs ? QStringLiteral("Log abund.") : QStringLiteral("Abundance"));
    abundGrid->setcell(2, 0, QStringLiteral("Model"));
    for (int i = 1; i <= n; ++i) {
        abundGrid->setcell(0, i, QString::number(i));
        abundGrid->setcell(1, i, numfmt::gen(observed[i], 5, 2));
        abundGrid->setcell(2, i, ismissing(shown[i]) ? na() : numfmt::gen(shown[i], 5, 2));
    }
    abundGrid->endupdate();
}

void TabundanceForm::plotoctaves()
{
    grc->xlabeltext = QStringLiteral("Octave");
    grc->ylabeltext = QStringLiteral("Species per octave");
    // Slots 1 to 16 receive the octave counts; 0 and 17 stay zero.
    TarrayD bars(18, 0.0);
    std::copy(fit.octavecounts.begin() + 1, fit.octavecounts.end(), bars.begin() + 1);
    plotseriesbars(grc, bars, 1, 1, 1, TarrayCol(18, barblue), false);
    addpolyline(grc, fit.curvex, fit.curvey, 1, modelred, TStrokeDash::Solid, false);

    abundGrid->beginupdate();
    abundGrid->setsize(3, 17);
    abundGrid->setcell(0, 0, QStringLiteral("Octave"));
    abundGrid->setcell(1, 0, QStringLiteral("Species"));
    abundGrid->setcell(2, 0, QStringLiteral("Model"));
    for (int r = 1; r <= 16; ++r) {
        abundGrid->setcell(0, r, QString::number(r));
        abundGrid->setcell(1, r, QString::number(int(fit.octavecounts[r])));
        abundGrid->setcell(2, r, numfmt::gen(fit.expected[r], 5, 2));
    }
    abundGrid->endupdate();
}

// A model with fewer than two parameters clears the lines it does not use, so that values of the
// model shown before do not remain.
void TabundanceForm::setresultlines(AbundanceModel model)
{
    auto value = [](double v) { return numfmt::gen(v, 4, 2); };
    switch (model) {
    case AbundanceModel::Geometric:
        Label5->setText(QStringLiteral("k: ") + value(fit.k));
        Label6->clear();
        break;
    case AbundanceModel::LogSeries:
        Label5->setText(QStringLiteral("alpha: ") + value(fit.alpha));
        Label6->setText(QStringLiteral("x:     ") + value(fit.x));
        break;
    case AbundanceModel::BrokenStick:
        Label5->clear();
        Label6->clear();
        break;
    case AbundanceModel::LogNormal:
        Label5->setText(QStringLiteral("Mean:     ") + value(fit.mean));
        Label6->setText(QStringLiteral("Variance: ") + value(fit.variance));
        break;
    }
    const bool wideexponent = model == AbundanceModel::LogSeries || model == AbundanceModel::LogNormal;
    Label7->setText(QStringLiteral("chi^2: ") + (fit.test.made ? value(fit.test.chsq) : na()));
    Label8->setText(QStringLiteral("p(same): ") +
                    (fit.test.made ? numfmt::gen(fit.test.prob, 4, wideexponent ? 3 : 2) : na()));
}
