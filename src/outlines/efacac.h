#pragma once
// The common allometric component of outline shapes without a window: the
// normalised elliptic Fourier coefficients of every outline (efafourier.h)
// as the shape variables of the allometric engine (landmarks/landcac.h),
// with the natural logarithm of each outline's own size E as the size and
// the first group column as the groups. Every coefficient can vary, so the
// tables hold up to 4 kmax components (at most M - 1).

#include "landmarks/landcac.h"
#include "outlines/efafourier.h"

#include <memory>

struct Efacacresult : Efashapes {
    Landcacresult cac;
};

// data: outlines accepted by acceptoutlines with at least two rows.
Efacacresult efacaccompute(const Tmyarray &data, int kmax, bool rotinv);
