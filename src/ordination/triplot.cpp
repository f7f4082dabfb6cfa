/*
 * Builds the controls of the shared scatter tab and draws the triplot from their current state.
 * The widgets are the sole store of the choices: drawtriplot reads the lists and boxes afresh on
 * each run, and a change in them calls the replot function given by the dialog. Fill the axis
 * lists with fillaxes before asking for an axis, since an empty list has no valid choice.
 */
#include "ordination/triplot.h"

#include "analysis/graphpanel.h"
#include "graph/graphUnit.h"
#include "analysis/ordinationplots.h"
#include "platform/formparts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QSignalBlocker>
#include <cmath>

// The first entry, index 0, is axis 1. An empty list has index -1 and so gives 0, which is no
// axis.
int Ttriplottab::xaxis() const { return pc1Combo->currentIndex() + 1; }
int Ttriplottab::yaxis() const { return pc2Combo->currentIndex() + 1; }


void Ttriplottab::fillaxes(int count)
{
    // Clearing, adding the first item and choosing an index can each emit a change, which would
    // replot with half-filled lists. The blockers last to the end of the method, so the caller
    // draws afterwards.
    const QSignalBlocker b1(pc1Combo), b2(pc2Combo);
    for (QComboBox *c : {pc1Combo, pc2Combo}) {
        c->clear();
        for (int k = 1; k <= count; ++k)
            c->addItem(ordplot::axisname(k));
    }
    pc1Combo->setCurrentIndex(0);
    // With a single axis both lists show axis 1, as there is no second entry to choose.
    pc2Combo->setCurrentIndex(count > 1 ? 1 : 0);
}

QDoubleSpinBox *triplotamp(const char *name, double low, double high)
{
    auto *spin = named(new QDoubleSpinBox, name);
    // The range comes before the value because the spin box clamps: with low at 2 the box would
    // start at 2.0 instead of 1.0.
    spin->setRange(low, high);
    spin->setSingleStep(0.5);
    spin->setDecimals(1);
    spin->setValue(1.0);
    return spin;
}

Ttriplottab buildtriplottab(QWidget *dialog, const QString &triplotcaption, bool triploton,
                            const std::function<void()> &replot, const std::function<void()> &rescale)
{
    Ttriplottab t;
    t.panel = new TgraphPanel(dialog);
    t.panel->setObjectName(QStringLiteral("TabItemScatter"));
    // Both helpers connect with dialog as the context object, so the connections end when the
    // dialog is destroyed. The callbacks are copied into them and may be temporaries of the
    // caller.
    auto list = [&](const QString &caption, const char *name) {
        t.panel->addoption(new QLabel(caption));
        auto *c = t.panel->addoption(named(new QComboBox, name));
        QObject::connect(c, &QComboBox::currentIndexChanged, dialog, replot);
        return c;
    };
    auto check = [&](const char *name, const QString &caption, bool on) {
        auto *c = t.panel->addoption(named(new QCheckBox(caption), name));
        // Set before connecting, so that the starting state does not trigger a replot while the
        // tab is still being built.
        c->setChecked(on);
        QObject::connect(c, &QCheckBox::toggled, dialog, replot);
        return c;
    };
    t.pc1Combo = list(QStringLiteral("X axis:"), "pc1Combo");
    t.pc2Combo = list(QStringLiteral("Y axis:"), "pc2Combo");
    t.rowCheck = check("rowCheck", QStringLiteral("Row (site) dots"), true);
    t.rowlabelsCheck = check("rowlabelsCheck", QStringLiteral("Row labels"), true);
    t.grouplabelsCheck = check("grouplabelsCheck", QStringLiteral("Group labels"), false);
    t.ellipseCheck = check("ellipseCheck", QStringLiteral("95% ellipses"), false);
    t.convexCheck = check("convexCheck", QStringLiteral("Convex hulls"), false);
    t.dotCheck = check("dotCheck", QStringLiteral("Column (sp.) dots"), true);
    t.labelCheck = check("labelCheck", QStringLiteral("Column labels"), true);
    t.triplotCheck = check("triplotCheck", triplotcaption, triploton);
    // Made without the check helper because that would connect replot; this box needs rescale.
    t.scalingCheck = t.panel->addoption(named(new QCheckBox(QStringLiteral("Scaling Type 2")), "scalingCheck"));
    QObject::connect(t.scalingCheck, &QCheckBox::toggled, dialog, rescale);
    return t;
}

void drawtriplot(const Ttriplottab &tab, const Ttriplotpoints &p, const Tmyarray &data,
                 const std::function<void()> &replot)
{
    // These two settings are made just when beginplot returns true; on other calls the graph keeps
    // what it has.
    if (tab.panel->beginplot(replot)) {
        tab.panel->graph()->centerAx = true;
        tab.panel->graph()->frame = false;
    }
    grcontextP grc = tab.panel->graph();
    grsetscale(grc);
    grc->xlabeltext = ordplot::axisname(tab.xaxis());
    grc->ylabeltext = ordplot::axisname(tab.yaxis());
    // The label call also runs when just the dots are on, with its label flag false, so the two
    // boxes work independently.
    if (tab.dotCheck->isChecked() || tab.labelCheck->isChecked()) {
        if (tab.dotCheck->isChecked())
            plotxydots(grc, p.speciesx, p.speciesy, ordplot::Blue, false);
        plotlabelsoffset(grc, p.speciesx, p.speciesy, ordplot::Blue, data.colnames, p.speciesoffset,
                         tab.labelCheck->isChecked(), false);
    }
    // Ellipses, hulls and group labels are options of the row scatter. With both row dots and row
    // labels off, their boxes have no effect.
    if (tab.rowCheck->isChecked() || tab.rowlabelsCheck->isChecked()) {
        ordplot::Tscatteroptions o;
        o.ellipses = tab.ellipseCheck->isChecked();
        o.hulls = tab.convexCheck->isChecked();
        o.rowlabels = tab.rowlabelsCheck->isChecked();
        o.grouplabels = tab.grouplabelsCheck->isChecked();
        o.symbols = tab.rowCheck->isChecked();
        o.labelcolour = ordplot::Black;
        ordplot::plotrowscatter(grc, p.sitex, p.sitey, data, o, {});
    }
    if (tab.triplotCheck->isChecked())
        for (size_t k = 1; k < p.vectorx.size(); ++k) {
            // One undefined coordinate is enough to drop the vector and its name. Names count from
            // 0, so vector 3 takes envnames[2], and a short list gives an empty text. The vectory
            // array must be as long as vectorx.
            if (std::isnan(p.vectorx[k]) || std::isnan(p.vectory[k]))
                continue;
            addline(grc, 0, 0, p.vectorx[k], p.vectory[k], 1, ordplot::Green, TStrokeDash::Solid, -1);
            addtext(grc, p.vectorx[k], p.vectory[k], 1, ordplot::Blue, p.envnames.value(int(k) - 1), true);
        }
    // Scaling comes after the points, labels and vectors have been added, so that it can take them
    // into account.
    grautoscale(grc, true, true);
    tab.panel->endplot();
}
