// Model > Abundance distribution, Mixture analysis and Species packing
// (Gaussian) driven end to end by vurn-drive.
#include "drivetest.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace abundancemixture_test {

namespace {

// The grids' rows end in CR LF, the labels' in LF.
void expectparts(const DriveRun &run, std::initializer_list<const char *> parts)
{
    const QString out = QString(run.out).replace("\r\n", "\n");
    for (const char *part : parts)
        EXPECT_TRUE(out.contains(QString::fromUtf8(part))) << part << "\n" << out.toStdString();
}

} // namespace

// scipy: chisquare over all twelve ranks (the last expects exactly 2.0),
// ddof 0 for the broken stick's one constraint.
TEST(AbundanceMixture, BrokenStickWithItsChiSquare)
{
    QStringList args = valuecolumn({"120", "65", "40", "22", "15", "9", "6", "4", "3", "2", "1", "1"});
    args << "--select" << "1" << "1" << "1" << "12" << "--menu" << "Model > Abundance distribution" << "--set"
         << "modelCombo=Broken stick" << "--dump";
    const DriveRun run = runDriver(args);
    ASSERT_EQ(run.status, 0) << run.out.toStdString();
    expectparts(run, {"Rank\tAbundance\tModel\n", "1\t120\t74.477\n", "12\t1\t2\n", "Label7: chi^2: 65.74\n",
                      "Label8: p(same): 7.803E-10\n"});
}

// The textbook two-group normal EM in R: proportions 0.6 and 0.4, means
// 2.17 and 8.595, sds 0.655578 and 1.01044. The groups come in the order the
// random starts found them; the row left empty gets no assignment row. The
// full log likelihood by scipy 1.10: sum(log(0.6 norm.pdf(x, 2.17, 0.655578)
// + 0.4 norm.pdf(x, 8.595, 1.01044))) = -36.855.
TEST(AbundanceMixture, MixtureNumbersAndAssignments)
{
    QStringList args = valuecolumn({"3.14", "1.4", "1.65", "1.79", "1.51", "1.53", "2.37", "1.94", "2.08", "3.09", "",
                               "2.18", "3.36", "10.28", "8.32", "9.9", "8.47", "7.11", "7.69", "8", "8.99"});
    args << "--select" << "1" << "1" << "1" << "21" << "--menu" << "Model > Mixture analysis" << "--dump";
    const DriveRun run = runDriver(args);
    ASSERT_EQ(run.status, 0) << run.out.toStdString();
    expectparts(run, {"Prob\tMean\tStdev\n", "\n0.6\t2.17\t0.65558\n", "\n0.4\t8.595\t1.0104\n",
                      "\tGroup 1\tGroup 2\tMax group\n", "lhoodLabel: -36.86\n"});
    const QString out = QString(run.out).replace("\r\n", "\n");
    for (const char *row : {"10\t(0.1364\t5.664E-08\t1|5.664E-08\t0.1364\t2)", "12\t(0.3651\t2.793E-10\t1|2.793E-10\t0.3651\t2)",
                            "21\t(1.154E-24\t0.1463\t2|0.1463\t1.154E-24\t1)"})
        EXPECT_TRUE(out.contains(QRegularExpression(QStringLiteral("\n") + row + "\n"))) << row;
    EXPECT_FALSE(out.contains(QRegularExpression("\n11\t"))) << "the empty row";
}

// The histogram's value axis carries the column's name, the count axis
// "Frequency"; flipped, they change places.
TEST(AbundanceMixture, MixturePlotTitlesBothAxes)
{
    QTemporaryDir dir;
    const QString upright = dir.filePath("upright.svg"), flipped = dir.filePath("flipped.svg");
    QStringList args = valuecolumn({"1.4", "1.65", "1.79", "2.37", "2.08", "3.09", "8.32", "9.9", "8.47", "7.69"});
    args << "--select" << "1" << "1" << "1" << "10" << "--menu" << "Model > Mixture analysis" << "--export-graph"
         << upright << "--set" << "flipCheck=1" << "--export-graph" << flipped;
    const DriveRun run = runDriver(args);
    ASSERT_EQ(run.status, 0) << run.out.toStdString();
    for (const QString &file : {upright, flipped}) {
        const QString svg = readFile(file);
        EXPECT_TRUE(svg.contains(">A</text>")) << file.toStdString() << "\n" << svg.left(3000).toStdString();
        EXPECT_TRUE(svg.contains(">Frequency</text>")) << file.toStdString();
    }
}

// scipy: curve_fit of a exp(-(x - b)^2 / (2 c^2)) from the same start.
TEST(AbundanceMixture, SpeciesPackingPerTaxon)
{
    QStringList args = valuecolumn({"1", "2", "3", "4", "5", "6", "7", "8"});
    const char *hump[] = {"0", "1", "4", "9", "12", "8", "3", "1"};
    for (int r = 0; r < 8; ++r)
        args << "--cell" << "2" << QString::number(r + 1) << hump[r];
    args << "--cell" << "3" << "3" << "5" << "--cell" << "3" << "1" << "0";
    args << "--select" << "1" << "1" << "3" << "8" << "--menu" << "Model > Species packing (Gaussian)" << "--dump";
    const DriveRun run = runDriver(args);
    ASSERT_EQ(run.status, 0) << run.out.toStdString();
    expectparts(run, {"Optimum\t4.9009\t3\n", "Tolerance\t1.2792\t0.07\n", "Maximum\t11.8\t5\n"});
}

} // namespace abundancemixture_test
