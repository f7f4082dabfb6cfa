/*
 * Turns rows of x/y pairs into normalised elliptic Fourier coefficients, and coefficients back
 * into drawn outlines. In computefourier a row is centred, expanded and normalised;
 * efacoefficientmatrix stores the outcome for the whole table, and efashapes wraps that as a
 * selection for further analysis. Rows, points, harmonics and coefficients count from 1. Harmonic
 * n occupies columns 4n - 3 to 4n in the order a, b, c, d, an order that the writing, reading and
 * labelling code must share.
 */
#include "outlines/efafourier.h"

#include "graph/graphUnit.h"
#include "numlib/outlinefourier.h"
#include "platform/modal.h"

#include <cmath>

namespace efafourier {

void sizeharmonics(Efaharmonics &h, int nharm)
{
    // Slot 0 is left unused so that harmonic n sits at index n. Assigning also wipes values from
    // an earlier outline, which matters because efacoefficientmatrix reuses one object for its
    // rows.
    h.nharm = nharm;
    for (TarrayD *v : {&h.a, &h.b, &h.c, &h.d})
        v->assign(nharm + 1, 0);
}

// The number of points in a redrawn outline, independent of how many points the data had.
constexpr int efaoutlinepoints = 100;

// The normalised coefficients are in units of the first ellipse's
// semi-major axis: anything below 1e-12 of it is the rounding of an exact 0
// and is printed and analysed as 0.
void zerorounding(Efaharmonics &h)
{
    // The limit applies to the absolute value: -3e-13 becomes 0 and -2e-12 stays. The constants a0
    // and c0 are not touched.
    for (TarrayD *v : {&h.a, &h.b, &h.c, &h.d})
        for (double &coefficient : *v)
            if (std::fabs(coefficient) < 1e-12)
                coefficient = 0;
}

} // namespace efafourier

using namespace efafourier;

bool computefourier(const double *row, int npic, int nharm, bool rotinv, Efaharmonics &out)
{
    TarrayD x(npic + 1, 0), y(npic + 1, 0), dx(npic + 1, 0), dy(npic + 1, 0), ux(npic + 1, 0), uy(npic + 1, 0),
        dt(npic + 1, 0);
    for (int i = 1; i <= npic; ++i) {
        // The row counts from 1 with x in odd and y in even places, so point 3 is read from row[5]
        // and row[6]. The caller must supply 2 * npic values.
        x[i] = row[2 * i - 1];
        y[i] = row[2 * i];
    }
    double cx = 0, cy = 0, x1 = 0, y1 = 0, T = 0;
    efacentroid(npic, x, y, dx, dy, cx, cy, x1, y1);
    sizeharmonics(out, nharm);
    int err = 0;
    efacoeffs(0, npic, dx, dy, nharm, x1 - cx, y1 - cy, out.a, out.b, out.c, out.d, out.a0, out.c0, T, ux, uy, dt,
              err);
    // The outline is given up before normalising; out then has no usable values, and the caller
    // must test the return value.
    if (err != 0)
        return false;
    // Size is normalised in both modes, while rotation and starting point are switched together by
    // rotinv.
    int sizeflag = 1, rotflag = rotinv ? 1 : 0, startflag = rotflag;
    double psi = 0, theta = 0;
    efanormalize(nharm, out.a, out.b, out.c, out.d, sizeflag, rotflag, startflag, out.size, psi, theta, out.a0,
                 out.c0);
    // Must follow the normalisation, since the cutoff is meant for normalised units and would
    // depend on the scale of the data before it.
    zerorounding(out);
    return true;
}

QString efacoefflabel(int j)
{
    static const char *const terms[] = {"cosx ", "sinx ", "cosy ", "siny "};
    // Integer division gives the harmonic and the remainder gives the term: j = 6 has remainder 1
    // and (6 + 3) / 4 = 2, hence "sinx 2", while j = 4 gives "siny 1".
    return QLatin1String(terms[(j - 1) % 4]) + QString::number((j + 3) / 4);
}

bool acceptoutlines(const Tmyarray &a, int minrows, int maxcolumns)
{
    // The first test that fails supplies the message, so 19 columns are refused as too few and 21
    // as odd. A maxcolumns of 0 turns the upper limit off.
    QString refusal;
    if (a.numcolumns < 20)
        refusal = QStringLiteral("At least 20 columns required (10 x,y pairs)");
    else if (a.numcolumns % 2 != 0)
        refusal = QStringLiteral("Even number of columns required (x/y)");
    else if (a.numrows < minrows)
        refusal = QStringLiteral("At least two rows required");
    else if (maxcolumns > 0 && a.numcolumns > maxcolumns)
        refusal = QStringLiteral("PCA handles maximum 10,000 columns");
    else if (hasmissing(a))
        refusal = QStringLiteral("Missing values not supported");
    if (refusal.isEmpty())
        return true;
    platform::showError(refusal);
    return false;
}

Efacoefficients efacoefficientmatrix(const TarrayDD &arr, int M, int npic, int nharm, bool rotinv)
{
    Efacoefficients res;
    res.M = M;
    res.KM = 4 * nharm;
    res.coeffs = TarrayDD(M + 1, res.KM + 1);
    res.sizes.assign(M + 1, 0);
    Efaharmonics h;
    for (int r = 1; r <= M; ++r) {
        // The first outline that fails ends the whole computation and its number is kept in
        // failedrow. Earlier rows are already filled, but ok is not set, so callers must check it
        // before using the matrix.
        if (!computefourier(arr[r], npic, nharm, rotinv, h)) {
            res.failedrow = r;
            return res;
        }
        for (int n = 1; n <= nharm; ++n) {
            // Harmonic 2, for example, fills columns 5 to 8.
            res.coeffs[r][4 * n - 3] = h.a[n];
            res.coeffs[r][4 * n - 2] = h.b[n];
            res.coeffs[r][4 * n - 1] = h.c[n];
            res.coeffs[r][4 * n] = h.d[n];
        }
        res.sizes[r] = h.size;
        // Overwritten on each pass, so the last row's constants remain and serve for placing the
        // shapes of other rows too.
        res.a0 = h.a0;
        res.c0 = h.c0;
    }
    res.ok = true;
    return res;
}

// Reverses the column layout of efacoefficientmatrix. The values come through a function, so a
// stored row and a computed shape can be rebuilt by the same code; it is called for indices 1 to 4
// * nharm.
Efaharmonics efaharmonicsfrom(const std::function<double(int)> &coefficient, int nharm, double a0, double c0)
{
    Efaharmonics h;
    sizeharmonics(h, nharm);
    for (int n = 1; n <= nharm; ++n) {
        h.a[n] = coefficient(4 * n - 3);
        h.b[n] = coefficient(4 * n - 2);
        h.c[n] = coefficient(4 * n - 1);
        h.d[n] = coefficient(4 * n);
    }
    h.a0 = a0;
    h.c0 = c0;
    return h;
}

std::shared_ptr<const Tmyarray> efacoefficientselection(const Tmyarray &data, const Efacoefficients &coeffs)
{
    // Names, symbols, colours and groups are copied from the outlines and the coordinates are
    // replaced by coefficients. This needs the coefficient rows in the order of the data rows, as
    // efacoefficientmatrix leaves them.
    auto a = std::make_shared<Tmyarray>();
    a->rownames = data.rownames;
    a->rowsymbols = data.rowsymbols;
    a->rowcolors = data.rowcolors;
    a->group1names = data.group1names;
    a->group1nums = data.group1nums;
    a->numgroups1 = data.numgroups1;
    a->numgroups = data.numgroups;
    a->group1name = data.group1name;
    a->firstrow = data.firstrow;
    a->firstcol = data.firstcol;
    // The dimensions come from the coefficients: 5 harmonics give 20 columns, however many points
    // the outlines have.
    a->numrows = coeffs.M;
    a->numcolumns = coeffs.KM;
    a->arr = coeffs.coeffs;
    a->datacolnums.assign(coeffs.KM + 1, 0);
    for (int j = 1; j <= coeffs.KM; ++j)
        a->colnames << efacoefflabel(j);
    return a;
}

bool efashapes(const Tmyarray &data, int kmax, bool rotinv, Efashapes &shapes, Efacoefficients &coeffs)
{
    shapes.kmax = kmax;
    coeffs = efacoefficientmatrix(data.arr, data.numrows, data.numcolumns / 2, kmax, rotinv);
    // On failure the caller gets a message and false, and shapes receives neither constants nor a
    // coefficient table.
    if (!coeffs.ok) {
        shapes.messages << QStringLiteral("Error in EFA");
        return false;
    }
    shapes.a0 = coeffs.a0;
    shapes.c0 = coeffs.c0;
    shapes.coefficients = efacoefficientselection(data, coeffs);
    return true;
}

void plotefaoutline(grcontextP grc, const Efaharmonics &h)
{
    TarrayD px(efaoutlinepoints + 1, 0), py(efaoutlinepoints + 1, 0);
    efareconstruct(h.nharm, h.a, h.b, h.c, h.d, h.a0, h.c0, efaoutlinepoints, px, py);
    // Slot 0 is skipped because it holds a filler 0, 0 that would pull the polygon towards the
    // origin; the 100 computed points start at index 1.
    addpolygonobject(grc, std::vector<double>(px.begin() + 1, px.end()), std::vector<double>(py.begin() + 1, py.end()),
                     0, colors::Blue);
    grautoscale(grc, true, true);
    grequalscale(grc);
}
