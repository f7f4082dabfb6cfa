#pragma once
// Pairwise comparisons of k samples or treatments, shared by the ANOVA
// windows: a statistic and a p value per pair with the Bonferroni correction
// and Holm's sequential Bonferroni flags, Tukey's Q and its p, and the grids
// that show them. Matrices are (k + 1) x (k + 1), symmetric, indexed from 1,
// the diagonal unused; a pair that could not be tested holds NaN ("NA").

#include "numlib/arrays.h"

#include <QStringList>

#include <optional>

class QWidget;
namespace platform {
class ResultGrid;
}

struct PairwiseTests {
    int k = 0;
    TarrayDD p, bonfp, stat;
    Matrix<char> holm; // significant by Holm's procedure
};

// k treatments, every pair untested.
PairwiseTests pairwisetests(int k);
// Stores p and the statistic of the pair i, j on both sides.
void setpair(PairwiseTests &tests, int i, int j, double p, double stat);
// The Bonferroni p values and the Holm flags, over the m pairs with a p:
// repeatedly the smallest unflagged p (rows 1..k, then columns below the
// row; the first of equal values wins) is flagged while it is below
// 0.05 / (m - steps taken).
void correctpairs(PairwiseTests &tests);

// Tukey's studentized range Q of two means whose difference has the
// standard error sqrt(mse / h); NaN when mse is not above 0.
double tukeyq(double mean1, double mean2, double mse, double h);
// Its p for k means and df error degrees of freedom, by Copenhaver and
// Holland (1 - ptukey; below 1e-4, where that difference keeps few digits,
// the upper tail of Lund and Lund) or by Lund and Lund (studrangetail).
double tukeyp(double q, int k, double df);
double tukeyplund(double q, int k, double df);

// What a pairwise grid shows (the index of its display choice).
enum class PairDisplay { RawP, HolmP, BonferroniP, Statistic };

// The display choices of a pairwise grid, the statistic's caption last.
QStringList pairdisplayitems(const QString &statistic);
// A tab page: a new result grid named gridName under a row that holds top
// at its left.
QWidget *pairgridpage(const char *gridName, QWidget *top, platform::ResultGrid *&grid);

// k + 1 rows and columns, the names in row 0 and column 0, the rest empty.
void setpairgrid(platform::ResultGrid &grid, const QStringList &names);
// Every off-diagonal cell by the display choice: a p value (pPrecision
// significant digits) tinted when below 0.05 or, for HolmP, when flagged;
// the statistic with statPrecision significant digits on white. A pair
// without a p shows untested in every view when given, else its values as
// they are ("NA").
void fillpairgrid(platform::ResultGrid &grid, const PairwiseTests &tests, PairDisplay display, int statPrecision,
                  const std::optional<QString> &untested = std::nullopt, int pPrecision = 4);
// Tukey's grid: Q below the diagonal (cell column i, row j for i < j) and p
// above it, tinted below 0.05.
void filltukeygrid(platform::ResultGrid &grid, const TarrayDD &q, const TarrayDD &p);
// Only the p cells above the diagonal, as filltukeygrid writes them.
void filltukeyp(platform::ResultGrid &grid, const TarrayDD &p);
