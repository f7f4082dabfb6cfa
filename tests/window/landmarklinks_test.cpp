// The landmark links editor and the thin-plate splines as a user reaches
// them: from the Geometry menu through vurn-drive, the links saved with the
// data file and the deformation exported as SVG.
#include "../table/tabletest.h"
#include "app/window/mainUnit.h"
#include "app/window/startup.h"
#include "drivetest.h"
#include "platform/forms.h"
#include "testsupport.h"

#include <QAction>
#include <QComboBox>
#include <QPushButton>

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace landmarklinks_test {

namespace {

// Two rows of five 2D landmarks: row 2 is row 1 under the affine map
// x' = 1.3 x + 0.4 y + 0.5, y' = 0.2 x + 0.8 y - 1.
QStringList affinetable()
{
    const char *rows[2][10] = {{"0", "0", "2", "0.5", "3", "2", "1", "3", "1.5", "1.2"},
                               {"0.5", "-1", "3.3", "-0.2", "5.2", "1.2", "3", "1.6", "2.93", "0.26"}};
    QStringList args;
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 10; ++c)
            args << "--cell" << QString::number(c + 1) << QString::number(r + 1) << rows[r][c];
    return args << "--select" << "1" << "1" << "10" << "2";
}

} // namespace

TEST(LandmarkLinks, EditedLinksAreSavedAndShownAgain)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("t2.dat");
    const QString editor = "Geometry > Landmarks (2D) > Edit landmark lines/polygons";
    DriveRun run = runDriver(affinetable() << "--menu" << editor << "--click" << "addButton" << "--set"
                                           << "addpointCombo=1" << "--set" << "addpointCombo=2" << "--set"
                                           << "addpointCombo=3" << "--click" << "closeButton" << "--save" << file);
    ASSERT_EQ(run.status, 0) << run.out.toStdString();
    EXPECT_TRUE(readFile(file).contains("<polygon 1 2 3 >\r\n"));

    run = runDriver({"--open", file, "--select", "1", "1", "10", "2", "--menu",
                     "Geometry > Landmarks (3D) > Edit landmark lines/polygons", "--dump"});
    ASSERT_EQ(run.status, 0) << run.out.toStdString();
    EXPECT_TRUE(run.out.contains("== grid listeditor ==\n1\r\n2\r\n3\r\n")) << run.out.toStdString();
}

// The links edited go back into their own table whatever was done to its
// cells meanwhile: they name landmarks, not values (another table drops
// them, as every write-back does).
TEST(LandmarkLinks, AnEditOrUndoOfTheTableKeepsTheLinksEdited)
{
    using tabletest::col;
    using tabletest::row;
    const std::function<void(TmainForm &)> changes[] = {
        [](TmainForm &m) {
            tabletest::put(m, 1, 1, "8");
            m.undosavecell(col(1), row(1));
        },
        [](TmainForm &m) { m.undo(); }};
    for (const auto &change : changes) {
        VurnWindows windows;
        TmainForm &m = windows.main();
        tabletest::load(m, {{"0", "0", "2", "0.5", "3", "2"}, {"0.5", "-1", "3.3", "-0.2", "5.2", "1.2"}});
        tabletest::put(m, 2, 2, "-2"); // an edit to undo
        m.undosavecell(col(2), row(2));
        tabletest::selectCells(m, 1, 1, 6, 2);
        m.menuAction("Geometry > Landmarks (2D) > Edit landmark lines/polygons")->trigger();
        Tform *editor = Tform::front();
        ASSERT_NE(editor, nullptr);
        editor->findChild<QPushButton *>("addButton")->click();
        for (const char *landmark : {"1", "2", "3"})
            editor->findChild<QComboBox *>("addpointCombo")->setCurrentText(landmark);
        change(m);
        editor->findChild<QPushButton *>("closeButton")->click();
        EXPECT_EQ(m.landmarkpolygons, (std::vector<std::vector<int>>{{1, 2, 3}}));
        EXPECT_TRUE(testsupport::modal().messages().isEmpty());
        testsupport::modal().clear();
    }
}

TEST(LandmarkLinks, ThinPlateSplineOfAnAffineShapeExports)
{
    QTemporaryDir dir;
    const QString svg = dir.filePath("tps.svg");
    const DriveRun run = runDriver(affinetable() << "--menu" << "Geometry > Landmarks (2D) > Thin-plate splines"
                                                 << "--set" << "fromCombo=1" << "--set" << "toCombo=2" << "--set"
                                                 << "strainCheck=1" << "--export-graph" << svg << "--dump");
    ASSERT_EQ(run.status, 0) << run.out.toStdString();
    EXPECT_FALSE(run.out.contains("Error:")) << run.out.toStdString();
    const QString text = readFile(svg);
    // 19 x 19 blue grid cells; the strain arms labelled with the singular
    // values of [[1, 0.3930636], [0, 0.5549133]] (numpy.linalg.svd:
    // 1.0988136, 0.50501131), five landmarks each.
    EXPECT_EQ(text.count("stroke=\"rgb(0,0,255)\""), 361);
    EXPECT_EQ(text.count(">1.099</text>"), 5);
    EXPECT_EQ(text.count(">0.505</text>"), 5);
}

} // namespace landmarklinks_test
