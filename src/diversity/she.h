#pragma once
// SHE analysis: samples (columns of counts, taxa in rows) pooled in column
// order, pool i the sum of samples 1 to i, with each pool's number of
// individuals N, ln N, ln S, Shannon's H and ln E = H - ln S (natural
// logarithms).

#include "numlib/records.h"
#include "platform/cellstore.h"

struct ShePools {
    QString error;                  // the refusal, else empty
    TarrayD N, lnN, lnS, H, lnE;    // per pool, from element 1
};

// The pools of the selection's columns; refuses missing cells, negative
// counts, counts that are not whole numbers and a first sample without
// individuals.
ShePools shepools(const Tmyarray &arr);
// The numbers grid: "Sample", "N", "ln N", "ln S", "H", "ln E", one row per pool.
CellStore shecells(const ShePools &pools);
