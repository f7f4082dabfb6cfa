/*
 * Tests the row and column effects of a table with one value per cell. twowaynorep first lets
 * norepdataerror refuse unsuitable tables, then takes the sums of squares from
 * rowscolumnspartition and forms both F ratios and the text. Without replicates there is no
 * within-cell variance, so the residual serves as error.
 */
#include "univariate/twowaynorep.h"

#include "numlib/arrays.h"
#include "univariate/testmarkup.h"

using testmarkup::ind;
using testmarkup::num;

namespace twowaynorepunit {

QString tableline(const char *label, double ss, int df, double ms, double F, double p)
{
    return QStringLiteral("<b>%1</b>").arg(QLatin1String(label)) + ind(100) + num(ss, 6) + ind(200) +
           QString::number(df) + ind(250) + num(ms, 6) + ind(350) + num(F, 4) + ind(450) + num(p, 4) +
           QStringLiteral("<br>");
}

} // namespace twowaynorepunit

QString norepdataerror(const TarrayDD &x, int r, int c)
{
    // Checked before the cells are read; a single row or column would leave the residual no
    // degrees of freedom.
    if (r < 2 || c < 2)
        return QStringLiteral("At least 2 rows and 2 columns required");
    for (int i = 1; i <= r; ++i)
        for (int j = 1; j <= c; ++j)
            if (ismissing(x[i][j]))
                return QStringLiteral("Missing values not supported");
    return {};
}

TwowayNorep twowaynorep(const TarrayDD &x, int r, int c)
{
    TwowayNorep t;
    t.error = norepdataerror(x, r, c);
    if (!t.error.isEmpty())
        return t;
    t.part = rowscolumnspartition(x, r, c);
    // Refers to the partition inside t, so that must be stored first.
    const RowsColumnsPartition &p = t.part;
    // An exactly additive table, such as rows 1, 2 and 3, 4, leaves no residual to divide by; the
    // comparison also catches a rounding result just below zero.
    if (p.sserror <= 0) {
        t.error = QStringLiteral("Zero error sum-of-squares, can not continue");
        return t;
    }
    t.ok = true;
    t.Frows = p.msrows() / p.mserror();
    t.Fcols = p.mscols() / p.mserror();
    t.prows = fupper(t.Frows, p.dfrows, p.dferror);
    t.pcols = fupper(t.Fcols, p.dfcols, p.dferror);
    using twowaynorepunit::tableline;
    t.markup = QStringLiteral("<b>Test for equal means</b><br><br><b>") + ind(100) + QStringLiteral("Sum of sqrs") +
               ind(200) + QStringLiteral("df") + ind(250) + QStringLiteral("Mean square") + ind(350) +
               QStringLiteral("<i>F</i>") + ind(450) + QStringLiteral("<i>p</i> (same)</b><br>") +
               tableline("Rows:", p.ssrows, p.dfrows, p.msrows(), t.Frows, t.prows) +
               tableline("Columns:", p.sscols, p.dfcols, p.mscols(), t.Fcols, t.pcols) +
               QStringLiteral("<b>Error:</b>") + ind(100) + num(p.sserror, 6) + ind(200) +
               QString::number(p.dferror) + ind(250) + num(p.mserror(), 6) + QStringLiteral("<br>") +
               QStringLiteral("<b>Total:</b>") + ind(100) + num(p.sstotal(), 6) + ind(200) +
               QString::number(r * c - 1) + QStringLiteral("<br><br>");
    return t;
}
