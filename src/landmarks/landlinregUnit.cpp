#include "landmarks/landlinregUnit.h"

#include "landmarks/landdeformpanel.h"
#include "platform/formparts.h"
#include "platform/modal.h"
#include "plots/busybar.h"
#include "table/selection.h"

#include <QDoubleSpinBox>
#include <QLabel>
#include <QProgressBar>
#include <QSignalBlocker>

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
    deformPanel = new Tdeformpanel(this, "deformPanel", [this] { columnsplot2(); });
    indvarLabel = deformPanel->addoption(named(new QLabel, "indvarLabel"));
    scoreSpin = deformPanel->addoption(named(new QDoubleSpinBox, "scoreSpin"));
    scoreSpin->setDecimals(3);
    const Landscorerange start;
    scoreSpin->setRange(start.minimum, start.maximum);
    scoreSpin->setSingleStep(start.increment);
    scoreSpin->setValue(start.value);
    connect(scoreSpin, &QDoubleSpinBox::valueChanged, this, [this](double v) {
        score = v;
        columnsplot2();
    });
    addresulttab(QStringLiteral("Deformations"), "TabItemDeformations", deformPanel);
}

const Gridrectangle &TlandlinregForm::gridrectangle() const { return deformPanel->rectangle(); }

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
    score = r.score; // exact, where the spin shows it to three decimals
    // The frame keeps the values and the regression; fit keeps the rest.
    TarrayDD values = std::move(r.values);
    MultivarRegression reg = r.reg;
    fit = std::move(r);
    deformPanel->newresult();
    showregression(std::move(taken), std::move(values), std::move(reg));
    columnsplot2();
}

// The reference is the shape predicted at the middle of the range, the
// target the shape predicted at the spin's value.
void TlandlinregForm::columnsplot2()
{
    Deformoptions2d o = deformPanel->options();
    if (!computed())
        return;
    const MultivarRegression &reg = regression();
    const double s = score - fit.score;
    const Landshape2d shape = deformedshape2d(fit.meanshape, reg.dependents, s, [&reg](int j) { return reg.slopes[j]; });
    o.expansion = o.expansion && s != 0;
    o.vectorcolor = 0xFF808080u;
    deformPanel->draw(shape, o);
}
