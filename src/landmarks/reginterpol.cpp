#include "landmarks/reginterpol.h"

#include "table/cellwrites.h"
#include "table/maindata.h"
#include "table/tablecommand.h"
#include "numlib/descriptive.h"
#include "numlib/geometry.h"
#include "numlib/parallel.h"
#include "platform/backgroundtask.h"
#include "platform/entries.h"
#include "platform/modal.h"
#include "numlib/runningrange.h"
#include "platform/numberformat.h"
#include "platform/resultnumber.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <limits>
#include <numbers>
#include <string>
#include <vector>

namespace {

// The antialiasing filter: a windowed sinc over 50 samples around the point.
constexpr int sincTaps = 50;

const std::array<double, sincTaps + 1> &hammingWindow()
{
    static const std::array<double, sincTaps + 1> w = [] {
        std::array<double, sincTaps + 1> h{};
        for (int m = 1; m <= sincTaps; ++m)
            h[m] = 0.54 - 0.46 * std::cos(2 * std::numbers::pi * (m - 1) / (sincTaps - 1));
        return h;
    }();
    return w;
}

// The value at x of the parabola through three consecutive samples a, a + 1,
// a + 2 of series j.
double parabola(const SortedSeries &s, int j, int a, double x)
{
    const double xa = s.xvals[a], xb = s.xvals[a + 1], xc = s.xvals[a + 2];
    const double ya = s.y[j][a], yb = s.y[j][a + 1], yc = s.y[j][a + 2];
    const double c2 = 2 * ((yc - yb) / (xc - xb) - (ya - yb) / (xa - xb)) / (xc - xa);
    const double slope = xc + xa < 2 * xb ? (yb - ya) / (xb - xa) + c2 / 2 * (xb - xa)
                                          : (yc - yb) / (xc - xb) - c2 / 2 * (xc - xb);
    return yb + (x - xb) * (slope + c2 / 2 * (x - xb));
}

// The first of the three samples the parabola at x (in interval i0) is laid
// through: the two intervals' outer neighbour nearer to x.
int parabolastart(const SortedSeries &s, int i0, double x)
{
    if (i0 == 1)
        return 1;
    if (i0 == s.M - 1)
        return s.M - 2;
    return std::fabs(s.xvals[i0 + 2] - x) <= std::fabs(s.xvals[i0 - 1] - x) ? i0 : i0 - 1;
}

// One output point at x in interval i0 (xvals[i0] <= x < xvals[i0 + 1]
// inside the data): the values of every series into row `out`.
class PointResampler {
public:
    PointResampler(const SortedSeries &s, InterpolationMethod method, double newdt)
        : s_(s), method_(method), width_(newdt <= s.meandt ? s.meandt : newdt),
          gain_(newdt > s.meandt ? s.meandt / newdt : 1.0)
    {
    }

    void values(double x, int i0, double *out)
    {
        if (method_ == InterpolationMethod::Antialiasing)
            sincweights(x, i0);
        const int start = method_ == InterpolationMethod::Quadratic ? parabolastart(s_, i0, x) : 0;
        for (int j = 2; j <= s_.N; ++j)
            out[j] = value(j, x, i0, start);
    }

private:
    double value(int j, double x, int i0, int start) const
    {
        const TarrayD &xv = s_.xvals;
        const double *y = &s_.y[j][0];
        switch (method_) {
        case InterpolationMethod::Nearest:
            if (x >= xv[s_.M])
                return y[s_.M];
            return std::fabs(xv[i0 + 1] - x) <= std::fabs(xv[i0] - x) ? y[i0 + 1] : y[i0];
        // A value between samples of opposite sign that is 0 but for the
        // rounding of the samples is 0 (not -1.4E-17, whose sign a stacked
        // drawing would read as a row mixing signs).
        case InterpolationMethod::Linear:
            return zerowithinrounding(y[i0] + (y[i0 + 1] - y[i0]) * (x - xv[i0]) / (xv[i0 + 1] - xv[i0]),
                                      std::max(std::fabs(y[i0]), std::fabs(y[i0 + 1])), 2);
        case InterpolationMethod::Quadratic:
            return zerowithinrounding(
                parabola(s_, j, start, x),
                std::max({std::fabs(y[start]), std::fabs(y[start + 1]), std::fabs(y[start + 2])}), 8);
        case InterpolationMethod::Antialiasing: {
            double sum = 0, largest = 0;
            for (int m = 0; m < taps_; ++m) {
                const double term = y[first_ + m] * weight_[m];
                sum += term;
                largest = std::max(largest, std::fabs(term));
            }
            return zerowithinrounding(sum, largest, taps_) * gain_;
        }
        }
        return 0;
    }

    // The filter weights of the samples around x, the same for every series.
    void sincweights(double x, int i0)
    {
        // A point that misses the next sample by rounding alone lies on it:
        // the window is centred as at the sample itself.
        if (i0 + 1 < s_.M && s_.xvals[i0 + 1] - x <= s_.rounding)
            ++i0;
        const auto &hamming = hammingWindow();
        first_ = std::max(1, i0 - sincTaps / 2 + 1);
        const int last = std::min(s_.M, i0 + sincTaps / 2);
        taps_ = last - first_ + 1;
        for (int sample = first_; sample <= last; ++sample) {
            // A point on a sample takes the sample itself; one that misses it
            // by rounding alone lies on it too (the last point of a spacing
            // that divides the range).
            const double xs = s_.xvals[sample];
            const double u = std::numbers::pi * (xs - x) / width_;
            weight_[sample - first_] =
                std::fabs(xs - x) <= s_.rounding ? 1.0 : hamming[sample - (i0 - sincTaps / 2)] * std::sin(u) / u;
        }
    }

    const SortedSeries &s_;
    InterpolationMethod method_;
    double width_, gain_;
    std::array<double, sincTaps> weight_{};
    int first_ = 1, taps_ = 0;
};

// The texts of rows 1..rows, columns 1..cols of out, column j with digits[j]
// significant digits (the positions with more where those do not read back
// within a thousandth of the spacing newdt, up to the 17 that give every
// position back: Unix seconds a microsecond apart), formatted on all cores
// (a million rows take seconds on one), in blocks of rows: each block's
// texts one after the other, with their ends.
struct FormattedBlock {
    std::string text;
    std::vector<size_t> ends;

    std::string_view cell(size_t k) const
    {
        const size_t start = k ? ends[k - 1] : 0;
        return std::string_view(text).substr(start, ends[k] - start);
    }
};
constexpr int rowsPerBlock = 4096;
// Rows resampled or collected between two looks at the cancel flag.
constexpr int RowsPerPoll = 1 << 16;

std::vector<FormattedBlock> formatted(const TarrayDD &out, int rows, int cols, const std::vector<int> &digits,
                                      double newdt)
{
    std::vector<FormattedBlock> blocks((rows + rowsPerBlock - 1) / rowsPerBlock);
    parallelpieces(static_cast<int>(blocks.size()), 200.0 * rows * cols, [&](int piece) {
        if (platform::BackgroundTask::cancelled())
            return;
        FormattedBlock &b = blocks[piece];
        const int first = piece * rowsPerBlock + 1, last = std::min(rows, first + rowsPerBlock - 1);
        for (int i = first; i <= last; ++i)
            for (int j = 1; j <= cols; ++j) {
                b.text += j == 1 ? numfmt::shortest(out[i][j], digits[1], newdt / 1000)
                                 : numfmt::general(out[i][j], digits[size_t(j)]);
                b.ends.push_back(b.text.size());
            }
    });
    return blocks;
}

// The digits of each column of the resampled block: computed figures, so
// the 12 that arithmetic keeps (not 4.50000000000038 for 4.5), and far from
// 0 a thousandth of the spacing (positions) or of the series' range.
std::vector<int> resampleddigits(const TarrayDD &out, int rows, int cols, double newdt)
{
    std::vector<int> digits(size_t(cols) + 1, numfmt::figuredigits);
    for (int j = 1; j <= cols; ++j) {
        RunningRange range;
        for (int i = 1; i <= rows; ++i)
            range.add(out[i][j]);
        const double far = std::max(std::fabs(range.lo), std::fabs(range.hi));
        digits[size_t(j)] = numfmt::spreadprecision(far, j == 1 ? newdt : range.hi - range.lo, numfmt::figuredigits);
    }
    return digits;
}

} // namespace

SortedSeries sortseries(const TarrayDD &a, int M, int N)
{
    SortedSeries s;
    s.M = M;
    s.N = N;
    s.xvals.resize(M + 1);
    TarrayD index(M + 1);
    for (int i = 1; i <= M; ++i) {
        s.xvals[i] = a[i][1];
        index[i] = i;
    }
    sortvec2(M, s.xvals, index);
    s.y = TarrayDD(N + 1, M + 1, Uninitialized{}); // rows 2..N, columns 1..M written below
    for (int j = 2; j <= N; ++j)
        for (int i = 1; i <= M; ++i)
            s.y[j][i] = a[int(index[i])][j];
    s.meandt = s.range() / (M - 1);
    // x1 + (i - 1) newdt rounds once in the product (at most half a unit in
    // the last place of the range) and once in the sum (half a unit of x):
    // two units of the largest |x|, and never more than a quarter of the
    // closest samples' distance (2 microseconds apart in Unix seconds, which
    // doubles hold to 0.24).
    s.rounding = 2 * std::numeric_limits<double>::epsilon() * std::max(std::fabs(s.xvals[1]), std::fabs(s.xvals[M]));
    for (int i = 2; i <= M; ++i)
        if (s.xvals[i] > s.xvals[i - 1])
            s.rounding = std::min(s.rounding, (s.xvals[i] - s.xvals[i - 1]) / 4);
    return s;
}

QString placedseries(const Tmyarray &arr, SortedSeries &s, QStringList &unplaced, QStringList &filled)
{
    const int N = arr.numcolumns;
    std::vector<int> placed;
    for (int i = 1; i <= arr.numrows; ++i) {
        if (ismissing(arr.arr[i][1])) {
            unplaced << arr.rownames.value(i - 1);
            continue;
        }
        placed.push_back(i);
        for (int j = 2; j <= N; ++j)
            if (ismissing(arr.arr[i][j])) {
                filled << arr.rownames.value(i - 1);
                break;
            }
    }
    const int M = static_cast<int>(placed.size());
    if (M < 2)
        return QStringLiteral("At least two rows with a position (x) required");
    TarrayDD a(M + 1, N + 1, 0.0);
    for (int k = 1; k <= M; ++k)
        for (int j = 1; j <= N; ++j)
            a[k][j] = arr.arr[placed[size_t(k - 1)]][j];
    for (int j = 2; j <= N; ++j)
        if (!fillcolumnmean(a, M, j))
            return QStringLiteral("No valid data in column %1").arg(arr.colnames.value(j - 1));
    s = sortseries(a, M, N);
    return {};
}

QString resamplerefusal(const SortedSeries &s, InterpolationMethod method)
{
    for (int i = 2; i <= s.M; ++i)
        if (s.xvals[i] == s.xvals[i - 1])
            return QStringLiteral("Duplicate x values not allowed");
    if (method == InterpolationMethod::Quadratic && s.M < 3)
        return QStringLiteral("Quadratic interpolation needs at least 3 rows");
    if (!std::isfinite(s.range()))
        return QStringLiteral("The x values span too wide a range to interpolate");
    return {};
}

TarrayDD resample(const SortedSeries &s, InterpolationMethod method, double newdt, int newM)
{
    TarrayDD out(newM + 1, s.N + 1, Uninitialized{}); // rows and columns from 1 written below
    PointResampler point(s, method, newdt);
    int k = 1;
    for (int i = 1; i <= newM; ++i) {
        if (i % RowsPerPoll == 0) {
            if (platform::BackgroundTask::cancelled())
                break; // the rows are not wanted
            platform::BackgroundTask::progress(int(50.0 * i / newM));
        }
        const double x = s.xvals[1] + (i - 1) * newdt;
        // The interval holding x; x grows with i, so the search goes on
        // from where it stood.
        while (x >= s.xvals[k] && k < s.M)
            ++k;
        out[i][1] = x;
        point.values(x, k - 1, &out[i][0]);
    }
    return out;
}

namespace {

// The bytes a written cell takes on its way: its value, its text, its place
// among the writes and its cell in the table.
constexpr double BytesPerCell = 96;

bool cancelled() { return platform::BackgroundTask::cancelled(); }

} // namespace

bool interpolationallowed(const TmainData &data, const Tmyarray &arr, const SortedSeries &s,
                          InterpolationMethod method, double points)
{
    const QString refusal = resamplerefusal(s, method);
    if (!refusal.isEmpty()) {
        platform::showError(refusal);
        return false;
    }
    // The rows the table needs, in double until they are known to fit.
    const double rows = arr.firstrow + points + 1;
    return tableSizeAllowed(rows < 1e18 ? static_cast<long long>(rows) : LLONG_MAX, data.MainGrid.colCount()) &&
           platform::storeallowed(points * s.N * BytesPerCell, platform::counted(qsizetype(points), "point"));
}

Interpolated interpolatedcells(const Tmyarray &arr, const SortedSeries &s, InterpolationMethod method, double newdt,
                               int newM)
{
    Interpolated result{CellWrites(arr)};
    const TarrayDD out = resample(s, method, newdt, newM);
    if (cancelled())
        return result;
    for (int j = 2; j <= s.N; ++j)
        for (int i = 1; i <= newM; ++i)
            if (!std::isfinite(out[i][j])) {
                result.error = QStringLiteral("The interpolated values of %1 overflow").arg(arr.colnames.value(j - 1));
                return result;
            }
    const std::vector<FormattedBlock> blocks = formatted(out, newM, s.N, resampleddigits(out, newM, s.N, newdt), newdt);
    if (cancelled())
        return result;
    size_t bytes = 0;
    for (const FormattedBlock &b : blocks)
        bytes += b.text.size();
    CellWrites &writes = result.writes;
    // The block is the whole selection, rows left out of the series included.
    const int blockRows = arr.numrows;
    writes.reserve(size_t(std::max(newM, blockRows)) * s.N, bytes);
    for (int i = newM + 1; i <= blockRows; ++i)
        for (int j = 1; j <= s.N; ++j)
            writes.add(arr.datacolnums[j], arr.firstrow + i - 1, std::string_view());
    for (int i = 1; i <= newM; ++i) {
        if (i % RowsPerPoll == 0) {
            if (cancelled())
                return result;
            platform::BackgroundTask::progress(50 + int(50.0 * i / newM));
        }
        const FormattedBlock &block = blocks[(i - 1) / rowsPerBlock];
        const size_t first = size_t((i - 1) % rowsPerBlock) * s.N;
        for (int j = 1; j <= s.N; ++j)
            writes.add(arr.datacolnums[j], arr.firstrow + i - 1, block.cell(first + j - 1));
    }
    writes.lengthenTo(arr.firstrow + newM, arr.firstrow + blockRows);
    result.done = true;
    return result;
}

bool writeinterpolation(TmainData &data, const Tmyarray &arr, const SortedSeries &s, int newM, CellWrites writes)
{
    // Rows below the selected block are written over in its columns.
    const GridModel &g = data.MainGrid;
    const int blockRows = arr.numrows;
    int over = 0;
    QStringList columns;
    for (int j = 1; j <= s.N; ++j) {
        const int before = over;
        for (int r = arr.firstrow + blockRows; r < std::min(arr.firstrow + newM, g.rowCount()); ++r)
            over += !g.isEmpty(arr.datacolnums[j], r);
        if (over > before)
            columns << arr.colnames.value(j - 1);
    }
    if (over > 0)
        writes.dropping(QStringLiteral("%1 below the selection would be written over, in %2.")
                            .arg(platform::counted(over, "cell"), platform::someNames(columns)));
    return writes.apply(data);
}
