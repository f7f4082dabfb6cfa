/*
 * Draws samples against their normal order statistic medians and reports the same samples as a
 * table and as markup. execute settles which columns are the samples and sets groupdata;
 * columnsplot and plotrowsymbols then read both. columnsplot computes each sample once with
 * normprobsample and hands the result to the drawing, to normprobtable and to normprobtext, so the
 * three agree. Samples count their values from 1, while the lists of names and texts count from 0.
 */
#include "plots/normprobUnit.h"

#include "table/selection.h"
#include "graph/graphUnit.h"
#include "graph/graphrows.h"
#include "numlib/descriptive.h"
#include "numlib/distributions.h"
#include "platform/modal.h"
#include "platform/numberformat.h"
#include "platform/resultnumber.h"

#include <algorithm>

namespace {
constexpr TAlphaColor OneSampleLine = 0xFFFF0000u; // opaque red
} // namespace

CellStore normprobtable(const std::vector<Tnormprobsample> &samples, const QStringList &names)
{
    // Row 0 holds the headings, so a sample of n values takes n + 1 rows: 150 values give 151
    // rows, while 30 stay within the 100.
    int rows = 100;
    for (const Tnormprobsample &s : samples)
        rows = std::max(rows, s.n() + 1);
    CellStore cells;
    cells.resize(2 * static_cast<int>(samples.size()), rows);
    for (size_t c = 0; c < samples.size(); ++c) {
        const Tnormprobsample &s = samples[c];
        const int col = 2 * static_cast<int>(c);
        cells.set(col, 0, QStringLiteral("NOSM"));
        // value() gives an empty heading when there are fewer names than samples, where indexing
        // would be out of range.
        cells.set(col + 1, 0, names.value(static_cast<int>(c)));
        // 6 significant digits, or as many more as differing values need; the
        // values far from 0 also to a thousandth of their spread.
        const QStringList x = numfmt::distincttexts(std::vector<double>(s.x.begin() + 1, s.x.begin() + s.n() + 1), 6);
        const std::vector<double> values(s.y.begin() + 1, s.y.begin() + s.n() + 1);
        const QStringList y = numfmt::spreadtexts(values, stdevvec(s.y, s.n()), 6);
        // The texts count from 0 and the cells' values from row 1, so text i - 1 goes to row i,
        // below the headings.
        for (int i = 1; i <= s.n(); ++i) {
            cells.set(col, i, x[i - 1]);
            cells.set(col + 1, i, y[i - 1]);
        }
    }
    return cells;
}

QString normprobtext(const std::vector<Tnormprobsample> &samples, const QStringList &names)
{
    QString text = QStringLiteral("<b>Correlation coefficient</b><br><br>");
    for (size_t c = 0; c < samples.size(); ++c)
        text += names.value(static_cast<int>(c)) + QStringLiteral("<ind x=\"80\">") +
                (samples[c].fitted ? numfmt::gen(samples[c].r, 4) : QStringLiteral("N/A")) + QStringLiteral("<br>");
    return text;
}

TnormprobForm::TnormprobForm(QWidget *owner) : TtabbedplotForm(owner, 392, 360, QStringLiteral("Graph"))
{
    setObjectName(QStringLiteral("normprobForm"));
    setWindowTitle(QStringLiteral("Normal probability plot"));
    addnumberstab();
    TabItem1->setObjectName(QStringLiteral("TabItemPlot"));
    TabItem2->setObjectName(QStringLiteral("TabItemNumbers"));
    TMSFMXHTMLText1 = addoption(new platform::ResultText);
    TMSFMXHTMLText1->setObjectName(QStringLiteral("TMSFMXHTMLText1"));
    TMSFMXHTMLText1->setFrameShape(QFrame::NoFrame);
    resize(540, 409);
}

void TnormprobForm::execute()
{
    restart();
    if (!takedatacolumns())
        return;
    // One column is split by its group column, unless that leaves a single
    // sample, which keeps its rows' symbols as it is.
    groupdata = false;
    if (columns->numcolumns == 1) {
        TcolumnsP groups;
        getgroups_ascolumns(columns, groups);
        if (groups->numcolumns >= 2) {
            // The groups take the place of the selected column, so that columnsplot handles them
            // like separately selected columns; groupdata remembers the difference for the choice
            // of symbols.
            columns = std::move(groups);
            groupdata = true;
        }
    }
    showplot();
}

void TnormprobForm::columnsplot()
{
    if (beginplot()) {
        grc->xlabeltext = QStringLiteral("Normal order statistic medians");
        grc->ylabeltext = QStringLiteral("Sample values");
    }
    const int K = columns->numcolumns;
    const TarrayCol colours = columnlegend();
    grsetscale(grc);
    std::vector<Tnormprobsample> samples;
    QStringList names;
    // The samples count from 1 here and in colours, but from 0 in columnlist.
    for (int c = 1; c <= K; ++c) {
        const Tcolumn &column = columns->columnlist[c - 1];
        names << column.name;
        samples.push_back(normprobsample(column.vec));
        // The reference holds until the next push_back, which may move the samples, so it must not
        // be kept beyond this turn of the loop.
        const Tnormprobsample &s = samples.back();
        // A zero deviation is reported without leaving the loop: the sample still gets its points
        // and its place in the table, and the line depends on fitted alone.
        if (s.zerox)
            platform::showError(QStringLiteral("Zero standard deviation on X"));
        if (s.zeroy)
            platform::showError(QStringLiteral("Zero standard deviation on Y"));
        const TAlphaColor colour = K == 1 ? OneSampleLine : colours[c - 1];
        if (s.fitted) {
            // The line runs from the first to the last median: with intercept 10, slope 2 and
            // medians from -1.5 to 1.5 it goes from 7 to 13.
            const double xmin = s.x[1], xmax = s.x[s.n()];
            addline(grc, xmin, s.intercept + s.slope * xmin, xmax, s.intercept + s.slope * xmax, 2, colour,
                    TStrokeDash::Solid, -1);
        }
        // Points of a group take the group's colour, which ties them to their line; selected
        // columns show the symbols of their rows instead.
        if (groupdata)
            plotxydots(grc, s.x, s.y, colour, false);
        else
            plotrowsymbols(s, column);
    }
    shownumbers(normprobtable(samples, names));
    TMSFMXHTMLText1->setmarkup(normprobtext(samples, names));
    // Scaling comes after the loop, when the lines and points of all samples have been added.
    grautoscale(grc, true, true);
    endplot();
}

void TnormprobForm::plotrowsymbols(const Tnormprobsample &s, const Tcolumn &column)
{
    QStringList names;
    // Colours are filled from 1 like the sample's values, names from 0 in the same order.
    TarrayCol colours(s.n() + 1, 0);
    const int first = column.firstrow - columns->firstrow; // the column's offset in the selection
    for (int i = 1; i <= s.n(); ++i) {
        // The points are not in row order, so s.rows leads each one back to its row. With a column
        // starting at row 5 of a selection starting at row 3, the offset is 2, and a point of row
        // 4 in the column is row 6 of the selection: name index 5, colour index 6.
        const int row = first + static_cast<int>(s.rows[i]);
        names << graphrows::name(columns->rowsymbols, row - 1);
        colours[i] = graphrows::colour(columns->rowcolors, row);
    }
    plotpointsymbols(grc, s.x, s.y, 1, names, colours, false);
}

