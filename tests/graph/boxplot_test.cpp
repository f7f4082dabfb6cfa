// Box plots: quartiles by both methods, whiskers, outliers and notches.
#include "graphtest.h"

#include <gtest/gtest.h>

namespace boxplot_test {

using namespace graphtest;

namespace {
constexpr int rounded = 0;

TarrayD sample(std::initializer_list<double> v)
{
    TarrayD out{0};
    out.insert(out.end(), v);
    return out;
}

// What a box plot drew, read back from its objects.
struct Box {
    std::vector<std::pair<otype, double>> symbols; // kind and value
    double lowercap = 0, uppercap = 0, median = 0, q1 = 0, q3 = 0;
    double medianhalf = 0;
    const grobject *box = nullptr;
};

Box readbox(grcontextP grc)
{
    Box b;
    size_t i = 0;
    const auto &objs = grc->grobjects;
    for (; i < objs.size() && objs[i].otyp != otype::Line; ++i)
        b.symbols.push_back({objs[i].otyp, objs[i].y1});
    EXPECT_EQ(objs.size(), i + 6);
    if (objs.size() != i + 6)
        return b;
    b.lowercap = objs[i].y1;
    b.uppercap = objs[i + 1].y1;
    b.median = objs[i + 2].y1;
    b.medianhalf = (objs[i + 2].x2 - objs[i + 2].x1) / 2;
    EXPECT_EQ(objs[i + 3].y2, b.uppercap); // upper whisker from Q3 to the cap
    EXPECT_EQ(objs[i + 4].y2, b.lowercap);
    b.q3 = objs[i + 3].y1;
    b.q1 = objs[i + 4].y1;
    for (size_t k = i; k < i + 5; ++k) {
        EXPECT_EQ(objs[k].tag, 2);
        EXPECT_EQ(objs[k].Color, colors::Black);
    }
    b.box = &objs[i + 5];
    return b;
}
} // namespace

TEST(GraphBoxplot, QuartilesByBothMethods)
{
    // Method 1 is R's quantile type 6; the other takes the sorted value at
    // the rank (n + 1) p rounded half to even.
    struct Case {
        std::initializer_list<double> values;
        int method;
        double q1, median, q3;
    };
    const Case cases[] = {
        {{4, 1, 3, 2}, interpolatedQuartiles, 1.25, 2.5, 3.75},
        {{4, 1, 3, 2}, rounded, 1, 2, 4},            // ranks 1.25, 2.5, 3.75
        {{5, 3, 1, 4, 2}, rounded, 2, 3, 4},         // ranks 1.5, 3, 4.5
        {{7}, rounded, 7, 7, 7},                     // rank 0.5 rounds to 0, limited to 1
        {{7}, interpolatedQuartiles, 7, 7, 7},
        {{1, 2, 3, 4, 5, 6, 18}, interpolatedQuartiles, 2, 4, 6},
    };
    for (const Case &c : cases) {
        TestGraph g;
        TarrayD v = sample(c.values);
        plotboxplot(g.grc, v, 1, 1, c.method, false, false, false, 0xFF00FF00u);
        const Box b = readbox(g.grc);
        EXPECT_DOUBLE_EQ(b.q1, c.q1) << c.method;
        EXPECT_DOUBLE_EQ(b.median, c.median) << c.method;
        EXPECT_DOUBLE_EQ(b.q3, c.q3) << c.method;
        EXPECT_TRUE(std::is_sorted(v.begin() + 1, v.end())); // the caller's vector is sorted
        ASSERT_TRUE(b.box);
        EXPECT_EQ(b.box->otyp, otype::Rec);
        EXPECT_DOUBLE_EQ(b.box->x1, 0.75);
        EXPECT_DOUBLE_EQ(b.box->y1, c.q1);
        EXPECT_DOUBLE_EQ(b.box->x2, 1.25);
        EXPECT_DOUBLE_EQ(b.box->y2, c.q3);
        EXPECT_EQ(b.box->Color, 0xFF00FF00u);
        EXPECT_EQ(b.box->tag, 1);
    }
}

TEST(GraphBoxplot, WhiskersAndOutliers)
{
    struct Case {
        std::initializer_list<double> values;
        double lower, upper;
        std::vector<std::pair<otype, double>> symbols;
    };
    const Case cases[] = {
        // Q1 1.5, Q3 52: the fence is 52 + 75.75, no outlier.
        {{1, 2, 3, 4, 100}, 1, 100, {}},
        // Q1 2.75, Q3 8.25, s 8.25: 100 lies beyond Q3 + 2s.
        {{1, 2, 3, 4, 5, 6, 7, 8, 9, 100}, 1, 9, {{otype::Star, 100}}},
        // Q1 2, Q3 6, s 6: a value on the fence is inside; on twice the
        // fence a Circle; beyond it a Star.
        {{1, 2, 3, 4, 5, 6, 12}, 1, 12, {}},
        {{1, 2, 3, 4, 5, 6, 18}, 1, 6, {{otype::Circle, 18}}},
        {{1, 2, 3, 4, 5, 6, 18.5}, 1, 6, {{otype::Star, 18.5}}},
        // Q1 1, Q3 5, s 6: -30 lies below Q1 - 2s.
        {{-30, 1, 2, 3, 4, 5, 6}, 1, 6, {{otype::Star, -30}}},
    };
    for (const Case &c : cases) {
        TestGraph g;
        TarrayD v = sample(c.values);
        plotboxplot(g.grc, v, 2, 1, interpolatedQuartiles, false, true, false, colors::White);
        const Box b = readbox(g.grc);
        EXPECT_EQ(b.lowercap, c.lower);
        EXPECT_EQ(b.uppercap, c.upper);
        EXPECT_EQ(b.symbols, c.symbols);
        for (size_t i = 0; i < b.symbols.size(); ++i) {
            EXPECT_EQ(g.grc->grobjects[i].x1, 2);
            EXPECT_EQ(g.grc->grobjects[i].tag, 1);
            EXPECT_EQ(g.grc->grobjects[i].Color, colors::Black);
        }
    }
}

TEST(GraphBoxplot, Notches)
{
    // 1..20: Q1 5.25, M 10.5, Q3 15.75; g = 1.58 IQR / sqrt 20 (R).
    TarrayD v{0};
    for (int i = 20; i >= 1; --i)
        v.push_back(i);
    TestGraph g;
    plotboxplot(g.grc, v, 1, 2, interpolatedQuartiles, true, false, false, 0xFF00FF00u);
    const Box b = readbox(g.grc);
    EXPECT_DOUBLE_EQ(b.medianhalf, 0.25);
    ASSERT_EQ(b.box->otyp, otype::Polygon);
    EXPECT_EQ(b.box->tag, 0);
    EXPECT_EQ(b.box->Color, colors::Black);
    EXPECT_EQ(b.box->fillColor, 0xFF00FF00u);
    const double nl = 6.79036322532785, nh = 14.20963677467215;
    const double xs[] = {0.5, 1.5, 1.5, 1.25, 1.5, 1.5, 0.5, 0.5, 0.75, 0.5};
    const double ys[] = {15.75, 15.75, nh, 10.5, nl, 5.25, 5.25, nl, 10.5, nh};
    ASSERT_EQ(b.box->pointlistx->size(), 10u);
    for (int i = 0; i < 10; ++i) {
        EXPECT_DOUBLE_EQ((*b.box->pointlistx)[i], xs[i]) << i;
        EXPECT_NEAR((*b.box->pointlisty)[i], ys[i], 1e-13) << i;
    }
    // With few values the notches stop at the box.
    TestGraph few;
    TarrayD w = sample({1, 2, 3, 4});
    plotboxplot(few.grc, w, 1, 2, interpolatedQuartiles, true, false, false, 0xFF00FF00u);
    const Box f = readbox(few.grc);
    EXPECT_EQ((*f.box->pointlisty)[2], 3.75);
    EXPECT_EQ((*f.box->pointlisty)[4], 1.25);
}

TEST(GraphBoxplot, FlippedAndEmpty)
{
    TestGraph g;
    TarrayD v = sample({1, 2, 3, 4});
    plotboxplot(g.grc, v, 3, 2, interpolatedQuartiles, false, false, true, colors::White);
    const grobject &box = g.grc->grobjects.back();
    EXPECT_EQ(box.otyp, otype::Rec);
    EXPECT_DOUBLE_EQ(box.x1, 1.25);
    EXPECT_DOUBLE_EQ(box.y1, 2.5);
    EXPECT_DOUBLE_EQ(box.x2, 3.75);
    EXPECT_DOUBLE_EQ(box.y2, 3.5);
    const grobject &median = g.grc->grobjects[2];
    EXPECT_EQ(median.x1, 2.5);
    EXPECT_EQ(median.y1, 2.5);
    EXPECT_EQ(median.y2, 3.5);

    grclear(g.grc);
    TarrayD empty{0};
    plotboxplot(g.grc, empty, 1, 1, interpolatedQuartiles, true, true, false, colors::White);
    EXPECT_TRUE(g.grc->grobjects.empty());
}

} // namespace boxplot_test
