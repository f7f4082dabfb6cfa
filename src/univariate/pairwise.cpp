/*
 * Holds the p values and statistics of all pairs of k samples, corrects them for the number of
 * tests and writes them to result grids. A caller starts from pairwisetests, stores its pairs
 * through setpair and then runs correctpairs, because both corrections depend on how many pairs
 * got a p. The filled struct goes to fillpairgrid, on a grid that setpairgrid has sized and named
 * beforehand. Tukey's test takes a separate path: tukeyq feeds tukeyp, and their matrices go to
 * filltukeygrid without the struct.
 */
#include "univariate/pairwise.h"

#include "numlib/classictests.h"
#include "platform/numberformat.h"
#include "platform/resultgrid.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include <cmath>
#include <limits>

PairwiseTests pairwisetests(int k)
{
    PairwiseTests t;
    t.k = k;
    // NaN marks a pair as untested until setpair overwrites it; correctpairs and fillpairgrid both
    // rely on that mark.
    t.p = TarrayDD(k + 1, k + 1, NaN);
    t.bonfp = TarrayDD(k + 1, k + 1, NaN);
    t.stat = TarrayDD(k + 1, k + 1, NaN);
    t.holm = Matrix<char>(k + 1, k + 1, 0);
    return t;
}

void setpair(PairwiseTests &tests, int i, int j, double p, double stat)
{
    tests.p[i][j] = tests.p[j][i] = p;
    tests.stat[i][j] = tests.stat[j][i] = stat;
}

void correctpairs(PairwiseTests &t)
{
    // Untested pairs do not enter m, so they leave the correction of the others no stricter.
    int m = 0;
    for (int r = 1; r <= t.k; ++r)
        for (int c = 1; c < r; ++c)
            m += !std::isnan(t.p[r][c]);
    for (int r = 1; r <= t.k; ++r)
        for (int c = 1; c < r; ++c)
            t.bonfp[r][c] = t.bonfp[c][r] = std::min(1.0, t.p[r][c] * m);
    // The flags must start cleared, as pairwisetests leaves them. With p of 0.01, 0.03 and 0.04, m
    // is 3: 0.01 is below 0.05 / 3 and is flagged, 0.03 is not below 0.05 / 2, and the procedure
    // stops, leaving 0.04 unflagged too.
    for (int step = 0; step < m; ++step) {
        int br = 0, bc = 0;
        for (int r = 1; r <= t.k; ++r)
            for (int c = 1; c < r; ++c)
                if (!t.holm[r][c] && !std::isnan(t.p[r][c]) && (br == 0 || t.p[r][c] < t.p[br][bc])) {
                    br = r;
                    bc = c;
                }
        // A pair is found at each step, since fewer than m are flagged so far; br and bc are not 0
        // here.
        if (!(t.p[br][bc] < 0.05 / (m - step)))
            return;
        t.holm[br][bc] = t.holm[bc][br] = 1;
    }
}

double tukeyq(double mean1, double mean2, double mse, double h)
{
    // Written as a negation so that a NaN mse is turned away along with zero and negative ones.
    if (!(mse > 0))
        return NaN;
    // Means 5 and 3 with mse 4 and h 16 give 2 / 0.5 = 4.
    return std::fabs(mean1 - mean2) / std::sqrt(mse / h);
}

double tukeyp(double q, int k, double df)
{
    if (std::isnan(q))
        return NaN;
    // 1 - P keeps few digits of a small p: there the upper tail is taken directly.
    const double p = 1 - ptukey(q, 1, k, df);
    return p < 1e-4 ? tukeyplund(q, k, df) : p;
}

double tukeyplund(double q, int k, double df)
{
    if (std::isnan(q))
        return NaN;
    int fault = 0;
    return studrangetail(q, df, k, fault);
}

QStringList pairdisplayitems(const QString &statistic)
{
    // The order must follow the enumerators of PairDisplay, whose values are the indexes of these
    // choices.
    return {QStringLiteral("Raw p values, uncorrected significance"),
            QStringLiteral("Raw p values, sequential Bonferroni significance"),
            QStringLiteral("Bonferroni corrected p values"), statistic};
}

QWidget *pairgridpage(const char *gridName, QWidget *top, platform::ResultGrid *&grid)
{
    auto *page = new QWidget;
    auto *column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    auto *bar = new QHBoxLayout;
    bar->setContentsMargins(4, 2, 4, 2);
    bar->addWidget(top);
    bar->addStretch(1);
    column->addLayout(bar);
    grid = new platform::ResultGrid;
    grid->setObjectName(QLatin1String(gridName));
    column->addWidget(grid, 1);
    return page;
}

void setpairgrid(platform::ResultGrid &grid, const QStringList &names)
{
    const int k = static_cast<int>(names.size());
    grid.beginupdate();
    grid.setsize(0, 0);
    grid.setsize(k + 1, k + 1);
    for (int i = 1; i <= k; ++i) {
        grid.setcell(i, 0, names[i - 1]);
        grid.setcell(0, i, names[i - 1]);
    }
    grid.endupdate();
}

void fillpairgrid(platform::ResultGrid &grid, const PairwiseTests &t, PairDisplay display, int statPrecision,
                  const std::optional<QString> &untested, int pPrecision)
{
    grid.beginupdate();
    for (int c = 1; c <= t.k; ++c)
        for (int r = 1; r <= t.k; ++r) {
            // A tint left by an earlier display choice is cleared first, also for cells that then
            // show the untested text.
            grid.setbackground(c, r, colors::White);
            if (r == c)
                continue;
            if (untested && std::isnan(t.p[r][c])) {
                grid.setcell(c, r, *untested);
                continue;
            }
            switch (display) {
            case PairDisplay::RawP:
                grid.setp(c, r, t.p[r][c], pPrecision);
                break;
            case PairDisplay::HolmP:
                // The tint here follows the Holm flag and not the size of p, so the text and the
                // background are set separately.
                grid.setcell(c, r, numfmt::gen(t.p[r][c], pPrecision, 2));
                grid.setbackground(c, r, t.holm[r][c] ? colors::AttributeBackground : colors::White);
                break;
            case PairDisplay::BonferroniP:
                grid.setp(c, r, t.bonfp[r][c], pPrecision);
                break;
            case PairDisplay::Statistic:
                grid.setcell(c, r, numfmt::gen(t.stat[r][c], statPrecision, 2));
                break;
            }
        }
    grid.endupdate();
}

void filltukeyp(platform::ResultGrid &grid, const TarrayDD &p)
{
    const int k = p.rows() - 1;
    grid.beginupdate();
    for (int r = 1; r <= k; ++r)
        for (int c = r + 1; c <= k; ++c)
            grid.setp(c, r, p[r][c], 4);
    grid.endupdate();
}

void filltukeygrid(platform::ResultGrid &grid, const TarrayDD &q, const TarrayDD &p)
{
    // The matrices carry an unused row 0, hence one less than their row count.
    const int k = q.rows() - 1;
    grid.beginupdate();
    for (int i = 1; i <= k; ++i)
        for (int j = i + 1; j <= k; ++j)
            grid.setcell(i, j, numfmt::gen(q[i][j], 4, 2));
    grid.endupdate();
    filltukeyp(grid, p);
}
