/*
 * Divides three overlapping circles into the seven regions of a Venn diagram and finds a point in
 * each for its label. A region is empty, a whole circle, a closed outline of up to four arcs, or
 * two separate pieces. compute_venn3_regions starts from whole circles and splits them by one disc
 * after another, each split giving the part outside the disc (sub) and the part inside it (inter).
 * The outlines run counter-clockwise around their area, so an arc that bounds a region from a
 * removed disc runs clockwise, and areas and containment are read from that direction. Angles are
 * in degrees, and missingcode stands for an absent point or label.
 */
#include "plots/vennregions.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace {

// Multiplying by this turns radians into degrees, dividing turns degrees into radians.
constexpr double degrees = 180 / std::numbers::pi;
// Offsets along an arc this close to a full turn count as its start.
constexpr double fullturn = 359.9999999999;
// The corner test of a two-arc region nudges the disc outwards at most this
// many times; a crossing that a nudge cannot move off a corner (radii far
// beyond the diagram's unit scale) is then taken as it is.
constexpr int maxnudges = 1000;

// The tolerance is absolute and serves both for lengths and for angles in degrees, which presumes
// a diagram of about unit size.
bool near(double a, double b) { return std::fabs(a - b) < venntolerance; }
bool nearpoint(double x1, double y1, double x2, double y2) { return near(x1, x2) && near(y1, y2); }

// The offset of angle a along the arc from its start, 0 to below 360.
double offsetalong(const Tarc &arc, double a)
{
    // The sign makes offsets grow in the arc's own direction. On a clockwise arc from 90 the angle
    // 350 gives -260, which becomes 100.
    double offset = arc.sign * (a - arc.from_angle);
    offset = std::fmod(offset, 360.0);
    if (offset < 0)
        offset += 360;
    return offset;
}

// An offset brought into 0..360 (exactly 360 stays 360).
double intoturn(double offset)
{
    // Unlike offsetalong this keeps 360, so that the end of a whole-circle arc does not fall back
    // onto its start and leave an arc of length 0.
    while (offset < 0)
        offset += 360;
    while (offset > 360)
        offset -= 360;
    return offset;
}

Tarc makearc(double cx, double cy, double r, double from, double to, bool direction)
{
    Tarc arc;
    init_Arc(arc, cx, cy, r, from, to, direction);
    return arc;
}

double angleat(double cx, double cy, double x, double y) { return vector_angle_in_degrees(x - cx, y - cy); }

Tregion emptyregion()
{
    Tregion r;
    init_VennEmptyRegion(r, missingcode, missingcode);
    return r;
}

// The arcs are stored in the order given, at most four. Except for the two loops of ring, each
// must end where the next begins, and the last where the first begins, or the area sum fails.
Tregion arcgon(std::initializer_list<Tarc> arcs)
{
    Tregion r;
    init_VennArcgonRegion(r, static_cast<int>(arcs.size()));
    int i = 1;
    for (const Tarc &a : arcs)
        r.arc(i++) = a;
    return r;
}

Tarc subarc(const Tarc &arc, double from, double to)
{
    Tarc a;
    arc_subarc(a, arc, from, to);
    return a;
}

Tarc subarcpoints(const Tarc &arc, double fx, double fy, double tx, double ty)
{
    Tarc a;
    arc_subarc_between_points(a, arc, fx, fy, tx, ty);
    return a;
}

Tarc reversed(const Tarc &arc)
{
    Tarc a;
    arc_reversed(a, arc);
    return a;
}

// The crossings of a circle with an arc.
struct Crossings {
    double x[2] = {0, 0}, y[2] = {0, 0};
    int n = 0;
    bool oncorner(double c1x, double c1y, double c2x, double c2y) const
    {
        // Checks the crossings found against both corners of a two-arc region.
        for (int i = 0; i < n; ++i)
            if (nearpoint(x[i], y[i], c1x, c1y) || nearpoint(x[i], y[i], c2x, c2y))
                return true;
        return false;
    }
};

Crossings crossings(const Tarc &arc, double cx, double cy, double r)
{
    Crossings c;
    arc_intersect_circle(arc, cx, cy, r, c.x, c.y, c.n);
    return c;
}

// The circle s with the disc (c, R) taken out, R < r, the disc lying
// inside without touching: the disc's circle clockwise and s's circle
// counter-clockwise, both whole and both starting at the angle of the
// direction from s's centre to the disc's, so that their mid points lie on
// the far side and their mean in the widest part of the ring. The area sum
// of an arcgon holds for separate closed loops as well.
Tregion ring(const Tregion &s, double cx, double cy, double R)
{
    const double dx = cx - s.centerx, dy = cy - s.centery;
    // Concentric circles have no direction between them, so any start angle would do and 0 is
    // taken. With r = 1, R = 0.3 and the centres 0.5 apart, the mid points lie at 0.2 and -1 along
    // the line of centres, and the label lands at -0.4.
    const double towards = std::hypot(dx, dy) < venntolerance ? 0 : vector_angle_in_degrees(dx, dy);
    return arcgon({makearc(cx, cy, R, towards, towards - 360, false),
                   makearc(s.centerx, s.centery, s.radius, towards, towards + 360, true)});
}

void subtractfromcircle(Tregion &sub, Tregion &inter, const Tregion &s, double cx, double cy, double R)
{
    const double ox = s.centerx, oy = s.centery, r = s.radius;
    const double d = std::hypot(cx - ox, cy - oy);
    // Circles that lie apart or just touch from outside share no area. Handling them here means
    // that a missing intersection below can only stand for nested circles.
    if (d > R + r - venntolerance) {
        sub = s;
        inter = emptyregion();
        return;
    }
    // Circles equal within the tolerance count as covered even if R is a trace smaller; otherwise
    // the missing intersection below would lead to a ring of practically no width.
    if (d < venntolerance && R > r - venntolerance) {
        sub = emptyregion();
        inter = s;
        return;
    }
    double p1x, p1y, p2x, p2y;
    circle_circle_intersection(p1x, p1y, p2x, p2y, ox, oy, r, cx, cy, R);
    if (ismissing(p1x)) {
        // Nested circles that do not touch.
        if (R >= r) {
            sub = emptyregion();
            inter = s;
        } else {
            sub = ring(s, cx, cy, R);
            init_VennCircleRegion(inter, cx, cy, R);
        }
        return;
    }
    // The circle touches the disc's edge from within, so nothing of it is left outside.
    if (nearpoint(p1x, p1y, p2x, p2y) && R > r) {
        sub = emptyregion();
        inter = s;
        return;
    }
    double a1 = angleat(ox, oy, p1x, p1y), a2 = angleat(ox, oy, p2x, p2y);
    double b1 = angleat(cx, cy, p1x, p1y);
    const double b2 = angleat(cx, cy, p2x, p2y);
    // A smaller disc touching from within gives equal angles, which would mean arcs of length 0.
    // The tiny shift makes the two arcs of sub and the disc's arc of inter almost full turns, and
    // leaves the circle's arc of inter almost nothing.
    if (near(b1, b2))
        b1 = b2 - 5e-11;
    if (near(a1, a2))
        a2 = a1 + 5e-11;
    // Seen from the circle towards the disc, the first point is on the right. Unit circles at (0,
    // 0) and (1, 0) give a1 = -60, a2 = 60, b1 = -120 and b2 = 120: sub has a clockwise arc of 120
    // and one of 240, inter two arcs of 120.
    sub = arcgon({makearc(cx, cy, R, b1, b2, false), makearc(ox, oy, r, a2, a1, true)});
    inter = arcgon({makearc(ox, oy, r, a1, a2, true), makearc(cx, cy, R, b2, b1, true)});
}

// A two-arc region whose first or second arc lies on the disc's circle:
// the region lies within the disc when that arc runs counter-clockwise.
bool boundedbydisc(Tregion &sub, Tregion &inter, const Tregion &s, double cx, double cy, double R)
{
    // Coinciding circles have no crossing points to work with, so this is settled before any are
    // looked for. If B and C are the same circle, the arc of A∩B on B runs counter-clockwise and
    // the whole lens lies in C.
    for (const Tarc *a : {&s.arc1, &s.arc2})
        if (arc_lies_on_circle(*a, cx, cy, R)) {
            sub = a->direction ? emptyregion() : s;
            inter = a->direction ? s : emptyregion();
            return true;
        }
    return false;
}

void subtractfromlens(Tregion &sub, Tregion &inter, const Tregion &s, double cx, double cy, double R)
{
    // The corners are the start points of the two arcs; each arc ends at the corner where the
    // other starts. The number of crossings on each arc and the side on which the first corner
    // lies then decide how the outline is cut.
    if (boundedbydisc(sub, inter, s, cx, cy, R))
        return;
    const Tarc &arc1 = s.arc1, &arc2 = s.arc2;
    double c1x, c1y, c2x, c2y;
    arc_start_point(arc1, c1x, c1y);
    arc_start_point(arc2, c2x, c2y);
    Crossings on1 = crossings(arc1, cx, cy, R), on2 = crossings(arc2, cx, cy, R);
    // A crossing on a corner would belong to both arcs and upset the counts below. R is a local
    // copy, and the enlarged value must also be used for the inside test and the new arcs, which
    // therefore come after this loop.
    for (int nudge = 0;
         nudge < maxnudges && (on1.oncorner(c1x, c1y, c2x, c2y) || on2.oncorner(c1x, c1y, c2x, c2y)); ++nudge) {
        R += venntolerance;
        on1 = crossings(arc1, cx, cy, R);
        on2 = crossings(arc2, cx, cy, R);
    }
    const bool inside = point_in_circle(c1x, c1y, cx, cy, R);
    auto discangle = [&](double x, double y) { return angleat(cx, cy, x, y); };
    auto discarc = [&](double fromx, double fromy, double tox, double toy, bool direction) {
        return makearc(cx, cy, R, discangle(fromx, fromy), discangle(tox, toy), direction);
    };
    const int k1 = on1.n, k2 = on2.n;
    // The disc's edge does not meet the outline, so one corner decides for the whole region.
    if (k1 + k2 == 0) {
        sub = inside ? emptyregion() : s;
        inter = inside ? s : emptyregion();
    } else if (k1 == 2 && k2 == 2) {
        // The disc cuts both arcs twice: two corner pieces and the band
        // between them.
        Tarc disc1 = discarc(on1.x[0], on1.y[0], on2.x[1], on2.y[1], inside);
        // Each piece keeps one corner of the lens. The pieces lie in the disc when the corners do,
        // so the disc's edge runs counter-clockwise around them then and clockwise otherwise.
        Tarc disc2 = discarc(on2.x[0], on2.y[0], on1.x[1], on1.y[1], inside);
        // When both crossings fall at the same angle, rounding could turn an arc of no length into
        // a full turn.
        arc_fix_360_to_0(disc1);
        arc_fix_360_to_0(disc2);
        const Tregion piece1 = arcgon({subarcpoints(arc1, missingcode, 0, on1.x[0], on1.y[0]), disc1,
                                       subarcpoints(arc2, on2.x[1], on2.y[1], missingcode, 0)});
        const Tregion piece2 = arcgon({subarcpoints(arc2, missingcode, 0, on2.x[0], on2.y[0]), disc2,
                                       subarcpoints(arc1, on1.x[1], on1.y[1], missingcode, 0)});
        Tregion pieces;
        double lx, ly;
        multipiece_label_position(piece1, piece2, lx, ly);
        init_VennMultipieceRegion(pieces, lx, ly);
        // The band takes its angles from the pieces already made, so the shared edges agree
        // exactly; the disc's arcs are walked backwards because the band lies on their other side.
        const Tregion band = arcgon({subarc(arc1, piece1.arc1.to_angle, piece2.arc3.from_angle), reversed(piece2.arc2),
                                     subarc(arc2, piece2.arc1.to_angle, piece1.arc3.from_angle),
                                     reversed(piece1.arc2)});
        sub = inside ? band : pieces;
        inter = inside ? pieces : band;
    } else if (k1 == 0 || k2 == 0) {
        // All crossings on one arc X; Y is the other.
        const Tarc &X = k1 == 0 ? arc2 : arc1, &Y = k1 == 0 ? arc1 : arc2;
        const Crossings &on = k1 == 0 ? on2 : on1;
        // The crossings are in order along X, so p is met first. With a single crossing p and q
        // are the same point.
        const double px = on.x[0], py = on.y[0];
        const double qx = on.x[on.n - 1], qy = on.y[on.n - 1];
        if (!inside) {
            // The disc bites into X between p and q: X up to p, back along the disc's edge, the
            // rest of X, then Y to close the outline.
            sub = arcgon({subarcpoints(X, missingcode, 0, px, py), discarc(px, py, qx, qy, false),
                          subarcpoints(X, qx, qy, missingcode, 0), Y});
            inter = arcgon({subarc(X, sub.arc1.to_angle, sub.arc3.from_angle), reversed(sub.arc2)});
        } else {
            // Both corners lie in the disc, so what stays outside is the bulge of X between p and
            // q, and inter takes the remaining outline.
            sub = arcgon({subarcpoints(X, px, py, qx, qy), discarc(qx, qy, px, py, false)});
            inter = arcgon({subarc(X, missingcode, sub.arc1.from_angle), reversed(sub.arc2),
                            subarc(X, sub.arc1.to_angle, missingcode), Y});
        }
    } else {
        // One crossing used on each arc; the arcs swap roles when the first
        // corner lies in the disc.
        const Tarc &first = inside ? arc2 : arc1, &second = inside ? arc1 : arc2;
        const Crossings &onfirst = inside ? on2 : on1, &onsecond = inside ? on1 : on2;
        const double p1x = onfirst.x[0], p1y = onfirst.y[0], p2x = onsecond.x[0], p2y = onsecond.y[0];
        sub = arcgon({subarcpoints(first, missingcode, 0, p1x, p1y), discarc(p1x, p1y, p2x, p2y, false),
                      subarcpoints(second, p2x, p2y, missingcode, 0)});
        inter = arcgon({subarc(first, sub.arc1.to_angle, missingcode), subarc(second, missingcode, sub.arc3.from_angle),
                        reversed(sub.arc2)});
    }
}

} // namespace

// Indices start at 1, and anything other than 1 to 3 gives arc4; callers keep to 1 to numarcs.
Tarc &Tregion::arc(int i) { return i == 1 ? arc1 : i == 2 ? arc2 : i == 3 ? arc3 : arc4; }
const Tarc &Tregion::arc(int i) const { return i == 1 ? arc1 : i == 2 ? arc2 : i == 3 ? arc3 : arc4; }

void circle_circle_intersection(double &inter1x, double &inter1y, double &inter2x, double &inter2y, double C_ax,
                                double C_ay, double r_a, double C_bx, double C_by, double r_b)
{
    const double ux = C_bx - C_ax, uy = C_by - C_ay;
    const double d = std::hypot(ux, uy);
    // The cosine of the angle at the first centre between the line of centres and a crossing. Unit
    // circles 1 apart give 0.5, and the crossings (0.5, -0.866) and (0.5, 0.866) when the second
    // lies at (1, 0).
    double c = (d * d + r_a * r_a - r_b * r_b) / 2 / d / r_a;
    // Also refuses a zero radius (c is then not a number).
    if (d < venntolerance || !(std::fabs(c) <= 1.00000000001)) {
        // Just this coordinate marks the failure; the other three outputs are left as they were,
        // so callers test it first.
        inter1x = missingcode;
        return;
    }
    // Touching circles may come out just beyond 1 by rounding. Clamped, they give two equal points
    // instead of the root of a negative number.
    c = std::clamp(c, -1.0, 1.0);
    const double s = std::sqrt(1 - c * c);
    const double ex = ux / d, ey = uy / d;
    const double mx = C_ax + r_a * c * ex, my = C_ay + r_a * c * ey;
    inter1x = mx + r_a * s * ey;
    inter1y = my - r_a * s * ex;
    inter2x = mx - r_a * s * ey;
    inter2y = my + r_a * s * ex;
}

double vector_angle_in_degrees(double vx, double vy) { return std::atan2(vy, vx) * degrees; }

void init_Arc(Tarc &arc, double centerx, double centery, double radius, double from_angle, double to_angle,
              bool direction)
{
    arc.centerx = centerx;
    arc.centery = centery;
    arc.radius = radius;
    arc.from_angle = from_angle;
    arc.to_angle = to_angle;
    arc.direction = direction;
    arc.sign = direction ? 1.0 : -1.0;
}

double arc_length_degrees(const Tarc &arc)
{
    // Counted in the arc's own direction: clockwise from 10 to 350 gives -340, then 20. Equal
    // angles mean length 0, so a whole circle must be given with ends 360 apart.
    double v = arc.sign * (arc.to_angle - arc.from_angle);
    if (v > 360)
        return 360;
    while (v < 0)
        v += 360;
    return v;
}

double arc_length_radians(const Tarc &arc) { return arc_length_degrees(arc) / degrees; }

void arc_angle_as_point(double &x, double &y, const Tarc &arc, double angle)
{
    x = arc.centerx + arc.radius * std::cos(angle / degrees);
    y = arc.centery + arc.radius * std::sin(angle / degrees);
}

double arc_point_as_angle(const Tarc &arc, double ptx, double pty)
{
    return angleat(arc.centerx, arc.centery, ptx, pty);
}

void arc_start_point(const Tarc &arc, double &x, double &y) { arc_angle_as_point(x, y, arc, arc.from_angle); }
void arc_end_point(const Tarc &arc, double &x, double &y) { arc_angle_as_point(x, y, arc, arc.to_angle); }

void arc_mid_point(double &midx, double &midy, const Tarc &arc)
{
    // Half the length is added from the start because the mean of the two angles can lie on the
    // wrong side: counter-clockwise from 60 to -60 is 240 long with its middle at 180, not at 0.
    arc_angle_as_point(midx, midy, arc, arc.from_angle + arc.sign * arc_length_degrees(arc) / 2);
}

bool arc_lies_on_circle(const Tarc &arc, double centerx, double centery, double radius)
{
    // The angles play no part, so an arc of any extent on that circle qualifies.
    return near(arc.centerx, centerx) && near(arc.centery, centery) && near(arc.radius, radius);
}

double arc_segment_area(const Tarc &arc)
{
    const double t = arc_length_radians(arc);
    // The area between the arc and its chord. The formula holds beyond a half turn too: a full
    // turn gives the whole disc.
    return arc.radius * arc.radius / 2 * (t - std::sin(t));
}

void arc_intersect_circle(const Tarc &arc, double centerx, double centery, double radius, double ipx[2],
                          double ipy[2], int &numip)
{
    numip = 0;
    double px[2], py[2];
    circle_circle_intersection(px[0], py[0], px[1], py[1], arc.centerx, arc.centery, arc.radius, centerx, centery,
                               radius);
    if (ismissing(px[0]))
        return;
    const double length = arc_length_degrees(arc);
    double offsets[2];
    for (int i = 0; i < 2; ++i) {
        double offset = offsetalong(arc, arc_point_as_angle(arc, px[i], py[i]));
        // A crossing at the start may come out just short of a full turn by rounding. As 0 it is
        // accepted on a partial arc and sorted first.
        if (length < fullturn && offset > fullturn)
            offset = 0;
        if (offset < length + venntolerance || offset > fullturn) {
            ipx[numip] = px[i];
            ipy[numip] = py[i];
            offsets[numip++] = offset;
        }
    }
    // subtractfromlens relies on the crossings being in the order in which the arc meets them.
    if (numip == 2 && offsets[1] <= offsets[0]) {
        std::swap(ipx[0], ipx[1]);
        std::swap(ipy[0], ipy[1]);
    }
}

void arc_subarc(Tarc &newarc, const Tarc &arc, double from_angle, double to_angle)
{
    if (ismissing(from_angle))
        from_angle = arc.from_angle;
    if (ismissing(to_angle))
        to_angle = arc.to_angle;
    // Offsets from the arc's start carry the cut across the jump at 180: on an arc from 150 to
    // 250, the angles -170 and -120 have offsets 40 and 90 and become 190 and 240.
    double df = intoturn(arc.sign * (from_angle - arc.from_angle));
    const double dt = intoturn(arc.sign * (to_angle - arc.from_angle));
    // A start that rounding put just behind the end would otherwise read as almost a full turn.
    if (near(df, dt))
        df = dt;
    // newarc must be a different object from arc, whose start is still read after newarc's has
    // been changed.
    newarc = arc;
    newarc.from_angle = arc.from_angle + arc.sign * df;
    newarc.to_angle = arc.from_angle + arc.sign * dt;
}

void arc_subarc_between_points(Tarc &newarc, const Tarc &arc, double p_fromx, double p_fromy, double p_tox,
                               double p_toy)
{
    // A missing x alone means that this end of the arc is kept; the y passed with it is not looked
    // at.
    const double from = ismissing(p_fromx) ? missingcode : arc_point_as_angle(arc, p_fromx, p_fromy);
    const double to = ismissing(p_tox) ? missingcode : arc_point_as_angle(arc, p_tox, p_toy);
    arc_subarc(newarc, arc, from, to);
}

void arc_fix_360_to_0(Tarc &arc)
{
    if (near(arc.from_angle, arc.to_angle))
        arc.from_angle = arc.to_angle;
}

void arc_reversed(Tarc &newarc, const Tarc &arc)
{
    // The same points walked the other way, as the region across that edge needs them.
    init_Arc(newarc, arc.centerx, arc.centery, arc.radius, arc.to_angle, arc.from_angle, !arc.direction);
}

bool point_in_circle(double ptx, double pty, double centerx, double centery, double radius)
{
    // A point on the edge counts as inside.
    return std::hypot(ptx - centerx, pty - centery) <= radius;
}

double box_product(double x1, double y1, double x2, double y2) { return x1 * y2 - y1 * x2; }

void init_VennEmptyRegion(Tregion &region, double labelx, double labely)
{
    region = Tregion();
    region.label_x = labelx;
    region.label_y = labely;
}

void init_VennCircleRegion(Tregion &region, double centerx, double centery, double radius)
{
    region = Tregion();
    region.regtype = Tregiontype::Circle;
    region.centerx = centerx;
    region.centery = centery;
    region.radius = std::fabs(radius);
}

void init_VennArcgonRegion(Tregion &region, int numarcs)
{
    region = Tregion();
    region.regtype = Tregiontype::Arcgon;
    region.numarcs = numarcs;
}

void init_VennMultipieceRegion(Tregion &region, double labelx, double labely)
{
    // This call resets the whole region, so the type has to be set after it.
    init_VennEmptyRegion(region, labelx, labely);
    region.regtype = Tregiontype::Multipiece;
}

double regionsize(const Tregion &s)
{
    switch (s.regtype) {
    case Tregiontype::Empty:
    case Tregiontype::Multipiece: return 0;
    case Tregiontype::Circle: return std::numbers::pi * s.radius * s.radius;
    case Tregiontype::Arcgon: break;
    }
    // The polygon through the arcs' ends plus the segment between each arc and its chord,
    // subtracted for clockwise arcs. For the lens of two unit circles 1 apart the polygon is 0 and
    // the segments are 0.614 each, 1.228 in all.
    double polygon = 0, segments = 0;
    for (int i = 1; i <= s.numarcs; ++i) {
        const Tarc &a = s.arc(i);
        double x1, y1, x2, y2;
        arc_start_point(a, x1, y1);
        arc_end_point(a, x2, y2);
        polygon += box_product(x1, y1, x2, y2);
        segments += a.sign * arc_segment_area(a);
    }
    return polygon / 2 + segments;
}

void label_position(double &x, double &y, const Tregion &s)
{
    switch (s.regtype) {
    case Tregiontype::Empty:
    case Tregiontype::Multipiece:
        x = s.label_x;
        y = s.label_y;
        return;
    case Tregiontype::Circle:
        x = s.centerx;
        y = s.centery;
        return;
    case Tregiontype::Arcgon: break;
    }
    // Two arcs: the plain mean of their mid points; more: weighted by the
    // arcs' lengths (the plain mean again when they are all of length 0).
    double sx = 0, sy = 0, sw = 0, px = 0, py = 0;
    for (int i = 1; i <= s.numarcs; ++i) {
        double mx, my;
        arc_mid_point(mx, my, s.arc(i));
        const double w = arc_length_degrees(s.arc(i));
        sx += w * mx;
        sy += w * my;
        sw += w;
        px += mx;
        py += my;
    }
    // With two arcs, weighting would pull the label towards the longer one. For a unit circle cut
    // by another 1 away the mid points are 0 and -1: the plain mean gives -0.5, the weighted one
    // -0.667.
    if (s.numarcs == 2 || sw <= 0) {
        x = px / s.numarcs;
        y = py / s.numarcs;
    } else {
        x = sx / sw;
        y = sy / sw;
    }
}

void multipiece_label_position(const Tregion &piece1, const Tregion &piece2, double &labelx, double &labely)
{
    // The label goes into the larger piece, where there is more room for it.
    label_position(labelx, labely, regionsize(piece1) > regionsize(piece2) ? piece1 : piece2);
}

void subtract_and_intersect_circle(Tregion &sub, Tregion &inter, const Tregion &s, double centerx, double centery,
                                   double radius)
{
    switch (s.regtype) {
    case Tregiontype::Empty:
        // Nothing can be cut from an empty region, so both results are empty and keep its label.
        sub = s;
        inter = s;
        return;
    case Tregiontype::Circle: return subtractfromcircle(sub, inter, s, centerx, centery, radius);
    case Tregiontype::Arcgon:
        if (s.numarcs == 2)
            return subtractfromlens(sub, inter, s, centerx, centery, radius);
        break;
    case Tregiontype::Multipiece: break;
    }
    // Not asked for by the diagram: the region is left whole.
    sub = s;
    inter = emptyregion();
}

void compute_venn3_regions(const double centersx[3], const double centersy[3], const double radii[3],
                           Tregion &regaabc, Tregion &regabbc, Tregion &regaabbc, Tregion &regabcc,
                           Tregion &regaabcc, Tregion &regabbcc, Tregion &regaabbcc)
{
    Tregion circle[3];
    for (int i = 0; i < 3; ++i)
        init_VennCircleRegion(circle[i], centersx[i], centersy[i], radii[i]);
    auto split = [&](Tregion &sub, Tregion &inter, const Tregion &s, int disc) {
        subtract_and_intersect_circle(sub, inter, s, centersx[disc], centersy[disc], radii[disc]);
    };
    Tregion Ab, AB, aB, aC, discarded;
    // The first cut of a circle yields an empty region, a circle or two arcs, which are the kinds
    // the second cut can handle. Results of a second cut may have more arcs or two pieces and are
    // not cut again.
    split(Ab, AB, circle[0], 1);
    split(regaabbc, regaabbcc, AB, 2);
    split(regaabc, regaabcc, Ab, 2);
    // The part of B inside A has already been divided by C above, so it is dropped here; the same
    // goes for the shared parts of C below.
    split(aB, discarded, circle[1], 0);
    split(regabbc, regabbcc, aB, 2);
    split(aC, discarded, circle[2], 0);
    split(regabcc, discarded, aC, 1);
}

namespace {

// How far (x, y) lies inside the region of circles `members`: the least
// distance to an edge, negative when on the wrong side of one.
double regionmargin(double x, double y, int members, const double cx[3], const double cy[3], const double r[3])
{
    double margin = std::numeric_limits<double>::infinity();
    for (int c = 0; c < 3; ++c) {
        // Positive within circle c. For a circle that is not a member the sign is turned, so that
        // being outside it counts as positive.
        const double inside = r[c] - std::hypot(x - cx[c], y - cy[c]);
        margin = std::min(margin, (members >> c & 1) ? inside : -inside);
    }
    return margin;
}

} // namespace

void venn3_label_point(double &x, double &y, const Tregion &region, int i, const double centersx[3],
                       const double centersy[3], const double radii[3])
{
    // The bits of i + 1 are the circles the region lies in: index 2 gives 3, A and B; index 6
    // gives 7, all three.
    const int members = i + 1;
    label_position(x, y, region);
    // The mean of the arcs' mid points can fall outside a strongly curved region, so it is kept
    // only when it is strictly on the right side of all three circles.
    if (!ismissing(x) && regionmargin(x, y, members, centersx, centersy, radii) > 0)
        return;
    // The region lies within the box its circles have in common.
    double x1 = -std::numeric_limits<double>::infinity(), x2 = -x1, y1 = x1, y2 = x2;
    // members is at least 1, so at least one circle replaces the infinite bounds. If the member
    // circles lie apart the bounds may cross, which does no harm because the margin test refuses
    // the points.
    for (int c = 0; c < 3; ++c)
        if (members >> c & 1) {
            x1 = std::max(x1, centersx[c] - radii[c]);
            x2 = std::min(x2, centersx[c] + radii[c]);
            y1 = std::max(y1, centersy[c] - radii[c]);
            y2 = std::min(y2, centersy[c] + radii[c]);
        }
    constexpr int steps = 200;
    // Starting from 0 admits just points strictly inside, and the one farthest from any edge wins.
    // If none of the 201 by 201 points qualifies, x and y keep what label_position gave, the
    // missing value for an empty region.
    double best = 0;
    for (int p = 0; p <= steps; ++p)
        for (int q = 0; q <= steps; ++q) {
            const double px = x1 + (x2 - x1) * p / steps, py = y1 + (y2 - y1) * q / steps;
            const double margin = regionmargin(px, py, members, centersx, centersy, radii);
            if (margin > best) {
                best = margin;
                x = px;
                y = py;
            }
        }
}
