/*
 * Fills and redraws the scores, loadings, scatter and scree pages from one shared result and the
 * selection it came from. setresult stores both, refills the component lists and draws everything;
 * after that, each change of an option redraws only the pages it affects, out of the stored record
 * and without a new analysis. Most redraws return quietly while no result is held, so the controls
 * may signal at any time.
 */
#include "landmarks/landpcaviews.h"

#include "analysis/graphpanel.h"
#include "analysis/ordinationplots.h"
#include "graph/graphUnit.h"
#include "platform/entries.h"
#include "platform/modal.h"
#include "platform/resultgrid.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QToolButton>
#include <cmath>

namespace landpcaviews {

QString pcname(int c) { return QStringLiteral("PC %1").arg(c); }

} // namespace landpcaviews

using namespace landpcaviews;

Tshapepcaviews::Tshapepcaviews(QWidget *dialog) : QObject(dialog)
{
    makepages(dialog);
    // The first function redraws the plot alone. The second also refills the score table, whose
    // numbers depend on the eigenvalue scale.
    addscattercontrols(scatterPanel, false, this, [this] { columnsplot1(); }, [this] {
        columnsplot1();
        fillscoretable();
    });

    connect(brstickCheck, &QCheckBox::toggled, this, &Tshapepcaviews::columnsplot3);
}

void Tshapepcaviews::fillcomponentcombos(const Landpcaresult &r, std::initializer_list<QComboBox *> combos)
{
    for (QComboBox *c : combos) {
        // Without the blocker, clearing and refilling would signal changes and redraw from a
        // half-filled list.
        const QSignalBlocker blocker(c);
        c->clear();
        // Stops at namedcomp, so a component with a zero eigenvalue cannot be chosen.
        for (int k = 1; k <= r.namedcomp; ++k)
            c->addItem(pcname(k));
        c->setCurrentIndex(0);
    }
}

bool Tshapepcaviews::readbootandgroups(const QLineEdit *bootEdit, const QComboBox *groupsCombo, Pcaoptions &o)
{
    const QString text = bootEdit->text().trimmed();
    // An empty entry is not parsed and leaves o.bootn as the caller set it.
    if (!text.isEmpty() && !platform::readinteger(text, o.bootn))
        return false;
    if (o.bootn < 0) {
        platform::showError(QStringLiteral("Invalid numerical value"));
        return false;
    }
    // Relies on the combo's items being in the order of the Pcagroups values.
    o.groups = Pcagroups(groupsCombo->currentIndex());
    return true;
}

void Tshapepcaviews::setresult(std::shared_ptr<const Landpcaresult> result, std::shared_ptr<const Tmyarray> data)
{
    // Both pointers are replaced before anything is drawn, so no view mixes the new scores with
    // the old row or column names.
    result_ = std::move(result);
    data_ = std::move(data);
    fillcomponentcombos(*result_, {pc1Combo, pc2Combo});
    {
        // The fill above chose the first item in both lists. The y axis moves on to the second if
        // there is one; with a single component both axes show it. Signals are blocked because the
        // plot is drawn just below.
        const QSignalBlocker blocker(pc2Combo);
        pc2Combo->setCurrentIndex(pc2Combo->count() > 1 ? 1 : 0);
    }
    columnsplot1();
    columnsplot3();
    fillscoretable();
    filloadtable();
}

void Tshapepcaviews::clear()
{
    // Dropped before the pages are cleared, so a redraw set off by the clearing finds no result
    // and returns.
    result_.reset();
    data_.reset();
    clearpages();
}

void Tshapepcaviews::fillscoretable()
{
    if (!result_)
        return;
    const Landpcaresult &r = *result_;
    const bool scale = scaleCheck->isChecked();
    ordplot::fillscoregrid(*TMSFMXGrid1, data_->rownames, r.M, r.numcomp,
                           [&r, scale](int c) { return r.scores(c, scale); });
}

void Tshapepcaviews::filloadtable()
{
    // Has no test for a missing result, unlike the other fill and plot methods, so call it only
    // after setresult.
    const Landpcaresult &r = *result_;
    platform::ResultGrid &g = *TMSFMXGrid2;
    g.beginupdate();
    // One extra column and row hold the headings. Cells are addressed column first, and the names
    // count from 0: coordinate j = 1 takes colnames item 0.
    g.setsize(r.numcomp + 1, r.N + 1);
    g.setcell(0, 0, QString());
    for (int c = 1; c <= r.numcomp; ++c)
        g.setcell(c, 0, pcname(c));
    for (int j = 1; j <= r.N; ++j) {
        g.setcell(0, j, data_->colnames.value(j - 1));
        for (int c = 1; c <= r.numcomp; ++c)
            g.setcell(c, j, ordplot::gridnumber(r.V[j][c], 5));
    }
    g.endupdate();
}

// Without component items (no component has variance) nothing is drawn.
void Tshapepcaviews::columnsplot1()
{
    if (!result_ || pc1Combo->count() == 0)
        return;
    const Landpcaresult &r = *result_;
    // The axis settings are written only when beginplot returns true; other redraws leave them
    // alone.
    if (scatterPanel->beginplot([this] { columnsplot1(); })) {
        scatterPanel->graph()->axes = true;
        scatterPanel->graph()->centerAx = true;
    }
    grcontextP grc = scatterPanel->graph();
    grsetscale(grc);
    // An index of -1, meaning nothing is chosen, becomes 0 and so gives component 1.
    const int c1 = pc1Combo->currentIndex() + 1, c2 = std::max(pc2Combo->currentIndex(), 0) + 1;
    grc->xlabeltext = QStringLiteral("Component %1").arg(c1);
    grc->ylabeltext = QStringLiteral("Component %1").arg(c2);
    const bool scale = scaleCheck->isChecked();
    const TarrayD x = r.scores(c1, scale), y = r.scores(c2, scale);
    ordplot::Tscatteroptions o = scatteroptions();
    if (biplotCheck->isChecked()) {
        TarrayD vx(r.N + 1, 0), vy(r.N + 1, 0);
        for (int j = 1; j <= r.N; ++j) {
            // The factor is the one used for the scores, so arrows and points follow the same
            // scaling: eigenvalue 4 and coefficient 0.6 give 0.5 * 0.6 = 0.3.
            vx[j] = r.scalefactor(c1, scale) * r.V[j][c1];
            vy[j] = r.scalefactor(c2, scale) * r.V[j][c2];
        }
        ordplot::plotbiplotvectors(grc, vx, vy, ordplot::biplotlength(y), data_->colnames, ordplot::Green,
                                   ordplot::Blue);
    }
    // The tree of the specimens in all N variables, a distance computed only
    // when the tree asks for it.
    ordplot::plotrowscatter(grc, x, y, *data_, o, [&r](int a, int b) { return r.rowdistance(a, b); });
    // Comes after all plotting, so that the vectors and the points both count towards the axis
    // ranges.
    grautoscale(grc, true, true);
    scatterPanel->endplot();
}

void Tshapepcaviews::columnsplot3()
{
    if (!result_)
        return;
    const Landpcaresult &r = *result_;
    // Entry 0 is unused. lo and hi stay empty without a bootstrap.
    TarrayD percent(r.numcomp + 1, 0), lo, hi;
    for (int c = 1; c <= r.numcomp; ++c)
        percent[c] = r.percent(c);
    if (r.boot.bootn > 0) {
        // The extra 1 takes in the unused entry 0, keeping the limits in step with percent:
        // numcomp 3 copies four entries.
        lo.assign(r.boot.eiglo.begin(), r.boot.eiglo.begin() + r.numcomp + 1);
        hi.assign(r.boot.eighi.begin(), r.boot.eighi.begin() + r.numcomp + 1);
    }
    ordplot::drawscree(screePanel, percent, lo, hi, brstickCheck->isChecked(), [this] { columnsplot3(); });
}
