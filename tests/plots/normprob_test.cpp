// The normal probability plot: normal order statistic medians, the
// reference line and correlation, the points keeping their rows' symbols,
// the samples of a grouped column, and the "Numbers" table and result text.
#include "plotdialogtest.h"
#include "graph/graphUnit.h"
#include "platform/resulttext.h"
#include "plots/normprobUnit.h"

#include <QLabel>

namespace normprob_test {

using namespace tabletest;

namespace {
constexpr double M = missingcode;
} // namespace

TEST(NormprobValues, ScoresLineAndCorrelation)
{
    // Reference: R, x <- qnorm(Filliben's medians of n = 6); ys <- sort(y);
    // cor(x, ys), sd(ys) / sd(x), mean(ys) - slope * mean(x). The normal
    // quantile is approximated to within 3e-7.
    const Tnormprobsample s = normprobsample({0, 3.1, 4.7, M, 2.2, 5.9, 4.0, 3.6});
    const double x[] = {-1.23132171407439528, -0.63003386563306063, -0.19819716037416268,
                        0.19819716037416268,  0.63003386563306085,  1.23132171407439528};
    const double y[] = {2.2, 3.1, 3.6, 4.0, 4.7, 5.9};
    const double rows[] = {4, 1, 7, 6, 2, 5}; // each value's index in the column
    ASSERT_EQ(s.n(), 6);
    for (int i = 1; i <= 6; ++i) {
        EXPECT_NEAR(s.x[i], x[i - 1], 5e-7) << i;
        EXPECT_EQ(s.y[i], y[i - 1]) << i;
        EXPECT_EQ(s.rows[i], rows[i - 1]) << i;
    }
    ASSERT_TRUE(s.fitted);
    EXPECT_NEAR(s.r, 0.99316477829373795, 5e-8);
    EXPECT_NEAR(s.slope, 1.45516434004883233, 5e-7);
    EXPECT_NEAR(s.intercept, 3.91666666666666696, 1e-9);

    // Two values: the scores -0.544952 and 0.544952 (R), a perfect line.
    const Tnormprobsample two = normprobsample({0, 2, 1});
    EXPECT_NEAR(two.x[1], -0.54495213561736033, 5e-7);
    EXPECT_EQ(two.x[2], -two.x[1]);
    EXPECT_NEAR(two.slope, 0.91751177272397444, 5e-7);
    EXPECT_NEAR(two.r, 1, 1e-12);
}

TEST(NormprobValues, SamplesWithoutALine)
{
    const Tnormprobsample one = normprobsample({0, M, 7});
    EXPECT_EQ(one.n(), 1);
    EXPECT_EQ(one.x[1], 0) << "the median of one normal value";
    EXPECT_FALSE(one.fitted);
    EXPECT_FALSE(one.zeroy) << "too few values is no spread failure";
    const Tnormprobsample flat = normprobsample({0, 3, 3, 3});
    EXPECT_FALSE(flat.fitted);
    EXPECT_TRUE(flat.zeroy);
    EXPECT_FALSE(flat.zerox);
    EXPECT_EQ(normprobsample({0, M}).n(), 0);
}

TEST(NormprobValues, TableAndText)
{
    const std::vector<Tnormprobsample> samples = {normprobsample({0, 2, 1}), normprobsample({0, 5})};
    const CellStore cells = normprobtable(samples, {"a", "b"});
    ASSERT_EQ(cells.colCount(), 4);
    EXPECT_EQ(cells.rowCount(), 100) << "never fewer than 100 rows";
    EXPECT_EQ(cells.text(0, 0), "NOSM");
    EXPECT_EQ(cells.text(1, 0), "a");
    EXPECT_EQ(cells.text(0, 1), "-0.544952");
    EXPECT_EQ(cells.text(0, 2), "0.544952");
    EXPECT_EQ(cells.text(1, 1), "1");
    EXPECT_EQ(cells.text(1, 2), "2");
    EXPECT_EQ(cells.text(2, 1), "0");
    EXPECT_EQ(cells.text(3, 1), "5");
    EXPECT_TRUE(cells.isEmpty(3, 2));
    EXPECT_EQ(htmltotext(normprobtext(samples, {"a", "b"})),
              "Correlation coefficient\r\n\r\na\t1\r\nb\tN/A\r\n");

    TarrayD many(251, 0);
    for (int i = 1; i <= 250; ++i)
        many[i] = i % 17;
    EXPECT_EQ(normprobtable({normprobsample(many)}, {"c"}).rowCount(), 251);

    // Values near 1e6 read apart (with 6 digits both read "1E6").
    const CellStore far = normprobtable({normprobsample({0, 1e6 + 2, 1e6 + 1})}, {"d"});
    EXPECT_EQ(far.text(1, 1), "1000001");
    EXPECT_EQ(far.text(1, 2), "1000002");
}

namespace {

class NormprobDialog : public plottest::PlotDialogTest<TnormprobForm> {
protected:
    QString resulttext() const { return htmltotext(form->TMSFMXHTMLText1->property("markup").toString()); }
};

} // namespace

TEST_F(NormprobDialog, SortedPointsKeepTheirRowsSymbolsAndColours)
{
    putRows(data, 1, {{"5"}, {"1"}, {"3"}});
    data.MainGrid.setCell(1, row(1), QStringLiteral("Red"));
    data.MainGrid.setCell(2, row(1), QStringLiteral("Square"));
    data.MainGrid.setCell(1, row(2), QStringLiteral("Blue"));
    data.MainGrid.setCell(2, row(2), QStringLiteral("Plus"));
    TnormprobForm &f = run(1, 1, 1, 3);
    ASSERT_TRUE(f.isVisible());
    EXPECT_EQ(f.windowTitle(), "Normal probability plot");
    EXPECT_FALSE(graph()->legend);
    EXPECT_EQ(graph()->xlabeltext, "Normal order statistic medians");
    EXPECT_EQ(graph()->ylabeltext, "Sample values");
    // The smallest value, 1, is row 2's blue plus; the largest, 5, row 1's
    // red square.
    const auto crosses = objects(otype::Cross), squares = objects(otype::Square);
    ASSERT_EQ(crosses.size(), 1u);
    ASSERT_EQ(squares.size(), 1u);
    EXPECT_EQ(crosses[0]->y1, 1);
    EXPECT_EQ(crosses[0]->Color, 0xFF0000FFu);
    EXPECT_EQ(squares[0]->y1, 5);
    EXPECT_EQ(squares[0]->Color, 0xFFFF0000u);
    EXPECT_EQ(squares[0]->tag, 1);
    // One sample: a red line through the means (score 0, value 3) with
    // slope sd(y) / sd(x).
    const auto lines = objects(otype::Line);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]->Color, 0xFFFF0000u);
    EXPECT_EQ(lines[0]->tag, 2);
    const Tnormprobsample s = normprobsample({0, 5, 1, 3});
    EXPECT_DOUBLE_EQ(lines[0]->x1, s.x[1]);
    EXPECT_DOUBLE_EQ(lines[0]->y1, 3 + s.slope * s.x[1]);
    EXPECT_EQ(numbers(0, 1), "A");
    EXPECT_EQ(numbers(3, 1), "5");
    // 1, 3, 5 against the symmetric scores lie on one line.
    EXPECT_EQ(resulttext(), "Correlation coefficient\r\n\r\nA\t1\r\n");
}

TEST_F(NormprobDialog, OneColumnIsSplitIntoItsGroups)
{
    putRows(data, 1, {{"a", "1"}, {"b", "4"}, {"a", "2"}, {"b", "4"}, {"a", "6"}, {"c", "9"}});
    data.MainGrid.setCell(col(1), 1, QStringLiteral("Group"));
    TnormprobForm &f = run(1, 1, 2, 6);
    EXPECT_TRUE(graph()->legend);
    EXPECT_EQ(graph()->legendstringlist, QStringList({"a", "b", "c"}));
    TarrayCol palette;
    makepalette(palette, 3, graph()->discretecolorscheme);
    const auto dots = objects(otype::Dot);
    ASSERT_EQ(dots.size(), 6u) << "groups are drawn as dots";
    EXPECT_EQ(dots[0]->Color, palette[0]);
    EXPECT_EQ(dots[3]->Color, palette[1]);
    const auto lines = objects(otype::Line);
    ASSERT_EQ(lines.size(), 1u) << "b has no spread and c one value";
    EXPECT_EQ(lines[0]->Color, palette[0]);
    EXPECT_EQ(messages(), QStringList({"Zero standard deviation on Y"}));
    EXPECT_TRUE(resulttext().endsWith("b\tN/A\r\nc\tN/A\r\n")) << resulttext().toStdString();
    EXPECT_EQ(numbers()->columnCount(), 6);

    // The message comes again at every re-plot.
    f.columnsplot();
    EXPECT_EQ(messages().size(), 2);

    // One group only: the column as it is, with its rows' symbols.
    putRows(data, 1, {{"a"}, {"a"}, {"a"}, {"a"}, {"a"}, {"a"}});
    run(1, 1, 2, 6);
    EXPECT_FALSE(graph()->legend);
    EXPECT_TRUE(objects(otype::Dot).size() == 6u);
    EXPECT_EQ(objects(otype::Line)[0]->Color, 0xFFFF0000u);
}

TEST_F(NormprobDialog, SeveralColumnsAndNothingSelected)
{
    putRows(data, 1, {{"1", "2"}, {"3", "2"}, {"2", "7"}});
    run(1, 1, 2, 3);
    EXPECT_EQ(graph()->legendstringlist, QStringList({"A", "B"}));
    EXPECT_EQ(objects(otype::Line).size(), 2u);
    EXPECT_EQ(objects(otype::Dot).size(), 6u) << "the rows' own symbols (Dot)";

    delete form;
    data.MainGrid.setCell(col(3), 1, QStringLiteral("Group"));
    put(data, 3, 1, "a");
    EXPECT_FALSE(run(3, 1, 3, 1).isVisible());
    EXPECT_EQ(messages(), QStringList({"No data selected"}));
}

} // namespace normprob_test
