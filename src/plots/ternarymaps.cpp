#include "plots/ternarymaps.h"

#include "numlib/gaussiansum.h"
#include "numlib/linsolve.h"
#include "numlib/parallel.h"
#include "numlib/radialspline.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <map>
#include <vector>

// The components are first divided by the power of two nearest below the
// largest: exact, so the point is that of the values themselves, but their
// sum neither overflows nor underflows.
void ternarypoint(double a, double b, double c, double &x, double &y)
{
    const double largest = std::max({std::fabs(a), std::fabs(b), std::fabs(c)});
    if (largest > 0 && std::isfinite(largest)) {
        const int e = std::ilogb(largest);
        a = std::ldexp(a, -e);
        b = std::ldexp(b, -e);
        c = std::ldexp(c, -e);
    }
    const double s = a + b + c;
    x = (c + a / 2) / s;
    y = ternaryheight * (a / s);
}

TernaryGap ternarygap(const TarrayDD &data, int r)
{
    const double a = data[r][1], b = data[r][2], c = data[r][3];
    if (ismissing(a) || ismissing(b) || ismissing(c))
        return TernaryGap::Missing;
    return a < 0 || b < 0 || c < 0 ? TernaryGap::Negative : TernaryGap::None;
}

int allzerorow(const TarrayDD &data, int rows)
{
    for (int r = 1; r <= rows; ++r)
        if (data[r][1] == 0 && data[r][2] == 0 && data[r][3] == 0)
            return r;
    return 0;
}

void ternarypoints(const TarrayDD &data, int rows, TarrayD &x, TarrayD &y)
{
    x.assign(rows + 1, missingcode);
    y.assign(rows + 1, missingcode);
    for (int r = 1; r <= rows; ++r) {
        if (ternarygap(data, r) != TernaryGap::None)
            continue;
        double px, py;
        ternarypoint(data[r][1], data[r][2], data[r][3], px, py);
        if (std::isfinite(px) && std::isfinite(py)) {
            x[r] = px;
            y[r] = py;
        }
    }
}

double ternarygridx(int q, int N) { return (q - 1.0) / (N - 1); }
double ternarygridy(int p, int MM) { return (MM - p) * ternaryheight / (MM - 1); }

namespace {

// grd[1..MM][1..N] row by row, rowvalues(p, &grd[p][1]) filling row p; the
// rows are spread over the cores.
template <class Row> void fillgrid(TarrayDD &grd, int MM, int N, double costperrow, const Row &rowvalues)
{
    if (grd.rows() < MM + 1 || grd.cols() < N + 1)
        grd = TarrayDD(MM + 1, N + 1);
    parallelpieces(MM, costperrow * MM, [&](int piece) { rowvalues(piece + 1, &grd[piece + 1][1]); });
}

// Points closer than this in x and in y (the triangle's side is 1) are one
// point: rows of equal proportions but different totals can land a rounding
// error apart, and a spline through both would be singular.
constexpr double samepoint = 1e-10;

// The rows' points with their fourth values, coincident points merged.
struct DistinctPoints {
    TarrayD x{0}, y{0}, z{0};
    std::vector<int> merged{0}; // rows merged into each point
    double zmin = std::numeric_limits<double>::infinity(), zmax = -std::numeric_limits<double>::infinity();
    int count() const { return static_cast<int>(x.size()) - 1; }
};

// Each point is kept in a square cell of side samepoint, so a coincident
// earlier point lies in its own cell or a neighbouring one.
class PointCells {
public:
    int find(const DistinctPoints &d, double x, double y) const
    {
        const double cx = std::floor(x / samepoint), cy = std::floor(y / samepoint);
        for (double i = cx - 1; i <= cx + 1; ++i)
            for (double j = cy - 1; j <= cy + 1; ++j) {
                const auto cell = cells_.find({i, j});
                if (cell == cells_.end())
                    continue;
                for (int k : cell->second)
                    if (std::fabs(d.x[k] - x) <= samepoint && std::fabs(d.y[k] - y) <= samepoint)
                        return k;
            }
        return 0;
    }
    void add(double x, double y, int k) { cells_[{std::floor(x / samepoint), std::floor(y / samepoint)}].push_back(k); }

private:
    std::map<std::pair<double, double>, std::vector<int>> cells_;
};

DistinctPoints distinctpoints(const TarrayDD &data, int rows)
{
    TarrayD px, py;
    ternarypoints(data, rows, px, py);
    DistinctPoints d;
    PointCells cells;
    for (int r = 1; r <= rows; ++r) {
        const double w = data[r][4];
        if (ismissing(px[r]) || ismissing(w))
            continue;
        d.zmin = std::min(d.zmin, w);
        d.zmax = std::max(d.zmax, w);
        if (const int k = cells.find(d, px[r], py[r])) {
            d.z[k] += w;
            ++d.merged[k];
            continue;
        }
        d.x.push_back(px[r]);
        d.y.push_back(py[r]);
        d.z.push_back(w);
        d.merged.push_back(1);
        cells.add(px[r], py[r], d.count());
    }
    for (int k = 1; k <= d.count(); ++k)
        d.z[k] /= d.merged[k];
    return d;
}

} // namespace

bool gridspline(TarrayDD &grd, const TarrayD &arrx, const TarrayD &arry, const TarrayD &arrz, int count, int MM,
                int N)
{
    const int n = count;
    TarrayDD A;
    TarrayD w;
    radialsystem(arrx, arry, arrz, n, RadialBasis::linear, A, w);
    if (!lusolve(A, n + 3, w))
        return false;
    fillgrid(grd, MM, N, 4.0 * n * N, [&](int p, double *row) {
        const double yg = ternarygridy(p, MM);
        for (int q = 1; q <= N; ++q) {
            const double xg = ternarygridx(q, N);
            double v = 0;
            if (yg <= (0.5 - std::fabs(xg - 0.5)) * 2 * ternaryheight + 0.03)
                v = radialvalue(arrx, arry, n, RadialBasis::linear, w, xg, yg);
            row[q - 1] = v;
        }
    });
    return true;
}

TernaryMap ternarygridmap(const TarrayDD &data, int rows)
{
    const DistinctPoints d = distinctpoints(data, rows);
    TernaryMap map;
    map.points = d.count();
    if (map.points < 3) {
        map.status = TernaryMap::TooFewPoints;
        return map;
    }
    if (!gridspline(map.grid, d.x, d.y, d.z, map.points, ternarygridrows, ternarygridcolumns)) {
        map.status = TernaryMap::Singular;
        return map;
    }
    map.zmin = d.zmin;
    map.zmax = d.zmax;
    for (int p = 1; p <= ternarygridrows; ++p)
        for (int q = 1; q <= ternarygridcolumns; ++q)
            map.grid[p][q] = std::clamp(map.grid[p][q], map.zmin, map.zmax);
    return map;
}

// The density of the points on the grid, by the separable Gaussian sum.
TernaryMap ternarydensitymap(const TarrayDD &data, int rows)
{
    constexpr int MM = ternarygridrows, N = ternarygridcolumns;
    constexpr double h = 0.08;
    TarrayD px, py;
    ternarypoints(data, rows, px, py);
    TarrayD x{0}, y{0}, gridx(N + 1);
    for (int r = 1; r <= rows; ++r)
        if (!ismissing(px[r])) {
            x.push_back(px[r]);
            y.push_back(py[r]);
        }
    const int K = static_cast<int>(x.size()) - 1;
    for (int q = 1; q <= N; ++q)
        gridx[q] = ternarygridx(q);
    const GaussianKernelSum sum(x, y, K, gridx, N, h);
    TernaryMap map;
    fillgrid(map.grid, MM, N, 2.0 * K * N, [&](int p, double *row) { sum.row(ternarygridy(p), row); });
    map.zmin = map.zmax = map.grid[1][1];
    for (int p = 1; p <= MM; ++p)
        for (int q = 1; q <= N; ++q) {
            map.zmin = std::min(map.zmin, map.grid[p][q]);
            map.zmax = std::max(map.zmax, map.grid[p][q]);
        }
    return map;
}
