// F and t tests from typed parameters; expected numbers from scipy 1.10
// ttest_ind_from_stats and f.sf.
#include "markuprows.h"
#include "univariate/fandttests.h"

#include <cmath>
#include <gtest/gtest.h>

namespace fandttests_test {

using markuprows::value;

namespace {

void expectShown(double shown, double expected)
{
    EXPECT_NEAR(shown, expected, 0.51 * std::pow(10.0, std::floor(std::log10(std::fabs(expected))) - 4)) << "expected " << expected;
}

} // namespace

TEST(FandT, AgainstScipy)
{
    const QString r = fandttext({"10.2", "4.5", "12", "8.9", "9.1", "15"});
    expectShown(value(r, "F :"), 2.022222222222222);
    expectShown(value(r, "F :", 3), 0.24588122139303953);
    expectShown(value(r, "t :"), 1.2618386063799794);
    expectShown(value(r, "t :", 3), 0.2186531141882449);
    expectShown(value(r, "Uneq. var. t :"), 1.3120830649923523);
    expectShown(value(r, "Uneq. var. t :", 3), 0.2015736526111249);
    // The sign of the t values is that of mean 1 - mean 2.
    EXPECT_LT(value(fandttext({"8.9", "4.5", "12", "10.2", "9.1", "15"}), "t :"), 0);

    const QString same = fandttext({"3", "2", "5", "3", "2", "5"});
    for (const char *label : {"F :", "t :", "Uneq. var. t :"})
        EXPECT_EQ(value(same, label, 3), 1) << label;
    EXPECT_EQ(value(same, "F :"), 1);
    EXPECT_EQ(value(same, "t :"), 0);

    // A far tail keeps its digits: 2 * f.sf(100, 2, 999999).
    const QString far = fandttext({"0", "400", "3", "0", "4", "1000000"});
    expectShown(value(far, "F :", 3), 7.514916784081254e-44);
}

TEST(FandT, InvalidEntriesInTheirOrder)
{
    struct Case {
        FandtEntries entries;
        const char *message;
    };
    const Case cases[] = {
        {{"", "x", "x", "x", "x", "x"}, "Invalid value for mean 1<br>"},
        {{"1", "a", "x", "x", "x", "x"}, "Invalid value for variance 1<br>"},
        {{"1", "1", "5.0", "x", "x", "x"}, "Invalid value for sample 1 size N<br>"},
        {{"1", "1", "5", "1,5", "x", "x"}, "Invalid value for mean 2<br>"},
        {{"1", "1", "5", "1", "", "x"}, "Invalid value for variance 2<br>"},
        {{"1", "1", "5", "1", "1", "2.5"}, "Invalid value for sample 2 size<br>"},
        // A bad variance is reported before a bad size.
        {{"1", "0", "1", "1", "1", "5"}, "Invalid value (negative or zero) for variance<br>"},
        {{"1", "1", "5", "1", "-2", "5"}, "Invalid value (negative or zero) for variance<br>"},
        {{"1", "1", "1", "1", "1", "5"}, "Invalid value for sample size N<br>"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(fandttext(c.entries), QString::fromLatin1(c.message)) << c.message;
}

} // namespace fandttests_test
