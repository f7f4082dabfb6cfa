// The model dialogs of the Model menu driven end to end by vurn-drive.
#include "drivetest.h"
#include "testsupport.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

namespace modeldialogs_test {

namespace {

// --cell steps for rows of values from data cell (1, 1).
QStringList cells(std::initializer_list<std::initializer_list<const char *>> rows)
{
    QStringList args;
    int r = 1;
    for (const auto &row : rows) {
        // The column restarts at 1 on each row, and --cell takes column, row and value in that
        // order. Rows {"3.1", "1"} and {"4.0", "2"} become --cell 1 1 3.1, --cell 2 1 1, --cell 1
        // 2 4.0, --cell 2 2 2.
        int c = 1;
        for (const char *v : row)
            args << "--cell" << QString::number(c++) << QString::number(r) << v;
        ++r;
    }
    return args;
}

} // namespace

// R: summary(lm(y ~ x1 + x2)).
TEST(ModelDialogs, MultipleRegression)
{
    QStringList args = cells({{"3.1", "1", "2.0"}, {"4.0", "2", "1.5"}, {"5.2", "3", "3.7"}, {"6.8", "4", "2.2"},
                              {"7.1", "5", "5.1"}, {"9.4", "6", "4.0"}, {"10.0", "7", "6.3"}, {"11.9", "8", "5.5"}});
    // --select takes the first column and row, then the last, so 1 1 3 8 spans three columns of
    // eight rows and has to follow the size of the table above. Arguments are carried out in
    // order, so --dump stands after --menu.
    args << "--select" << "1" << "1" << "3" << "8" << "--menu" << "Model > Linear > Multiple (1 dependent, n independent)"
         << "--dump";
    const DriveRun run = runDriver(args);
    ASSERT_EQ(run.status, 0) << run.out.toStdString();
    EXPECT_TRUE(run.out.contains("Multiple R2:\t0.99232\r\n")) << run.out.toStdString();
    // Two independents and eight rows give df 2 and 8 - 2 - 1 = 5, and F follows from R2: (0.99232
    // / 2) / (0.00768 / 5) is about 323.
    EXPECT_TRUE(run.out.contains("F:\t323.04\r\ndf1, df2:\t2, 5\r\np:\t5.1682E-06\r\n")) << run.out.toStdString();
    EXPECT_TRUE(run.out.contains("Constant\t1.8758\t0.2808\t6.6801\t0.001136\t\r\n")) << run.out.toStdString();
}

// R: anova(full, lm(cbind(y1, y2) ~ 1), test = "Wilks").
TEST(ModelDialogs, MultivariateMultipleAsksForTheDependents)
{
    QStringList args = cells({{"5.1", "2.2", "1", "3.3"}, {"6.3", "1.9", "2", "1.2"}, {"7.0", "3.5", "3", "4.4"},
                              {"8.8", "3.1", "4", "2.1"}, {"9.1", "4.8", "5", "6.0"}, {"10.7", "4.0", "6", "3.9"},
                              {"11.2", "5.9", "7", "7.7"}, {"13.0", "5.2", "8", "5.0"}, {"13.1", "7.1", "9", "8.1"},
                              {"15.2", "6.6", "10", "6.4"}});
    // The answer stands ahead of --menu so that it is ready when the menu item asks its question.
    // Answering 2 makes two of the four columns dependent and leaves two independent, hence df1 =
    // 2 * 2 = 4.
    args << "--select" << "1" << "1" << "4" << "10" << "--answer" << "2" << "--menu"
         << "Model > Linear > Multivariate multiple (m indep., n dep.)" << "--dump";
    const DriveRun run = runDriver(args);
    ASSERT_EQ(run.status, 0) << run.out.toStdString();
    // The expected label texts end in a newline, so 292.5 does not also match a longer number such
    // as 292.51.
    for (const char *part : {"Tests on independent variables", "Tests on dependent variables",
                             "Regression coefficients and statistics", "lambdaLabel: 0.0001031\n", "FLabel: 292.5\n",
                             "df1Label: 4\n", "df2Label: 12\n", "pregLabel: 7.594E-12\n"})
        EXPECT_TRUE(run.out.contains(QLatin1String(part))) << part << "\n" << run.out.toStdString();
}

// The dump waits for the bootstrap: every coefficient shows its interval.
TEST(ModelDialogs, PolynomialWithBootstrapIntervals)
{
    QStringList args = cells({{"1", "2.9"}, {"2", "4.1"}, {"3", "7.2"}, {"4", "11.8"}, {"5", "17.1"},
                              {"6", "24.3"}, {"7", "31.9"}, {"8", "41.2"}, {"9", "50.8"}, {"10", "62.1"}});
    args << "--select" << "1" << "1" << "2" << "10" << "--menu" << "Model > Polynomial" << "--set" << "confCheck=1"
         << "--dump";
    const DriveRun run = runDriver(args);
    ASSERT_EQ(run.status, 0) << run.out.toStdString();
    EXPECT_TRUE(run.out.contains("chi2Label: 0.81653\n")) << run.out.toStdString();
    // Resampling can move the interval bounds from run to run, so only the shape of the line is
    // matched: the coefficient, a tab, then two bounds in parentheses, as in (2.5, 3.6).
    for (int k = 0; k <= 2; ++k)
        EXPECT_TRUE(run.out.contains(QRegularExpression(QStringLiteral("a%1:\\t\\S+\\t\\(\\S+, \\S+\\)\\r\\n").arg(k))))
            << run.out.toStdString();
}

// R: summary(lm(y ~ x)), cor.test(x, y), summary(lm(y ~ 0 + x)); the
// diagnostics from statsmodels' het_breuschpagan and the exact
// Durbin-Watson p (Imhof); the robust line from an exhaustive LTS search.
TEST(ModelDialogs, BivariateRegression)
{
    const QStringList data = cells({{"1.2", "3.4"}, {"2.9", "6.1"}, {"3.1", "5.2"}, {"4.8", "9.8"}, {"6.0", "10.1"},
                                    {"7.7", "15.5"}, {"8.1", "14.2"}, {"9.9", "19.9"}, {"11.4", "21.0"},
                                    {"12.0", "24.8"}, {"13.8", "26.1"}, {"15.1", "31.7"}});
    // No --dump here: a case may first add its own --set, which has to act on the open window
    // before the dump.
    const QStringList run = QStringList(data) << "--select" << "1" << "1" << "2" << "12" << "--menu"
                                              << "Model > Linear > Bivariate";
    struct Case {
        QStringList extra;
        std::vector<const char *> parts;
    };
    // The slope's t is 1.9943 / 0.0859, about 23.217, and with one x it equals the t of the
    // correlation, so both p values must agree. In the robust case the line ends right after the
    // slope, so the match also fails if a standard error follows it.
    const Case cases[] = {
        {{},
         {"Slope a:\t1.9943\tStd. error a:\t0.0859\r\n\tt:\t23.217\tp (slope):\t4.9711E-10\r\n",
          "Intercept b:\t-0.30465\tStd. error b:\t0.78173\r\n", "r:\t0.99085\r\n", "t:\t23.217\r\n",
          "p (uncorr.):\t4.9711E-10\r\n", "Permutation p:\t0.0001\r\n", "Std. error of estimate:\r\n1.2908\r\n",
          "Durbin-Watson statistic:\r\n2.7332\r\n", "p (no pos. autocorr.):\r\n0.8459\r\n",
          "Breusch-Pagan statistic:\r\n2.1692\r\n", "p (homoskedastic):\r\n0.1408\r\n", "slopeLabel: 1.9943\n"}},
        {{"--set", "zeroCheck=1"}, {"Slope a:\t1.9649\tStd. error a:\t0.039337\r\n", "Intercept b:\t0\tStd. error b:\t0\r\n"}},
        {{"--set", "RobustButton=1"}, {"Robust Regression", "Slope a:\t2.1295\r\nIntercept b:\t-0.74131\r\n"}},
    };
    for (const Case &c : cases) {
        // The shared arguments are copied, so every case starts its own driver run and zeroCheck
        // from the second case does not reach the robust one.
        const DriveRun r = runDriver(QStringList(run) << c.extra << "--dump");
        ASSERT_EQ(r.status, 0) << r.out.toStdString();
        for (const char *part : c.parts)
            EXPECT_TRUE(r.out.contains(QLatin1String(part))) << part << "\n" << r.out.toStdString();
    }
}

TEST(ModelDialogs, BivariateRefusesAnOddNumberOfColumns)
{
    // Three is the smallest number of columns that is neither one nor even.
    QStringList args = cells({{"1", "2", "3"}, {"2", "4", "5"}, {"3", "7", "8"}});
    args << "--select" << "1" << "1" << "3" << "3" << "--menu" << "Model > Linear > Bivariate" << "--dump";
    const DriveRun run = runDriver(args);
    EXPECT_TRUE(run.out.contains("Need either one or an even number of columns")) << run.out.toStdString();
}

} // namespace modeldialogs_test
