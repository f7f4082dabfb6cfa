#pragma once
// Two samples of directions or orientations compared (Watson-Williams test
// for equal mean directions, Mardia-Watson-Wheeler uniform-scores test for
// equal distributions), and the circular correlation of paired angles with
// the Jammalamadaka-Sengupta test. Angles in degrees, doubled when axial.

#include "numlib/arrays.h"

#include <QString>

struct CirctwoResult {
    int n1 = 0, n2 = 0;
    double mean1 = 0, mean2 = 0; // degrees; axial in [0, 180)
    double r1 = 0, r2 = 0;       // resultant lengths (not divided by n)
    double kappa = 0, r = 0;     // pooled concentration, overall resultant
    bool ftested = false;        // false: F and its p are not defined
    double f = NaN, pf = NaN;
    QString correction;          // the correction of F by the overall R/N, as printed
    double w = 0, pw = 1;
    int distinct = 0;     // the distinct angles of both samples together
    bool permuted = false; // pw from random splits: fewer distinct angles than half of them
    QString markup;
};

// The random splits of the pooled angles that give W its p when ties leave
// few distinct angles.
constexpr int CirctwoRounds = 9999;

// v1[1..n1] and v2[1..n2], each n at least 2.
CirctwoResult circtwosample(const TarrayD &v1, int n1, const TarrayD &v2, int n2, bool axial, const QString &name1,
                            const QString &name2);

struct CirccorrResult {
    int n = 0;
    double mean1 = 0, mean2 = 0;
    bool defined = false; // false when either column has no spread about its mean
    double r = NaN, t = NaN, p = NaN;
    QString markup;
};

// The pairs x[1..n], y[1..n].
CirccorrResult circcorrelation(const TarrayD &x, const TarrayD &y, int n, bool axial, const QString &name1,
                               const QString &name2);
