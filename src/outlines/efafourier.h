#pragma once
// Normalised elliptic Fourier coefficients of closed 2D outlines without a
// window: one outline per row of a selection, x and y of point k in columns
// 2k - 1 and 2k, closed from the last point back to the first. The three
// outline dialogs (coefficients, principal components, common allometric
// component) compute through computefourier and draw the rebuilt outline
// with plotefaoutline.
//
// Harmonic n of an outline holds a[n], b[n] (cosine and sine terms of x) and
// c[n], d[n] (of y); in a coefficient matrix they occupy columns 4n - 3 to
// 4n, labelled "cosx n", "sinx n", "cosy n" and "siny n". Size normalisation
// is always on: the coefficients are divided by the semi-major axis E of the
// first harmonic's ellipse, which is returned as the outline's size. Arrays
// are indexed from 1.

#include "graph/graphrecord.h"
#include "numlib/arrays.h"
#include "numlib/records.h"

#include <QString>
#include <functional>
#include <memory>

struct Efaharmonics {
    int nharm = 0;
    TarrayD a, b, c, d; // 1..nharm
    double size = 1;    // E, the semi-major axis of the first harmonic's ellipse
    double a0 = 0, c0 = 0; // constant terms relative to the mean of the points, normalised
};

// The coefficients of harmonics 1..nharm of the outline of npic points in
// row[1..2 npic], normalised for size and, when rotinv, for rotation and
// starting point. false when two consecutive points are equal (the message
// "Consecutive points identical - can not compute" has been given through
// the numeric library's message channel).
bool computefourier(const double *row, int npic, int nharm, bool rotinv, Efaharmonics &out);

// The name of coefficient column j (from 1) of a coefficient matrix.
QString efacoefflabel(int j);

// The checks of a selection of outlines, each refusal an error message in
// this order: at least 20 columns, an even number, at least minrows rows,
// at most maxcolumns columns (0: no limit), no missing cell.
bool acceptoutlines(const Tmyarray &a, int minrows, int maxcolumns);

struct Efacoefficients {
    bool ok = false;     // false: an outline failed; nothing else is valid
    int failedrow = 0;   // that outline
    int M = 0, KM = 0;   // outlines and coefficient columns (4 nharm)
    TarrayDD coeffs;     // (M + 1) x (KM + 1): row r = outline r
    TarrayD sizes;       // 1..M: each outline's E
    double a0 = 0, c0 = 0; // constant terms of the last outline computed
};

// The coefficients of rows 1..M of arr, each of npic points; stops at the
// first outline that fails.
Efacoefficients efacoefficientmatrix(const TarrayDD &arr, int M, int npic, int nharm, bool rotinv);

// The harmonics 1..nharm of coefficient(j), j = 1..4 nharm the columns of a
// coefficient matrix, with the constant terms a0, c0: a row of the matrix,
// or the mean outline moved along a component.
Efaharmonics efaharmonicsfrom(const std::function<double(int)> &coefficient, int nharm, double a0, double c0);

// The selection with its data replaced by the coefficient matrix: rows,
// names, symbols, colours and groups of the outlines, columns the
// coefficients.
std::shared_ptr<const Tmyarray> efacoefficientselection(const Tmyarray &data, const Efacoefficients &coeffs);

// What the outline analyses share: the coefficients as a selection and the
// constant terms of the last outline, which place the drawn deformations.
struct Efashapes {
    bool complete = false; // false: the messages say why
    QStringList messages;  // after those of the numeric routines
    int kmax = 0;
    double a0 = 0, c0 = 0;
    std::shared_ptr<const Tmyarray> coefficients; // efacoefficientselection
};

// The coefficients of data's outlines at kmax harmonics into coeffs and
// shapes; false, with "Error in EFA" in the messages, when an outline fails.
bool efashapes(const Tmyarray &data, int kmax, bool rotinv, Efashapes &shapes, Efacoefficients &coeffs);

// The outline of h rebuilt at 100 points, offset by its constant terms, and
// drawn as one blue unfilled polygon on layer 0; then the viewport is the
// polygon's extent, rounded, with equal x and y ranges.
void plotefaoutline(grcontextP grc, const Efaharmonics &h);
