#include "table/transformCommands.h"
#include "platform/numberformat.h"
#include "tabletest.h"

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

TEST(Transforms, RemoveTrendWritesMissingWhereEitherValueIsMissing)
{
    TmainData d;
    load(d, {{"1", "2"}, {"?", "5"}, {"3", "6.5"}, {"4", "7.9"}, {"", "10"}});
    selectCells(d, 1, 1, 2, 5);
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
    removeTrend(d);
    // R: residuals(lm(c(2.5, 3.9, 6.1) ~ c(2, 3, 4)))
    const auto got = numbers(d, 2, 2, 4);
    expectNear(got, {0.133333333333333, -0.266666666666667, 0.133333333333333});
    EXPECT_EQ(at(d, 2, 1), "?");
    EXPECT_EQ(at(d, 2, 5), "?");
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
    check.verify(Redo::DataCells);

    TmainData e;
    load(e, {{"3", "4"}, {"0", "0"}, {"-2", "?"}});
    selectCells(e, 1, 1, 2, 3);
    rowNormalizeLength(e);
    EXPECT_EQ(dataRow(e, 1, 1, 2), (QStringList{"0.6", "0.8"}));
    EXPECT_EQ(dataRow(e, 2, 1, 2), (QStringList{"0", "0"}));
    EXPECT_EQ(dataRow(e, 3, 1, 2), (QStringList{"-1", "?"}));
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
    check.verify(Redo::DataCells);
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
