/*
 * Computes the two-way ANOVA from the count, mean and within sum of squares of each cell, and
 * Tukey's comparisons from the same result. twowayanova runs the steps in a fixed order:
 * countlevels finds the size of the design, bindices gives each row its column, accumulatecells
 * fills the cells, sumsofsquares and ftests turn them into ratios, and twowaymarkup writes the
 * text. The steps share one TwowayAnova whose sums start at zero and are added to, so it must be a
 * fresh object. A refusal sets error and leaves ok false. The Tukey functions read the means,
 * counts, msW and dfW of a finished result.
 */
#include "univariate/twowayanova.h"

#include "numlib/linsolve.h"
#include "univariate/pairwise.h"
#include "univariate/rowscolumns.h"
#include "univariate/testmarkup.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>

using testmarkup::ind;
using testmarkup::num;

namespace twowayanovaunit {

// Stands for the mean of an empty cell and for a fit that could not be solved; arithmetic on it
// gives NaN again.
constexpr double twowaynan = std::numeric_limits<double>::quiet_NaN();

bool nested(TwowayDesign design) { return design == TwowayDesign::NestedFixed || design == TwowayDesign::NestedRandom; }

// Each row's B index: the level of B, or in nested designs the subgroup's
// number within its level of A by first appearance. Empty with an error
// when the levels of A have unequal numbers of subgroups.
TarrayI bindices(const TwowayData &d, bool isnested, int r, TwowayAnova &t)
{
    const int N = int(d.x.size()) - 1;
    TarrayI index(size_t(N + 1), 0);
    if (!isnested) {
        for (int row = 1; row <= N; ++row)
            index[row] = d.b[row];
        return index;
    }
    // One map per level of A, from the level of B to its number within that level. If A1 holds B
    // levels 1 and 2 and A2 holds 3 and 4, then 3 becomes 1 and 4 becomes 2, and c drops from 4 to
    // 2.
    std::vector<std::map<int, int>> subgroups(size_t(r + 1));
    for (int row = 1; row <= N; ++row) {
        // Such a row must not create a subgroup. Its index stays 0, which accumulatecells does not
        // use because it skips the same rows.
        if (ismissing(d.x[row]))
            continue;
        auto &within = subgroups[size_t(d.a[row])];
        // The size is read before the insertion, so the first subgroup gets 1; a key already
        // present keeps its number.
        const auto [it, added] = within.emplace(d.b[row], int(within.size()) + 1);
        // Only the subgroups of the first level of A give names, so column j carries the name of
        // that level's j-th subgroup.
        if (added && d.a[row] == 1)
            t.bnames << d.bnames.value(d.b[row] - 1);
        index[row] = it->second;
    }
    // This also refuses a level of A whose rows all lack a value, as its map is empty.
    for (int i = 2; i <= r; ++i)
        if (subgroups[size_t(i)].size() != subgroups[1].size()) {
            t.error = QStringLiteral("Each level of %1 must have the same number of subgroups of %2").arg(d.aname, d.bname);
            return {};
        }
    t.c = int(subgroups[1].size());
    return index;
}

// The explained sum of squares of the additive model A + B (centred data),
// by least squares on the cell counts and sums: the r + c - 1 normal
// equations of the A effects and the B effects 2..c.
double additivefit(const TarrayDD &n, const TarrayDD &s, int r, int c)
{
    const int m = r + c - 1;
    TarrayDD xtx(m + 1, m + 1, 0);
    TarrayD xty(size_t(m + 1), 0);
    for (int i = 1; i <= r; ++i)
        for (int j = 1; j <= c; ++j) {
            xtx[i][i] += n[i][j];
            xty[i] += s[i][j];
            // B level 1 is the reference, contained in the A effects. An equation of its own would
            // make the system singular.
            if (j == 1)
                continue;
            // The B effects follow the r A effects: with r = 2 and c = 3, B2 is unknown 3 and B3
            // unknown 4, so m = 4.
            const int q = r + j - 1;
            xtx[i][q] += n[i][j];
            xtx[q][i] += n[i][j];
            xtx[q][q] += n[i][j];
            xty[q] += s[i][j];
        }
    // lusolve replaces the right-hand side by the solution, and xty is needed again below, so it
    // works on a copy.
    TarrayD theta = xty;
    if (!lusolve(xtx, m, theta))
        return twowaynan;
    double fit = 0;
    // At the least-squares solution the explained sum of squares equals the product of the effects
    // and the right-hand side.
    for (int q = 1; q <= m; ++q)
        fit += theta[q] * xty[q];
    return fit;
}

QString tableline(const QString &label, double ss, int df, double ms, double F, double p)
{
    return QStringLiteral("<b>") + testmarkup::name(label) + QStringLiteral(":</b>") + ind(100) + num(ss, 6) +
           ind(200) + QString::number(df) + ind(250) + num(ms, 6) + ind(350) + num(F, 4) + ind(450) + num(p, 4) +
           QStringLiteral("<br>");
}

QString twowaymarkup(const TwowayAnova &t, const TwowayData &d, TwowayDesign design)
{
    // Indexed by the design, so the order must stay that of TwowayDesign.
    static const char *titles[] = {"FIXED-EFFECTS TWO-WAY ANOVA", "RANDOM-EFFECTS TWO-WAY ANOVA",
                                   "FIXED-EFFECTS NESTED ANOVA", "RANDOM-EFFECTS NESTED ANOVA"};
    const bool isnested = nested(design);
    QString text = QStringLiteral("<b>%1</b><br><br>").arg(QLatin1String(titles[int(design)])) +
                   QStringLiteral("<b>") + ind(100) + QStringLiteral("Sum of sqrs") + ind(200) + QStringLiteral("df") +
                   ind(250) + QStringLiteral("Mean square") + ind(350) + QStringLiteral("<i>F</i>") + ind(450) +
                   QStringLiteral("<i>p</i> (same)</b><br>");
    text += tableline(d.aname, t.ssA, t.dfA, t.msA, t.FA, t.pA);
    text += tableline(isnested ? d.bname + QStringLiteral("(") + d.aname + QStringLiteral(")") : d.bname, t.ssB, t.dfB,
                      t.msB, t.FB, t.pB);
    // In a nested design A and B within A use up all the variation between cells, which leaves no
    // interaction to show.
    if (!isnested)
        text += tableline(QStringLiteral("Interaction"), t.ssAB, t.dfAB, t.msAB, t.FAB, t.pAB);
    text += QStringLiteral("<b>Within:</b>") + ind(100) + num(t.ssW, 6) + ind(200) + QString::number(t.dfW) + ind(250) +
            num(t.msW, 6) + QStringLiteral("<br><b>Total:</b>") + ind(100) + num(t.ssT, 6) + ind(200) +
            QString::number(t.dfT) + QStringLiteral("<br>");
    if (t.typeII)
        text += QStringLiteral("Unbalanced design: Type II sums of squares<br>");
    if (design != TwowayDesign::Random)
        return text;
    if (!t.hascomponents)
        return text + QStringLiteral("<br>Unbalanced design (unequal N), components of variance not available<br>");
    const auto component = [](const QString &name, double v) {
        return QStringLiteral("<b>Var(") + testmarkup::name(name) + QStringLiteral("):</b>") + ind(150) + num(v, 6) +
               QStringLiteral("<br>");
    };
    return text + QStringLiteral("<br><b>Components of variance:</b><br>") + component(d.aname, t.varA) +
           component(d.bname, t.varB) + component(d.aname + QStringLiteral(" x ") + d.bname, t.varAB) +
           component(QStringLiteral("error"), t.varE);
}

// The F ratios and p values of the design, and the random components.
void ftests(TwowayAnova &t, TwowayDesign design)
{
    t.FAB = t.msAB / t.msW;
    t.pAB = fupper(t.FAB, t.dfAB, t.dfW);
    double denA = t.msW, denB = t.msW;
    int dfdenA = t.dfW, dfdenB = t.dfW;
    // With random crossed factors the interaction variance is part of both factors' mean squares,
    // so both are tested against msAB. In a random nested design only A changes its denominator,
    // to the subgroups' msB; the fixed designs keep msW throughout.
    if (design == TwowayDesign::Random) {
        denA = denB = t.msAB;
        dfdenA = dfdenB = t.dfAB;
    } else if (design == TwowayDesign::NestedRandom) {
        denA = t.msB;
        dfdenA = t.dfB;
    }
    t.FA = t.msA / denA;
    t.pA = fupper(t.FA, t.dfA, dfdenA);
    t.FB = t.msB / denB;
    t.pB = fupper(t.FB, t.dfB, dfdenB);
    if (design == TwowayDesign::Random && t.balanced) {
        const double n = t.nij[1][1];
        t.hascomponents = true;
        // Solves the expected mean squares for the variances, which needs one common cell count n.
        // With msW = 2, msAB = 6, msA = 30, n = 4 and c = 3, varAB is 4 / 4 = 1 and varA is (30 -
        // 2 - 4) / 12 = 2. An estimate can be negative, as when msAB is below msW, and is kept so.
        t.varAB = (t.msAB - t.msW) / n;
        t.varA = (t.msA - t.msW - n * t.varAB) / (t.c * n);
        t.varB = (t.msB - t.msW - n * t.varAB) / (t.r * n);
        t.varE = t.msW;
    }
}

} // namespace twowayanovaunit

using namespace twowayanovaunit;

namespace twowayanovaunit {

// One pass over the rows: the counts, means and within sums of squares of
// the cells, then the level means, the within sum of squares, the balance
// and the empty-cell flags. Returns the grand sum.
double accumulatecells(const TwowayData &d, const TarrayI &bindex, TwowayAnova &t)
{
    const int r = t.r, c = t.c, N = int(d.x.size()) - 1;
    t.nij = TarrayDD(r + 1, c + 1, 0);
    t.meang = TarrayDD(r + 1, c + 1, 0);
    TarrayDD within(r + 1, c + 1, 0);
    for (int row = 1; row <= N; ++row) {
        if (ismissing(d.x[row]))
            continue;
        const int i = d.a[row], j = bindex[row];
        // Running mean and sum of squares: delta is taken from the old mean, the second factor
        // below from the new one, so the order of these lines matters. Values 2 and 4 give means 2
        // and 3 and a within sum of 0 + 2 * 1 = 2.
        const double n = ++t.nij[i][j], delta = d.x[row] - t.meang[i][j];
        t.meang[i][j] += delta / n;
        within[i][j] += delta * (d.x[row] - t.meang[i][j]);
    }
    t.meanA.assign(size_t(r + 1), 0);
    t.nA.assign(size_t(r + 1), 0);
    t.meanB.assign(size_t(c + 1), 0);
    t.nB.assign(size_t(c + 1), 0);
    double grand = 0;
    t.balanced = true;
    for (int i = 1; i <= r; ++i)
        for (int j = 1; j <= c; ++j) {
            const double n = t.nij[i][j];
            // Skipped after marking, so that the NaN does not reach the level means or the grand
            // sum.
            if (n == 0) {
                t.emptycell = true;
                t.meang[i][j] = twowaynan;
                continue;
            }
            t.balanced = t.balanced && n == t.nij[1][1];
            t.nA[i] += n;
            // Holds the sum of the level until the division below, so level means are weighted by
            // count: cells of 1 value with mean 10 and 3 values with mean 2 give 16 / 4 = 4, not
            // 6.
            t.meanA[i] += n * t.meang[i][j];
            t.nB[j] += n;
            t.meanB[j] += n * t.meang[i][j];
            grand += n * t.meang[i][j];
            t.ssW += within[i][j];
        }
    for (int i = 1; i <= r; ++i)
        t.meanA[i] /= t.nA[i];
    for (int j = 1; j <= c; ++j)
        t.meanB[j] /= t.nB[j];
    return grand;
}

// The sums of squares from the cells: marginal ones, or Type II in an
// unbalanced crossed design.
void sumsofsquares(TwowayAnova &t, bool isnested, double G)
{
    const int r = t.r, c = t.c;
    TarrayDD centred(r + 1, c + 1, 0); // cell sums about the grand mean
    for (int i = 1; i <= r; ++i)
        for (int j = 1; j <= c; ++j) {
            // Centring on the grand mean lets additivefit return a sum of squares about G,
            // comparable with ssA and ssB.
            centred[i][j] = t.nij[i][j] * (t.meang[i][j] - G);
            t.ssT += t.nij[i][j] * (t.meang[i][j] - G) * (t.meang[i][j] - G);
        }
    // Until here ssT is only the part between cells.
    t.ssT += t.ssW;
    for (int i = 1; i <= r; ++i)
        t.ssA += t.nA[i] * (t.meanA[i] - G) * (t.meanA[i] - G);
    if (isnested) {
        for (int i = 1; i <= r; ++i)
            for (int j = 1; j <= c; ++j)
                t.ssB += t.nij[i][j] * (t.meang[i][j] - t.meanA[i]) * (t.meang[i][j] - t.meanA[i]);
    } else {
        for (int j = 1; j <= c; ++j)
            t.ssB += t.nB[j] * (t.meanB[j] - G) * (t.meanB[j] - G);
    }
    // What the cells explain beyond the two factors. It holds for balanced and nested designs;
    // unequal counts replace it below.
    t.ssAB = (t.ssT - t.ssW) - t.ssA - t.ssB;
    if (isnested || t.balanced)
        return;
    // The marginal sums are the fits of A alone and of B alone, saved because ssA is overwritten
    // before ssB needs it. Each factor then gets what it adds to the other: a joint fit of 50 with
    // marginals 30 and 28 gives ssA = 22 and ssB = 20. These need not add up to the total with the
    // interaction.
    const double fitAB = additivefit(t.nij, centred, r, c), fitA = t.ssA, fitB = t.ssB;
    t.typeII = true;
    t.ssA = fitAB - fitB;
    t.ssB = fitAB - fitA;
    t.ssAB = (t.ssT - fitAB) - t.ssW;
}

// The levels of A and B among the rows with a value; false with an error
// for an unknown group value.
bool countlevels(const TwowayData &d, TwowayAnova &t)
{
    for (int row = 1; row < int(d.x.size()); ++row) {
        // Tested before the missing value, so an unknown group is refused even in a row that has
        // no value.
        if (d.a[row] == missinggroup || d.b[row] == missinggroup) {
            t.error = QStringLiteral("Group column can not contain unknown values");
            return false;
        }
        if (ismissing(d.x[row]))
            continue;
        ++t.M;
        // Level numbers run from 1, so the highest one seen serves as the number of levels.
        t.r = std::max(t.r, d.a[row]);
        t.c = std::max(t.c, d.b[row]);
    }
    return true;
}

} // namespace twowayanovaunit

TwowayAnova twowayanova(const TwowayData &d, TwowayDesign design)
{
    TwowayAnova t;
    if (!countlevels(d, t))
        return t;
    const bool isnested = nested(design);
    if (!isnested)
        t.bnames = d.bnames;
    const TarrayI bindex = bindices(d, isnested, t.r, t);
    if (!t.error.isEmpty())
        return t;
    // Has to wait for bindices, which in a nested design replaces c by the number of subgroups per
    // level.
    if (t.r < 2 || t.c < 2) {
        t.error = isnested ? QStringLiteral("Need at least two levels of %1 and two subgroups of %2 in each").arg(d.aname, d.bname)
                           : QStringLiteral("Each factor must have at least two levels");
        return t;
    }
    const double grand = accumulatecells(d, bindex, t);
    // Leaves before the sums of squares, which the NaN mean would spoil. The degrees of freedom
    // and mean squares stay 0 in such a result.
    if (t.emptycell && !isnested) {
        t.ok = true; // shown, with the text "FAIL"
        t.markup = QStringLiteral("FAIL");
        return t;
    }
    sumsofsquares(t, isnested, grand / t.M);
    const int r = t.r, c = t.c;
    t.dfT = t.M - 1;
    t.dfW = t.M - r * c;
    t.dfA = r - 1;
    // Nested subgroups lose one degree of freedom in each level of A. With r = 3, c = 2 and M =
    // 18, a nested design has 2 + 3 + 12 = 17 and a crossed one 2 + 1 + 2 + 12 = 17, both equal to
    // dfT.
    t.dfB = isnested ? r * (c - 1) : c - 1;
    t.dfAB = (r - 1) * (c - 1);
    if (t.dfW <= 0) {
        t.error = QStringLiteral("Need more than one value for each level combination (use 2-way ANOVA without replication)");
        return t;
    }
    t.msA = t.ssA / t.dfA;
    t.msB = t.ssB / t.dfB;
    t.msAB = t.ssAB / t.dfAB;
    t.msW = t.ssW / t.dfW;
    // Happens when the values within each cell are all equal; the F ratios would divide by zero.
    if (t.msW == 0) {
        t.error = QStringLiteral("Zero variance - ANOVA failed");
        return t;
    }
    t.ok = true;
    ftests(t, design);
    t.markup = twowaymarkup(t, d, design);
    return t;
}

// Lists each pair once, the second cell coming after the first in row order: within a row l starts
// at j + 1, in later rows only l == j passes. A 2 x 3 design gives 6 pairs within rows and 3
// within columns.
std::vector<CellPair> unconfoundedpairs(int r, int c)
{
    std::vector<CellPair> pairs;
    for (int i = 1; i <= r; ++i)
        for (int j = 1; j <= c; ++j)
            for (int k = i; k <= r; ++k)
                for (int l = (k == i ? j + 1 : 1); l <= c; ++l)
                    if (k == i || l == j)
                        pairs.push_back({i, j, k, l});
    return pairs;
}

int interactionmeans(int r, int c)
{
    static const int table[6][6] = {{3, 5, 6, 8, 9, 10},  {0, 7, 8, 10, 12, 13}, {0, 0, 10, 12, 14, 16},
                                    {0, 0, 0, 15, 17, 19}, {0, 0, 0, 0, 19, 22},  {0, 0, 0, 0, 0, 25}};
    // The table is indexed by the smaller and the larger dimension, each less 2, so r and c can be
    // swapped and the zeros are not reached: 3 x 4 reads row 1, column 2, which is 8. Sizes
    // outside 2 to 7 count all r * c cells.
    const int s = std::min(r, c), u = std::max(r, c);
    if (s < 2 || u > 7)
        return r * c;
    return table[s - 2][u - 2];
}

std::vector<CellComparison> twowaycelltukey(const TwowayAnova &t)
{
    std::vector<CellComparison> out;
    const int m = interactionmeans(t.r, t.c);
    for (const CellPair &q : unconfoundedpairs(t.r, t.c)) {
        // The geometric mean stands in for a common cell count: counts 4 and 9 act as 6, equal
        // counts as themselves.
        const double Q = tukeyq(t.meang[q.i][q.j], t.meang[q.k][q.l], t.msW, std::sqrt(t.nij[q.i][q.j] * t.nij[q.k][q.l]));
        out.push_back({q, Q, tukeyp(Q, m, t.dfW)});
    }
    return out;
}

void twowayleveltukey(const TwowayAnova &t, bool factorB, TarrayDD &Q, TarrayDD &p)
{
    const int k = factorB ? t.c : t.r;
    const TarrayD &mean = factorB ? t.meanB : t.meanA, &n = factorB ? t.nB : t.nA;
    Q = TarrayDD(k + 1, k + 1, 0);
    p = TarrayDD(k + 1, k + 1, 0);
    for (int i = 1; i <= k; ++i)
        for (int j = i + 1; j <= k; ++j) {
            // Each pair is computed once and mirrored; the diagonal stays 0. The number of means
            // is k, the levels of this factor alone.
            Q[i][j] = Q[j][i] = tukeyq(mean[i], mean[j], t.msW, std::sqrt(n[i] * n[j]));
            p[i][j] = p[j][i] = tukeyp(Q[i][j], k, t.dfW);
        }
}
