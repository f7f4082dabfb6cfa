#include "multivariate/twowaypermanova.h"

#include "multivariate/permanova.h"
#include "numlib/permutation.h"
#include "numlib/svd.h"
#include "platform/backgroundtask.h"

#include <array>
#include <atomic>
#include <cmath>
#include <functional>

namespace twowaypermanovasums {

// The non-empty cells of the design (0-based) and the hat matrices of the
// four models on them: A, B, the cells (A * B) and the additive A + B.
struct CellDesign {
    int cells = 0;
    std::vector<int> levelA, levelB, size; // per cell
    TarrayDD qA, qB, qAB, qadd;            // cells x cells, from 0
    int rankadd = 0;                       // rank of 1 + A + B
    bool balanced = true;
};

// The hat matrix Z (Z'NZ)+ Z' on the cells of the design with p columns z(c, q).
TarrayDD cellhat(const CellDesign &cd, int p, const std::function<double(int c, int q)> &z, int &rank)
{
    TarrayDD znz(p + 1, p + 1);
    for (int c = 0; c < cd.cells; ++c)
        for (int q = 1; q <= p; ++q)
            for (int r = 1; r <= p; ++r)
                znz[q][r] += cd.size[c] * z(c, q) * z(c, r);
    TarrayDD inverse;
    rank = 0;
    pseudoinverse(znz, p, inverse, rank);
    TarrayDD hat(cd.cells, cd.cells);
    if (inverse.empty())
        return hat;
    for (int c = 0; c < cd.cells; ++c)
        for (int e = 0; e < cd.cells; ++e) {
            double s = 0;
            for (int q = 1; q <= p; ++q)
                for (int r = 1; r <= p; ++r)
                    s += z(c, q) * inverse[q][r] * z(e, r);
            hat[c][e] = s;
        }
    return hat;
}

// The cells of the rows (codes 0..cells-1 into codes) and their design.
CellDesign celldesign(const TwowayPermanovaInput &in, std::vector<int> &codes)
{
    CellDesign cd;
    std::vector<int> index(size_t(in.nA) * in.nB, -1);
    codes.clear();
    for (size_t i = 0; i < in.a.size(); ++i) {
        int &c = index[size_t(in.a[i] - 1) * in.nB + in.b[i] - 1];
        if (c < 0) {
            c = cd.cells++;
            cd.levelA.push_back(in.a[i]);
            cd.levelB.push_back(in.b[i]);
            cd.size.push_back(0);
        }
        ++cd.size[c];
        codes.push_back(c);
    }
    std::vector<int> nA(in.nA + 1, 0), nB(in.nB + 1, 0);
    for (size_t i = 0; i < in.a.size(); ++i) {
        ++nA[in.a[i]];
        ++nB[in.b[i]];
    }
    cd.balanced = cd.cells == in.nA * in.nB;
    for (int c = 0; c < cd.cells; ++c)
        cd.balanced = cd.balanced && cd.size[c] == cd.size[0];
    cd.qA = TarrayDD(cd.cells, cd.cells);
    cd.qB = TarrayDD(cd.cells, cd.cells);
    cd.qAB = TarrayDD(cd.cells, cd.cells);
    for (int c = 0; c < cd.cells; ++c) {
        for (int e = 0; e < cd.cells; ++e) {
            cd.qA[c][e] = cd.levelA[c] == cd.levelA[e] ? 1.0 / nA[cd.levelA[c]] : 0.0;
            cd.qB[c][e] = cd.levelB[c] == cd.levelB[e] ? 1.0 / nB[cd.levelB[c]] : 0.0;
        }
        cd.qAB[c][c] = 1.0 / cd.size[c];
    }
    // 1 + A + B: the intercept, then indicators of A's levels 2.. and B's levels 2..
    cd.qadd = cellhat(cd, in.nA + in.nB - 1, [&](int c, int q) -> double {
        if (q == 1)
            return 1;
        if (q <= in.nA)
            return cd.levelA[c] == q ? 1 : 0;
        return cd.levelB[c] == q - in.nA + 1 ? 1 : 0;
    }, cd.rankadd);
    return cd;
}

// The block sums L of the labelling codes[0..n-1] into L (cells x cells,
// from 0); acc is a work vector of cells entries.
void cellblocksums(const SquaredTriangle &t, const int *codes, int cells, std::vector<double> &L,
                   std::vector<double> &acc)
{
    L.assign(size_t(cells) * cells, 0.0);
    const double *row = t.d2.data();
    for (int i = 1; i < t.n; ++i) {
        acc.assign(cells, 0.0);
        for (int j = 0; j < i; ++j)
            acc[codes[j]] += row[j];
        double *target = L.data() + size_t(codes[i]) * cells;
        for (int c = 0; c < cells; ++c)
            target[c] += acc[c];
        row += i;
    }
}

double hatsum(const TarrayDD &q, const std::vector<double> &L, int cells)
{
    double s = 0;
    for (int c = 0; c < cells; ++c)
        for (int e = 0; e < cells; ++e)
            s += q[c][e] * L[size_t(c) * cells + e];
    return s;
}

struct TwowaySums {
    double A = 0, B = 0, interaction = 0, residual = 0;
};

TwowaySums twowaysums(const CellDesign &cd, double sst, const std::vector<double> &L)
{
    const double wA = hatsum(cd.qA, L, cd.cells);
    TwowaySums s;
    s.A = sst - wA;
    s.residual = hatsum(cd.qAB, L, cd.cells);
    if (cd.balanced) {
        s.B = sst - hatsum(cd.qB, L, cd.cells);
        s.interaction = sst - s.A - s.B - s.residual;
    } else {
        const double wadd = hatsum(cd.qadd, L, cd.cells);
        s.B = wA - wadd;
        s.interaction = wadd - s.residual;
    }
    return s;
}

double meansquare(double ss, int df) { return df > 0 ? ss / df : NaN; }

// The residual mean square of the cells codes[0..n-1]: 0 when every cell's
// rows are alike within the distances' rounding (labelsalike; most: the
// residual sum with each of them at that rounding).
double residualmeansquare(const SquaredTriangle &t, const int *codes, double residual, int df, double most)
{
    return labelsalike(t, codes, residual, most) ? 0.0 : meansquare(residual, df);
}

// The F of A, B and the interaction.
std::array<double, 3> twowayF(const TwowaySums &s, double msres, const TwowayPermanova &r)
{
    return {pseudof(meansquare(s.A, r.A.df), msres), pseudof(meansquare(s.B, r.B.df), msres),
            pseudof(meansquare(s.interaction, r.interaction.df), msres)};
}

// The terms' sums of the observed cells with those 0 within the rounding
// of the distances set to 0: the coefficient of a pair's squared distance
// in each is 1 / n (from the total) less the hat matrices' entries of its
// two cells.
TwowaySums settledsums(const SquaredTriangle &t, const CellDesign &cd, const std::vector<int> &codes, TwowaySums s)
{
    const auto settled = [&](double &sum, const std::function<double(int c, int e)> &coefficient) {
        const double rounding =
            sumrounding(t, [&](int i, int j) { return coefficient(codes[size_t(i - 1)], codes[size_t(j - 1)]); });
        if (std::fabs(sum) <= rounding)
            sum = 0;
    };
    const double total = 1.0 / t.n;
    settled(s.A, [&](int c, int e) { return total - cd.qA[c][e]; });
    if (cd.balanced) {
        settled(s.B, [&](int c, int e) { return total - cd.qB[c][e]; });
        settled(s.interaction,
                [&](int c, int e) { return cd.qA[c][e] + cd.qB[c][e] - cd.qAB[c][e] - total; });
    } else {
        settled(s.B, [&](int c, int e) { return cd.qA[c][e] - cd.qadd[c][e]; });
        settled(s.interaction, [&](int c, int e) { return cd.qAB[c][e] - cd.qadd[c][e]; });
    }
    return s;
}

void setterm(PermanovaTerm &term, double ss, int df, double F)
{
    term.ss = ss;
    term.df = df;
    term.ms = meansquare(ss, df);
    term.F = F;
}

} // namespace twowaypermanovasums

using namespace twowaypermanovasums;

TwowayPermanova twowaypermanova(const TwowayPermanovaInput &in)
{
    TwowayPermanova r;
    r.permutations = in.permutations;
    SquaredTriangle t;
    if (!squareddistances(in.d, t)) {
        r.distancefailed = true;
        return r;
    }
    std::vector<int> codes;
    const CellDesign cd = celldesign(in, codes);
    const int M = t.n;
    r.balanced = cd.balanced;
    r.sst = t.total / M;
    r.dft = M - 1;
    if (cd.balanced) {
        r.A.df = in.nA - 1;
        r.B.df = in.nB - 1;
        r.interaction.df = (in.nA - 1) * (in.nB - 1);
        r.residual.df = M - in.nA * in.nB;
    } else {
        r.A.df = in.nA - 1;
        r.B.df = cd.rankadd - in.nA;
        r.interaction.df = cd.cells - cd.rankadd;
        r.residual.df = M - cd.cells;
    }
    // Every distance 0 within rounding: nothing to partition.
    const std::vector<int> one(size_t(M), 0);
    if (labelsalike(t, one.data(), r.sst, (M - 1) / 2.0 * t.zero * t.zero)) {
        r.zerototal = true;
        return r;
    }
    // The residual sum with each within-cell distance at t.zero: its pairs
    // over their cell's size.
    double residualmost = 0;
    for (int c = 0; c < cd.cells; ++c)
        residualmost += (cd.size[size_t(c)] - 1) / 2.0 * t.zero * t.zero;
    std::vector<double> L, acc;
    cellblocksums(t, codes.data(), cd.cells, L, acc);
    const TwowaySums observed = settledsums(t, cd, codes, twowaysums(cd, r.sst, L));
    const double msres = residualmeansquare(t, codes.data(), observed.residual, r.residual.df, residualmost);
    const std::array<double, 3> F = twowayF(observed, msres, r);
    setterm(r.A, observed.A, r.A.df, F[0]);
    setterm(r.B, observed.B, r.B.df, F[1]);
    setterm(r.interaction, observed.interaction, r.interaction.df, F[2]);
    setterm(r.residual, msres == 0 ? 0.0 : observed.residual, r.residual.df, NaN);

    // The size of each F's rounding: a term's sum is a difference of sums as large as sst.
    const std::array<double, 3> scale = {pseudof(meansquare(r.sst, r.A.df), msres),
                                         pseudof(meansquare(r.sst, r.B.df), msres),
                                         pseudof(meansquare(r.sst, r.interaction.df), msres)};
    // The F of labels on squared distances.
    const auto labelsF = [&](const SquaredTriangle &d, const int *g, std::vector<double> &roundL,
                             std::vector<double> &roundacc) {
        cellblocksums(d, g, cd.cells, roundL, roundacc);
        const TwowaySums sums = twowaysums(cd, d.total / M, roundL);
        return twowayF(sums, residualmeansquare(d, g, sums.residual, r.residual.df, residualmost), r);
    };
    // What the distances' rounding moves each F by.
    std::array<double, 3> carried{};
    for (int k = 0; k < 3; ++k)
        carried[size_t(k)] = 2 * carriedrounding(in.d, [&](const SquaredTriangle &moved) {
                                 std::vector<double> movedL, movedacc;
                                 return labelsF(moved, codes.data(), movedL, movedacc)[size_t(k)];
                             });
    const int P = in.permutations;
    std::array<std::atomic<int64_t>, 3> reached{};
    PermutationRounds how;
    // Whole rows move (both labels together); the shuffle stops at 3, not 2,
    // as this test has always drawn it.
    how.advance = [](std::vector<int> &g) { fisheryates(g, 3); };
    how.evaluate = [&](int64_t, const int *g) {
        thread_local std::vector<double> roundL, roundacc;
        const std::array<double, 3> Fp = labelsF(t, g, roundL, roundacc);
        for (int k = 0; k < 3; ++k)
            if (freaches(Fp[k], F[k], scale[k], carried[size_t(k)]))
                ++reached[k];
    };
    how.cost = double(t.d2.size());
    how.between = [P](int64_t done) {
        platform::BackgroundTask::progress(int(done * 100 / P));
        return !platform::BackgroundTask::cancelled();
    };
    r.complete = runpermutations(P, codes, how);
    PermanovaTerm *terms[3] = {&r.A, &r.B, &r.interaction};
    for (int k = 0; k < 3; ++k)
        terms[k]->p = std::isnan(F[k]) ? NaN : permutationp(reached[k], P);
    return r;
}
