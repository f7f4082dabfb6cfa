/*
 * Runs a principal coordinates analysis of the selected rows and shows eigenvalues, scatter and
 * scores in three tabs. execute takes the selection into arr and hands over to recompute, which
 * reads the settings and leaves the calculation to the background task. A finished result reaches
 * showresult, which stores it in result_ with its rows in shown_ and then fills the tabs. The plot
 * options draw on these two members without a new calculation, so the pair must be replaced
 * together.
 */
#include "distance/pcoUnit.h"

#include "analysis/graphpanel.h"
#include "analysis/ordinationplots.h"
#include "distance/distanceinput.h"
#include "graph/graphUnit.h"
#include "ordination/ordinationparts.h"
#include "platform/formparts.h"
#include "platform/modal.h"
#include "platform/numberformat.h"
#include "platform/resultgrid.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <algorithm>

namespace pcoform {

QString pconum(double v) { return numfmt::gen(v, 5, 2); }
QString coordname(int k) { return QStringLiteral("Coord %1").arg(k); }
QCheckBox *pcocheck(const char *name, const QString &caption) { return named(new QCheckBox(caption), name); }

} // namespace pcoform

using namespace pcoform;

TpcoForm::TpcoForm(QWidget *owner) : TtestForm(owner, QStringLiteral("pco.html"))
{
    setObjectName(QStringLiteral("pcoForm"));
    setWindowTitle(QStringLiteral("Principal coordinates analysis"));
    buildsummarytab();
    buildscattertab();
    TMSFMXGrid1 = named(new platform::ResultGrid, "TMSFMXGrid1");
    addtab(TMSFMXGrid1, QStringLiteral("Scores"));
    task.lock({recomputeButton});
    resize(640, 440);
}

void TpcoForm::buildsummarytab()
{
    // summarypage hands back the layout through column, so it must run before the controls below
    // are added to it.
    QVBoxLayout *column = nullptr;
    addtab(ordplot::summarypage(summaryGrid, column, "TabItemSummary"), QStringLiteral("Summary"));
    corrCombo = distanceindexcombo();
    ordplot::addlabelled(column, QStringLiteral("Similarity index"), corrCombo);
    exponentCombo = named(new QComboBox, "exponentCombo");
    // The order must match the exponents table in recompute, which looks the value up by index;
    // index 1, chosen here, is c=2.
    exponentCombo->addItems({QStringLiteral("c=1"), QStringLiteral("c=2"), QStringLiteral("c=4"), QStringLiteral("c=6")});
    exponentCombo->setCurrentIndex(1);
    ordplot::addlabelled(column, QStringLiteral("Transformation exponent"), exponentCombo);
    recomputeButton = named(new QPushButton(QStringLiteral("Recompute")), "recomputeButton");
    column->addWidget(recomputeButton);
    column->addStretch(1);
    connect(recomputeButton, &QPushButton::clicked, this, &TpcoForm::recompute);
}

void TpcoForm::buildscattertab()
{
    scatterPanel = new TgraphPanel(this);
    scatterPanel->setObjectName(QStringLiteral("TabItemScatter"));
    scatterPanel->addoption(new QLabel(QStringLiteral("X axis:")));
    pc1Combo = scatterPanel->addoption(named(new QComboBox, "pc1Combo"));
    scatterPanel->addoption(new QLabel(QStringLiteral("Y axis:")));
    pc2Combo = scatterPanel->addoption(named(new QComboBox, "pc2Combo"));
    ellipseCheck = scatterPanel->addoption(pcocheck("ellipseCheck", QStringLiteral("95% ellipses")));
    convexCheck = scatterPanel->addoption(pcocheck("convexCheck", QStringLiteral("Convex hulls")));
    mstCheck = scatterPanel->addoption(pcocheck("mstCheck", QStringLiteral("Min. spanning tree")));
    labelsCheck = scatterPanel->addoption(pcocheck("labelsCheck", QStringLiteral("Row labels")));
    grouplabelsCheck = scatterPanel->addoption(pcocheck("grouplabelsCheck", QStringLiteral("Group labels")));
    scaleCheck = scatterPanel->addoption(pcocheck("scaleCheck", QStringLiteral("Eigenvalue scale")));
    for (QComboBox *c : {pc1Combo, pc2Combo})
        connect(c, &QComboBox::currentIndexChanged, this, &TpcoForm::columnsplot);
    // The scale option is left out of this loop because it changes the score table as well as the
    // plot and so has a handler of its own.
    for (QCheckBox *c : {ellipseCheck, convexCheck, mstCheck, labelsCheck, grouplabelsCheck})
        connect(c, &QCheckBox::toggled, this, &TpcoForm::columnsplot);
    connect(scaleCheck, &QCheckBox::toggled, this, [this] {
        columnsplot();
        fillscores();
    });
    addtab(scatterPanel, QStringLiteral("Scatter plot"));
}

// A repeated execute whose checks fail keeps the previous selection and results.
void TpcoForm::execute()
{
    if (task.busy())
        return;
    if (!takedistancerows(arr, 2, QStringLiteral("At least 2 rows and 2 columns required")))
        return;
    show();
    recompute();
}

void TpcoForm::recompute()
{
    if (!arr || task.busy())
        return;
    static const int exponents[] = {1, 2, 4, 6};
    // A combo box without a choice reports -1, which the clamp turns into index 0 and so c = 1;
    // index 2 gives c = 4.
    const int c = exponents[std::clamp(exponentCombo->currentIndex(), 0, 3)];
    Distanceinput in = readdistanceinput(*arr, 1, arr->numcolumns, *corrCombo, this);
    // The callback holds this pointer until the run ends, so the row names shown later belong to
    // the rows that were computed, whatever arr points to by then.
    std::shared_ptr<const Tmyarray> data = arr;
    task.start([in = std::move(in), c] { return pcocompute(in, c, &platform::BackgroundTask::cancelled); },
               [this, data](Pcoresult r) {
                   // An outcome other than done leaves the earlier result and its tabs in place.
                   if (r.outcome == Pcooutcome::allzero)
                       platform::showError(QStringLiteral("All distances are zero"));
                   if (r.outcome == Pcooutcome::done)
                       showresult(std::make_shared<const Pcoresult>(std::move(r)), data);
               });
}

void TpcoForm::showresult(std::shared_ptr<const Pcoresult> r, std::shared_ptr<const Tmyarray> data)
{
    // Both members are set before the tabs are filled, as the methods below read them. The combo
    // boxes come before the plot, which takes its two coordinates from their current entries.
    result_ = std::move(r);
    shown_ = std::move(data);
    fillsummary();
    fillcombos();
    columnsplot();
    fillscores();
}

void TpcoForm::fillsummary()
{
    const Pcoresult &r = *result_;
    platform::ResultGrid &g = *summaryGrid;
    g.beginupdate();
    g.setsize(3, r.K + 1);
    g.setcell(0, 0, QStringLiteral("Axis"));
    g.setcell(1, 0, QStringLiteral("Eigenvalue"));
    g.setcell(2, 0, QStringLiteral("Percent"));
    for (int k = 1; k <= r.K; ++k) {
        g.setcell(0, k, QString::number(k));
        g.setcell(1, k, pconum(r.d[k]));
        g.setcell(2, k, pconum(r.percent(k)));
    }
    g.endupdate();
}

void TpcoForm::fillcombos()
{
    // Clearing and filling change the current index, and each change would call columnsplot. With
    // pc1Combo filled and pc2Combo still empty its check would pass and q would be -1 + 1 = 0,
    // below the first coordinate.
    const QSignalBlocker b1(pc1Combo), b2(pc2Combo);
    for (QComboBox *c : {pc1Combo, pc2Combo}) {
        c->clear();
        for (int k = 1; k <= result_->ncoords; ++k)
            c->addItem(coordname(k));
    }
    pc1Combo->setCurrentIndex(0);
    // With a single coordinate both axes show it; with none the index stays -1 and columnsplot
    // returns early.
    pc2Combo->setCurrentIndex(pc2Combo->count() > 1 ? 1 : 0);
}

void TpcoForm::columnsplot()
{
    if (!result_ || pc1Combo->count() == 0)
        return;
    const Pcoresult &r = *result_;
    if (scatterPanel->beginplot([this] { columnsplot(); })) {
        scatterPanel->graph()->centerAx = true;
        scatterPanel->graph()->frame = false;
    }
    grcontextP grc = scatterPanel->graph();
    // Combo entries count from 0 and coordinates from 1: the second entry, index 1, is coordinate
    // 2.
    const int p = pc1Combo->currentIndex() + 1, q = pc2Combo->currentIndex() + 1;
    grc->xlabeltext = QStringLiteral("Coordinate %1").arg(p);
    grc->ylabeltext = QStringLiteral("Coordinate %1").arg(q);
    grsetscale(grc);
    const bool scaled = scaleCheck->isChecked();
    TarrayD x(r.M + 1, 0.0), y(r.M + 1, 0.0);
    for (int i = 1; i <= r.M; ++i) {
        x[i] = r.score(i, p, scaled);
        y[i] = r.score(i, q, scaled);
    }
    const ordplot::Tscatteroptions o{ellipseCheck->isChecked(), convexCheck->isChecked(), mstCheck->isChecked(),
                                     labelsCheck->isChecked(), grouplabelsCheck->isChecked()};
    // The pair function reads carr from the result, so its values stay the same whichever axes or
    // scaling the points are drawn with.
    ordplot::plotrowscatter(grc, x, y, *shown_, o, [&r](int i, int j) { return r.carr[i][j]; });
    grautoscale(grc, true, true);
    scatterPanel->endplot();
}

void TpcoForm::fillscores()
{
    if (!result_)
        return;
    const Pcoresult &r = *result_;
    const bool scaled = scaleCheck->isChecked();
    platform::ResultGrid &g = *TMSFMXGrid1;
    g.beginupdate();
    g.setsize(r.ncoords + 1, r.M + 1);
    g.setcell(0, 0, QString());
    // Names count from 0 and result rows from 1, so row 1 takes name 0; value gives an empty text
    // where a name is absent.
    for (int i = 1; i <= r.M; ++i)
        g.setcell(0, i, shown_->rownames.value(i - 1));
    for (int k = 1; k <= r.ncoords; ++k) {
        g.setcell(k, 0, coordname(k));
        for (int i = 1; i <= r.M; ++i)
            g.setcell(k, i, pconum(r.score(i, k, scaled)));
    }
    g.endupdate();
}
