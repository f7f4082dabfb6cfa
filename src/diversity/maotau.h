#pragma once
// Sample rarefaction: Mao's tau, the expected number of taxa found in h of
// the H samples (columns) of a presence-absence table (a cell above 0 is a
// presence), with its standard deviation. The table has no missing cells.

#include "numlib/arrays.h"
#include "numlib/records.h"

// (H - h)! (H - j)! / ((H - h - j)! H!): the chance that a taxon found in j
// of the H samples is missing from h samples drawn without replacement; 0
// when j + h > H.
double alphajh(int bigH, int j, int h);

struct MaoTau {
    TarrayD tau, sigma; // h = 1..H
    int sobs = 0;       // taxa present in some sample
    double shat = 0;    // the estimated total richness
};

MaoTau maotau(const Tmyarray &arr);
