/*
 * Computes distribution-free range bounds for each selected column and shows them as a grid of
 * numbers and a plot. execute has rangeconf::freecolumn work out the bounds at all three
 * confidence levels, stores them in taxa with the column names in names, and then fills the grid
 * and draws the plot. The two lists share one index and are replaced together. Changing the
 * confidence level only redraws the plot, since taxa already holds every level.
 */
#include "strat/rangefreeUnit.h"

#include "analysis/graphpanel.h"
#include "graph/graphUnit.h"
#include "platform/colors.h"
#include "platform/formparts.h"
#include "platform/modal.h"
#include "platform/resultgrid.h"
#include "plots/radiogroup.h"
#include "table/selection.h"

#include <QGroupBox>
#include <QRadioButton>

TrangefreeForm::TrangefreeForm(QWidget *owner) : TtestForm(owner, QStringLiteral("rangefree.html"))
{
    setObjectName(QStringLiteral("rangefreeForm"));
    setWindowTitle(QStringLiteral("Distrib. free range conf. intervals"));
    stringgrid1 = named(new platform::ResultGrid, "stringgrid1");
    addtab(stringgrid1, QStringLiteral("Numbers"));
    graphPanel = new TgraphPanel(this, 381, 346);
    const RadioGroup levels = makeradiogroup(
        "confGroup", QStringLiteral("Confidence level"),
        {{"Radio50", QStringLiteral("0.50")}, {"Radio80", QStringLiteral("0.80")}, {"Radio95", QStringLiteral("0.95")}}, 0,
        [this] { columnsplot(); });
    graphPanel->addoption(levels.box);
    Radio50 = levels.buttons[0];
    Radio80 = levels.buttons[1];
    Radio95 = levels.buttons[2];
    addtab(graphPanel, QStringLiteral("Plot"));
    resize(560, 450);
}

void TrangefreeForm::execute()
{
    TcolumnsP columns;
    if (!getcolumns(columns))
        return;
    // Results are collected in a local and moved to taxa only when every column has passed. One
    // column with too few levels stops the run and leaves the earlier names and results as they
    // were.
    std::vector<rangeconf::FreeColumn> found(columns->columnlist.size());
    for (std::size_t c = 0; c < found.size(); ++c)
        if (!rangeconf::freecolumn(columns->columnlist[c].vec, found[c])) {
            platform::showError(rangeconf::tooFewLevels);
            return;
        }
    names.clear();
    for (const Tcolumn &column : columns->columnlist)
        names << column.name;
    taxa = std::move(found);
    fillgrid();
    columnsplot();
    show();
}

void TrangefreeForm::fillgrid()
{
    const int cols = static_cast<int>(taxa.size());
    stringgrid1->beginupdate();
    // Two label columns come before the taxa, and the 13 rows are one header row plus four rows
    // for each of three levels.
    stringgrid1->setsize(cols + 2, 13);
    const QStringList levelnames = {QStringLiteral("C=0.5"), QStringLiteral("C=0.8"), QStringLiteral("C=0.95")};
    const QStringList rowlabels = {QStringLiteral("Lower rank"), QStringLiteral("Upper rank"),
                                   QStringLiteral("Lower bound"), QStringLiteral("Upper bound")};
    for (int k = 0; k < 3; ++k) {
        stringgrid1->setcell(0, 1 + 4 * k, levelnames[k]);
        for (int j = 0; j < 4; ++j)
            stringgrid1->setcell(1, 1 + 4 * k + j, rowlabels[j]);
    }
    const QString undefined = QStringLiteral("*");
    for (int c = 1; c <= cols; ++c) {
        const rangeconf::FreeColumn &taxon = taxa[static_cast<std::size_t>(c - 1)];
        const std::array<QString, 6> bounds = rangeconf::freeboundtexts(taxon);
        stringgrid1->setcell(c + 1, 0, names.value(c - 1));
        for (int k = 0; k < 3; ++k) {
            const rangeconf::FreeBound &b = taxon.bounds[static_cast<std::size_t>(k)];
            // Each level takes four rows below the header: k = 0 starts at row 1, k = 1 at row 5
            // and k = 2 at row 9.
            const int row = 1 + 4 * k;
            // The ranks are stored from 0 and shown from 1. A lower rank of -1 and an upper rank
            // at or beyond the number of gaps are undefined: with 10 gaps, xup = 9 is shown as 10
            // and xup = 10 as an asterisk.
            stringgrid1->setcell(c + 1, row, b.xlow == -1 ? undefined : QString::number(b.xlow + 1));
            stringgrid1->setcell(c + 1, row + 1, b.xup >= taxon.gaps ? undefined : QString::number(b.xup + 1));
            // The bound texts come in pairs, lower then upper, so level k uses elements 2k and 2k
            // + 1.
            stringgrid1->setcell(c + 1, row + 2, bounds[size_t(2 * k)]);
            stringgrid1->setcell(c + 1, row + 3, bounds[size_t(2 * k + 1)]);
        }
    }
    stringgrid1->endupdate();
}

// The result indexes the bounds of a taxon, which are in the order 0.50, 0.80, 0.95; -1 means that
// no button is checked.
int TrangefreeForm::checkedlevel() const
{
    if (Radio50->isChecked())
        return 0;
    if (Radio80->isChecked())
        return 1;
    return Radio95->isChecked() ? 2 : -1;
}

// Each column's levels as dots, and bars from lower to upper bound below
// its lowest and above its highest level; an undefined upper bound draws the
// bar on to 1.5 times the lower bound.
void TrangefreeForm::columnsplot()
{
    // A radio button can call this before execute has stored any results.
    if (taxa.empty())
        return;
    const int cols = static_cast<int>(taxa.size());
    if (graphPanel->beginplot([this] { columnsplot(); })) {
        grcontextP grc = graphPanel->graph();
        grc->axes = true;
        grc->xlabels = true;
    }
    grcontextP grc = graphPanel->graph();
    grc->M = cols;
    grc->xlabelstringlist = names;
    grsetscale(grc);
    const int level = checkedlevel();
    const TAlphaColor black = colors::Black;
    const auto line = [&](double x1, double y1, double x2, double y2) {
        addline(grc, x1, y1, x2, y2, 2, black, TStrokeDash::Solid, -1);
    };
    for (int i = 1; i <= cols; ++i) {
        const rangeconf::FreeColumn &taxon = taxa[static_cast<std::size_t>(i - 1)];
        // Without a checked level both distances stay 0, and the marks fall on the end levels
        // themselves.
        double d = 0, e = 0;
        if (level >= 0) {
            d = taxon.bounds[static_cast<std::size_t>(level)].lower;
            e = taxon.bounds[static_cast<std::size_t>(level)].upper;
        }
        // Levels count from 1, so element 0 is skipped here, and the lowest level is element 1.
        for (std::size_t j = 1; j < taxon.levels.size(); ++j)
            addsymbol(grc, i, taxon.levels[j], 1, QStringLiteral("Dot"), black);
        const double f = taxon.levels[1], l = taxon.levels.back();
        // The same drawing serves both ends, with sign pointing away from the range. With levels
        // from 10 to 50, d = 2 and e = 5, the marks fall at 8 and 5 below and at 52 and 55 above.
        // A distance of -1 means an undefined bound and must not be drawn as a length.
        for (const auto &[end, sign] : {std::pair{f, -1.0}, std::pair{l, 1.0}}) {
            if (d != -1)
                line(i - 0.1, end + sign * d, i + 0.1, end + sign * d);
            if (e != -1)
                line(i - 0.1, end + sign * e, i + 0.1, end + sign * e);
            if (d != -1 && e != -1)
                line(i, end + sign * d, i, end + sign * e);
            // This bar gets no cross mark at its far end, which tells it from one with a known
            // upper bound: with d = 2 below a lowest level of 10 it runs from 8 to 7.
            if (d != -1 && e == -1)
                line(i, end + sign * d, i, end + sign * 1.5 * d);
        }
    }
    grautoscale(grc, true, true);
    // The columns stand at x = 1 to cols, so these limits replace the autoscaled ones and leave
    // one unit free on either side.
    grc->xscalestart = 0;
    grc->xscaleend = cols + 1;
    grsetscale(grc);
    graphPanel->endplot();
}
