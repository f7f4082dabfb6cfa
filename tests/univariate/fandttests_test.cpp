// F and t tests from typed parameters; expected numbers from scipy 1.10
// ttest_ind_from_stats and f.sf, and R where the sizes are huge.
#include "markuprows.h"
#include "testsupport.h"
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

// Sizes up to the largest whole number an entry takes: degrees of freedom
// near 4e9 (their sum once overflowed), and two samples of a million whose
// variances nearly agree (the F tail's fraction once stopped short with
// "Error in betacf", 2 % off). Expected from R 4.2: pt, pf and the Welch
// degrees of freedom by their formula.
TEST(FandT, HugeSizesAgainstR)
{
    const struct {
        FandtEntries entries;
        double F, pF, t, pt, tw, pw;
    } cases[] = {
        {{"10.0001", "4.0002", "2000000000", "10", "4", "2000000000"},
         1.00005, 0.26356441443401318, 1.5811190662157002, 0.11385081613226397, 1.5811190662157002,
         0.11385081613226397},
        {{"0.002", "1.00005", "1000001", "0", "1", "1000001"},
         1.00005, 0.98005546710109148, 1.4141965921327806, 0.1573043439700556, 1.4141965921327804,
         0.1573043439700556},
        {{"10.5", "4", "3", "10", "2", "2147483647"},
         2, 0.27067056697738867, 0.61237243498289917, 0.54029137514381764, 0.43301270174099138,
         0.70722997815689004},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.entries.n2.toStdString());
        const QString r = fandttext(c.entries);
        expectShown(value(r, "F :"), c.F);
        expectShown(value(r, "F :", 3), c.pF);
        expectShown(value(r, "t :"), c.t);
        expectShown(value(r, "t :", 3), c.pt);
        expectShown(value(r, "Uneq. var. t :"), c.tw);
        expectShown(value(r, "Uneq. var. t :", 3), c.pw);
        EXPECT_TRUE(testsupport::modal().messages().isEmpty()) << testsupport::modal().messages().join('\n').toStdString();
        testsupport::modal().clear();
    }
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
