// Species packing: one taxon against scipy's curve_fit of the Gaussian
// (method "lm" from the same start), and the taxa that are not fitted; the
// dialog's table, its views and its refusal.
#include "../linear/modeldialogtest.h"
#include "fitting/speciespackUnit.h"
#include "platform/numberformat.h"

#include <QCheckBox>
#include <QComboBox>

#include <cmath>

namespace speciespack_test {

using namespace tabletest;

namespace {

using SpeciespackDialog = ModelDialog<TspeciespackForm>;

// Gradient 1..8 and a ninth row without one; taxa: a hump, absent, one
// occurrence, only negative values, no values.
void puttaxa(TmainData &d)
{
    putRows(d, 1,
            {{"1", "0", "0", "0", "-1", ""},
             {"2", "1", "0", "0", "-2", ""},
             {"3", "4", "0", "5", "-1", ""},
             {"4", "9", "0", "0", "-1", ""},
             {"5", "12", "0", "0", "-1", ""},
             {"6", "8", "0", "0", "-1", ""},
             {"7", "3", "0", "0", "-1", ""},
             {"8", "1", "0", "0", "-1", ""},
             {"", "50", "7", "9", "4", "3"}});
}

QString cell(const TspeciespackForm &f, int row, int col)
{
    return f.TMSFMXGrid1->model()->index(row, col).data().toString();
}

} // namespace

TEST(SpeciespackTest, FitsEachTaxonOrSaysWhyNot)
{
    TarrayDD arr(10, 9, missingcode);
    const double hump[] = {0, 1, 4, 9, 12, 8, 3, 1};
    for (int j = 1; j <= 8; ++j) {
        arr[j][1] = j;
        arr[j][2] = hump[j - 1];
        arr[j][3] = 0;
        arr[j][4] = j == 3 ? 5 : 0;
        arr[j][5] = -1;
    }
    arr[2][7] = 3; // two gradient values for three parameters
    arr[5][7] = 7;
    for (int j = 1; j <= 8; ++j)
        arr[j][8] = 23; // one abundance everywhere: no optimum, by hand
    arr[9][2] = 50; // no gradient value: counts for no taxon
    const SpeciesPacking s = speciespack(arr, 9, 7);
    EXPECT_EQ(s.minx, 1);
    EXPECT_EQ(s.maxx, 8);
    const TaxonResponse &t = s.taxa[1];
    ASSERT_TRUE(t.fitted);
    EXPECT_NEAR(t.a, 11.799929130863994, 1e-6);
    EXPECT_NEAR(t.b, 4.9008760786250845, 1e-7);
    EXPECT_NEAR(std::fabs(t.c), 1.2792357171945465, 1e-7);

    const struct {
        int taxon;
        bool fitted;
        double a, b, c;
    } unfitted[] = {{2, true, 0, 1, 1}, {3, true, 5, 3, 0.07}, {4, false, 0, 0, 0}, {5, false, 0, 0, 0}, {6, false, 0, 0, 0},
                   {7, false, 0, 0, 0}};
    for (const auto &u : unfitted) {
        const TaxonResponse &r = s.taxa[u.taxon];
        EXPECT_EQ(r.fitted, u.fitted) << u.taxon;
        EXPECT_DOUBLE_EQ(r.a, u.a) << u.taxon;
        EXPECT_DOUBLE_EQ(r.b, u.b) << u.taxon;
        EXPECT_DOUBLE_EQ(r.c, u.c) << u.taxon;
    }
}

// A gradient of one value, in whole numbers, tenths, millionths and units of
// 1e10: every occurrence is at that value, so by hand the optimum is that
// value, the tolerance a hundredth of the range (0) and the maximum the
// largest abundance, and the curve is that maximum at the optimum. The tenths
// and millionths were not fitted (their weighted mean of the gradient came
// out a rounding error off the value, a spread above 0); beyond 2^31 the
// range was taken from a start of 2147483647 instead of the values.
TEST(SpeciespackTest, GradientOfOneValueAlikeInAnyUnit)
{
    const double abundance[] = {46, 15, 72, 41, 10, 71, 36, 5, 66, 35};
    for (const double unit : {1.0, 0.1, 1e-6, 1e10}) {
        TarrayDD arr(11, 3);
        for (int j = 1; j <= 10; ++j) {
            arr[j][1] = unit;
            arr[j][2] = abundance[j - 1] * unit;
        }
        const TaxonResponse t = speciespack(arr, 10, 1).taxa[1];
        ASSERT_TRUE(t.fitted) << unit;
        EXPECT_EQ(t.b, unit);
        EXPECT_EQ(t.c, 0) << unit;
        EXPECT_EQ(t.a, 72 * unit);
        EXPECT_EQ(taxonresponse(t, unit), t.a) << unit;
    }
}

// Two humps on the gradient 1..8 moved far from 0: the fit on the gradient
// about its mean is the same wherever the gradient lies, and the printed
// optimum less the offset is the optimum to 4 digits of the gradient's
// standard deviation (2.4495). scipy curve_fit (method "lm") on the centred
// gradient from the same start: the first hump a 11.799929130533524,
// b 4.900876078491416, |c| 1.2792357174807985; the second 8.45808590225362,
// 3.3358368904293556, 1.4058448981552425.
TEST_F(SpeciespackDialog, GradientFarFromZeroFitsAndPrintsAsNearZero)
{
    const double humps[2][8] = {{0, 1, 4, 9, 12, 8, 3, 1}, {2, 5, 9, 7, 4, 2, 1, 0}};
    const double a[] = {11.799929130533524, 8.45808590225362}, b[] = {4.900876078491416, 3.3358368904293556},
                 c[] = {1.2792357174807985, 1.4058448981552425};
    for (const double offset : {0.0, -2.5e8, 3.7e7}) {
        SCOPED_TRACE(offset);
        TarrayDD arr(9, 4);
        for (int j = 1; j <= 8; ++j) {
            arr[j][1] = offset + j;
            put(data, 1, j, QByteArray::number(offset + j, 'f', 0).constData());
            for (int t = 0; t < 2; ++t) {
                arr[j][t + 2] = humps[t][j - 1];
                put(data, t + 2, j, QByteArray::number(humps[t][j - 1]).constData());
            }
        }
        const SpeciesPacking s = speciespack(arr, 8, 2);
        TspeciespackForm &f = run(1, 1, 3, 8);
        for (int t = 0; t < 2; ++t) {
            const TaxonResponse &r = s.taxa[t + 1];
            ASSERT_TRUE(r.fitted);
            EXPECT_NEAR(r.a, a[t], 1e-6);
            EXPECT_NEAR(r.b - offset, b[t], 1e-6);
            EXPECT_NEAR(r.c, c[t], 1e-6);
            double optimum = 0;
            ASSERT_TRUE(numfmt::parse(cell(f, 1, t + 1), optimum, '.')) << cell(f, 1, t + 1).toStdString();
            EXPECT_NEAR(optimum - offset, b[t], 5e-4 * 2.4494897) << cell(f, 1, t + 1).toStdString();
        }
    }
}

// The gradient 1..8 in units of 1e-6 and 1e9 and beside an offset of 1e9: a
// hump is fitted alike in each (scipy curve_fit, method "lm": a
// 11.799929130533524, b 4.900876078491416, |c| 1.2792357174807985 in the
// unit of the gradient), and a taxon that rises ever faster is not fitted in
// any: scipy least_squares of e^(p + q x + r x^2) to it gives r = +1.122e-3,
// a curve that bends up, so no Gaussian has an optimum for it; the minimiser
// walked the optimum off to some 44 and stopped where its evaluations ran out.
// Nor is a taxon fitted whose best curve is a spike on one value: for 1, 0,
// .., 0, 9 every curve through (8, 9) narrow enough to miss x = 7 leaves the
// sum of squares 1 (scipy least_squares from three starts: three curves of
// sum 1), and the optimum came out 8.488, 8.437 or 8.487 by the unit.
TEST(SpeciespackTest, FitAndUndeterminedTaxaAlikeInAnyUnit)
{
    const double hump[] = {0, 1, 4, 9, 12, 8, 3, 1}, rise[] = {2, 3, 4, 6, 9, 13, 19, 28},
                 spike[] = {1, 0, 0, 0, 0, 0, 0, 9};
    const struct {
        double unit, offset;
    } frames[] = {{1, 0}, {1e-6, 0}, {1e9, 0}, {1, 1e9}};
    for (const auto &m : frames) {
        SCOPED_TRACE(testing::Message() << m.unit << " " << m.offset);
        TarrayDD arr(9, 5);
        for (int j = 1; j <= 8; ++j) {
            arr[j][1] = m.offset + m.unit * j;
            arr[j][2] = hump[j - 1];
            arr[j][3] = rise[j - 1];
            arr[j][4] = spike[j - 1];
        }
        const SpeciesPacking s = speciespack(arr, 8, 3);
        const TaxonResponse &h = s.taxa[1];
        ASSERT_TRUE(h.fitted);
        EXPECT_NEAR(h.a, 11.799929130533524, 1e-6);
        EXPECT_NEAR((h.b - m.offset) / m.unit, 4.900876078491416, 1e-6);
        EXPECT_NEAR(h.c / m.unit, 1.2792357174807985, 1e-6);
        EXPECT_FALSE(s.taxa[2].fitted);
        EXPECT_FALSE(s.taxa[3].fitted);
    }
}

TEST_F(SpeciespackDialog, TableAndViews)
{
    puttaxa(data);
    TspeciespackForm &f = run(1, 1, 6, 9);
    ASSERT_TRUE(f.isVisible()) << messages().join("; ").toStdString();
    EXPECT_EQ(f.taxaCombo->count(), 6);
    EXPECT_EQ(cell(f, 1, 0), "Optimum");
    EXPECT_EQ(cell(f, 1, 1), "4.9009");
    EXPECT_EQ(cell(f, 3, 1), "11.8");
    EXPECT_EQ(cell(f, 1, 2), "1");
    EXPECT_EQ(cell(f, 2, 3), "0.07");
    EXPECT_EQ(cell(f, 1, 4), "NA");
    EXPECT_EQ(cell(f, 3, 5), "NA");
    // All: every usable taxon's curve with a legend, no title, no points.
    EXPECT_TRUE(graph()->legend);
    EXPECT_TRUE(graph()->title.isEmpty());
    EXPECT_EQ(objects(otype::Polyline).size(), 3u);

    f.taxaCombo->setCurrentIndex(1);
    EXPECT_FALSE(graph()->legend);
    EXPECT_EQ(graph()->title, f.taxaCombo->currentText());
    EXPECT_EQ(objects(otype::Polyline).size(), 1u);
    EXPECT_EQ(objects(otype::Dot).size() + objects(otype::Square).size(), 8u);
    f.taxaCombo->setCurrentIndex(0);
    EXPECT_TRUE(graph()->title.isEmpty());

    // A second run lists the taxa afresh.
    run(1, 1, 3, 9);
    EXPECT_EQ(f.taxaCombo->count(), 3);
    run(1, 1, 1, 9);
    EXPECT_EQ(messages().last(), "At least two columns required");
}

} // namespace speciespack_test
