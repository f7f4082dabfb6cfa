// The reader of the CABFAC transfer-function file and the reconstruction
// from it: a hand-made file with F = 2 against numpy, "." and "," in both
// locales, leading spaces and exponents, a table of faulty files, and the
// round trip through the factor analysis's own writer.
#include "../analysis/dialogfixture.h"
#include "multivariate/cabreconUnit.h"
#include "multivariate/transferfile.h"
#include "ordination/cabfac.h"
#include "platform/numberformat.h"
#include "platform/resultgrid.h"
#include "platform/textfile.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace transferfile_test {

// Four species, five modern rows, three axes kept, two factors. The first
// two species' scores are turned by 20 degrees, so that varimax must turn
// the modern loadings back (their rows load on one factor each).
const double C20 = 0.9396926207859084, S20 = 0.3420201433256687;
const double Scores[4][3] = {{C20, -S20, 0.2}, {S20, C20, 0.1}, {0, 0, 0.5}, {0, 0, 0.3}};
const double Modern[5][4] = {{0.8, 0, 0.6, 0}, {0, 0.6, 0, 0.8}, {1, 0, 0, 0}, {0, 1, 0, 0}, {0.6, 0, 0, 0.8}};
const char *const Coefficients[6] = {"5.0000000000000000E-0001", " 1.5000000000000000E+0000", "-2.0000000000000000E+0000",
                                     "  7.5000000000000000E-0001", "3E0", "-1.25"};

QString number(double v, char sep) { return QString::fromStdString(numfmt::general(v, 15, 0, sep)); }

// The hand-made file, its values with separator sep, each line passed
// through edit (line number from 1, text) before it is joined.
QString handfile(char sep, bool finaltab, const std::function<QString(int, QString)> &edit = {})
{
    QStringList lines = {"4", "5", "3", "2"};
    auto valueline = [&](const double *v, int n) {
        QString l;
        for (int j = 0; j < n; ++j)
            l += number(v[j], sep) + (j + 1 < n || finaltab ? QStringLiteral("\t") : QString());
        return l;
    };
    for (const auto &row : Scores)
        lines << valueline(row, 3);
    for (const auto &row : Modern)
        lines << valueline(row, 4);
    lines << "6";
    for (const char *b : Coefficients)
        lines << QString::fromLatin1(b).replace(QLatin1Char('.'), QLatin1Char(sep));
    if (edit)
        for (int i = 0; i < lines.size(); ++i)
            lines[i] = edit(i + 1, lines[i]);
    return lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
}

Tmyarray selection(const std::vector<std::vector<double>> &rows)
{
    Tmyarray a;
    a.numrows = int(rows.size());
    a.numcolumns = int(rows[0].size());
    a.arr = TarrayDD(a.numrows + 1, a.numcolumns + 1, 0.0);
    for (int i = 1; i <= a.numrows; ++i)
        for (int j = 1; j <= a.numcolumns; ++j)
            a.arr[i][j] = rows[i - 1][j - 1];
    return a;
}

// numpy: rows scaled to unit length, B = X S[:, :2] R with R the rotation
// that undoes the 20 degrees, b1 + b2 B1^2 + b3 B2^2 + b4 B1 B2 + b5 B1 + b6 B2.
// The last row is the third times 7; the row of zeros has no estimate.
TEST(TransferfileTest, HandMadeFileAgainstNumpy)
{
    const Tmyarray a = selection({{3, 1, 2, 4}, {1, 5, 0, 2}, {2, 2, 2, 2}, {0.5, 3, 1, 0}, {0, 0, 0, 0}, {14, 14, 14, 14}});
    const double expected[4] = {2.3732832735550122, -1.5850327706305967, 1.4375, -1.8125380260597028};
    for (char locale : {'.', ','})
        for (char written : {'.', ','})
            for (bool finaltab : {true, false}) {
                const numfmt::SeparatorGuard guard(locale);
                const Transferread r = readtransferfunction(handfile(written, finaltab), 4);
                ASSERT_TRUE(r.error.isEmpty()) << r.error.toStdString();
                EXPECT_DOUBLE_EQ(r.tf.b[5], 3);
                EXPECT_DOUBLE_EQ(r.tf.b[2], 1.5);
                const TarrayD y = transferestimates(r.tf, a);
                for (int i = 1; i <= 4; ++i)
                    EXPECT_NEAR(y[i], expected[i - 1], 1e-6) << locale << written << finaltab << " row " << i;
                EXPECT_TRUE(std::isnan(y[5]));
                EXPECT_NEAR(y[6], y[3], 1e-12);
            }
}

// Leading spaces on every value line are skipped.
TEST(TransferfileTest, LeadingSpaces)
{
    const QString text = handfile('.', true, [](int, QString l) { return QStringLiteral("  ") + l; });
    const Transferread r = readtransferfunction(text, 4);
    ASSERT_TRUE(r.error.isEmpty()) << r.error.toStdString();
    EXPECT_NEAR(r.tf.S[2][1], S20, 1e-15);
    EXPECT_DOUBLE_EQ(r.tf.A[2][4], 0.8);
}

// Lines 1-4 the counts, 5-8 the species, 9-13 the modern rows, 14 Kb,
// 15-20 the coefficients.
TEST(TransferfileTest, FaultsNameTheirLine)
{
    struct Case {
        const char *name;
        std::function<QString(int, QString)> edit;
        int line;
    };
    auto replace = [](int at, const char *text) {
        return [at, text](int i, QString l) { return i == at ? QString::fromLatin1(text) : l; };
    };
    const Case cases[] = {
        {"species count not a number", replace(1, "four"), 1},
        {"no modern rows", replace(2, "0"), 2},
        {"more axes than species", replace(3, "5"), 3},
        {"more factors than axes", replace(4, "4"), 4},
        {"no factors", replace(4, "0"), 4},
        {"a species line too short", replace(6, "0.1\t0.2\t"), 6},
        {"a species line too long", replace(7, "0.1\t0.2\t0.3\t0.4"), 7},
        {"two TABs between values", replace(5, "0.1\t\t0.2\t0.3"), 5},
        {"a modern value not a number", replace(10, "0\tx\t0\t0.8\t"), 10},
        {"coefficient count not of two factors", replace(14, "5"), 14},
        {"a coefficient not a number", replace(17, "1.0.0"), 17},
        {"the file ends in the coefficients", [](int i, QString l) { return i > 16 ? QString() : l; }, 15},
        {"the file ends in the species", [](int i, QString l) { return i > 7 ? QString() : l; }, 5},
    };
    for (const Case &c : cases) {
        QString text = handfile('.', true, c.edit);
        while (text.contains(QStringLiteral("\r\n\r\n")))
            text.replace(QStringLiteral("\r\n\r\n"), QStringLiteral("\r\n"));
        const Transferread r = readtransferfunction(text, 4);
        EXPECT_EQ(r.line, c.line) << c.name;
        EXPECT_EQ(r.error, QStringLiteral("Invalid transfer function file (line %1)").arg(c.line)) << c.name;
    }
    EXPECT_EQ(readtransferfunction(QString(), 4).line, 1);
    const Transferread other = readtransferfunction(handfile('.', true), 5);
    EXPECT_EQ(other.error, QStringLiteral("Unequal number of species in spreadsheet and transfer function"));
    // A huge count with few lines is refused before anything is allocated.
    EXPECT_EQ(readtransferfunction(QStringLiteral("4\r\n2000000000\r\n3\r\n2\r\n"), 4).line, 5);
}

// The file the factor analysis writes gives back its fitted values, with
// either decimal separator.
TEST(TransferfileTest, RoundTripThroughTheWriter)
{
    const double rows[10][6] = {{12.1, 5, 2, 8, 1, 3}, {14.3, 3, 4, 6, 2, 5}, {9.8, 8, 1, 9, 0, 2},  {16.2, 1, 6, 3, 4, 7},
                                {11.0, 6, 2, 7, 1, 4}, {13.7, 2, 5, 5, 3, 6}, {15.5, 1, 7, 2, 5, 6}, {10.4, 7, 1, 8, 1, 3},
                                {12.9, 4, 3, 6, 2, 5}, {17.0, 0, 8, 1, 6, 8}};
    TarrayDD data(11, 7, 0.0);
    TarrayD env(11, 0);
    std::vector<std::vector<double>> species;
    for (int s = 1; s <= 10; ++s) {
        env[s] = rows[s - 1][0];
        for (int j = 1; j <= 6; ++j)
            data[s][j] = rows[s - 1][j - 1];
        species.emplace_back(rows[s - 1] + 1, rows[s - 1] + 6);
    }
    const Cabfacaxes axes = cabfacaxes(cabfacscaled(data, 10, 5, 2), 10, 5);
    const Cabfacmodel model = cabfacmodel(axes, 2, env, true);
    ASSERT_TRUE(model.hasfunction);
    for (char sep : {'.', ','}) {
        QString text;
        {
            const numfmt::SeparatorGuard guard(sep);
            text = QString::fromLatin1(cabfactransferfile(axes, model));
        }
        const Transferread r = readtransferfunction(text, 5);
        ASSERT_TRUE(r.error.isEmpty()) << r.error.toStdString();
        const TarrayD y = transferestimates(r.tf, selection(species));
        for (int s = 1; s <= 10; ++s)
            EXPECT_NEAR(y[s], model.fitted[s], 1e-9) << sep << " row " << s;
    }
}

// The reconstruction dialog on the hand-made file with its intercept 1e8
// higher: numpy's estimates plus 1e8, which spread over 4.19, print about 4
// digits of that spread (12 significant), by hand 100000002.373,
// 99999998.415 (its trailing 0 dropped) and 99999998.1875 for rows 1, 2 and
// 4; at 3 digits they all read 1E08. The row of zeros has no estimate.
using CabreconDialog = DialogOnTable<TcabreconForm>;
TEST_F(CabreconDialog, EstimatesBesideAnOffsetKeepTheDigitsOfTheirSpread)
{
    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("transfer.txt"));
    const QString file = handfile('.', true, [](int line, QString text) {
        return line == 15 ? QStringLiteral("100000000.5") : text;
    });
    ASSERT_TRUE(platform::writeTextFile(name, file));
    tabletest::putRows(data, 1,
                       {{"3", "1", "2", "4"}, {"1", "5", "0", "2"}, {"2", "2", "2", "2"}, {"0.5", "3", "1", "0"},
                        {"0", "0", "0", "0"}, {"14", "14", "14", "14"}});
    testsupport::modal().push(name);
    TcabreconForm &f = run(1, 1, 4, 6);
    ASSERT_TRUE(messages().isEmpty()) << messages().join("; ").toStdString();
    const platform::ResultGrid &grid = *f.stringGrid1;
    EXPECT_EQ(grid.cell(1, 0).toStdString(), "100000002.373");
    EXPECT_EQ(grid.cell(1, 1).toStdString(), "99999998.415");
    EXPECT_EQ(grid.cell(1, 3).toStdString(), "99999998.1875");
    EXPECT_EQ(grid.cell(1, 4), QString());
}

} // namespace transferfile_test
