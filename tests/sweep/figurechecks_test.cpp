// The figure checks on the figures of faults once shown on degenerate data:
// each must be found by its check, and the sound figures beside them not.
#include "figurechecks.h"

#include <gtest/gtest.h>

namespace figurechecks_test {

using namespace sweepchecks;

std::vector<Figure> grid(const char *rows)
{
    return resultfigures::readFigures(QStringLiteral("== window w ==\n== grid g ==\n") + QString::fromUtf8(rows));
}

// A grid named as a window names it.
std::vector<Figure> namedGrid(const char *name, const char *rows)
{
    return resultfigures::readFigures(QStringLiteral("== window w ==\n== grid %1 ==\n").arg(QString::fromUtf8(name)) +
                                      QString::fromUtf8(rows));
}

std::vector<Figure> text(const char *lines)
{
    return resultfigures::readFigures(QStringLiteral("== window w ==\n== text t ==\n") + QString::fromUtf8(lines));
}

QString joined(const std::vector<Finding> &findings)
{
    QString out;
    for (const Finding &f : findings)
        out += f.check + QStringLiteral(": ") + f.text + QLatin1Char('\n');
    return out;
}

// No finding where no figure is named, else one of the check naming it.
void expectFinding(const std::vector<Finding> &found, const QString &check, const QString &figure)
{
    if (figure.isEmpty()) {
        EXPECT_TRUE(found.empty()) << joined(found).toStdString();
        return;
    }
    ASSERT_EQ(found.size(), 1u) << joined(found).toStdString();
    EXPECT_EQ(found[0].check, check);
    EXPECT_TRUE(found[0].text.contains(QStringLiteral("= %1 (").arg(figure))) << found[0].text.toStdString();
}

TEST(FigureChecks, BoundsFindWhatLiesOutside)
{
    struct Case {
        const char *command;
        std::vector<Figure> figures;
        TableFacts facts;
        QString found; // the figure found, empty for none
    };
    const TableFacts plain{4, 0, false}, twoGroups{2, 2, false};
    const Case cases[] = {
        // A partial Wilks' lambda of a constant dependent.
        {"Model > Linear > Multivariate multiple (m indep., n dep.)",
         grid("\tWilks lambda\tF\tp\r\nC3\t12.03\t0.5\t0.7\r\nC4\t0.0047\t30\t0.0001\r\n"), plain, "12.03"},
        // Pillai's trace of 2 with two groups.
        {"Multivariate > Tests > MANOVA", text("Wilks' lambda:\t2.7E-09\r\nPillai trace:\t2\r\n"), twoGroups, "2"},
        {"Multivariate > Tests > MANOVA", text("Pillai trace:\t0.93\r\n"), twoGroups, ""},
        // An F below 0 of a fit of one value; an error box's text is no figure.
        {"Model > Polynomial", text("Error in betacf\r\nF:\t-3.5\r\np:\t1\r\n"), plain, "-3.5"},
        // Diversity of cover values; an evenness above 1 is out of bounds whatever H it took.
        {"Diversity > Diversity indices", grid("\tC1\r\nTaxa_S\t8\r\nIndividuals\t16\r\nDominance_D\t-0.131\r\n"), plain,
         "-0.131"},
        {"Diversity > Diversity indices", grid("\tC1\r\nTaxa_S\t8\r\nIndividuals\t16\r\nEvenness_e^H/S\t1.245\r\n"), plain,
         "1.245"},
        {"Diversity > Diversity indices", grid("\tC1\r\nTaxa_S\t8\r\nIndividuals\t0\r\nEvenness_e^H/S\t6.04\r\n"), plain,
         "6.04"},
        // A stress above 1, which no monotone fit leaves.
        {"Multivariate > Ordination > Non-metric MDS", text("Stress:\t1.02\r\n"), plain, "1.02"},
        // Words that only look like bounded quantities.
        {"Univariate > Summary statistics", grid("\tC1\r\nRows\t-3\r\nError\t-2\r\nAR(1) test\t-4\r\nProb. plot r\t0.9\r\n"),
         plain, ""},
        {"Multivariate > Ordination > Correspondence (CA)",
         grid("Axis\tEigenvalue\t% of total\r\n1\t0.2\t130\r\n"), plain, "130"},
        // A negative eigenvalue of distances no Euclidean space holds has a
        // negative share, the sum of the eigenvalues' sizes its whole; beside
        // a positive one a negative share, or one below -100, is a fault.
        {"Multivariate > Ordination > Principal coordinates (PCoA)",
         grid("Axis\tEigenvalue\tPercent\r\n1\t5.3\t79.1\r\n2\t-1.4\t-20.9\r\n"), plain, ""},
        {"Multivariate > Ordination > Principal coordinates (PCoA)",
         grid("Axis\tEigenvalue\tPercent\r\n1\t5.3\t79.1\r\n2\t1.4\t-20.9\r\n"), plain, "-20.9"},
        {"Multivariate > Ordination > Principal coordinates (PCoA)",
         grid("Axis\tEigenvalue\tPercent\r\n1\t5.3\t79.1\r\n2\t-1.4\t20.9\r\n"), plain, "20.9"},
        {"Multivariate > Ordination > Principal coordinates (PCoA)",
         grid("Axis\tEigenvalue\tPercent\r\n1\t-1.4\t-120\r\n"), plain, "-120"},
        // Limits of (20, 1) and (5, 1) by the analytic formula and the
        // centred bootstrap: H, Brillouin and Fisher's alpha are at least 0.
        {"Diversity > Diversity indices",
         grid("\tC1\t95% Lower\t95% Upper\r\nTaxa_S\t2\t2\t2\r\nShannon_H\t0.1914\t-0.06548\t0.496\r\n"), plain,
         "-0.06548"},
        {"Diversity > Diversity indices", grid("\tC1\t95% Lower\t95% Upper\r\nBrillouin\t0.1452\t-0.02628\t0.3162\r\n"),
         plain, "-0.02628"},
        {"Diversity > Diversity indices", grid("\tC1\t95% Lower\t95% Upper\r\nFisher_alpha\t1.05\t-0.2837\t2.385\r\n"),
         plain, "-0.2837"},
        {"Diversity > Diversity t test", text("H:\t-0.01\t2.3\r\nVariance:\t0.01\t0.02\r\n"), plain, "-0.01"},
        {"Univariate > Summary statistics", text("H:\t-0.01\r\n"), plain, ""},
        // Richness of (20, 1) and (8, 2, 1, 1) below the taxa seen: the
        // sample's own count, not the limit of the count beside it.
        {"Diversity > Diversity indices",
         grid("\tC1\t95% Lower\t95% Upper\r\nTaxa_S\t2\t2\t2\r\nChao-1\t2\t1.5\t2.5\r\n"), plain, "1.5"},
        {"Diversity > Diversity indices",
         grid("\tC1\t95% Lower\t95% Upper\tC2\r\nTaxa_S\t4\t3\t4\t6\r\nACE\t5.2\t1.977\t12.95\t6\r\n"), plain,
         "1.977"},
        // The quadrat estimates against the taxa observed; the second-order
        // jackknife, the means of the bootstrap replicates, which may hold
        // fewer, and the errors are free.
        {"Diversity > Quadrat richness",
         text("Original data set:\tStandard devs:\r\n\r\nObserved S:\t10\r\nChao 2:\t9.5\t0.44\r\nJackknife 1:\t10\t0\r\n"
              "Jackknife 2:\t9.6\t0.5\r\n"
              "\r\nBootstrap replicates, means:\tStandard devs:\r\n\r\nJackknife 2:\t9.93\t0.88\r\n"),
         plain, "9.5"},
    };
    for (const Case &c : cases) {
        const std::vector<Finding> found = boundFindings(QString::fromUtf8(c.command), c.figures, c.facts);
        SCOPED_TRACE(c.command);
        expectFinding(found, QStringLiteral("bounds"), c.found);
    }
}

TEST(FigureChecks, NothingFromNothing)
{
    const QString command = QStringLiteral("Univariate > Two-sample tests > Two-sample tests (F, t, Mann-Wh, Kolm-Sm etc.)");
    // Any p below 0.05 on a table of one value.
    std::vector<Finding> found = nothingFromNothingFindings(
        command, text("t:\t1.36E14\tp (same mean):\t4E-70\r\nF:\tNA\tp (same var.):\tNA\r\n"), {2, 0, true});
    ASSERT_EQ(found.size(), 1u) << joined(found).toStdString();
    EXPECT_TRUE(found[0].text.contains(QStringLiteral("4E-70")));
    // An undefined statistic with a p on its line, or on the next line of p values.
    found = nothingFromNothingFindings(command, grid("\tC1\tC2\r\nVariance\tNA\t1\r\n"), {2, 0, false});
    EXPECT_TRUE(found.empty()) << joined(found).toStdString();
    found = nothingFromNothingFindings(command, text("t:\tNA\tp (same mean):\t1\r\n"), {2, 0, false});
    EXPECT_EQ(found.size(), 1u) << joined(found).toStdString();
    // The Laplace test's U of 1e308 and its Monte Carlo p on the line below.
    const QString events = QStringLiteral("Timeseries > Point events");
    found = nothingFromNothingFindings(events, text("U:\tNA\r\n\tp Monte Carlo:\t0.0001\r\n"), {1, 0, false});
    EXPECT_EQ(found.size(), 1u) << joined(found).toStdString();
    found = nothingFromNothingFindings(events, text("U:\tNA\r\nZ:\t8.87\tp Monte Carlo:\t0.0001\r\n"), {1, 0, false});
    EXPECT_TRUE(found.empty()) << "the p below is Z's: " << joined(found).toStdString();
}

TEST(FigureChecks, TwinsAgree)
{
    const auto record = [](const char *table, bool refused, std::vector<Figure> figures,
                           const char *message = "MANOVA failed") {
        return TwinRecord{true, table, refused, refused ? QString::fromUtf8(message) : QString(), std::move(figures)};
    };
    const QString ca = QStringLiteral("Multivariate > Ordination > Correspondence (CA)");
    // A refusal of one twin only.
    std::vector<Finding> found = twinFindings(QStringLiteral("Multivariate > Tests > MANOVA"),
                                              {record("W", true, {}), record("T", false, text("Wilks' lambda:\t2.7E-09\r\n")),
                                               record("M", true, {})});
    ASSERT_EQ(found.size(), 1u) << joined(found).toStdString();
    EXPECT_TRUE(found[0].text.contains(QStringLiteral("refuses W")));
    // Refusals for another reason; the figures of a message may differ.
    const QString procrustes = QStringLiteral("Transform > Landmarks > Procrustes (2D+3D)");
    found = twinFindings(procrustes, {record("W", true, {}, "All landmarks coincide in row 3"),
                                      record("T", true, {}, "No convergence after 1000 iterations"),
                                      record("M", true, {}, "All landmarks coincide in row 3")});
    ASSERT_EQ(found.size(), 1u) << joined(found).toStdString();
    EXPECT_TRUE(found[0].text.contains(QStringLiteral("No convergence")));
    EXPECT_TRUE(twinFindings(QStringLiteral("Transform > Compositional data transforms"),
                             {record("W", true, {}, "Zero threshold too large for the values of row 2"),
                              record("T", true, {}, "Zero threshold too large for the values of row 2"),
                              record("M", true, {}, "Zero threshold too large for the values of row 7")})
                    .empty());
    // Axes of nothing in percent, in a unit-free command; scores may differ.
    const char *whole = "Axis\tEigenvalue\t% of total\r\n1\t0.2\t100\r\n";
    const char *tenths = "Axis\tEigenvalue\t% of total\r\n1\t6E-33\t64.6\r\n";
    found = twinFindings(ca, {record("W", false, grid(whole)), record("T", false, grid(tenths)),
                              record("M", false, grid(whole))});
    EXPECT_EQ(found.size(), 1u) << joined(found).toStdString();
    EXPECT_TRUE(twinFindings(ca, {record("W", false, grid("\tAxis 1\r\nr1\t3\r\n")),
                                  record("T", false, grid("\tAxis 1\r\nr1\t0.3\r\n")),
                                  record("M", false, grid("\tAxis 1\r\nr1\t3E-06\r\n"))})
                    .empty());
    // A missing value in one twin: correlations of equal values.
    found = twinFindings(QStringLiteral("Timeseries > Correlation > Cross correlation"),
                         {record("W", false, grid("Lag\tCorrelation\tp\r\n0\tNA\tNA\r\n")),
                          record("T", false, grid("Lag\tCorrelation\tp\r\n0\t1\t6E-24\r\n")),
                          record("M", false, grid("Lag\tCorrelation\tp\r\n0\tNA\tNA\r\n"))});
    EXPECT_EQ(found.size(), 1u) << joined(found).toStdString();
}

// Shifted and in large units: the figures that neither changes agree, an
// intercept moves by the offset times one minus the slope beside it (by the
// offset where y alone moved) and scales with the unit, spreads scale.
// Expected figures by hand: 3.52 + 1e6 (1 - 0.4201) = 579903.52.
TEST(FigureChecks, OffsetsAndLargeUnits)
{
    const auto record = [](const char *table, TwinKind kind, const char *rows, double shift = 0, double factor = 1,
                           std::vector<int> dependents = {}) {
        return TwinRecord{true,  table,  false, {},    grid(rows), kind,  2,
                          shift, factor, {{20, 50}, {10, 30}}, false, std::move(dependents)};
    };
    const QString bivariate = QStringLiteral("Model > Linear > Bivariate");
    const auto rows = [](const char *slopeError, const char *intercept, const char *interceptError, const char *r) {
        return QStringLiteral("\tValue\tStd. error\r\nSlope\t0.4201\t%1\r\nIntercept\t%2\t%3\r\nr\t%4\t\r\n")
            .arg(slopeError, intercept, interceptError, r)
            .toStdString();
    };
    const std::string base = rows("0.0312", "3.52", "1.05", "0.93");
    struct Case {
        TwinKind kind;
        std::string twin;
        double shift, factor;
        std::vector<int> dependents;
        QString check, found; // the check and the figure found, empty for none
    };
    const Case cases[] = {
        {TwinKind::Offset, rows("0.0312", "579903.5", "3.1E04", "0.93"), 1e6, 1, {}, "", ""},
        // An intercept computed from uncentred sums, or one of another slope.
        {TwinKind::Offset, rows("0.0312", "-4.2E05", "3.1E04", "0.93"), 1e6, 1, {}, "shifts", "3.52"},
        // Exact fit decided beside the values' size: the slope's error lost.
        {TwinKind::Offset, rows("0", "579903.5", "3.1E04", "0.93"), 1e6, 1, {}, "offsets", "0.0312"},
        {TwinKind::Offset, rows("0.0312", "579903.5", "3.1E04", "NA"), 1e6, 1, {}, "offsets", "0.93"},
        // y alone shifted: the intercept moves by the offset to the digits of
        // the spread and its error stays.
        {TwinKind::Offset, rows("0.0312", "1000000003.52", "1.05", "0.93"), 1e9, 1, {1}, "", ""},
        {TwinKind::Offset, rows("0.0312", "1E09", "1.05", "0.93"), 1e9, 1, {1}, "shifts", "3.52"},
        {TwinKind::Offset, rows("0.0312", "1000000003.52", "3.1E04", "0.93"), 1e9, 1, {1}, "offsets", "1.05"},
        {TwinKind::Scaled, rows("0.0312", "3.52E06", "1.05E06", "0.93"), 0, 1e6, {}, "", ""},
        {TwinKind::Scaled, rows("0.0312", "3.52", "1.05E06", "0.93"), 0, 1e6, {}, "scales", "3.52"},
        // One-pass sums: the correlation of a table in large units.
        {TwinKind::Scaled, rows("0.0312", "3.52E06", "1.05E06", "-0.61"), 0, 1e6, {}, "units", "0.93"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.twin);
        const std::vector<Finding> found =
            twinFindings(bivariate, {record("Base", TwinKind::Base, base.c_str()),
                                     record("Twin", c.kind, c.twin.c_str(), c.shift, c.factor, c.dependents)});
        expectFinding(found, c.check, c.found);
    }
}

// A spectrum's figures (here the wavelet Z of a series whose times and
// values moved by 1.23e11) no offset changes: its shifted twin is compared
// whole, though no label names Z a statistic.
TEST(FigureChecks, SpectraAreComparedWholeUnderAnOffset)
{
    const auto record = [](const char *table, TwinKind kind, const char *rows, double shift) {
        return TwinRecord{true, table, false, {}, grid(rows), kind, 2, shift, 1, {{0, 58}, {2, 8}}};
    };
    const QString wavelets = QStringLiteral("Timeseries > Spectral analysis > Wavelets for unequal spacing");
    const char *base = "Freq\\time\t1\t2\r\n0.1\t1.0381\t0.52\r\n0.2\t8.2089\t3.0824\r\n";
    EXPECT_TRUE(twinFindings(wavelets, {record("Base", TwinKind::Base, base, 0),
                                        record("Plus123e9", TwinKind::Offset, base, 1.23e11)})
                    .empty());
    // Sums of products of values and times about the times' mean only.
    const char *uncentred = "Freq\\time\t1\t2\r\n0.1\t116.16\t0.52\r\n0.2\t8.2089\t3.0824\r\n";
    expectFinding(twinFindings(wavelets, {record("Base", TwinKind::Base, base, 0),
                                          record("Plus123e9", TwinKind::Offset, uncentred, 1.23e11)}),
                  "offsets", "1.0381");
}

// An intercept in a text beside the slope line above it, as the regression
// windows print them; the interval's ends are not judged so.
TEST(FigureChecks, InterceptsInATextFollowTheSlopeAbove)
{
    const auto record = [](const char *table, TwinKind kind, const char *lines, double shift) {
        return TwinRecord{true, table, false, {}, text(lines), kind, 2, shift, 1, {{20, 50}, {10, 30}}};
    };
    const QString glm = QStringLiteral("Model > Generalized Linear Model");
    const char *base = "Slope a:\t0.42013\tStd. err. a:\t0.034751\r\n\tt:\t12.09\tp (slope):\t1.25E-12\r\n"
                       "Intercept b:\t3.4822\tStd. err. b:\t1.2643\r\nIntercept b:\t(0.65391, 5.9295)\r\n";
    // 3.4822 - 1e6 (1 - 0.42013) = -579866.5178, to 1e6 * 5e-6 = 5.
    const char *sound = "Slope a:\t0.42013\tStd. err. a:\t0.034751\r\n\tt:\t12.09\tp (slope):\t1.25E-12\r\n"
                        "Intercept b:\t-579866.6\tStd. err. b:\t32000\r\nIntercept b:\t(-579899.1, -579834.2)\r\n";
    const char *wrong = "Slope a:\t0.42013\tStd. err. a:\t0.034751\r\n\tt:\t12.09\tp (slope):\t1.25E-12\r\n"
                        "Intercept b:\t-579850\tStd. err. b:\t32000\r\nIntercept b:\t(-579899.1, -579834.2)\r\n";
    EXPECT_TRUE(twinFindings(glm, {record("Base", TwinKind::Base, base, 0), record("Minus1e6", TwinKind::Offset, sound, -1e6)})
                    .empty());
    const std::vector<Finding> found =
        twinFindings(glm, {record("Base", TwinKind::Base, base, 0), record("Minus1e6", TwinKind::Offset, wrong, -1e6)});
    ASSERT_EQ(found.size(), 1u) << joined(found).toStdString();
    EXPECT_TRUE(found[0].text.contains(QStringLiteral("3.4822 - 1e+06 * (1 - 0.42013) = -579866.5178"))) << found[0].text.toStdString();
    // A parameter called b is no intercept for that: it need not scale.
    const QString spiral = QStringLiteral("Model > Logarithmic spiral");
    EXPECT_TRUE(twinFindings(spiral, {record("Base", TwinKind::Base, "Exponent b:\t0.07886\r\n", 0),
                                      {true, "Times1e9", false, {}, text("Exponent b:\t0.07886\r\n"), TwinKind::Scaled, 2, 0, 1e9}})
                    .empty());
}

// A grid of slopes and intercepts, each followed by its error: the
// intercept's error grows with the offset of x and scales with the unit, the
// slope's stays. Expected figures by hand: 3.69 + 1e6 (1 - 0.43) = 570003.69.
TEST(FigureChecks, AnInterceptsErrorGoesWithIt)
{
    const QString multivariate = QStringLiteral("Model > Linear > Multivariate (1 independent, n dependent)");
    const auto record = [](const char *table, TwinKind kind, double shift, double factor, const char *row) {
        return TwinRecord{true, table, false, {}, grid((std::string("Variable\tSlope\tError\tIntercept\tError\r\n") + row).c_str()),
                          kind, 2, shift, factor, {{20, 50}, {10, 30}}};
    };
    const TwinRecord base = record("Base", TwinKind::Base, 0, 1, "C2\t0.43\t0.16\t3.69\t9.8\r\n");
    const TwinRecord scaled = record("Times1e6", TwinKind::Scaled, 0, 1e6, "C2\t0.43\t0.16\t3.69E06\t9.8E06\r\n");
    EXPECT_TRUE(twinFindings(multivariate, {base, record("Plus1e6", TwinKind::Offset, 1e6, 1, "C2\t0.43\t0.16\t570003.69\t4.0E05\r\n"),
                                            scaled})
                    .empty());
    expectFinding(twinFindings(multivariate, {base, record("Plus1e6", TwinKind::Offset, 1e6, 1, "C2\t0.43\t0.2\t570003.69\t4.0E05\r\n"),
                                              scaled}),
                  "offsets", "0.16");
}

// A figure that moved with the data in one twin is judged in every twin of
// its family: a location stuck at a sentinel in the twin in another unit, a
// mean or a spread stuck at one in the shifted twin. A sum, which moves by
// ten offsets, is no location. Expected figures by hand.
TEST(FigureChecks, MovedFiguresAreJudgedInEveryTwin)
{
    const QString summary = QStringLiteral("Univariate > Summary statistics");
    const auto rows = [](const char *mean, const char *range, const char *sum) {
        return grid(QStringLiteral("\tC1\r\nN\t10\r\nMean\t%1\r\nRange\t%2\r\nSum\t%3\r\n").arg(mean, range, sum).toUtf8().constData());
    };
    const auto twin = [](const char *table, TwinKind kind, double shift, double factor, std::vector<Figure> figures) {
        return TwinRecord{true, table, false, {}, std::move(figures), kind, 1, shift, factor, {{10, 20}}};
    };
    const TwinRecord base = twin("Base", TwinKind::Base, 0, 1, rows("14.21", "9.8", "142.1"));
    const TwinRecord shifted = twin("Plus1e9", TwinKind::Offset, 1e9, 1, rows("1000000014.21", "9.8", "10000000142.1"));
    const TwinRecord scaled = twin("Over1e9", TwinKind::Scaled, 0, 1e-9, rows("1.421E-08", "9.8E-09", "1.421E-07"));
    struct Case {
        TwinRecord shifted, scaled;
        QString check, found; // the check and the figure found, empty for none
    };
    const Case cases[] = {
        {shifted, scaled, "", ""},
        {shifted, twin("Over1e9", TwinKind::Scaled, 0, 1e-9, rows("-999999", "9.8E-09", "1.421E-07")), "scales", "14.21"},
        {twin("Plus1e9", TwinKind::Offset, 1e9, 1, rows("-999999", "9.8", "10000000142.1")), scaled, "shifts", "14.21"},
        {twin("Plus1e9", TwinKind::Offset, 1e9, 1, rows("1000000014.21", "0", "10000000142.1")), scaled, "shifts", "9.8"},
        {twin("Plus1e9", TwinKind::Offset, 1e9, 1, rows("1000000014.21", "9.8", "2147483647")), scaled, "", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(joined({{"", c.shifted.figures[1].text + QLatin1Char(' ') + c.scaled.figures[1].text}}).toStdString());
        const std::vector<Finding> found = twinFindings(summary, {base, c.shifted, c.scaled});
        expectFinding(found, c.check, c.found);
    }
}

// A grid named by the variables, declared unit-free for its command, is
// compared whole: a correlation matrix of one-pass sums in another twin.
TEST(FigureChecks, UnitFreeGridsAreComparedWhole)
{
    const auto record = [](const char *table, TwinKind kind, const char *rows, double shift, double factor) {
        return TwinRecord{true, table, false, {}, namedGrid("corrGrid", rows), kind, 3, shift, factor, {{0, 10}, {0, 10}, {0, 10}}};
    };
    const char *base = "\tC1\tC2\tC3\r\nC1\t\t0.012022\t9.122E-05\r\nC2\t0.45263\t\t0.90315\r\nC3\t0.65315\t0.0232\t\r\n";
    const char *drifted = "\tC1\tC2\tC3\r\nC1\t\t0.012022\t9.122E-05\r\nC2\t0.45263\t\t0.90315\r\nC3\t0.6519\t0.0232\t\r\n";
    const QString correlation = QStringLiteral("Univariate > Correlation");
    for (const TwinKind kind : {TwinKind::Unit, TwinKind::Offset, TwinKind::Scaled}) {
        const TwinRecord twin = record("Twin", kind, drifted, kind == TwinKind::Offset ? 1e9 : 0, kind == TwinKind::Offset ? 1 : 1e-6);
        EXPECT_TRUE(twinFindings(correlation, {record("Base", TwinKind::Base, base, 0, 1), record("Twin", kind, base, twin.shift, twin.factor)})
                        .empty());
        const std::vector<Finding> found = twinFindings(correlation, {record("Base", TwinKind::Base, base, 0, 1), twin});
        ASSERT_EQ(found.size(), 1u) << joined(found).toStdString();
        EXPECT_TRUE(found[0].text.contains(QStringLiteral("\"C3 / C1\" = 0.65315"))) << found[0].text.toStdString();
        // A correlation of 0 as rounding leaves it beside 1: 3e-17.
        const char *noise = "\tC1\tC2\tC3\r\nC1\t\t0.012022\t9.122E-05\r\nC2\t0\t\t0.90315\r\nC3\t0.65315\t0.0232\t\r\n";
        const char *rounded = "\tC1\tC2\tC3\r\nC1\t\t0.012022\t9.122E-05\r\nC2\t3.06E-17\t\t0.90315\r\nC3\t0.65315\t0.0232\t\r\n";
        EXPECT_TRUE(twinFindings(correlation, {record("Base", TwinKind::Base, noise, 0, 1), record("Twin", kind, rounded, twin.shift, twin.factor)})
                        .empty());
        // Another command's grid of that name is not declared so.
        EXPECT_TRUE(twinFindings(QStringLiteral("Univariate > Summary statistics"), {record("Base", TwinKind::Base, base, 0, 1), twin})
                        .empty());
    }
}

// A run of figures that differ in the base but print one text shifted:
// a change-point table whose every row reads "1E6", a range's two ends.
TEST(FigureChecks, ShiftedFiguresStayReadable)
{
    const QString command = QStringLiteral("Model > Change-point");
    const auto findings = [&](std::vector<Figure> base, std::vector<Figure> shifted) {
        return twinFindings(command, {TwinRecord{true, "Base", false, {}, std::move(base), TwinKind::Base},
                                      TwinRecord{true, "Plus1e6", false, {}, std::move(shifted), TwinKind::Offset}});
    };
    const char *base = "Row\tMean before\tp\r\n5\t12.31\t0.01\r\n9\t14.52\t0.2\r\n";
    std::vector<Finding> found = findings(grid(base), grid("Row\tMean before\tp\r\n5\t1E6\t0.01\r\n9\t1E6\t0.2\r\n"));
    ASSERT_EQ(found.size(), 1u) << joined(found).toStdString();
    EXPECT_EQ(found[0].check, QStringLiteral("readability"));
    found = findings(grid(base), grid("Row\tMean before\tp\r\n5\t1000012.31\t0.01\r\n9\t1000014.52\t0.2\r\n"));
    EXPECT_TRUE(found.empty()) << joined(found).toStdString();
    found = findings(text("Range (95%):\t(12.3, 15.6)\r\n"), text("Range (95%):\t(1E06, 1E06)\r\n"));
    ASSERT_EQ(found.size(), 1u) << joined(found).toStdString();
    EXPECT_TRUE(found[0].text.contains(QStringLiteral("1E06"))) << found[0].text.toStdString();
}

// Figures that move with the data: shifted by the offset, scaled by the
// unit, to one unit in the 4th significant digit of their column's spread
// (10 here: 0.01); paired with the base by place. Expected figures by hand.
TEST(FigureChecks, LocationFiguresMoveWithTheData)
{
    const QString summary = QStringLiteral("Univariate > Summary statistics");
    // A summary grid: N, a mean, a variance, a standard deviation, a sum and
    // an intercept.
    const auto rows = [](const char *mean, const char *variance, const char *deviation, const char *sum, const char *intercept) {
        return grid(QStringLiteral("\tC1\r\nN\t10\r\nMean\t%1\r\nVariance\t%2\r\nStd. dev.\t%3\r\nSum\t%4\r\nIntercept\t%5\r\n")
                        .arg(mean, variance, deviation, sum, intercept)
                        .toUtf8()
                        .constData());
    };
    const TwinRecord base{true, "Base", false, {}, rows("14.21", "3.2", "1.789", "142.1", "2.5"), TwinKind::Base, 1, 0, 1, {{10, 20}}};
    const auto twin = [](TwinKind kind, double shift, double factor, std::vector<Figure> figures) {
        return TwinRecord{true, "Twin", false, {}, std::move(figures), kind, 1, shift, factor, {{10, 20}}};
    };
    struct Case {
        TwinRecord twin;
        QString check, found; // the check and the figure found, empty for none
    };
    const Case cases[] = {
        // The mean moves, N, the variance and the standard deviation stay,
        // the sum moves by 10 offsets and the intercept by its own rule.
        {twin(TwinKind::Offset, 1e6, 1, rows("1000014.215", "3.2", "1.789", "10000142.1", "-4.2E05")), "", ""},
        {twin(TwinKind::Offset, -1e9, 1, rows("-999999985.79", "3.2", "1.789", "-9999999857.9", "7")), "", ""},
        // Printed to the 4 significant digits of the value, not of the spread.
        {twin(TwinKind::Offset, 1e6, 1, rows("1E06", "3.2", "1.789", "10000142.1", "-4.2E05")), "shifts", "14.21"},
        // A mean computed in single precision beside the offset.
        {twin(TwinKind::Offset, 1e6, 1, rows("1000014.25", "3.2", "1.789", "10000142.1", "-4.2E05")), "shifts", "14.21"},
        {twin(TwinKind::Scaled, 0, 1e-9, rows("1.421E-08", "3.2E-18", "1.789E-09", "1.421E-07", "2.5E-09")), "", ""},
        // A mean that keeps a fixed number of decimals in small units, and a
        // standard deviation that lost digits in large ones.
        {twin(TwinKind::Scaled, 0, 1e-9, rows("1.4E-08", "3.2E-18", "1.789E-09", "1.421E-07", "2.5E-09")), "scales", "14.21"},
        {twin(TwinKind::Scaled, 0, 1e9, rows("1.421E10", "3.2E18", "1.7E09", "1.421E11", "2.5E09")), "scales", "1.789"},
        // Fixed decimals: a mean of 1.421e-8 printed as 0.
        {twin(TwinKind::Scaled, 0, 1e-9, rows("0", "3.2E-18", "1.789E-09", "1.421E-07", "2.5E-09")), "scales", "14.21"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.twin.figures[1].text.toStdString());
        const std::vector<Finding> found = twinFindings(summary, {base, c.twin});
        expectFinding(found, c.check, c.found);
    }
    // The message names the twin, the figure and the value due.
    const std::vector<Finding> found =
        twinFindings(summary, {base, twin(TwinKind::Offset, 1e6, 1, rows("1E06", "3.2", "1.789", "10000142.1", "-4.2E05"))});
    ASSERT_EQ(found.size(), 1u);
    EXPECT_TRUE(found[0].text.contains(QStringLiteral("\"Mean / C1\" = 14.21 (w grid g, line 2, place 1) in Base but 1E06 in Twin, "
                                                      "where 14.21 + 1e+06 = 1000014.21")))
        << found[0].text.toStdString();
}

// The spread of a figure is that of the column it lies in: columns of 1e-6,
// 1 and 1e6 keep their own digits.
TEST(FigureChecks, TheSpreadIsThatOfTheColumnAFigureLiesIn)
{
    const std::vector<std::pair<double, double>> ranges = {{0.7e-6, 1.3e-6}, {0.7, 1.3}, {0.7e6, 1.3e6}};
    EXPECT_DOUBLE_EQ(spreadAt(ranges, 1e-6), 0.6e-6);
    EXPECT_DOUBLE_EQ(spreadAt(ranges, 0.2), 0.6);
    EXPECT_DOUBLE_EQ(spreadAt(ranges, 1.1e6), 0.6e6);
    EXPECT_DOUBLE_EQ(spreadAt(ranges, -5e7), 0.6e6) << "outside every column: the widest";
    // A mean of the first column shifted by -1000 and printed with 4
    // digits of the last column's spread.
    const TwinRecord base{true, "Base", false, {}, grid("\tC1\r\nMean\t1.0123E-06\r\n"), TwinKind::Base, 3, 0, 1, ranges};
    const TwinRecord shifted{true, "Minus1e3", false, {}, grid("\tC1\r\nMean\t-999.9999989877\r\n"), TwinKind::Offset, 3, -1e3, 1,
                             ranges};
    EXPECT_TRUE(twinFindings(QStringLiteral("Univariate > Summary statistics"), {base, shifted}).empty())
        << joined(twinFindings(QStringLiteral("Univariate > Summary statistics"), {base, shifted})).toStdString();
    const TwinRecord coarse{true, "Minus1e3", false, {}, grid("\tC1\r\nMean\t-1000\r\n"), TwinKind::Offset, 3, -1e3, 1, ranges};
    EXPECT_EQ(twinFindings(QStringLiteral("Univariate > Summary statistics"), {base, coarse}).size(), 1u);
}

// A twin whose gradient alone moved is compared for the commands that read
// a gradient only.
TEST(FigureChecks, GradientTwinsServeTheGradientCommands)
{
    const auto record = [](const char *table, TwinKind kind, double shift, const char *rows) {
        return TwinRecord{true, table, false, {}, grid(rows), kind, 6, shift, 1, {{4, 22}, {0, 40}}, kind != TwinKind::Base};
    };
    const std::vector<TwinRecord> twins = {record("Base", TwinKind::Base, 0, "Sample\tReconstruction\r\nr17\t12.5\r\n"),
                                           record("Minus1e6", TwinKind::Offset, -1e6, "Sample\tReconstruction\r\nr17\t-1E06\r\n")};
    const std::vector<Finding> found = twinFindings(QStringLiteral("Multivariate > Calibration > WA-PLS"), twins);
    ASSERT_EQ(found.size(), 1u) << joined(found).toStdString();
    EXPECT_EQ(found[0].check, QStringLiteral("shifts"));
    EXPECT_TRUE(twinFindings(QStringLiteral("Multivariate > Ordination > Correspondence (CA)"), twins).empty());
}

TEST(FigureChecks, TickLabelsAreDistinctAndReadAsTheirTicks)
{
    const QString command = QStringLiteral("Plot > Histogram");
    const auto axis = [](std::vector<Tick> ticks) { return std::vector<Axis>{{"w graph, horizontal axis", std::move(ticks)}}; };
    EXPECT_TRUE(tickFindings(command, axis({{1e9, 0.5, 0, "1000000000"}, {1e9 + 0.5, 0.5, 0, "1000000000.5"}})).empty());
    // Five significant digits beside 1e9: every label the same.
    std::vector<Finding> found = tickFindings(command, axis({{1e9, 0.5, 0, "1E09"}, {1e9 + 0.5, 0.5, 0, "1E09"}}));
    ASSERT_EQ(found.size(), 2u) << joined(found).toStdString();
    EXPECT_TRUE(found[0].text.contains(QStringLiteral("both labelled \"1E09\""))) << found[0].text.toStdString();
    EXPECT_TRUE(found[1].text.contains(QStringLiteral("1000000000.5"))) << found[1].text.toStdString();
    // A label a whole step from its tick (the axis started from another value).
    found = tickFindings(command, axis({{0, 2, 0, "-2"}, {2, 2, 0, "0"}}));
    ASSERT_EQ(found.size(), 1u) << joined(found).toStdString();
    EXPECT_TRUE(found[0].text.contains(QStringLiteral("labelled \"-2\""))) << found[0].text.toStdString();
    // A log axis shows the powers of ten.
    EXPECT_TRUE(tickFindings(command, axis({{2, 1, 10, "100"}, {3, 1, 10, "1000"}, {-5, 1, 10, "1.0E-05"}})).empty());
    EXPECT_EQ(tickFindings(command, axis({{2, 1, 10, "100"}, {3, 1, 10, "10000"}})).size(), 1u);
}

// An axis of percentages labelled by hand: 0 to 100 by 20 holds; the
// stacked chart's 0 to 90 by 15 (100 unlabelled), shares gone to 120, and no
// such axis drawn at all are found.
TEST(FigureChecks, PercentAxesLabelZeroTo100)
{
    const QString name = QStringLiteral("stackedchartForm PaintBox1, vertical axis");
    const QString pattern = QStringLiteral("PaintBox1, vertical axis$");
    const auto axis = [&](double step, double last) {
        std::vector<Tick> ticks;
        for (double v = 0; v <= last + step / 2; v += step)
            ticks.push_back({v, step, 0, QString::number(v)});
        return std::vector<Axis>{{name, std::move(ticks)}, {QStringLiteral("stackedchartForm PaintBox1, horizontal axis"), {}}};
    };
    EXPECT_TRUE(percentAxisFindings(axis(20, 100), pattern).empty());
    std::vector<Finding> found = percentAxisFindings(axis(15, 90), pattern);
    ASSERT_EQ(found.size(), 1u) << joined(found).toStdString();
    EXPECT_EQ(found[0].check, QStringLiteral("bounds"));
    EXPECT_TRUE(found[0].text.contains(QStringLiteral("up to 90 only"))) << found[0].text.toStdString();
    found = percentAxisFindings(axis(20, 120), pattern);
    ASSERT_EQ(found.size(), 2u) << joined(found).toStdString();
    EXPECT_TRUE(found[0].text.contains(QStringLiteral("labels 120"))) << found[0].text.toStdString();
    EXPECT_EQ(percentAxisFindings({}, pattern).size(), 1u);
}

// Slips of tick labels the check must find, planted one per axis: a label
// that follows a tick added up step by step (Julian dates), one rounded to
// less than the step (allowed while half a step passed), a label at the
// far end of the doubles' rounding; and sound labels beside them.
TEST(FigureChecks, TickLabelsHeldToTheirTicks)
{
    const QString command = QStringLiteral("Plot > XY graph");
    struct Case {
        const char *what;
        Tick tick;
        bool found;
    };
    const Case cases[] = {
        {"digits below the step, read back exactly", {2455000.1242500003, 0.00025, 0, "2455000.1242500003"}, true},
        {"the step's digits", {2455000.12425, 0.00025, 0, "2455000.12425"}, false},
        {"a fifth of the step off", {1e9 + 0.25, 0.25, 0, "1000000000.2"}, true},
        {"half a step off", {0.5, 1, 0, "1"}, true},
        {"the nearest double at 4.4e11", {440000000000.2, 0.2, 0, "440000000000.2"}, false},
        {"scientific", {-2.25e-12, 2.5e-13, 0, "-2.25E-12"}, false},
        {"scientific with a digit too many", {-2.25e-12 + 1e-28, 2.5e-13, 0, "-2.2500000000000001E-12"}, true},
        {"zero", {0, 2.5e-13, 0, "0"}, false},
        {"a step of many digits", {1.0 / 3, 1.0 / 3, 0, "0.333333333333333"}, false},
    };
    for (const Case &c : cases) {
        const std::vector<Finding> found = tickFindings(command, {{"w graph, vertical axis", {c.tick}}});
        EXPECT_EQ(found.size(), c.found ? 1u : 0u) << c.what << "\n" << joined(found).toStdString();
    }
}

// A twin's axis that shows two labels fewer than the base's, or none, is found;
// more labels, a twin that refused, or a base that refused are not judged.
TEST(FigureChecks, TwinAxesShowAsManyLabels)
{
    const QString command = QStringLiteral("Plot > XY graph");
    // Labels at origin, origin + 1, ...: the base's at 0, the twins' a
    // million below.
    const auto axis = [](const char *name, int labels, bool crowded = false, double origin = -1e6) {
        Axis a{QString::fromLatin1(name), {}, crowded};
        for (int k = 0; k < labels; ++k)
            a.ticks.push_back({origin + k, 1, 0, QString::number(origin + k)});
        return a;
    };
    const TwinAxes base{"ScatterBase", true, {axis("w g, horizontal axis", 11, false, 0), axis("w g, vertical axis", 9, false, 0)}};
    struct Case {
        const char *what;
        TwinAxes twin;
        size_t found;
    };
    const Case cases[] = {
        {"alike", {"ScatterMinus1e6", true, {axis("w g, horizontal axis", 11), axis("w g, vertical axis", 9)}}, 0},
        {"more", {"ScatterMinus1e6", true, {axis("w g, horizontal axis", 12), axis("w g, vertical axis", 9)}}, 0},
        {"fewer than half", {"ScatterMinus1e6", true, {axis("w g, horizontal axis", 5), axis("w g, vertical axis", 9)}}, 1},
        // Longer labels, or ends between other multiples of the step.
        {"one fewer", {"ScatterMinus1e6", true, {axis("w g, horizontal axis", 10), axis("w g, vertical axis", 9)}}, 0},
        {"half", {"ScatterMinus1e6", true, {axis("w g, horizontal axis", 6), axis("w g, vertical axis", 5)}}, 0},
        {"no vertical axis", {"ScatterMinus1e6", true, {axis("w g, horizontal axis", 11)}}, 1},
        {"no axes", {"ScatterMinus1e6", true, {}}, 2},
        {"refused", {"ScatterMinus1e6", false, {}}, 0},
        {"vertical below half", {"ScatterMinus1e6", true, {axis("w g, horizontal axis", 11), axis("w g, vertical axis", 4, true)}}, 1},
    };
    for (const Case &c : cases) {
        const std::vector<Finding> found = tickTwinFindings(command, {base, c.twin});
        EXPECT_EQ(found.size(), c.found) << c.what << "\n" << joined(found).toStdString();
    }
    const std::vector<Finding> fewer = tickTwinFindings(command, {base, cases[2].twin});
    ASSERT_EQ(fewer.size(), 1u);
    EXPECT_EQ(fewer[0].text, QStringLiteral("w g, horizontal axis: 5 tick labels in ScatterMinus1e6, 11 in ScatterBase"));
    EXPECT_TRUE(tickTwinFindings(command, {TwinAxes{"ScatterBase", false, {}}, cases[6].twin}).empty());
    // A command of counts: shifted counts are other counts, other axes.
    EXPECT_TRUE(tickTwinFindings(QStringLiteral("Diversity > Diversity profiles"), {base, cases[2].twin}).empty());
    // Of two labels one where the view thinned them for room, none however
    // thinned, and one not thinned.
    const struct {
        int left;
        bool thinned;
        size_t found;
    } pairs[] = {{1, true, 0}, {0, true, 1}, {1, false, 1}};
    for (const auto &p : pairs)
        EXPECT_EQ(tickTwinFindings(command, {TwinAxes{"ScatterBase", true, {axis("w v, label group 5", 2, false, 0)}},
                                             TwinAxes{"ScatterMinus1e6", true, {axis("w v, label group 5", p.left, p.thinned)}}})
                      .size(),
                  p.found)
            << p.left << " " << p.thinned;
}

} // namespace figurechecks_test
