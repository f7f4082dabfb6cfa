// Stratigraphy > "Unitary Associations" driven end to end by vurn-drive: a
// two-section table opened, run, its cliques and its UA table shown, and the
// table saved as SVG.
#include "drivetest.h"

#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <gtest/gtest.h>

namespace unitary_test {

TEST(UnitaryWindow, TwoSectionsGiveTheirCliquesAndUnitaryAssociations)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("sections.dat"));
    const QString svg = dir.filePath(QStringLiteral("uatable")); // ".svg" is added
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(":\t\t\tGroup\t-\t-\t-\t-\t\r\n"
               "\t\t\tSection\tA\tB\tC\tD\t\r\n"
               "Black\tDot\tN1\tNorth\t1\t1\t0\t0\t\r\n"
               "Black\tDot\tN2\tNorth\t0\t1\t1\t0\t\r\n"
               "Black\tDot\tN3\tNorth\t0\t0\t1\t1\t\r\n"
               "Black\tDot\tS1\tSouth\t1\t0\t0\t0\t\r\n"
               "Black\tDot\tS2\tSouth\t0\t1\t1\t0\t\r\n"
               "Black\tDot\tS3\tSouth\t0\t0\t0\t1\t\r\n");
    file.close();
    const DriveRun run = runDriver({"--open", path, "--select", "1", "1", "5", "6", "--menu",
                                    "Stratigraphy > Unitary Associations", "--click", "goButton", "--dump",
                                    "--answer", svg, "--click", "uasaveButton"});
    ASSERT_EQ(run.status, 0) << run.out.toStdString();
    EXPECT_FALSE(run.out.contains("Error:")) << run.out.toStdString();
    // The cliques; then {C, D} below {B, C} below {A, B}, every taxon seen in
    // a level of its UA alone, the taxa sorted by their first and last UA.
    const char *shown[] = {"reshorLabel: 3\n", "maxcliqLabel: 3\n", "uaLabel: 3\n", "contraLabel: 0\n",
                           "cyclesLabel: 0\n", "virtuaLabel: 0\n",
                           "== grid maxcliqGrid ==\n\t\tA\tB\tC\tD\r\n"
                           "3\tS2\t0\t1\t1\t0\r\n"
                           "2\tN3\t0\t0\t1\t1\r\n"
                           "1\tN1\t1\t1\t0\t0\r\n",
                           "== grid uaGrid ==\nUA\tN\tD\tD\tC\tB\tA\r\n"
                           "3\t2\t1\t0\t0\t1\t1\r\n"
                           "2\t2\t1\t0\t1\t1\t0\r\n"
                           "1\t2\t\t1\t1\t0\t0\r\n"};
    for (const char *text : shown)
        EXPECT_TRUE(run.out.contains(text)) << text << run.out.toStdString();
    QFile saved(svg + QStringLiteral(".svg"));
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    QXmlStreamReader xml(&saved);
    int squares = 0;
    while (!xml.atEnd())
        if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == QLatin1String("rect"))
            ++squares;
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    EXPECT_EQ(squares, 6);
}

} // namespace unitary_test
