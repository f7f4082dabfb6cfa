/*
 * Fits a line, with or without intercept, by least trimmed squares: it seeks the line whose h
 * smallest squared residuals have the least sum, so that outlying rows do not pull it. drawltsplan
 * standardises the data and makes all the random choices, storing small subsets of rows in a plan.
 * evaluateltsplan then uses no random numbers: it starts from the exact fit of each subset,
 * improves it by concentration steps in an Evaluator, keeps the best in a KeptList and converts
 * the winner back to the data's units. Arrays count from 1 unless a comment says otherwise.
 */
#include "linear/lts.h"

#include "numlib/descriptive.h"
#include "numlib/random.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

// ---- Subsets, selection and univariate LTS ----

void rdraw(TarrayII &a, int n, int ntot, const TarrayI &mini, int ngroup, RuntimeRandom &generator)
{
    // Draws ntot different rows from 1..n, mini[k] of them for group k. a[1] receives the rows in
    // ascending order and a[2] their groups; ntot must be the sum of mini.
    a = TarrayII(3, ntot + 1);
    int d = 0;
    for (int k = 1; k <= ngroup; ++k)
        for (int draw = 1; draw <= mini[k]; ++draw) {
            // r: a rank among the rows not drawn yet; the list stays ascending.
            const int r = int(generator.uniform() * (n - d)) + 1;
            ++d;
            // This is the row when all rows drawn before lie below it. Otherwise the loop finds
            // the first entry above r + i - 1 and inserts there. With 2 and 4 drawn, rank 2 means
            // row 3: entry 2 is not above 2, but entry 4 is above 3, so the list becomes 2, 3, 4.
            a[1][d] = r + d - 1;
            a[2][d] = k;
            for (int i = 1; i < d; ++i)
                if (a[1][i] > r + i - 1) {
                    for (int j = d; j > i; --j) {
                        a[1][j] = a[1][j - 1];
                        a[2][j] = a[2][j - 1];
                    }
                    a[1][i] = r + i - 1;
                    a[2][i] = k;
                    break;
                }
        }
}

// Draws nsel different numbers from 1..n into index, in the order drawn, repeating a draw that is
// already present. nsel must not exceed n, or the loop cannot end.
void rangen(int n, int nsel, TarrayI &index, RuntimeRandom &generator)
{
    for (int i = 1; i <= nsel; ++i) {
        int r;
        do
            r = int(generator.uniform() * n) + 1;
        while (std::find(index.begin() + 1, index.begin() + i, r) != index.begin() + i);
        index[i] = r;
    }
}

// Steps index to the next combination of nsel numbers from 1..n in lexicographic order. With n 5,
// the pair 1, 5 becomes 1, 6, which is over the limit, so the first number rises and the second
// restarts after it: 2, 3. The end is not reported; the caller must count the steps with ncomb.
void genpn(int n, int nsel, TarrayI &index)
{
    ++index[nsel];
    int k = nsel;
    while (k != 1 && index[k] > n - (nsel - k)) {
        --k;
        ++index[k];
        for (int j = k + 1; j <= nsel; ++j)
            index[j] = index[j - 1] + 1;
    }
}

// The number of ways to choose k out of n. The quotients need not be exact in floating point,
// hence the rounding at the end: k 2 and n 50 give 25 * 49 = 1225.
int ncomb(int k, int n)
{
    double product = 1;
    for (int i = 1; i <= k; ++i)
        product *= double(n - i + 1) / double(k - i + 1);
    return int(product + 0.5);
}

// Quickselect: returns the k-th smallest of aw[1..ncas] and reorders aw so that its first k
// entries are the k smallest, in no particular order. index follows every swap, so index[i] tells
// where aw[i] stood before the call; the Evaluator relies on both.
double findq(TarrayD &aw, int ncas, int k, TarrayI &index)
{
    for (int j = 1; j <= ncas; ++j)
        index[j] = j;
    int l = 1, r = ncas;
    while (l < r) {
        const double x = aw[k];
        int i = l, j = r;
        while (i <= j) {
            while (aw[i] < x)
                ++i;
            while (x < aw[j])
                --j;
            if (i <= j) {
                std::swap(aw[i], aw[j]);
                std::swap(index[i], index[j]);
                ++i;
                --j;
            }
        }
        // Keeps the side that holds position k. If k lies between j and i, both bounds move, l
        // passes r and the search ends.
        if (j < k)
            l = i;
        if (k < i)
            r = j;
    }
    return aw[k];
}

// The median of aa[1..n], which is left reordered. For an even n the two middle values are
// averaged; the second selection may work on the array the first one rearranged, since order does
// not matter to it.
double amdan(TarrayD &aa, int n)
{
    TarrayI index(n + 1);
    if (n % 2 == 1)
        return findq(aa, n, n / 2 + 1, index);
    const double lower = findq(aa, n, n / 2, index);
    return (lower + findq(aa, n, n / 2 + 1, index)) / 2;
}

// The univariate LTS location: the mean of the jqu neighbouring values with the least sum of
// squares about their mean. w counts from 0 and must be ascending, as the best subset is then a
// contiguous window. len returns the start, counted from 1, of the first window with the least
// spread.
double mcduni(const double *w, int ncas, int jqu, int &len)
{
    const double h = jqu;
    double sum = 0, squares = 0;
    for (int i = 0; i < jqu; ++i) {
        sum += w[i];
        squares += w[i] * w[i];
    }
    double q = squares - sum * sum / h, qmin = q;
    // The sums of the windows tied at the least spread, in window order.
    std::vector<double> tied{sum};
    len = 1;
    for (int j = 2; j <= ncas - jqu + 1; ++j) {
        const double leaving = w[j - 2], entering = w[j + jqu - 2];
        const double previous = sum;
        sum += entering - leaving;
        // Updates the sum of squares about the mean without a new pass: for 1, 2, 3 and windows of
        // two, q starts at 5 - 4.5 = 0.5 and becomes 0.5 - 1 + 9 - 12.5 + 4.5 = 0.5, a tie.
        q = q - leaving * leaving + entering * entering - sum * sum / h + previous * previous / h;
        if (q < qmin) {
            qmin = q;
            tied.assign(1, sum);
            len = j;
        } else if (q == qmin) {
            tied.push_back(sum);
        }
    }
    // The middle one of the tied windows, or the lower middle of an even number: in the tie above
    // the sums are 3 and 5, and the result is 3 / 2 = 1.5.
    return tied[(tied.size() + 1) / 2 - 1] / h;
}

// ---- Standardisation and small solvers ----

namespace ltsfit {

// Centre and scale of one column of robust standardisation; false when no
// scale exceeds the rounding of the column's values at its largest
// magnitude, in whatever units and at whatever offset they come.
bool columnscale(TarrayD &values, int n, bool centred, double &centre, double &scale)
{
    // Without centring the deviations are taken from zero, which keeps a line through the origin
    // through it. On return values holds reordered absolute deviations, so the caller passes a
    // copy of its column.
    centre = 0;
    if (centred) {
        TarrayD copy = values;
        centre = amdan(copy, n);
    }
    double total = 0, magnitude = 0;
    for (int j = 1; j <= n; ++j) {
        magnitude = std::max(magnitude, std::fabs(values[j]));
        values[j] = std::fabs(values[j] - centre);
        total += values[j];
    }
    scale = 1.4826 * amdan(values, n);
    // The median deviation is zero as soon as more than half the values coincide, so the mean
    // deviation steps in. For 0, 0, 0, 0, 5 the median deviation is 0 but the mean is 1, giving a
    // scale of 1.2533.
    if (spreadwithinrounding(scale, magnitude))
        scale = 1.2533 * total / n;
    return !spreadwithinrounding(scale, magnitude);
}

} // namespace ltsfit

// Standardises the columns of x in place and records each centre and scale for rtran. On false,
// columns before the refused one have already been changed, so x must not be used further.
bool statis(TarrayDD &x, TarrayD &xmed, TarrayD &xmad, bool intercept, int nvad, int n)
{
    xmed.assign(nvad + 1, 0.0);
    xmad.assign(nvad + 1, 1.0);
    TarrayD column(n + 1);
    for (int i = 1; i <= nvad; ++i) {
        // With an intercept this is the column of ones. It has no spread to divide by and keeps
        // centre 0 and scale 1.
        if (intercept && i == nvad - 1)
            continue;
        for (int j = 1; j <= n; ++j)
            column[j] = x[j][i];
        if (!ltsfit::columnscale(column, n, intercept, xmed[i], xmad[i]))
            return false;
        for (int j = 1; j <= n; ++j)
            x[j][i] = (x[j][i] - xmed[i]) / xmad[i];
    }
    return true;
}

// Converts standardised coefficients back to the data's units, in place. nvar counts the intercept
// as well, and the response's centre and scale are at nvar + 1.
void rtran(int nvar, bool jcst, const TarrayD &xmed, const TarrayD &xmad, TarrayD &aa)
{
    const int nvad = nvar + 1;
    if (nvar <= 1) {
        aa[1] = aa[1] * xmad[nvad] / xmad[1];
        return;
    }
    const int nfac = nvar - 1;
    for (int j = 1; j <= nfac; ++j)
        aa[j] = aa[j] * xmad[nvad] / xmad[j];
    // The slopes must be rescaled before this point, as the shift uses them. With x centre 10 and
    // scale 2, y centre 3 and scale 4, slope 0.5 and intercept 0 become slope 1 and intercept 0 -
    // 10 + 3 = -7.
    if (jcst) {
        double shift = 0;
        for (int j = 1; j <= nfac; ++j)
            shift += aa[j] * xmed[j];
        aa[nvar] = aa[nvar] * xmad[nvad] - shift + xmed[nvad];
    } else {
        aa[nvar] = aa[nvar] * xmad[nvad] / xmad[nvar];
    }
}

// Solves a linear system by elimination with row exchange, the right-hand side standing after the
// na matrix columns. For the single one exactfit passes, the solution ends up in column 1. am is
// overwritten, also when false is returned.
bool equat(TarrayDD &am, int na, int nb)
{
    const int columns = na + nb;
    for (int j = 1; j <= na; ++j) {
        int pivotrow = j;
        for (int i = j + 1; i <= na; ++i)
            if (std::fabs(am[i][j]) > std::fabs(am[pivotrow][j]))
                pivotrow = i;
        // An absolute limit, which presumes entries of ordinary size; exactfit supplies
        // standardised values and ones.
        if (std::fabs(am[pivotrow][j]) <= 1e-8)
            return false;
        for (int c = 1; c <= columns; ++c)
            std::swap(am[j][c], am[pivotrow][c]);
        for (int i = j + 1; i <= na; ++i) {
            const double factor = am[i][j] / am[j][j];
            am[i][j] = factor;
            for (int c = j + 1; c <= columns; ++c)
                am[i][c] -= factor * am[j][c];
        }
    }
    for (int b = 1; b <= nb; ++b) {
        TarrayD solution(na + 1);
        // Back substitution from the last row up: each unknown needs those after it. The factors
        // stored below the diagonal are not read.
        for (int i = na; i >= 1; --i) {
            double s = am[i][na + b];
            for (int c = i + 1; c <= na; ++c)
                s -= am[i][c] * solution[c];
            solution[i] = s / am[i][i];
        }
        for (int i = 1; i <= na; ++i)
            am[i][b] = solution[i];
    }
    return true;
}

// Gauss-Jordan in place: the first na columns become the inverse and the nb columns after them the
// solutions. On false the matrix is left partly reduced.
bool matnv(TarrayDD &an, int na, int nb)
{
    const int columns = na + nb;
    // A pivot that is rounding beside the matrix's largest entry is the zero
    // pivot of a singular matrix of decimals.
    double largest = 0;
    for (int i = 1; i <= na; ++i)
        for (int c = 1; c <= na; ++c)
            largest = std::max(largest, std::fabs(an[i][c]));
    TarrayI jmiss(na + 1);
    for (int l = 1; l <= na; ++l) {
        int pivotrow = l;
        for (int i = l + 1; i <= na; ++i)
            if (std::fabs(an[i][l]) > std::fabs(an[pivotrow][l]))
                pivotrow = i;
        jmiss[l] = pivotrow;
        if (negligible(an[pivotrow][l], largest, 4 * na * DBL_EPSILON))
            return false;
        for (int c = 1; c <= columns; ++c)
            std::swap(an[l][c], an[pivotrow][c]);
        const double pivot = an[l][l];
        // Column l turns into negated multipliers first, so that the loop below can eliminate by
        // adding.
        for (int i = 1; i <= na; ++i)
            an[i][l] = -an[i][l] / pivot;
        an[l][l] = 1 / pivot;
        for (int m = 1; m <= columns; ++m) {
            if (m == l)
                continue;
            // Taken before row l is divided by the pivot, as the other rows need the undivided
            // value.
            const double a = an[l][m];
            for (int i = 1; i <= na; ++i)
                if (i != l)
                    an[i][m] += a * an[i][l];
            an[l][m] = a / pivot;
        }
    }
    // Exchanged rows of the matrix are exchanged columns of its inverse, undone last to first. The
    // solutions need no such step.
    for (int l = na; l >= 1; --l)
        if (jmiss[l] != l)
            for (int i = 1; i <= na; ++i)
                std::swap(an[i][jmiss[l]], an[i][l]);
    return true;
}

// Ordinary least squares on rows 1..nnn through the normal equations, with the response in column
// k + 1. A constant must be one of the k columns; none is added here.
void lsreg(const TarrayDD &x, int k, int nnn, TarrayD &f)
{
    TarrayDD h(k + 1, k + 2, 0.0);
    for (int j = 1; j <= nnn; ++j) {
        const double response = x[j][k + 1];
        for (int a = 1; a <= k; ++a) {
            for (int b = 1; b <= a; ++b)
                h[a][b] += x[j][a] * x[j][b];
            h[a][k + 1] += x[j][a] * response;
        }
    }
    // The sums were formed for the lower triangle alone; matnv needs the full matrix.
    for (int a = 1; a <= k; ++a)
        for (int b = a + 1; b <= k; ++b)
            h[a][b] = h[b][a];
    matnv(h, k, 1);
    f.assign(k + 1, 0.0);
    for (int a = 1; a <= k; ++a)
        f[a] = h[a][k + 1];
}

// ---- The search ----

const char *ltsrowsmessage(bool zeroInter)
{
    // These limits match the test in drawltsplan, n <= 2p: with one coefficient 2 rows are too
    // few, with two coefficients 4.
    return zeroInter ? "The number of rows must be at least 3" : "The number of rows must be at least 5";
}

namespace ltsfit {

constexpr int keptSlots = 10;
constexpr int searchSubsets = 500;
constexpr int subsampleSize = 300;
constexpr int searchCsteps = 2, finalCsteps = 100;
constexpr double emptyObjective = 1e26;

// The exact fit through the p rows of a subset, standardised coefficients in
// c[1..p]; false when the subset is singular.
bool exactfit(const LtsPlan &plan, const std::vector<int> &rows, TarrayD &c)
{
    const TarrayDD &d = plan.data;
    c.assign(plan.p + 1, 0.0);
    // One row fixes a line through the origin. A row with x 0 gives slope 0 and counts as usable,
    // not as singular.
    if (!plan.intercept) {
        const double x = d[rows[0]][1];
        c[1] = x == 0 ? 0 : d[rows[0]][2] / x;
        return true;
    }
    TarrayDD am(3, 4);
    for (int r = 1; r <= 2; ++r) {
        am[r][1] = d[rows[r - 1]][1];
        am[r][2] = 1;
        am[r][3] = d[rows[r - 1]][3];
    }
    // Two rows with the same x leave a second pivot of zero, so they are reported as singular.
    if (!equat(am, 2, 1))
        return false;
    c[1] = am[1][1];
    c[2] = am[2][1];
    return true;
}

// The sizes of the disjoint subsamples of n >= 600 rows.
TarrayI subsamplesizes(int n)
{
    // From 1500 rows on, five subsamples of 300 are used and other rows wait for the final stage.
    // Below that every row belongs to a subsample: 1199 rows give 399, 400 and 400. Entry 0 is a
    // placeholder.
    if (n >= 1500)
        return {0, subsampleSize, subsampleSize, subsampleSize, subsampleSize, subsampleSize};
    const int g = n < 900 ? 2 : n < 1200 ? 3 : 4;
    TarrayI mini(g + 1, n / g);
    mini[0] = 0;
    const int rest = n % g;
    if (g == 2)
        mini[2] += rest;
    else
        for (int k = 2; k <= g; ++k)
            mini[k] += rest >= k - 1 ? 1 : 0;
    return mini;
}

// Kept candidates, ascending by objective.
struct KeptList {
    double objective[keptSlots];
    TarrayD coef[keptSlots];
    bool filled[keptSlots] = {};
    KeptList() { std::fill(objective, objective + keptSlots, emptyObjective); }

    // Inserts a candidate at its place and drops the last one when the list is full. A candidate
    // that is worse than all ten kept is ignored.
    void offer(double obj, const TarrayD &c)
    {
        int at = 0;
        while (at < keptSlots && objective[at] < obj)
            ++at;
        if (at == keptSlots)
            return;
        // Different subsets often lead to the same line. It is skipped if every entry tied with it
        // has exactly its coefficients, so copies do not crowd out other candidates.
        if (objective[at] == obj) {
            bool same = true;
            for (int i = at; i < keptSlots && objective[i] == obj; ++i)
                same = same && filled[i] && coef[i] == c;
            if (same)
                return;
        }
        for (int i = keptSlots - 1; i > at; --i) {
            objective[i] = objective[i - 1];
            coef[i] = coef[i - 1];
            filled[i] = filled[i - 1];
        }
        objective[at] = obj;
        coef[at] = c;
        filled[at] = true;
    }
};

// Concentration steps on one current set of rows with its coverage.
class Evaluator {
public:
    explicit Evaluator(const LtsPlan &plan) : plan_(plan) {}

    // Must be called before candidate. rows are data row numbers, coverage is how many of them the
    // fit uses and may not exceed their number, and windowed allows the shorter location search.
    void setstage(std::vector<int> rows, int coverage, bool windowed)
    {
        set_ = std::move(rows);
        m_ = int(set_.size());
        hh_ = coverage;
        windowed_ = windowed;
        r_.assign(m_ + 1, 0.0);
        sorted_.assign(m_ + 1, 0.0);
        aw_.assign(m_ + 1, 0.0);
        index_.assign(m_ + 1, 0);
        ls_ = TarrayDD(hh_ + 1, plan_.p + 2);
    }

    // Improves the candidate c by up to steps C-steps; obj := its last
    // objective. With best given, every C-step that does not end the
    // iteration is offered to it.
    void candidate(TarrayD &c, int steps, double &obj, KeptList *best = nullptr)
    {
        // Selects the first set of rows to fit; it also moves the intercept of the starting line.
        residuals(c);
        double previous = 0, twoback = 0;
        obj = 0;
        for (int step = 1; step <= steps; ++step) {
            // Sums over the same rows in the same order give identical results, so a repeated
            // selection repeats its objective exactly. The equality test below depends on this.
            std::sort(index_.begin() + 1, index_.begin() + hh_ + 1);
            for (int q = 1; q <= hh_; ++q) {
                // index_ holds positions in the current set from 1, while set_ counts from 0 and
                // holds the data rows.
                const int row = set_[index_[q] - 1];
                for (int k = 1; k <= plan_.p; ++k)
                    ls_[q][k] = plan_.data[row][k];
                ls_[q][plan_.p + 1] = plan_.data[row][plan_.p + 1];
            }
            lsreg(ls_, plan_.p, hh_, c);
            // Selects anew under the fitted line, so aw_[1..hh_] are the smallest residuals of
            // that line and not those of the rows it was fitted to.
            residuals(c);
            obj = 0;
            for (int q = 1; q <= hh_; ++q)
                obj += aw_[q] * aw_[q];
            // Stops when the objective equals that of two steps earlier. At step 2 twoback is
            // still 0, so only an exact fit stops there; from step 3 on, obj is compared with that
            // of step 1 and so forth.
            if (step >= 2 && obj == twoback)
                return;
            if (best && (!best->filled[0] || obj < best->objective[0])) {
                best->objective[0] = obj;
                best->coef[0] = c;
                best->filled[0] = true;
            }
            twoback = previous;
            previous = obj;
        }
    }

private:
    // Residuals of c over the set, the intercept adjusted, and the h'
    // smallest absolute ones selected into index_.
    void residuals(TarrayD &c)
    {
        const TarrayDD &d = plan_.data;
        const int ycol = plan_.p + 1;
        for (int j = 1; j <= m_; ++j) {
            const double *row = d[set_[j - 1]];
            r_[j] = row[ycol] - c[1] * row[1] - (plan_.intercept ? c[2] : 0.0);
        }
        // For a given slope the best intercept is the LTS location of the residuals, so c[2] and
        // the residuals are shifted together and stay consistent.
        if (plan_.intercept) {
            const double shift = location();
            c[2] += shift;
            for (int j = 1; j <= m_; ++j)
                r_[j] -= shift;
        }
        for (int j = 1; j <= m_; ++j)
            aw_[j] = std::fabs(r_[j]);
        findq(aw_, m_, hh_, index_);
    }

    // The univariate LTS location of the residuals, over all of them or,
    // on large sets, over a window moved along the sorted residuals.
    double location()
    {
        // Sorted in a copy, because r_ must stay in the order of the rows for index_ to point back
        // at them.
        std::copy(r_.begin() + 1, r_.end(), sorted_.begin() + 1);
        std::sort(sorted_.begin() + 1, sorted_.end());
        int len = 0;
        if (!windowed_ || m_ - hh_ <= 200)
            return mcduni(sorted_.data() + 1, m_, hh_, len);
        // aw_ and index_ serve as scratch space here; residuals fills both again afterwards.
        for (int j = 1; j <= m_; ++j)
            aw_[j] = std::fabs(sorted_[j]);
        findq(aw_, m_, hh_, index_);
        // P is the lowest rank among the hh_ residuals nearest zero, a good first guess for the
        // start of the best window. If 100 starts on either side do not fit in the data, all
        // windows are scanned.
        const int P = *std::min_element(index_.begin() + 1, index_.begin() + hh_ + 1);
        if (P - 100 < 1 || P + 100 + hh_ - 1 > m_)
            return mcduni(sorted_.data() + 1, m_, hh_, len);
        int W = 200, S = 100, direction = 0;
        double shift;
        for (;;) {
            // Tries the W + 1 windows starting at ranks P - S to P - S + W, at first P - 100 to P
            // + 100. A best one at the left edge leads on to P - 200 to P - 100, at the right edge
            // to P + 100 to P + 200, and so on in steps of 100. A best one inside the range ends
            // the search.
            shift = mcduni(sorted_.data() + P - S, hh_ + W, hh_, len);
            if (len == 1 && direction == 0) {
                W = S;
                S = 2 * S;
                direction = -1;
            } else if (len == 1 && direction < 0) {
                S += 100;
            } else if (len == W + 1 && direction == 0) {
                W = S;
                S = -S;
                direction = 1;
            } else if (len == W + 1 && direction > 0) {
                S -= 100;
            } else {
                break;
            }
            // The next range would leave the data, so the last shift found stands.
            if (direction < 0 ? P - S < 1 : P - S + hh_ + W - 1 > m_)
                break;
        }
        return shift;
    }

    const LtsPlan &plan_;
    std::vector<int> set_;
    int m_ = 0, hh_ = 0;
    bool windowed_ = false;
    TarrayD r_, sorted_, aw_;
    TarrayI index_;
    TarrayDD ls_;
};

std::vector<int> allrows(int n)
{
    std::vector<int> rows(n);
    for (int i = 0; i < n; ++i)
        rows[i] = i + 1;
    return rows;
}

// The subsets of the whole data: all of them for small data, else 500
// random ones (of which the first two singular ones use up their turn and
// later ones are drawn again).
void drawsearchsubsets(LtsPlan &plan, RuntimeRandom &generator)
{
    const int n = plan.n, p = plan.p;
    TarrayI index(p + 1);
    TarrayD c;
    // Small enough to try everything: 50 rows have 1225 pairs, and without an intercept a subset
    // is a single row.
    if ((plan.intercept && n <= 50) || (!plan.intercept && n <= 500)) {
        for (int i = 1; i <= p; ++i)
            index[i] = i;
        // One step before the first combination, so that the first genpn yields 1, 2 for pairs and
        // 1 for single rows.
        index[p] = p - 1;
        for (int k = ncomb(p, n); k > 0; --k) {
            genpn(n, p, index);
            std::vector<int> rows(index.begin() + 1, index.end());
            if (exactfit(plan, rows, c))
                plan.subsets.push_back(std::move(rows));
        }
        return;
    }
    int skipped = 0;
    for (int turn = 1; turn <= searchSubsets; ++turn)
        for (;;) {
            rangen(n, p, index, generator);
            std::vector<int> rows(index.begin() + 1, index.end());
            if (exactfit(plan, rows, c)) {
                plan.subsets.push_back(std::move(rows));
                break;
            }
            if (skipped < 2) {
                ++skipped;
                break;
            }
        }
}

// The rows of subsample k of the merged set, ascending.
std::vector<int> subsamplerows(const LtsPlan &plan, int k)
{
    std::vector<int> rows;
    for (size_t i = 0; i < plan.merged.size(); ++i)
        if (plan.mergedgroup[i] == k)
            rows.push_back(plan.merged[i]);
    return rows;
}

int subsamplecount(const LtsPlan &plan)
{
    // Groups are numbered from 1 without gaps, so the highest number is their count.
    return plan.mergedgroup.empty() ? 0 : *std::max_element(plan.mergedgroup.begin(), plan.mergedgroup.end());
}

void drawsubsamples(LtsPlan &plan, RuntimeRandom &generator)
{
    const TarrayI mini = subsamplesizes(plan.n);
    const int g = int(mini.size()) - 1;
    int ntot = 0;
    for (int k = 1; k <= g; ++k)
        ntot += mini[k];
    TarrayII a;
    rdraw(a, plan.n, ntot, mini, g, generator);
    for (int i = 1; i <= ntot; ++i) {
        plan.merged.push_back(a[1][i]);
        plan.mergedgroup.push_back(a[2][i]);
    }
    TarrayI index(plan.p + 1);
    TarrayD c;
    plan.subsetgroup.clear();
    for (int k = 1; k <= g; ++k) {
        const std::vector<int> rows = subsamplerows(plan, k);
        // The 500 turns are shared out, for example 166 to each of three subsamples. A singular
        // subset uses up its turn here and is not drawn again.
        for (int turn = 1; turn <= searchSubsets / g; ++turn) {
            rangen(int(rows.size()), plan.p, index, generator);
            std::vector<int> subset(plan.p);
            // rangen gave ranks within the subsample; they are translated to data rows, which
            // exactfit expects.
            for (int i = 0; i < plan.p; ++i)
                subset[i] = rows[index[i + 1] - 1];
            if (!exactfit(plan, subset, c))
                continue;
            // subsets and subsetgroup run in parallel and must grow together, as searchstage looks
            // up the group by the subset's index.
            plan.subsets.push_back(std::move(subset));
            plan.subsetgroup.push_back(k);
        }
    }
}

// Offers the exact fit of every subset (of subsample group, 0 for all) to
// the list after two C-steps.
void searchstage(const LtsPlan &plan, Evaluator &ev, int group, KeptList &list)
{
    // The Evaluator must already be set to the rows of this group. Singular subsets were left out
    // when the plan was drawn, so the result of exactfit needs no test.
    TarrayD c;
    double obj;
    for (size_t s = 0; s < plan.subsets.size(); ++s) {
        if (group != 0 && plan.subsetgroup[s] != group)
            continue;
        exactfit(plan, plan.subsets[s], c);
        ev.candidate(c, searchCsteps, obj);
        list.offer(obj, c);
    }
}

// Improves the kept candidates of a list (the first only when only
// first) and offers them to target, or to the best result in the final
// stage.
void refine(Evaluator &ev, const KeptList &from, int steps, bool onlyfirst, KeptList &target, bool final)
{
    double obj;
    // offer fills the list from the front, so the first empty slot ends it.
    for (int i = 0; i < keptSlots && from.filled[i]; ++i) {
        TarrayD c = from.coef[i];
        // In the final stage candidate itself records each improvement in slot 0 of target;
        // otherwise the end result is offered once.
        ev.candidate(c, steps, obj, final ? &target : nullptr);
        if (!final)
            target.offer(obj, c);
        if (onlyfirst)
            break;
    }
}

} // namespace ltsfit

// Builds everything the search needs from x[1..n] and y[1..n]. ok is set at the very end, so a
// plan returned early is one without a usable scale or, with toofew set, one with too few rows.
LtsPlan drawltsplan(const TarrayD &x, const TarrayD &y, int n, bool zeroInter, RuntimeRandom &generator)
{
    LtsPlan plan;
    plan.intercept = !zeroInter;
    plan.p = zeroInter ? 1 : 2;
    plan.n = n;
    // Slightly more than half the rows: 10 rows and two coefficients give 13 / 2 = 6.
    plan.h = (n + plan.p + 1) / 2;
    const int nvad = plan.p + 1;
    plan.data = TarrayDD(n + 1, nvad + 1);
    for (int i = 1; i <= n; ++i) {
        plan.data[i][1] = x[i];
        if (plan.intercept)
            plan.data[i][2] = 1;
        plan.data[i][nvad] = y[i];
    }
    if (!statis(plan.data, plan.xmed, plan.xmad, plan.intercept, nvad, n))
        return plan;
    if (n <= 2 * plan.p) {
        plan.toofew = true;
        return plan;
    }
    if (n < 600)
        ltsfit::drawsearchsubsets(plan, generator);
    else
        ltsfit::drawsubsamples(plan, generator);
    plan.ok = true;
    return plan;
}

// The search in stages: below 600 rows on all the data at once, otherwise in each subsample, then
// on the merged subsamples, and in both cases last on all rows. The plan must have ok set.
LtsFit evaluateltsplan(const LtsPlan &plan)
{
    using namespace ltsfit;
    Evaluator ev(plan);
    const int n = plan.n;
    KeptList previous;
    if (n < 600) {
        ev.setstage(allrows(n), plan.h, false);
        searchstage(plan, ev, 0, previous);
    } else {
        const double q = double(plan.h) / n;
        const int g = subsamplecount(plan);
        std::vector<KeptList> lists(g + 1);
        // The share h / n carried over to a subsample: for 2000 rows h is 1001, so 300 rows give
        // 150 and the 1500 merged ones 750. The first subsample is never larger than the others,
        // so its coverage fits them all.
        const int coverage = int(double(subsamplerows(plan, 1).size()) * q);
        for (int k = 1; k <= g; ++k) {
            ev.setstage(subsamplerows(plan, k), coverage, false);
            searchstage(plan, ev, k, lists[k]);
        }
        const int mergedcoverage = int(double(plan.merged.size()) * q);
        ev.setstage(plan.merged, mergedcoverage, true);
        for (int k = 1; k <= g; ++k)
            refine(ev, lists[k], searchCsteps, false, previous, false);
    }
    ev.setstage(allrows(n), plan.h, n >= 600);
    KeptList best;
    // Up to 100 steps over all rows are costly, so above 5000 rows just the best candidate is
    // carried to the end.
    refine(ev, previous, finalCsteps, n > 5000, best, true);
    // With no candidate the standardised line is zero, which rtran turns into the median of y when
    // there is an intercept.
    TarrayD aa = best.filled[0] ? best.coef[0] : TarrayD(plan.p + 1, 0.0);
    rtran(plan.p, plan.intercept, plan.xmed, plan.xmad, aa);
    LtsFit fit;
    fit.ok = true;
    fit.slope = aa[1];
    fit.intercept = plan.intercept ? aa[2] : 0;
    return fit;
}

// Draws a plan from the shared runtime generator and evaluates it. Two calls on the same data may
// draw different subsets, whereas evaluating one plan again repeats its result.
LtsFit fastlts(const TarrayD &x, const TarrayD &y, int n, bool zeroInter)
{
    const LtsPlan plan = drawltsplan(x, y, n, zeroInter, runtimegenerator());
    if (!plan.ok) {
        LtsFit failed;
        failed.toofew = plan.toofew;
        return failed;
    }
    return evaluateltsplan(plan);
}
