/*
 * Fits a smoothing spline to the selected columns, draws it and lists the numbers. A selection is
 * taken over by execute, which fits it at factor 1; compute refits the stored data at the current
 * factor, then redraws the plot and refills the grids. The long calculations get copies of the
 * data and, when they succeed, report back through handlers that set the factor or the band and
 * end in compute. Plot and grids read the same stored fit, and the bootstrap result only while
 * haveboot is set, so data, fit and that flag must change together.
 */
#include "fitting/deboorUnit.h"

#include "fitting/fittingparts.h"
#include "graph/graphUnit.h"
#include "linear/modelcolors.h"
#include "numlib/descriptive.h"
#include "numlib/random.h"
#include "numlib/specfunc.h"
#include "plots/busybar.h"
#include "platform/modal.h"
#include "platform/numberformat.h"
#include "platform/resultgrid.h"
#include "platform/resultgridsource.h"
#include "platform/resultnumber.h"
#include "table/selection.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QToolButton>

#include <algorithm>
#include <cmath>
#include <memory>

TdeboorForm::TdeboorForm(QWidget *owner)
    : TtabbedplotForm(owner, 381, 345, QStringLiteral("Plot"), QStringLiteral("smoothspline.html"), 160), task(this)
{
    setObjectName(QStringLiteral("deboorForm"));
    setWindowTitle(QStringLiteral("Smoothing spline"));
    PaintBox1->setdrawwhenshown(true); // a large data set is drawn once, at the size shown
    addlabel("Label1", QStringLiteral("Smooth:"));
    smoothEdit = addoption(new QLineEdit(QStringLiteral("1")));
    smoothEdit->setObjectName(QStringLiteral("smoothEdit"));
    auto button = [this](const char *name, const QString &caption) {
        auto *b = addoption(new QPushButton(caption));
        b->setObjectName(QLatin1String(name));
        return b;
    };
    computeButton = button("computeButton", QStringLiteral("Compute"));
    crossvalButton = button("crossvalButton", QStringLiteral("Optimize smoothing"));
    bootstrapButton = button("bootstrapButton", QStringLiteral("Bootstrap"));
    monotoneCheck = addoption(new QCheckBox(QStringLiteral("Monotone optimization")));
    monotoneCheck->setObjectName(QStringLiteral("monotoneCheck"));
    labelsCheck = addcheck("labelsCheck", QStringLiteral("Labels"));
    pointsCheck = addcheck("pointsCheck", QStringLiteral("Data points"), true);
    flipCheck = addcheck("flipCheck", QStringLiteral("Flip axes"));
    errorbarCheck = addcheck("errorbarCheck", QStringLiteral("Data error bars"));
    confCheck = addcheck("confCheck", QStringLiteral("95% confidence"));
    // Stays disabled until a bootstrap succeeds, because the band is drawn from boot, which holds
    // nothing before that.
    confCheck->setEnabled(false);
    addoption(graphsetButton);

    TMSFMXGrid1 = addresult<platform::ResultGrid>(QStringLiteral("Given points"), "TabItemGiven", "TMSFMXGrid1");
    TMSFMXGrid2 = addresult<platform::ResultGrid>(QStringLiteral("Interpolations"), "TabItemInterp", "TMSFMXGrid2");

    TMSFMXProgressBar1 = addbusybar(Panel1, "TMSFMXProgressBar1", 100);
    task.setprogressbar(TMSFMXProgressBar1);
    task.lock({bootstrapButton, crossvalButton});

    connect(computeButton, &QPushButton::clicked, this, [this] {
        if (!columns)
            return;
        // Text that does not parse, or a value that is not finite, leaves the factor at its last
        // value, and the fit is made again with that: "abc" typed after 2 refits at 2.
        double f;
        if (numfmt::parse(smoothEdit->text(), f) && std::isfinite(f))
            agterbergSF = f;
        compute();
    });
    connect(crossvalButton, &QPushButton::clicked, this, &TdeboorForm::crossvalButtonClick);
    connect(bootstrapButton, &QPushButton::clicked, this, &TdeboorForm::bootstrapButtonClick);
}

// The new selection is checked and fitted before anything of the window
// changes: a refused one leaves the window as it was.
void TdeboorForm::execute()
{
    // A running task works on a copy of the present data and its handler writes into this window,
    // so a new selection during the run would receive results that belong to the old one.
    if (task.busy())
        return;
    TcolumnsP fresh;
    if (!getcolumns(fresh))
        return;
    SplineData d;
    const QString refusal = takesplinedata(*fresh, d);
    if (!refusal.isEmpty()) {
        platform::showError(refusal);
        return;
    }
    const SplineFit f = fitspline(d, 1);
    if (!f.ok) {
        platform::showError(QStringLiteral("The smoothing spline could not be fitted with this factor"));
        return;
    }
    // Nothing below returns early, so columns, data and fit are replaced together. The old band
    // belongs to the old points and is dropped with them.
    columns = std::move(fresh);
    data = std::move(d);
    haveboot = false;
    confCheck->setEnabled(false);
    errorbarCheck->setEnabled(data.ncols >= 3);
    // The tick is removed as well, because columnsplot looks only at the tick, not at whether the
    // box is enabled.
    if (data.ncols < 3)
        errorbarCheck->setChecked(false);
    monotoneCheck->setEnabled(data.npointsred > 2);
    crossvalButton->setEnabled(data.npointsred > 2);
    agterbergSF = 1;
    smoothEdit->setText(QStringLiteral("1"));
    gauss = GaussState{};
    fit = f;
    columnsplot();
    fillgrid();
    show();
}

bool TdeboorForm::compute()
{
    // The result goes into a local first, so a failed fit leaves the one on display in place for
    // later redraws.
    SplineFit f = fitspline(data, agterbergSF);
    if (!f.ok) {
        platform::showError(QStringLiteral("The smoothing spline could not be fitted with this factor"));
        return false;
    }
    fit = std::move(f);
    columnsplot();
    fillgrid();
    return true;
}

void TdeboorForm::crossvalButtonClick()
{
    if (!columns || data.npointsred <= 2)
        return;
    task.start([d = data, mono = monotoneCheck->isChecked()] {
        return crossvalidate(d.xred, d.yred, d.dyred, d.npointsred, mono);
    },
               [this](double factor) {
                   if (factor < 0) {
                       platform::showError(QStringLiteral("No smoothing factor found"));
                       return;
                   }
                   agterbergSF = factor;
                   smoothEdit->setText(numfmt::floattostr(factor));
                   compute();
               });
}

void TdeboorForm::bootstrapButtonClick()
{
    if (!columns)
        return;
    // gauss goes in by value and comes back inside the result, so the worker touches no member of
    // the window and the next run goes on from where this one left the random deviate.
    task.start(
        [d = data, mono = monotoneCheck->isChecked(), g = gauss] {
            return splinebootstrap(d, mono, g, [] { return runtimerandom(); }, true,
                                   &platform::BackgroundTask::progress, &platform::BackgroundTask::cancelled);
        },
        [this](SplineBootstrap b) {
            if (b.cancelled)
                return;
            // Stored before the test of ok, so that a failed run also passes its deviate on; a
            // cancelled one has returned already and changes nothing.
            gauss = b.gauss;
            if (!b.ok) {
                platform::showError(QStringLiteral("Bootstrapping failed"));
                return;
            }
            boot = std::move(b);
            haveboot = true;
            confCheck->setEnabled(true);
            compute();
        });
}

void TdeboorForm::columnsplot()
{
    if (!columns || !fit.ok)
        return;
    beginplot();
    const bool flip = flipCheck->isChecked();
    const Tcolumn &cx = columns->columnlist[0], &cy = columns->columnlist[1];
    setxytitles(grc, flip, cx.name, cy.name);
    grsetscale(grc);

    // Fifty steps per point up to a ceiling: 20 points give 1000 steps, 100 or more give 5000.
    // Both ends are drawn, so there are steps + 1 values, and slot 0 stays unused because these
    // arrays count from 1.
    const int steps = std::min(50 * data.npoints, 5000);
    const double x0 = data.xred[1], x1 = data.xred[data.npointsred];
    TarrayD t(steps + 2), f(steps + 2);
    int ilo = 1;
    for (int o = 0; o <= steps; ++o) {
        t[o + 1] = x0 + o * (x1 - x0) / steps;
        f[o + 1] = splinevalue(fit, data, t[o + 1], ilo);
    }
    addpolyline(grc, t, f, 2, modelcolors::Fit, TStrokeDash::Solid, flip);
    if (haveboot && confCheck->isChecked()) {
        addpolyline(grc, boot.confx, boot.conflo, 1, modelcolors::Band, TStrokeDash::Solid, flip);
        addpolyline(grc, boot.confx, boot.confhi, 1, modelcolors::Band, TStrokeDash::Solid, flip);
    }
    // Taken from the columns by table row, not from data, so that they share their index with the
    // row symbols, colours and names.
    const TarrayD px = valuesbyrow(*columns, cx), py = valuesbyrow(*columns, cy);
    if (pointsCheck->isChecked())
        plotpointsymbols(grc, px, py, 1, columns->rowsymbols, columns->rowcolors, flip);
    plotrowlabels(grc, px, py, modelcolors::Labels, columns->rownames, labelsCheck->isChecked(), flip);
    if (errorbarCheck->isChecked())
        errorbars(flip);
    grautoscale(grc, flip, !flip);
    endplot();
}

// Two standard errors of y (the second error with seven columns) and, with
// the boundary columns, the x range (x ± 2 of column 5 where column 6 is 0).
void TdeboorForm::errorbars(bool flip)
{
    constexpr TAlphaColor black = 0xFF000000u;
    // A bar along y is vertical and one along x horizontal; flipping turns both, which the unequal
    // test covers for the four cases.
    auto bar = [&](double from, double to, double at, bool alongy) {
        if (alongy != flip)
            addvertbarline(grc, from, to, at, 1, black, TStrokeDash::Solid);
        else
            addhoribarline(grc, from, to, at, 1, black, TStrokeDash::Solid);
    };
    for (int j = 1; j <= data.npoints; ++j) {
        const double e = 2 * (data.ncols >= 7 ? data.dy2[j] : data.dy[j]);
        bar(data.y[j] - e, data.y[j] + e, data.x[j], true);
        if (data.ncols >= 6) {
            const bool stderror = data.dx2[j] == 0;
            // With x = 5, a column 5 of 0.2 and a column 6 of 0, the bar runs from 4.6 to 5.4;
            // with 4 and 7 in them it runs from 4 to 7, whatever x is.
            bar(stderror ? data.x[j] - 2 * data.dx1[j] : data.dx1[j],
                stderror ? data.x[j] + 2 * data.dx1[j] : data.dx2[j], data.y[j], false);
        }
    }
}

void TdeboorForm::fillgrid()
{
    // The given points' texts are made as they are shown: a large data set
    // opens at once and stores no text per cell.
    // The figures with 5 significant digits; the data's columns (x, y, ys and
    // s(y)) with as many more as it takes for differing values to read
    // differently (data far from zero).
    struct Given {
        TarrayD x, y, dy, expy;
        QStringList names;
        int digits[8];
    };
    // x, y and ys also show a thousandth of the spread of x or y.
    const int n = data.npoints;
    const auto digits = [n](const TarrayD &v, double spread) {
        const std::vector<double> values(v.begin() + 1, v.begin() + n + 1);
        double far = 0;
        for (const double value : values)
            far = std::isfinite(value) ? std::max(far, std::fabs(value)) : far;
        return numfmt::spreadprecision(far, spread, numfmt::distinctprecision(values, 5));
    };
    const double sx = stdevvec(data.x, n), sy = stdevvec(data.y, n);
    // The grid can ask for texts after this method has returned and after a later fit has replaced
    // the members, so the callback owns a snapshot instead of reading them.
    auto given = std::make_shared<const Given>(Given{
        data.x, data.y, data.dy, fit.expy, data.names,
        {digits(data.x, sx), digits(data.y, sy), digits(fit.expy, sy), digits(data.dy, numfmt::unknownspread), 5, 5, 5, 5}});
    platform::setcellsource(*TMSFMXGrid1, 9, data.npoints + 1, [given](int c, int j) -> QString {
        static const char *const heads[] = {"x", "y", "ys", "s(y)", "y-ys", "chi^2", "prob", "s(y)@p=.5"};
        if (j == 0)
            return c == 0 ? QString() : QLatin1String(heads[c - 1]);
        // Row j is also the index in the arrays, as row 0 is the heading, but the name list counts
        // from 0. value gives an empty text where a row has no name.
        if (c == 0)
            return given->names.value(j - 1);
        const double x = given->x[j], y = given->y[j], dy = given->dy[j], ys = given->expy[j];
        // For y = 10, ys = 9 and dy = 0.5 the residual is 1, chi^2 is 4 and prob about 0.046. In
        // the last column dy cancels out, leaving |y - ys| / 0.674 = 1.48, the standard error with
        // which prob would be 0.5.
        const double res = y - ys, chi2 = res * res / (dy * dy);
        const double cells[] = {x, y, ys, dy, res, chi2, GAMMQ(0.5, chi2 / 2), dy * std::sqrt(chi2) / 0.674};
        return numfmt::gen(cells[c - 1], given->digits[c - 1]);
    });
    TMSFMXGrid1->setcolwidth(0, 100);
    if (data.ncols < 4)
        return;

    TMSFMXGrid2->beginupdate();
    // The sizes match the headings built below: x, ys and the difference, plus two limits for each
    // of the latter two after a bootstrap.
    TMSFMXGrid2->setsize(haveboot ? 7 : 3, data.ninterp + 1);
    QStringList heads2 = {QStringLiteral("x"), QStringLiteral("ys")};
    if (haveboot)
        heads2 << QStringLiteral("Lower 95% point") << QStringLiteral("Upper 95% point");
    heads2 << QStringLiteral("Difference");
    if (haveboot)
        heads2 << QStringLiteral("Diff lower 95%") << QStringLiteral("Diff upper 95%");
    for (int c = 0; c < heads2.size(); ++c)
        TMSFMXGrid2->setcell(c, 0, heads2[c]);
    // The curve and its band are places among the y values, to the digits of
    // their spread like ys; the differences along the curve keep their own.
    const auto curve = [&](const TarrayD &v) {
        return numfmt::spreadtexts(TarrayD(v.begin() + 1, v.begin() + data.ninterp + 1), sy, 5);
    };
    const QStringList interpy = curve(fit.interpy);
    const QStringList lower = haveboot ? curve(boot.interplo) : QStringList();
    const QStringList upper = haveboot ? curve(boot.interphi) : QStringList();
    for (int r = 1; r <= data.ninterp; ++r) {
        QStringList row = {numfmt::floattostr(data.interpx[r]), interpy[r - 1]};
        if (haveboot)
            row << lower[r - 1] << upper[r - 1];
        // A difference belongs to a step between neighbouring x values, so 4 values have 3 and the
        // last row ends before those columns.
        if (r < data.ninterp) {
            row << numfmt::figure(fit.diff[r]);
            if (haveboot)
                row << numfmt::figure(boot.difflo[r]) << numfmt::figure(boot.diffhi[r]);
        }
        for (int c = 0; c < row.size(); ++c)
            TMSFMXGrid2->setcell(c, r, row[c]);
    }
    TMSFMXGrid2->endupdate();
}
