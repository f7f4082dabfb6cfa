// Reading the figures of a window's dump: labels from the headers of grids
// cut into sections and of texts laid out in TAB columns, the program's
// number formats and missing values, thresholds that are no figures.
#include "resultfigures.h"

#include <gtest/gtest.h>
#include <cmath>

namespace resultfigures_test {

using resultfigures::Figure;
using resultfigures::readFigures;

// The figure printed as text; one of no text when there is none.
Figure find(const std::vector<Figure> &figures, const QString &text)
{
    for (const Figure &f : figures)
        if (f.text == text)
            return f;
    ADD_FAILURE() << "no figure " << text.toStdString();
    return {};
}

TEST(ResultFigures, GridCellsTakeTheHeadingAboveAndTheLabelBeside)
{
    // A grid in two sections, each under its own heading row.
    const std::vector<Figure> figures = readFigures(QStringLiteral(
        "== window w ==\n== grid g ==\n"
        "\tWilks lambda\tF\tp\r\n"
        "C3\t12.03\terror\t4E-70\r\n"
        "\tR^2\tF\tp\r\n"
        "C1\t0.5\t-3.5\t1.36E14\r\n"));
    ASSERT_EQ(figures.size(), 6u);
    const Figure wilks = find(figures, QStringLiteral("12.03"));
    EXPECT_EQ(wilks.column, QStringLiteral("Wilks lambda"));
    EXPECT_EQ(wilks.row, QStringLiteral("C3"));
    EXPECT_EQ(wilks.where(), QStringLiteral("w grid g, line 1, place 1"));
    const Figure missing = find(figures, QStringLiteral("error"));
    EXPECT_TRUE(missing.missing);
    EXPECT_TRUE(std::isnan(missing.value));
    const Figure p = find(figures, QStringLiteral("4E-70"));
    EXPECT_DOUBLE_EQ(p.value, 4e-70);
    const Figure r2 = find(figures, QStringLiteral("0.5"));
    EXPECT_EQ(r2.column, QStringLiteral("R^2"));
    EXPECT_EQ(r2.row, QStringLiteral("C1"));
    EXPECT_EQ(find(figures, QStringLiteral("1.36E14")).column, QStringLiteral("p"));
    // "Error" in a heading row names its column.
    const std::vector<Figure> errors =
        readFigures(QStringLiteral("== window w ==\n== grid g ==\nVariable\tSlope\tError\r\nC2\t0.43\t0.16\r\nC3\tNA\tNA\r\n"));
    ASSERT_EQ(errors.size(), 4u);
    EXPECT_EQ(find(errors, QStringLiteral("0.16")).column, QStringLiteral("Error"));
    EXPECT_TRUE(errors[2].missing);
}

TEST(ResultFigures, TextFiguresTakeTheWordsBeforeThemAndTheirColumnHeader)
{
    const std::vector<Figure> figures = readFigures(QStringLiteral(
        "== window w ==\n== text t ==\n"
        "Wilks' lambda:\t0.0047\tPillai trace:\t2\r\n"
        "Significant at p < 0.05.\r\n"
        "\r\n"
        "\tStatistic\tp\r\n"
        "AR(1) test\t-2.09E16\tNA\r\n"
        "Explained: 64.6 % (N=10)\r\n"
        "Chao 2:\t9.5\t0.44\r\n"
        "\n"));
    ASSERT_EQ(figures.size(), 8u);
    EXPECT_EQ(figures[0].row, QStringLiteral("Wilks' lambda"));
    EXPECT_EQ(figures[1].row, QStringLiteral("Pillai trace"));
    EXPECT_EQ(figures[1].place, 1);
    // The threshold is no figure; the header's columns name the figures below it.
    const Figure statistic = find(figures, QStringLiteral("-2.09E16"));
    EXPECT_EQ(statistic.row, QStringLiteral("AR(1) test"));
    EXPECT_EQ(statistic.column, QStringLiteral("Statistic"));
    const Figure missing = find(figures, QStringLiteral("NA"));
    EXPECT_TRUE(missing.missing);
    EXPECT_EQ(missing.column, QStringLiteral("p"));
    const Figure percent = find(figures, QStringLiteral("64.6"));
    EXPECT_TRUE(percent.percent);
    EXPECT_EQ(percent.row, QStringLiteral("Explained"));
    EXPECT_EQ(find(figures, QStringLiteral("10")).row, QStringLiteral("N"));
    // A number that ends a name is no figure.
    EXPECT_EQ(find(figures, QStringLiteral("9.5")).row, QStringLiteral("Chao 2"));
    EXPECT_EQ(find(figures, QStringLiteral("9.5")).place, 0);
}

TEST(ResultFigures, AFigureAfterEqualsTakesTheNameBeforeIt)
{
    const std::vector<Figure> figures = readFigures(QStringLiteral(
        "== window w ==\n== text t ==\n"
        "Welch F test: F=22.98, df=12.04, p=7.761E-05\r\n"
        "Perm p, n=999:\t0.492\r\n"));
    ASSERT_EQ(figures.size(), 5u);
    EXPECT_EQ(figures[0].row, QStringLiteral("F"));
    EXPECT_EQ(figures[1].row, QStringLiteral("df"));
    EXPECT_EQ(figures[2].row, QStringLiteral("p"));
    EXPECT_EQ(figures[3].row, QStringLiteral("n"));
    EXPECT_EQ(figures[4].row, QStringLiteral("Perm p"));
}

TEST(ResultFigures, NamedLabelsGiveTheirNameWithoutItsKind)
{
    const std::vector<Figure> figures =
        readFigures(QStringLiteral("== window w ==\n== labels ==\npLabel: 0.0001\nLabel12: 5\n"));
    ASSERT_EQ(figures.size(), 2u);
    EXPECT_EQ(figures[0].row, QStringLiteral("p"));
    EXPECT_EQ(figures[0].block, QStringLiteral("labels"));
    EXPECT_EQ(figures[1].row, QStringLiteral("Label12"));
}

} // namespace resultfigures_test
