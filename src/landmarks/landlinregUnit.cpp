#include "landmarks/landlinregUnit.h"

#include "analysis/graphpanel.h"
#include "graph/graphUnit.h"
#include "platform/formparts.h"
#include "platform/modal.h"
#include "plots/busybar.h"
#include "table/maindata.h"
#include "table/selection.h"

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QProgressBar>
#include <QSignalBlocker>
#include <QSpinBox>

namespace landlinregform {

QCheckBox *check(const char *name, const QString &caption, bool on)
{
    auto *c = named(new QCheckBox(caption), name);
    c->setChecked(on);
    return c;
}

} // namespace landlinregform

TlandlinregForm::TlandlinregForm(QWidget *owner)
    : TmultivarregForm(owner, 381, 346, QStringLiteral("landlinreg.html")), task(this)
{
    setObjectName(QStringLiteral("landlinregForm"));
    setWindowTitle(QStringLiteral("Landmarks linear regression"));
    builddeformationtab();
    AniIndicator1 = addbusybar(Panel1, "AniIndicator1", 100);
    task.setindicator(AniIndicator1);
    task.lock({closeButton});
}

void TlandlinregForm::builddeformationtab()
{
    using landlinregform::check;
    deformPanel = named(new TgraphPanel(this), "deformPanel");
    deformPanel->PaintBox1->setObjectName(QStringLiteral("PaintBox2"));
    deformPanel->graphsetButton->setObjectName(QStringLiteral("graphsetButton2"));
    vectorCheck = deformPanel->addoption(check("vectorCheck", QStringLiteral("Vectors"), true));
    splineCheck = deformPanel->addoption(check("splineCheck", QStringLiteral("Grid (relative warp)"), true));
    jacobiCheck = deformPanel->addoption(check("jacobiCheck", QStringLiteral("Expansion factors"), false));
    linkCheck = deformPanel->addoption(check("linkCheck", QStringLiteral("Links"), true));
    deformPanel->addoption(new QLabel(QStringLiteral("Grid lines")));
    gridlinesSpin = deformPanel->addoption(named(new QSpinBox, "gridlinesSpin"));
    gridlinesSpin->setRange(4, 50);
    gridlinesSpin->setValue(20);
    indvarLabel = deformPanel->addoption(named(new QLabel, "indvarLabel"));
    scoreSpin = deformPanel->addoption(named(new QDoubleSpinBox, "scoreSpin"));
    scoreSpin->setDecimals(3);
    const Landscorerange start;
    scoreSpin->setRange(start.minimum, start.maximum);
    scoreSpin->setSingleStep(start.increment);
    scoreSpin->setValue(start.value);
    for (QCheckBox *c : {vectorCheck, splineCheck, jacobiCheck, linkCheck})
        connect(c, &QCheckBox::toggled, this, &TlandlinregForm::columnsplot2);
    connect(gridlinesSpin, &QSpinBox::valueChanged, this, &TlandlinregForm::columnsplot2);
    connect(scoreSpin, &QDoubleSpinBox::valueChanged, this, &TlandlinregForm::columnsplot2);
    addresulttab(QStringLiteral("Deformations"), "TabItemDeformations", deformPanel);
}

// A repeated execute whose checks or computation fail keeps the previous
// selection and results.
void TlandlinregForm::execute()
{
    if (task.busy())
        return;
    TmyarrayP fresh;
    if (!getarray(fresh, false))
        return;
    const int M = fresh->numrows, N = fresh->numcolumns;
    if (M < 3 || N < 3) {
        platform::showError(QStringLiteral("At least 3 rows and 3 columns required"));
        return;
    }
    if (N % 2 == 0) {
        platform::showError(QStringLiteral("Odd number of columns required (1 indep. + xy pairs)"));
        return;
    }
    if (const int empty = landemptycolumn(fresh->arr, M, N)) {
        platform::showError(QStringLiteral("No valid data in column %1").arg(fresh->colnames.value(empty - 1)));
        return;
    }
    const bool wasshown = isVisible() && computed();
    taken = std::move(fresh);
    show();
    task.start([values = taken->arr, M, N] { return landlinregcompute(values, M, N); },
               [this, wasshown](Landregresult r) {
                   if (!r.reg.error.isEmpty()) {
                       platform::showError(r.reg.error);
                       taken.reset();
                       if (!wasshown)
                           hide();
                       return;
                   }
                   if (!r.reg.manovaMessage.isEmpty())
                       platform::showError(r.reg.manovaMessage);
                   commit(std::move(r));
               });
}

void TlandlinregForm::commit(Landregresult r)
{
    indvarLabel->setText(taken->colnames.value(0));
    {
        const QSignalBlocker quiet(scoreSpin);
        scoreSpin->setRange(r.spin.minimum, r.spin.maximum);
        scoreSpin->setSingleStep(r.spin.increment);
        scoreSpin->setValue(r.spin.value);
    }
    TarrayDD values = r.values;
    MultivarRegression reg = r.reg;
    fit = std::move(r);
    meanfactor = TpsFactor();
    factored = false;
    first = true;
    showregression(std::move(taken), std::move(values), std::move(reg));
    columnsplot2();
}

void TlandlinregForm::columnsplot2()
{
    jacobiCheck->setEnabled(splineCheck->isChecked());
    gridlinesSpin->setEnabled(splineCheck->isChecked());
    if (!computed())
        return;
    if (deformPanel->beginplot([this] { columnsplot2(); })) {
        deformPanel->graph()->axes = false;
        deformPanel->graph()->frame = false;
        deformPanel->graph()->colorscheme = 0;
    }
    grcontextP grc = deformPanel->graph();
    grsetscale(grc);
    const MultivarRegression &reg = regression();
    const double s = scoreSpin->value() - fit.score;
    const Landshape2d shape = deformedshape2d(fit.meanshape, reg.dependents, s, [&reg](int j) { return reg.slopes[j]; });
    Deformoptions2d o;
    o.vectors = vectorCheck->isChecked();
    o.grid = splineCheck->isChecked();
    o.expansion = jacobiCheck->isChecked() && s != 0;
    o.links = linkCheck->isChecked();
    o.gridlines = gridlinesSpin->value();
    o.vectorcolor = 0xFF808080u;
    if (o.grid && !factored) {
        factorspline(shape.mx, shape.my, shape.n, meanfactor);
        factored = true;
    }
    plotdeformation2d(grc, shape, meanfactor, o, mainForm->landmarkpolygons, first, rect);
    grautoscale(grc, true, true);
    deformPanel->endplot();
    first = false;
}
