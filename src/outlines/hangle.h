#pragma once
// Hangle Fourier coefficients of closed outlines: the tangent angle of an
// outline as a function of its normalised arc length, less the steady turn
// of a circle, and the Fourier series of that function. The coefficients do
// not depend on the outline's size, position or orientation; the starting
// point can be normalised on one harmonic.
//
// An outline is read from the present values of its row, x1 y1 x2 y2 ...;
// it closes itself from the last point back to the first.

#include "platform/modal.h"

#include <QString>
#include <array>
#include <complex>
#include <vector>

using Hanglecomplex = std::complex<double>;

// Equally spaced arc-length samples of the tangent angle.
constexpr int hanglesamples = 1024;
// Harmonics 2..24 are kept: entry p = 0..22 holds harmonic p + 2.
constexpr int hangleharmonics = 23;
constexpr int hanglefirstharmonic = 2;
// The cap of every iteration of the outline methods.
constexpr int hangleiterationcap = 1000;

using Hanglecoeffs = std::array<Hanglecomplex, hangleharmonics>;

// The messages of one computation, in order, with the flags that let some of
// them show only once.
struct Hanglelog {
    struct Message {
        QString text;
        platform::MsgKind kind;
    };
    std::vector<Message> messages;
    bool duplicatewarned = false, anglewarned = false;
    // One per capped iteration: the curvature fit, the distance search, the
    // walk and the passes of the incremental matching.
    bool curvecapped = false, searchcapped = false, walkcapped = false, passcapped = false;

    void add(const QString &text, platform::MsgKind kind) { messages.push_back({text, kind}); }
    // Adds the text unless the flag is set, then sets it.
    void once(bool &flag, const QString &text, platform::MsgKind kind);
    // "No convergence after N iterations" for that cap, once per flag.
    void capreached(bool &flag, int cap);
};

// "No convergence after N iterations".
QString noconvergence(int cap);

// The distinct points of an outline: consecutive repeats dropped, and a last
// point equal to the first.
struct Outlinepoints {
    std::vector<double> x, y;
    bool repeatinside = false; // a point repeated its predecessor
    bool repeatsfirst = false; // the last point repeated the first
    int count() const { return int(x.size()); }
};
Outlinepoints distinctoutlinepoints(const std::vector<double> &values);

// The smoothing passes made for `requested` passes on `distinct` points: at
// least as many as the points need at the sampling density, none for 0.
int hanglesmoothpasses(int requested, int distinct);

// The tangent angle of the outline at hanglesamples equally spaced arc
// lengths from the first point, rising by 2 pi along a simple outline. Its
// warnings and errors go to log (once-only ones by its flags). The outline
// must have at least 3 distinct points.
std::vector<double> tangentangle(const std::vector<double> &values, const QString &rowname, int smoothing,
                                 Hanglelog &log);

// Starting-point normalisation: 0 none, h > 0 on the harmonic of frequency h.
// Harmonics 2..24 of the tangent angle less the turn of a circle (the
// forward transform over 1/hanglesamples).
Hanglecoeffs hanglespectrum(const std::vector<double> &angle, int normalisation, Hanglelog &log);

// The coefficients moved to a starting point shift radians further along.
void shiftstart(Hanglecoeffs &c, double shift);
