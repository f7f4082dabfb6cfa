// The Unitary Associations window: its refusals, a run on a table, the
// constraint files and the rules while a run is under way.
#include "unitaryformtest.h"
#include "../support/poollatch.h"
#include "platform/events.h"
#include "platform/resultgrid.h"
#include "platform/textfile.h"
#include "strat/unitaryUnit.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>

namespace unitaryform_test {

using namespace tabletest;

namespace {

class UnitaryFormTest : public unitaryformtest::UnitaryFormFixture {};

} // namespace

TEST_F(UnitaryFormTest, RunShowsHorizonsAndCliquesFirstAtTheBottom)
{
    loadExample();
    TunitaryForm &f = open();
    ASSERT_TRUE(f.isVisible());
    EXPECT_EQ(f.sectionListBox->count(), 2);
    EXPECT_EQ(f.sectionListBox->selectedItems().size(), 2);
    unitaryformtest::compute(f);
    EXPECT_TRUE(messages().isEmpty()) << messages().join(u'|').toStdString();
    EXPECT_EQ(f.reshorLabel->text(), "3");
    EXPECT_EQ(f.maxcliqLabel->text(), "3");
    EXPECT_TRUE(f.goButton->isEnabled());
    EXPECT_TRUE(f.statusLabel->text().isEmpty());

    const platform::ResultGrid &g = *f.maxcliqGrid;
    ASSERT_EQ(g.rowCount(), 4);
    EXPECT_EQ(gridRow(g, 0), (QStringList{"", "", "A", "B", "C", "D"}));
    EXPECT_EQ(gridRow(g, 1), (QStringList{"3", "S2", "0", "1", "1", "0"}));
    EXPECT_EQ(gridRow(g, 3), (QStringList{"1", "N1", "1", "1", "0", "0"}));
    EXPECT_EQ(g.swatch(2, 3), 0xFF000000u);
    EXPECT_EQ(g.swatch(4, 3), 0xFFFFFFFFu);
    EXPECT_FALSE(f.maxcliq_dictCheck->isEnabled());

    // With no section selected no horizon remains.
    f.sectionListBox->clearSelection();
    unitaryformtest::compute(f);
    EXPECT_EQ(messages(), QStringList{"Only one residual horizon - no stratigraphic information"});
    EXPECT_EQ(f.reshorLabel->text(), "0");
    EXPECT_EQ(f.maxcliqGrid->rowCount(), 4); // the last completed run stays shown
}

// {C, D} below {B, C} below {A, B}, worked out by hand; every taxon was
// seen in a level of its UA alone.
TEST_F(UnitaryFormTest, UATableShowsTheAssociationsAndSavesThem)
{
    loadExample();
    TunitaryForm &f = open();
    f.uasaveButton->click(); // nothing to save yet: no question asked
    unitaryformtest::compute(f);
    EXPECT_TRUE(messages().isEmpty()) << messages().join(u'|').toStdString();
    EXPECT_EQ(f.uaLabel->text(), "3");
    EXPECT_EQ(f.contraLabel->text(), "0");
    EXPECT_EQ(f.cyclesLabel->text(), "0");
    EXPECT_EQ(f.virtuaLabel->text(), "0");
    const platform::ResultGrid &g = *f.uaGrid;
    ASSERT_EQ(g.rowCount(), 4);
    EXPECT_EQ(gridRow(g, 0), (QStringList{"UA", "N", "D", "D", "C", "B", "A"}));
    EXPECT_EQ(gridRow(g, 1), (QStringList{"3", "2", "1", "0", "0", "1", "1"}));
    EXPECT_EQ(gridRow(g, 3), (QStringList{"1", "2", "", "1", "1", "0", "0"}));
    EXPECT_EQ(g.swatch(3, 3), 0xFF000000u);
    EXPECT_EQ(g.swatch(3, 1), 0xFFFFFFFFu);
    EXPECT_EQ(g.rowHeight(0), 80);
    EXPECT_FALSE(f.dictCheck->isEnabled());

    // A dictionary names two of the codes; unsorted, the data's order.
    data.dictionarynum = 2;
    data.dictionarycode = QStringList{"A", "C"};
    data.dictionaryname = QStringList{"Alpha", "Gamma"};
    unitaryformtest::compute(f);
    ASSERT_TRUE(f.dictCheck->isEnabled());
    f.dictCheck->setChecked(true);
    EXPECT_EQ(gridRow(g, 0), (QStringList{"UA", "N", "D", "D", "Gamma", "B", "Alpha"}));
    EXPECT_EQ(g.rowHeight(0), 128);
    f.sortCheck->setChecked(false);
    EXPECT_EQ(gridRow(g, 0), (QStringList{"UA", "N", "D", "Alpha", "B", "Gamma", "D"}));
    EXPECT_EQ(gridRow(g, 1), (QStringList{"3", "2", "1", "1", "1", "0", "0"}));
    // Transposed: a row per taxon, the youngest UA in the first column.
    f.transposeCheck->setChecked(true);
    ASSERT_EQ(g.colCount(), 4);
    ASSERT_EQ(g.rowCount(), 7);
    EXPECT_EQ(gridRow(g, 0), (QStringList{"UA", "3", "2", "1"}));
    EXPECT_EQ(gridRow(g, 1), (QStringList{"N", "2", "2", "2"}));
    EXPECT_EQ(gridRow(g, 3), (QStringList{"Alpha", "1", "0", "0"}));
    EXPECT_EQ(g.swatch(1, 3), 0xFF000000u);
    EXPECT_EQ(g.swatch(2, 3), 0xFFFFFFFFu);
    f.transposeCheck->setChecked(false);
    EXPECT_EQ(gridRow(g, 1), (QStringList{"3", "2", "1", "1", "1", "0", "0"}));

    QTemporaryDir dir;
    testsupport::modal().pushText(dir.filePath(QStringLiteral("table")));
    f.uasaveButton->click();
    QString svg;
    ASSERT_TRUE(platform::readTextFile(dir.filePath(QStringLiteral("table.svg")), svg));
    EXPECT_TRUE(svg.startsWith(QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n")));
    EXPECT_TRUE(svg.contains(QStringLiteral(">Gamma</text>")));
    EXPECT_EQ(svg.count(QStringLiteral("<rect ")), 6);

    // The transposed table saves transposed: the names across at the left.
    f.transposeCheck->setChecked(true);
    testsupport::modal().pushText(dir.filePath(QStringLiteral("turned")));
    f.uasaveButton->click();
    ASSERT_TRUE(platform::readTextFile(dir.filePath(QStringLiteral("turned.svg")), svg));
    EXPECT_TRUE(svg.contains(QStringLiteral("text-anchor=\"end\">Gamma</text>")));
    EXPECT_FALSE(svg.contains(QStringLiteral("rotate(90)")));
    EXPECT_EQ(svg.count(QStringLiteral("<rect ")), 6);
}

TEST_F(UnitaryFormTest, RefusedSelectionsLeaveTheWindowAsItWas)
{
    struct Case {
        std::initializer_list<std::initializer_list<const char *>> rows;
        QStringList taxa;
        const char *message;
    } cases[] = {
        {{{"a", "1"}, {"b", "1"}}, {"A"}, "Too few taxa (min 2)"},
        {{{"a", "1", "1"}, {"?", "1", "0"}}, {"A", "B"}, "Missing section name in row r2"},
        {{{"a", "1", "1"}, {"b", "1", "0"}, {"a", "0", "1"}}, {"A", "B"}, "Rows of section a are not consecutive"},
    };
    for (const Case &c : cases) {
        TmainData table;
        load(table, c.rows, c.taxa, {"r1", "r2", "r3"});
        testsupport::modal().clear();
        TunitaryForm refused;
        refused.execute();
        EXPECT_EQ(messages(), QStringList{c.message});
        EXPECT_FALSE(refused.isVisible()) << c.message;
    }

    TmainData wide;
    wide.MainGrid.setColCount(col(4096) + 1);
    for (int t = 1; t <= 4096; ++t)
        put(wide, t, 1, "1");
    selectCells(wide, 1, 1, 4096, 1);
    testsupport::modal().clear();
    TunitaryForm tooMany;
    tooMany.execute();
    EXPECT_EQ(messages().value(0), "Too many taxa (max 4095)");
    EXPECT_FALSE(tooMany.isVisible());
    testsupport::modal().clear();
    selectCells(wide, 1, 1, 4, 1); // no group column
    tooMany.execute();
    EXPECT_EQ(messages(), QStringList{"Need one group column (sections)"});

    // A window with data keeps it, and its results, when a new selection is refused.
    TmainData example;
    loadExample(example);
    TunitaryForm &f = open();
    unitaryformtest::compute(f);
    selectCells(example, 2, 1, 2, 6); // one taxon
    testsupport::modal().clear();
    f.execute();
    EXPECT_EQ(messages(), QStringList{"Too few taxa (min 2)"});
    EXPECT_EQ(f.sectionListBox->count(), 2);
    EXPECT_EQ(f.maxcliqGrid->rowCount(), 4);
    unitaryformtest::compute(f);
    EXPECT_EQ(f.maxcliqLabel->text(), "3");
}

TEST_F(UnitaryFormTest, ConstraintFilesSaveAndLoadBack)
{
    loadExample();
    TunitaryForm &f = open();
    QTemporaryDir dir;
    const QString saved = dir.filePath(QStringLiteral("beds.txt")), shorter = dir.filePath(QStringLiteral("short.txt"));
    ASSERT_TRUE(platform::writeTextFile(saved, QStringLiteral("N2 . bed\r\n. S1 bed\r\nN3\tx\ty\n")));
    ASSERT_TRUE(platform::writeTextFile(shorter, QStringLiteral("S3 . top")));

    testsupport::modal().pushText(saved);
    f.loadmarkerButton->click();
    ASSERT_EQ(f.markerGrid->rowCount(), 4);
    EXPECT_EQ(gridRow(*f.markerGrid, 0), (QStringList{"Sample below", "Sample above", "Marker name"}));
    EXPECT_EQ(gridRow(*f.markerGrid, 2), (QStringList{"", "S1", "bed"}));

    const QString copy = dir.filePath(QStringLiteral("copy.txt"));
    testsupport::modal().pushText(copy);
    f.savemarkerButton->click();
    QString text;
    ASSERT_TRUE(platform::readTextFile(copy, text));
    EXPECT_EQ(text, "N2\t.\tbed\t\r\n.\tS1\tbed\t\r\nN3\tx\ty\t\r\n");

    testsupport::modal().pushText(shorter); // fewer rows replace the longer list
    f.loadmarkerButton->click();
    ASSERT_EQ(f.markerGrid->rowCount(), 2);
    EXPECT_EQ(gridRow(*f.markerGrid, 1), (QStringList{"S3", "", "top"}));

    testsupport::modal().pushText(dir.filePath(QStringLiteral("none.txt")));
    f.hardsuperpos_loadButton->click();
    EXPECT_EQ(messages(), QStringList{"Could not open file"});
    EXPECT_EQ(f.hardsuperposGrid->rowCount(), 1);

    // The marker bed below S3 and above... nothing: one entry links nothing,
    // and the run still gives its cliques.
    testsupport::modal().clear();
    unitaryformtest::compute(f);
    EXPECT_TRUE(messages().isEmpty());
    EXPECT_EQ(f.maxcliqLabel->text(), "3");
}

TEST_F(UnitaryFormTest, DuringARunComputeAndExecuteWait)
{
    loadExample();
    TunitaryForm &f = open();
    {
        testsupport::PoolLatch latch; // the run waits, started but not run
        f.goButton->click();
        EXPECT_FALSE(f.goButton->isEnabled());
        selectCells(data, 2, 1, 2, 6);
        f.execute(); // ignored, with no message
        f.goButton->click(); // a second run is refused
    }
    ASSERT_TRUE(waitfortask(&f));
    EXPECT_TRUE(messages().isEmpty());
    EXPECT_EQ(f.maxcliqLabel->text(), "3");
    EXPECT_TRUE(f.goButton->isEnabled());
    EXPECT_EQ(f.sectionListBox->count(), 2);
}

// A window that goes while its run is under way stops the run at its next
// processing point; the run's figures queued for the window are dropped
// (the sanitizer build sees any use of the window after it went).
TEST_F(UnitaryFormTest, ClosingABusyWindowStopsItsRunAndTheWindowGoes)
{
    loadExample();
    TunitaryForm &f = open();
    {
        testsupport::PoolLatch latch;
        f.goButton->click();
        ASSERT_TRUE(f.running());
        f.close();
        EXPECT_FALSE(f.isVisible());
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    EXPECT_FALSE(form);
    EXPECT_TRUE(messages().isEmpty());
}

TEST_F(UnitaryFormTest, AWindowThatGoesStopsItsRun)
{
    loadExample();
    TunitaryForm &f = open();
    {
        testsupport::PoolLatch latch;
        f.goButton->click();
        ASSERT_TRUE(f.running());
        latch.release();
        delete form; // cancels the task and waits for it
    }
    EXPECT_FALSE(form);
    QCoreApplication::processEvents();
    EXPECT_TRUE(messages().isEmpty());
}

} // namespace unitaryform_test
