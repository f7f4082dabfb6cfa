// The Unitary Associations window's result pages after a run: Z4 cycles,
// clique statistics, correlations, reproducibility with its graph, the
// cumulative plot, real arcs and diachronism, worked out by hand; Copy by
// the visible page.
#include "analysis/graphpanel.h"
#include "graph/graphrecord.h"
#include "platform/resultgridsource.h"
#include "unitaryformtest.h"
#include "../support/poollatch.h"

#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>

namespace unitaryresultpages_test {

using namespace tabletest;

namespace {

class UnitaryPagesTest : public unitaryformtest::UnitaryFormFixture {
protected:
    TunitaryForm &run(const QStringList &expectedMessages = {})
    {
        TunitaryForm &f = open();
        unitaryformtest::compute(f);
        EXPECT_EQ(messages(), expectedMessages);
        return f;
    }
    static QStringList splitRow(const char *cells) { return QString::fromLatin1(cells).split(u' '); }
    static int count(grcontextP g, otype kind)
    {
        int n = 0;
        for (const grobject &o : g->grobjects)
            n += o.otyp == kind;
        return n;
    }
};

} // namespace

TEST_F(UnitaryPagesTest, GridsOfTheExample)
{
    loadExample();
    TunitaryForm &f = run();
    // Every level identifies one UA alone.
    const platform::ResultGrid &corr = *f.corrGrid;
    ASSERT_EQ(corr.rowCount(), 7);
    EXPECT_EQ(gridRow(corr, 0), (QStringList{"Section", "Level", "First UA", "Last UA"}));
    EXPECT_EQ(gridRow(corr, 1), splitRow("North N1 3 3"));
    EXPECT_EQ(gridRow(corr, 3), splitRow("North N3 1 1"));
    EXPECT_EQ(gridRow(corr, 5), splitRow("South S2 2 2"));

    const platform::ResultGrid &repro = *f.reproGrid;
    ASSERT_EQ(repro.rowCount(), 4);
    EXPECT_EQ(gridRow(repro, 0), (QStringList{"", "1", "2"}));
    EXPECT_EQ(gridRow(repro, 1), splitRow("3 2 2"));
    EXPECT_EQ(gridRow(repro, 3), splitRow("1 2 2"));
    EXPECT_EQ(repro.swatch(1, 1), 0xFF000000u);

    // D ends below B begins, C ends below A begins: one pair each, found
    // below in both sections.
    const platform::ResultGrid &arcs = *f.realarcsGrid;
    ASSERT_EQ(arcs.rowCount(), 3);
    EXPECT_EQ(gridRow(arcs, 1), splitRow("3 2 1"));
    EXPECT_EQ(gridRow(arcs, 2), splitRow("2 1 1"));

    // B last appears in UA 3 in North and UA 2 in South; C first appears in
    // UA 1 in North and UA 2 in South.
    const platform::ResultGrid &dia = *f.diachronGrid;
    ASSERT_EQ(dia.rowCount(), 5);
    EXPECT_EQ(dia.cell(2, 0), "FADmin");
    EXPECT_EQ(dia.cell(16, 0), "Dt");
    EXPECT_EQ(gridRow(dia, 1), splitRow("1 A 3 3 1 3 3 1 0 3 3 1 3 3 1 0 0"));
    EXPECT_EQ(gridRow(dia, 2), splitRow("2 B 2 2 1 2 2 1 0 2 2 2 3 3 1 1 1"));
    EXPECT_EQ(gridRow(dia, 3), splitRow("3 C 1 1 1 2 2 2 1 2 2 1 2 2 1 0 1"));

    // A path of co-occurrences: no Z4 cycle, no conflict.
    EXPECT_EQ(f.z4Label->text(), "0");
    EXPECT_EQ(f.z4satLabel->text(), "0");
    EXPECT_EQ(f.Z4Grid->rowCount(), 0);
    const platform::ResultGrid &stats = *f.statsGrid;
    ASSERT_EQ(stats.rowCount(), 4);
    EXPECT_EQ(gridRow(stats, 0), splitRow("Clique Z Zfrac D Dfrac V Vfrac C Cfrac"));
    EXPECT_EQ(gridRow(stats, 1), splitRow("S2 0 0 0 0 0 0 0 0"));
    EXPECT_EQ(gridRow(stats, 3).front(), "N1");
}

// A section left out keeps its number in the data: the reproducibility
// columns are headed 2 and 3.
TEST_F(UnitaryPagesTest, ReproducibilityColumnsCarryTheDataSectionNumbers)
{
    load(data,
         {{"Extra", "1", "1", "1", "1"}, {"North", "1", "1", "0", "0"}, {"North", "0", "1", "1", "0"},
          {"North", "0", "0", "1", "1"}, {"South", "1", "0", "0", "0"}, {"South", "0", "1", "1", "0"},
          {"South", "0", "0", "0", "1"}},
         {"A", "B", "C", "D"}, {"X1", "N1", "N2", "N3", "S1", "S2", "S3"});
    TunitaryForm &f = open();
    f.sectionListBox->item(0)->setSelected(false);
    unitaryformtest::compute(f);
    EXPECT_TRUE(messages().isEmpty());
    EXPECT_EQ(gridRow(*f.reproGrid, 0), (QStringList{"", "2", "3"}));
    EXPECT_EQ(gridRow(*f.reproGrid, 3), splitRow("1 2 2"));
    EXPECT_EQ(f.reproGrid->swatch(2, 3), 0xFF000000u);
    ASSERT_EQ(f.corrGrid->rowCount(), 7);
    EXPECT_EQ(gridRow(*f.corrGrid, 1), splitRow("North N1 3 3"));
}

// UAs 1, 2, 3 in superposition: three numbers and two halves per pair.
TEST_F(UnitaryPagesTest, ReproducibilityGraphAndCumulativePlot)
{
    loadExample();
    TunitaryForm &f = run();
    grcontextP g = f.reproPanel->graph();
    ASSERT_TRUE(g);
    EXPECT_FALSE(g->axes);
    EXPECT_EQ(count(g, otype::Txt), 3);
    EXPECT_EQ(count(g, otype::Line), 6);
    int dotted = 0;
    for (const grobject &o : g->grobjects)
        dotted += o.otyp == otype::Line && o.style == TStrokeDash::Dot;
    EXPECT_EQ(dotted, 3);
    EXPECT_EQ(g->xscalestart, -1.2);
    EXPECT_EQ(g->yscaleend, 1.2);
    f.reprosuperCheck->setChecked(false);
    EXPECT_EQ(count(g, otype::Line), 0);
    EXPECT_EQ(count(g, otype::Txt), 3);

    // (2, 1), (3, 2), (4, 4): first appearances C D, B, A; last D, C, A B.
    grcontextP c = f.cumulPanel->graph();
    ASSERT_TRUE(c);
    EXPECT_EQ(c->xlabeltext, "Cumulated FADs");
    std::vector<std::pair<double, double>> dots;
    for (const grobject &o : c->grobjects)
        dots.emplace_back(o.x1, o.y1);
    EXPECT_EQ(dots, (std::vector<std::pair<double, double>>{{2, 1}, {3, 2}, {4, 4}}));
}

// Four sections of one pair each over E: A-B-C-D-A is one Z4 cycle of
// five taxa, saturation 1/3.
TEST_F(UnitaryPagesTest, Z4CycleAndItsStatistics)
{
    load(data, {{"S1", "1", "1", "0", "0", "0"}, {"S1", "0", "0", "0", "0", "1"},
          {"S2", "0", "1", "1", "0", "0"}, {"S2", "0", "0", "0", "0", "1"},
          {"S3", "0", "0", "1", "1", "0"}, {"S3", "0", "0", "0", "0", "1"},
          {"S4", "1", "0", "0", "1", "0"}, {"S4", "0", "0", "0", "0", "1"}},
         {"A", "B", "C", "D", "E"}, {"a1", "e1", "b2", "e2", "c3", "e3", "d4", "e4"});
    TunitaryForm &f = run({"Some cliques left unconnected - compositing of sections recommended"});
    EXPECT_EQ(f.z4Label->text(), "1");
    EXPECT_EQ(f.z4satLabel->text(), "0.3333");
    ASSERT_EQ(f.Z4Grid->rowCount(), 1);
    EXPECT_EQ(gridRow(*f.Z4Grid, 0), splitRow("A B C D"));
    // Every clique of two of A..D holds two taxa of the cycle.
    const platform::ResultGrid &stats = *f.statsGrid;
    for (int r = 1; r < stats.rowCount(); ++r) {
        const bool pair = !stats.cell(0, r).startsWith(u'e');
        EXPECT_EQ(stats.cell(1, r), pair ? "2" : "0") << stats.cell(0, r).toStdString();
        EXPECT_EQ(stats.cell(2, r), pair ? "1" : "0") << r;
    }
}

TEST_F(UnitaryPagesTest, CopyTakesTheVisiblePage)
{
    loadExample();
    TunitaryForm &f = open();
    QClipboard *clipboard = QGuiApplication::clipboard();
    // No run yet: the empty grid's text.
    clipboard->setText("before");
    f.TabControl1->setCurrentIndex(2);
    f.cliquesPages->setCurrentIndex(2);
    f.copyButtonClick();
    EXPECT_EQ(clipboard->text(), platform::gridtotext(*f.statsGrid));

    unitaryformtest::compute(f);
    f.copyButtonClick();
    EXPECT_TRUE(clipboard->text().startsWith("Clique\tZ\tZfrac\t"));
    f.TabControl1->setCurrentIndex(4);
    f.uaPages->setCurrentIndex(1);
    f.copyButtonClick();
    EXPECT_TRUE(clipboard->text().startsWith("Section\tLevel\tFirst UA\tLast UA\r\nNorth\tN1\t3\t3\r\n"));
    f.uaPages->setCurrentIndex(3);
    clipboard->clear();
    f.copyButtonClick();
    EXPECT_FALSE(clipboard->image().isNull()) << "the reproducibility graph's bitmap";

    clipboard->setText("kept");
    f.TabControl1->setCurrentIndex(0);
    f.controlPages->setCurrentIndex(0);
    f.copyButtonClick();
    EXPECT_EQ(clipboard->text(), "kept") << "Run copies nothing";
}

// While a run is under way the graph's options leave it as it is.
TEST_F(UnitaryPagesTest, OptionsWaitForTheRun)
{
    loadExample();
    TunitaryForm &f = run();
    grcontextP g = f.reproPanel->graph();
    f.reprosuperCheck->setChecked(false);
    int during = -1;
    {
        testsupport::PoolLatch latch; // the run waits, started but not run
        f.goButton->click();
        f.reprosuperCheck->setChecked(true);
        during = count(g, otype::Line);
    }
    ASSERT_TRUE(waitfortask(&f));
    EXPECT_EQ(during, 0);
    EXPECT_EQ(count(g, otype::Line), 6); // drawn at the run's end
}

} // namespace unitaryresultpages_test
