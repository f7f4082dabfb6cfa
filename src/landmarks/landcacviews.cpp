/*
 * Shows one shared result as a scatter, a score table, a loading table and a scree plot. setresult
 * stores the result with its data, refills the component lists, then draws both graphs and writes
 * both tables; the connected controls later redraw a graph alone. The four drawing and table
 * routines return at once while no result is held.
 */
#include "landmarks/landcacviews.h"

#include "analysis/graphpanel.h"
#include "graph/graphUnit.h"
#include "platform/resultgrid.h"

#include <QCheckBox>
#include <QComboBox>
#include <QSignalBlocker>
#include <cmath>
#include <vector>

namespace landcacviews {

QString axistitle(int k)
{
    return k == 0 ? QStringLiteral("Commmon Allometric Component")
                  : QStringLiteral("Residual Shape Component %1").arg(k);
}

} // namespace landcacviews

using namespace landcacviews;

Tcacviews::Tcacviews(QWidget *dialog, int width, int height) : QObject(dialog)
{
    makepages(dialog, width, height);
    // The score table follows the eigenvalue scale at the next computation.
    addscattercontrols(scatterPanel, false, this, [this] { columnsplot1(); }, [this] { columnsplot1(); }, false);
    connect(brstickCheck, &QCheckBox::toggled, this, &Tcacviews::columnsplot3);
}

QString Tcacviews::componentname(int k) { return k == 0 ? QStringLiteral("CAC") : QStringLiteral("RSC %1").arg(k); }

// Needs a non-null result, since namedcomp is read from it unchecked. The dialog's own lists in
// extracombos are filled like the two axis lists and start at the CAC.
void Tcacviews::setresult(std::shared_ptr<const Landcacresult> result, std::shared_ptr<const Tmyarray> data,
                          int firstvariable, std::initializer_list<QComboBox *> extracombos)
{
    result_ = std::move(result);
    data_ = std::move(data);
    firstvariable_ = firstvariable;
    std::vector<QComboBox *> combos{pc1Combo, pc2Combo};
    combos.insert(combos.end(), extracombos);
    for (QComboBox *c : combos) {
        const QSignalBlocker blocker(c);
        c->clear();
        // The lists stop at namedcomp while the tables run to numcomp. If the fifth eigenvalue is
        // the first to count as zero, namedcomp is 5 and the entries are CAC and RSC 1 to RSC 4.
        for (int k = 0; k < result_->namedcomp; ++k)
            c->addItem(componentname(k));
        c->setCurrentIndex(0);
    }
    const QSignalBlocker blocker(pc2Combo);
    // Starts the y axis at RSC 1, so that the first scatter does not plot the CAC against itself.
    pc2Combo->setCurrentIndex(pc2Combo->count() > 1 ? 1 : 0);
    columnsplot1();
    columnsplot3();
    fillscoretable();
    filloadtable();
}

// Once the result is dropped, a later redraw request finds none and returns.
void Tcacviews::clear()
{
    result_.reset();
    data_.reset();
    clearpages();
}

void Tcacviews::fillscoretable()
{
    if (!result_)
        return;
    const Landcacresult &r = *result_;
    const bool scale = scaleCheck->isChecked();
    // Both lambdas get a column number counted from 1, so k - 1 is the component: column 1 is the
    // CAC, column 2 is RSC 1.
    ordplot::fillscoregrid(
        *TMSFMXGrid1, data_->rownames, r.M, r.numcomp, [&r, scale](int k) { return r.scores(k - 1, scale); },
        [](int k) { return componentname(k - 1); });
}

// Row 0 and column 0 hold the headings, so component k stands in column k + 1. The loadings are
// written unscaled, whatever scaleCheck says.
void Tcacviews::filloadtable()
{
    if (!result_)
        return;
    const Landcacresult &r = *result_;
    platform::ResultGrid &g = *TMSFMXGrid2;
    g.beginupdate();
    g.setsize(r.numcomp + 1, r.N + 1);
    g.setcell(0, 0, QString());
    for (int k = 0; k < r.numcomp; ++k)
        g.setcell(k + 1, 0, componentname(k));
    for (int j = 1; j <= r.N; ++j) {
        g.setcell(0, j, data_->colnames.value(firstvariable_ + j - 1));
        for (int k = 0; k < r.numcomp; ++k)
            g.setcell(k + 1, j, ordplot::gridnumber(r.loading(j, k), 5));
    }
    g.endupdate();
}

void Tcacviews::columnsplot1()
{
    if (!result_ || pc1Combo->count() == 0)
        return;
    const Landcacresult &r = *result_;
    if (scatterPanel->beginplot([this] { columnsplot1(); })) {
        scatterPanel->graph()->axes = true;
        scatterPanel->graph()->centerAx = true;
    }
    grcontextP grc = scatterPanel->graph();
    grsetscale(grc);
    // currentIndex is -1 when nothing is selected; for the y axis that becomes 0, the CAC.
    const int p = pc1Combo->currentIndex(), q = std::max(pc2Combo->currentIndex(), 0);
    grc->xlabeltext = axistitle(p);
    grc->ylabeltext = axistitle(q);
    const bool scale = scaleCheck->isChecked();
    const TarrayD x = r.scores(p, scale), y = r.scores(q, scale);
    // The spanning tree joins the points by their distances in the plot.
    ordplot::plotrowscatter(grc, x, y, *data_, scatteroptions(),
                            [&x, &y](int a, int b) { return std::hypot(x[a] - x[b], y[a] - y[b]); });
    grautoscale(grc, true, true);
    scatterPanel->endplot();
}

void Tcacviews::columnsplot3()
{
    if (!result_)
        return;
    const Landcacresult &r = *result_;
    // Entry 0, the CAC, stays 0 because the percentages divide up the RSC variance alone. Three
    // RSC eigenvalues of 6, 3 and 1 total 10 and give 60, 30 and 10.
    TarrayD percent(r.numcomp, 0);
    for (int k = 1; k < r.numcomp; ++k)
        percent[k] = r.percent(k);
    ordplot::drawscree(screePanel, percent, {}, {}, brstickCheck->isChecked(), [this] { columnsplot3(); });
}
