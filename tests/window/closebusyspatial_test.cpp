// Closing, mid-run, windows whose work once held the program: the quadrat
// counts' permutation rounds and the two-way ANOSIM without replication
// with Raup-Crick distances drawn afresh for every block of every round.
#include "closebusy.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace closebusyspatial_test {

using namespace closebusy;

namespace {

// Abundances of taxa t1.. in rows that carry two Group columns, A and B:
// one row for each combination of na x nb levels.
QString writeTwoFactorTaxa(const QString &dir, int na, int nb, int taxa)
{
    const QString name = dir + QStringLiteral("/taxa.dat");
    QFile file(name);
    if (!file.open(QIODevice::WriteOnly))
        return {};
    QString text = QStringLiteral(":\t\t\t") + QStringLiteral("-\t").repeated(taxa) +
                   QStringLiteral("Group\tGroup\t\r\n\t\t\t") + names("t", taxa).join(QLatin1Char('\t')) +
                   QStringLiteral("\tA\tB\t\r\n");
    const QList<QStringList> rows = randomrows(na * nb, taxa);
    for (int r = 0; r < na * nb; ++r) {
        QStringList cells;
        for (const QString &v : rows[r])
            cells << QString::number(int(v.toDouble()) % 4); // 0 to 3, a quarter absent
        text += QStringLiteral("Black\tDot\tr%1\t").arg(r + 1) + cells.join(QLatin1Char('\t')) +
                QStringLiteral("\t%1\t%2\t\r\n").arg(r % na + 1).arg(r / na + 1);
    }
    file.write(text.toUtf8());
    return name;
}

} // namespace

// 20,000 quadrats of about 1,500 individuals: 9,999 rounds of 20,000
// binomial counts each.
TEST(CloseBusySpatial, QuadratCounts)
{
    constexpr int quadrats = 20000;
    QTemporaryDir dir;
    QStringList values, groups;
    for (const QStringList &row : randomrows(quadrats, 1)) {
        values << QString::number(1000 + int(row[0].toDouble() * 10));
        groups << "a";
    }
    const QString table = writeGroupedTable(dir.path(), values, groups);
    expectpromptclose({"--open", table, "--select", "1", "1", "1", QString::number(quadrats), "--menu",
                       "Geometry > Point pattern analysis (2D) > Quadrat counts"});
}

// 20 rows x 30 taxa in 4 x 5 cells, 9,999 rounds of Raup-Crick matrices.
TEST(CloseBusySpatial, TwoWayAnosimWithoutReplicationRaupCrick)
{
    QTemporaryDir dir;
    const QString table = writeTwoFactorTaxa(dir.path(), 4, 5, 30);
    expectpromptclose({"--open", table, "--select", "1", "1", "32", "20", "--menu",
                       "Multivariate > Tests > Two-way ANOSIM without replication", "--set", "corrCombo=Raup-Crick",
                       "--click", "recomputeButton"});
}

} // namespace closebusyspatial_test
