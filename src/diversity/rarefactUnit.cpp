/*
 * Runs individual rarefaction as a background task and draws its result as curves or as one point
 * per sample, with a grid of the numbers. Control goes from execute, which checks and stores the
 * counts, to compute, which starts the task, and to showresult, which stores the outcome and
 * refreshes both views. The options other than the step only redraw from that stored result. Plot
 * and grid read their values through shown and error, so the chosen index and confidence type
 * apply to both alike.
 */
#include "diversity/rarefactUnit.h"

#include "diversity/rarefactionparts.h"
#include "graph/graphUnit.h"
#include "platform/colors.h"
#include "platform/formparts.h"
#include "platform/modal.h"
#include "platform/numberformat.h"
#include "platform/resultgrid.h"
#include "platform/resultgridsource.h"
#include "plots/busybar.h"
#include "table/selection.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QSignalBlocker>
#include <QToolButton>

#include <cmath>

namespace rarefactform {

// The order must match the items put into indexCombo and confCombo, since their current indexes
// are compared with these values.
enum Index { Richness, ExpShannon, InverseSimpson, Shannon };
enum Conf { NoConf, Conditional, Unconditional };

} // namespace rarefactform

using namespace rarefactform;

TrarefactForm::TrarefactForm(QWidget *owner)
    : TtabbedplotForm(owner, 381, 345, QStringLiteral("Plot"), QStringLiteral("rarefaction.html"), 150), task(this)
{
    setObjectName(QStringLiteral("rarefactForm"));
    setWindowTitle(QStringLiteral("Individual rarefaction"));
    const auto combo = [this](const char *name, const QString &label, const QStringList &items, int index) {
        addoption(new QLabel(label));
        auto *c = addoption(named(new QComboBox, name));
        c->addItems(items);
        c->setCurrentIndex(index);
        return c;
    };
    sampleCombo = combo("sampleCombo", QStringLiteral("Sample"), {QStringLiteral("All")}, 0);
    indexCombo = combo("indexCombo", QStringLiteral("Index"),
                       {QStringLiteral("Richness S"), QStringLiteral("Shannon exp(H)"), QStringLiteral("Simpson 1/D"),
                        QStringLiteral("Shannon H")},
                       Richness);
    confCombo = combo("confCombo", QStringLiteral("95% confidence"),
                      {QStringLiteral("None"), QStringLiteral("Conditional"), QStringLiteral("Unconditional")},
                      Conditional);
    oneNCheck = addoption(named(new QCheckBox(QStringLiteral("Plot for smallest N")), "oneNCheck"));
    CheckBox1 = addoption(named(new QCheckBox(QStringLiteral("Step by one")), "CheckBox1"));
    addoption(graphsetButton);
    TabItem2 = addresulttab(QStringLiteral("Numbers"), "TabItem2", rarefactionnumberspage(gridCombo, TMSFMXGrid1));
    TMSFMXGrid = TMSFMXGrid1;

    AniIndicator1 = addbusybar(Panel1, "AniIndicator1", 100);
    task.setindicator(AniIndicator1);
    task.lock({CheckBox1});

    // Connected after the combos have received their items and starting indexes, so building the
    // window triggers none of these slots. The step changes the computation itself and therefore
    // runs it again.
    connect(CheckBox1, &QCheckBox::toggled, this, &TrarefactForm::compute);
    connect(confCombo, &QComboBox::currentIndexChanged, this, [this] {
        if (computed()) {
            columnsplot();
            fillgrid();
        }
    });
    // The grid lists all samples whatever is chosen here, so only the plot is redrawn.
    connect(sampleCombo, &QComboBox::currentIndexChanged, this, [this] {
        if (computed())
            columnsplot();
    });
    connect(gridCombo, &QComboBox::currentIndexChanged, this, &TrarefactForm::fillgrid);
    connect(oneNCheck, &QCheckBox::toggled, this, [this](bool checked) {
        // The plot for the smallest N shows all samples, which leaves the sample choice without
        // effect.
        sampleCombo->setEnabled(!checked);
        if (computed())
            columnsplot();
    });
    connect(indexCombo, &QComboBox::currentIndexChanged, this, &TrarefactForm::indexChange);
}

// A refused selection leaves the window with its data and results.
void TrarefactForm::execute()
{
    // compute would return without starting while a task runs, so new counts must not be stored
    // then: they would be left without a result of their own.
    if (task.busy())
        return;
    TmyarrayP taken;
    if (!getarray(taken, false))
        return;
    if (taken->numrows < 3) {
        platform::showError(QStringLiteral("More than two rows must be given"));
        return;
    }
    QString error;
    RarefactionCounts c = rarefactioncounts(*taken, error);
    if (!error.isEmpty()) {
        platform::showError(error);
        return;
    }
    counts = std::move(c);
    countnames = taken->colnames;
    show();
    compute();
}

void TrarefactForm::compute()
{
    // The step box can be toggled before any data are taken, when there is nothing to compute.
    if (counts.empty() || task.busy())
        return;
    // A change of data (rather than of the step) resets the sample choice.
    const bool fresh = countnames != names;
    // The task works on its own copies of the counts and the step. The labels travel with it too,
    // so names and result change together in showresult.
    task.start([counts = counts, stepbyone = CheckBox1->isChecked()] {
                   return rarefy(counts, stepbyone, &platform::BackgroundTask::cancelled);
               },
               [this, labels = countnames, fresh](Rarefaction r) { showresult(std::move(r), labels, fresh); });
}

void TrarefactForm::showresult(Rarefaction r, const QStringList &labels, bool fresh)
{
    // A cancelled run leaves the previous result and its names on display.
    if (r.cancelled)
        return;
    // A new object for each run: the grid's text source keeps a pointer to the one it was made for
    // and compares it with this member.
    result = std::make_shared<const Rarefaction>(std::move(r));
    names = labels;
    if (fresh) {
        // Clearing and refilling the combo changes its index, which would otherwise redraw the
        // plot while the list is half built.
        const QSignalBlocker blocker(sampleCombo);
        sampleCombo->clear();
        sampleCombo->addItem(QStringLiteral("All"));
        sampleCombo->addItems(names);
        const bool several = names.size() > 1;
        // A single sample offers nothing to compare at a common N, so that option is switched off
        // and disabled.
        if (!several)
            oneNCheck->setChecked(false);
        oneNCheck->setEnabled(several);
        sampleCombo->setEnabled(!oneNCheck->isChecked());
    }
    columnsplot();
    fillgrid();
}

void TrarefactForm::indexChange()
{
    if (computed()) {
        columnsplot();
        fillgrid();
    }
    const bool rich = richness();
    // Only richness has standard errors here. Moving the combos to their entries without errors
    // fires their own slots, which redraw where the index really changes. Going back to richness
    // enables the combos again but does not restore the earlier choices.
    if (!rich) {
        confCombo->setCurrentIndex(NoConf);
        gridCombo->setCurrentIndex(2);
    }
    confCombo->setEnabled(rich);
    gridCombo->setEnabled(rich);
}

bool TrarefactForm::richness() const { return indexCombo->currentIndex() == Richness; }

double TrarefactForm::shown(int j, int e) const
{
    if (j == 0) // no step common to all samples
        return 0;
    switch (indexCombo->currentIndex()) {
    case ExpShannon:
        return result->hrfv[j][e];
    case InverseSimpson:
        return result->drfv[j][e];
    case Shannon:
        // hrfv holds exp(H), so the logarithm gives H back.
        return std::log(result->hrfv[j][e]);
    default:
        return result->rfv[j][e];
    }
}

double TrarefactForm::error(int j, int e) const
{
    if (!richness())
        return 0;
    // With no confidence chosen this still returns the unconditional error, so callers test for
    // NoConf before using it.
    return confCombo->currentIndex() == Conditional ? result->sdv[j][e] : result->sdvopen[j][e];
}

void TrarefactForm::fillgrid()
{
    if (!result)
        return;
    const int M = int(names.size()), K = result->rfv.rows() - 1;
    // Entry 2 of gridCombo stands for no error column.
    const bool witherrors = gridCombo->currentIndex() != 2 && confCombo->currentIndex() != NoConf;
    const int width = witherrors ? 2 : 1;
    // The texts are made as they are shown, from this state of the options.
    platform::setcellsource(
        *TMSFMXGrid1, width * M + 1, K + 1,
        [this, r = result, labels = names, width, header = stderrheader(*gridCombo)](int c, int row) -> QString {
            if (c == 0)
                return row == 0 ? QStringLiteral("Samp size") : QString::number(r->nv[size_t(row)]);
            // With width 2, columns 1 and 2 belong to sample 1 and columns 3 and 4 to sample 2;
            // even columns hold the errors.
            const int e = (c - 1) / width + 1;
            const bool errorcolumn = width == 2 && c % 2 == 0;
            if (row == 0)
                return errorcolumn ? header : labels.value(e - 1);
            // Samples with fewer steps leave the rest of their column blank. A source made for an
            // earlier result also gives blanks, because shown and error read the current one,
            // whose dimensions may differ.
            if (row > r->veclens[size_t(e)] || r != result)
                return {};
            return numfmt::gen(errorcolumn ? shownerror(*gridCombo, error(row, e)) : shown(row, e), 6, 2);
        });
}

void TrarefactForm::columnsplot()
{
    if (!result)
        return;
    if (beginplot())
        grc->axes = true;
    const int index = indexCombo->currentIndex();
    static const QString labels[] = {QString(), QStringLiteral("Shannon exp(H)"), QStringLiteral("Simpson 1/D"),
                                     QStringLiteral("Shannon H")};
    // The empty first label is not reached, as richness takes its text from the confidence choice.
    grc->ylabeltext = index != Richness                        ? labels[index]
                      : confCombo->currentIndex() == NoConf ? QStringLiteral("Taxa S")
                                                               : QStringLiteral("Taxa S (95% confidence)");
    grsetscale(grc);
    if (oneNCheck->isChecked())
        plotsmallest();
    else
        plotcurves();
    endplot();
}

// One point per sample at the step all samples reach.
void TrarefactForm::plotsmallest()
{
    const int M = int(names.size()), j = result->smallestindx;
    grc->title = QStringLiteral("Rarefaction to N=%1").arg(result->nv[size_t(j)]);
    grc->xlabels = true;
    grc->M = M;
    grc->xlabelstringlist = names;
    TarrayD values(size_t(M) + 1, 0);
    for (int e = 1; e <= M; ++e) {
        values[size_t(e)] = shown(j, e);
        const double s = error(j, e);
        // The bar spans 1.96 standard errors each way: a value of 20 with s = 2 runs from 16.08 to
        // 23.92. An error of 0 would give a bar without length.
        if (richness() && confCombo->currentIndex() != NoConf && s != 0)
            addvertbarline(grc, values[size_t(e)] - 1.96 * s, values[size_t(e)] + 1.96 * s, e, 0, colors::Black,
                           TStrokeDash::Solid);
    }
    plotseriesdots(grc, values, 1, colors::Black, false);
    plotseriesline(grc, values, 1, colors::Black, TStrokeDash::Solid, false);
    grautoscale(grc, true, true);
    // Set after grautoscale so that this range is the one kept: three samples at x = 1, 2, 3 get
    // an axis from 0 to 4, clear of both edges. The scale is then applied again.
    grc->xscalestart = 0;
    grc->xscaleend = M + 1;
    grsetscale(grc);
}

void TrarefactForm::plotcurves()
{
    const int M = int(names.size());
    grc->xlabeltext = QStringLiteral("Specimens");
    grc->xlabels = false;
    const TarrayCol palette = seriescolors(M);
    const int chosen = sampleCombo->currentIndex();
    // Entry 0 is "All", so sample e is entry e and its name is names[e - 1]. An empty combo
    // reports -1 and also counts as all.
    const bool all = chosen <= 0 || chosen > M;
    grc->title = all ? QString() : names[chosen - 1];
    const bool single = !all || M == 1;
    const bool limits = richness() && confCombo->currentIndex() != NoConf;
    for (int e = all ? 1 : chosen; e <= (all ? M : chosen); ++e) {
        const int n = result->veclens[size_t(e)];
        TarrayD x(size_t(n) + 1, 0), y = x, lo = x, hi = x;
        for (int j = 1; j <= n; ++j) {
            x[size_t(j)] = result->nv[size_t(j)];
            y[size_t(j)] = shown(j, e);
            // The limits are centred on rfv, not on shown, which is right only for richness;
            // limits is false for the other indices, and these arrays then go undrawn.
            lo[size_t(j)] = result->rfv[j][e] - 1.96 * error(j, e);
            hi[size_t(j)] = result->rfv[j][e] + 1.96 * error(j, e);
        }
        // A lone curve is red with blue limits. Among several, the limits share their curve's
        // colour so that they can be told apart.
        const TAlphaColor colour = single ? CurveRed : palette[size_t(e - 1)];
        addpolyline(grc, x, y, 2, colour, TStrokeDash::Solid, false);
        if (limits) {
            addpolyline(grc, x, lo, 2, single ? colors::Blue : colour, TStrokeDash::Solid, false);
            addpolyline(grc, x, hi, 2, single ? colors::Blue : colour, TStrokeDash::Solid, false);
        }
        // Several curves are named at their last point; a sample without steps has no such point.
        if (!single && n > 0)
            addtext(grc, x[size_t(n)] - 1, y[size_t(n)], 1, colors::Blue, names[e - 1], true);
    }
    grautoscale(grc, false, true);
}
