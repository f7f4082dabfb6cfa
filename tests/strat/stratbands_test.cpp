// Stacked and spindle panels: the cumulative percentages, the band
// outlines and colours, the spindle slots and bars, and the same chart
// whatever the order of the rows.
#include "charttest.h"
#include "strat/stratchartbands.h"

#include <gtest/gtest.h>

namespace stratbands_test {

using namespace charttest;

namespace {

// Levels 30, 10, 20 (in this row order) with a numeric column, a "String"
// column and a second numeric one: 1 and 3 at level 30, 2 and a missing
// value at level 10, two zeros at level 20.
Tcolumns mixedRows()
{
    return selection({numbers("level", {30, 10, 20}), numbers("a", {1, 2, 0}), texts("s", {"x", "y", "z"}),
                      numbers("b", {3, NA, 0})});
}

std::vector<std::string> fills(const std::string &svg)
{
    std::vector<std::string> out;
    for (const std::string &l : linesStarting(svg, "<path")) {
        const size_t at = l.find("fill=\"") + 6;
        out.push_back(l.substr(at, l.find('"', at) - at));
    }
    return out;
}

} // namespace

TEST(StratStack, CumulativePercentagesPerSortedLevel)
{
    const Tcolumns columns = mixedRows();
    StratPanel panel;
    panel.datacol = 1;
    panel.data2col = 3;
    const TarrayD order = {0, 2, 3, 1}; // the rows of levels 10, 20, 30
    const TarrayDD C = stackpercentages(columns, panel, order);
    // By hand: level 10 has only a = 2 (100 %); level 20 sums to 0, so the
    // divisor is 1; level 30 splits 1 : 3.
    const double expected[4][4] = {{0, 0, 0, 0}, {0, 100, 100, 100}, {0, 0, 0, 0}, {0, 25, 25, 100}};
    for (int r = 1; r <= 3; ++r)
        for (int i = 0; i <= 3; ++i)
            EXPECT_DOUBLE_EQ(C[r][i], expected[r][i]) << "level position " << r << ", column " << i;
}

// Levels whose values mix signs have shares outside 0 to 100 (5, -5, 1 and
// 3, -3, 0 drew crossing bands): the bands pass over them, and mixedlevels
// names their rows. By hand: band a is 25 % at level 20 and 50 % at 40.
TEST(StratStack, LevelsMixingSignsAreLeftOut)
{
    Tcolumns columns = selection({numbers("level", {10, 20, 30, 40}), numbers("a", {5, 1, 3, 2}),
                                  numbers("b", {-5, 1, -3, 1}), numbers("c", {1, 2, 0, 1})});
    columns.rownames = QStringList({"r1", "r2", "r3", "r4"});
    Chart c(std::move(columns), PanelKind::Stacked);
    c.panel().data2col = 3;
    EXPECT_EQ(mixedlevels(c.columns, c.panel()), QStringList({"r1", "r3"}));
    const TarrayDD C = stackpercentages(c.columns, c.panel(), {0, 1, 2, 3, 4});
    for (int i = 0; i <= 3; ++i) {
        EXPECT_EQ(C[1][i], NA);
        EXPECT_EQ(C[3][i], NA);
    }
    EXPECT_EQ(linesStarting(c.svg(true), "<path").front(),
              R"x(<path d="M 50 315 L 50 295 100 295 75 315 50 315" stroke="none" fill="rgb(128,128,128)" fill-opacity="1.0"/>)x");
}

TEST(StratStack, BandsInSvgAndPdf)
{
    Chart c(mixedRows(), PanelKind::Stacked);
    c.panel().data2col = 3;
    // Levels d at y = 335 - d, percentages v at x = 50 + v. Each band runs up
    // its lower edge, back down its upper edge and closes at the first level;
    // the "String" column's band has no width and still takes blue.
    const std::string svg = c.svg(true);
    EXPECT_EQ(linesStarting(svg, "<path"),
              (std::vector<std::string>{
                  R"x(<path d="M 50 325 L 50 315 50 305 75 305 50 315 150 325 50 325" stroke="none" fill="rgb(128,128,128)" fill-opacity="1.0"/>)x",
                  R"x(<path d="M 150 325 L 50 315 75 305 75 305 50 315 150 325 150 325" stroke="none" fill="rgb(0,0,255)" fill-opacity="1.0"/>)x",
                  R"x(<path d="M 150 325 L 50 315 75 305 150 305 50 315 150 325 150 325" stroke="none" fill="rgb(255,165,0)" fill-opacity="1.0"/>)x"}));
    expectValidSvg(svg);
    const std::vector<std::string> expected = {"0.502 0.502 0.502 rg 50 50 m ", "50 60 l ", "50 70 l ", "75 70 l ",
                                               "50 60 l ", "150 50 l ", "50 50 l ", "f "};
    EXPECT_EQ(run(streamLines(c.pdf()), "0.502 0.502 0.502 rg", 8), expected);
    EXPECT_EQ(c.panel().xstarttext + " " + c.panel().xendtext, "0 100") << "a reset takes 0 to 100";

    // Narrowed to 0..50 by the x edits: the points beyond 50 % drop out.
    c.panel().xendtext = QStringLiteral("50");
    EXPECT_EQ(linesStarting(c.svg(), "<path").front(),
              R"x(<path d="M 50 325 L 50 315 50 305 100 305 50 315 50 325" stroke="none" fill="rgb(128,128,128)" fill-opacity="1.0"/>)x");
}

TEST(StratStack, ColoursCycleThroughNine)
{
    std::initializer_list<Tcolumn> list = {numbers("level", {1, 2})};
    Tcolumns columns = selection(list);
    for (int i = 0; i < 11; ++i)
        columns.columnlist.push_back(numbers("v", {1, 1}));
    columns.numcolumns = 12;
    Chart c(std::move(columns), PanelKind::Stacked);
    c.panel().data2col = 11;
    EXPECT_EQ(fills(c.svg(true)),
              (std::vector<std::string>{"rgb(128,128,128)", "rgb(0,0,255)", "rgb(255,165,0)", "rgb(144,238,144)",
                                        "rgb(255,192,203)", "rgb(165,42,42)", "rgb(128,0,128)", "rgb(255,255,0)",
                                        "rgb(255,0,0)", "rgb(128,128,128)", "rgb(0,0,255)"}));
}

TEST(StratSpindle, SlotsAndBars)
{
    // Largest values: a 4, the text column 0, b 3, c 0, so M = 7. With
    // k = 4 columns in a panel 220 wide, slots take (220 - 80 - 20) / 7 per
    // unit and bars (220 - 80) / 7 = 20: column a's slot is 68.57 wide from
    // x = 60, centred at 94.29; b's starts 20 further on.
    Chart c(selection({numbers("level", {30, 10, 20, NA}), numbers("a", {1, 2, 4, 0.5}), texts("s", {"x"}),
                       numbers("b", {3, 1, NA, 0}), numbers("c", {0, 0, 0, 0})}),
            PanelKind::Spindle);
    c.panel().graphwidth = 220;
    c.panel().data2col = 4;
    // A bar runs from a sample to the next with the first one's value; none
    // for a missing or zero value, none to the missing level (after 30).
    const std::string svg = c.svg(true);
    EXPECT_EQ(linesStarting(svg, "<rect"),
              (std::vector<std::string>{
                  R"x(<rect width="40" height="10" x="74.2857142857143" y="315" fill="rgb(0,0,0)" stroke="black" stroke-width="1" fill-opacity="1.0"/>)x",
                  R"x(<rect width="80" height="10" x="54.2857142857143" y="305" fill="rgb(0,0,0)" stroke="black" stroke-width="1" fill-opacity="1.0"/>)x",
                  R"x(<rect width="20" height="10" x="164.285714285714" y="315" fill="rgb(0,0,0)" stroke="black" stroke-width="1" fill-opacity="1.0"/>)x"}));
    EXPECT_EQ(linesStarting(c.pdf(), "q 0 0 0 RG ").front(), "q 0 0 0 RG 0 0 0 rg 1 w 74.2857142857143 50 40 10 re b Q ");

    // Nothing positive anywhere: no spindle.
    Chart none(selection({numbers("level", {1, 2}), numbers("a", {0, NA})}), PanelKind::Spindle);
    EXPECT_TRUE(linesStarting(none.svg(true), "<rect").empty());
}

TEST(StratBands, DescendingLevelsDrawTheSameChart)
{
    auto table = [](bool descending) {
        std::vector<std::vector<double>> rows = {{10, 1, 3}, {20, 2, 2}, {30, 4, 1}, {40, 0, 5}};
        if (descending)
            std::reverse(rows.begin(), rows.end());
        Tcolumns s = selection({numbers("level", {}), numbers("a", {}), numbers("b", {})});
        for (int c = 0; c < 3; ++c) {
            s.columnlist[c].vec = {0};
            for (const auto &r : rows)
                s.columnlist[c].vec.push_back(r[c]);
            s.columnlist[c].nall = s.columnlist[c].n = 4;
        }
        s.numrows = 4;
        return s;
    };
    for (const PanelKind kind : {PanelKind::Stacked, PanelKind::Spindle}) {
        SCOPED_TRACE(static_cast<int>(kind));
        Chart up(table(false), kind), down(table(true), kind);
        up.panel().data2col = down.panel().data2col = 2;
        const std::string svg = up.svg(true);
        EXPECT_GT(countOf(svg, kind == PanelKind::Stacked ? "<path" : "<rect"), 1);
        EXPECT_EQ(svg, down.svg(true));
        EXPECT_EQ(up.pdf(), down.pdf());
    }
}

} // namespace stratbands_test
