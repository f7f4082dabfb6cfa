// Fisher's exact test against R's fisher.test on tables up to the size
// limit, its entry checks and its time limit.
#include "association/fisherexact.h"

#include "counttable.h"

#include <gtest/gtest.h>
#include <vector>

namespace fisherexact_test {

namespace {

using Rows = CountRows;

// Swaps rows and columns: {{0, 0, 5}, {1, 2, 3}} becomes {{0, 1}, {0, 2}, {5, 3}}. The width is
// taken from the first row, so there must be at least one row and none may be longer than it.
Rows transposed(const Rows &rows)
{
    Rows t(rows[0].size(), std::vector<int>(rows.size()));
    for (size_t i = 0; i < rows.size(); ++i)
        for (size_t j = 0; j < rows[i].size(); ++j)
            t[j][i] = rows[i][j];
    return t;
}

// A table of the given shape whose cells are all `cell`.
Rows filled(int r, int c, int cell) { return Rows(size_t(r), std::vector<int>(size_t(c), cell)); }

} // namespace

TEST(FisherExact, PValuesAgreeWithR)
{
    struct Case {
        const char *name;
        Rows table;
        double p; // R: fisher.test(x, workspace = 2e8)$p.value
    };
    // The first p can be checked by hand. With all margins 4, the five possible 2x2 tables have
    // probabilities 1, 16, 36, 16 and 1 over 70; those no likelier than the observed 16/70 add up
    // to 34/70.
    const Case cases[] = {
        {"2x2", {{3, 1}, {1, 3}}, 34.0 / 70},
        {"2x2 diagonal", {{10, 0}, {0, 10}}, 1.08250882245e-05},
        {"2x3 of total 1000", {{300, 150, 50}, {280, 170, 50}}, 0.380787681027989},
        {"2x5 with zeros", {{3, 0, 5, 2, 7}, {6, 4, 1, 0, 2}}, 0.015290550213615},
        {"3x3 of total 120", {{20, 10, 10}, {10, 20, 15}, {5, 10, 20}}, 0.00246807393428379},
        {"3x4", {{2, 7, 1, 3}, {0, 5, 4, 2}, {6, 1, 3, 8}}, 0.0106185439614657},
        {"3x4 with an empty row and column", {{5, 0, 3, 2}, {0, 0, 0, 0}, {4, 0, 1, 6}}, 0.269826149083112},
        {"4x5", {{4, 0, 2, 3, 1}, {0, 5, 1, 2, 3}, {2, 1, 6, 0, 2}, {3, 2, 0, 4, 5}}, 0.00673007806877484},
    };
    // Exchanging rows and columns leaves the p value unchanged, so one expected figure serves both
    // orientations.
    for (const Case &c : cases)
        for (const Rows &table : {c.table, transposed(c.table)}) {
            const FisherResult r = fexact(tableof(table));
            ASSERT_TRUE(r.ok) << c.name << ": " << r.message.toStdString();
            // The ratio makes the tolerance relative. An absolute 1e-6 would let the 1.08e-05 of
            // the diagonal table be wrong by about 9 percent.
            EXPECT_NEAR(r.pre / c.p, 1, 1e-6) << c.name;
        }
}

TEST(FisherExact, ProbabilityOfTheObservedTable)
{
    const FisherResult r = fexact(tableof({{3, 1}, {1, 3}}));
    EXPECT_NEAR(r.prt, 16.0 / 70, 1e-12);
    EXPECT_NEAR(r.pre, 34.0 / 70, 1e-12);
}

TEST(FisherExact, SizeLimitAndEntryChecks)
{
    const QString tooLarge = QStringLiteral("Table too large for Fisher's exact test");
    struct Case {
        const char *name;
        Rows table;
        QString message; // empty: tested
    };
    Rows negative = filled(2, 2, 3);
    negative[1][0] = -1;
    // The tables of 41 cells and of 7 cells with total 121 have a single row, yet expect the size
    // message, so the size check has to come before the row check. At a total of 120 the 7-cell
    // table passes the first and fails the second.
    const Case cases[] = {
        {"6 cells of any total", filled(2, 3, 1000), {}},
        {"3x3 of total 117", filled(3, 3, 13), {}},
        {"3x3 of total 126", filled(3, 3, 14), tooLarge},
        {"40 cells of total 40", filled(4, 10, 1), {}},
        {"41 cells", filled(1, 41, 1), tooLarge},
        {"7 cells of total 121", {{17, 17, 17, 17, 17, 18, 18}}, tooLarge},
        {"7 cells of total 120", {{17, 17, 17, 17, 17, 17, 18}},
         QStringLiteral("The exact test needs at least 2 rows: select 2 or more rows")},
        {"negative cell", negative, QStringLiteral("The exact test needs counts of zero or more in every cell")},
        {"all zero", filled(2, 2, 0), QStringLiteral("The exact test needs at least one count above zero")},
        {"single column", filled(3, 1, 2),
         QStringLiteral("The exact test needs at least 2 columns: select 2 or more columns")},
        {"single row", filled(1, 3, 2), QStringLiteral("The exact test needs at least 2 rows: select 2 or more rows")},
    };
    for (const Case &c : cases) {
        const FisherResult r = fexact(tableof(c.table));
        EXPECT_EQ(r.ok, c.message.isEmpty()) << c.name;
        EXPECT_EQ(r.message, c.message) << c.name;
    }
    // 120 in a 3x3 table is still searched (the boundary of the limit).
    EXPECT_TRUE(fexact(tableof({{20, 10, 10}, {10, 20, 15}, {5, 10, 20}})).ok);
}

TEST(FisherExact, FewerThanTwoNonEmptyRowsGiveOne)
{
    // With one non-empty row the column totals fix every cell, so the observed table is the only
    // possible one and its probability is 1. The table still has three rows, so it is not refused
    // as a single-row table is.
    const FisherResult r = fexact(tableof({{0, 0, 0}, {4, 2, 7}, {0, 0, 0}}));
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.pre, 1);
    EXPECT_EQ(r.prt, 1);
}

TEST(FisherExact, StopsAtTheTimeLimit)
{
    // A clock that moves one second at every reading.
    auto t = std::chrono::steady_clock::time_point();
    FisherLimits limits;
    int readings = 0;
    limits.now = [&] {
        ++readings;
        return t += std::chrono::seconds(1);
    };
    // The first reading is 1 s, which puts the deadline at 61 s. Reading 61 only equals it and the
    // search goes on; reading 62 is past it.
    const FisherResult r = fexact(tableof({{20, 10, 10}, {10, 20, 15}, {5, 10, 20}}), limits);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.message, "Fisher exact test timed out after 60 seconds");
    // The deadline is read once, then once per arc until it has passed.
    EXPECT_EQ(readings, 62);
}

} // namespace fisherexact_test
