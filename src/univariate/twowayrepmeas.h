#pragma once
// Two-way repeated-measures ANOVA: two within-subject factors A and B, every
// subject measured once under each combination of their levels. Each
// factor is tested against its interaction with the subjects, A x B against
// the three-way interaction.

#include "numlib/arrays.h"

#include <QString>

struct TwowayRepmeasData {
    TarrayD x;       // [1..M]
    TarrayI a, b, s; // level numbers of A, B and the subject [1..M], from 1
    int na = 0, nb = 0, ns = 0; // numbers of levels
};

struct TwowayRepmeas {
    bool ok = false;
    QString error;
    TarrayDD meang; // [1..na][1..nb]
    // A, B, A x B, A x subj, B x subj, A x B x sub, then the subjects.
    double ss[7] = {}, ms[6] = {};
    int df[7] = {};
    double ssT = 0;
    int dfT = 0;
    double F[3] = {}, p[3] = {}; // A, B, A x B; NaN over a zero mean square
    QString markup;
};

TwowayRepmeas twowayrepmeas(const TwowayRepmeasData &d);
