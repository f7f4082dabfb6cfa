// The common allometric component engine against R on small tables: the
// CAC is the normalised slope vector of lm(X ~ s) on the group-centred
// coordinates, the RSCs are prcomp of X - X a a' (column-sum sign rule), CAC
// scores are the grand-centred coordinates times a, and R2 is the fitted
// over the total sum of squares of lm(X ~ s) over all coordinates.
#include "landmarks/landcac.h"
#include "landmarktest.h"

#include <gtest/gtest.h>
#include <cmath>
#include <random>

namespace landcac_test {

using landmarktest::Rows;

namespace {

// Size, then four 2D landmarks, of ten specimens.
const Rows specimens = {
    {4.5, 0.085, 1.037, 0.957, 1.042, 1.014, -0.061, -0.072, -0.024},
    {5.59, 0.048, 1.009, 0.912, 1.064, 0.992, -0.081, -0.048, -0.021},
    {5.1, 0.031, 1.022, 0.95, 1.067, 0.986, -0.091, -0.068, -0.032},
    {2.9, 0.074, 1.005, 0.967, 1.06, 0.999, -0.055, -0.03, -0.009},
    {3.2, 0.034, 1.025, 0.992, 1.016, 1.029, -0.056, -0.048, 0.028},
    {5.49, 0.1, 1.01, 0.95, 1.08, 1.013, -0.071, -0.052, -0.004},
    {2.02, 0.064, 1.001, 0.983, 1.019, 1.01, -0.059, -0.033, -0.011},
    {5.28, 0.101, 1.056, 0.924, 1.051, 1.03, -0.123, -0.059, -0.019},
    {5.19, 0.107, 1.047, 0.944, 1.058, 1.011, -0.052, -0.058, -0.023},
    {3.87, 0.075, 1.025, 0.955, 1.032, 1.013, -0.077, -0.017, -0.0},
};

// Builds the engine's input from the first specimens and their group numbers. groups counts from 0
// and needs at least as many entries as rows, while group1nums counts from 1.
Tmyarray cactable(int rows, const std::vector<int> &groups)
{
    Tmyarray a = landmarktest::selection(Rows(specimens.begin(), specimens.begin() + rows));
    // One entry more than there are rows, because slot 0 is only padding. Rows start as 0, which
    // means no group.
    a.group1nums.assign(rows + 1, 0);
    for (int i = 1; i <= rows; ++i) {
        a.group1nums[i] = groups[i - 1];
        // numgroups1 ends as the highest group number, so a 0 adds no group: {1, 1, 1, 1, 1, 2, 2,
        // 2, 2, 0} gives 2.
        a.numgroups1 = std::max(a.numgroups1, groups[i - 1]);
    }
    return a;
}

// One table and R's figures for it. a, v1, v2 and vlast hold one loading per coordinate (CAC, RSC
// 1, RSC 2 and the last RSC), d and pct one entry per RSC, and the two score lists one entry per
// row. The lists count from 0, the engine's arrays from 1. The length of d also tells the tests
// how many RSCs to expect.
struct Rcase {
    const char *name;
    int rows;
    std::vector<int> groups; // 0: an empty group cell
    bool logsizes;
    std::vector<double> a, d, pct, v1, v2, vlast, cacscores, rsc1scores;
    double r2;
};

// The cases cover log and raw sizes, two groups, a row without a group, and fewer specimens than
// coordinates. In "wide", five centred rows span four dimensions; the CAC takes one and three RSCs
// remain. The order matters: AnyUnitAndOffsetGiveTheComponents picks the raw-size case by its
// index, 1.
const Rcase rcases[] = {
    {"oneGroupLog", 10, {1, 1, 1, 1, 1, 1, 1, 1, 1, 1}, true,
     {0.233378126130199, 0.287813648375048, -0.605985254884007, 0.472819472604322, -0.0546097586211389, -0.333111261837663, -0.322674661059565, -0.232071747209117},
     {0.000800210385314507, 0.000524263982747235, 0.00033747439391475, 0.000177516992276486},
     {43.5023257956481, 28.5008830164464, 18.3463265426108, 9.65046464529466},
     {0.801371994341867, 0.334301566240155, 0.141155050777898, -0.197602142434304, 0.395763796672429, 0.102794377807053, 0.0574437327906266, 0.128757854661159},
     {0.390663901244278, -0.430328597137949, 0.00618100534887403, 0.458360727819775, -0.311195631278829, 0.543011012006591, 0.174923353755893, -0.172523602265395},
     {-0.111344348429897, -0.0784457114061316, 0.0279948236301244, 0.510024896337749, 0.285549392827213, 0.0379708676754097, -0.111864018715024, 0.790598381089416},
     {0.00782601247276755, 0.0282268373378856, 0.0190570589653636, -0.0197132188689758, -0.0633294513578349, 0.0180555468133707, -0.0501157119985843, 0.0557054232407647, 0.0236976985238251, -0.0194101951285813},
     {0.0167505951268787, -0.0419576048690308, -0.0524316605246537, -0.00588312107272574, -0.00352842603044305, 0.0135483901598664, -0.00136150128437785, 0.0308372679596377, 0.0333979728497158, 0.0106280876851324},
     0.299347099934117},
    {"oneGroupRaw", 10, {1, 1, 1, 1, 1, 1, 1, 1, 1, 1}, false,
     {0.236650166096797, 0.254671351231407, -0.610707146312195, 0.474503903408034, -0.0655973297771905, -0.335720808304309, -0.318163780678408, -0.250564096997372},
     {0.000803630137886174, 0.00052230280672481, 0.000334760646430634, 0.000172696798990958},
     {43.8330069937748, 28.4883573931861, 18.2591033666696, 9.41953224636951},
     {0.80298379332577, 0.342599013312128, 0.131779878199722, -0.192462415155143, 0.395371790821655, 0.0937702798692107, 0.0529295880077739, 0.124587184481729},
     {0.385330351814797, -0.42762811169689, 0.0224888280696086, 0.452852504767404, -0.305410586770185, 0.561612021659196, 0.171422339964956, -0.158127390329068},
     {-0.101075480407603, -0.0943368211199851, 0.0548683342320325, 0.518591463379176, 0.29788994091107, 0.00417768491887962, -0.156276232285185, 0.771853963341292},
     {0.00744709365104435, 0.0292510815239194, 0.0196256691588884, -0.0190232477638245, -0.0647178004125294, 0.0184750658722437, -0.0495574770687446, 0.0548723061455904, 0.0232018138621728, -0.0195745049687597},
     {0.01686470161852, -0.0415322520895025, -0.0520379256099354, -0.00635391794440404, -0.00443406950290849, 0.0136405150959619, -0.00218866941177925, 0.0319641377154409, 0.033687216708678, 0.0103902634199288},
     0.319266238980247},
    {"twoGroups", 10, {1, 1, 1, 1, 1, 2, 2, 2, 2, 2}, true,
     {0.235401504277707, 0.288124264768208, -0.605835384657238, 0.472375545763771, -0.053859145810635, -0.333352632837856, -0.321861100971724, -0.231896564379589},
     {0.000556805070937021, 0.000510325712456052, 0.000221649413099339, 0.000160916399617446},
     {38.4083864465959, 35.2022425813421, 15.2893656296164, 11.1000053424456},
     {0.338675001125787, 0.601656461913765, 0.194242932730941, -0.362026646807618, 0.475097383362166, -0.0124351008351771, -0.308765933897108, 0.182500899146997},
     {0.62337016172912, -0.116702156845068, 0.146674639401398, 0.327361733668686, -0.0848428173426901, 0.670208339310975, -0.0519549161067196, -0.100171146020924},
     {-0.264075176464024, -0.126851108587252, 0.316984183044426, 0.565249835295296, 0.167514319501658, -0.0546295961384237, -0.427010168457382, 0.529909072243178},
     {0.00783937183659467, 0.0281484888293193, 0.0189324261497536, -0.0197144585222411, -0.0633675368340571, 0.0180943898508056, -0.0501113977958127, 0.0557865443096432, 0.0237567680750582, -0.0193645958990628},
     {0.0225093416650186, -0.0406398526462346, -0.030839066661637, -0.0224748675357503, 0.0233721841155892, -0.00664801796758487, -0.00448015632813394, 0.0349624395986515, 0.0219817416014838, 0.00225625415859752},
     0.344582912523816},
    {"ungroupedRow", 10, {1, 1, 1, 1, 1, 2, 2, 2, 2, 0}, true,
     {0.228607282149857, 0.291544726930992, -0.614680144935319, 0.468951026039659, -0.056812855804028, -0.340349598628847, -0.306941945650687, -0.227408727788049},
     {0.000552592237696568, 0.000476293093962105, 0.000200662028826349, 0.000141103152785055},
     {40.3160566713831, 34.7494192976861, 14.6399119894985, 10.2946120414323},
     {0.212935198031315, 0.620318920966749, 0.147000155748071, -0.422624407302775, 0.481911481870559, -0.148429283704346, -0.269788291509814, 0.206366061736389},
     {0.713411014203247, 0.0399018344620177, 0.116532372926299, 0.236925473814264, 0.0124458497605428, 0.647307016280446, -0.00475274489811654, -0.0235633879544259},
     {-0.392458400286997, 0.108096171218623, 0.330936827603324, 0.526244981131424, -0.00198326827051763, 0.183355889825142, -0.526031125686686, 0.370818819511734},
     {0.00728708385899446, 0.0286509330816287, 0.0189884063455559, -0.0197553078759473, -0.0633227573743872, 0.0177406808414776, -0.0501573337185618, 0.0560545346920283, 0.0233086458492497, -0.0187948857000374},
     {0.0185958904739989, -0.0360536733476447, -0.0255727299481747, -0.0260887051969016, 0.0271682503874488, -0.0123134842296711, -0.00472835348324856, 0.0395720701541098, 0.0144583934804342, 0.00496234170964887},
     0.353756844980329},
    {"wide", 5, {1, 1, 1, 1, 1}, true,
     {-0.13848122662895, 0.0596930067793586, -0.63927258665898, 0.284548597629237, -0.25922232761599, -0.3674785180231, -0.29419361691646, -0.445910069149665},
     {0.000778295764320859, 0.000617732796645542, 0.000253523848643735},
     {47.1822392417835, 37.4485098531389, 15.3692509050776},
     {0.785994508199308, -0.190391934168787, -0.124467220710575, 0.30008580794605, -0.127455066671004, 0.274545692582591, 0.29613604445769, -0.247190766735199},
     {0.419232905914085, 0.502594698975932, 0.113252545177965, -0.285056514666832, 0.271450514095365, 0.0650910310279653, -0.58877458797166, -0.230176550179889},
     {-0.103989085174743, 0.0252553912474306, 0.736949396614452, 0.384937540314089, -0.346223525948796, -0.138359831081885, -0.124278341736827, -0.377912467724622},
     {-0.00071175876097042, 0.0424220625365457, 0.0381325422221185, -0.01973081173589, -0.0601120342618037},
     {0.016588402492534, 0.00871928293456383, -0.0161315647930489, 0.0304808296534215, -0.0396569502874706},
     0.402616642173763},
};

// Compares expected[k] with actual[k + 1]. Only the length of expected sets the range, so actual
// may be longer, but must reach that index.
void expectnear(const std::vector<double> &expected, const TarrayD &actual, double tol, const char *what)
{
    for (size_t k = 0; k < expected.size(); ++k)
        EXPECT_NEAR(actual[k + 1], expected[k], tol) << what << " " << k + 1;
}

// Copies the loadings of RSC k into an array counted from 1, the form expectnear compares; slot 0
// stays 0.
TarrayD column(const TarrayDD &v, int N, int k)
{
    TarrayD c(N + 1, 0);
    for (int j = 1; j <= N; ++j)
        c[j] = v[j][k];
    return c;
}

// rows x (1 + 2 landmarks) random table with sizes in 1..5, one group.
Tmyarray randomtable(int rows, int landmarks, unsigned seed)
{
    // The generator yields the same sequence for a seed everywhere, but how the distribution maps
    // it to doubles is left to the library. Tests on this table should therefore check counts, not
    // exact figures.
    std::mt19937 gen(seed);
    std::uniform_real_distribution<double> u(0, 1);
    Rows r(rows, std::vector<double>(1 + 2 * landmarks));
    for (auto &row : r) {
        row[0] = 1 + 4 * u(gen);
        // Coordinate j grows by 0.1 j per unit of log size on top of the noise, so there is a
        // slope for the CAC to follow. The size in row[0] has to be drawn first, and being at
        // least 1 it has a finite logarithm.
        for (int j = 1; j <= 2 * landmarks; ++j)
            row[j] = u(gen) + 0.1 * j * std::log(row[0]);
    }
    Tmyarray a = landmarktest::selection(r);
    a.group1nums.assign(rows + 1, 1);
    a.numgroups1 = 1;
    return a;
}

} // namespace

TEST(Landcac, MatchesLinearModelAndPrcomp)
{
    for (const Rcase &c : rcases) {
        SCOPED_TRACE(c.name);
        const Landcacresult r = landcaccompute(cactable(c.rows, c.groups), c.logsizes);
        ASSERT_TRUE(r.complete);
        // d lists the RSCs alone, while numcomp counts the CAC too: four eigenvalues mean five
        // components. Here each RSC has variance, so namedcomp is the same.
        const int K = int(c.d.size());
        EXPECT_EQ(r.numcomp, K + 1);
        EXPECT_EQ(r.namedcomp, K + 1);
        expectnear(c.a, r.a, 1e-10, "a");
        expectnear(c.d, r.d, 1e-14, "d");
        TarrayD pct(K + 1, 0);
        // The percentages are shares of the listed RSCs' total, without the CAC's variance, and so
        // add up to 100. In oneGroupLog the eigenvalues sum to 0.00183946, and 0.00080021 of that
        // is 43.502 %.
        double pctsum = 0;
        for (int k = 1; k <= K; ++k)
            pctsum += pct[k] = r.percent(k);
        expectnear(c.pct, pct, 1e-9, "% variance");
        EXPECT_NEAR(pctsum, 100, 1e-10);
        expectnear(c.v1, column(r.v, r.N, 1), 1e-8, "v1");
        expectnear(c.v2, column(r.v, r.N, 2), 1e-8, "v2");
        expectnear(c.vlast, column(r.v, r.N, K), 1e-8, "last RSC");
        // An eigenvector is determined only up to its sign. Turning each column so that its
        // loadings do not sum below 0 settles it; without that rule the loadings and scores could
        // come out as the negatives of R's.
        for (int k = 1; k < int(r.v.cols()); ++k) {
            double sum = 0;
            for (int j = 1; j <= r.N; ++j)
                sum += r.v[j][k];
            EXPECT_GE(sum, 0) << "column " << k;
        }
        // Component 0 is the CAC and k is RSC k. The CAC is asked for with the eigenvalue scale
        // on, which must make no difference; RSC 1 is asked for without it, as R gives raw scores.
        expectnear(c.cacscores, r.scores(0, true), 1e-12, "CAC score");
        expectnear(c.rsc1scores, r.scores(1, false), 1e-10, "RSC 1 score");
        EXPECT_NEAR(r.r2, c.r2, 1e-12);
    }
}

TEST(Landcac, EigenvalueScaleAppliesToRscsOnly)
{
    const Landcacresult r = landcaccompute(cactable(10, std::vector<int>(10, 1)), true);
    ASSERT_TRUE(r.complete);
    // Compared exactly, not within a tolerance: the scale flag must leave the CAC's scores
    // untouched.
    EXPECT_EQ(r.scores(0, true), r.scores(0, false));
    const TarrayD raw = r.scores(2, false), scaled = r.scores(2, true);
    for (int i = 1; i <= r.M; ++i)
        EXPECT_NEAR(scaled[i], raw[i] / std::sqrt(r.d[2]), 1e-12);
    EXPECT_EQ(r.displacement(3, 0, true), r.a[3]);
    // Scores are divided by the root of the eigenvalue and displacements multiplied by it, so the
    // product of the two does not depend on the scale. For coordinate 3 of RSC 2 the value is
    // 0.006181 * 0.0228968 = 0.00014153.
    EXPECT_NEAR(r.displacement(3, 2, true), r.v[3][2] * std::sqrt(r.d[2]), 1e-15);
}

// A common factor of the sizes cancels in the normalisation, and a common
// shift of the log sizes in the centred columns.
TEST(Landcac, SizesTimesAConstantLeaveTheComponents)
{
    const Tmyarray base = cactable(10, {1, 1, 1, 1, 1, 2, 2, 2, 2, 2});
    for (bool logsizes : {true, false}) {
        // A fresh copy for each pass, since the loop below multiplies the sizes in place and base
        // is also the table compared against.
        Tmyarray scaled = base;
        for (int i = 1; i <= scaled.numrows; ++i)
            scaled.arr[i][1] *= 37.5;
        const Landcacresult r = landcaccompute(base, logsizes), s = landcaccompute(scaled, logsizes);
        ASSERT_TRUE(r.complete && s.complete);
        for (int j = 1; j <= r.N; ++j) {
            EXPECT_NEAR(s.a[j], r.a[j], 1e-12);
            EXPECT_NEAR(s.d[j], r.d[j], 1e-15);
            // Loadings get a wider tolerance than eigenvalues: RSC 1 and 2 are close here
            // (0.000557 and 0.000510 with log sizes), and close eigenvalues let rounding turn
            // their vectors more.
            for (int k = 1; k < r.numcomp; ++k)
                EXPECT_NEAR(s.v[j][k], r.v[j][k], 1e-9);
        }
    }
}

// The raw-size case in a unit of 1e-16 (R 4.2.2, the same lm and prcomp
// on the coordinates times 1e-16: the same a and percentages, eigenvalues
// times 1e-32), and with 1e9 added to the coordinates and the sizes, which
// leaves every centred figure as it is (R's lm finds s + 1e9 collinear with
// its intercept, so the base figures stand; the values beside 1e9 keep 1e-7
// of their 0.02 spread).
TEST(Landcac, AnyUnitAndOffsetGiveTheComponents)
{
    const Rcase &c = rcases[1];
    // Guards the index above: if the cases were reordered, the figures of another table would be
    // compared.
    ASSERT_STREQ(c.name, "oneGroupRaw");
    const struct {
        double unit, offset, tolerance;
    } twins[] = {{1e-16, 0, 1e-10}, {1, 1e9, 1e-4}};
    for (const auto &t : twins) {
        SCOPED_TRACE(testing::Message() << "unit " << t.unit << " offset " << t.offset);
        Tmyarray table = cactable(10, std::vector<int>(10, 1));
        // The unit applies to the coordinates only, the offset to the sizes as well. With raw
        // sizes an offset cancels in the centring, which it would not do inside a logarithm; hence
        // the false passed below.
        for (int i = 1; i <= table.numrows; ++i)
            for (int j = 1; j <= table.numcolumns; ++j)
                table.arr[i][j] = (j == 1 ? table.arr[i][j] : table.arr[i][j] * t.unit) + t.offset;
        const Landcacresult r = landcaccompute(table, false);
        ASSERT_TRUE(r.complete) << r.messages.join("; ").toStdString();
        // In the unit of 1e-16 the largest eigenvalue is about 8e-36, so a fixed limit for having
        // no variance would drop the RSCs from the lists. The limit has to be relative.
        EXPECT_EQ(r.namedcomp, 5);
        expectnear(c.a, r.a, t.tolerance, "a");
        for (int k = 1; k <= 4; ++k) {
            // The tolerance is a share of the largest eigenvalue in the same unit, so it shrinks
            // with the table. A fixed one would accept nearly anything at 1e-36.
            EXPECT_NEAR(r.d[k], c.d[k - 1] * t.unit * t.unit, t.tolerance * c.d[0] * t.unit * t.unit) << k;
            EXPECT_NEAR(r.percent(k), c.pct[k - 1], 100 * t.tolerance) << k;
        }
    }
}

TEST(Landcac, RowWithoutGroupDoesNotMoveTheComponentsButGetsScores)
{
    const std::vector<int> groups = {1, 1, 1, 1, 1, 2, 2, 2, 2, 0};
    Tmyarray moved = cactable(10, groups);
    // Row 10 becomes an outlier in size and shape, its coordinates moved by 0.6 up to 2.7. With
    // group 0 it must not enter the slopes or the residual variance.
    moved.arr[10][1] = 9.5;
    for (int j = 2; j <= moved.numcolumns; ++j)
        moved.arr[10][j] += 0.3 * j;
    const Landcacresult r = landcaccompute(cactable(10, groups), true), m = landcaccompute(moved, true);
    ASSERT_TRUE(r.complete && m.complete);
    for (int j = 1; j <= r.N; ++j) {
        EXPECT_NEAR(m.a[j], r.a[j], 1e-12);
        EXPECT_NEAR(m.d[j], r.d[j], 1e-15);
        for (int k = 1; k < r.numcomp; ++k)
            EXPECT_NEAR(m.v[j][k], r.v[j][k], 1e-9);
    }
    // The row is still projected on the CAC. Its score was -0.0188 and becomes about -1.64: the
    // move has a component of -1.80 along a, and a tenth of that goes into the grand mean, which
    // takes in the ungrouped row too.
    EXPECT_GT(std::fabs(m.scores(0, false)[10]), 0.1);
}

TEST(Landcac, NumberOfComponents)
{
    // With more rows than coordinates the count is the coordinates less 3: 20 - 3 = 17 and 4 - 3 =
    // 1. With fewer rows it is the rows less 1: 8 gives 7 and 5 gives 4. The CAC is included.
    struct Count {
        int rows, landmarks, numcomp;
    } counts[] = {{21, 10, 17}, {8, 10, 7}, {5, 3, 4}, {30, 2, 1}};
    for (const Count &c : counts) {
        const Landcacresult r = landcaccompute(randomtable(c.rows, c.landmarks, 3), true);
        EXPECT_EQ(r.numcomp, c.numcomp) << c.rows << " x " << c.landmarks;
        // numcomp is set even though the computation fails, so the count can be checked before the
        // two outcomes part.
        if (r.numcomp == 1) {
            // Two landmarks: no RSC is listed.
            EXPECT_FALSE(r.complete);
            EXPECT_EQ(r.messages, QStringList{QStringLiteral("Total variance is zero")});
        } else {
            EXPECT_TRUE(r.complete);
            EXPECT_EQ(r.namedcomp, r.numcomp);
        }
    }
}

// Shapes that vary along two directions besides size: RSC 3 and 4 have no
// variance (rounding beside RSC 1) and end the lists, while the tables keep
// numcomp components.
TEST(Landcac, ListsEndAtTheFirstEigenvalueWithoutVariance)
{
    std::mt19937 gen(11);
    std::uniform_real_distribution<double> u(-1, 1);
    const double w1[] = {0.5, -0.25, 0, 0.25, 0.5, 0, -0.5, 0.75}, w2[] = {0, 0.5, 0.5, -0.5, 0, 0.25, 0.25, 0};
    const double base[] = {0, 1, 1, 1, 1, 0, 0, 0}, slope[] = {0.125, 0, -0.25, 0, 0.5, 0, 0.25, -0.125};
    Rows rows(10, std::vector<double>(9));
    for (auto &row : rows) {
        row[0] = 1 + 3 * (u(gen) + 1);
        // Drawn independently of the size, so the variation along w1 and w2 is not explained by
        // the slope and remains for the RSCs.
        const double z1 = 0.25 * u(gen), z2 = 0.25 * u(gen);
        // Centred rows lie in the space spanned by slope, w1 and w2, three dimensions. Taking out
        // the CAC leaves two, so RSC 1 and 2 carry the variance.
        for (int j = 0; j < 8; ++j)
            row[j + 1] = base[j] + slope[j] * std::log(row[0]) + z1 * w1[j] + z2 * w2[j];
    }
    Tmyarray t = landmarktest::selection(rows);
    t.group1nums.assign(11, 1);
    t.numgroups1 = 1;
    const Landcacresult r = landcaccompute(t, true);
    ASSERT_TRUE(r.complete);
    EXPECT_EQ(r.numcomp, 5);
    // The CAC, RSC 1 and RSC 2 are named, while numcomp still counts five by the table's
    // dimensions. A d[3] that is only rounding must not be listed, even if it is not exactly 0.
    EXPECT_EQ(r.namedcomp, 3);
    EXPECT_LT(r.d[3], 1e-12 * r.d[1]);
    EXPECT_NEAR(r.percent(1) + r.percent(2), 100, 1e-9);
}

TEST(Landcac, Failures)
{
    // Two specimens vary along one direction, which the CAC uses up. In the next three cases the
    // slopes vanish after centring on the group means: sizes 2, 2 and 4, 4 differ between groups
    // but centre to 0, and equal shapes within a group do the same for the coordinates. The last
    // case has a missing cell.
    struct Failure {
        const char *name;
        Rows rows;
        std::vector<int> groups;
        const char *message;
    } failures[] = {
        {"two specimens", {{2, 0, 0, 1, 0}, {3, 0.1, 0, 1, 0.2}}, {1, 1}, "Total variance is zero"},
        {"equal sizes",
         {{2, 0, 0, 1, 0}, {2, 0.1, 0, 1, 0.2}, {2, 0.3, 0.1, 1, 0}},
         {1, 1, 1},
         "No within-group variation of shape with size: can not compute the CAC"},
        {"sizes equal within groups",
         {{2, 0, 0, 1, 0}, {2, 0.1, 0, 1, 0.2}, {4, 0.3, 0.1, 1, 0}, {4, 0.7, 0.1, 1.3, 0.1}},
         {1, 1, 2, 2},
         "No within-group variation of shape with size: can not compute the CAC"},
        {"equal shapes within groups",
         {{2, 0.1, 0.7, 1, 0}, {3, 0.1, 0.7, 1, 0}, {4, 0.3, 0.1, 1, 0}, {5, 0.3, 0.1, 1, 0}},
         {1, 1, 2, 2},
         "No within-group variation of shape with size: can not compute the CAC"},
        {"missing cell",
         {{2, 0, 0, 1, 0}, {3, 0.1, missingcode, 1, 0.2}, {4, 0.3, 0.1, 1, 0}},
         {1, 1, 1},
         "Missing values not supported"},
    };
    for (const Failure &f : failures) {
        Tmyarray t = landmarktest::selection(f.rows);
        t.group1nums.assign(f.groups.size() + 1, 0);
        for (size_t i = 0; i < f.groups.size(); ++i) {
            // Slot 0 is skipped, and the highest number becomes the count of groups, as in
            // cactable.
            t.group1nums[i + 1] = f.groups[i];
            t.numgroups1 = std::max(t.numgroups1, f.groups[i]);
        }
        const Landcacresult r = landcaccompute(t, true);
        EXPECT_FALSE(r.complete) << f.name;
        EXPECT_EQ(r.err, 1) << f.name;
        // The whole list is compared, so a failure has to give its one message and no further ones
        // from later steps.
        EXPECT_EQ(r.messages, QStringList{QString::fromLatin1(f.message)}) << f.name;
    }
}

} // namespace landcac_test
