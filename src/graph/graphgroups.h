#pragma once
// Outlines of grouped points in scatter plots: the convex hull of each group
// as a polygon and each group's confidence ellipse from its 2 x 2 covariance
// matrix (sized at the graph's ellipselevel when drawn). A group takes the
// colour of its first row with both coordinates present. The rows are sorted
// into their groups once, so many groups of many rows cost one pass.

#include "graph/graphrecord.h"

#include <vector>

// The points of groups 1 to groupcount, bucketed in one pass over the rows:
// the rows of x with both coordinates present as (u, v) = (x, y), or (y, x)
// with swap. Rows whose group number lies outside 1 to groupcount are left
// out. Within a group the points keep their row order.
class GroupPoints {
public:
    GroupPoints(const TarrayD &x, const TarrayD &y, const TarrayI &groups, int groupcount, bool swap);

    int groupcount() const { return static_cast<int>(start_.size()) - 2; }
    int count(int g) const { return start_[g + 1] - start_[g]; }
    // The k-th point of group g, k from 0.
    double u(int g, int k) const { return u_[start_[g] + k]; }
    double v(int g, int k) const { return v_[start_[g] + k]; }
    // The row of the group's first point.
    int firstrow(int g) const { return rows_[start_[g]]; }
    // The group's points as 1-based vectors.
    void vectors(int g, TarrayD &us, TarrayD &vs) const;

private:
    std::vector<int> start_; // group g holds the points start_[g] .. start_[g + 1] - 1
    std::vector<double> u_, v_;
    std::vector<int> rows_;
};

// The convex hull of each group 1 to groupcount with more than two points,
// as an outline Polygon on layer 0 in the group colour.
void plotconvexhulls(grcontextP grc, const TarrayD &x, const TarrayD &y, const TarrayI &groups, int groupcount,
                     const TarrayCol &colours, bool swap);
// The confidence ellipse of each group (group numbers 1 to the number of
// rows) of at least three points not all equal, on layer 0, translucent.
void plotellipses(grcontextP grc, const TarrayD &x, const TarrayD &y, const TarrayI &groups,
                  const TarrayCol &colours, bool swap);
