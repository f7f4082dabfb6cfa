// The tangent-angle spectrum of one outline: its invariances, its values
// against the exact curve, its messages, and the entry checks of the rows.
#include "hangletest.h"
#include "outlines/hangle.h"
#include "outlines/hanglecompute.h"

#include <gtest/gtest.h>

namespace hangle_test {

using namespace hangletest;
using platform::MsgKind;

Hanglecoeffs spectrumof(const std::vector<double> &row, int normalisation = 0, int smoothing = 0)
{
    Hanglelog log;
    return hanglespectrum(tangentangle(row, QStringLiteral("r"), smoothing, log), normalisation, log);
}

void expectsame(const Hanglecoeffs &a, const Hanglecoeffs &b, double tolerance)
{
    for (int p = 0; p < hangleharmonics; ++p) {
        EXPECT_NEAR(a[p].real(), b[p].real(), tolerance) << "harmonic " << p + 2;
        EXPECT_NEAR(a[p].imag(), b[p].imag(), tolerance) << "harmonic " << p + 2;
    }
}

TEST(HangleSpectrum, CircleHasNoHarmonics)
{
    for (int smoothing : {0, 5})
        for (const Hanglecomplex &c : spectrumof(ovalrow(100, 3, 3), 0, smoothing))
            EXPECT_LT(std::abs(c), 1e-6);
}

TEST(HangleSpectrum, IndependentOfSizePositionOrientationAndMirroring)
{
    const std::vector<double> shape = ovalrow(60, 2, 1, 0.4);
    const Hanglecoeffs original = spectrumof(shape, 0, 5);
    expectsame(spectrumof(moved(shape, 2.1, 7.5, -30, 12), 0, 5), original, 1e-9);
    // The mirror image in the x axis runs clockwise in the same point order.
    std::vector<double> mirror = shape;
    for (size_t i = 1; i < mirror.size(); i += 2)
        mirror[i] = -mirror[i];
    expectsame(spectrumof(mirror, 0, 5), original, 1e-9);
}

// The exact ellipse x = 2 cos t, y = sin t: its tangent angle at 1024 equal
// arc lengths, less 2 pi s / L, through numpy.fft.fft / 1024 (arc length by
// scipy's quad, t(s) by brentq); harmonics 2..24.
TEST(HangleSpectrum, EllipseMatchesTheExactCurve)
{
    const double exactsine[] = {-0.23539761644646906, 0, -0.06334934697268844, 0, -0.023305599425225552, 0,
                                -0.009743141406056054, 0, -0.004367619412243216, 0, -0.002045903594848995, 0,
                                -0.0009877670854031453, 0, -0.0004875306385059941, 0, -0.00024470509401033257, 0,
                                -0.00012445782458514508, 0, -6.397828844429974e-05, 0, -3.3178657514637687e-05};
    const Hanglecoeffs c = spectrumof(ovalrow(4000, 2, 1), 0, 0);
    for (int p = 0; p < hangleharmonics; ++p) {
        EXPECT_NEAR(c[p].real(), 0, 1e-6) << "harmonic " << p + 2;
        EXPECT_NEAR(c[p].imag(), exactsine[p], 1e-6) << "harmonic " << p + 2;
    }
}

// The transform step: the samples' deviation from the steady turn, through
// numpy.fft.fft over 1024 (its sign convention and scale).
TEST(HangleSpectrum, TransformMatchesNumpy)
{
    std::vector<double> angle(hanglesamples);
    for (int i = 0; i < hanglesamples; ++i)
        angle[i] = twopi * i / hanglesamples + ((i * 37) % 101) / 100.0 - 0.5;
    Hanglelog log;
    const Hanglecoeffs c = hanglespectrum(angle, 0, log);
    const struct {
        int harmonic;
        double re, im;
    } numpy[] = {{2, -0.0005912090838180648, -4.4623088898572026e-05},
                 {3, -0.0005982234301445943, -6.947112339896887e-05},
                 {7, -0.000685446783990216, -0.0002468833807423192},
                 {24, -0.0005561032635585329, 0.00012268116697394034}};
    for (const auto &n : numpy) {
        EXPECT_NEAR(c[n.harmonic - 2].real(), n.re, 1e-15);
        EXPECT_NEAR(c[n.harmonic - 2].imag(), n.im, 1e-15);
    }
}

TEST(HangleSpectrum, StartingPointNormalisation)
{
    const std::vector<double> a = ovalrow(300, 2, 1, 0.3), b = ovalrow(300, 2, 1, 0.3, 71.3);
    const Hanglecoeffs ca = spectrumof(a), cb = spectrumof(b);
    bool phasediffers = false;
    for (int p = 0; p < hangleharmonics; ++p) {
        EXPECT_NEAR(std::abs(ca[p]), std::abs(cb[p]), 1e-5);
        phasediffers = phasediffers || std::abs(ca[p] - cb[p]) > 1e-3;
    }
    EXPECT_TRUE(phasediffers);
    for (const std::vector<double> &row : {a, b}) {
        const Hanglecoeffs c = spectrumof(row, 2);
        EXPECT_NEAR(c[0].real(), 0, 1e-12) << "cos 2";
        EXPECT_LE(c[0].imag(), 0) << "sin 2";
    }

    // A zero coefficient (the steady turn of a circle) keeps the start, with
    // its warning.
    Hanglelog log;
    std::vector<double> angle(hanglesamples);
    for (int i = 0; i < hanglesamples; ++i)
        angle[i] = twopi * i / hanglesamples;
    hanglespectrum(angle, 1, log);
    ASSERT_EQ(log.messages.size(), 1u);
    EXPECT_EQ(log.messages[0].text,
              "Warning: Have kept initital starting point because coefficient to be used iz zero");
    EXPECT_EQ(log.messages[0].kind, MsgKind::Warning);
}

TEST(HangleOutline, SmoothingPassesGrowWithThePoints)
{
    const struct {
        int requested, distinct, passes;
    } cases[] = {{1, 1023, 1}, {1, 1024, 2}, {5, 2000, 7}, {0, 5000, 0}, {30, 10, 30}};
    for (const auto &c : cases)
        EXPECT_EQ(hanglesmoothpasses(c.requested, c.distinct), c.passes) << c.requested << " " << c.distinct;
}

std::vector<QString> textsof(const Hanglelog &log)
{
    std::vector<QString> texts;
    for (const Hanglelog::Message &m : log.messages)
        texts.push_back(m.text);
    return texts;
}

TEST(HangleOutline, MessagesAndTheirKinds)
{
    const QString duplicate = QStringLiteral("Warning: Have discarded duplicate of point");
    // A repeat inside warns once per computation; a last point repeating the
    // first warns for every row.
    Hanglelog log;
    std::vector<double> inside = ovalrow(20, 2, 1);
    inside.insert(inside.begin() + 4, {inside[2], inside[3]});
    std::vector<double> closing = ovalrow(20, 2, 1);
    closing.insert(closing.end(), {closing[0], closing[1]});
    for (const auto *row : {&inside, &inside, &closing, &closing})
        tangentangle(*row, QStringLiteral("r"), 0, log);
    EXPECT_EQ(textsof(log), (std::vector<QString>{duplicate, duplicate, duplicate}));
    for (const Hanglelog::Message &m : log.messages)
        EXPECT_EQ(m.kind, MsgKind::Warning);

    // A triangle given with its first point repeated: three points, turns of
    // 120 degrees.
    Hanglelog triangle;
    tangentangle({0, 0, 4, 0, 0, 3, 0, 0}, QStringLiteral("tri"), 0, triangle);
    ASSERT_EQ(triangle.messages.size(), 2u);
    EXPECT_EQ(triangle.messages[0].text, duplicate);
    EXPECT_EQ(triangle.messages[1].text, "Warning: Angle between segments exceeds 90 degrees, row tri");
    EXPECT_EQ(triangle.messages[1].kind, MsgKind::Warning);

    // A figure of eight turns by 0: an error, and coefficients all the same.
    Hanglelog eight;
    std::vector<double> row;
    for (int j = 0; j < 40; ++j) {
        const double t = twopi * j / 40;
        row.insert(row.end(), {std::sin(t), std::sin(2 * t) / 2});
    }
    const std::vector<double> angle = tangentangle(row, QStringLiteral("8"), 0, eight);
    EXPECT_EQ(angle.size(), size_t(hanglesamples));
    ASSERT_FALSE(eight.messages.empty());
    EXPECT_EQ(eight.messages.back().text, "Error: Approach will fail as this is not a simple loop");
    EXPECT_EQ(eight.messages.back().kind, MsgKind::Error);
}

Tmyarray selection(const std::vector<std::vector<double>> &rows, int columns)
{
    Tmyarray a;
    a.numrows = int(rows.size());
    a.numcolumns = columns;
    a.arr = TarrayDD(a.numrows + 1, columns + 1, missingcode);
    for (int i = 0; i < a.numrows; ++i) {
        a.rownames.append(QStringLiteral("s%1").arg(i + 1));
        for (size_t j = 0; j < rows[i].size(); ++j)
            a.arr[i + 1][int(j) + 1] = rows[i][j];
    }
    return a;
}

TEST(HangleEntry, RefusedSelections)
{
    const std::vector<double> square = {0, 0, 1, 0, 1, 1, 0, 1};
    // A 32-point outline without x3 and y5: packed, its points 3 and 4
    // would be (y3, x4) and (y4, x5).
    std::vector<double> gaps = ovalrow(32, 3, 1, 0.3);
    gaps[4] = gaps[9] = missingcode;
    // A cell left empty inside a row: no point is whole after it, and the
    // last value, in column 13, has no partner.
    std::vector<double> shifted = ovalrow(5, 2, 1);
    shifted.insert(shifted.begin() + 3, missingcode);
    shifted.insert(shifted.end(), {7, 8});
    const struct {
        std::vector<std::vector<double>> rows;
        int columns;
        const char *refusal;
    } cases[] = {
        {{{0, 0, 1, 0, 1, 1, 0}}, 7, "At least 8 columns required (four x/y pairs)"},
        {{square, {0, 0, 1, 0, 1, 1}}, 8, "At least 8 columns required (four x/y pairs), row s2"},
        {{square, {0, 0, 1, 0, 1, 1, 0, 1, 5}}, 10, "Even number of columns required (x/y pairs), row s2"},
        {{{1, 1, 1, 1, 2, 2, 2, 2, 1, 1}, square}, 10, "At least 3 distinct points required, row s1"},
        {{square, gaps}, 64, "Missing x or y values of points 3, 5, row s2"},
        {{shifted}, 13, "Missing x or y values of points 2, 7, row s1"},
    };
    for (const auto &c : cases) {
        Hanglerows rows;
        EXPECT_EQ(takehanglerows(selection(c.rows, c.columns), rows), c.refusal);
    }
}

// Rows of 5 and 40 points side by side, and a row whose point 2 has neither
// x nor y: that point drops out and the others keep their pairs.
TEST(HangleEntry, RowsOfDifferentLengthsAndAMissingPoint)
{
    std::vector<double> gap = ovalrow(6, 2, 1);
    gap[2] = gap[3] = missingcode;
    const std::vector<double> big = ovalrow(40, 3, 1, 0.3);
    Tmyarray a = selection({ovalrow(5, 2, 1), big, gap}, 80);
    Hanglerows rows;
    ASSERT_EQ(takehanglerows(a, rows), "");
    ASSERT_EQ(rows.values.size(), 3u);
    EXPECT_EQ(rows.values[0].size(), 10u);
    EXPECT_EQ(rows.values[1].size(), 80u);
    std::vector<double> packed = ovalrow(6, 2, 1);
    packed.erase(packed.begin() + 2, packed.begin() + 4);
    EXPECT_EQ(rows.values[2], packed);
    const Hangleresult r = hanglecompute(rows, Hanglestart::None, 5);
    ASSERT_EQ(r.coeffs.size(), 3u);
    const Hanglerows alone = rowsof({big});
    const Hanglecoeffs single = hanglecompute(alone, Hanglestart::None, 5).coeffs[0];
    for (int p = 0; p < hangleharmonics; ++p)
        EXPECT_EQ(r.coeffs[1][p], single[p]) << "each row on its own";
}

} // namespace hangle_test
