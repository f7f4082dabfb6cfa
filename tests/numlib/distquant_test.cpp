// Builders for measured and counted data against independent values.
#include "distfixtures.h"
#include "numlib/distquant.h"
#include "testsupport.h"

#include <cmath>

namespace distquant_test {

namespace {

// Four samples of five taxa (the last row constant), used by most tests.
TarrayDD counts() { return rowsof({{1, 0, 3, 5, 2}, {0, 2, 4, 1, 0}, {6, 1, 0, 2, 3}, {2, 2, 2, 2, 2}}); }

// The same with the third value of the second row unknown.
TarrayDD countswithgap()
{
    TarrayDD x = counts();
    x[2][3] = NA;
    return x;
}

QStringList messages() { return testsupport::modal().messages(); }

void build(Builder builder, const TarrayDD &x, TarrayDD &d) { d = builtwith(builder, x); }

} // namespace

// Reference values: scipy.spatial.distance.pdist (euclidean, cityblock,
// braycurtis, cosine, correlation; chord as euclidean between rows scaled to
// unit length), and short numpy scripts for Gower, Horn and Morisita-Horn
// (vegan's "horn") written from the formulas in the literature.
TEST(QuantitativeDistances, CompleteRowsMatchReferences)
{
    const TarrayDD x = counts();
    TarrayDD d;
    int err = 0;
    disteuclidean(x, d, 4, 5, err);
    EXPECT_EQ(err, 0);
    expectmatrix(d, {{0.0, 5.0990195135927845, 6.708203932499369, 3.872983346207417},
                     {5.0990195135927845, 0.0, 7.937253933193772, 3.605551275463989},
                     {6.708203932499369, 7.937253933193772, 0.0, 4.69041575982343},
                     {3.872983346207417, 3.605551275463989, 4.69041575982343, 0.0}});
    distmanhattan(x, d, 4, 5, err);
    EXPECT_EQ(err, 0);
    expectmatrix(d, {{0, 10, 13, 7}, {10, 0, 15, 7}, {13, 15, 0, 8}, {7, 7, 8, 0}});
    build(distbraycurtis, x, d);
    expectmatrix(d, {{0.0, 0.5555555555555556, 0.5652173913043478, 0.3333333333333333},
                     {0.5555555555555556, 0.0, 0.7894736842105263, 0.4117647058823529},
                     {0.5652173913043478, 0.7894736842105263, 0.0, 0.36363636363636365},
                     {0.3333333333333333, 0.4117647058823529, 0.36363636363636365, 0.0}});
    build(distcosine, x, d);
    expectmatrix(d, {{0.0, 0.4059719258575797, 0.501798104976378, 0.21227363855662396},
                     {0.4059719258575797, 0.0, 0.8765573200303265, 0.3168699489360267},
                     {0.501798104976378, 0.8765573200303265, 0.0, 0.241053361559589},
                     {0.21227363855662396, 0.3168699489360267, 0.241053361559589, 0.0}});
    build(distchord, x, d);
    expectmatrix(d, {{0.0, 0.9010792704946436, 1.0017964912859076, 0.6515729253991818},
                     {0.9010792704946436, 0.0, 1.3240523554832162, 0.79607782149238},
                     {1.0017964912859076, 1.3240523554832162, 0.0, 0.6943390548710175},
                     {0.6515729253991818, 0.79607782149238, 0.6943390548710175, 0.0}});
    // The constant fourth row has no correlation: distance 1, 0 on the diagonal.
    build(distcorrelation, x, d);
    expectmatrix(d, {{0.0, 0.87572604679976, 1.2484013136974297, 1},
                     {0.87572604679976, 0.0, 1.830678610641864, 1},
                     {1.2484013136974297, 1.830678610641864, 0.0, 1},
                     {1, 1, 1, 0}});
    build(distgower, x, d);
    expectmatrix(d, {{0.0, 0.6166666666666667, 0.6333333333333334, 0.4333333333333334},
                     {0.6166666666666667, 0.0, 0.75, 0.35},
                     {0.6333333333333334, 0.75, 0.0, 0.4},
                     {0.4333333333333334, 0.35, 0.4, 0.0}});
    build(distmorisita, x, d);
    expectmatrix(d, {{0.0, 0.4119496855345911, 0.5021429795988341, 0.23417721518987344},
                     {0.4119496855345911, 0.0, 0.8772378516624041, 0.36363636363636365},
                     {0.5021429795988341, 0.8772378516624041, 0.0, 0.2690355329949239},
                     {0.23417721518987344, 0.36363636363636365, 0.2690355329949239, 0.0}});
    build(disthorn, x, d);
    expectmatrix(d, {{0.0, 0.3778325614368281, 0.34526751262432187, 0.1580754570152666},
                     {0.3778325614368281, 0.0, 0.694573129107551, 0.26188092467926416},
                     {0.34526751262432187, 0.694573129107551, 0.0, 0.1723378744094246},
                     {0.1580754570152666, 0.26188092467926416, 0.1723378744094246, 0.0}});
    EXPECT_TRUE(messages().isEmpty());
}

// Horn on cover values takes them as they stand: the totals summed the
// integer parts while x ln x took the values, which put similarities above 1
// (1.122 on vegan's varespec) and distances below 0. Reference: Horn's
// formula on the values in R, 1 - (sum s ln s - sum x ln x - sum y ln y) /
// (S ln S - X ln X - Y ln Y), s = x + y (not vegan's vegdist "horn", which
// is the Morisita-Horn form).
TEST(QuantitativeDistances, HornOfCoverValues)
{
    const TarrayDD cover =
        rowsof({{0.55, 11.13, 0, 0.07, 1.6}, {0.67, 0.17, 0.5, 0, 5.3}, {0.1, 1.55, 2.3, 13.47, 0}});
    TarrayDD d;
    build(disthorn, cover, d);
    expectmatrix(d, {{0, 0.57045372844749054, 0.74231781653264517},
                     {0.57045372844749054, 0, 0.84719415266593590},
                     {0.74231781653264517, 0.84719415266593590, 0}});
    build(simhorn, cover, d);
    for (int i = 1; i <= 3; ++i)
        EXPECT_NEAR(d[i][i], 1, 1e-14) << i;
}

// Pairwise deletion: the unknown value removes its column from the pairs of
// its row only. Euclidean and Manhattan scale the sum up by 5/4 for those
// pairs. Reference: the numpy script above run on the columns both rows know.
TEST(QuantitativeDistances, UnknownValueLeavesItsColumnOutOfItsRowsPairs)
{
    const TarrayDD x = countswithgap();
    TarrayDD d;
    int err = 0;
    disteuclidean(x, d, 4, 5, err);
    expectmatrix(d, {{0.0, 5.5901699437494745, 6.708203932499369, 3.872983346207417},
                     {5.5901699437494745, 0.0, 7.664854858377946, 3.3541019662496847},
                     {6.708203932499369, 7.664854858377946, 0.0, 4.69041575982343},
                     {3.872983346207417, 3.3541019662496847, 4.69041575982343, 0.0}});
    distmanhattan(x, d, 4, 5, err);
    expectmatrix(d, {{0, 11.25, 13, 7}, {11.25, 0, 13.75, 6.25}, {13, 13.75, 0, 8}, {7, 6.25, 8, 0}});
    EXPECT_EQ(err, 0);
    build(distbraycurtis, x, d);
    expectmatrix(d, {{0.0, 0.8181818181818182, 0.5652173913043478, 0.3333333333333333},
                     {0.8181818181818182, 0.0, 0.7333333333333333, 0.45454545454545453},
                     {0.5652173913043478, 0.7333333333333333, 0.0, 0.36363636363636365},
                     {0.3333333333333333, 0.45454545454545453, 0.36363636363636365, 0.0}});
    build(distcosine, x, d);
    expectmatrix(d, {{0.0, 0.591751709536137, 0.5017981049763778, 0.21227363855662384},
                     {0.591751709536137, 0.0, 0.7470177871865297, 0.3291796067500631},
                     {0.5017981049763778, 0.7470177871865297, 0.0, 0.2410533615595889},
                     {0.21227363855662384, 0.3291796067500631, 0.2410533615595889, 0.0}});
    build(distchord, x, d);
    expectmatrix(d, {{0.0, 1.0878894332937856, 1.0017964912859076, 0.6515729253991818},
                     {1.0878894332937856, 0.0, 1.2223074794719448, 0.81139337777685},
                     {1.0017964912859076, 1.2223074794719448, 0.0, 0.6943390548710175},
                     {0.6515729253991818, 0.81139337777685, 0.6943390548710175, 0.0}});
    build(distcorrelation, x, d);
    expectmatrix(d, {{0.0, 1.161164592805076, 1.2484013136974297, 1},
                     {1.161164592805076, 0.0, 1.8058229640253805, 1},
                     {1.2484013136974297, 1.8058229640253805, 0.0, 1},
                     {1, 1, 1, 0}});
    // The range of the third column comes from the rows that know it.
    build(distgower, x, d);
    expectmatrix(d, {{0.0, 0.7083333333333334, 0.6833333333333333, 0.45},
                     {0.7083333333333334, 0.0, 0.6875, 0.3125},
                     {0.6833333333333333, 0.6875, 0.0, 0.4333333333333333},
                     {0.45, 0.3125, 0.4333333333333333, 0.0}});
    EXPECT_TRUE(messages().isEmpty());
}

// Hand computations of small cases.
TEST(QuantitativeDistances, SmallCases)
{
    TarrayDD d;
    int err = 0;
    // (1, 2, ?) and (4, 6, 8): S = 25 over m = 2 of 3 columns: sqrt(3 * 25 / 2).
    disteuclidean(rowsof({{1, 2, NA}, {4, 6, 8}}), d, 2, 3, err);
    EXPECT_NEAR(d[1][2], std::sqrt(37.5), 1e-12);
    // The same far beyond the squares' range of doubles: 3-4-5 at 1e200 and
    // 1e-200 (the squares overflowed to an infinite and vanished to a zero
    // distance), and with the missing cell.
    for (const double unit : {1e200, 1e-200}) {
        disteuclidean(rowsof({{0, 0}, {3 * unit, 4 * unit}}), d, 2, 2, err);
        EXPECT_NEAR(d[1][2] / (5 * unit), 1, 1e-15) << unit;
        disteuclidean(rowsof({{1 * unit, 2 * unit, NA}, {4 * unit, 6 * unit, 8 * unit}}), d, 2, 3, err);
        EXPECT_NEAR(d[1][2] / (std::sqrt(37.5) * unit), 1, 1e-15) << unit;
    }
    // (1, ?) and (3, ?): 2 * 2 / 1.
    distmanhattan(rowsof({{1, NA}, {3, NA}}), d, 2, 2, err);
    EXPECT_DOUBLE_EQ(d[1][2], 4);
    EXPECT_EQ(err, 0);

    build(distbraycurtis, rowsof({{0, 0}, {0, 0}}), d);
    EXPECT_EQ(d[1][2], 0);
    build(distbraycurtis, rowsof({{1, 0}, {0, 1}}), d);
    EXPECT_EQ(d[1][2], 1);
    // Cosine: opposite rows clamped to 1; a zero row is at 1 from everything.
    build(distcosine, rowsof({{1, 0}, {-1, 0}, {0, 0}}), d);
    EXPECT_EQ(d[1][2], 1);
    EXPECT_EQ(d[1][3], 1);
    EXPECT_EQ(d[3][3], 1);
    build(distchord, rowsof({{1, 0}, {0, 1}, {2, 0}, {5, 0}, {0, 0}}), d);
    EXPECT_DOUBLE_EQ(d[1][2], std::sqrt(2.0));
    EXPECT_EQ(d[3][4], 0);
    EXPECT_EQ(d[5][5], 1);
    // Horn: identical count rows 0, no shared taxon 1, and proportions (no
    // whole count) at 0 from themselves and from counts in the same
    // proportions.
    build(disthorn, rowsof({{3, 1, 0}, {3, 1, 0}, {0, 0, 4}, {0.2, 0.5, 0.3}, {0.75, 0.25, 0}}), d);
    EXPECT_NEAR(d[1][2], 0, 1e-15);
    EXPECT_NEAR(d[1][3], 1, 1e-15);
    EXPECT_NEAR(d[4][4], 0, 1e-15);
    EXPECT_NEAR(d[5][1], 0, 1e-15);
    // Counts beyond every integer type: identical rows are still at 0.
    build(disthorn, rowsof({{6e23, 1e23}, {6e23, 1e23}}), d);
    EXPECT_NEAR(d[1][2], 0, 1e-12);
    build(distmorisita, rowsof({{3, 1, 0}, {3, 1, 0}, {0, 0, 4}}), d);
    EXPECT_NEAR(d[1][2], 0, 1e-15);
    EXPECT_EQ(d[1][3], 1);
    // Correlation: proportional rows 0, reversed rows 2.
    build(distcorrelation, rowsof({{1, 2, 3}, {2, 4, 6}, {3, 2, 1}}), d);
    EXPECT_NEAR(d[1][2], 0, 1e-15);
    EXPECT_NEAR(d[1][3], 2, 1e-15);
    // Gower: a constant column counts in m but adds nothing: (1/1 + 0) / 2.
    build(distgower, rowsof({{0, 5}, {1, 5}}), d);
    EXPECT_EQ(d[1][2], 0.5);
    // Gower with values beyond 1e10 still finds the true range.
    build(distgower, rowsof({{2e10}, {3e10}, {2.5e10}}), d);
    EXPECT_DOUBLE_EQ(d[1][3], 0.5);
    EXPECT_TRUE(messages().isEmpty());
}

// Large values close together: r from centred values keeps its digits.
TEST(QuantitativeDistances, CorrelationOfLargeCloseValues)
{
    TarrayDD d;
    build(distcorrelation, rowsof({{1e9 + 1, 1e9 + 2, 1e9 + 3}, {5e8 + 2, 5e8 + 4, 5e8 + 6}}), d);
    EXPECT_NEAR(d[1][2], 0, 1e-12);
}

TEST(QuantitativeDistances, NoCommonKnownValuesFails)
{
    const QString message = "Matrix contains pairs of rows with no common known values";
    TarrayDD d;
    int err = 0;
    // (?, 1) and (2, ?) share no column.
    distmanhattan(rowsof({{NA, 1}, {2, NA}}), d, 2, 2, err);
    EXPECT_EQ(err, 1);
    // A row with nothing known fails on its own diagonal pair.
    err = 0;
    disteuclidean(rowsof({{1, 2}, {NA, NA}}), d, 2, 2, err);
    EXPECT_EQ(err, 1);
    EXPECT_EQ(messages(), QStringList({message, message}));

    // Gower speaks only when not silent; its flag is set either way.
    err = 0;
    distgower(rowsof({{NA, 1}, {2, NA}}), d, 2, 2, err, true);
    EXPECT_EQ(err, 1);
    EXPECT_EQ(messages().size(), 2);
    err = 0;
    distgower(rowsof({{NA, 1}, {2, NA}}), d, 2, 2, err, false);
    EXPECT_EQ(err, 1);
    EXPECT_EQ(messages().size(), 3);
}

TEST(QuantitativeDistances, OneRowGivesItsDiagonal)
{
    TarrayDD d;
    int err = 0;
    disteuclidean(rowsof({{3, 4}}), d, 1, 2, err);
    ASSERT_EQ(d.rows(), 2);
    EXPECT_EQ(d[1][1], 0);
    EXPECT_EQ(err, 0);
}

// Twins: -d for the distances, 1 - d for the similarity indices; a failed
// builder's matrix is returned as it is, and an error flag already set by
// the caller leaves the distances untransformed.
TEST(QuantitativeDistances, TwinsTurnDistancesIntoSimilarities)
{
    TarrayDD s;
    int err = 0;
    simeuclidean(rowsof({{0, 0}, {3, 4}}), s, 2, 2, err);
    EXPECT_EQ(s[1][2], -5);
    EXPECT_EQ(s[2][1], -5);
    EXPECT_EQ(s[1][1], 0);
    simbraycurtis(rowsof({{1, 0}, {0, 1}}), s, 2, 2, err, false);
    EXPECT_EQ(s[1][2], 0);
    EXPECT_EQ(s[1][1], 1);

    err = 1;
    simbraycurtis(rowsof({{1, 0}, {0, 1}}), s, 2, 2, err, false);
    EXPECT_EQ(s[1][2], 1);
}

TEST(GeographicalDistance, VincentyOnTheEllipsoid)
{
    TarrayDD d;
    int err = 0;
    // Reference: an independent python run of Vincenty's published inverse
    // method with the same constants (one degree of longitude on the equator;
    // Paris (48.8566, 2.3522) to London (51.5074, -0.1278)).
    distgeographic(rowsof({{0, 0}, {0, 1}, {0, 0}, {48.8566, 2.3522}, {51.5074, -0.1278}}), d, 5, 2, err);
    EXPECT_NEAR(d[1][2], 111319.49079243522, 1e-6);
    EXPECT_NEAR(d[4][5], 343923.120089684, 1e-6);
    EXPECT_NEAR(d[5][4], 343923.120089684, 1e-6);
    EXPECT_EQ(d[1][3], 0);
    EXPECT_EQ(d[2][2], 0);
    EXPECT_EQ(err, 0);

    // Nearly antipodal points do not settle: NaN and the flag, and a message
    // that names the pairs (the exact antipodes on the equator and through
    // the poles among them), where there was none.
    distgeographic(rowsof({{0, 0}, {0.5, 179.7}, {10, 10}, {0, 180}, {89.9, 0}, {-89.9, 180}}), d, 6, 2, err);
    EXPECT_EQ(err, 1);
    EXPECT_TRUE(std::isnan(d[1][2]));
    EXPECT_TRUE(std::isnan(d[2][1]));
    EXPECT_TRUE(std::isnan(d[1][4]));
    EXPECT_TRUE(std::isnan(d[5][6]));
    EXPECT_GT(d[1][3], 0);
    EXPECT_EQ(messages(), QStringList{"The distance of 3 pairs is NA (rows 1 and 2, 1 and 4, 5 and 6): the points "
                                      "are antipodal or nearly so, where the geodesic is not found"});
}

// Reference: Vincenty's inverse formulae (Survey Review 1975) written out
// apart from the program in numpy, on the program's Earth model:
// a = 6378137 m, f = 1/298.257223563, b = 6356752.3142 m.
// With the two columns swapped the positions are off the globe: refused
// naming the first such row, not measured wrongly (Sydney to London came out
// 9,556,729 m instead of 16,989,296 m).
TEST(GeographicalDistance, SixCitiesAndTheirColumnsSwapped)
{
    const double cities[6][2] = {{-33.8688, 151.2093}, {51.5074, -0.1278}, {40.7128, -74.0060},
                                 {35.6762, 139.6503},  {-33.9249, 18.4241}, {-22.9068, -43.1729}};
    TarrayDD latlon(7, 3), swapped(7, 3), d;
    for (int i = 1; i <= 6; ++i) {
        latlon[i][1] = swapped[i][2] = cities[i - 1][0];
        latlon[i][2] = swapped[i][1] = cities[i - 1][1];
    }
    int err = 0;
    distgeographic(latlon, d, 6, 2, err);
    ASSERT_EQ(err, 0);
    EXPECT_NEAR(d[1][2], 16989295.770480, 1e-5);
    EXPECT_NEAR(d[1][4], 7792174.827068, 1e-5);
    EXPECT_NEAR(d[2][3], 5585233.578927, 1e-5);
    EXPECT_NEAR(d[5][6], 6069411.632460, 1e-5);
    EXPECT_NEAR(d[4][6], 18563288.414507, 1e-5);

    distgeographic(swapped, d, 6, 2, err);
    EXPECT_EQ(err, 1);
    EXPECT_EQ(messages(), QStringList{"Row 1 has the latitude 151.2093, outside -90 to 90 degrees (latitude goes in "
                                      "the first column, longitude in the second)"});
}

// Positions off the globe are refused, whatever the row; the poles and a
// longitude a whole turn from the meridian are places.
TEST(GeographicalDistance, RefusesLatitudesBeyondThePoles)
{
    const struct {
        TarrayDD rows;
        const char *message;
    } cases[] = {
        {rowsof({{0, 0}, {95, 10}}), "Row 2 has the latitude 95, outside -90 to 90 degrees (latitude goes in the first "
                                     "column, longitude in the second)"},
        {rowsof({{-90.5, 0}, {0, 0}}), "Row 1 has the latitude -90.5, outside -90 to 90 degrees (latitude goes in "
                                       "the first column, longitude in the second)"},
        {rowsof({{0, 0}, {1e308, 0}}), "Row 2 has the latitude 1E308, outside -90 to 90 degrees (latitude goes in "
                                       "the first column, longitude in the second)"},
        {rowsof({{0, 400}, {0, 0}}), "Row 1 has the longitude 400, outside -360 to 360 degrees"},
        {rowsof({{90, -360}, {-90, 360}}), ""},
    };
    for (const auto &c : cases) {
        testsupport::modal().clear();
        TarrayDD d;
        int err = 0;
        distgeographic(c.rows, d, 2, 2, err);
        const bool refused = *c.message;
        EXPECT_EQ(err, refused ? 1 : 0) << c.message;
        EXPECT_EQ(messages(), refused ? QStringList{QString::fromLatin1(c.message)} : QStringList());
        if (!refused) {
            EXPECT_NEAR(d[1][2], 20003931.4586, 1e-3) << "pole to pole: Vincenty in numpy";
        }
    }
}

TEST(GeographicalDistance, RefusesMissingOrTooFewCoordinates)
{
    TarrayDD d;
    int err = 0;
    distgeographic(rowsof({{0}, {1}}), d, 2, 1, err);
    EXPECT_EQ(err, 1);
    err = 0;
    distgeographic(rowsof({{0, 0}, {NA, 1}}), d, 2, 2, err);
    EXPECT_EQ(err, 1);
    EXPECT_EQ(messages(), QStringList({"Geographical distance needs two columns: latitude and longitude",
                                       "Matrix contains rows with missing latitude or longitude"}));
}

// Reference: 1 - scipy.stats.spearmanr (Pearson's r of the midranks); a
// constant row has no rank correlation and is at 1, its diagonal too.
TEST(QuantitativeDistances, RhoMatchesSpearmanWithTies)
{
    TarrayDD x = rowsof({{1, 0, 3, 5, 2}, {0, 2, 4, 1, 0}, {6, 1, 0, 2, 3}, {2, 2, 2, 2, 2}, {1, 1, 3, 3, 2}});
    TarrayDD d;
    build(distrho, x, d);
    expectmatrix(d, {{0, 0.8461032471872268, 1.2, 1.0, 0.05131670194948623},
                     {0.8461032471872268, 0.0, 1.9746794344808962, 1.0, 0.5944464471730937},
                     {1.2, 1.9746794344808962, 0, 1.0, 1.474341649025257},
                     {1.0, 1.0, 1.0, 1.0, 1.0},
                     {0.05131670194948623, 0.5944464471730937, 1.474341649025257, 1.0, 0.0}});
    // An unknown value takes its row's mean: (4, 1, 7/3, 2) against (1, 2, 3, 4).
    build(distrho, rowsof({{4, 1, NA, 2}, {1, 2, 3, 4}}), d);
    EXPECT_NEAR(d[1][2], 1.4, 1e-14);
}

namespace {
// Seven rows of three variables, invertible covariance.
TarrayDD measurements()
{
    return rowsof({{2.0, 3.1, 1.0}, {4.2, 1.0, 2.2}, {3.3, 3.9, 0.5}, {1.1, 2.2, 3.3}, {5.0, 0.4, 1.9}, {2.7, 2.8, 2.6},
                   {3.9, 1.7, 0.8}});
}
} // namespace

// Reference: scipy.spatial.distance.mahalanobis with the inverse of
// numpy.cov of the columns; with an unknown value, a numpy script of the
// pairwise covariance and the quadratic form over the known columns,
// scaled by 3/2.
TEST(QuantitativeDistances, MahalanobisMatchesReference)
{
    TarrayDD x = measurements();
    TarrayDD d;
    int err = 0;
    distmahalanobis(x, d, 7, 3, err);
    EXPECT_EQ(err, 0);
    const double row1[] = {0.0, 2.5559112559413704, 2.3818180217744414, 2.2439550848754406, 2.8540251666808527,
                           2.9143574467735545, 1.4597420765346547};
    const double row5[] = {2.8540251666808527, 0.6945014561713208, 2.9255642652422775, 2.9307706963350246, 0.0,
                           2.5220567219632377, 1.736768773658591};
    for (int j = 1; j <= 7; ++j) {
        EXPECT_NEAR(d[1][j], row1[j - 1], 1e-12);
        EXPECT_NEAR(d[5][j], row5[j - 1], 1e-12);
        EXPECT_EQ(d[j][1], d[1][j]);
    }

    x[2][3] = NA;
    distmahalanobis(x, d, 7, 3, err);
    EXPECT_EQ(err, 0);
    const double row2[] = {2.3011527605052455, 0.0, 4.720687015019402, 4.46265203097722, 0.837729073892271,
                           1.9045490689795894, 1.0118237866715114};
    for (int j = 1; j <= 7; ++j)
        EXPECT_NEAR(d[2][j], row2[j - 1], 1e-12);
    EXPECT_NEAR(d[1][3], 2.8477455023149765, 1e-12);
    EXPECT_TRUE(messages().isEmpty());
}

// Two perfectly collinear columns: the inversion fails with its own message.
TEST(QuantitativeDistances, MahalanobisOfCollinearColumnsFails)
{
    TarrayDD d;
    int err = 0;
    distmahalanobis(rowsof({{1, 2}, {2, 4}, {3, 6}, {5, 10}}), d, 4, 2, err);
    EXPECT_EQ(err, 1);
    ASSERT_EQ(messages().size(), 1);
    EXPECT_TRUE(messages()[0].startsWith("Error in Gauss"));
}

// A covariance matrix singular only up to rounding: three rows of
// proportions summing to 1 (rank 2 in three columns), and three rows in
// four columns. R's solve() refuses both ("computationally singular").
TEST(QuantitativeDistances, MahalanobisOfRankDeficientCovarianceFails)
{
    const TarrayDD tables[] = {rowsof({{0.2, 0.5, 0.3}, {0.1, 0.1, 0.8}, {0.3, 0.3, 0.4}}),
                               rowsof({{3.1, 0.2, 7.7, 1.5}, {2.4, 5.5, 0.9, 4.2}, {6.8, 1.3, 2.6, 9.0}})};
    for (const TarrayDD &x : tables) {
        testsupport::modal().clear();
        TarrayDD d;
        int err = 0;
        distmahalanobis(x, d, 3, int(x.cols()) - 1, err);
        EXPECT_EQ(err, 1);
        ASSERT_EQ(messages().size(), 1);
        EXPECT_EQ(messages()[0], "Error in Gauss - ill conditioned matrix");
    }
}

// The distance does not depend on the units of the columns: the same
// correlated data with columns scaled by 1e9 and 1e-9 give the same matrix,
// with no message.
TEST(QuantitativeDistances, MahalanobisIgnoresTheUnitsOfTheColumns)
{
    const TarrayDD rows = rowsof({{1.0, 2.1, 0.3}, {2.0, 3.9, 1.1}, {3.0, 6.2, 0.2},
                                  {4.0, 7.8, 2.5}, {5.0, 10.3, 1.9}, {6.0, 11.7, 0.7}});
    TarrayDD scaled = rows;
    for (int i = 1; i <= 6; ++i) {
        scaled[i][1] *= 1e9;
        scaled[i][2] *= 1e-9;
    }
    testsupport::modal().clear();
    TarrayDD plain, wide;
    int err1 = 0, err2 = 0;
    distmahalanobis(rows, plain, 6, 3, err1);
    distmahalanobis(scaled, wide, 6, 3, err2);
    ASSERT_EQ(err1, 0);
    ASSERT_EQ(err2, 0);
    EXPECT_TRUE(messages().isEmpty());
    for (int i = 1; i <= 6; ++i)
        for (int j = 1; j <= 6; ++j)
            EXPECT_NEAR(wide[i][j], plain[i][j], 1e-9 * (1 + plain[i][j]));
}

// A matrix large enough to be spread over the cores and cut into blocks:
// every pair must still equal the plain formula, both triangles alike.
TEST(QuantitativeDistances, LargeMatrixEqualsPlainFormula)
{
    const int n = 300, m = 120;
    TarrayDD x(n + 1, m + 1);
    unsigned seed = 99;
    for (int i = 1; i <= n; ++i)
        for (int k = 1; k <= m; ++k) {
            seed = seed * 1103515245u + 12345u;
            x[i][k] = (seed >> 16) % 7 == 0 ? NA : double((seed >> 8) % 50);
        }
    TarrayDD euclid, bray;
    int err = 0;
    disteuclidean(x, euclid, n, m, err);
    build(distbraycurtis, x, bray);
    ASSERT_EQ(err, 0);
    for (int i = 1; i <= n; ++i)
        for (int j = 1; j <= n; ++j) {
            double ss = 0, num = 0, den = 0;
            int known = 0;
            for (int k = 1; k <= m; ++k)
                if (x[i][k] != NA && x[j][k] != NA) {
                    ss += (x[i][k] - x[j][k]) * (x[i][k] - x[j][k]);
                    num += std::fabs(x[i][k] - x[j][k]);
                    den += x[i][k] + x[j][k];
                    ++known;
                }
            ASSERT_NEAR(euclid[i][j], std::sqrt(double(m) * ss / known), 1e-10) << i << ", " << j;
            ASSERT_NEAR(bray[i][j], den ? num / den : 0.0, 1e-14) << i << ", " << j;
        }
}

} // namespace distquant_test
