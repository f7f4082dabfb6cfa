// Seriation: the criterion worked by hand, constrained against unconstrained
// ordering, the pass limit, the Monte Carlo test from a seeded generator and
// the SVG picture written out by hand from its layout.
#include "numlib/arrays.h"
#include "ordinationtables.h"
#include "numlib/random.h"
#include "ordination/seriation.h"

#include <QXmlStreamReader>
#include <algorithm>
#include <gtest/gtest.h>
#include <vector>

namespace seriation_test {

namespace {

using namespace ordtest;

// Checks seriation, which reorders a table so that the presences of a row lie close together,
// against values worked out by hand. Tests of whole results go through seriated, which reseeds the
// shared generator with 99 before each call so that the Monte Carlo part repeats; the others call
// criterion, aniteration or randomdata directly. Input rows count from 0, the matrices made of
// them and the results from 1. The default names fit three rows and four columns, so tables of
// another size bring their own.
Seriationresult seriated(const Rows &rows, bool constrained, const QStringList &rownames = {"a", "b", "c"},
                         const QStringList &colnames = {"w", "x", "y", "z"})
{
    runtimegenerator().seed(99);
    return seriate(matrixof(rows), int(rows.size()), int(rows[0].size()), rownames, colnames, constrained,
                   runtimegenerator());
}

// The criterion is the number of presences divided by the summed spans, a span running from a
// row's first presence to its last: 4 / (3 + 2) = 0.8 in the first case. A table without presences
// has no span to divide by and gives 0.
TEST(Seriation, CriterionByHand)
{
    const struct {
        Rows rows;
        double crit;
    } cases[] = {
        // spans 3 + 2, one hole; the empty row adds nothing.
        {{{1, 0, 1, 0}, {0, 1, 1, 0}, {0, 0, 0, 0}}, 0.8},
        {{{0.5, 0, 1}, {0, 0.2, 0}}, 1 - 1.0 / 4}, // values below 1 are presences
        {{{1, -3, 2}, {0, 0, 1}}, 1 - 1.0 / 4},    // a negative cell is a hole
        {{{1, 1, 0}, {0, 1, 1}}, 1},
        {{{0, 0}, {0, 0}}, 0},
    };
    for (const auto &c : cases)
        EXPECT_DOUBLE_EQ(criterion(matrixof(c.rows), int(c.rows.size()), int(c.rows[0].size())), c.crit);
}

TEST(Seriation, ConstrainedMovesRowsOnlyUnconstrainedBoth)
{
    const Rows rows{{1, 0, 1, 0}, {0, 1, 0, 1}, {1, 0, 0, 0}};
    // Row means 2, 3, 1: c, a, b. Constrained, a and b keep one hole each.
    const Seriationresult c = seriated(rows, true);
    EXPECT_EQ(c.rownames, (QStringList{"c", "a", "b"}));
    EXPECT_EQ(c.colnames, (QStringList{"w", "x", "y", "z"}));
    // In the order c, a, b the spans are 1 + 3 + 3 = 7 with two holes, hence 5 / 7.
    EXPECT_DOUBLE_EQ(c.crit, 1 - 2.0 / 7);
    EXPECT_TRUE(c.montecarlo);
    // Unconstrained the columns follow: means w 1.5, y 2, x and z 3.
    const Seriationresult u = seriated(rows, false);
    EXPECT_EQ(u.rownames, (QStringList{"c", "a", "b"}));
    // x and z tie at mean 3, so only the first two names are compared; the cells below can be
    // checked in full because both columns read 0, 0, 1.
    EXPECT_EQ(u.colnames.mid(0, 2), (QStringList{"w", "y"}));
    EXPECT_DOUBLE_EQ(u.crit, 1);
    EXPECT_FALSE(u.montecarlo);
    const int ordered[3][4] = {{1, 0, 0, 0}, {1, 1, 0, 0}, {0, 0, 1, 1}};
    for (int i = 1; i <= 3; ++i)
        for (int j = 1; j <= 4; ++j)
            EXPECT_EQ(u.serdata[i][j], ordered[i - 1][j - 1]);
}

// Row a has no presence and so no mean position; c with mean 1 comes before b with mean 3. The
// stored table holds whole numbers: 0.4 becomes 0, an absence, although criterion by itself counts
// 0.5 as a presence.
TEST(Seriation, EmptyRowsGoToTheBottomAndValuesAreTruncated)
{
    const Seriationresult r = seriated({{0, 0, 0, 0}, {0, 0, 2.7, 0.4}, {1, 0, 0, 0}}, true);
    EXPECT_EQ(r.rownames, (QStringList{"c", "b", "a"}));
    EXPECT_EQ(r.serdata[2][3], 2);
    EXPECT_EQ(r.serdata[2][4], 0);
    EXPECT_DOUBLE_EQ(r.crit, 1);
}

TEST(Seriation, PassesStopAtFifty)
{
    // Rows of equal mean position that the sort keeps exchanging never settle.
    TarrayDD cycling = matrixof({{1, 0, 1}, {0, 1, 0}});
    // Both rows have mean position 2, from (1 + 3) / 2 and 2 / 1, so only the limit ends the
    // passes.
    const int passes = aniteration(cycling, 2, 3, false, nullptr, nullptr);
    TarrayDD settled = matrixof({{0, 1, 1}, {1, 1, 0}});
    // Row means 2.5 and 1.5: the first pass swaps the rows, the second finds nothing to move and
    // is counted too.
    EXPECT_EQ(aniteration(settled, 2, 3, false, nullptr, nullptr), 2);
    EXPECT_EQ(passes, 50);
}

TEST(Seriation, MonteCarloRepeatsFromItsSeedAndKeepsEachRow)
{
    const Rows rows{{1, 1, 0, 0, 0, 0}, {0, 1, 1, 1, 0, 0}, {0, 0, 0, 1, 1, 0}, {0, 0, 0, 0, 1, 1},
                    {1, 0, 0, 0, 0, 1}};
    const QStringList names{"1", "2", "3", "4", "5"}, cols{"a", "b", "c", "d", "e", "f"};
    const Seriationresult first = seriated(rows, true, names, cols), second = seriated(rows, true, names, cols);
    EXPECT_EQ(first.mean, second.mean);
    EXPECT_EQ(first.sd, second.sd);
    EXPECT_EQ(first.p, second.p);
    EXPECT_GT(first.sd, 0);
    // z is negative when the observed criterion exceeds the mean of the random tables; p is the
    // two-sided normal tail, so z = -1.96 would give about 0.05.
    EXPECT_DOUBLE_EQ(first.z, (first.mean - first.crit) / first.sd);
    EXPECT_NEAR(first.p, std::erfc(std::abs(first.z) / std::sqrt(2.0)), 1e-6);

    TarrayDD x = matrixof(rows);
    runtimegenerator().seed(7);
    randomdata(x, 5, 6, runtimegenerator());
    for (int i = 1; i <= 5; ++i) {
        // Columns 1 to 6 of the 1-based row, the end pointer being one past the last. Equal sorted
        // contents mean that cells only moved within their row, which keeps its number of
        // presences.
        std::vector<double> was(rows[i - 1]), now(x[i] + 1, x[i] + 7);
        std::sort(was.begin(), was.end());
        std::sort(now.begin(), now.end());
        EXPECT_EQ(now, was) << "row " << i;
    }
}

// The 3 x 4 lattice: view box 0 0 300 160, columns at x = 220..280 from
// y = 100 to 160, rows at y = 110, 130, 150 from x = 210 to 290.
TEST(Seriation, SvgPictureByteForByte)
{
    // Row means 1.5, 2.5 and 3.5 already ascend, so the rows stay a, b, c. A presence is a square
    // of 16 centred on its crossing: column w at 220 and row a at 110 give x = 212, y = 102.
    const Seriationresult r = seriated({{1, 1, 0, 0}, {0, 1, 1, 0}, {0, 0, 1, 1}}, true);
    const char *expected =
        "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.2\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" "
        "viewBox=\"0 0 300 160\" width=\"100%\" height=\"100%\">\r\n"
        "<line x1=\"220\" y1=\"100\" x2=\"220\" y2=\"160\" stroke-width=\"1\" stroke=\"black\" />\r\n"
        "<text transform=\"translate(217,96),rotate(90)\" font-size=\"12\" fill=\"black\" font-family=\"Arial\" "
        "text-anchor=\"end\">w</text>\r\n"
        "<line x1=\"240\" y1=\"100\" x2=\"240\" y2=\"160\" stroke-width=\"1\" stroke=\"black\" />\r\n"
        "<text transform=\"translate(237,96),rotate(90)\" font-size=\"12\" fill=\"black\" font-family=\"Arial\" "
        "text-anchor=\"end\">x</text>\r\n"
        "<line x1=\"260\" y1=\"100\" x2=\"260\" y2=\"160\" stroke-width=\"1\" stroke=\"black\" />\r\n"
        "<text transform=\"translate(257,96),rotate(90)\" font-size=\"12\" fill=\"black\" font-family=\"Arial\" "
        "text-anchor=\"end\">y</text>\r\n"
        "<line x1=\"280\" y1=\"100\" x2=\"280\" y2=\"160\" stroke-width=\"1\" stroke=\"black\" />\r\n"
        "<text transform=\"translate(277,96),rotate(90)\" font-size=\"12\" fill=\"black\" font-family=\"Arial\" "
        "text-anchor=\"end\">z</text>\r\n"
        "<line x1=\"210\" y1=\"110\" x2=\"290\" y2=\"110\" stroke-width=\"1\" stroke=\"black\" />\r\n"
        "<text x=\"200\" y=\"115\" font-size=\"12\" fill=\"black\" font-family=\"Arial\" text-anchor=\"end\">a</text>\r\n"
        "<rect x=\"212\" y=\"102\" width=\"16\" height=\"16\" fill=\"black\" stroke=\"none\" />\r\n"
        "<rect x=\"232\" y=\"102\" width=\"16\" height=\"16\" fill=\"black\" stroke=\"none\" />\r\n"
        "<line x1=\"210\" y1=\"130\" x2=\"290\" y2=\"130\" stroke-width=\"1\" stroke=\"black\" />\r\n"
        "<text x=\"200\" y=\"135\" font-size=\"12\" fill=\"black\" font-family=\"Arial\" text-anchor=\"end\">b</text>\r\n"
        "<rect x=\"232\" y=\"122\" width=\"16\" height=\"16\" fill=\"black\" stroke=\"none\" />\r\n"
        "<rect x=\"252\" y=\"122\" width=\"16\" height=\"16\" fill=\"black\" stroke=\"none\" />\r\n"
        "<line x1=\"210\" y1=\"150\" x2=\"290\" y2=\"150\" stroke-width=\"1\" stroke=\"black\" />\r\n"
        "<text x=\"200\" y=\"155\" font-size=\"12\" fill=\"black\" font-family=\"Arial\" text-anchor=\"end\">c</text>\r\n"
        "<rect x=\"252\" y=\"142\" width=\"16\" height=\"16\" fill=\"black\" stroke=\"none\" />\r\n"
        "<rect x=\"272\" y=\"142\" width=\"16\" height=\"16\" fill=\"black\" stroke=\"none\" />\r\n"
        "</svg>\r\n";
    EXPECT_EQ(seriationsvg(r).toStdString(), expected);
}

TEST(Seriation, SvgNamesAreEscaped)
{
    const Seriationresult r =
        seriated({{1, 0}, {0, 1}}, true, {"Smith & <Jones>", "O'Neil \"Q\""}, {"sp<1>", "a&b"});
    const QString svg = seriationsvg(r);
    EXPECT_TRUE(svg.contains("Smith &amp; &lt;Jones&gt;"));
    EXPECT_TRUE(svg.contains("O&#39;Neil &quot;Q&quot;"));
    QXmlStreamReader reader(svg);
    QStringList texts;
    // atEnd also turns true on a parse error, so broken markup ends the loop and hasError has to
    // tell the two apart. Column names come before row names, in drawing order.
    while (!reader.atEnd())
        if (reader.readNext() == QXmlStreamReader::StartElement && reader.name() == QLatin1String("text"))
            texts << reader.readElementText();
    EXPECT_FALSE(reader.hasError()) << reader.errorString().toStdString();
    EXPECT_EQ(texts, (QStringList{"sp<1>", "a&b", "Smith & <Jones>", "O'Neil \"Q\""}));
}

} // namespace

} // namespace seriation_test
