/*
 * Shows the sequence statistics of the current selection in a two-column grid of names and values.
 * The constructor only prepares the empty grid; execute takes the selection, has genestat compute
 * everything in one call, turns the numbers into text and then shows the window.
 */
#include "distance/genestatUnit.h"

#include "distance/genestat.h"
#include "platform/numberformat.h"
#include "platform/resultgrid.h"
#include "table/selection.h"

#include <cmath>

namespace genestatform {

QString genenum(double v) { return std::isnan(v) ? QStringLiteral("NA") : numfmt::gen(v, 4, 2); }
// The flag is tested before the value because d is NaN in both cases: "Undefined" means some pair
// was too different, "NA" that no pair shared a known site.
QString jukescantor(double v, bool undefined) { return undefined ? QStringLiteral("Undefined") : genenum(v); }

} // namespace genestatform

using namespace genestatform;

TgenestatForm::TgenestatForm(QWidget *owner) : TtestForm(owner, QStringLiteral("genestat.html"))
{
    setObjectName(QStringLiteral("genestatForm"));
    setWindowTitle(QStringLiteral("Genetic sequence statistics"));
    statGrid = new platform::ResultGrid;
    statGrid->setObjectName(QStringLiteral("statGrid"));
    statGrid->setcolwidth(0, 160);
    statGrid->setcolwidth(1, 160);
    setview(statGrid);
    resize(360, 330);
}

void TgenestatForm::execute()
{
    TmyarrayP arr;
    // Without a usable selection the method returns before show, so it does not open the window.
    if (!getarray(arr, false))
        return;
    const Genestat g = genestat(arr->arr, arr->numrows, arr->numcolumns);
    const QString rows[13][2] = {
        {QStringLiteral("Total length"), QString::number(g.length)},
        {QStringLiteral("Polymorphic sites"), QString::number(g.polymorphic)},
        {QStringLiteral("Average gap"), genenum(g.gap)},
        {QStringLiteral("Average A"), genenum(g.A)},
        {QStringLiteral("Average T or U"), genenum(g.T)},
        {QStringLiteral("Average C"), genenum(g.C)},
        {QStringLiteral("Average G"), genenum(g.G)},
        {QStringLiteral("Average p dist"), genenum(g.p)},
        {QStringLiteral("Av. Jukes-Cantor d"), jukescantor(g.d, g.jcundefined)},
        {QStringLiteral("Max Jukes-Cantor d"), jukescantor(g.maxd, g.jcundefined)},
        {QStringLiteral("Av. transitions (P)"), genenum(g.P)},
        {QStringLiteral("Av. transversions (Q)"), genenum(g.Q)},
        {QStringLiteral("R=P/Q"), genenum(g.R())},
    };
    statGrid->beginupdate();
    // The 13 here and in the loop must match the rows of the table above when a statistic is
    // added.
    statGrid->setsize(2, 13);
    // The grid takes the column first, the text table the row first, so the indices change places.
    for (int r = 0; r < 13; ++r)
        for (int c = 0; c < 2; ++c)
            statGrid->setcell(c, r, rows[r][c]);
    statGrid->endupdate();
    show();
}
