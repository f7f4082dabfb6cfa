// WA-PLS: one component against statsmodels' WLS, two and three against a
// numpy transcription of the published algorithm (exact weighted
// orthogonalisation, taxa without training total dropped), the species
// coefficients reproducing the fitted values, and RMSEP over the fits made.
#include "multivariate/calibrationview.h"
#include "multivariate/wapls.h"
#include "platform/numberformat.h"
#include "platform/resultgrid.h"

#include <gtest/gtest.h>

#include <vector>

namespace wapls_test {

// Ten modern samples and three downcore ones (the last empty) by six taxa;
// the sixth taxon occurs in one modern sample only.
const double Counts[13][6] = {{12, 30, 5, 8, 0, 0}, {20, 10, 15, 3, 7, 0}, {5, 40, 2, 9, 1, 6}, {30, 5, 25, 0, 12, 0},
                              {8, 22, 11, 14, 3, 0}, {15, 15, 6, 20, 9, 0}, {2, 35, 9, 4, 6, 0}, {25, 12, 18, 7, 2, 0},
                              {18, 8, 30, 5, 16, 0}, {4, 26, 3, 17, 2, 0},  {10, 28, 7, 11, 4, 2}, {22, 9, 20, 5, 10, 0},
                              {0, 0, 0, 0, 0, 0}};
const double X[10] = {14.2, 18.5, 11.3, 22.8, 15.9, 17.1, 12.6, 20.4, 24.1, 13.0};

// The modern values from 1.
TarrayD waplsenv()
{
    TarrayD x(1, 0);
    x.insert(x.end(), X, X + 10);
    return x;
}

TarrayDD waplsrows(int first, int count)
{
    TarrayDD m(count + 1, 7, 0.0);
    for (int i = 1; i <= count; ++i)
        for (int k = 1; k <= 6; ++k)
            m[i][k] = Counts[first + i - 1][k - 1];
    return m;
}

struct Expected {
    int c;
    std::vector<double> fitted, uhat, xpal, loo;
    double rmse, rmsep;
};

const Expected Cases[] = {
    {1,
     {14.200101573856964, 20.857646125625738, 10.483126623814044, 23.2415706347521, 15.72043347485182,
      17.041716510097416, 14.147189012504409, 20.05548141964901, 22.145926970369228, 12.8089870490781},
     {23.44564404755169, 9.206008300363465, 25.099109964128928, 12.247757394995567, 24.709664472546674,
      -1.6948793179627408},
     {14.485365697319498, 21.34811931412775},
     {14.315859415096323, 21.281036918013864, 11.446978841931003, 23.31433808173636, 15.701495802331713,
      16.93825517315607, 14.776948875716894, 19.933275054124252, 20.977821557727566, 12.999532077348505},
     1.1324211826662756,
     1.5101072318929853},
    {2,
     {12.928510358962146, 20.531530760724483, 11.526314763944022, 23.111925863926267, 15.91079607332096,
      17.643501657183574, 13.155751692980662, 19.7328081136856, 22.866604412302124, 12.847636774739694},
     {20.83818911094179, 6.305511398123487, 27.543687920859085, 16.76575235795207, 26.566102821861904,
      22.866863127279366},
     {14.744571599715618, 21.447777446202906},
     {11.754820207854142, 21.110358563587894, 10.39537243136037, 23.48541506342716, 15.99394902285426,
      18.294627842372613, 15.204442403835806, 19.31784338368097, 20.506233254841842, 12.606025313715056},
     0.9212119217715836,
     1.9115842027851404},
    {3,
     {12.77580142585203, 20.195468022429306, 10.961843610866294, 22.70468971584585, 16.584973999461123,
      17.512823042087646, 13.174887583864024, 19.894768068334624, 23.185398339809474, 13.331727891913005},
     {17.852383109956847, 5.742265633859777, 32.03400563139367, 19.50031049120222, 22.467058107337923,
      18.26762379824265},
     {14.58793876929773, 21.322500989106857},
     {11.381633992885416, 20.8838461435968, 10.239677534689232, 22.95508566865402, 16.914211803246125,
      17.9960985060636, 15.265810562377906, 19.223698115396193, 20.51720417913257, 13.361976717703573},
     0.8484276080745407,
     1.9509881576337345},
};

TEST(WaplsTest, FitsDowncoreAndLeaveOneOutAgainstNumpy)
{
    const TarrayDD Y = waplsrows(0, 10), pal = waplsrows(10, 3);
    const TarrayD x = waplsenv();
    for (const Expected &e : Cases) {
        const Waplsresult r = waplscompute(Y, x, 10, pal, 3, 6, e.c);
        ASSERT_TRUE(r.error.isEmpty()) << e.c;
        for (int i = 1; i <= 10; ++i) {
            EXPECT_NEAR(r.xhat[i], e.fitted[i - 1], 1e-9) << e.c << " fitted " << i;
            EXPECT_NEAR(r.crossval[i], e.loo[i - 1], 1e-9) << e.c << " left out " << i;
        }
        for (int k = 1; k <= 6; ++k)
            EXPECT_NEAR(r.uhat[k], e.uhat[k - 1], 1e-8) << e.c << " taxon " << k;
        EXPECT_NEAR(r.xpal[1], e.xpal[0], 1e-9) << e.c;
        EXPECT_NEAR(r.xpal[2], e.xpal[1], 1e-9) << e.c;
        EXPECT_TRUE(std::isnan(r.xpal[3])) << "a downcore sample without counts";
        EXPECT_NEAR(r.rmse, e.rmse, 1e-10);
        EXPECT_NEAR(r.rmsep, e.rmsep, 1e-10);
    }
}

// Counts and the variable in units of 1e150 and 1e-150: the fits of each
// component (numpy, above) in that unit, where the squared scores beside
// the column of ones left a "singular" matrix.
TEST(WaplsTest, FitsInAnyUnit)
{
    for (const double unit : {1e150, 1e-150}) {
        TarrayDD Y = waplsrows(0, 10), pal = waplsrows(10, 3);
        TarrayD x = waplsenv();
        for (int i = 1; i <= 10; ++i) {
            x[i] *= unit;
            for (int k = 1; k <= 6; ++k)
                Y[i][k] *= unit;
        }
        for (const Expected &e : Cases) {
            const Waplsresult r = waplscompute(Y, x, 10, pal, 3, 6, e.c);
            ASSERT_TRUE(r.error.isEmpty()) << e.c << " at " << unit << ": " << r.error.toStdString();
            for (int i = 1; i <= 10; ++i) {
                EXPECT_NEAR(r.xhat[i] / unit, e.fitted[i - 1], 1e-9) << e.c << " fitted " << i << " at " << unit;
                EXPECT_NEAR(r.crossval[i] / unit, e.loo[i - 1], 1e-9) << e.c << " left out " << i << " at " << unit;
            }
            EXPECT_NEAR(r.xpal[1] / unit, e.xpal[0], 1e-9) << e.c << " at " << unit;
        }
    }
}

// The training samples' estimates from the species coefficients are their
// fitted values, whatever the number of components.
TEST(WaplsTest, SpeciesCoefficientsGiveTheFittedValues)
{
    const TarrayDD Y = waplsrows(0, 10);
    const TarrayD x = waplsenv();
    for (int c : {1, 2, 3, 4}) {
        const Waplsfit fit = waplsfit(Y, x, 10, 6, c, 0);
        ASSERT_TRUE(fit.ok) << c;
        for (int t = 1; t <= 10; ++t)
            EXPECT_NEAR(waplspredict(fit, Y[t], 6), fit.fitted[t], 1e-9) << c << " row " << t;
    }
}

// Identical samples make the components collinear: the full fit fails with
// a message, and so do leave-one-out fits, which RMSEP skips.
TEST(WaplsTest, SingularFits)
{
    TarrayDD Y(5, 3, 0.0);
    const double rows[4][2] = {{1, 3}, {2, 2}, {1, 3}, {2, 2}};
    for (int i = 1; i <= 4; ++i)
        for (int k = 1; k <= 2; ++k)
            Y[i][k] = rows[i - 1][k - 1];
    const TarrayD x = {0, 1, 2, 3, 4};
    const Waplsresult r = waplscompute(Y, x, 4, TarrayDD(), 0, 2, 3);
    EXPECT_FALSE(r.error.isEmpty());
    EXPECT_TRUE(r.xhat.empty());
    EXPECT_DOUBLE_EQ(waplsrms(x, {0, 2, NaN, 5, NaN}, 4), std::sqrt((1 + 4) / 2.0));
}

// The calibration grids that the WA-PLS and modern analog windows share,
// with the environmental variable moved to -1e8 and 1e6: every observed,
// left-out and downcore value less the offset is the figure of the variable
// near 0 (numpy, one component, above) to 4 digits of its standard
// deviation (numpy std(ddof=1) of X: 4.4067).
TEST(WaplsTest, CalibrationGridsFarFromZeroShowTheVariablesResolution)
{
    const double sd = 4.406674230956695;
    const Expected &e = Cases[0];
    const TarrayDD Y = waplsrows(0, 10), pal = waplsrows(10, 3);
    Tmyarray data;
    for (const double offset : {-1e8, 1e6}) {
        SCOPED_TRACE(offset);
        TarrayD x = waplsenv();
        for (int i = 1; i <= 10; ++i)
            x[i] += offset;
        const Waplsresult r = waplscompute(Y, x, 10, pal, 3, 6, 1);
        ASSERT_TRUE(r.error.isEmpty());
        const auto shown = [](const platform::ResultGrid &g, int c, int row) {
            double v = NaN;
            EXPECT_TRUE(numfmt::parse(g.cell(c, row), v, '.')) << g.cell(c, row).toStdString();
            return v;
        };
        platform::ResultGrid crossval, recon;
        fillcalibrationcrossval(crossval, data, 10, x, r.crossval);
        fillcalibrationrecon(recon, data, x, 10, 3, r.xpal);
        for (int i = 1; i <= 10; ++i) {
            EXPECT_NEAR(shown(crossval, 1, i) - offset, X[i - 1], 5e-4 * sd) << i;
            EXPECT_NEAR(shown(crossval, 2, i) - offset, e.loo[i - 1], 5e-4 * sd) << i;
        }
        for (int p = 1; p <= 2; ++p)
            EXPECT_NEAR(shown(recon, 1, p) - offset, e.xpal[p - 1], 5e-4 * sd) << p;
    }
}

} // namespace wapls_test
