// What the indices window shows: the grid for each CI type, "log2", the
// undefined values, and which limits the plot draws as error bars.
#include "diversity/diversitytable.h"
#include "platform/numberformat.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace diversitytable_test {

namespace {

const TarrayD many{0, 1, 1, 1, 1, 2, 2, 3, 3, 4, 5, 5, 6, 6, 7, 7, 8, 8, 9, 10, 11};

std::vector<DiversityResult> results(DivCI type, std::initializer_list<TarrayD> samples)
{
    return computesamples(samples, {}, type, 50).results;
}

// The texts of a grid column, rows 0 to 15.
QStringList gridcolumn(const CellStore &cells, int c)
{
    QStringList texts;
    for (int r = 0; r < cells.rowCount(); ++r)
        texts << cells.text(c, r);
    return texts;
}

} // namespace

TEST(DiversityTable, OneSampleWithoutLimits)
{
    const CellStore cells = diversitycells(results(DivCI::None, {TarrayD{0, 7}}), {"A"}, {});
    ASSERT_EQ(cells.colCount(), 2);
    ASSERT_EQ(cells.rowCount(), 16);
    EXPECT_EQ(gridcolumn(cells, 0),
              (QStringList{"", "Taxa_S", "Individuals", "Dominance_D", "Simpson_1-D", "Shannon_H", "Evenness_e^H/S",
                           "Brillouin", "Menhinick", "Margalef", "Equitability_J", "Fisher_alpha", "Berger-Parker",
                           "Chao-1", "iChao-1", "ACE"}));
    // One taxon of 7: J is left empty, the rest by the formulas (4 digits).
    EXPECT_EQ(gridcolumn(cells, 1), (QStringList{"A", "1", "7", "1", "0", "0", "1", "0", "0.378", "0", "", "0.3193",
                                                 "1", "1", "1", "1"}));
}

// One individual: what divides by N - 1 reads "NA", also among the limits.
TEST(DiversityTable, UndefinedValuesReadNA)
{
    const CellStore cells = diversitycells(results(DivCI::Analytic, {TarrayD{0, 1}}), {"A"}, {DivCI::Analytic});
    EXPECT_EQ(cells.text(1, DominanceRow), "NA");
    EXPECT_EQ(cells.text(1, iChao1Row), "NA");
    EXPECT_EQ(cells.text(2, DominanceRow), "NA");
    EXPECT_EQ(cells.text(3, SimpsonRow), "NA");
    EXPECT_EQ(cells.text(2, iChao1Row), "NA");
    EXPECT_EQ(cells.text(1, MargalefRow), "0");
}

// Four singletons (the sample) under the default unbiased versions:
// H 1.761 = ln 4 + 3/8 stays, evenness and J read 1 (from the plain H, ln 4),
// Fisher's alpha and its limits "NA" (vegan::fisher.alpha: "all species
// singletons: alpha arbitrarily high") and unplotted; the notes say both.
// Beside it, 7.518 for the other sample (vegan::fisher.alpha 7.5177).
TEST(DiversityTable, SingletonsShowBoundedEvennessAndNoFisherAlpha)
{
    const DiversityDisplay display{DivCI::Analytic, false, false, true};
    const auto res = results(DivCI::Analytic, {TarrayD{0, 1, 1, 1, 1}, many});
    const CellStore cells = diversitycells(res, {"A", "B"}, display);
    EXPECT_EQ(cells.text(1, ShannonRow), "1.761");
    EXPECT_EQ(cells.text(1, EvennessRow), "1");
    EXPECT_EQ(cells.text(1, EquitabilityRow), "1");
    for (int c : {1, 2, 3})
        EXPECT_EQ(cells.text(c, FisherRow), "NA") << c;
    EXPECT_EQ(cells.text(4, FisherRow), "7.518");
    EXPECT_TRUE(std::isnan(plottedvalue(res[0], FisherRow, false)));
    const QString notes = diversitynotes(res, display);
    EXPECT_TRUE(notes.contains("Evenness and equitability take Shannon's H without the bias correction")) << notes.toStdString();
    EXPECT_TRUE(notes.contains("Fisher's alpha is NA")) << notes.toStdString();
    // Without the unbiased versions and without singleton samples there is nothing to note.
    EXPECT_EQ(diversitynotes({res[1]}, {DivCI::Analytic, false, false, false}), "");
}

TEST(DiversityTable, LimitColumnsByCIType)
{
    const auto res = results(DivCI::Analytic, {many, TarrayD{0, 3, 5, 7, 12}});
    const CellStore analytic = diversitycells(res, {"A", "B"}, {DivCI::Analytic});
    ASSERT_EQ(analytic.colCount(), 7);
    EXPECT_EQ(analytic.text(4, 0), "B");
    EXPECT_EQ(analytic.text(5, 0), "95% Lower");
    EXPECT_EQ(analytic.text(6, 0), "95% Upper");
    for (int c : {2, 3, 5, 6})
        for (int row = 1; row <= DivRowCount; ++row)
            EXPECT_EQ(analytic.isEmpty(c, row), !hasanalyticlimits(row)) << c << " " << row;
    // Sample B has no singletons: iChao-1 equals S, so no log-normal limits.
    EXPECT_EQ(analytic.text(5, iChao1Row), "NA");
    EXPECT_EQ(analytic.text(5, Chao1Row), "4");

    const auto boot = results(DivCI::Percentiles, {many});
    const CellStore cells = diversitycells(boot, {"A"}, {DivCI::Percentiles});
    ASSERT_EQ(cells.colCount(), 4);
    EXPECT_EQ(cells.text(2, IndividualsRow), "100");
    EXPECT_EQ(cells.text(3, IndividualsRow), "100");
    EXPECT_EQ(cells.text(2, TaxaRow), QString::number(int(boot[0].boot[TaxaRow].lo)));
    for (int row = 1; row <= DivRowCount; ++row)
        EXPECT_FALSE(cells.isEmpty(2, row) || cells.isEmpty(3, row)) << row;
}

// "log2" renames row 5 and shows H and its limits in bits; evenness and J
// keep the natural logarithm.
TEST(DiversityTable, Log2ChangesOnlyShannon)
{
    const auto res = results(DivCI::Analytic, {many});
    const CellStore nat = diversitycells(res, {"A"}, {DivCI::Analytic, false});
    const CellStore bits = diversitycells(res, {"A"}, {DivCI::Analytic, true});
    EXPECT_EQ(bits.text(0, ShannonRow), "ShannonH_log2");
    const DiversityResult &r = res[0];
    EXPECT_EQ(bits.text(1, ShannonRow), numfmt::gen(r.H / std::numbers::ln2, 4, 2));
    EXPECT_EQ(bits.text(2, ShannonRow), numfmt::gen(r.analytic[ShannonRow].lo / std::numbers::ln2, 4, 2));
    for (int row : {EvennessRow, EquitabilityRow})
        EXPECT_EQ(bits.text(1, row), nat.text(1, row)) << row;
    EXPECT_DOUBLE_EQ(plottedvalue(r, ShannonRow, true), r.H / std::numbers::ln2);
    EXPECT_DOUBLE_EQ(plottedlimits(r, ShannonRow, false, true, true).hi, r.analytic[ShannonRow].hi / std::numbers::ln2);
    EXPECT_EQ(plotlabel(ShannonRow, true), "H (log2)");
    EXPECT_EQ(plotlabel(ShannonRow, false), "H");
}

TEST(DiversityTable, ErrorBarLimitsOfThePlot)
{
    const DiversityResult analytic = results(DivCI::Analytic, {many})[0];
    const DiversityResult boot = results(DivCI::Centered, {many})[0];
    for (int row = 1; row <= DivRowCount; ++row) {
        SCOPED_TRACE(row);
        EXPECT_TRUE(std::isnan(plottedlimits(analytic, row, false, false, false).lo));
        EXPECT_EQ(std::isnan(plottedlimits(analytic, row, false, true, false).lo), !hasanalyticlimits(row));
        EXPECT_EQ(std::isnan(plottedlimits(boot, row, true, true, false).lo), row == IndividualsRow);
    }
    EXPECT_DOUBLE_EQ(plottedlimits(analytic, SimpsonRow, false, true, false).lo, 1 - analytic.analytic[DominanceRow].hi);
}

} // namespace diversitytable_test
