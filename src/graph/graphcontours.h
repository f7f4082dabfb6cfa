#pragma once
// Contour lines of a gridded matrix. For equally spaced levels the rings that
// separate grid nodes above a level from the others are traced by a boundary
// follower on a copy of the grid oversampled by 2 with a border around it;
// the crossings are interpolated linearly along the grid edges and appended
// as Polyline objects. Rings that touch the edge of the grid, a missing node
// or the clip polygon become open pieces.

#include "graph/graphrecord.h"

#include <cstdint>
#include <memory>
#include <vector>

// The grid by columns, D[x][y], y counted from the bottom row of the matrix.
using TDataMatrix = std::vector<std::vector<double>>;
// The oversampled grid M[x][y]: 1 above the level, 2 not above or border,
// 0 walked.
using TMaskMatrix = std::vector<std::vector<std::uint8_t>>;

enum class TMoveLocation { tmlInner, tmlBorder };

// One crossing from the walked cell's node to the adjacent node in direction
// MoveDir (0 towards -x, 1 towards +y, 2 towards +x, 3 towards -y).
class TMoveRecord {
public:
    TMoveLocation Location = TMoveLocation::tmlInner;
    std::uint8_t MoveDir = 0;
    double FloatPosX = 0, FloatPosY = 0;
    int MovePosX = 0, MovePosY = 0;
    int DestPosX = 0, DestPosY = 0;
    double MoveHeight = 0, DestHeight = 0;

    // The crossing point of the level in grid coordinates.
    double CorrectX(double IsectHeight) const;
    double CorrectY(double IsectHeight) const;
    void Assign(const TMoveRecord &aMove) { *this = aMove; }

private:
    double fraction(double IsectHeight) const;
};

// One ring of crossings in walking order; indexes from 1.
class TContourRing {
public:
    void Add(const TMoveRecord &aMove) { fList.push_back(std::make_unique<TMoveRecord>(aMove)); }
    TMoveRecord &Get(int Index) { return *fList[Index - 1]; }
    const TMoveRecord &Get(int Index) const { return *fList[Index - 1]; }
    void Put(int Index, const TMoveRecord &aMove) { fList[Index - 1]->Assign(aMove); }
    int NumOf() const { return static_cast<int>(fList.size()); }
    void Clear() { fList.clear(); }
    void Assign(const TContourRing &aRing);

private:
    std::vector<std::unique_ptr<TMoveRecord>> fList;
};

// The rings of one level; indexes from 1.
class TContour {
public:
    double Height = 0;
    void Add(std::unique_ptr<TContourRing> aRing) { fList.push_back(std::move(aRing)); }
    TContourRing &Get(int Index) { return *fList[Index - 1]; }
    void Put(int Index, std::unique_ptr<TContourRing> aRing) { fList[Index - 1] = std::move(aRing); }
    int NumOf() const { return static_cast<int>(fList.size()); }
    void Clear() { fList.clear(); }

private:
    std::vector<std::unique_ptr<TContourRing>> fList;
};

// The rings of one level of D (missing nodes count as not above it); makes
// contour when it is null.
void tracecontour(double level, const TDataMatrix &D, std::unique_ptr<TContour> &contour);

// Contours of matrix[1..m][1..n] over the world rectangle (x1, y1)-(x2, y2)
// (x1 the left edge of column 1, y2 the top edge of row 1), at `levels`
// levels spaced evenly strictly between minlevel and maxlevel, or between the
// smallest and largest present cell when minlevel is the missing value. With
// clip only the points inside the convex polygon hullx, hully (vertices from
// 1) remain. Polylines on layer 2, solid, in colour.
void plotcontours(grcontextP grc, const TarrayDD &matrix, double x1, double y1, double x2, double y2, bool clip,
                  const TarrayD &hullx, const TarrayD &hully, int levels, double minlevel, double maxlevel,
                  TAlphaColor colour);
