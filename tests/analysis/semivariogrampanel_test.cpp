// The semivariogram page: start values, typed parameters, ignored texts and
// Optimize. Expected values computed in numpy and R from the formulas (see
// tests/numlib/semivariogram_test.cpp for the same seven points).
#include "analysis/semivariogrampanel.h"
#include "testsupport.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>

namespace semivariogrampanel_test {

namespace {

// Values are counted from 1 in these arrays: element 0 is a filler, so the list 3, 1 becomes 0, 3,
// 1 and its first value sits at index 1.
TarrayD vec(std::initializer_list<double> values)
{
    TarrayD v{0};
    v.insert(v.end(), values);
    return v;
}

// The count passed last is 7, the number of points, although each array holds 8 elements with its
// filler.
SemivarPairs sevenpoints()
{
    return SemivarPairs::frompoints(vec({0, 3, 1, 4, 6, 2, 5}), vec({0, 1, 5, 2, 4, 7, 0}),
                                    vec({1.0, 2.5, 0.3, 4.1, 2.2, 3.3, 1.7}), 7);
}

// The order of the members matters. The panel is a child of the dialog but not made with new, so
// it has to be destroyed before its parent, which would otherwise delete it; members are destroyed
// in reverse order of declaration.
struct Page {
    QWidget dialog;
    TsemivariogramPanel panel{&dialog, SemivariogramNames{"PaintBox3", "graphsetButton3", "r2matLabel", 469, 416}};
};

} // namespace

TEST(SemivariogramPanel, StartValuesAreShownButNotReadBack)
{
    Page page;
    EXPECT_FALSE(page.panel.specified());
    EXPECT_TRUE(page.panel.findChild<QLabel *>("r2matLabel"));
    EXPECT_TRUE(page.panel.findChild<QWidget *>("graphsetButton3"));
    page.panel.setpairs(sevenpoints());
    ASSERT_TRUE(page.panel.specified());
    EXPECT_EQ(page.panel.model().model, spherical);
    EXPECT_EQ(page.panel.rangeEdit->text(), QStringLiteral("6.0926"));
    // The largest distance lies between the sixth and seventh points, (2, 7) and (5, 0): sqrt(9 +
    // 49) = 7.61577. The start range is 0.8 of it, and the model keeps all digits although the
    // edit shows 6.0926.
    EXPECT_DOUBLE_EQ(page.panel.model().range, 0.8 * 7.615773105863909);
    EXPECT_EQ(page.panel.scaleEdit->text(), QStringLiteral("2.923"));
    EXPECT_EQ(page.panel.sserrorLabel->text(), QStringLiteral("18.482")); // 18.481912376496133
    EXPECT_TRUE(page.panel.graph());
}

TEST(SemivariogramPanel, TypedParametersAndIgnoredTexts)
{
    Page page;
    page.panel.setpairs(sevenpoints());
    page.panel.nuggetEdit->setText(QStringLiteral("0.5"));
    page.panel.rangeEdit->setText(QStringLiteral("3"));
    page.panel.scaleEdit->setText(QStringLiteral("2"));
    page.panel.modelCombo->setCurrentIndex(exponential);
    EXPECT_EQ(page.panel.sserrorLabel->text(), QStringLiteral("10.131")); // 10.131440747677802

    // Not a number, a range not above 0, bins above 1000 or below 1: no change.
    for (QLineEdit *edit : {page.panel.nuggetEdit, page.panel.rangeEdit, page.panel.scaleEdit})
        edit->setText(QStringLiteral("x"));
    page.panel.rangeEdit->setText(QStringLiteral("-1"));
    page.panel.binsEdit->setText(QStringLiteral("1001"));
    page.panel.binsEdit->setText(QStringLiteral("0"));
    // The model still holds the last accepted values, whatever text stands in the edits. The bins
    // were never validly typed, so they are at their start value 10.
    const SemivarModel kept = page.panel.model();
    EXPECT_EQ(kept.nugget, 0.5);
    EXPECT_EQ(kept.range, 3);
    EXPECT_EQ(kept.scale, 2);
    EXPECT_EQ(page.panel.numbins(), 10);
    // The upper limit itself is accepted; 1001 above was not.
    page.panel.binsEdit->setText(QStringLiteral("1000"));
    EXPECT_EQ(page.panel.numbins(), 1000);

    page.panel.countRadio->setChecked(true);
    EXPECT_EQ(page.panel.graph()->ylabeltext, QStringLiteral("Number of point pairs"));
}

TEST(SemivariogramPanel, OptimizeSelectsTheBestModelWithoutMessages)
{
    // The message list outlives a single test, so it is emptied for the check at the end to see
    // this test's messages only.
    testsupport::modal().clear();
    Page page;
    page.panel.setpairs(sevenpoints());
    page.panel.optimButton->click();
    EXPECT_EQ(page.panel.modelCombo->currentIndex(), spherical);
    EXPECT_EQ(page.panel.rangeEdit->text(), QStringLiteral("2.14765"));
    EXPECT_NEAR(page.panel.model().range, 2.1476480158536222, 1e-12);
    EXPECT_EQ(page.panel.sserrorLabel->text(), QStringLiteral("5.6911")); // 5.6910673411942163

    // Two classes: F cannot be formed, and nothing says so.
    page.panel.binsEdit->setText(QStringLiteral("2"));
    page.panel.optimButton->click();
    EXPECT_GT(page.panel.model().range, 0);
    EXPECT_TRUE(testsupport::modal().messages().isEmpty());
}

} // namespace semivariogrampanel_test
