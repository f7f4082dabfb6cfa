/*
 * Runs formulas over the selected cells of a table through evaluateexpression and compares the
 * cells, messages and undo states that result. A case fills columns with putColumn, selects a
 * range and reads the columns back; the expected texts show which cells a variable reads and
 * whether it sees old or new values. The last test covers ExpressionHistory, which needs no table.
 */
#include "app/expressioneval.h"
#include "platform/numberformat.h"
#include "../table/tabletest.h"
#include "testsupport.h"

#include <gtest/gtest.h>

namespace expressioneval_test {

using namespace tabletest;

namespace {

// Column A from row 1 holds `texts`; the formula runs on A rows 1 to 10.
QStringList runOnColumnA(std::initializer_list<const char *> texts, const char *formula)
{
    TmainData d;
    putColumn(d, 1, 1, texts);
    // The selection runs past the last text, so the blank rows below must stay out of the
    // statistics: 2, 4, ?, 9 still gives n = 3.
    selectCells(d, 1, 1, 1, 10);
    EXPECT_TRUE(evaluateexpression(d, QString::fromUtf8(formula))) << formula;
    return column(d, 1, 1, static_cast<int>(texts.size()));
}

} // namespace

TEST(Expression, CellAndColumnVariables)
{
    // u and d read the cell above and below and give 0 beyond the column's ends. The integral is a
    // running sum that steps over a missing value: 1, ?, 1+3 = 4. A missing cell stays missing
    // even when the formula does not use x: in sqrt(u) row 2 remains ? although the cell above
    // holds 4.
    struct Case {
        std::initializer_list<const char *> column;
        const char *formula;
        QStringList expected;
    } cases[] = {
        {{"1", "?", "3"}, "x*2", {"2", "?", "6"}},
        {{"5", "6", "7"}, "u", {"0", "5", "6"}},
        {{"5", "6", "7"}, "d", {"6", "7", "0"}},
        {{"1", "?", "3"}, "integral", {"1", "?", "4"}},
        {{"5", "6", "7"}, "i", {"1", "2", "3"}},
        {{"5", "6", "7"}, "j+l+r", {"1", "1", "1"}},
        {{"2", "4", "?", "9"}, "mean", {"5", "5", "?", "5"}},
        {{"2", "4", "?", "9"}, "n", {"3", "3", "?", "3"}},
        {{"2", "4", "?", "9"}, "sum", {"15", "15", "?", "15"}},
        {{"2", "4", "?", "9"}, "min*100+max", {"209", "209", "?", "209"}},
        // Sample standard deviation of 2, 4, 9: sqrt(13) (by hand).
        {{"2", "4", "?", "9"}, "stdev", {"3.60555127546399", "3.60555127546399", "?", "3.60555127546399"}},
        // A missing neighbour makes the result missing.
        {{"4", "?", "9"}, "sqrt(u)", {"0", "?", "?"}},
        {{"1"}, "1/3", {"0.333333333333333"}},
        {{"1", "2"}, "x*1e20", {"1E20", "2E20"}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(runOnColumnA(c.column, c.formula), c.expected) << c.formula;
    EXPECT_TRUE(messages().isEmpty());
}

TEST(Expression, NeighbourColumnsAndRowIndexWithinTheSpan)
{
    TmainData d;
    putColumn(d, 1, 1, {"1", "2", "3"});
    putColumn(d, 2, 2, {"20", "30"}); // B starts one row lower
    putColumn(d, 3, 1, {"100"});
    selectCells(d, 1, 1, 3, 5);
    // i counts from a column's own first value, which for B lies in row 2. A1: l is 0, r is B's
    // first value 20, i is 1, so 0+200+1 = 201. B has no third value, so A3 gets just i = 3.
    ASSERT_TRUE(evaluateexpression(d, QStringLiteral("l*1000+r*10+i")));
    // l and r take value i of the neighbouring columns, 0 beyond them.
    EXPECT_EQ(column(d, 1, 1, 3), (QStringList{"201", "302", "3"}));
    // B's first value: 1*1000 + 100*10 + 1 = 2001. Its l is the old 1 of column A, not the 201
    // computed for that cell.
    EXPECT_EQ(column(d, 2, 2, 3), (QStringList{"2001", "2002"}));
    EXPECT_EQ(column(d, 3, 1, 1), (QStringList{"20001"}));
}

TEST(Expression, ColumnReferences)
{
    TmainData d;
    d.MainGrid.setCell(col(1), 2, QStringLiteral("Width"));
    d.MainGrid.setCell(col(3), 2, QStringLiteral("width")); // a second column of the name
    putColumn(d, 1, 1, {"10", "20", "?"});
    putColumn(d, 2, 1, {"1", "2", "3"});
    putColumn(d, 3, 1, {"7", "7", "7"});
    selectCells(d, 2, 1, 2, 3);
    // The name is matched regardless of case and the first column of that name counts: 10+1 = 11,
    // where the second would give 7+1 = 8.
    ASSERT_TRUE(evaluateexpression(d, QStringLiteral("%WIDTH+x")));
    EXPECT_EQ(column(d, 2, 1, 3), (QStringList{"11", "22", "?"}));
    // An unknown column name is no failure: the call succeeds without a message and the cells keep
    // their values.
    ASSERT_TRUE(evaluateexpression(d, QStringLiteral("%nosuchcolumn+x")));
    EXPECT_EQ(column(d, 2, 1, 3), (QStringList{"11", "22", "?"}));

    // The reference reads data row i counted from the top of the table.
    putColumn(d, 4, 2, {"5", "6"});
    selectCells(d, 4, 1, 4, 3);
    // The values start in row 2, where i is 1, so they get Width's first two rows, 10 and 20.
    ASSERT_TRUE(evaluateexpression(d, QStringLiteral("%width")));
    EXPECT_EQ(column(d, 4, 2, 3), (QStringList{"10", "20"}));
    EXPECT_TRUE(messages().isEmpty());
}

// Cell by cell: a column named with "%" holds the new values of the cells
// computed before and the old values of the rest. Expected values by hand.
TEST(Expression, ColumnReferencesSeeTheCellsComputedBefore)
{
    // With x+%a, A becomes 1+1 and 2+2, then B adds those results: 10+2 = 12 and 20+4 = 24. With
    // x+%b, A still finds the old 10 in B: 1+10 = 11.
    struct Case {
        const char *formula;
        QStringList a, b;
    } cases[] = {
        {"x+%a", {"2", "4"}, {"12", "24"}},   // B reads A's results
        {"x+%b", {"11", "22"}, {"20", "40"}}, // A reads B before B is computed
        {"%a*10+1", {"11", "21"}, {"111", "211"}},
    };
    for (const Case &c : cases) {
        TmainData d;
        putColumn(d, 1, 1, {"1", "2"});
        putColumn(d, 2, 1, {"10", "20"});
        selectCells(d, 1, 1, 2, 2);
        ASSERT_TRUE(evaluateexpression(d, QString::fromUtf8(c.formula))) << c.formula;
        EXPECT_EQ(column(d, 1, 1, 2), c.a) << c.formula;
        EXPECT_EQ(column(d, 2, 1, 2), c.b) << c.formula;
    }
    // A failure in the last cell still leaves both columns as they were.
    TmainData d;
    putColumn(d, 1, 1, {"1", "2"});
    putColumn(d, 2, 1, {"10", "20"});
    selectCells(d, 1, 1, 2, 2);
    // Only x = 20 in B2 makes the divisor 0; the three cells before it compute without error, yet
    // their results must not remain.
    EXPECT_FALSE(evaluateexpression(d, QStringLiteral("x+%a+1/(x-20)")));
    EXPECT_EQ(messages(), QStringList{"Division by zero in row 2 column B - aborting"});
    EXPECT_EQ(column(d, 1, 1, 2), (QStringList{"1", "2"}));
    EXPECT_EQ(column(d, 2, 1, 2), (QStringList{"10", "20"}));
}

TEST(Expression, CommaIsTheDecimalMarkOfTheFormulaInEveryLocale)
{
    for (char sep : {'.', ','}) {
        // The parser by itself rejects 1,5, as its own tests show, so the comma has to be dealt
        // with before parsing. The guard sets the separator the result is written with.
        numfmt::SeparatorGuard guard(sep);
        EXPECT_EQ(runOnColumnA({"1", "2"}, "1,5*x"), (QStringList{sep == ',' ? "1,5" : "1.5", "3"}));
    }
}

TEST(Expression, RandomValues)
{
    TmainData d;
    putColumn(d, 1, 1, {"1", "1", "1", "1", "1", "1", "1", "1"});
    selectCells(d, 1, 1, 1, 8);
    ASSERT_TRUE(evaluateexpression(d, QStringLiteral("random")));
    QStringList texts = column(d, 1, 1, 8);
    for (const QString &t : texts) {
        // Starts outside the range, so a value that parse left unset would fail.
        double v = -1;
        ASSERT_TRUE(numfmt::parse(t, v));
        EXPECT_GE(v, 0);
        EXPECT_LT(v, 1);
    }
    texts.removeDuplicates();
    EXPECT_EQ(texts.size(), 8);
    ASSERT_TRUE(evaluateexpression(d, QStringLiteral("normal")));
    double v = 0;
    EXPECT_TRUE(numfmt::parse(d.MainGrid.cell(col(1), row(1)), v));
}

TEST(Expression, TextColumnsAreSkipped)
{
    TmainData d;
    d.MainGrid.setCell(col(1), 1, QStringLiteral("String"));
    putColumn(d, 1, 1, {"abc", "def"});
    putColumn(d, 2, 1, {"1", "2"});
    selectCells(d, 1, 1, 2, 2);
    // The text column does not count as B's left neighbour either: l is 0, so x+l gives back 1 and
    // 2.
    ASSERT_TRUE(evaluateexpression(d, QStringLiteral("x+l")));
    EXPECT_EQ(column(d, 1, 1, 2), (QStringList{"abc", "def"}));
    EXPECT_EQ(column(d, 2, 1, 2), (QStringList{"1", "2"}));

    selectCells(d, 1, 1, 1, 2);
    EXPECT_FALSE(evaluateexpression(d, QStringLiteral("x")));
    EXPECT_EQ(messages(), QStringList{"No numeric columns selected"});
}

TEST(Expression, FailuresLeaveTheTableUnchanged)
{
    // Column B holds 1, 0, 3, which places the failures: ln fails at 0 in row 2, x-3 is 0 in row
    // 3, x-1 is 0 in row 1. Syntax errors name no cell. For x+%A the message names column A, where
    // the unreadable text stands, not the computed column B.
    struct Case {
        const char *formula;
        const char *message;
    } cases[] = {
        {"ln(x)", "Argument out of range in LN(0) in row 2 column B - aborting"},
        {"1/(x-3)", "Division by zero in row 3 column B - aborting"},
        {"x mod (x-1)", "Division by zero in mod in row 1 column B - aborting"},
        {"(-x)^0.5", "Numerical overflow or undefined result in row 1 column B - aborting"},
        {"1/0+", "Expected expression - aborting"},
        {"2*7 mod 3", "Expected operator - aborting"},
        {"2e", "Malformed number - aborting"},
        {"!", "Evaluation stopped by \"!\" in row 1 column B - aborting"},
        {"x+%A", "Invalid value \"abc\" in row 2 column A - aborting"},
    };
    for (const Case &c : cases) {
        testsupport::modal().clear();
        TmainData d;
        putColumn(d, 1, 1, {"1", "abc", "3"});
        putColumn(d, 2, 1, {"1", "0", "3"});
        selectCells(d, 2, 1, 2, 3);
        const size_t states = d.undostatelist.size();
        EXPECT_FALSE(evaluateexpression(d, QString::fromUtf8(c.formula)));
        EXPECT_EQ(messages(), QStringList{QString::fromUtf8(c.message)});
        EXPECT_EQ(column(d, 2, 1, 3), (QStringList{"1", "0", "3"})) << c.formula;
        EXPECT_FALSE(d.dirtyflag);
        EXPECT_EQ(d.undostatelist.size(), states);
    }
}

TEST(Expression, OneUndoStatePerComputation)
{
    TmainData d;
    putColumn(d, 1, 1, {"1", "2"});
    putColumn(d, 2, 1, {"3", "4"});
    d.undosave(); // as the typing would have
    selectCells(d, 1, 1, 2, 2);
    const size_t states = d.undostatelist.size();
    ASSERT_TRUE(evaluateexpression(d, QStringLiteral("x*10")));
    EXPECT_TRUE(d.dirtyflag);
    // Four cells in two columns make one state, so the single undo below restores them all.
    EXPECT_EQ(d.undostatelist.size(), states + 1);
    d.undo();
    EXPECT_EQ(column(d, 1, 1, 2), (QStringList{"1", "2"}));
    EXPECT_EQ(column(d, 2, 1, 2), (QStringList{"3", "4"}));
}

TEST(Expression, EmptySelection)
{
    TmainData d;
    selectCells(d, 1, 1, 1, 3);
    // The column is selected but holds no values, which is reported differently from a selection
    // of text columns.
    EXPECT_FALSE(evaluateexpression(d, QStringLiteral("x")));
    EXPECT_EQ(messages(), QStringList{"No data columns selected"});
}

TEST(Expression, HistoryBrowsing)
{
    ExpressionHistory h;
    QString text;
    EXPECT_FALSE(h.up(text));
    EXPECT_FALSE(h.down(text));
    h.add(QStringLiteral("x+1"));
    h.add(QStringLiteral("x*2"));
    // The newest entry is still in the edit: Up shows the one before it.
    EXPECT_TRUE(h.up(text));
    EXPECT_EQ(text, "x+1");
    EXPECT_FALSE(h.up(text));
    EXPECT_TRUE(h.down(text));
    EXPECT_EQ(text, "x*2");
    EXPECT_TRUE(h.down(text));
    // Down past the newest entry gives an empty text once; from there Up returns the newest entry
    // itself.
    EXPECT_EQ(text, "");
    EXPECT_FALSE(h.down(text));
    EXPECT_TRUE(h.up(text));
    EXPECT_EQ(text, "x*2");
}

} // namespace expressioneval_test
