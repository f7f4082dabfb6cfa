#pragma once
// Autoassociation: the correlogram of a series of states (numbers compared
// for equality; missing cells as missingcode). At lag k the association is
// the share of complete pairs (v, v + k) that hold the same state.

#include "numlib/arrays.h"

#include <chrono>
#include <functional>

// The expected association E (the chance that two different positions hold
// the same state), the associations a[k + 1] and the Yates-corrected
// chi-squared p values p[k + 1] for k = 0 .. cn - 1. Undefined values are
// NaN: E of 0 or 1 leaves every p undefined, a lag without a complete pair
// its association and p.
struct Autoassociation {
    double expected = NaN;
    TarrayD a, p;
};
Autoassociation autoassoc(const TarrayD &vec, int n, int cn);

// The association of each lag of vec[1 .. n] into a[1 .. cn].
void associations(const TarrayD &vec, int n, int cn, TarrayD &a);

// The time limit of the exact test and its clock; tests put their own.
struct AutoassocLimits {
    std::chrono::steady_clock::duration timeout = std::chrono::seconds(60);
    std::function<std::chrono::steady_clock::time_point()> now = [] { return std::chrono::steady_clock::now(); };
};

// The exact test: every distinct arrangement of vec[1 .. n] without two
// equal neighbours (a missing cell takes part as a state of its own, but no
// pair with it counts), and for each lag the share of them whose
// association reaches the observed a[k + 1]. p[k + 1] is NaN when no
// arrangement counts. timedout or cancelled (the window's task) end the
// enumeration early; the p values are then not valid.
struct ExactAutoassociation {
    TarrayD p;
    double totperm = 0;
    bool timedout = false, cancelled = false;
};
ExactAutoassociation norep_perm(const TarrayD &vec, int n, int cn, const TarrayD &observed,
                                const AutoassocLimits &limits = {});
