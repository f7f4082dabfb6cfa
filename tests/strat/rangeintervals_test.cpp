// Confidence intervals on stratigraphic ranges: the parametric factors and
// text, the binomial ranks of the distribution-free intervals, and both
// windows on a table. Expected figures: the worked example of the method
// (initial entries 5, 0, 1), the closed form of alpha, scipy brentq for beta
// and scipy.stats.binom.cdf for the ranks.
#include "../analysis/dialogfixture.h"
#include "graph/graphUnit.h"
#include "platform/numberformat.h"
#include "platform/resultgrid.h"
#include "platform/resultview.h"
#include "analysis/graphpanel.h"
#include "strat/rangeconfUnit.h"
#include "strat/rangefreeUnit.h"
#include "strat/rangeintervals.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace rangeintervals_test {

using namespace rangeconf;

TEST(RangeConfidence, FactorsAgainstClosedFormAndBrent)
{
    struct Case {
        int H;
        double C, alpha, beta;
    };
    // alpha = (1 - C)^(-1/(H-1)) - 1; beta from brentq on the two-ended equation
    const Case cases[] = {{5, 0.80, 0.4953487812212207, 0.7206917294960951},
                          {5, 0.95, 1.1147425268811277, 1.4647272995930394},
                          {5, 0.99, 2.1622776601683786, 2.707019268705673},
                          {2, 0.99, 98.99999999999991, 148.83258845065592},
                          {12, 0.95, 0.31303243448788387, 0.3942645723523113}};
    for (const Case &c : cases) {
        EXPECT_NEAR(alphafactor(c.H, c.C), c.alpha, 1e-12 * c.alpha) << c.H << " " << c.C;
        EXPECT_NEAR(betafactor(c.H, c.C), c.beta, 1e-12 * c.beta) << c.H << " " << c.C;
    }
    EXPECT_EQ(rtbis(2, 7, 5e-5, 5, 0.8), 0); // no sign change in the bracket
}

TEST(RangeConfidence, WorkedExampleAndRefusals)
{
    numfmt::SeparatorGuard point('.');
    const QString text = parametrictext("5", "0", "1");
    EXPECT_EQ(text, "<b>Oldest occurrence</b><br>80% conf: (-0.49535, 0)<br>95% conf: (-1.1147, 0)<br>"
                    "99% conf: (-2.1623, 0)<br><br><b>Youngest occurrence</b><br>80% conf: (1, 1.4953)<br>"
                    "95% conf: (1, 2.1147)<br>99% conf: (1, 3.1623)<br><br><b>Total range:</b><br>"
                    "80% conf: (-0.72069, 1.7207)<br>95% conf: (-1.4647, 2.4647)<br>99% conf: (-2.707, 3.707)<br>");
    // Every printed digit holds: brentq gives beta 0.278911547843336 for 10
    // horizons at 80 % (a bisection to 5e-5 would print -27.888).
    EXPECT_TRUE(parametrictext("10", "0", "100").contains("80% conf: (-27.891, 127.89)<br>95%"));
    // reversed ends extend the other way; equal ends give empty intervals
    EXPECT_TRUE(parametrictext("5", "1", "0").contains("80% conf: (1.4953, 1)"));
    EXPECT_TRUE(parametrictext("5", "3", "3").contains("99% conf: (3, 3)<br><br><b>Total"));

    const QString horizons = "Invalid value for number of horizons<br>";
    for (const char *h : {"1", "2.5", "x", ""})
        EXPECT_EQ(parametrictext(h, "0", "1"), horizons) << h;
    EXPECT_EQ(parametrictext("5", "a", "1"), "Invalid value for oldest occurrence date<br>");
    EXPECT_EQ(parametrictext("5", "0", "1,5"), "Invalid value for youngest occurrence date<br>");
}

// A range far from zero: with 5 digits every bound read "1E06", and those of
// a range of 0.12 m at a depth of 1234.5 m read alike ("(1234.4, 1234.5)" at
// 80 % and 95 %). The text shows a thousandth of the range's length, at the
// digits of the shared rule (ceil(log10(far bound / length)) + 4: 11 and 9),
// as scipy brentq's beta and Python's "%.11g" and "%.9g" give them.
TEST(RangeConfidence, BoundsFarFromZeroShowTheRangesLength)
{
    numfmt::SeparatorGuard point('.');
    EXPECT_EQ(parametrictext("5", "1000000", "1000001"),
              "<b>Oldest occurrence</b><br>80% conf: (999999.50465, 1000000)<br>95% conf: (999998.88526, 1000000)<br>"
              "99% conf: (999997.83772, 1000000)<br><br><b>Youngest occurrence</b><br>"
              "80% conf: (1000001, 1000001.4953)<br>95% conf: (1000001, 1000002.1147)<br>"
              "99% conf: (1000001, 1000003.1623)<br><br><b>Total range:</b><br>"
              "80% conf: (999999.27931, 1000001.7207)<br>95% conf: (999998.53527, 1000002.4647)<br>"
              "99% conf: (999997.29298, 1000003.707)<br>");
    EXPECT_EQ(parametrictext("5", "1234.50", "1234.62"),
              "<b>Oldest occurrence</b><br>80% conf: (1234.44056, 1234.5)<br>95% conf: (1234.36623, 1234.5)<br>"
              "99% conf: (1234.24053, 1234.5)<br><br><b>Youngest occurrence</b><br>80% conf: (1234.62, 1234.67944)<br>"
              "95% conf: (1234.62, 1234.75377)<br>99% conf: (1234.62, 1234.87947)<br><br><b>Total range:</b><br>"
              "80% conf: (1234.41352, 1234.70648)<br>95% conf: (1234.32423, 1234.79577)<br>"
              "99% conf: (1234.17516, 1234.94484)<br>");
}

TEST(RangeConfidence, RanksAgainstBinomialDistribution)
{
    struct Case {
        double C;
        int N, xlow, xup;
    };
    // largest count with binom.cdf < 0.025, smallest with binom.cdf > 0.975
    const Case cases[] = {{0.5, 5, -1, 5},  {0.8, 5, 1, 5},    {0.95, 5, 3, 5},   {0.5, 20, 5, 14},
                          {0.8, 20, 11, 19}, {0.95, 20, 16, 20}, {0.5, 100, 39, 60}, {0.95, 60, 52, 60}};
    for (const Case &c : cases) {
        int lo, up;
        computeranks(c.C, (1.0 - 0.95) * 0.5, c.N, lo, up);
        EXPECT_EQ(lo, c.xlow) << c.C << " " << c.N;
        EXPECT_EQ(up, c.xup) << c.C << " " << c.N;
    }
}

TEST(RangeConfidence, BoundsAreTheRankedGaps)
{
    // levels given unsorted with a missing cell; gaps 1, 2, 3, 4, 5
    TarrayD values = {0, 10, 1, missingcode, 0, 3, 6, 15};
    FreeColumn column;
    ASSERT_TRUE(freecolumn(values, column));
    EXPECT_EQ(column.gaps, 5);
    EXPECT_EQ(column.levels[1], 0);
    EXPECT_EQ(column.levels[6], 15);
    EXPECT_EQ(column.bounds[0].xlow, -1);
    EXPECT_EQ(column.bounds[0].lower, 0);
    EXPECT_EQ(column.bounds[0].upper, -1);
    EXPECT_EQ(column.bounds[1].lower, 2); // rank 2
    EXPECT_EQ(column.bounds[2].lower, 4); // rank 4
    values[7] = missingcode;               // five levels left
    EXPECT_FALSE(freecolumn(values, column));
}

class RangeConfForm : public testing::Test {
protected:
    TrangeconfForm form;
};

TEST_F(RangeConfForm, ComputesFromTheEntriesAndReportsABadOne)
{
    numfmt::SeparatorGuard point('.');
    form.execute();
    EXPECT_EQ(form.p_HTMLText->markup(), QString());
    form.computeButton->click();
    EXPECT_TRUE(form.p_HTMLText->markup().startsWith("<b>Oldest occurrence</b><br>80% conf: (-0.49535, 0)"));
    form.NEdit->setText("1");
    form.computeButton->click();
    EXPECT_EQ(form.p_HTMLText->markup(), "Invalid value for number of horizons<br>");
}

using RangeFreeDialog = DialogOnTable<TrangefreeForm>;

// Column A: the six levels of the five gaps above; column B: 21 levels
// 0, 1, 3, 6, ... whose gaps are 1..20.
// Gaps are differences of levels: shown without the rounding noise of the
// subtraction (1001.9 - 1000.7 is 1.1999999999999318, 10000.14 - 10000.05
// is 0.0900000000001455). The bounds are the 2nd and 4th smallest gaps, by
// hand.
TEST_F(RangeFreeDialog, GapsShowNoRoundingNoise)
{
    tabletest::putColumn(data, 1, 1, {"1000.3", "1000.7", "1001.9", "1003.8", "1006.5", "1010.6"});
    tabletest::putColumn(data, 2, 1, {"10000", "10000.05", "10000.14", "10000.44", "10000.84", "10001.34"});
    TrangefreeForm &f = run(1, 1, 2, 6);
    EXPECT_TRUE(messages().isEmpty()) << messages().join("\n").toStdString();
    EXPECT_EQ(f.stringgrid1->cell(2, 7), "1.2");
    EXPECT_EQ(f.stringgrid1->cell(2, 11), "2.7");
    EXPECT_EQ(f.stringgrid1->cell(3, 7), "0.09");
    EXPECT_EQ(f.stringgrid1->cell(3, 11), "0.4");
}

TEST_F(RangeFreeDialog, GridAndPlot)
{
    tabletest::putColumn(data, 1, 1, {"10", "1", "?", "0", "3", "6", "15"});
    double level = 0;
    for (int r = 1; r <= 21; ++r) {
        tabletest::put(data, 2, r, QString::number(level).toUtf8().constData());
        level += r;
    }
    data.MainGrid.setCell(tabletest::col(1), 2, QStringLiteral("A"));
    data.MainGrid.setCell(tabletest::col(2), 2, QStringLiteral("B"));
    TrangefreeForm &f = run(1, 1, 2, 21);
    EXPECT_TRUE(messages().isEmpty()) << messages().join("\n").toStdString();
    const platform::ResultGrid &g = *f.stringgrid1;
    ASSERT_EQ(g.colCount(), 4);
    ASSERT_EQ(g.rowCount(), 13);
    EXPECT_EQ(g.cell(2, 0), "A");
    EXPECT_EQ(g.cell(0, 9), "C=0.95");
    EXPECT_EQ(g.cell(1, 4), "Upper bound");
    const QStringList a = {"*", "*", "0", "*", "2", "*", "2", "*", "4", "*", "4", "*"};
    const QStringList b = {"6", "15", "6", "15", "12", "20", "12", "20", "17", "*", "17", "*"};
    for (int r = 1; r <= 12; ++r) {
        EXPECT_EQ(g.cell(2, r), a[r - 1]) << r;
        EXPECT_EQ(g.cell(3, r), b[r - 1]) << r;
    }

    // C = 0.50: column A has no upper bound, so its bars run from the lower
    // bound 0 to 1.5 times it: ticks at the ends only.
    const auto lines = [&f] {
        std::vector<grobject> found;
        for (const grobject &o : f.graphPanel->graph()->grobjects)
            if (o.otyp == otype::Line && o.x1 < 1.5)
                found.push_back(o);
        return found;
    };
    std::vector<grobject> shown = lines();
    ASSERT_EQ(shown.size(), 4u);
    EXPECT_EQ(shown[0].y1, 0);
    EXPECT_EQ(shown[2].y1, 15);
    f.Radio80->setChecked(true); // d = 2, e undefined
    shown = lines();
    ASSERT_EQ(shown.size(), 4u);
    EXPECT_EQ(shown[1].y1, -2);
    EXPECT_EQ(shown[1].y2, -3);
    EXPECT_EQ(shown[3].y1, 17);
    EXPECT_EQ(shown[3].y2, 18);
}

TEST_F(RangeFreeDialog, RefusesAColumnOfFewerThanSixLevels)
{
    tabletest::putColumn(data, 1, 1, {"1", "2", "3", "4", "5", "6"});
    tabletest::putColumn(data, 2, 1, {"1", "2", "?", "4", "5", "6"});
    run(1, 1, 2, 6);
    EXPECT_EQ(messages(), QStringList{"At least 6 levels must be given in each column"});
    EXPECT_FALSE(form->isVisible());
}

} // namespace rangeintervals_test
