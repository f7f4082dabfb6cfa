#include "figurechecks.h"

#include <QHash>
#include <QRegularExpression>
#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <optional>
#include <set>
#include <tuple>

namespace sweepchecks {

namespace {

QRegularExpression pattern(const char *text, bool caseless = false)
{
    return QRegularExpression(QString::fromUtf8(text), caseless ? QRegularExpression::CaseInsensitiveOption
                                                                : QRegularExpression::NoPatternOption);
}

// A test's p value: "p", "p (same)", "Monte Carlo p", "p-value"; not "p1",
// "AR(p)", a p-distance ("Average p dist"), a setting ("s(y)@p=.5") or a
// threshold ("p<0.05 critical").
bool namesP(const QString &label)
{
    static const QRegularExpression p =
        pattern(R"((?<![\w^'.])p(?![\w'^]|\s*[=<>]|\s+dist)|\bp-?value\b)");
    return label.contains(p);
}

// A probability: "Prob", "prob", "Probability"; not "Prob. plot".
bool namesProbability(const QString &label)
{
    static const QRegularExpression prob = pattern(R"(\bprob(ability|\.)?(?!\w)(?!\s*plot))", true);
    return label.contains(prob);
}

// "%", "% variance", "Cumulative %", "Percent"; not a percentile ("2.5%",
// "K(d) 97.5 %").
bool namesPercent(const QString &label)
{
    static const QRegularExpression percent = pattern(R"((?<![\d.])(?<![\d.] )%|\bpercent(age)?\b)", true);
    return label.contains(percent);
}

// A variance, sum of squares, mean square, deviation, error or distance.
bool namesSpread(const QString &l)
{
    static const QRegularExpression nonnegative = pattern(
        R"((?<![\w])(variances?|var\.?|sum of squares|sum of sqrs|mean squares?|std\.? ?dev\.?|stand\.? ?dev\.?|standard deviation|stdev|s\.d\.|std\.? ?err(or)?\.?|standard error|s\.e\.|distances?|dist\.)(?![\w]))",
        true);
    // SS, and the named labels of the errors of a and b ("erraLabel").
    static const QRegularExpression squares = pattern(R"(\bSS\b|^err[ab]$)");
    // Not a logarithm, nor a coefficient of variation.
    static const QRegularExpression not_ = pattern(R"(\blog|\bcoeff)", true);
    return (l.contains(nonnegative) || l.contains(squares)) && !l.contains(not_);
}

constexpr const char *percentage = "a percentage";

struct Bound {
    const char *quantity;
    std::function<bool(const QString &)> names;
    double low, high;
    const char *menu = ""; // the commands it holds for: those whose path starts so
};

std::function<bool(const QString &)> matching(const char *text, bool caseless)
{
    const QRegularExpression re = pattern(text, caseless);
    return [re](const QString &label) { return label.contains(re); };
}

const std::vector<Bound> &bounds()
{
    const double inf = std::numeric_limits<double>::infinity();
    static const std::vector<Bound> all = {
        {"a p value", namesP, 0, 1},
        {"a probability", namesProbability, 0, 1},
        // Whole words only: "Rows", "Error", "R^2" and "r2" (a row's name)
        // are no correlations, nor is a resultant length ("Resultant R").
        {"a correlation", [](const QString &l) {
             static const QRegularExpression symbol = pattern(R"((?<![\w^'.])(r|rs|r_s|tau|rho)(?![\w^']))");
             static const QRegularExpression named =
                 pattern(R"(^R$|\bmultiple R\b|\bcorr(\.|elation)?(?!\w)(?!\s*length))", true);
             return l.contains(symbol) || l.contains(named);
         }, -1, 1},
        {"R^2", [](const QString &l) {
             static const QRegularExpression r2 = pattern(R"((?<![\w])(R\^2|R2|r\^2|R²|r²)(?![\w]))");
             static const QRegularExpression adjusted = pattern(R"(\badj|R2adj)", true);
             return l.contains(r2) && !l.contains(adjusted);
         }, 0, 1},
        {"an adjusted R^2", matching(R"((R\^2|R2|R²).*\badj|\badj.*(R\^2|R2|R²)|R2adj)", true), -inf, 1},
        {"Wilks' lambda", matching(R"(\bwilks)", true), 0, 1},
        {"a dominance, Simpson, evenness or equitability index",
         matching(R"(\b(dominance|simpson|evenness|equitability|berger))", true), 0, 1},
        {percentage, namesPercent, 0, 100},
        {"an F or chi^2 statistic", matching(R"((?<![\w^'.])F(?![\w^'])|(?i)\bchi(\^?2|²))", false), 0, inf},
        {"a variance, sum of squares, mean square, deviation, error or distance", namesSpread, 0, inf},
        // Kruskal's stress of an ordination: the share of the distances'
        // squares its monotone fit leaves, as a root, whatever their unit.
        {"a stress", matching(R"(^stress\b)", true), 0, 1},
        {"Shannon's H, Brillouin's index or Fisher's alpha",
         matching(R"(\bshannon[ _]?h(?![a-z])|\bbrillouin|\bfisher'?s?[ _]alpha)", true), 0, inf},
        // A bare H in the diversity windows (the t test, SHE analysis).
        {"Shannon's H", matching(R"(^H$)", false), 0, inf, "Diversity >"},
    };
    return all;
}

// What a label names, found once for each label text (the sweep reads a
// few thousand labels, over and over).
struct Naming {
    bool p = false, percent = false, pillai = false;
    bool unitFree = false; // a figure that no unit or offset changes
    bool slope = false;
    bool statistic = false; // t or z
    bool spread = false;   // one that scales with the unit but no offset changes (a residual too)
    bool intercept = false; // its error an offset changes, and it moves by the offset times 1 - slope
    bool interceptNamed = false; // called so in words, not only b
    std::vector<const Bound *> bounds;
};

const Naming &naming(const QString &label)
{
    static QHash<QString, Naming> known;
    const auto found = known.constFind(label);
    if (found != known.constEnd())
        return *found;
    static const QRegularExpression pillai = pattern(R"(\bpillai)", true);
    Naming n;
    n.p = namesP(label);
    n.percent = namesPercent(label);
    n.pillai = label.contains(pillai);
    for (const Bound &b : bounds())
        if (b.names(label))
            n.bounds.push_back(&b);
    // The statistics of tests and fits that no unit changes: t, z, slopes
    // (of y on x in one unit) and the bounded quantities above but the
    // spreads and distances, which scale with the unit.
    static const QRegularExpression statistic = pattern(R"((?<![\w^'.])(t|z|Z)(?![\w^']))", true);
    static const QRegularExpression slope = pattern(R"(\bslopes?\b)", true);
    // An intercept, named or called b (y = ax + b; "errb" its error): a
    // b may be another parameter ("Exponent b"), so that only one named in
    // words is held to moving with the data.
    static const QRegularExpression named = pattern(R"(\b(intercept|int|constant|const)\b)", true);
    static const QRegularExpression b = pattern(R"((?<![\w^'.])(err)?b$)", true);
    static const QRegularExpression residual = pattern(R"(\bresid(ual)?s?\b)", true);
    n.spread = namesSpread(label) || label.contains(residual);
    n.slope = label.contains(slope);
    n.statistic = label.contains(statistic);
    // Or a bound besides that of spreads.
    const auto everywhere = std::count_if(n.bounds.begin(), n.bounds.end(), [](const Bound *b) { return !*b->menu; });
    n.unitFree = n.statistic || n.slope || n.pillai || everywhere > long(namesSpread(label));
    n.interceptNamed = label.contains(named);
    n.intercept = n.interceptNamed || label.contains(b);
    return *known.insert(label, n);
}

bool outside(double v, double low, double high)
{
    const double slack = 1e-12;
    return v < low - slack * std::max(1.0, std::fabs(low)) || v > high + slack * std::max(1.0, std::fabs(high));
}

QString shown(const Figure &f)
{
    return QStringLiteral("\"%1\" = %2 (%3)").arg(f.label(), f.text, f.where());
}

// The labels of a figure that a bound may name: its row words and its
// column header, each on its own ("Variance" of a row beside a column named
// after a sample).
std::vector<QString> parts(const Figure &f)
{
    std::vector<QString> out;
    if (!f.row.isEmpty())
        out.push_back(f.row);
    if (!f.column.isEmpty())
        out.push_back(f.column);
    return out;
}

bool isP(const Figure &f)
{
    return (!f.row.isEmpty() && naming(f.row).p) || (!f.column.isEmpty() && naming(f.column).p);
}

bool isPercent(const Figure &f)
{
    return f.percent || (!f.row.isEmpty() && naming(f.row).percent) ||
           (!f.column.isEmpty() && naming(f.column).percent);
}

// Commands whose p values and percentages do not depend on the unit of the
// data: rank and moment tests, correlations, ordinations of the data as
// given, tests on distances that scale with the data. Left out: the tests on
// counts (contingency tables, proportions, diversity, rarefaction), angles
// (directional statistics), times with censoring flags (survival) and the
// commands whose options carry a unit (a bin width, a kernel, a smoothing).
const std::set<QString> &unitFreeSet()
{
    static const std::set<QString> commands = {
        "Univariate > One-sample tests (t, Wilcoxon, single-case)",
        "Univariate > Two-sample tests > Two-sample tests (F, t, Mann-Wh, Kolm-Sm etc.)",
        "Univariate > Two-sample tests > Two-sample paired tests",
        "Univariate > ANOVA etc. (several samples) > Several-sample tests (ANOVA, Kruskal-Wallis)",
        "Univariate > ANOVA etc. (several samples) > Several-sample repeated measures tests",
        "Univariate > ANOVA etc. (several samples) > Two-way ANOVA",
        "Univariate > ANOVA etc. (several samples) > Two-way ANOVA without replication",
        "Univariate > ANOVA etc. (several samples) > Two-way repeated measures ANOVA",
        "Univariate > ANOVA etc. (several samples) > One-way ANCOVA",
        "Univariate > Correlation",
        "Univariate > Intraclass correlation",
        "Univariate > Normality tests",
        "Univariate > Outlier tests",
        "Multivariate > Ordination > Principal components (PCA)",
        "Multivariate > Ordination > Correspondence (CA)",
        "Multivariate > Ordination > Detrended correspondence (DCA)",
        "Multivariate > Ordination > Canonical correspondence (CCA)",
        "Multivariate > Ordination > Discriminant analysis (LDA)",
        "Multivariate > Ordination > Partial Least Squares (PLS)",
        "Multivariate > Ordination > Redundancy Analysis (RDA)",
        "Multivariate > Tests > Multivariate normality",
        "Multivariate > Tests > Box's M for equal var-covar",
        "Multivariate > Tests > MANOVA",
        "Multivariate > Tests > One-way ANOSIM",
        "Multivariate > Tests > One-way PERMANOVA",
        "Multivariate > Tests > Two-way ANOSIM",
        "Multivariate > Tests > Two-way ANOSIM without replication",
        "Multivariate > Tests > Two-way PERMANOVA",
        "Multivariate > Tests > Multivariate dispersion",
        "Multivariate > Tests > Mantel test",
        "Multivariate > Tests > Paired Hotelling",
        "Multivariate > Tests > SIMPER",
        "Model > Linear > Bivariate",
        "Model > Linear > Multivariate (1 independent, n dependent)",
        "Model > Linear > Multiple (1 dependent, n independent)",
        "Model > Linear > Multivariate multiple (m indep., n dep.)",
        "Model > Polynomial",
        "Timeseries > Correlation > Autocorrelation",
        "Timeseries > Correlation > Cross correlation",
        "Timeseries > Correlation > Mantel correlogram",
        "Timeseries > Runs test",
        "Timeseries > Mann-Kendall trend test",
        "Timeseries > Point events",
        "Geometry > Point pattern analysis (2D) > Nearest neighbours",
        "Geometry > Landmarks (2D) > PCA (relative warps)",
        "Geometry > Landmarks (3D) > PCA (relative warps)",
    };
    return commands;
}

// Commands that read the first column as a gradient, an environmental
// variable beside taxa (the factor analysis when it is told so, as the sweep
// tells it on these tables): their optima, fitted and reconstructed values
// move with the gradient while the taxa stay.
const std::set<QString> &gradientSet()
{
    static const std::set<QString> commands = {
        "Multivariate > Calibration > Modern Analog Technique",
        "Multivariate > Calibration > WA-PLS",
        "Multivariate > Ordination > Factor analysis (CABFAC)",
        "Model > Species packing (Gaussian)",
    };
    return commands;
}

// Commands whose twins are not compared: those that read counts, states
// or flags cut or rounded to whole numbers (the tenths and millionths of a
// table of counts are other tables of counts, mostly of zeros), and those
// that read angles (a tenth of an angle is another direction).
const std::map<QString, const char *> &twinsNotCompared()
{
    const char *counts = "reads counts, cut or rounded to whole numbers: counts in another unit or shifted are other counts";
    const char *angles = "reads angles: a tenth, a millionth, a multiple or a shift of an angle is another direction";
    static const std::map<QString, const char *> commands = {
        {"Univariate > Contingency table (chi^2 etc.)", counts},
        {"Univariate > Mantel-Cochran-Haenszel test", counts},
        {"Univariate > Risk/odds", counts},
        {"Univariate > Single proportion test", counts},
        {"Univariate > Multiple proportion CIs", counts},
        {"Univariate > Ratios of counts CI", counts},
        {"Diversity > Diversity indices", counts},
        {"Diversity > Quadrat richness", counts},
        {"Diversity > Beta diversity", counts},
        {"Diversity > Taxonomic distinctness", counts},
        {"Diversity > Individual rarefaction", counts},
        {"Diversity > Sample rarefaction (Mao's tau)", counts},
        {"Diversity > SHE analysis", counts},
        {"Diversity > Diversity permutation test", counts},
        {"Diversity > Diversity t test", counts},
        {"Diversity > Diversity profiles", counts},
        {"Model > Abundance distribution", counts},
        {"Geometry > Point pattern analysis (2D) > Quadrat counts", counts},
        {"Multivariate > Clustering > Parsimony (cladistic)",
         "reads character states, whole numbers from 0 to 31, a fraction cut to its whole part"},
        {"Timeseries > Spectral analysis > Walsh transform", "reads a binary series of 0 and 1"},
        {"Timeseries > Markov chain", "reads a sequence of states, whole numbers"},
        {"Multivariate > Genetic sequence stats", "reads nucleotides coded as whole numbers, states"},
        {"Univariate > Survival analysis", "reads censoring flags of 0 and 1 beside the times"},
        {"Geometry > Directional analysis > Circular, one sample", angles},
        {"Geometry > Directional analysis > Circular, two samples", angles},
        {"Geometry > Directional analysis > Circular correlation", angles},
        {"Geometry > Directional analysis > Spherical, one sample", angles},
    };
    return commands;
}

// Commands whose every figure no offset of the data changes, though their
// labels do not say so: the spectra of a series whose times and values both
// moved (frequencies, periods, powers, Z, red-noise levels), and UMAP's
// coordinates, formed from distances free of the origin. Their offset twins
// are compared whole.
const std::set<QString> &offsetFreeSet()
{
    static const std::set<QString> commands = {
        "Timeseries > Spectral analysis > Simple periodogram", "Timeseries > Spectral analysis > REDFIT",
        "Timeseries > Spectral analysis > Multitaper",         "Timeseries > Spectral analysis > Walsh transform",
        "Timeseries > Spectral analysis > Short-time Fourier", "Timeseries > Spectral analysis > Wavelet transform",
        "Timeseries > Spectral analysis > Wavelets for unequal spacing",
        "Timeseries > Spectral analysis > Point events spectrum",
        "Multivariate > Ordination > Nonlinear (UMAP)",
    };
    return commands;
}

// Commands whose figures depend, by their definition, on where the data
// lie (shifted by 1e6 or 1e9), with the reason; their offset twins are not
// compared.
const std::map<QString, const char *> &offsetsNotCompared()
{
    const char *abundances = "reads abundances, weighing each by its size: a shift changes every weight";
    const char *levels = "reads the levels of events in sections, 0 or less for an event not found or refused: a shift "
                         "puts every event in every section";
    const char *logsizes = "takes the logarithms of the sizes (column 1) unless told not to: a shift changes them";
    static const std::map<QString, const char *> commands = {
        {"Multivariate > Ordination > Correspondence (CA)", abundances},
        {"Multivariate > Ordination > Detrended correspondence (DCA)", abundances},
        {"Multivariate > Ordination > Canonical correspondence (CCA)", abundances},
        {"Multivariate > Calibration > WA-PLS", abundances},
        {"Multivariate > Ordination > Seriation", "reads presence and absence, any value but 0 present: shifted, every taxon is everywhere"},
        {"Multivariate > Ordination > Factor analysis (CABFAC)",
         "scales each row to unit length: a shift turns every row towards the same direction"},
        {"Transform > Compositional data transforms",
         "reads parts of a whole, each row's values as proportions of their sum: a shift changes every proportion"},
        {"Stratigraphy > Ranking-Scaling", levels},
        {"Stratigraphy > Constrained optimization", levels},
        {"Stratigraphy > Unitary Associations", levels},
        {"Stratigraphy > Radiocarbon calibration",
         "ages and their sigmas are radiocarbon years: a shifted age is another date, which may lie off the calibration curve"},
        {"Model > Species packing (Gaussian)", abundances},
        {"Multivariate > Tests > Indicator species", abundances},
        {"Transform > Log", "takes logarithms, which need values above 0 and change under a shift"},
        {"Model > Smoothing spline",
         "reads the errors of y from column 3, which a shift changes: the fit weighs each point by its error"},
        {"Geometry > Landmarks (2D) > Common Allometric Component", logsizes},
        {"Geometry > Landmarks (3D) > Common Allometric Component", logsizes},
    };
    return commands;
}

// Commands whose figures depend, by their definition, on the unit of the
// data (times 1e6 or 1e9), with the reason; their large-unit twins are not
// compared.
const std::map<QString, const char *> &unitsNotCompared()
{
    static const std::map<QString, const char *> commands = {
        {"Stratigraphy > Radiocarbon calibration",
         "ages and their sigmas are radiocarbon years: a million times an age lies off the calibration curve"},
    };
    return commands;
}

const std::map<QString, const char *> &notCompared(TwinKind kind)
{
    static const std::map<QString, const char *> none;
    return kind == TwinKind::Offset ? offsetsNotCompared() : kind == TwinKind::Scaled ? unitsNotCompared() : none;
}

// (command, check, label) passed over, with the reason. The label is
// matched as a regular expression on either label of the figure or on the
// name of its result block.
struct Excuse {
    const char *command;
    const char *check;
    const char *label;
    const char *reason;
};

const std::vector<Excuse> &excuses()
{
    static const std::vector<Excuse> all = {
        {"Plot > Barchart/Boxplot", "ticks", ", vertical axis$",
         "bars stand on 0: the value axis runs from 0 to the data, so a shifted table's spans another range"},
        {"Plot > Stacked chart", "ticks", ", vertical axis$",
         "stacks add the values up from 0: a shifted table stacks other sums on an axis of another range"},
        {"Univariate > Two-sample tests > Two-sample paired tests", "bounds", "^r$",
         "the sign test's r counts the positive differences"},
        {"Univariate > Ratios of counts CI", "bounds", "^r$", "r is the ratio of the two counts"},
        {"Univariate > Outlier tests", "bounds", "^R$", "R is the outlier's distance from the mean in standard deviations"},
        {"Geometry > Point pattern analysis (2D) > Nearest neighbours", "bounds", "^R$",
         "R is Clark and Evans's ratio of the mean nearest-neighbour distance to its expectation"},
        {"Timeseries > Spectral analysis > REDFIT", "bounds", "^tau$", "tau is the red noise's time scale"},
        {"Geometry > Directional analysis > Circular, one sample", "nothing from nothing", "p \\(uniform\\)",
         "equal angles are as far from uniform as angles can be: the tests of uniformity rightly reject"},
        {"Geometry > Point pattern analysis (2D) > Quadrat counts", "nothing from nothing", "p \\((random|permut)\\)",
         "equal counts in every quadrat are as regular as counts can be: the test of randomness rightly rejects"},
        {"Univariate > ANOVA etc. (several samples) > Several-sample tests (ANOVA, Kruskal-Wallis)", "bounds",
         "^Var\\(group\\)$",
         "the moment estimate (MSB - MSW) / n0 of the between-group variance is negative when the groups differ "
         "less than the rows within them, and is shown as computed"},
        {"Univariate > One-sample tests (t, Wilcoxon, single-case)", "offsets",
         "^(t|p \\(same (mean|median)\\)|Normal appr\\. z|p \\(exact\\)|Z|p\\(two tailed\\))$",
         "the tests compare with a mean, a median or a single value typed in the data's unit (0 unless typed): a shift moves "
         "the data away from it"},
        {"Univariate > Summary statistics", "offsets", "^(Geom\\. mean|Harm\\. mean|Coeff\\. var)",
         "a geometric or harmonic mean is undefined for a value of 0 or less, which a shift may remove, and the "
         "coefficient of variation divides by the mean"},
        {"Univariate > Summary statistics", "shifts", "^Geom\\. mean",
         "the geometric mean of shifted data is not the shifted geometric mean: beside a large offset it comes near "
         "the arithmetic mean"},
        {"Univariate > Two-sample tests > Two-sample tests (F, t, Mann-Wh, Kolm-Sm etc.)", "offsets", "cvar_HTMLText$",
         "the test of equal coefficients of variation divides each spread by its mean"},
        {"Univariate > Two-sample tests > Two-sample tests (F, t, Mann-Wh, Kolm-Sm etc.)", "shifts",
         "^conf\\. interval \\(bootstrap\\)$",
         "the coefficient of variation tab bootstraps only samples of positive values, and draws from the shared "
         "generator beside the base table where a twin of negative values draws nothing: the bootstrap of the means "
         "after it draws other replicates"},
        {"Univariate > Two-sample tests > Two-sample tests (F, t, Mann-Wh, Kolm-Sm etc.)", "offsets",
         "^Monte Carlo permutation: p \\(same mean\\)$",
         "the coefficient of variation tab bootstraps only samples of positive values, and draws from the shared "
         "generator beside +3e9 where the base table, which holds a 0, draws nothing: the t test recomputed after it "
         "draws other permutations (from the same state its p is the same at 0, 3e9 and -5e9)"},
        {"Timeseries > Spectral analysis > REDFIT", "units", "^tau$", "tau is the red noise's time scale, in the unit of the times"},
        {"Geometry > Points with z values (2D+z) > Gridding", "offsets", "^z$", "z is the value at a point, a datum"},
        {"Geometry > Points with z values (2D+z) > Gridding", "units", "^z$", "z is the value at a point, a datum"},
        {"Geometry > Measure on image", "shifts", "^angle$",
         "an angle is a direction in degrees, printed to the digits of a full turn (a tenth of a degree from 100 up): "
         "a shifted angle column holds other directions"},
        {"Model > Polynomial", "offsets", "^(This far from x|the coefficients ak of xk cannot give the fit back, even with)$",
         "the note that the equation is written in x less a centre appears only where the data lie far from x = 0, "
         "and its \"x = 0\" and \"15 digits\" are words, not figures"},
        {"Model > Polynomial", "units", "^chi2$",
         "chi2 is the sum of squared residuals, without errors given, in the data's unit squared"},
        {"Model > Sum-of-sinusoids", "units", "^chi2$",
         "chi2 is the sum of squared residuals, without errors given, in the data's unit squared"},
        {"Timeseries > Spectral analysis > REDFIT", "units", "^chi2 ",
         "the chi2 false-alarm levels are levels of spectral power, in the data's unit squared"},
        {"Plot > Pie chart", "offsets", "^Negative values in column",
         "a pie shows shares of values of 0 or more: a negative offset leaves none to show"},
        {"Plot > Mosaic plot", "offsets", "^Negative counts in",
         "a mosaic shows counts of 0 or more as areas: a negative offset makes counts negative"},
        {"Multivariate > Tests > SIMPER", "offsets", "^Negative counts are not allowed",
         "SIMPER compares abundances: a negative offset makes counts negative"},
        {"Multivariate > Tests > SIMPER", "offsets", "^(Contrib\\. %|Cumulative %)$",
         "Bray-Curtis divides the differences of each pair of samples by the pair's total abundance: a shift "
         "changes each pair's weight in the average, and so each taxon's share (numpy on the table without spread: "
         "84.715 % for its first taxon, 84.656 % beside 1.7e9)"},
        {"Univariate > Combine errors", "offsets", "^Standard deviations must be positive",
         "the second column holds standard deviations: a negative offset makes them negative"},
        {"Univariate > Combine errors", "shifts", "^mean$",
         "the second column holds standard deviations, which a shift changes, and they weight the mean"},
        {"Univariate > Combine errors", "shifts", "^std$",
         "the second column holds standard deviations, which a shift changes: the combined one is made of them"},
        {"Multivariate > Ordination > Seriation", "scales", ".*",
         "seriation orders presences and absences: every value not 0 is a presence, in any unit"},
        {"Model > Linear > Multiple (1 dependent, n independent)", "readability", "Std\\.err",
         "millionths beside an offset of -1000 keep 3 digits: errors of 1e-12 and below are rounding there"},
        // For twins, a refusal: the label is matched on the message.
        {"Transform > Compositional data transforms", "twins", "^Zero threshold too large",
         "the zero threshold (0.01 by default) is in the data's unit: millionths lie below it, and the message "
         "names the row"},
        {"Stratigraphy > Radiocarbon calibration", "twins", ".*",
         "ages and their sigmas are radiocarbon years: a tenth or a millionth of an age is another date, which "
         "may lie off the calibration curve"},
    };
    return all;
}

// (command, options, checks) passed over for the runs of the command (of
// every command, where none is named) with options that match (a regular
// expression on the options as the sweep names them, "name value, name
// value"), for the checks that match, with the reason: an option that makes
// the figures another matter in a shifted twin or in another unit.
struct OptionExcuse {
    const char *command; // nullptr: every command

    const char *options;
    const char *checks;
    const char *reason;
};

const std::vector<OptionExcuse> &optionExcuses()
{
    static const std::vector<OptionExcuse> all = {
        {nullptr, "(corrCombo|distCombo)\\d? (Bray-Curtis|Chord|Cosine|Morisita|Horn|Dice|Jaccard|Ochiai|Kulczynski|Simpson|Raup-Crick)",
         "offsets|readability",
         "the indices of abundances, proportions and presences weigh each value by its size or read 0 as absence: "
         "shifted, the data are other abundances, or negative ones they refuse"},
        {nullptr, "(corrCombo|distCombo)\\d? Morisita", "units",
         "Morisita's index counts individuals, n(n - 1): in another unit the counts are others"},
        {nullptr, "corrCombo\\d? (Geographical distance|Mixed)", "offsets|shifts|units|scales",
         "geographical distances read latitudes and longitudes in degrees: shifted or in another unit they are "
         "other places, or none on the globe"},
        {"Model > Generalized Linear Model", "distribCombo|linkCombo", "offsets|shifts|units|scales|readability",
         "the gamma, binomial and Poisson distributions are of positive values, proportions and counts, and a "
         "reciprocal, log or logit link bends the line: shifted or in another unit the model is another"},
        {"Model > Nonlinear fit", "zeroCheck on", "bounds|offsets|shifts",
         "a line or parabola through the origin does not hold the mean of y: its R^2, against the mean, falls below "
         "0 where the data lie far from the origin, and shifted data are fitted through another point"},
        {"Model > Nonlinear fit", "TMSFMXTableView1 (Exponential|von Bertalanffy|Logistic|Gompertz|Gaussian|Power|Michaelis|Hill)",
         "offsets|shifts|units|scales|readability",
         "these models hold x = 0 or y = 0 in their form (a power or ratio of x, a growth from 0, a curve with no "
         "constant for y) and refuse negative values: with x and y moved they are other curves (the tables whose "
         "x or y alone moved compare those that take the shift up)"},
        // Faults yet to mend, passed over here until they are.
        {"Multivariate > Ordination > Principal coordinates (PCoA)", "corrCombo Correlation", "offsets|units",
         "open fault: the correlation of rows of two values is +-1, and the ordination of those distances moves "
         "with the data's offset and unit"},
        {"Multivariate > Ordination > Non-metric MDS", "corrCombo Correlation", "offsets|units",
         "open fault: the correlation of rows of two values is +-1, and the ordination of those distances moves "
         "with the data's offset and unit"},
        {"Multivariate > Tests > Two-way PERMANOVA", "corrCombo Cosine", "bounds|nothing from nothing|units",
         "open fault: rows of one variable all point one way, their cosine distances are 0 but for rounding, and "
         "the test runs on that rounding (an F of -4.5, or NA beside a p of 0.33)"},
        {"Multivariate > Ordination > Non-metric MDS", "corrCombo Mahalanobis", "units",
         "open fault: Mahalanobis distances do not depend on the unit, yet the axes' R^2 do (0.4217, 0.459 at 1e9 "
         "times)"},
        {"Plot > Ternary plot", "(densityCheck|mapRadio) on", "ticks",
         "a ternary plot shows the shares of three parts: shifted, the shares are others, and so is the density "
         "map's colour scale"},
        {"Model > Linear > Bivariate", "MAButton on", "units|scales",
         "the major axis measures distances across the line in one unit for x and y: where y alone is in another "
         "unit (x the row number) it is another line"},
        {"Model > Mixture analysis", "modelCombo (Exponential|Poisson)", "offsets|units|readability",
         "the exponential and Poisson mixtures are of values from 0 (the Poisson of counts): shifted or in another "
         "unit the data are another mixture, or none"},
        {"Univariate > Correlation", "phiRadio on", "offsets",
         "phi of proportionality compares the logarithms of parts of a whole: a shift makes other proportions, "
         "and a negative one values it refuses"},
    };
    return all;
}

bool matchesExcuse(const QString &command, const QString &check, const QString &label)
{
    for (const Excuse &e : excuses())
        if (command == QLatin1String(e.command) && check == QLatin1String(e.check) &&
            label.contains(QRegularExpression(QString::fromUtf8(e.label))))
            return true;
    return false;
}

// Figures of one twin that its own values decide no better than to the
// digits shown: (command, twin, label or result block) with the reason.
struct DataLimit {
    const char *command;
    const char *table;
    const char *label;
    const char *reason;
};

bool isDataLimit(const QString &command, const QString &table, const Figure &f)
{
    static const std::vector<DataLimit> all = {
        {"Model > Linear > Bivariate", "OutlinesPlus1e9", "^(Residual|p\\(same slope\\))$",
         "residuals of 1e-3 beside 1e9 keep under 4 digits above the rounding of the values (1.2e-7 each), and a p "
         "of 1e-217 of the slopes' F moves in its third digit with them"},
        {"Model > Linear > Multivariate (1 independent, n dependent)", "OutlinesPlus1e9", ".*",
         "outline coordinates of a few units beside 1e9 keep 7 digits: the fitted values of the 26th coordinate "
         "are decided by that rounding"},
        {"Model > Linear > Multiple (1 dependent, n independent)", "MagnitudesMinus1e3", ".*",
         "a column of millionths beside an offset of -1000 keeps 3 of its digits: its coefficient's error and t "
         "are decided by that rounding"},
        {"Model > Linear > Multivariate multiple (m indep., n dep.)", "Landmarks2DPlus1e9", "^t$",
         "one residual degree of freedom and a condition number of 1.3e9: the rounding of values beside 1e9 moves t "
         "in its third digit, and R's lm declares the fit singular"},
        {"Univariate > Correlation", "OutlinesPlus1e9", "^C7$",
         "x and y of the fourth point correlate to 1 - 3e-7: their values, held beside 1e9 to 6e-8 of their spread, "
         "move that correlation's p (6.5e-20) in its third digit (scipy's pearsonr on the two tables' doubles: "
         "6.4599e-20 and 6.4653e-20)"},
        {"Model > Sum-of-sinusoids", "OneNightPlus25e7", "^Residual$",
         "times beside 2.5e8 days are held to 1.5e-8 d, and the fitted sinusoid, which turns 2500 radians a day at an "
         "amplitude of 0.3, moves by up to 1.1e-5 with that rounding: residuals of 2e-3 keep under 3 digits"},
        {"Model > Logarithmic spiral", "OneNightPlusJD", "^Center [xy]$",
         "the centre lies 1e5 spreads of the times away from the points: the times' rounding beside 2.46e6 moves "
         "it by 5e-4 (the spiral of the twin's values brought back to 0 has its centre at 189.4246, not 189.4251)"},
        {"Model > Logarithmic spiral", "OneNightPlus25e7", "^Center [xy]$",
         "the centre lies 1e5 spreads of the times away from the points: the times' rounding beside 2.5e8 moves "
         "it by 0.12 (the spiral of the twin's values brought back to 0 has its centre at 189.3088, not 189.4251)"},
        {"Geometry > Points with z values (2D+z) > Gridding", "MagnitudesMinus1e3", "^grid numbersGrid$",
         "x of millionths beside -1000 keeps its differences to 1e-7 of themselves, and the square window reaches "
         "0.3 beyond them: the trend out there, near 1e10, moves by hundreds with that rounding"},
    };
    for (const DataLimit &d : all) {
        if (command != QLatin1String(d.command) || table != QLatin1String(d.table))
            continue;
        const QRegularExpression label(QString::fromUtf8(d.label));
        for (const QString &part : parts(f))
            if (part.contains(label))
                return true;
        if (f.block.contains(label))
            return true;
    }
    return false;
}

// A figure's labels, or the result block that holds it ("text cvar_HTMLText").
bool isExcused(const QString &command, const QString &check, const Figure &f)
{
    for (const QString &label : parts(f))
        if (matchesExcuse(command, check, label))
            return true;
    return matchesExcuse(command, check, f.block);
}

// The figures of each grid row or text line, in the order read: runs of
// figures of one line.
std::vector<std::pair<size_t, size_t>> lineRuns(const std::vector<Figure> &figures)
{
    std::vector<std::pair<size_t, size_t>> runs;
    for (size_t i = 0; i < figures.size();) {
        size_t end = i + 1;
        while (end < figures.size() && figures[end].line == figures[i].line && figures[end].block == figures[i].block &&
               figures[end].window == figures[i].window)
            ++end;
        runs.emplace_back(i, end);
        i = end;
    }
    return runs;
}

} // namespace

// Percentages below 1e-9 % agree too: they are axes of nothing, whose
// digits are rounding noise (a p value from noise is a fault: it claims
// what the data do not).
bool agree(double a, double b, bool percent)
{
    return std::fabs(a - b) <= 5e-4 * std::max(std::fabs(a), std::fabs(b)) ||
           (percent && std::fabs(a) < 1e-9 && std::fabs(b) < 1e-9);
}

namespace {

QString tableName(const TwinRecord &r) { return QString::fromStdString(r.table); }

// A message without its figures, which may follow the unit.
QString wordsOf(const QString &message)
{
    static const QRegularExpression number(QStringLiteral(R"([-+]?\d+(\.\d+)?([eE][-+]?\d+)?)"));
    return QString(message).replace(number, QStringLiteral("#"));
}

// A correlation, whose digits near 0 are rounding of a quantity of size 1:
// shifted by 1e9, a correlation of 5e-5 may change in its fourth digit.
bool isCorrelation(const Figure &f)
{
    for (const QString &label : parts(f))
        for (const Bound *b : naming(label).bounds)
            if (b->low == -1 && b->high == 1)
                return true;
    return false;
}

// The check that compares a twin of this kind with its base.
QString checkOf(TwinKind kind)
{
    return kind == TwinKind::Offset ? QStringLiteral("offsets")
           : kind == TwinKind::Scaled ? QStringLiteral("units")
                                         : QStringLiteral("twins");
}

// A figure labelled as the value of an intercept or a slope, not its
// error, test or p value.
bool valueOf(const Figure &f, bool Naming::*what)
{
    bool named = false;
    for (const QString &label : parts(f)) {
        const Naming &n = naming(label);
        if (n.spread || n.statistic || n.p || n.percent)
            return false;
        named = named || n.*what;
    }
    return named && !f.percent;
}

// The places of the figures that belong to an intercept without saying so:
// in a grid row, the one right after it that names no other quantity than a
// spread (its error in "Slope, Error, Intercept, Error").
using Companions = std::set<QString>;

Companions interceptCompanions(const std::vector<Figure> &figures)
{
    const auto namesOther = [](const Figure &g) {
        for (const QString &label : parts(g)) {
            const Naming &n = naming(label);
            if (n.p || n.slope || n.statistic || n.percent || n.intercept || n.bounds.size() > size_t(n.spread))
                return true;
        }
        return g.percent;
    };
    Companions out;
    for (size_t i = 0; i + 1 < figures.size(); ++i) {
        const Figure &f = figures[i], &next = figures[i + 1];
        if (f.block.startsWith(QLatin1String("grid")) && next.window == f.window && next.block == f.block &&
            next.line == f.line && next.place == f.place + 1 && valueOf(f, &Naming::interceptNamed) && !namesOther(next))
            out.insert(next.where());
    }
    return out;
}

// A figure labelled as an intercept or beside one.
bool besideIntercept(const Figure &f, const Companions &companions)
{
    for (const QString &label : parts(f))
        if (naming(label).intercept)
            return true;
    return !companions.empty() && companions.count(f.where()) > 0;
}

// Commands with grids whose every figure no unit or offset changes, though
// their labels do not say so: rows and columns named by the variables.
struct UnitFreeGrid {
    QRegularExpression block;
    bool correlationsBelow = false; // correlations below the diagonal
};

const std::map<QString, UnitFreeGrid> &unitFreeGrids()
{
    static const std::map<QString, UnitFreeGrid> grids = {
        // r below the diagonal, p above.
        {"Univariate > Correlation", {pattern("^grid corrGrid$"), true}},
        // Tukey's Q and p, the pairwise p values of Mann-Whitney and Dunn.
        {"Univariate > ANOVA etc. (several samples) > Several-sample tests (ANOVA, Kruskal-Wallis)",
         {pattern("^grid TMSFMXGrid[123]$")}},
        {"Univariate > ANOVA etc. (several samples) > Several-sample repeated measures tests", {pattern("^grid TMSFMXGrid[12]$")}},
        // N, W, A, L, JB and their p values per column.
        {"Univariate > Normality tests", {pattern("^grid normGrid$")}},
    };
    return grids;
}

// A correlation, by its label or its place in a unit-free grid.
bool isCorrelationIn(const QString &command, const Figure &f)
{
    const auto found = unitFreeGrids().find(command);
    const bool below = found != unitFreeGrids().end() && found->second.correlationsBelow &&
                       f.block.contains(found->second.block) && f.place < f.line;
    return below || isCorrelation(f);
}

// Only the dependent columns moved, or x is the row number: an intercept
// moves with the offset, its error stays.
bool xStays(const TwinRecord &twin) { return !twin.dependents.empty() || twin.columns == 1; }

// Whether a twin of this kind prints the figure as its base does: p values
// and percentages of the unit-free commands in tenths and millionths; in
// every command, the figures that neither unit nor offset changes, and
// under an offset the spreads too. Beside an intercept an offset of x moves
// them all, one of the dependents alone its value, test and p only; a unit
// its value and error only. The unit-free grids are compared whole.
bool comparedIn(const TwinRecord &twin, const QString &command, const Figure &f, const Companions &companions)
{
    if (inUnitFreeGrid(command, f))
        return true;
    if (twin.kind == TwinKind::Unit) {
        const bool p = isP(f);
        return unitFree(command) && (p || isPercent(f));
    }
    // The slope of a single column is against its row numbers, which keep
    // their unit.
    const bool againstRows = twin.kind == TwinKind::Scaled && twin.columns == 1;
    // A column headed "Error" holds the errors of the figures beside it (a
    // row of that name is the error term of an analysis of variance).
    bool spread = f.column.compare(QLatin1String("Error"), Qt::CaseInsensitive) == 0;
    bool named = f.percent || (twin.kind == TwinKind::Offset && spread);
    for (const QString &label : parts(f)) {
        const Naming &n = naming(label);
        named = named || (n.unitFree && !(againstRows && n.slope)) || (twin.kind == TwinKind::Offset && n.spread);
        spread = spread || n.spread;
    }
    if (!named || !besideIntercept(f, companions))
        return named;
    return twin.kind == TwinKind::Scaled || (xStays(twin) && spread);
}

// One unit in the 4th significant digit of a spread.
double fourthDigit(double spread) { return std::pow(10.0, std::floor(std::log10(spread)) - 3); }

// Half a unit in the last digit a number is printed to ("0.42013": 5e-6).
double halfUnit(const QString &text)
{
    QString mantissa = text.trimmed();
    int exponent = 0;
    static const QRegularExpression e(QStringLiteral("[eE]"));
    if (const qsizetype at = mantissa.indexOf(e); at >= 0) {
        exponent = mantissa.mid(at + 1).toInt();
        mantissa.truncate(at);
    }
    const qsizetype point = mantissa.indexOf(QLatin1Char('.'));
    const int decimals = point < 0 ? 0 : int(mantissa.size() - point - 1);
    return 0.5 * std::pow(10.0, exponent - decimals);
}

// The slope printed beside an intercept: in a grid in its row, else in its
// column on the nearest row above; in a text on the nearest line above
// that prints one. None when that row or line prints more than one, or the
// intercept's line more than one intercept (the ends of an interval).
const Figure *slopeBeside(const std::vector<Figure> &figures, const Figure &intercept)
{
    const bool grid = intercept.block.startsWith(QLatin1String("grid"));
    int intercepts = 0;
    std::map<int, std::vector<const Figure *>> slopes; // by line
    for (const Figure &g : figures) {
        if (g.missing || g.window != intercept.window || g.block != intercept.block || g.line > intercept.line)
            continue;
        if (g.line == intercept.line && valueOf(g, &Naming::interceptNamed))
            ++intercepts;
        else if (valueOf(g, &Naming::slope) && (!grid || g.line == intercept.line || g.place == intercept.place))
            slopes[g.line].push_back(&g);
    }
    if (intercepts != 1 || slopes.empty() || slopes.rbegin()->second.size() != 1)
        return nullptr;
    return slopes.rbegin()->second.front();
}

// What a figure that moves with the data is due to print in the twin: the
// base figure shifted or scaled, with the difference allowed (the two
// printings' rounding, each half a unit in the 4th significant digit of the
// spread, or of the figure itself under a change of unit).
struct Moved {
    double expected, tolerance;
    QString how; // the base figure and what was done to it
};

// The range fields of a graph (xstart, yend): the autoscale's round ends about
// the data, or what a user typed, not figures of the data. What the axes
// show is checked by their tick labels.
bool isAxisEnd(const Figure &f)
{
    static const QRegularExpression axisend(QStringLiteral("^[xy](start|end)$"));
    for (const QString &label : parts(f))
        if (label.contains(axisend))
            return true;
    return false;
}

// How a figure moves with the data, as the twins that moved it show: with
// the offset (a location) or with the unit (a location or a spread).
struct Motion {
    bool location = false, unit = false;
};

// Where a figure lies, as Figure::where names it, with its window and
// block numbered (Blocks) so that finding a figure among a twin's hundreds
// of thousands (a wavelet map's) compares numbers, not texts.
struct Place {
    int block, line, place;
    auto operator<=>(const Place &) const = default;
};
using Blocks = std::map<std::pair<QString, QString>, int>;

// The places of a twin's figures.
using Places = std::map<Place, const Figure *>;

Places placesOf(const TwinRecord &r, Blocks &blocks)
{
    Places at;
    for (const Figure &f : r.figures) {
        const int block = blocks.try_emplace({f.window, f.block}, int(blocks.size())).first->second;
        at.emplace(Place{block, f.line, f.place}, &f);
    }
    return at;
}

// The rounding a base figure is printed to: one unit in the 4th digit of
// the spread of the column it lies in.
double roundingOf(const TwinRecord &base, const Figure &f)
{
    const double spread = spreadAt(base.ranges, f.value);
    return spread > 0 && std::isfinite(spread) ? fourthDigit(spread) : 0;
}

// What twin g of base figure f shows of its motion. An intercept under an
// offset of x moves by the offset times 1 - slope: no location.
Motion motionIn(const TwinRecord &base, const TwinRecord &twin, const Figure &f, const Figure &g, const Companions &companions)
{
    Motion m;
    if (g.missing || isAxisEnd(f))
        return m;
    if (twin.kind == TwinKind::Offset) {
        const double d = twin.shift;
        m.location = std::fabs(g.value - f.value - d) < std::fabs(d) / 2 && (xStays(twin) || !besideIntercept(f, companions));
    } else if (twin.kind == TwinKind::Scaled) {
        const double u = twin.factor;
        // A figure of the data that prints as 0 in small units lost its
        // digits (one that rounding left beside 0 in the base is noise).
        const bool zeroed = g.value == 0 && std::fabs(f.value) > roundingOf(base, f);
        // An intercept is one whatever it printed.
        m.unit = zeroed || valueOf(f, &Naming::interceptNamed) ||
                 (f.value != 0 && g.value / f.value > 0 &&
                  std::fabs(std::log10(g.value / f.value / u)) < std::fabs(std::log10(u)) / 2);
    }
    return m;
}

// The value due in the twin of a base figure that moves with the data, or
// none: a location shifts by the offset, or by the offset times 1 - slope
// for an intercept when x moved too; a figure in the data's unit that
// moved by less than half the offset is a spread and stays; in another unit
// both scale.
std::optional<Moved> dueIn(const TwinRecord &base, const TwinRecord &twin, const Figure &f, const Figure &g, Motion m,
                           const Companions &companions)
{
    const double rounding = roundingOf(base, f);
    const double slack = 8 * std::numeric_limits<double>::epsilon() * std::fabs(g.value);
    const auto sign = [](double d) { return d < 0 ? QStringLiteral("-") : QStringLiteral("+"); };
    if (twin.kind == TwinKind::Offset) {
        const double d = twin.shift;
        if (!xStays(twin) && besideIntercept(f, companions)) {
            // The twin's own slope at the base's place: its data, rounded
            // beside the offset, may decide it to fewer digits.
            const Figure *beside = valueOf(f, &Naming::interceptNamed) ? slopeBeside(base.figures, f) : nullptr;
            const auto same = [&](const Figure &h) { return beside && h.where() == beside->where(); };
            const auto found = std::find_if(twin.figures.begin(), twin.figures.end(), same);
            if (found == twin.figures.end() || found->missing)
                return std::nullopt;
            const Figure *slope = &*found;
            return Moved{f.value + d * (1 - slope->value), rounding + std::fabs(d) * halfUnit(slope->text) + slack,
                         QStringLiteral("%1 %2 %3 * (1 - %4)").arg(f.text, sign(d)).arg(std::fabs(d), 0, 'g', 6).arg(slope->text)};
        }
        if (m.location)
            return Moved{f.value + d, rounding + slack,
                         QStringLiteral("%1 %2 %3").arg(f.text, sign(d)).arg(std::fabs(d), 0, 'g', 6)};
        if (m.unit && std::fabs(g.value - f.value) < std::fabs(d) / 2)
            return Moved{f.value, rounding + slack,
                         QStringLiteral("%1 (in the data's unit, moved by under half the offset: a spread)").arg(f.text)};
        return std::nullopt;
    }
    if (!m.location && !m.unit)
        return std::nullopt;
    const double u = twin.factor, expected = f.value * u;
    return Moved{expected, std::max(rounding * std::fabs(u), 5e-4 * std::max(std::fabs(expected), std::fabs(g.value))) + slack,
                 QStringLiteral("%1 * %2").arg(f.text).arg(u, 0, 'g', 6)};
}

// How each base figure moves with the data, from the twins that moved the
// same columns (peers).
std::map<Place, Motion> motionsOf(const TwinRecord &base, const Places &baseAt,
                                    const std::vector<std::pair<const TwinRecord *, const Places *>> &peers,
                                    const Companions &companions)
{
    std::map<Place, Motion> motions;
    for (const auto &[where, f] : baseAt) {
        if (f->missing)
            continue;
        Motion &m = motions.emplace_hint(motions.end(), where, Motion{})->second;
        for (const auto &[twin, at] : peers) {
            const auto found = at->find(where);
            if (found == at->end())
                continue;
            const Motion seen = motionIn(base, *twin, *f, *found->second, companions);
            m.location = m.location || seen.location;
            m.unit = m.unit || seen.unit;
        }
    }
    return motions;
}

// The differences between two twins' figures, each kind with a count and
// its first example.
// The column of a figure in a grid, or its line in a text.
QString columnOf(const Figure &f)
{
    const bool grid = f.block.startsWith(QLatin1String("grid"));
    return f.window + QLatin1Char('\n') + f.block + (grid ? QStringLiteral("\nc%1") : QStringLiteral("\nl%1")).arg(grid ? f.place : f.line);
}

void compareFigures(const QString &command, const TwinRecord &one, const TwinRecord &other, const Places &oneAt,
                    const Places &otherAt, const std::map<Place, Motion> &motions, const Companions &companions,
                    std::vector<Finding> &out)
{
    const QString check = checkOf(other.kind);
    const QString movedCheck = other.kind == TwinKind::Offset ? QStringLiteral("shifts") : QStringLiteral("scales");
    const QString pair = tableName(one) + QStringLiteral(" and ") + tableName(other);
    // Figures in one and not the other: a layout that depends on the unit.
    int onlyOne = 0;
    QString example;
    for (const auto &[where, f] : oneAt)
        if (!otherAt.count(where) && !isExcused(command, check, *f) && onlyOne++ == 0)
            example = QStringLiteral("%1 in %2 only").arg(shown(*f), tableName(one));
    for (const auto &[where, f] : otherAt)
        if (!oneAt.count(where) && !isExcused(command, check, *f) && onlyOne++ == 0)
            example = QStringLiteral("%1 in %2 only").arg(shown(*f), tableName(other));
    if (onlyOne > 0)
        out.push_back({check, QStringLiteral("%1: %2 figures are printed for one only, such as %3")
                                  .arg(pair)
                                  .arg(onlyOne)
                                  .arg(example)});
    int naDiffer = 0, valuesDiffer = 0, movedWrong = 0;
    QString naExample, valueExample, movedExample;
    // The largest size in each column of a spectrum: a figure beside it
    // that rounding leaves near 0 is compared to that.
    const bool spectrum = other.kind == TwinKind::Offset && offsetFreeSet().count(command) > 0;
    std::map<QString, double> largest;
    for (size_t i = 0; spectrum && i < one.figures.size(); ++i)
        if (const Figure &f = one.figures[i]; !f.missing) {
            double &l = largest[columnOf(f)];
            l = std::max(l, std::fabs(f.value));
        }
    for (const auto &[where, figure] : oneAt) {
        const Figure *f = figure;
        const auto found = otherAt.find(where);
        if (found == otherAt.end())
            continue;
        const Figure &g = *found->second;
        const auto both = [&] {
            return QStringLiteral("%1 in %2 but %3 in %4").arg(shown(*f), tableName(one), g.text, tableName(other));
        };
        if (f->missing != g.missing) {
            if (!isExcused(command, check, *f) && !isDataLimit(command, tableName(other), *f) && naDiffer++ == 0)
                naExample = both();
            continue;
        }
        if (f->missing)
            continue;
        // A spectrum's figure that did not move with the offset (its time
        // shifts and axis ends do) is the same in the twin, to 4 digits or
        // to 1e-3 of the largest figure of its column: the data's rounding
        // at 1.23e11 (1e-5 of their spread) moves a Z whose fit leaves little
        // (few points in its window) by more than its 4th digit, and a power
        // of 0 beside powers of 10 is rounding.
        if (spectrum && !motions.at(where).location && !isAxisEnd(*f)) {
            if (!agree(f->value, g.value, false) && std::fabs(f->value - g.value) > 1e-3 * largest[columnOf(*f)] &&
                !isExcused(command, check, *f) && valuesDiffer++ == 0)
                valueExample = both();
            continue;
        }
        if (!comparedIn(other, command, *f, companions)) {
            if (other.kind != TwinKind::Offset && other.kind != TwinKind::Scaled)
                continue;
            const std::optional<Moved> moved = dueIn(one, other, *f, g, motions.at(where), companions);
            if (moved && std::fabs(g.value - moved->expected) > moved->tolerance &&
                !isExcused(command, movedCheck, *f) && !isDataLimit(command, tableName(other), *f) && movedWrong++ == 0)
                movedExample = QStringLiteral("%1 in %2 but %3 in %4, where %5 = %6 (to %7) is due")
                                   .arg(shown(*f), tableName(one), g.text, tableName(other), moved->how)
                                   .arg(moved->expected, 0, 'g', 15)
                                   .arg(moved->tolerance, 0, 'g', 2);
            continue;
        }
        if (agree(f->value, g.value, isPercent(*f) && !isP(*f)) ||
            (isCorrelationIn(command, *f) && std::fabs(f->value - g.value) <= 1e-6))
            continue;
        if (!isExcused(command, check, *f) && !isDataLimit(command, tableName(other), *f) && valuesDiffer++ == 0)
            valueExample = both();
    }
    if (naDiffer > 0)
        out.push_back({check, QStringLiteral("%1: %2 figures are missing in one only, such as %3")
                                  .arg(pair)
                                  .arg(naDiffer)
                                  .arg(naExample)});
    if (valuesDiffer > 0)
        out.push_back({check, QStringLiteral("%1: %2 %3 differ, such as %4")
                                  .arg(pair)
                                  .arg(valuesDiffer)
                                  .arg(other.kind == TwinKind::Unit ? QStringLiteral("unit-free figures")
                                       : other.kind == TwinKind::Offset ? QStringLiteral("figures free of the offset")
                                                                        : QStringLiteral("figures free of the unit"))
                                  .arg(valueExample)});
    if (movedWrong > 0)
        out.push_back({movedCheck, QStringLiteral("%1: %2 figures that move with the data are not where they are due, such as %3")
                                       .arg(pair)
                                       .arg(movedWrong)
                                       .arg(movedExample)});
}

// The run of figures a reader compares with each other: a grid's column or
// a text's line.
QString runOf(const Figure &f)
{
    return f.block.startsWith(QLatin1String("grid")) ? QStringLiteral("%1 %2, column %3").arg(f.window, f.block).arg(f.place)
                                                     : QStringLiteral("%1 %2, line %3").arg(f.window, f.block).arg(f.line);
}

// Runs whose figures the offset changes and that differ in the base but
// print as one text in the offset twin: too few digits for data far from 0.
void compareReadability(const QString &command, const TwinRecord &base, const Places &baseAt, const TwinRecord &twin,
                        const Places &twinAt, std::vector<Finding> &out)
{
    const QString check = QStringLiteral("readability");
    struct Run {
        std::set<QString> base, twin;
    };
    std::map<QString, Run> runs;
    for (const auto &[where, f] : baseAt) {
        const auto found = twinAt.find(where);
        if (f->missing || found == twinAt.end() || found->second->missing || found->second->text == f->text ||
            isExcused(command, check, *f))
            continue;
        Run &run = runs[runOf(*f)];
        run.base.insert(f->text);
        run.twin.insert(found->second->text);
    }
    int hidden = 0;
    QString example;
    for (const auto &[where, run] : runs)
        if (run.base.size() >= 2 && run.twin.size() == 1 && hidden++ == 0)
            example = QStringLiteral("%1: %2 figures (%3, ...) in %4 all print \"%5\" in %6")
                          .arg(where)
                          .arg(run.base.size())
                          .arg(QStringList(run.base.begin(), run.base.end()).mid(0, 3).join(QStringLiteral(", ")),
                               tableName(base), *run.twin.begin(), tableName(twin));
    if (hidden > 0)
        out.push_back({check, QStringLiteral("%1 runs of figures print one text for different values, such as %2")
                                  .arg(hidden)
                                  .arg(example)});
}

} // namespace

// A richness estimate (Chao-1, iChao-1, ACE, Chao 2, the first jackknife;
// in the diversity windows the bootstrap estimate too) or its limits: not
// its error, nor a mean of bootstrap replicates, which may hold fewer taxa.
// The second-order jackknife, S + Q1 (2m - 3) / m - Q2 (m - 2)^2 / (m (m - 1)),
// lies below S by its definition where the taxa found twice outweigh those
// found once (vegan's specpool gives 2.67 for 4 taxa each in 2 of 4 quadrats).
bool namesRichness(const QString &command, const Figure &f)
{
    static const QRegularExpression estimate = pattern(R"(^(i?chao[-_ ]?[12]|ace|jackknife[-_ ]?1)$)", true);
    static const QRegularExpression bootstrap = pattern(R"(^bootstrap$)", true);
    static const QRegularExpression other = pattern(R"(replicate|\bdev|\berr)", true);
    if (f.heading.contains(other))
        return false;
    bool named = false;
    for (const QString &label : parts(f)) {
        if (label.contains(other))
            return false;
        named = named || label.contains(estimate) ||
                (command.startsWith(QLatin1String("Diversity >")) && label.contains(bootstrap));
    }
    return named;
}

// The taxa observed in the sample of a richness figure: in a grid the count
// ("Taxa_S") of the sample's column (the nearest to its left that holds no
// limit), in a text the last one printed before it ("Observed S").
std::optional<double> observedTaxa(const std::vector<Figure> &figures, const Figure &f)
{
    static const QRegularExpression observed = pattern(R"(^(taxa[_ ]s|observed s)$)", true);
    static const QRegularExpression limit = pattern(R"(\b(lower|upper)\b)", true);
    const bool grid = f.block.startsWith(QLatin1String("grid"));
    const Figure *found = nullptr;
    for (const Figure &g : figures) {
        if (g.missing || g.window != f.window || g.block != f.block || !g.row.contains(observed))
            continue;
        const bool before = grid ? g.place <= f.place && !g.column.contains(limit) : g.line < f.line;
        if (before && (!found || (grid ? g.place > found->place : g.line > found->line)))
            found = &g;
    }
    return found ? std::optional<double>(found->value) : std::nullopt;
}

// Richness estimates and their limits below the taxa observed: in a grid
// each, in a text the first figure of its line (the others are errors).
void richnessFindings(const QString &command, const std::vector<Figure> &figures, std::vector<Finding> &out)
{
    const QString check = QStringLiteral("bounds");
    for (const Figure &f : figures) {
        if (f.missing || !namesRichness(command, f) || (f.block.startsWith(QLatin1String("text")) && f.place > 0))
            continue;
        const std::optional<double> taxa = observedTaxa(figures, f);
        if (taxa && outside(f.value, *taxa, HUGE_VAL) && !isExcused(command, check, f))
            out.push_back({check, shown(f) + QStringLiteral(" is a richness estimate or limit, below the %1 taxa observed")
                                                 .arg(*taxa)});
    }
}

// The grid rows (window, block, row) that hold a negative figure headed
// "Eigenvalue" (an ordination of distances no Euclidean space holds): the
// share of the sum of the eigenvalues' sizes in such a row is negative too.
using GridRow = std::tuple<QString, QString, int>;

std::set<GridRow> negativeEigenvalueRows(const std::vector<Figure> &figures)
{
    std::set<GridRow> rows;
    for (const Figure &g : figures)
        if (!g.missing && g.value < 0 && g.block.startsWith(QLatin1String("grid")) &&
            g.column.compare(QLatin1String("Eigenvalue"), Qt::CaseInsensitive) == 0)
            rows.emplace(g.window, g.block, g.line);
    return rows;
}

std::vector<Finding> boundFindings(const QString &command, const std::vector<Figure> &figures, const TableFacts &facts)
{
    std::vector<Finding> out;
    const double pillaiMax = facts.groups >= 2 ? std::min(facts.columns, facts.groups - 1) : facts.columns;
    const std::set<GridRow> negativeEigenvalues = negativeEigenvalueRows(figures);
    for (const Figure &f : figures) {
        if (f.missing)
            continue;
        QString broken;
        // A percentage beside a negative eigenvalue lies in [-100, 0].
        const bool negativeShare =
            !negativeEigenvalues.empty() && negativeEigenvalues.count({f.window, f.block, f.line}) > 0;
        for (const QString &label : parts(f)) {
            const Naming &n = naming(label);
            for (const Bound *b : n.bounds) {
                const bool share = b->quantity == percentage && negativeShare;
                const double low = share ? -100 : b->low, high = share ? 0 : b->high;
                if (broken.isEmpty() && command.startsWith(QLatin1String(b->menu)) && outside(f.value, low, high))
                    broken = QStringLiteral(" is %1, which lies in [%2, %3]%4")
                                 .arg(QString::fromUtf8(b->quantity))
                                 .arg(low)
                                 .arg(high)
                                 .arg(share ? QStringLiteral(" beside a negative eigenvalue") : QString());
            }
            if (broken.isEmpty() && n.pillai && outside(f.value, 0, pillaiMax))
                broken = QStringLiteral(" is Pillai's trace, which lies in [0, %1] for %2 variables in %3 groups")
                             .arg(pillaiMax)
                             .arg(facts.columns)
                             .arg(facts.groups);
        }
        if (broken.isEmpty() && f.percent && (negativeShare ? outside(f.value, -100, 0) : outside(f.value, 0, 100)))
            broken = QStringLiteral(" is a percentage");
        if (!broken.isEmpty() && !isExcused(command, QStringLiteral("bounds"), f))
            out.push_back({QStringLiteral("bounds"), shown(f) + broken});
    }
    richnessFindings(command, figures, out);
    return out;
}

std::vector<Finding> nothingFromNothingFindings(const QString &command, const std::vector<Figure> &figures,
                                                const TableFacts &facts)
{
    const QString check = QStringLiteral("nothing from nothing");
    std::vector<Finding> out;
    if (facts.allConstant)
        for (const Figure &f : figures)
            if (!f.missing && isP(f) && f.value < 0.05 && !isExcused(command, check, f))
                out.push_back({check, shown(f) + QStringLiteral(" is a p value below 0.05 on constant columns")});
    const std::vector<std::pair<size_t, size_t>> runs = lineRuns(figures);
    for (size_t k = 0; k < runs.size(); ++k) {
        const auto [begin, end] = runs[k];
        const Figure *undefined = nullptr;
        std::vector<const Figure *> ps;
        for (size_t i = begin; i < end; ++i) {
            const Figure &f = figures[i];
            if (isP(f))
                ps.push_back(&f);
            else if (f.missing && !undefined && !isExcused(command, check, f))
                undefined = &f;
        }
        if (!undefined)
            continue;
        // Its p: on its line, else the next line when that gives only p values.
        if (ps.empty() && undefined->block.startsWith(QLatin1String("text")) && k + 1 < runs.size()) {
            const auto [nextBegin, nextEnd] = runs[k + 1];
            const Figure &next = figures[nextBegin];
            const bool following = next.window == undefined->window && next.block == undefined->block &&
                                   next.line == undefined->line + 1;
            if (following && std::all_of(figures.begin() + long(nextBegin), figures.begin() + long(nextEnd),
                                         [](const Figure &f) { return isP(f); }))
                for (size_t i = nextBegin; i < nextEnd; ++i)
                    ps.push_back(&figures[i]);
        }
        for (const Figure *p : ps)
            if (!p->missing) {
                out.push_back({check, shown(*undefined) + QStringLiteral(" is undefined, yet ") + shown(*p) +
                                          QStringLiteral(" gives it a p value")});
                break;
            }
    }
    return out;
}

std::vector<Finding> twinFindings(const QString &command, const std::vector<TwinRecord> &twins)
{
    std::vector<Finding> out;
    if (twins.empty() || twinsNotCompared().count(command))
        return out;
    // Each twin beside the base.
    const TwinRecord &base = twins[0];
    if (!base.present)
        return out;
    Blocks blocks;
    std::vector<std::pair<const TwinRecord *, Places>> compared;
    for (size_t k = 1; k < twins.size(); ++k) {
        const TwinRecord &twin = twins[k];
        // A twin whose gradient alone moved is another table for a command
        // that does not read it as a gradient.
        const bool skipped = twin.gradientOnly ? !gradientSet().count(command) : notCompared(twin.kind).count(command) > 0;
        if (!twin.present || skipped)
            continue;
        const QString check = checkOf(twin.kind);
        if (base.refused != twin.refused) {
            const TwinRecord &refusing = base.refused ? base : twin;
            if (matchesExcuse(command, check, refusing.message))
                continue;
            out.push_back({check, QStringLiteral("%1 and %2: refuses %3 (\"%4\") but computes on the other")
                                      .arg(tableName(base), tableName(twin), tableName(refusing), refusing.message)});
            continue;
        }
        if (base.refused && wordsOf(base.message) != wordsOf(twin.message) &&
            !matchesExcuse(command, check, base.message) && !matchesExcuse(command, check, twin.message)) {
            out.push_back({check, QStringLiteral("%1 and %2: refuses both, but as \"%3\" and \"%4\"")
                                      .arg(tableName(base), tableName(twin), base.message, twin.message)});
            continue;
        }
        compared.emplace_back(&twin, placesOf(twin, blocks));
    }
    // Windows shown beside a refusal are compared too. A figure that moved
    // with the data in one twin is judged in each twin that moved the same
    // columns.
    const Places baseAt = placesOf(base, blocks);
    const Companions companions = interceptCompanions(base.figures);
    for (const auto &[twin, at] : compared) {
        std::vector<std::pair<const TwinRecord *, const Places *>> peers;
        for (const auto &[other, otherAt] : compared)
            if (other->dependents == twin->dependents)
                peers.emplace_back(other, &otherAt);
        compareFigures(command, base, *twin, baseAt, at, motionsOf(base, baseAt, peers, companions), companions, out);
        if (twin->kind == TwinKind::Offset)
            compareReadability(command, base, baseAt, *twin, at, out);
    }
    return out;
}

namespace {

// The power of ten of the last digit other than 0 that a number's text
// writes ("2455000.12425": -5, "2.5E-05": -6, "1200": 2); none for a zero.
std::optional<int> lastDigit(const QString &text)
{
    const qsizetype e = text.indexOf(QRegularExpression(QStringLiteral("[eE]")));
    QString digits = e < 0 ? text : text.left(e);
    int last = e < 0 ? 0 : text.mid(e + 1).toInt();
    digits.remove(QRegularExpression(QStringLiteral("[^0-9.]")));
    if (const qsizetype point = digits.indexOf(QLatin1Char('.')); point >= 0) {
        last -= int(digits.size() - point - 1);
        digits.remove(point, 1);
    }
    for (; digits.endsWith(QLatin1Char('0')); ++last)
        digits.chop(1);
    if (digits.isEmpty())
        return std::nullopt;
    return last;
}

// The last digit of a step of three significant digits at most (a nice
// step: 2.5E-04 ends at 1E-05); none for any other step.
std::optional<int> lastDigitOfStep(double step)
{
    const QString text = QString::number(step, 'e', 14);
    QString digits = text.left(text.indexOf(QLatin1Char('e')));
    digits.remove(QRegularExpression(QStringLiteral("[^0-9]")));
    while (digits.endsWith(QLatin1Char('0')))
        digits.chop(1);
    return digits.size() <= 3 ? lastDigit(text) : std::nullopt;
}

// Why a tick's label does not read as its tick, empty when it does.
QString misread(const Tick &t)
{
    double read = 0;
    if (!resultfigures::readNumber(t.text, read))
        return QStringLiteral("no number");
    if (t.logbase > 0) {
        // A log axis shows base^value, rounded: to half a step.
        const bool near = read > 0 && std::fabs(std::log(read) / std::log(double(t.logbase)) - t.value) <= t.step / 2;
        return near ? QString() : QStringLiteral("more than half a step away");
    }
    // The tick itself may carry the rounding of its value's last digits.
    const double rounding = 8 * std::numeric_limits<double>::epsilon() * std::fabs(t.value);
    if (!(std::fabs(read - t.value) <= 1e-6 * t.step + rounding))
        return QStringLiteral("more than a millionth of the step away");
    const std::optional<int> label = lastDigit(t.text), step = lastDigitOfStep(t.step);
    if (label && step && *label < *step)
        return QStringLiteral("with digits below the step's");
    return {};
}

} // namespace

std::vector<Finding> tickFindings(const QString &command, const std::vector<Axis> &axes)
{
    const QString check = QStringLiteral("ticks");
    std::vector<Finding> out;
    for (const Axis &axis : axes) {
        std::map<QString, const Tick *> seen;
        for (const Tick &t : axis.ticks) {
            const auto [at, fresh] = seen.emplace(t.text, &t);
            if (!fresh && !matchesExcuse(command, check, t.text)) {
                out.push_back({check, QStringLiteral("%1: the ticks at %2 and %3 are both labelled \"%4\"")
                                          .arg(axis.name)
                                          .arg(at->second->value, 0, 'g', 15)
                                          .arg(t.value, 0, 'g', 15)
                                          .arg(t.text)});
                break;
            }
        }
        for (const Tick &t : axis.ticks) {
            const QString wrong = misread(t);
            if (!wrong.isEmpty() && !matchesExcuse(command, check, t.text)) {
                out.push_back({check, QStringLiteral("%1: the tick at %2%3 (step %4) is labelled \"%5\", %6")
                                          .arg(axis.name, t.logbase ? QStringLiteral("%1^").arg(t.logbase) : QString())
                                          .arg(t.value, 0, 'g', 17)
                                          .arg(t.step, 0, 'g', 6)
                                          .arg(t.text, wrong)});
                break;
            }
        }
    }
    return out;
}

std::vector<Finding> percentAxisFindings(const std::vector<Axis> &axes, const QString &axisPattern)
{
    const QString check = QStringLiteral("bounds");
    const QRegularExpression pattern(axisPattern);
    std::vector<Finding> out;
    bool found = false;
    for (const Axis &axis : axes) {
        if (!pattern.match(axis.name).hasMatch())
            continue;
        found = true;
        double highest = -HUGE_VAL, step = 0;
        for (const Tick &t : axis.ticks) {
            // within the rounding of the step's multiples
            const double slack = 1e-9 * std::max(1.0, t.step);
            if (t.value < -slack || t.value > 100 + slack)
                out.push_back({check, QStringLiteral("%1: a percentage axis labels %2 (\"%3\"), outside 0 to 100")
                                          .arg(axis.name)
                                          .arg(t.value, 0, 'g', 15)
                                          .arg(t.text)});
            highest = std::max(highest, t.value);
            step = t.step;
        }
        if (!(std::fabs(highest - 100) <= 1e-9 * std::max(1.0, step)))
            out.push_back({check, QStringLiteral("%1: a percentage axis is labelled up to %2 only, not to 100")
                                      .arg(axis.name)
                                      .arg(highest, 0, 'g', 15)});
    }
    if (!found)
        out.push_back({check, QStringLiteral("no axis of percentages matching %1 was drawn").arg(axisPattern)});
    return out;
}

std::vector<Finding> tickTwinFindings(const QString &command, const std::vector<TwinAxes> &twins)
{
    const QString check = QStringLiteral("ticks");
    std::vector<Finding> out;
    // Commands whose twins are other data draw other axes.
    if (twins.empty() || !twins[0].ran || twinsNotCompared().count(command))
        return out;
    // An axis by its name and how many of that name came before it.
    const auto byname = [](const std::vector<Axis> &axes) {
        std::map<std::pair<QString, int>, const Axis *> found;
        std::map<QString, int> seen;
        for (const Axis &a : axes)
            found[{a.name, seen[a.name]++}] = &a;
        return found;
    };
    const auto base = byname(twins[0].axes);
    for (size_t k = 1; k < twins.size(); ++k) {
        if (!twins[k].ran)
            continue;
        const auto twin = byname(twins[k].axes);
        for (const auto &[axis, drawn] : base) {
            const size_t shown = drawn->ticks.size();
            const auto found = twin.find(axis);
            const size_t twinShown = found == twin.end() ? 0 : found->second->ticks.size();
            // Labels far from 0 or in a small unit are longer and take more
            // room, and a twin's ends may fall between other multiples of the
            // step: half of the base's labels, and two, still show the axis;
            // one where its view thinned them for room (a 3D box's edge).
            const bool thinned = found != twin.end() && found->second->crowded;
            const bool lost = 2 * twinShown < shown || twinShown == 0 || (twinShown < std::min<size_t>(shown, 2) && !thinned);
            if (lost && !matchesExcuse(command, check, axis.first))
                out.push_back({check, QStringLiteral("%1: %2 tick labels in %3, %4 in %5")
                                          .arg(axis.first)
                                          .arg(twinShown)
                                          .arg(QString::fromStdString(twins[k].table))
                                          .arg(shown)
                                          .arg(QString::fromStdString(twins[0].table))});
        }
    }
    return out;
}

double spreadAt(const std::vector<std::pair<double, double>> &ranges, double value)
{
    double holding = 0, widest = 0;
    for (const auto &[low, high] : ranges) {
        const double w = high - low;
        widest = std::max(widest, w);
        if (value >= low - w && value <= high + w)
            holding = std::max(holding, w);
    }
    return holding > 0 ? holding : widest;
}

bool optionExcused(const QString &command, const QString &options, const QString &check)
{
    for (const OptionExcuse &e : optionExcuses())
        if ((!e.command || command == QLatin1String(e.command)) && options.contains(QRegularExpression(QString::fromUtf8(e.options))) &&
            check.contains(QRegularExpression(QStringLiteral("^(%1)$").arg(QString::fromUtf8(e.checks)))))
            return true;
    return false;
}

bool unitFree(const QString &command) { return unitFreeSet().count(command) > 0; }

bool inUnitFreeGrid(const QString &command, const Figure &f)
{
    const auto found = unitFreeGrids().find(command);
    return found != unitFreeGrids().end() && f.block.contains(found->second.block);
}

std::vector<QString> gradientCommands() { return {gradientSet().begin(), gradientSet().end()}; }

std::vector<QString> unitFreeCommands() { return {unitFreeSet().begin(), unitFreeSet().end()}; }

std::vector<QString> offsetFreeCommands() { return {offsetFreeSet().begin(), offsetFreeSet().end()}; }

std::vector<QString> offsetsUncompared()
{
    std::vector<QString> out;
    for (const auto &[command, reason] : twinsNotCompared())
        out.push_back(command);
    for (const auto &[command, reason] : offsetsNotCompared())
        out.push_back(command);
    return out;
}

std::vector<QString> unitFreeGridCommands()
{
    std::vector<QString> out;
    for (const auto &[command, grid] : unitFreeGrids())
        out.push_back(command);
    return out;
}

std::vector<QString> excusedCommands()
{
    std::vector<QString> out;
    for (const Excuse &e : excuses())
        out.push_back(QString::fromUtf8(e.command));
    for (const OptionExcuse &e : optionExcuses())
        if (e.command)
            out.push_back(QString::fromUtf8(e.command));
    for (const auto &[command, reason] : twinsNotCompared())
        out.push_back(command);
    for (const auto &[command, reason] : offsetsNotCompared())
        out.push_back(command);
    for (const auto &[command, reason] : unitsNotCompared())
        out.push_back(command);
    for (const QString &command : unitFreeGridCommands())
        out.push_back(command);
    return out;
}

} // namespace sweepchecks
