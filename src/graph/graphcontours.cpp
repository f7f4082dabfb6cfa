/*
 * Finds where a gridded matrix crosses a set of levels and hands the crossings over as polylines.
 * For one level after another, plotcontours has tracecontour run a ContourTracer, which walks
 * round the nodes above the level on a doubled mask and stores a TMoveRecord for each blocked
 * side. The records hold nodes and heights, so the level is passed in again when the position is
 * interpolated. PieceBuilder then cuts the rings at border records and clipped points.
 */
#include "graph/graphcontours.h"

#include "graph/graphseries.h"
#include "numlib/geometry.h"

#include <algorithm>
#include <cmath>

// The walked node is not above the level and its neighbour is, so the divisor is positive as long
// as IsectHeight is the level that was traced. Heights 2 and 6 with level 5 give (5 - 2) / (6 - 2)
// = 0.75 of the way.
double TMoveRecord::fraction(double IsectHeight) const
{
    if (Location == TMoveLocation::tmlBorder)
        return 0;
    return (IsectHeight - MoveHeight) / (DestHeight - MoveHeight);
}

// Directions 1 and 3 run along y and leave x on the node. From node 3 in direction 0, a fraction
// of 0.75 gives 2.25.
double TMoveRecord::CorrectX(double IsectHeight) const
{
    if (MoveDir == 0)
        return MovePosX - fraction(IsectHeight);
    if (MoveDir == 2)
        return MovePosX + fraction(IsectHeight);
    return MovePosX;
}

double TMoveRecord::CorrectY(double IsectHeight) const
{
    if (MoveDir == 1)
        return MovePosY + fraction(IsectHeight);
    if (MoveDir == 3)
        return MovePosY - fraction(IsectHeight);
    return MovePosY;
}

void TContourRing::Assign(const TContourRing &aRing)
{
    // The list is emptied before aRing is read, so aRing has to be another ring.
    Clear();
    for (int i = 1; i <= aRing.NumOf(); ++i)
        Add(aRing.Get(i));
}

namespace {

// Indexed by MoveDir in clockwise order with y upwards: d + 1 is a right turn and d + 3, modulo 4,
// a left turn.
constexpr int stepX[4] = {-1, 0, 1, 0};
// A node without a value: the missing code or not a number.
bool absent(double v) { return ismissing(v) || std::isnan(v); }
constexpr int stepY[4] = {0, 1, 0, -1};

// The boundary follower of one level: walks the cells that are not above the
// level with the region above it on the walker's right, recording a crossing
// whenever the region blocks a clockwise turn.
class ContourTracer {
public:
    ContourTracer(double level, const TDataMatrix &D, TContour &contour)
        : level_(level), D_(D), contour_(contour), nx_(static_cast<int>(D.size())),
          ny_(nx_ > 0 ? static_cast<int>(D[0].size()) : 0)
    {
        // Two border cells stand on either side: 3 columns give 10 cells, with the nodes in 2 to
        // 7. Doubling turns a single low node among high ones into a 2 by 2 hole that a walk can
        // go round.
        M_.assign(2 * nx_ + 4, std::vector<std::uint8_t>(2 * ny_ + 4, 2));
        for (int ix = 0; ix < nx_; ++ix)
            for (int iy = 0; iy < ny_; ++iy)
                if (above(ix, iy))
                    for (int k = 0; k < 4; ++k)
                        M_[2 * ix + 2 + k / 2][2 * iy + 2 + k % 2] = 1;
    }

    void trace()
    {
        // Walked cells hold 0 and no longer match the 2 looked for here, so a ring is not started
        // again from a cell it has passed.
        for (int x = 0; x < 2 * nx_ + 4; ++x)
            for (int y = 1; y < 2 * ny_ + 4; ++y)
                if (M_[x][y] == 1 && M_[x][y - 1] == 2)
                    tracering(x, y - 1, 3);
    }

    void tracering(int x, int y, int direction);

private:
    bool ingrid(int ix, int iy) const { return ix >= 0 && ix < nx_ && iy >= 0 && iy < ny_; }
    // A missing node is never above a level.
    bool above(int ix, int iy) const { return !absent(D_[ix][iy]) && D_[ix][iy] > level_; }
    std::uint8_t cell(int x, int y) const
    {
        if (x < 0 || y < 0 || x >= static_cast<int>(M_.size()) || y >= static_cast<int>(M_[0].size()))
            return 2;
        return M_[x][y];
    }
    TMoveRecord crossing(int x, int y, int d) const;
    void record(int x, int y, int d);

    double level_;
    const TDataMatrix &D_;
    TContour &contour_;
    int nx_, ny_;
    TMaskMatrix M_;
    // The walk in progress.
    int startX_ = 0, startY_ = 0;
    TMoveRecord start_;
    bool newRing_ = false, done_ = false;
};

TMoveRecord ContourTracer::crossing(int x, int y, int d) const
{
    TMoveRecord r;
    // Integer division undoes the doubling: cells 4 and 5 both give node 1, and border cell 1
    // gives -1, outside the grid.
    const int ix = x / 2 - 1, iy = y / 2 - 1;
    r.MoveDir = static_cast<std::uint8_t>(d);
    r.FloatPosX = x / 2.0 - 1;
    r.FloatPosY = y / 2.0 - 1;
    r.MovePosX = ix;
    r.MovePosY = iy;
    r.DestPosX = ix + stepX[d];
    r.DestPosY = iy + stepY[d];
    // A cell of the border, or of a node without a value, ends the line there.
    if (!ingrid(ix, iy) || absent(D_[ix][iy])) {
        r.Location = TMoveLocation::tmlBorder;
        r.MoveHeight = level_;
    } else {
        r.Location = TMoveLocation::tmlInner;
        r.MoveHeight = D_[ix][iy];
    }
    r.DestHeight = ingrid(r.DestPosX, r.DestPosY) ? D_[r.DestPosX][r.DestPosY] : level_;
    return r;
}

void ContourTracer::record(int x, int y, int d)
{
    // The start cell's crossing is already in start_, so a block met there again closes the walk.
    // The ring is created only at the first crossing from another cell, so a walk that ends
    // earlier adds none.
    if (x == startX_ && y == startY_) {
        done_ = true;
        return;
    }
    if (newRing_) {
        contour_.Add(std::make_unique<TContourRing>());
        contour_.Get(contour_.NumOf()).Add(start_);
        newRing_ = false;
    }
    contour_.Get(contour_.NumOf()).Add(crossing(x, y, d));
}

void ContourTracer::tracering(int x, int y, int direction)
{
    startX_ = x;
    startY_ = y;
    start_ = crossing(x, y, 1);
    newRing_ = true;
    done_ = false;
    // Direction 3 makes the first try a turn to direction 0. A start cell blocked there too ends
    // at once without a ring: in the hole of a single low node the upper left cell does so, and
    // the scan's next column then starts from the upper right cell.
    int previous = direction;
    // A walk visits each cell of the mask at most a few times; the bound only
    // guarantees that it ends.
    const long long maxSteps = 8LL * static_cast<long long>(M_.size()) * static_cast<long long>(M_[0].size()) + 8;
    for (long long step = 0; step < maxSteps; ++step) {
        int d = (previous + 1) % 4;
        int count = 0;
        while (cell(x + stepX[d], y + stepY[d]) == 1) {
            record(x, y, d);
            ++count;
            d = (d + 3) % 4;
            if (count >= 5 || done_)
                break;
        }
        if (count < 5 && !done_) {
            x += stepX[d];
            y += stepY[d];
            // cell() reports everything outside the mask as free, so a step can leave it; this
            // test has to come before the write to M_.
            if (cell(x, y) == 1 || x < 0 || y < 0 || x >= static_cast<int>(M_.size()) ||
                y >= static_cast<int>(M_[0].size()))
                return;
            M_[x][y] = 0;
        }
        previous = d;
        if (done_ || count >= 5)
            return;
    }
}

// The smallest and largest present cell; false when there is none.
bool presentrange(const TarrayDD &matrix, int m, int n, double &lo, double &hi)
{
    bool any = false;
    for (int r = 1; r <= m; ++r)
        for (int c = 1; c <= n; ++c) {
            const double v = matrix[r][c];
            if (absent(v))
                continue;
            lo = any ? std::min(lo, v) : v;
            hi = any ? std::max(hi, v) : v;
            any = true;
        }
    return any;
}

// Collects the accepted points of the rings and emits them as polylines.
class PieceBuilder {
public:
    PieceBuilder(grcontextP grc, TAlphaColor colour) : grc_(grc), colour_(colour) {}

    void accept(double u, double v)
    {
        // Both mask cells along one side of a node record the same crossing, so immediate repeats
        // are dropped.
        if (havelast_ && u == lastU_ && v == lastV_)
            return;
        xs_.push_back(u);
        ys_.push_back(v);
        lastU_ = u;
        lastV_ = v;
        havelast_ = true;
    }
    // Ends the current piece; a single point is dropped.
    void end()
    {
        // Entry 0 is a placeholder, so a size above 2 means at least two points.
        if (xs_.size() > 2)
            addpolyline(grc_, xs_, ys_, 2, colour_, TStrokeDash::Solid, false);
        xs_.assign(1, 0);
        ys_.assign(1, 0);
    }

private:
    grcontextP grc_;
    TAlphaColor colour_;
    TarrayD xs_{0}, ys_{0}; // from 1
    double lastU_ = 0, lastV_ = 0;
    bool havelast_ = false;
};

} // namespace

void tracecontour(double level, const TDataMatrix &D, std::unique_ptr<TContour> &contour)
{
    if (D.empty())
        return;
    if (!contour)
        contour = std::make_unique<TContour>();
    // New rings are added to those that contour already holds; emptying it is up to the caller.
    contour->Height = level;
    ContourTracer(level, D, *contour).trace();
}

void plotcontours(grcontextP grc, const TarrayDD &matrix, double x1, double y1, double x2, double y2, bool clip,
                  const TarrayD &hullx, const TarrayD &hully, int levels, double minlevel, double maxlevel,
                  TAlphaColor colour)
{
    const int m = matrix.rows() - 1, n = matrix.cols() - 1;
    if (m < 2 || n < 2 || levels < 1)
        return;
    TDataMatrix D(n, std::vector<double>(m));
    for (int r = 1; r <= m; ++r)
        for (int c = 1; c <= n; ++c)
            D[c - 1][m - r] = matrix[r][c];
    double lo = minlevel, hi = maxlevel;
    // A missing minlevel replaces both limits, so maxlevel is then ignored.
    if (ismissing(minlevel) && !presentrange(matrix, m, n, lo, hi))
        return;
    // Limits 0 and 10 with 4 levels give a step of 2 and the levels 2, 4, 6 and 8.
    const double step = (hi - lo) / (levels + 1);
    PieceBuilder pieces(grc, colour);
    std::unique_ptr<TContour> contour;
    for (int k = 1; k <= levels; ++k) {
        const double level = lo + k * step;
        tracecontour(level, D, contour);
        for (int i = 1; i <= contour->NumOf(); ++i) {
            const TContourRing &ring = contour->Get(i);
            // The extra round repeats the first record, which closes an unbroken ring.
            for (int j = 1; j <= ring.NumOf() + 1; ++j) {
                const TMoveRecord &rec = ring.Get(j <= ring.NumOf() ? j : 1);
                // Nodes stand at the centres of the cells: with 10 columns over 0 to 10, grid
                // position 0.75 falls at 1.25.
                const double U = x1 + (rec.CorrectX(level) + 0.5) * (x2 - x1) / n;
                const double V = y1 + (rec.CorrectY(level) + 0.5) * (y2 - y1) / m;
                if (rec.Location == TMoveLocation::tmlInner && (!clip || insideconvex(U, V, hullx, hully)))
                    pieces.accept(U, V);
                else
                    pieces.end();
            }
            pieces.end();
        }
        // Without this the next level would draw these rings again, interpolated at its own
        // height.
        contour->Clear();
    }
}
