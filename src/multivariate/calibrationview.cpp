/*
 * Builds the option boxes and value labels of a calibration window, measures how well
 * reconstructed values follow the observed ones, and draws and tabulates both. Arrays of values
 * count from 1 with element 0 unused, while row and column names count from 0, hence the shifts by
 * one between them. The plot and the grids read their data afresh on each call and keep nothing,
 * so a toggled box only has to call replot.
 */
#include "multivariate/calibrationview.h"

#include "analysis/graphpanel.h"
#include "analysis/ordinationplots.h"
#include "graph/graphUnit.h"
#include "numlib/descriptive.h"
#include "platform/formparts.h"
#include "platform/resultnumber.h"
#include "platform/resultgrid.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <algorithm>
#include <cmath>

namespace calibrationview {

QCheckBox *calibrationcheck(TgraphPanel *panel, const char *name, const QString &caption)
{
    return panel->addoption(named(new QCheckBox(caption), name));
}

} // namespace calibrationview

using namespace calibrationview;

Calibrationchecks addcalibrationchecks(TgraphPanel *panel, QWidget *dialog, const std::function<void()> &replot)
{
    Calibrationchecks c;
    c.labelsCheck = calibrationcheck(panel, "labelsCheck", QStringLiteral("Row labels"));
    c.ellipseCheck = calibrationcheck(panel, "ellipseCheck", QStringLiteral("95% ellipses"));
    c.convexCheck = calibrationcheck(panel, "convexCheck", QStringLiteral("Convex hulls"));
    // Each connection holds its own copy of replot and has dialog as its context, so it ends when
    // the dialog is destroyed.
    for (QCheckBox *box : {c.labelsCheck, c.ellipseCheck, c.convexCheck})
        QObject::connect(box, &QCheckBox::toggled, dialog, [replot] { replot(); });
    return c;
}

std::vector<QLabel *> addfitlabels(TgraphPanel *panel, const std::vector<std::pair<QString, const char *>> &rows)
{
    auto *fit = new QWidget;
    auto *grid = new QGridLayout(fit);
    grid->setContentsMargins(0, 0, 0, 0);
    std::vector<QLabel *> labels;
    for (const auto &[caption, name] : rows) {
        labels.push_back(named(new QLabel, name));
        // The label was pushed just before, so size() - 1 is its grid row, counted from 0.
        grid->addWidget(new QLabel(caption), int(labels.size()) - 1, 0);
        grid->addWidget(labels.back(), int(labels.size()) - 1, 1);
    }
    panel->addoptionwidget(fit);
    return labels;
}

// Divides the covariance by both standard deviations and squares the quotient. The sign is lost: r
// = -0.9 gives the same 0.81 as r = 0.9.
Calibrationfit calibrationfit(const TarrayD &observed, const TarrayD &reconstructed, int n)
{
    Calibrationfit fit;
    const TarrayD x(observed.begin(), observed.begin() + n + 1), y(reconstructed.begin(), reconstructed.begin() + n + 1);
    const double sx = stdevvec(x), sy = stdevvec(y);
    // Constant values are refused before the division by sx * sy; r2 then stays NaN. When both are
    // constant, X is the one reported.
    if (sx == 0)
        fit.error = QStringLiteral("Zero variance on X");
    else if (sy == 0)
        fit.error = QStringLiteral("Zero variance on Y");
    else {
        // Rounding can carry a perfect correlation slightly past 1, and the clamp keeps r2 from
        // exceeding 1.
        const double r = std::clamp(covariancevec(x, y, n) / (sx * sy), -1.0, 1.0);
        fit.r2 = r * r;
    }
    return fit;
}

void plotcalibration(TgraphPanel *panel, const std::function<void()> &replot, const TarrayD &observed,
                     const TarrayD &reconstructed, int n, const Tmyarray &data, const Calibrationchecks &checks)
{
    // The axis titles are set only when beginplot returns true, not on every redraw.
    if (panel->beginplot(replot)) {
        panel->graph()->xlabeltext = data.colnames.value(0);
        panel->graph()->ylabeltext = QStringLiteral("Reconstructed");
    }
    grcontextP grc = panel->graph();
    grsetscale(grc);
    const TarrayD x(observed.begin(), observed.begin() + n + 1), y(reconstructed.begin(), reconstructed.begin() + n + 1);
    // The search skips the unused element 0, which would otherwise stretch the line to a false
    // minimum or maximum. It needs n of at least 1, as both iterators are dereferenced.
    const auto [lo, hi] = std::minmax_element(x.begin() + 1, x.end());
    // Observed values from 4 to 12 give a line from (4, 4) to (12, 12); points above it are
    // reconstructed too high.
    addline(grc, *lo, *lo, *hi, *hi, 1, ordplot::Red, TStrokeDash::Solid, -1);
    // The options are filled by position and all are booleans, so a change of their order in
    // Tscatteroptions would swap the boxes without a compile error.
    const ordplot::Tscatteroptions o{checks.ellipseCheck->isChecked(), checks.convexCheck->isChecked(), false,
                                     checks.labelsCheck->isChecked(), false};
    ordplot::plotrowscatter(grc, x, y, data, o, {});
    // Scaling follows the line and the points so that it can take in both.
    grautoscale(grc, false, false);
    panel->endplot();
}

double calibrationspread(const TarrayD &observed, int nmod)
{
    return stdevvec(observed, nmod);
}

void fillcalibrationrecon(platform::ResultGrid &g, const Tmyarray &data, const TarrayD &observed, int nmod, int npal,
                          const TarrayD &values)
{
    // The spread comes from the modern observed values, not from the reconstructions, so the
    // figures have the same resolution here as in the cross validation grid.
    const double spread = calibrationspread(observed, nmod);
    g.beginupdate();
    g.setsize(2, npal + 1);
    g.setcell(0, 0, QStringLiteral("Sample"));
    g.setcell(1, 0, data.colnames.value(0));
    for (int p = 1; p <= npal; ++p) {
        // Downcore names follow the modern ones: with nmod 10, p = 1 reads index 10, the eleventh
        // row.
        g.setcell(0, p, data.rownames.value(nmod + p - 1));
        g.setcell(1, p, values.empty() ? QString() : numfmt::spreadresult(values[p], spread, 4));
    }
    g.endupdate();
}

void fillcalibrationcrossval(platform::ResultGrid &g, const Tmyarray &data, int nmod, const TarrayD &observed,
                             const TarrayD &reconstructed)
{
    const double spread = calibrationspread(observed, nmod);
    g.beginupdate();
    g.setsize(4, nmod + 1);
    g.setcell(0, 0, QString());
    g.setcell(1, 0, data.colnames.value(0));
    g.setcell(2, 0, QStringLiteral("Reconstructed"));
    g.setcell(3, 0, QStringLiteral("Residual"));
    for (int i = 1; i <= nmod; ++i) {
        // An empty array means there are no reconstructions yet to show: the observed values still
        // appear and the last two columns stay blank.
        const bool has = !reconstructed.empty();
        g.setcell(0, i, data.rownames.value(i - 1));
        g.setcell(1, i, numfmt::spreadresult(observed[i], spread));
        g.setcell(2, i, has ? numfmt::spreadresult(reconstructed[i], spread) : QString());
        // The residual is formatted by its own size, without the spread, since the subtraction has
        // already removed any large common offset. Observed 10 and reconstructed 12 give 2, so a
        // positive residual is an overestimate.
        g.setcell(3, i, has ? numfmt::gen(reconstructed[i] - observed[i], 5, 2) : QString());
    }
    g.endupdate();
}
