// Radiocarbon calibration: the shipped curves, the lookup and the
// calibration of one sample on a small synthetic curve and on IntCal20 and
// Marine20, and the window. Expected figures come from a numpy calibration
// over every year of the whole curve (radiocarbon_reference.py: np.interp for
// the curve, the sample's and the curve's sigma combined, argmax for the
// mode, cumulative sums for the percentiles, the highest-density level from
// the sorted densities), worked on the same curves.
#include "../analysis/dialogfixture.h"
#include "analysis/graphpanel.h"
#include "graph/graphUnit.h"
#include "platform/numberformat.h"
#include "platform/resultgrid.h"
#include "strat/radiocarbonUnit.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <cmath>

namespace radiocarbon_test {

using namespace radiocarbon;

// 301 rows from 3000 down to 0 cal BP every 10 years: 14C = cal + 100,
// except a reversal (rising to 1750 at 1550, falling to 1600 at 1500) and a
// flat young end (110 at 10 and 0); sigma 100 from 2500 up, 5 below.
QByteArray synthetictext()
{
    QByteArray text = "# synthetic\n# CAL BP, 14C age,Sigma\n";
    for (int i = 0; i <= 300; ++i) {
        const int c = 3000 - 10 * i;
        const int c14 = c >= 1600 ? c + 100 : c >= 1550 ? 1700 + (1600 - c) : c >= 1500 ? 1750 - 3 * (1550 - c)
                        : c > 10   ? c + 100
                                   : 110;
        text += QByteArray::number(c) + "," + QByteArray::number(c14) + "," + (c >= 2500 ? "100" : "5") + ",0,0\n";
    }
    return text;
}

const CalCurve &synthetic()
{
    static const CalCurve curve = parsecurve(synthetictext());
    return curve;
}

TEST(RadiocarbonCurves, ShippedTablesAreThePublishedCurves)
{
    const CalCurve &i = intcal20(), &m = marine20();
    ASSERT_EQ(i.cal.size(), 9501u);
    ASSERT_EQ(m.cal.size(), 5501u);
    for (const CalCurve *c : {&i, &m}) {
        EXPECT_EQ(c->cal.front(), 55000);
        EXPECT_EQ(c->cal.back(), 0);
        for (std::size_t r = 1; r < c->cal.size(); ++r)
            ASSERT_LT(c->cal[r], c->cal[r - 1]) << r;
    }
    EXPECT_EQ(i.c14.front(), 50100);
    EXPECT_EQ(i.sig.front(), 1024);
    EXPECT_EQ(i.c14.back(), 199);
    EXPECT_EQ(i.sig.back(), 11);
    EXPECT_EQ(i.cal[1500], 25000);
    EXPECT_EQ(i.cal[2500], 15000);
    EXPECT_EQ(i.cal[4500], 5000);
    EXPECT_EQ(m.c14.front(), 50788);
    EXPECT_EQ(m.sig.front(), 991);
    EXPECT_EQ(m.c14.back(), 603);
    EXPECT_EQ(m.sig.back(), 60);
}

TEST(RadiocarbonLookups, CurveAtCalendarAge)
{
    const CalCurve &s = synthetic();
    ASSERT_EQ(s.cal.size(), 301u);
    double sig;
    EXPECT_EQ(g(s, 1625, sig), 1725);
    EXPECT_EQ(sig, 5);
    EXPECT_EQ(g(s, 1620, sig), 1720);
    EXPECT_EQ(g(s, 2495, sig), 2595);
    EXPECT_EQ(sig, 52.5);
    EXPECT_EQ(g(s, 2995, sig), 3095);
}

TEST(RadiocarbonCalibration, GridBoundsAndClipping)
{
    // By hand: sigma 20 and the curve's 5 combine to 20.6155, 8 of which are
    // 164.92 14C years. At mu 570 the rows 310..640 cal BP (14C 410..740)
    // come that close; at 560 the rows 290..630, and a start below 300 is 0.
    Calibration c = calibrate(synthetic(), {570, 20}, Output::BP1950);
    ASSERT_EQ(c.x.size(), 342u);
    EXPECT_EQ(c.x[1], -300);
    EXPECT_EQ(c.x[341], -640);
    c = calibrate(synthetic(), {560, 20}, Output::BP1950);
    ASSERT_EQ(c.x.size(), 632u);
    EXPECT_EQ(c.x[1], 0);
    EXPECT_EQ(c.p[1], 0); // year 0 lies outside 1..54950
    // far beyond the curve: no positive density anywhere
    EXPECT_FALSE(calibrate(intcal20(), {80000, 50}, Output::BP1950).valid);
    EXPECT_FALSE(calibrate(intcal20(), {-5000, 50}, Output::BP1950).valid);
}

TEST(RadiocarbonCalibration, BimodalAndRunToTheEnd)
{
    // curve crossings at 1600 and 1533.3: two intervals
    Calibration c = calibrate(synthetic(), {1700, 3}, Output::BP1950);
    ASSERT_TRUE(c.valid);
    EXPECT_EQ(c.mode, -1600);
    EXPECT_EQ(c.median, -1597);
    EXPECT_EQ(c.low, -1531);
    EXPECT_EQ(c.high, -1611);
    ASSERT_EQ(c.intervals.size(), 2u);
    EXPECT_EQ(c.intervals[0].start, -1530);
    EXPECT_EQ(c.intervals[0].end, -1538);
    EXPECT_NEAR(c.intervals[0].prob, 24.0462216555, 1e-9);
    EXPECT_EQ(c.intervals[1].start, -1589);
    EXPECT_EQ(c.intervals[1].end, -1612);
    EXPECT_NEAR(c.intervals[1].prob, 71.3769480883, 1e-9);
    EXPECT_EQ(c.best[0], 1);
    EXPECT_EQ(c.best[1], 0);
    EXPECT_EQ(c.best[2], -1);
    EXPECT_EQ(c.bestvalue(0, false), 1589);

    // the curve's sigma of 100 carries the density to the curve's old end at
    // 3000 cal BP, the grid's last point, whose density counts
    c = calibrate(synthetic(), {3050, 1}, Output::BP1950);
    ASSERT_TRUE(c.valid);
    EXPECT_EQ(c.x.back(), -3000);
    EXPECT_EQ(c.mode, -2950);
    EXPECT_EQ(c.median, -2911);
    EXPECT_EQ(c.low, -2739);
    EXPECT_EQ(c.high, -2996);
    ASSERT_EQ(c.intervals.size(), 1u);
    EXPECT_EQ(c.intervals[0].start, -2768);
    EXPECT_EQ(c.intervals[0].end, -3000);
    EXPECT_NEAR(c.intervals[0].prob, 95.0947671676, 1e-8);
}

TEST(RadiocarbonCalibration, PreciseDatesKeepTheCurvesError)
{
    // With 5 14C years of its own a date spreads as far as the curve's 15 to
    // 20 allow: the grid reaches the whole density.
    struct Case {
        double age, mode, median, low, high;
        double best[3][3];
    };
    const Case cases[] = {
        {2500, 2617, 2573, 2503, 2710,
         {{2499, 2594, 65.8845807249}, {2614, 2639, 16.9779324330}, {2696, 2715, 12.3764640215}}},
        {3000, 3205, 3189, 3120, 3228, {{3147, 3229, 94.1464}, {3115, 3120, 0.8258}, {3087, 3088, 0.1494}}},
    };
    for (const Case &k : cases) {
        const Calibration c = calibrate(intcal20(), {k.age, 5}, Output::BP1950);
        ASSERT_TRUE(c.valid) << k.age;
        EXPECT_EQ(c.shown(c.mode), k.mode) << k.age;
        EXPECT_EQ(c.shown(c.median), k.median) << k.age;
        EXPECT_EQ(c.shown(c.low), k.low) << k.age;
        EXPECT_EQ(c.shown(c.high), k.high) << k.age;
        for (int b = 0; b < 3; ++b) {
            EXPECT_EQ(c.bestvalue(b, false), k.best[b][0]) << k.age << " interval " << b;
            EXPECT_EQ(c.bestvalue(b, true), k.best[b][1]) << k.age << " interval " << b;
            EXPECT_NEAR(c.intervals[static_cast<std::size_t>(c.best[static_cast<std::size_t>(b)])].prob, k.best[b][2],
                        1e-4)
                << k.age << " interval " << b;
        }
    }
}

TEST(RadiocarbonCalibration, SigmaNotAboveZeroIsRefused)
{
    const Sample refused[] = {{3000, 0}, {3000, -30}, {3000, 30, 0, -10}};
    for (const Sample &s : refused) {
        const Calibration c = calibrate(intcal20(), s, Output::BP1950);
        EXPECT_FALSE(c.valid) << s.sigma << " " << s.sigmaR;
        EXPECT_TRUE(c.sigmarefused) << s.sigma << " " << s.sigmaR;
        EXPECT_TRUE(c.x.empty());
    }
    EXPECT_FALSE(calibrate(intcal20(), {80000, 50}, Output::BP1950).sigmarefused);
}

TEST(RadiocarbonCalibration, DatesRunningOffAnEndOfTheCurve)
{
    // Densities at the curve's young end (1 cal BP) and old end (54950, or
    // 3000 on the synthetic curve) as shares of the peak, from
    // radiocarbon_reference.py; a share of exp(-1.96^2 / 2) = 0.1465 or more
    // cuts the range there.
    struct Case {
        const CalCurve &curve;
        Sample s;
        double young, old;
        double mode, low, high; // the figures, cut at the end, as the whole curve gives them
    };
    const Case cases[] = {
        {intcal20(), {52000, 1000}, 0, 1, 54950, 52274, 54907},
        {intcal20(), {50500, 500}, 0, 0.6705929583, 53120, 52301, 54878},
        {intcal20(), {47000, 1000}, 0, 0.0744476986, 49620, 47297, 54047},
        {intcal20(), {150, 40}, 0.5202028916, 0, 263, 9, 279},
        {intcal20(), {150, 20}, 0.1153363083, 0, 263, 11, 274},
        {marine20(), {700, 40}, 0.4304900731, 0, 148, 13, 302},
        {synthetic(), {3050, 1}, 0, 0.8825079328, 2950, 2739, 2996},
    };
    for (const Case &k : cases) {
        const Calibration c = calibrate(k.curve, k.s, Output::BP1950);
        const std::string what = std::to_string(k.s.age) + " +- " + std::to_string(k.s.sigma);
        ASSERT_TRUE(c.valid) << what;
        EXPECT_NEAR(c.youngend, k.young, 1e-9) << what;
        EXPECT_NEAR(c.oldend, k.old, 1e-9) << what;
        EXPECT_EQ(c.cutyoung(), k.young >= 0.1465) << what;
        EXPECT_EQ(c.cutold(), k.old >= 0.1465) << what;
        EXPECT_EQ(c.shown(c.mode), k.mode) << what;
        EXPECT_EQ(c.shown(c.low), k.low) << what;
        EXPECT_EQ(c.shown(c.high), k.high) << what;
    }
    EXPECT_EQ(youngestyear(intcal20()), 1);
    EXPECT_EQ(oldestyear(intcal20()), 54950);
    EXPECT_EQ(oldestyear(synthetic()), 3000);
}

TEST(RadiocarbonCalibration, SigmaSpanningTheCurveIsRefused)
{
    // A sigma of 1e7 (a slip for 100) or a reservoir sigma of 1e9 leaves the
    // density flat over the whole curve (0.99999 of its peak at both ends in
    // radiocarbon_reference.py), and 1e200 flatter still (by hand: z below
    // 1e-195 everywhere); a sum of its squares would overflow.
    const struct {
        const CalCurve &curve;
        Sample s;
    } cases[] = {{intcal20(), {3000, 1e7}}, {marine20(), {1000, 30, 100, 1e9}}, {intcal20(), {3000, 1e200}}};
    for (const auto &k : cases) {
        const Calibration c = calibrate(k.curve, k.s, Output::BP1950);
        EXPECT_FALSE(c.valid) << k.s.sigma;
        EXPECT_TRUE(c.spanrefused) << k.s.sigma;
        EXPECT_FALSE(c.sigmarefused) << k.s.sigma;
        EXPECT_TRUE(c.x.empty()) << k.s.sigma;
    }
    EXPECT_FALSE(calibrate(intcal20(), {52000, 1000}, Output::BP1950).spanrefused);
}

TEST(RadiocarbonCalibration, SamplesOnIntCal20AndMarine20)
{
    struct Case {
        bool marine;
        Sample s;
        double mode, median, low, high;
        int intervals;
        double best[3][3]; // start, end (years BP), percent; 0 where absent
    };
    const Case cases[] = {
        {false, {3000, 30}, 3205, 3188, 3078, 3321, 3, {{3103, 3254, 77.6318}, {3294, 3330, 9.4331}, {3074, 3099, 7.9872}}},
        {false, {2450, 40}, 2666, 2523, 2367, 2700, 3, {{2359, 2546, 54.2538}, {2629, 2705, 24.4616}, {2556, 2620, 16.4147}}},
        {false, {10000, 50}, 11399, 11482, 11282, 11726, 3, {{11269, 11653, 88.2325}, {11663, 11710, 6.4547}, {11720, 11726, 0.4698}}},
        {false, {150, 20}, 263, 145, 11, 274, 5, {{170, 230, 27.9797}, {60, 118, 21.8885}, {4, 44, 20.3334}}},
        {false, {5000, 100}, 5728, 5743, 5543, 5937, 3, {{5581, 5936, 94.1146}, {5490, 5502, 0.5755}, {5977, 5984, 0.3229}}},
        {false, {20000, 200}, 23950, 24046, 23503, 24575, 2, {{23730, 24599, 93.4417}, {23443, 23521, 1.5663}, {}}},
        {false, {250, 30}, 299, 295, 7, 420, 6, {{270, 322, 52.983}, {151, 188, 21.9923}, {376, 428, 15.4541}}},
        {false, {1000, 25}, 922, 917, 804, 953, 3, {{902, 957, 63.7898}, {820, 869, 26.3934}, {800, 812, 4.8627}}},
        {false, {45000, 1000}, 47103, 47314, 45514, 49655, 1, {{45433, 49559, 95.0025}, {}, {}}},
        {false, {7500, 60}, 8344, 8304, 8189, 8398, 1, {{8187, 8397, 95.0841}, {}, {}}},
        {true, {3000, 30, 100, 50}, 2482, 2492, 2307, 2688, 1, {{2314, 2695, 95.0702}, {}, {}}},
        {true, {1000, 40}, 462, 445, 304, 567, 1, {{296, 556, 95.0271}, {}, {}}},
        {true, {12000, 80, -50, 20}, 13370, 13372, 13160, 13594, 1, {{13155, 13589, 95.0405}, {}, {}}},
    };
    for (const Case &k : cases) {
        const Calibration c = calibrate(k.marine ? marine20() : intcal20(), k.s, Output::BP1950);
        const std::string what = std::to_string(k.s.age) + (k.marine ? " marine" : "");
        ASSERT_TRUE(c.valid) << what;
        EXPECT_EQ(c.shown(c.mode), k.mode) << what;
        EXPECT_EQ(c.shown(c.median), k.median) << what;
        EXPECT_EQ(c.shown(c.low), k.low) << what;
        EXPECT_EQ(c.shown(c.high), k.high) << what;
        EXPECT_EQ(static_cast<int>(c.intervals.size()), k.intervals) << what;
        for (int b = 0; b < std::min(k.intervals, 3); ++b) {
            EXPECT_EQ(c.bestvalue(b, false), k.best[b][0]) << what << " interval " << b;
            EXPECT_EQ(c.bestvalue(b, true), k.best[b][1]) << what << " interval " << b;
            EXPECT_NEAR(c.intervals[static_cast<std::size_t>(c.best[static_cast<std::size_t>(b)])].prob, k.best[b][2], 1e-4)
                << what << " interval " << b;
        }
    }
}

TEST(RadiocarbonCalibration, OutputFormats)
{
    const Calibration bp = calibrate(intcal20(), {3000, 30}, Output::BP1950);
    const Calibration b2k = calibrate(intcal20(), {3000, 30}, Output::BP2000);
    const Calibration ce = calibrate(intcal20(), {3000, 30}, Output::CE);
    EXPECT_EQ(b2k.shown(b2k.mode), bp.shown(bp.mode) + 50);
    EXPECT_EQ(ce.shown(ce.mode), 1950 - 3205);
    // CE = 1950 - BP: every range reads from its earlier to its later date,
    // the BP formats' from the younger to the older age.
    EXPECT_EQ(ce.shown(ce.low), 1950 - 3321);
    EXPECT_EQ(ce.shown(ce.high), 1950 - 3078);
    EXPECT_EQ(ce.bestvalue(0, false), 1950 - 3254);
    EXPECT_EQ(ce.bestvalue(0, true), 1950 - 3103);
    ASSERT_EQ(ce.intervals.size(), bp.intervals.size());
    for (size_t i = 0; i < ce.intervals.size(); ++i) {
        EXPECT_LT(ce.intervals[i].start, ce.intervals[i].end);
        EXPECT_EQ(ce.intervals[i].start, 1950 + bp.intervals[i].end);
        EXPECT_LT(bp.shown(bp.intervals[i].start), bp.shown(bp.intervals[i].end));
    }
    for (const Calibration *c : {&bp, &b2k})
        EXPECT_LT(c->shown(c->low), c->shown(c->high));
}

using RadiocarbonDialog = DialogOnTable<TradiocarbonForm>;

QStringList gridrow(const platform::ResultGrid &g, int r)
{
    QStringList cells;
    for (int c = 0; c < g.colCount(); ++c)
        cells << g.cell(c, r);
    return cells;
}

TEST_F(RadiocarbonDialog, TableOfEitherIntervalKindAndSkippedSamples)
{
    numfmt::SeparatorGuard point('.');
    tabletest::putRows(data, 1, {{"3000", "30"}, {"7500", "60"}, {"?", "20"}, {"80000", "50"}});
    for (int r = 1; r <= 4; ++r)
        data.MainGrid.setCell(TmainData::FirstDataCol - 1, tabletest::row(r), QStringLiteral("S%1").arg(r));
    TradiocarbonForm &f = run(1, 1, 2, 4);
    EXPECT_EQ(messages(), QStringList{"Not calibrated (missing age or sigma, or off the curve): S3, S4"});
    const platform::ResultGrid &g = *f.TMSFMXGrid1;
    ASSERT_EQ(g.colCount(), 6);
    ASSERT_EQ(g.rowCount(), 5);
    EXPECT_EQ(gridrow(g, 0), (QStringList{"", "14C age", "cal age, mode", "cal age, median", "95% CI low", "95% CI hi"}));
    EXPECT_EQ(gridrow(g, 1), (QStringList{"S1", "3000", "3205", "3188", "3078", "3321"}));
    EXPECT_EQ(gridrow(g, 3), (QStringList{"S3", "", "NA", "NA", "NA", "NA"}));
    EXPECT_EQ(gridrow(g, 4), (QStringList{"S4", "80000", "NA", "NA", "NA", "NA"}));
    EXPECT_FALSE(f.deltaREdit->isEnabled());

    // the option takes effect on Recompute only
    testsupport::modal().clear();
    f.levelsetRadio->setChecked(true);
    EXPECT_EQ(g.colCount(), 6);
    f.computeButton->click();
    ASSERT_EQ(g.colCount(), 13);
    EXPECT_EQ(gridrow(g, 1), (QStringList{"S1", "3000", "3205", "3188", "3103", "3254", "77.63", "3294", "3330",
                                             "9.433", "3074", "3099", "7.987"}));
    EXPECT_EQ(gridrow(g, 2), (QStringList{"S2", "7500", "8344", "8304", "8187", "8397", "95", "", "", "", "", "", ""}));

    // every density is drawn in its band, the skipped samples not at all
    int polylines = 0;
    for (const grobject &o : f.graphPanel->graph()->grobjects)
        polylines += o.otyp == otype::Polyline;
    EXPECT_EQ(polylines, 2);
    EXPECT_EQ(f.graphPanel->graph()->title, "IntCal20 (Reimer et al. 2020)");
}

TEST_F(RadiocarbonDialog, ReservoirOffsetOnMarine20)
{
    numfmt::SeparatorGuard point('.');
    tabletest::putRows(data, 1, {{"3000", "30"}});
    TradiocarbonForm &f = run(1, 1, 2, 1);
    f.marinecal20Radio->setChecked(true);
    EXPECT_TRUE(f.deltaREdit->isEnabled());
    f.deltaREdit->setText("100");
    f.sigma_deltaREdit->setText("50");
    f.computeButton->click();
    EXPECT_EQ(gridrow(*f.TMSFMXGrid1, 1), (QStringList{"1", "3000", "2482", "2492", "2307", "2688"}));
    EXPECT_EQ(f.graphPanel->graph()->title, "MarineCal20 (Heaton et al. 2020)");

    f.sigma_deltaREdit->setText("-");
    f.deltaREdit->setText("");
    f.computeButton->click();
    EXPECT_EQ(f.TMSFMXGrid1->cell(2, 1), "2620"); // both read as 0

    f.deltaREdit->setText("1O0");
    f.computeButton->click();
    EXPECT_EQ(messages(), QStringList{"Invalid numerical value for delta R"});
    EXPECT_EQ(f.TMSFMXGrid1->cell(2, 1), "2620"); // the table as it was
}

TEST_F(RadiocarbonDialog, SigmaNotAboveZeroIsNamed)
{
    numfmt::SeparatorGuard point('.');
    tabletest::putRows(data, 1, {{"3000", "30"}, {"2500", "0"}, {"2500", "-5"}, {"80000", "50"}});
    TradiocarbonForm &f = run(1, 1, 2, 4);
    EXPECT_EQ(messages(), QStringList{"Not calibrated (missing age or sigma, or off the curve): 4\n"
                                      "Not calibrated (1-sigma not above 0): 2, 3"});
    EXPECT_EQ(gridrow(*f.TMSFMXGrid1, 1), (QStringList{"1", "3000", "3205", "3188", "3078", "3321"}));
    EXPECT_EQ(gridrow(*f.TMSFMXGrid1, 3), (QStringList{"3", "2500", "NA", "NA", "NA", "NA"}));

    // a reservoir sigma below 0 is no number for it
    testsupport::modal().clear();
    f.marinecal20Radio->setChecked(true);
    f.sigma_deltaREdit->setText("-10");
    f.computeButton->click();
    EXPECT_EQ(messages(), QStringList{"Invalid numerical value for delta R sigma"});
}

TEST_F(RadiocarbonDialog, DatesOffTheCurveAreNamed)
{
    // shares from radiocarbon_reference.py (see DatesRunningOffAnEndOfTheCurve)
    numfmt::SeparatorGuard point('.');
    tabletest::putRows(data, 1, {{"52000", "1000"}, {"150", "40"}, {"3000", "1e7"}, {"50500", "500"}, {"3000", "30"}});
    TradiocarbonForm &f = run(1, 1, 2, 5);
    EXPECT_EQ(messages(), QStringList{"Not calibrated (1-sigma spans the whole curve: the density stands high at both "
                                      "its ends): 3"});
    EXPECT_EQ(gridrow(*f.TMSFMXGrid1, 1), (QStringList{"1", "52000", "54950", "53569", "52274", "54907"}));
    EXPECT_EQ(gridrow(*f.TMSFMXGrid1, 3), (QStringList{"3", "3000", "NA", "NA", "NA", "NA"}));
    EXPECT_EQ(f.notesLabel->text(),
              "Runs off the curve's old end (54950 cal BP), so the range is cut there; the density at that end, as a "
              "share of its peak: 1 100 %, 4 67.1 %\n"
              "Runs off the curve's young end (1 cal BP), so the range is cut there; the density at that end, as a "
              "share of its peak: 2 52 %");

    testsupport::modal().clear();
    f.marinecal20Radio->setChecked(true);
    f.sigma_deltaREdit->setText("1e9");
    f.computeButton->click();
    EXPECT_EQ(messages(), QStringList{"Not calibrated (1-sigma spans the whole curve: the density stands high at both "
                                      "its ends): 1, 2, 3, 4, 5"});
    EXPECT_EQ(f.notesLabel->text(), "");
}

TEST_F(RadiocarbonDialog, RefusesASelectionWithoutTwoColumns)
{
    tabletest::putRows(data, 1, {{"3000", "30", "1"}});
    run(1, 1, 3, 1);
    EXPECT_EQ(messages(), QStringList{"Two columns required (14C ages and 1-sigma)"});
    EXPECT_FALSE(form->isVisible());
}

} // namespace radiocarbon_test
