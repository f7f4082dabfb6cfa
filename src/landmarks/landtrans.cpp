/*
 * Centres, turns and mirrors landmarks in memory, then writes them back to the table.
 * transformlandmarks does the arithmetic and leaves its input alone; landmarktransform checks that
 * whole result before it queues a single cell, so an overflow changes nothing.
 */
#include "landmarks/landtrans.h"

#include "platform/modal.h"
#include "platform/numberformat.h"
#include "table/cellwrites.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// Both old coordinates are saved first because each new one may need them. Quarter and half turns
// only swap and negate, which avoids the rounding of cos and sin. Minus90 takes (1, 0) to (0, 1),
// Plus90 takes it to (0, -1).
void turn(double &x, double &y, const LandmarkTransform &t, double c, double s)
{
    const double x0 = x, y0 = y;
    switch (t.turn) {
    case LandmarkTurn::None: break;
    case LandmarkTurn::Minus90: x = -y0, y = x0; break;
    case LandmarkTurn::Plus90: x = y0, y = -x0; break;
    case LandmarkTurn::Half: x = -x0, y = -y0; break;
    case LandmarkTurn::Arbitrary: x = x0 * c - y0 * s, y = x0 * s + y0 * c; break;
    }
}

} // namespace

TarrayDD transformlandmarks(const TarrayDD &x, int n, int c, const LandmarkTransform &t)
{
    const int p = c / 2;
    // The centroid as an offset from the first landmark: differences of
    // nearby values are exact, so coordinates far from zero (2^40 plus
    // 64ths) keep every digit of their spread. Each term is divided first,
    // so that coordinates near 1e308 do not overflow.
    const double count = double(n) * p;
    // Without a first landmark there is no x[1][1] to read, so the origin falls back to 0.
    const double x0 = n > 0 && p > 0 ? x[1][1] : 0, y0 = n > 0 && p > 0 ? x[1][2] : 0;
    double dx = 0, dy = 0;
    for (int i = 1; i <= n; ++i)
        for (int j = 1; j <= p; ++j) {
            dx += (x[i][2 * j - 1] - x0) / count;
            dy += (x[i][2 * j] - y0) / count;
        }
    const double theta = t.angle * std::numbers::pi / 180;
    const double cs = std::cos(theta), sn = std::sin(theta);
    TarrayDD out(n + 1, 2 * p + 1);
    for (int i = 1; i <= n; ++i)
        for (int j = 1; j <= p; ++j) {
            // The first landmark is subtracted before the mean offset, to keep the digits. For x
            // values 10, 12 and 17, dx is 3 and the results are -3, -1 and 4.
            double u = (x[i][2 * j - 1] - x0) - dx, v = (x[i][2 * j] - y0) - dy;
            turn(u, v, t, cs, sn);
            // The flip must follow the turn: after a quarter turn, swapping the two steps would
            // mirror the shape along the other axis.
            if (t.flip == LandmarkFlip::TopBottom)
                v = -v;
            else if (t.flip == LandmarkFlip::LeftRight)
                u = -u;
            out[i][2 * j - 1] = u;
            out[i][2 * j] = v;
        }
    return out;
}

bool landmarktransform(TmainData &data, const Tmyarray &arr, const LandmarkTransform &t)
{
    const TarrayDD out = transformlandmarks(arr.arr, arr.numrows, arr.numcolumns, t);
    for (int i = 1; i <= arr.numrows; ++i)
        if (!std::all_of(out[i] + 1, out[i] + out.cols(), [](double v) { return std::isfinite(v); })) {
            platform::showError(QStringLiteral("Coordinates too large to transform"));
            return false;
        }
    CellWrites writes(arr);
    // Row i and column j of the result count from 1 within the selection; with firstrow 5, row 3
    // goes to table row 7.
    for (int i = 1; i <= arr.numrows; ++i)
        for (int j = 1; j < out.cols(); ++j)
            writes.add(arr.datacolnums[j], arr.firstrow + i - 1, numfmt::general(out[i][j], 7, 2));
    return writes.apply(data);
}
