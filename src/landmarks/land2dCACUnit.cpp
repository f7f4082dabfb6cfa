#include "landmarks/land2dCACUnit.h"

#include "analysis/graphpanel.h"
#include "graph/graphUnit.h"
#include "platform/formparts.h"
#include "platform/modal.h"
#include "platform/resultgrid.h"
#include "table/selection.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <cmath>

namespace land2dcac {

constexpr int bitmapwidth = 394, bitmapheight = 345;

// Entry 0 of every list and table is the CAC, entry k RSC k.
QString componentname(int k) { return k == 0 ? QStringLiteral("CAC") : QStringLiteral("RSC %1").arg(k); }

QString axistitle(int k)
{
    return k == 0 ? QStringLiteral("Commmon Allometric Component")
                  : QStringLiteral("Residual Shape Component %1").arg(k);
}

// The first failed check of the selection's shape and sizes, empty when it passes.
QString selectionfault(const Tmyarray &a)
{
    const int M = a.numrows, N = a.numcolumns - 1;
    if (M < 2 || N < 4)
        return QStringLiteral("At least 2 rows and 5 columns required");
    if (N % 2 != 0)
        return QStringLiteral("Odd number of columns required (size plus x-y landmarks)");
    if (N > 10000)
        return QStringLiteral("PCA handles maximum 10,000 columns");
    for (int i = 1; i <= M; ++i)
        if (ismissing(a.arr[i][1]) || a.arr[i][1] <= 0)
            return QStringLiteral("Size values (column 1) must be non-zero, positive");
    if (hasmissing(a))
        return QStringLiteral("Missing values not supported");
    return {};
}

} // namespace land2dcac

using namespace land2dcac;

Tland2dCACForm::Tland2dCACForm(QWidget *owner) : TtestForm(owner, QStringLiteral("land2dcac.html"))
{
    setObjectName(QStringLiteral("land2dCACForm"));
    setWindowTitle(QStringLiteral("Landmark Common Allometric Component"));
    buildsummarytab();

    scatterPanel = ordplot::graphtab(this, "TabItemScatter", "PaintBox1", "graphsetButton", bitmapwidth, bitmapheight);
    // The score table follows the eigenvalue scale at the next computation.
    addscattercontrols(scatterPanel, false, this, [this] { columnsplot1(); }, [this] { columnsplot1(); }, false);
    addtab(scatterPanel, QStringLiteral("Scatter"));
    TMSFMXGrid1 = named(new platform::ResultGrid, "TMSFMXGrid1");
    addtab(TMSFMXGrid1, QStringLiteral("Scores"));

    vectorwidth = -1;
    adddeformationtab(this, [this] { columnsplot2(); }, bitmapwidth, bitmapheight);
    addtab(deformPanel, QStringLiteral("Deformations"));

    TMSFMXGrid2 = named(new platform::ResultGrid, "TMSFMXGrid2");
    addtab(TMSFMXGrid2, QStringLiteral("Loadings"));
    screePanel = ordplot::graphtab(this, "TabItemScree", "PaintBox3", "graphsetButton3", bitmapwidth, bitmapheight);
    brstickCheck = screePanel->addoption(named(new QCheckBox(QStringLiteral("Broken stick")), "brstickCheck"));
    connect(brstickCheck, &QCheckBox::toggled, this, &Tland2dCACForm::columnsplot3);
    addtab(screePanel, QStringLiteral("Scree plot"));

    task.lock({recomputeButton});
    resize(760, 460);
}

void Tland2dCACForm::buildsummarytab()
{
    QVBoxLayout *column = nullptr;
    addtab(ordplot::summarypage(summaryGrid, column, "TabItemSummary", 170), QStringLiteral("Summary"));
    logCheck = named(new QCheckBox(QStringLiteral("Log transform sizes")), "logCheck");
    logCheck->setChecked(true);
    column->addWidget(logCheck);
    recomputeButton = named(new QPushButton(QStringLiteral("Recompute")), "recomputeButton");
    column->addWidget(recomputeButton);
    Label1 = named(new QLabel(QStringLiteral("CAC R2:")), "Label1");
    R2Label = named(new QLabel(QStringLiteral("-")), "R2Label");
    column->addWidget(Label1);
    column->addWidget(R2Label);
    column->addStretch(1);
    connect(recomputeButton, &QPushButton::clicked, this, &Tland2dCACForm::recompute);
}

// A repeated execute whose checks or first computation fail keeps the
// previous selection and results.
void Tland2dCACForm::execute()
{
    TmyarrayP taken;
    if (!takearray(taken))
        return;
    const QString fault = selectionfault(*taken);
    if (!fault.isEmpty()) {
        platform::showError(fault);
        return;
    }
    startcompute(std::move(taken), true);
}

void Tland2dCACForm::recompute()
{
    if (data_ && !task.busy())
        startcompute(data_, false);
}

void Tland2dCACForm::startcompute(std::shared_ptr<const Tmyarray> data, bool fromexecute)
{
    const bool logsizes = logCheck->isChecked();
    task.start([data, logsizes] { return landcaccompute(*data, logsizes); },
               [this, data, fromexecute](const Landcacresult &r) {
                   for (const QString &message : r.messages)
                       platform::showError(message);
                   if (!r.complete)
                       return;
                   if (fromexecute)
                       data_ = data;
                   showresult(r);
                   if (fromexecute)
                       show();
               });
}

void Tland2dCACForm::showresult(const Landcacresult &r)
{
    result_ = std::make_shared<const Landcacresult>(r);
    newresult();
    callplot1 = false;
    fillcomponentcombos(r);
    callplot1 = true;
    fillsummary(r);
    columnsplot1();
    columnsplot2();
    columnsplot3();
    fillscoretable();
    filloadtable();
}

void Tland2dCACForm::fillcomponentcombos(const Landcacresult &r)
{
    for (QComboBox *c : {pc1Combo, pc2Combo, compoCombo}) {
        c->clear();
        for (int k = 0; k < r.namedcomp; ++k)
            c->addItem(componentname(k));
        c->setCurrentIndex(0);
    }
    pc2Combo->setCurrentIndex(pc2Combo->count() > 1 ? 1 : 0);
}

void Tland2dCACForm::fillsummary(const Landcacresult &r)
{
    ordplot::fillsummarygrid(*summaryGrid, r.d, r.rsccount(), r.total, false, {}, {}, QStringLiteral("RSC"));
    R2Label->setText(ordplot::gridnumber(r.r2, 6));
}

void Tland2dCACForm::fillscoretable()
{
    const Landcacresult &r = *result_;
    const bool scale = scaleCheck->isChecked();
    ordplot::fillscoregrid(
        *TMSFMXGrid1, data_->rownames, r.M, r.numcomp, [&r, scale](int k) { return r.scores(k - 1, scale); },
        [](int k) { return componentname(k - 1); });
}

void Tland2dCACForm::filloadtable()
{
    const Landcacresult &r = *result_;
    platform::ResultGrid &g = *TMSFMXGrid2;
    g.beginupdate();
    g.setsize(r.numcomp + 1, r.N + 1);
    g.setcell(0, 0, QString());
    for (int k = 0; k < r.numcomp; ++k)
        g.setcell(k + 1, 0, componentname(k));
    for (int j = 1; j <= r.N; ++j) {
        g.setcell(0, j, data_->colnames.value(j));
        for (int k = 0; k < r.numcomp; ++k)
            g.setcell(k + 1, j, ordplot::gridnumber(r.loading(j, k), 5));
    }
    g.endupdate();
}

void Tland2dCACForm::columnsplot1()
{
    if (!result_ || !callplot1 || pc1Combo->count() == 0)
        return;
    const Landcacresult &r = *result_;
    if (scatterPanel->beginplot([this] { columnsplot1(); })) {
        scatterPanel->graph()->axes = true;
        scatterPanel->graph()->centerAx = true;
    }
    grcontextP grc = scatterPanel->graph();
    grsetscale(grc);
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

void Tland2dCACForm::columnsplot2()
{
    if (!result_ || !callplot1 || compoCombo->count() == 0)
        return;
    const Landcacresult &r = *result_;
    const int c = compoCombo->currentIndex();
    const bool eigenscale = eigenvalCheck->isChecked();
    drawdeformation(r.meanshape, r.N, [&r, c, eigenscale](int j) { return r.displacement(j, c, eigenscale); });
}

void Tland2dCACForm::columnsplot3()
{
    if (!result_)
        return;
    const Landcacresult &r = *result_;
    TarrayD percent(r.numcomp, 0);
    for (int k = 1; k < r.numcomp; ++k)
        percent[k] = r.percent(k);
    ordplot::drawscree(screePanel, percent, {}, {}, brstickCheck->isChecked(), [this] { columnsplot3(); });
}
