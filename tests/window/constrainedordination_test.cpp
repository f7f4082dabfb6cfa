// Multivariate > Ordination > canonical correspondence and redundancy
// analysis driven end to end by vurn-drive: the entry question answered, the
// permutation test run and the result grids and texts dumped.
#include "drivetest.h"

#include <gtest/gtest.h>

namespace constrainedordination_test {

namespace {

// Turns each row into --cell steps that give column, row and value, with column and row counted
// from 1: the "7" at rows[0][1] becomes --cell 2 1 7.
QStringList tablecells(const std::vector<std::vector<const char *>> &rows)
{
    QStringList args;
    for (size_t r = 0; r < rows.size(); ++r)
        for (size_t c = 0; c < rows[r].size(); ++c)
            args << "--cell" << QString::number(c + 1) << QString::number(r + 1) << rows[r][c];
    return args;
}

// Checks each part on its own with EXPECT, so one missing part does not hide the others, and the
// order of the parts in the output is not tested.
void expectparts(const DriveRun &run, std::initializer_list<const char *> parts)
{
    for (const char *part : parts)
        EXPECT_TRUE(run.out.contains(QLatin1String(part))) << part << "\n" << run.out.toStdString();
}

} // namespace

// R: vegan::cca(Y ~ ., data = X)$CCA$eig.
TEST(ConstrainedOrdinationDrive, CcaEigenvaluesAndPermutationTest)
{
    QStringList args = tablecells({{"1.2", "7", "0.3", "12", "3", "0", "5", "7"}, {"2.5", "5", "0.9", "8", "6", "2", "4", "1"},
                                   {"4.1", "2", "0.4", "0", "9", "11", "2", "3"}, {"3.0", "6", "1.5", "4", "4", "6", "8", "2"},
                                   {"0.8", "9", "0.2", "15", "1", "0", "3", "9"}, {"4.6", "3", "0.7", "2", "7", "9", "1", "4"},
                                   {"2.2", "4", "1.1", "6", "5", "3", "7", "5"}, {"5.0", "1", "0.6", "1", "10", "8", "0", "2"}});
    // The answer stands before the --menu step, because the question comes up as that command
    // opens its window.
    args << "--select" << "1" << "1" << "8" << "8" << "--answer" << "3" << "--menu"
         << "Multivariate > Ordination > Canonical correspondence (CCA)" << "--set" << "permEdit=99" << "--click"
         << "permButton" << "--dump";
    const DriveRun run = runDriver(args);
    ASSERT_EQ(run.status, 0) << run.out.toStdString();
    // The trace is the sum of the three eigenvalues: 0.36263 + 0.064529 + 0.0056963 = 0.43286,
    // shown as 0.4329, and axis 1 holds 0.36263 / 0.43286 = 83.78 % of it. The permutation table
    // is matched only up to the tab before p, so no value of p is pinned.
    expectparts(run, {"Axis\tEigenvalue\t%\r\n1\t0.36263\t83.78\r\n2\t0.064529\t14.91\r\n3\t0.0056963\t1.316\r\n",
                      "Axis\tEigenval\tp\r\n1\t0.3626\t", "traceLabel: 0.4329"});
    EXPECT_FALSE(run.out.contains("tracepLabel: -")) << run.out.toStdString();
}

// R: vegan::rda(Y ~ ., data = X): $CCA$eig, RsquareAdj, anova.cca's F.
TEST(ConstrainedOrdinationDrive, RdaEigenvaluesAndStatistics)
{
    QStringList args = tablecells({{"1.0", "3.2", "2.1", "5.3", "1.0", "7.7"}, {"2.1", "1.1", "3.4", "4.1", "2.2", "6.5"},
                                   {"2.9", "4.5", "3.9", "6.2", "1.5", "8.1"}, {"4.2", "2.2", "5.2", "3.3", "3.1", "5.9"},
                                   {"5.1", "5.9", "6.1", "6.8", "2.7", "7.0"}, {"5.8", "3.3", "6.8", "4.4", "3.9", "4.8"},
                                   {"7.2", "6.1", "8.3", "7.1", "3.3", "6.6"}, {"8.1", "2.8", "8.9", "3.9", "4.8", "3.9"},
                                   {"8.8", "7.4", "9.7", "8.0", "4.1", "6.9"}, {"10.3", "4.0", "11.2", "5.1", "5.5", "3.1"}});
    // No button is clicked before the dump, so the permutation p must come from the run that the
    // menu command itself starts.
    args << "--select" << "1" << "1" << "6" << "10" << "--answer" << "2" << "--menu"
         << "Multivariate > Ordination > Redundancy Analysis (RDA)" << "--dump";
    const DriveRun run = runDriver(args);
    ASSERT_EQ(run.status, 0) << run.out.toStdString();
    // With 10 rows and 2 canonical axes the figures hang together: 1 - (1 - 0.9769) * 9 / 7 gives
    // the adjusted 0.9702, and (0.9769 / 2) / (0.0231 / 7) gives F near 147.7, both up to
    // rounding.
    expectparts(run, {"Canonical\t\t\t\t\r\n1\t12.144\t", "2\t3.3529\t", "Overall test", "0.9769", "0.9702", "147.7",
                      "Perm p, n=999:"});
}

} // namespace constrainedordination_test
