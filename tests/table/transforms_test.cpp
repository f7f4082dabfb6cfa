#include "table/transformCommands.h"
#include "platform/numberformat.h"
#include "tabletest.h"

#include <cmath>

namespace transforms_test {

using namespace tabletest;

namespace {

// The numbers of data column c over rows r1..r2; NaN for a cell that is not one.
std::vector<double> numbers(const TmainData &d, int c, int r1, int r2)
{
    std::vector<double> out;
    for (int r = r1; r <= r2; ++r) {
        double v = 0;
        out.push_back(numfmt::parse(at(d, c, r), v) ? v : std::nan(""));
    }
    return out;
}

void expectNear(const std::vector<double> &got, const std::vector<double> &want)
{
    ASSERT_EQ(got.size(), want.size());
    for (size_t k = 0; k < got.size(); ++k)
        EXPECT_NEAR(got[k], want[k], 1e-12) << "entry " << k;
}

} // namespace

TEST(Transforms, LogOfPresentValues)
{
    TmainData d;
    load(d, {{"1", "0.5", "x"}, {"10", "", "y"}, {"?", "", ""}, {"100", "", ""}});
    d.MainGrid.setCell(col(3), 1, QStringLiteral("String"));
    saveAsLoaded(d);
    selectCells(d, 1, 1, 3, 4);
    UndoCheck check(d);
    logTransform(d);
    EXPECT_EQ(column(d, 1, 1, 4), (QStringList{"0", "1", "?", "2"}));
    EXPECT_EQ(at(d, 2, 1), "-0.301029995663981"); // R: log10(0.5)
    EXPECT_EQ(column(d, 3, 1, 2), (QStringList{"x", "y"}));
    check.verify(Redo::DataCells);
}

TEST(Transforms, LogRefusesZeroOrNegativeBeforeWritingAnything)
{
    TmainData d;
    load(d, {{"10", "5"}, {"-1", "0"}, {"100", "1"}});
    selectCells(d, 1, 1, 2, 3);
    UndoCheck check(d);
    logTransform(d);
    EXPECT_EQ(messages(), QStringList{"Can not log-transform zero or negative values"});
    check.verifyUnchanged();
}

TEST(Transforms, SubtractMean)
{
    TmainData d;
    load(d, {{"1", "?"}, {"2", "?"}, {"?", ""}, {"6", ""}});
    selectCells(d, 1, 1, 2, 4);
    UndoCheck check(d);
    subtractMean(d);
    EXPECT_EQ(messages(), QStringList{"No valid data in column B"});
    check.verifyUnchanged(); // the reader refused the all-missing column B

    selectCells(d, 1, 1, 1, 4);
    testsupport::modal().clear();
    subtractMean(d);
    EXPECT_EQ(column(d, 1, 1, 4), (QStringList{"-2", "-1", "?", "3"}));
    check.verify(Redo::DataCells);
}

TEST(Transforms, RemoveTrendOfOneColumnAgainstItsPositions)
{
    TmainData d;
    load(d, {{"1"}, {"2"}, {"4"}});
    selectCells(d, 1, 1, 1, 3);
    UndoCheck check(d);
    removeTrend(d);
    // R: residuals(lm(c(1,2,4) ~ c(1,2,3)))
    expectNear(numbers(d, 1, 1, 3), {1.0 / 6, -1.0 / 3, 1.0 / 6});
    check.verify(Redo::DataCells);
}

// A value of y without an x has no residual: the command names the values
// that would become "?" and asks; keeping the table is the default.
TEST(Transforms, RemoveTrendWritesMissingWhereEitherValueIsMissing)
{
    TmainData d;
    load(d, {{"1", "2"}, {"?", "5"}, {"3", "6.5"}, {"4", "7.9"}, {"", "10"}, {"5", "?"}});
    selectCells(d, 1, 1, 2, 6);
    UndoCheck check(d);
    testsupport::modal().pushText("No");
    removeTrend(d);
    EXPECT_EQ(messages(), QStringList{"2 values of B without a value of A in the same row would become ?: 2, 5.\nGo on?"});
    check.verifyUnchanged();
    testsupport::modal().pushText("Yes");
    removeTrend(d);
    EXPECT_EQ(column(d, 1, 1, 4), (QStringList{"1", "?", "3", "4"}));
    EXPECT_EQ(at(d, 2, 2), "?");
    EXPECT_EQ(at(d, 2, 5), "?");
    // R: residuals(lm(c(2, 6.5, 7.9) ~ c(1, 3, 4)))
    const auto got = numbers(d, 2, 1, 4);
    expectNear({got[0], got[2], got[3]}, {-0.121428571428571, 0.364285714285713, -0.242857142857142});
}

TEST(Transforms, RemoveTrendPairsByGridRowWhenColumnsStartApart)
{
    TmainData d;
    load(d, {{"1", ""}, {"2", "2.5"}, {"3", "3.9"}, {"4", "6.1"}, {"", "8"}});
    selectCells(d, 1, 1, 2, 5);
    testsupport::modal().pushText("Yes"); // the 8 in row 5 has no x
    removeTrend(d);
    // R: residuals(lm(c(2.5, 3.9, 6.1) ~ c(2, 3, 4)))
    const auto got = numbers(d, 2, 2, 4);
    expectNear(got, {0.133333333333333, -0.266666666666667, 0.133333333333333});
    EXPECT_EQ(at(d, 2, 1), "?");
    EXPECT_EQ(at(d, 2, 5), "?");
}

// Times far from zero (x near 1e12) beside a small trend: the residuals are
// those at x = 2, 3, 4, where a + b x of the fit at x = 0 would cancel to
// some 1e-4.
TEST(Transforms, RemoveTrendFarFromZeroInX)
{
    TmainData d;
    load(d, {{"1000000000002", "2.5"}, {"1000000000003", "3.9"}, {"1000000000004", "6.1"}});
    selectCells(d, 1, 1, 2, 3);
    removeTrend(d);
    // R: residuals(lm(c(2.5, 3.9, 6.1) ~ c(2, 3, 4)))
    expectNear(numbers(d, 2, 1, 3), {0.133333333333333, -0.266666666666667, 0.133333333333333});
}

TEST(Transforms, RemoveTrendRefusals)
{
    struct Case {
        std::initializer_list<std::initializer_list<const char *>> rows;
        int cols;
        const char *message;
    } cases[] = {
        {{{"1", "2", "3"}, {"2", "3", "4"}, {"3", "5", "6"}}, 3, "Must select one or two columns"},
        {{{"1"}, {"2"}}, 1, "More than two values must be given"},
        {{{"1", "1"}, {"1", "2"}, {"1", "4"}}, 2, "Zero variation on X"},
        {{{"1", "3"}, {"2", "3"}, {"4", "3"}}, 2, "Zero variance on Y"},
        {{{"5"}, {"?"}, {"?"}}, 1, "Zero variance on Y"},
    };
    for (const Case &c : cases) {
        TmainData d;
        load(d, c.rows);
        selectCells(d, 1, 1, c.cols, static_cast<int>(c.rows.size()));
        testsupport::modal().clear();
        UndoCheck check(d);
        removeTrend(d);
        EXPECT_EQ(messages(), QStringList{c.message});
        check.verifyUnchanged();
    }
}

TEST(Transforms, ConvertToRanksWithTiesAndMissing)
{
    TmainData d;
    load(d, {{"10", "3"}, {"20", "1"}, {"?", "2"}, {"20", ""}, {"5", ""}});
    selectCells(d, 1, 1, 2, 5);
    UndoCheck check(d);
    convertToRanks(d);
    // R: rank(c(10, 20, 20, 5)) gives 2, 3.5, 3.5, 1.
    EXPECT_EQ(column(d, 1, 1, 5), (QStringList{"2", "3.5", "?", "3.5", "1"}));
    EXPECT_EQ(column(d, 2, 1, 3), (QStringList{"3", "1", "2"}));
    check.verify(Redo::DataCells);
}

TEST(Transforms, RowPercentageAndNormalizedLength)
{
    TmainData d;
    load(d, {{"1", "3"}, {"0", "0"}, {"-1", "3"}, {"?", "4"}});
    selectCells(d, 1, 1, 2, 4);
    UndoCheck check(d);
    rowPercentage(d);
    EXPECT_EQ(dataRow(d, 1, 1, 2), (QStringList{"25", "75"}));
    EXPECT_EQ(dataRow(d, 2, 1, 2), (QStringList{"0", "0"}));
    EXPECT_EQ(dataRow(d, 3, 1, 2), (QStringList{"-50", "150"}));
    EXPECT_EQ(dataRow(d, 4, 1, 2), (QStringList{"?", "100"}));
    EXPECT_EQ(messages(), (QStringList{"1 row left unchanged, the values summing to 0: 2",
                                       "1 row mixing positive and negative values, so that their percentages lie "
                                       "outside 0 to 100: 3"}));
    check.verify(Redo::DataCells);

    TmainData e;
    load(e, {{"3", "4"}, {"0", "0"}, {"-2", "?"}});
    selectCells(e, 1, 1, 2, 3);
    rowNormalizeLength(e);
    EXPECT_EQ(dataRow(e, 1, 1, 2), (QStringList{"0.6", "0.8"}));
    EXPECT_EQ(dataRow(e, 2, 1, 2), (QStringList{"0", "0"}));
    EXPECT_EQ(dataRow(e, 3, 1, 2), (QStringList{"-1", "?"}));
    EXPECT_EQ(messages().last(), "1 row left unchanged, every value 0: 2");
}

// A row of both signs has percentages beyond 0 and 100 (by hand: 5, -5, 1
// sum to 1, so 500, -500, 100): they are written, and the row is named.
TEST(Transforms, RowPercentageNamesRowsOfMixedSigns)
{
    TmainData d;
    loadSelected(d, {{"5", "-5", "1"}, {"1", "0", "3"}});
    rowPercentage(d);
    EXPECT_EQ(dataRow(d, 1, 1, 3), (QStringList{"500", "-500", "100"}));
    EXPECT_EQ(dataRow(d, 2, 1, 3), (QStringList{"25", "0", "75"}));
    EXPECT_EQ(messages(), QStringList{"1 row mixing positive and negative values, so that their percentages lie "
                                      "outside 0 to 100: 1"});
}

// Each row is scaled before it is summed, so rows of very large or very
// small values are transformed like any other. Closed forms: (3, 4) / 5 and
// (3, 4) / 7 × 100, 1 / √2, (1, 3) / √10 for denormals of 1 and 3 units and
// (-2, 3) / √13.
TEST(Transforms, RowTransformsOfExtremeMagnitudes)
{
    struct Case {
        const char *a, *b;
        double percentA, percentB, lengthA, lengthB;
    };
    const double half = std::sqrt(0.5), tenth = std::sqrt(0.1);
    const Case cases[] = {
        {"3e200", "4e200", 300 / 7.0, 400 / 7.0, 0.6, 0.8},
        {"1e-200", "1e-200", 50, 50, half, half},
        {"1e308", "1e308", 50, 50, half, half},
        {"5e-324", "1.5e-323", 25, 75, tenth, 3 * tenth},
        {"-1e308", "1.5e308", -200, 300, -2 / std::sqrt(13.0), 3 / std::sqrt(13.0)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.a);
        for (const bool percent : {true, false}) {
            TmainData d;
            loadSelected(d, {{c.a, c.b}});
            percent ? rowPercentage(d) : rowNormalizeLength(d);
            const std::vector<double> got = numbers(d, 1, 1, 1), got2 = numbers(d, 2, 1, 1);
            const double wantA = percent ? c.percentA : c.lengthA, wantB = percent ? c.percentB : c.lengthB;
            EXPECT_NEAR(got[0], wantA, 1e-14 * std::fabs(wantA)) << (percent ? "percentage" : "length");
            EXPECT_NEAR(got2[0], wantB, 1e-14 * std::fabs(wantB)) << (percent ? "percentage" : "length");
        }
    }
}

// A row whose values cancel within their rounding has no sum to divide by:
// 0.1 + 0.2 - 0.3 is 5.6e-17 in doubles, which would give percentages of
// about 1e17. The row is left as it is and named.
TEST(Transforms, RowPercentageOfValuesCancellingWithinRounding)
{
    TmainData d;
    loadSelected(d, {{"1", "1", "2"}, {"0.1", "0.2", "-0.3"}, {"1e9", "1e9", "-2e9"}});
    rowPercentage(d);
    EXPECT_EQ(dataRow(d, 1, 1, 3), (QStringList{"25", "25", "50"}));
    EXPECT_EQ(dataRow(d, 2, 1, 3), (QStringList{"0.1", "0.2", "-0.3"}));
    EXPECT_EQ(dataRow(d, 3, 1, 3), (QStringList{"1e9", "1e9", "-2e9"}));
    EXPECT_EQ(messages(), QStringList{"2 rows left unchanged, the values summing to 0: 2, 3"});
}

TEST(Transforms, BooksteinFitting)
{
    TmainData d;
    // A group column left of the landmarks, three landmarks and a seventh column.
    load(d, {{"g", "1", "1", "3", "1", "2", "2", "9"},
             {"h", "2", "1", "4", "3", "1", "5", "9"},
             {"h", "1", "1", "1", "1", "5", "5", "9"}});
    d.MainGrid.setCell(col(1), 1, QStringLiteral("Group"));
    saveAsLoaded(d);
    selectCells(d, 1, 1, 8, 3);
    UndoCheck check(d);
    booksteinFit2D(d);
    EXPECT_EQ(dataRow(d, 1, 1, 8), (QStringList{"g", "0", "0", "1", "0", "0.5", "0.5", "9"}));
    // Python: complex(v - x1, w - y1) / complex(x2 - x1, y2 - y1) for (1, 5)
    EXPECT_EQ(dataRow(d, 2, 1, 8), (QStringList{"h", "0", "0", "1", "0", "0.75", "1.25", "9"}));
    EXPECT_EQ(dataRow(d, 3, 1, 8), (QStringList{"h", "1", "1", "1", "1", "5", "5", "9"})); // landmarks 1 and 2 coincide
    EXPECT_EQ(messages(), QStringList{"1 row left unchanged, as landmarks 1 and 2 coincide or the coordinates overflow: 3"});
    check.verify(Redo::DataCells);
}

// The landmarks (1, 1), (3, 1), (2, 2) at other scales and offsets give
// (0, 0), (1, 0), (0.5, 0.5) (by hand); landmarks 1 and 2 one rounding step
// apart at 1e9 have no baseline.
TEST(Transforms, BooksteinAtExtremeScalesAndOffsets)
{
    TmainData d;
    loadSelected(d, {{"1e200", "1e200", "3e200", "1e200", "2e200", "2e200"},
                     {"1e-200", "1e-200", "3e-200", "1e-200", "2e-200", "2e-200"},
                     {"1000000001", "1000000001", "1000000003", "1000000001", "1000000002", "1000000002"},
                     {"1e9", "1e9", "1000000000.0000001", "1e9", "2e9", "1e9"}});
    booksteinFit2D(d);
    for (int r = 1; r <= 3; ++r)
        EXPECT_EQ(dataRow(d, r, 1, 6), (QStringList{"0", "0", "1", "0", "0.5", "0.5"})) << "row " << r;
    EXPECT_EQ(at(d, 5, 4), "2e9");
    EXPECT_EQ(messages(), QStringList{"1 row left unchanged, as landmarks 1 and 2 coincide or the coordinates overflow: 4"});
}

TEST(Transforms, BooksteinFillsMissingValuesWithColumnMeans)
{
    TmainData d;
    load(d, {{"1", "1", "3", "1", "?", "2"}, {"2", "1", "4", "3", "3", "3"}});
    selectCells(d, 1, 1, 6, 2);
    booksteinFit2D(d);
    // The missing x of landmark 3 in row 1 becomes its column's mean, 3:
    // (3 - 1, 2 - 1) / (2, 0) = (1, 0.5).
    EXPECT_EQ(dataRow(d, 1, 5, 6), (QStringList{"1", "0.5"}));
    // Row 2 with (3, 3): complex(1, 2) / complex(2, 2) = (0.75, 0.25).
    EXPECT_EQ(dataRow(d, 2, 5, 6), (QStringList{"0.75", "0.25"}));
}

TEST(Transforms, BooksteinNeedsThreeLandmarks)
{
    TmainData d;
    load(d, {{"1", "1", "3", "1", "2"}});
    selectCells(d, 1, 1, 5, 1);
    UndoCheck check(d);
    booksteinFit2D(d);
    EXPECT_EQ(messages(), QStringList{"At least six columns (three landmarks) must be selected"});
    check.verifyUnchanged();
}

} // namespace transforms_test
