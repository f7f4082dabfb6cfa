// Multivariate > Ordination > discriminant analysis and CABFAC factor
// analysis driven end to end by vurn-drive.
#include "drivetest.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace discrimcabfac_test {

// Two variables in three groups: the eigenvalue labels and the confusion
// matrix of the leave-one-out classes.
TEST(DiscrimCabfacDialogs, DiscriminantAnalysisOfAGroupedTable)
{
    QTemporaryDir dir;
    const QString name = dir.filePath("g.dat");
    QFile file(name);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The third column has the type Group where the numeric ones have "-", so its letters are read
    // as group names.
    QString text = QStringLiteral(":\t\t\t-\t-\tGroup\t\r\n\t\t\tx\ty\tSite\t\r\n");
    // Four rows to a group, with the groups well apart, so that each row is still put in its own
    // group when it is left out.
    const char *rows[12][3] = {{"1.0", "2.1", "a"}, {"1.4", "2.6", "a"}, {"0.8", "1.7", "a"}, {"1.2", "2.9", "a"},
                               {"3.1", "1.0", "b"}, {"3.6", "1.4", "b"}, {"2.9", "0.6", "b"}, {"3.3", "1.9", "b"},
                               {"2.0", "4.2", "c"}, {"2.4", "4.9", "c"}, {"1.7", "4.0", "c"}, {"2.2", "3.6", "c"}};
    for (int i = 0; i < 12; ++i)
        text += QStringLiteral("Black\tDot\tr%1\t%2\t%3\t%4\t\r\n").arg(i + 1).arg(rows[i][0], rows[i][1], rows[i][2]);
    file.write(text.toUtf8());
    // The QFile is still in scope when the driver runs, so it has to be closed here for the text
    // to be on disk by then.
    file.close();

    // The selection takes in column 3, which carries the groups. The box is set before the dump,
    // so the matrix shown is the leave-one-out one.
    const DriveRun run = runDriver({"--open", name, "--select", "1", "1", "3", "12", "--menu",
                                    "Multivariate > Ordination > Discriminant analysis (LDA)", "--set", "jackCheck=1",
                                    "--dump"});
    ASSERT_EQ(run.status, 0) << run.out.toStdString();
    // The labels e1Label and p2Label are only checked for being present, not for their values. The
    // matrix row for a has all 4 rows under a, and 100 percent means that b and c have none
    // misplaced either.
    for (const char *part : {"== grid TMSFMXGrid4 ==", "\ta\tb\tc\tTotal\r\na\t4\t0\t0\t4\r\n", "e1Label: ", "p2Label: ",
                             "percLabel: 100"})
        EXPECT_TRUE(run.out.contains(QLatin1String(part))) << part << "\n" << run.out.toStdString();
}

// Answering Yes takes the first column as the environmental variable; the
// saved transfer function of 2 factors has 4 + N + M + 1 + 6 lines.
TEST(DiscrimCabfacDialogs, CabfacSavesItsTransferFunction)
{
    // The first value of each row is the environmental variable, leaving five for the factors.
    const char *rows[10][6] = {{"12.1", "5", "2", "8", "1", "3"}, {"14.3", "3", "4", "6", "2", "5"},
                               {"9.8", "8", "1", "9", "0", "2"},  {"16.2", "1", "6", "3", "4", "7"},
                               {"11.0", "6", "2", "7", "1", "4"}, {"13.7", "2", "5", "5", "3", "6"},
                               {"15.5", "1", "7", "2", "5", "6"}, {"10.4", "7", "1", "8", "1", "3"},
                               {"12.9", "4", "3", "6", "2", "5"}, {"17.0", "0", "8", "1", "6", "8"}};
    QStringList args;
    for (int r = 0; r < 10; ++r)
        for (int c = 0; c < 6; ++c)
            args << "--cell" << QString::number(c + 1) << QString::number(r + 1) << rows[r][c];
    QTemporaryDir dir;
    const QString saved = dir.filePath("tf.txt");
    // Each answer is given ahead of the step that asks for it: Yes before the menu choice, the
    // file path before the click on the save button. The number of factors is set before saving
    // because the saved file depends on it.
    args << "--select" << "1" << "1" << "6" << "10" << "--answer" << "Yes" << "--menu"
         << "Multivariate > Ordination > Factor analysis (CABFAC)" << "--set" << "factorsSpin=2" << "--answer" << saved << "--click" << "saveButton"
         << "--dump";
    const DriveRun run = runDriver(args);
    ASSERT_EQ(run.status, 0) << run.out.toStdString();
    EXPECT_TRUE(run.out.contains(QLatin1String("r2Label: "))) << run.out.toStdString();
    QFile file(saved);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The 5 counts the columns left after the first is taken as the environmental variable, and
    // the 10 counts the rows, making 26 line ends in all.
    EXPECT_EQ(file.readAll().count("\r\n"), 4 + 5 + 10 + 1 + 6);
}

} // namespace discrimcabfac_test
