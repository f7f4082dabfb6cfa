// The "Constrained optimization" window: its refusals, a run on its task
// against a direct call of the compute code with the same seed, the busy
// state, and the three result views.
#include "../analysis/dialogfixture.h"
#include "analysis/graphpanel.h"
#include "graph/graphview.h"
#include "numlib/random.h"
#include "platform/resultgrid.h"
#include "strat/conopUnit.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace conopform_test {

using namespace tabletest;

// Each test fills a grid, opens the window over a block of cells, drives its widgets and waits for
// the task, then reads the result from lastrun() and the views.
class ConopFormTest : public DialogOnTable<TconopForm> {
protected:
    // Rows of levels (FAD, LAD per taxon) in sections S1, S2, ..., taxa
    // named t1, t2, ...
    static void table(TmainData &d, std::initializer_list<std::initializer_list<const char *>> rows)
    {
        putRows(d, 1, rows);
        // The first row sets the column count, so every row must be as long. With an odd count the
        // last column gets no name: 3 columns name only t1, as the refusal test needs.
        const int columns = int(rows.begin()->size());
        for (int t = 1; 2 * t <= columns; ++t) {
            // Taxon t owns columns 2t-1 and 2t, so t2 has its FAD in column 3 and its LAD in
            // column 4. The window names a taxon by its FAD column, hence the plain "t2" there.
            d.MainGrid.setCell(col(2 * t - 1), 2, QStringLiteral("t%1").arg(t));
            d.MainGrid.setCell(col(2 * t), 2, QStringLiteral("t%1 LAD").arg(t));
        }
        for (int r = 1; r <= int(rows.size()); ++r)
            d.MainGrid.setCell(3, row(r), QStringLiteral("S%1").arg(r));
    }
    void table(std::initializer_list<std::initializer_list<const char *>> rows) { table(data, rows); }
    TconopForm &open(int columns, int rows) { return run(1, 1, columns, rows); }
    static QStringList gridRow(const platform::ResultGrid &grid, int r)
    {
        QStringList cells;
        for (int c = 0; c < grid.colCount(); ++c)
            cells << grid.cell(c, r);
        return cells;
    }
};

// Three sections in which t1 lies wholly below t3 and t2 spans both; the
// least penalty of all admissible sequences, 3, is that of one sequence.
TEST_F(ConopFormTest, SeededRunOnTheTaskRepeatsTheDirectCall)
{
    // Against the sequence expected below, S1 is in order. In S2 t1's LAD (2) is one level under
    // t2's FAD (3). In S3 t2's FAD (1) is one under t1's FAD (2), and t2's LAD (4) one under t3's
    // FAD (5). Three misfits of one level agree with the penalty of 3.
    table({{"1", "2", "2", "6", "5", "6"}, {"1", "2", "3", "5", "4", "6"}, {"2", "3", "1", "4", "5", "7"}});
    TconopForm &f = open(6, 3);
    ASSERT_TRUE(f.isVisible());
    EXPECT_TRUE(f.firstRadio->isChecked());
    EXPECT_TRUE(f.randomRadio->isEnabled());
    EXPECT_EQ(f.coolEdit->text(), "95");
    EXPECT_EQ(f.sectionCombo->count(), 3);

    // Seeded after the window is open and just before the click, so that the run starts from a
    // known generator state.
    runtimegenerator().seed(4242);
    f.goButton->click();
    // Must be read before wait(): the button is disabled only while the task runs.
    EXPECT_FALSE(f.goButton->isEnabled());
    ASSERT_TRUE(wait());
    EXPECT_TRUE(f.goButton->isEnabled());
    EXPECT_TRUE(messages().isEmpty()) << messages().join(u'|').toStdString();

    conop::Table levels;
    const TmyarrayP arr = [&] {
        TmyarrayP a;
        // EXPECT rather than ASSERT, because a fatal assertion cannot be used in a lambda that
        // returns a value.
        EXPECT_TRUE(getarray(a, false));
        return a;
    }();
    ASSERT_TRUE(conop::readtable(*arr, levels).isEmpty());
    conop::Run direct(levels);
    // A generator of its own keeps the direct run from advancing the shared one, whose end state
    // is compared below.
    RuntimeRandom random;
    random.seed(4242);
    direct.simana(conop::Options(), random);
    const conop::Run &shown = f.lastrun();
    EXPECT_EQ(shown.BSTPRM, direct.BSTPRM);
    EXPECT_EQ(shown.Thistory, direct.Thistory);
    EXPECT_EQ(shown.Phistory, direct.Phistory);
    // Equal end states from equal seeds show that the window's run drew just as many numbers as
    // the direct call.
    EXPECT_EQ(runtimegenerator().state(), random.state());
    EXPECT_EQ(shown.BSTPEN, 3);

    // The labels hold the figures of step 300: the temperature of its
    // trials, 400 * 0.95^299, and the best penalty.
    EXPECT_TRUE(f.tempLabel->text().startsWith("8.738")) << f.tempLabel->text().toStdString();
    EXPECT_EQ(f.penaltyLabel->text(), "3   ");
    const platform::ResultGrid &g = *f.rangeGrid;
    ASSERT_EQ(g.rowCount(), 4);
    EXPECT_EQ(gridRow(g, 0), (QStringList{"Taxon", "FAD", "LAD"}));
    // The figures are places in the best sequence, not levels: t1 FAD, t2 FAD, t1 LAD, t3 FAD, t2
    // LAD, t3 LAD. t1 ends at 3, before t3 begins at 4.
    EXPECT_EQ(gridRow(g, 1), (QStringList{"t1", "1", "3"}));
    EXPECT_EQ(gridRow(g, 2), (QStringList{"t2", "2", "5"}));
    EXPECT_EQ(gridRow(g, 3), (QStringList{"t3", "4", "6"}));

    f.close();
    EXPECT_FALSE(f.isVisible());
}

// A FAD placed at 12.5 is drawn from 12, its LAD at 14.5; the x range
// spans the taxa with a margin of one.
TEST_F(ConopFormTest, SectionRangesFromTheTruncatedFadLevel)
{
    table({{"12.5", "14.5", "13", "16"}, {"1", "3", "2", "5"}});
    TconopForm &f = open(4, 2);
    f.coolstepsEdit->setText("20");
    f.goButton->click();
    ASSERT_TRUE(wait());
    // Both sections give the same order, t1 FAD, t2 FAD, t1 LAD, t2 LAD, so a sequence without
    // penalty exists.
    EXPECT_EQ(f.lastrun().BSTPEN, 0);
    const grcontextP grc = f.sectionPanel->graph();
    ASSERT_TRUE(grc);
    EXPECT_EQ(grc->xscalestart, 0);
    EXPECT_EQ(grc->xscaleend, 3);
    EXPECT_EQ(grc->xlabelstringlist, (QStringList{"t1", "t2"}));
    bool seen = false;
    for (const grobject &o : grc->grobjects)
        if (o.otyp == otype::Line && o.x1 == 1 && o.x2 == 1) {
            // Without this flag the test would pass when no vertical line stands at x = 1, the
            // place of t1.
            seen = true;
            EXPECT_EQ(o.y1, 12);
            EXPECT_EQ(o.y2, 14.5);
        }
    EXPECT_TRUE(seen);
    ASSERT_TRUE(f.historyPanel->graph());
}

TEST_F(ConopFormTest, RefusedTablesOpenNoWindow)
{
    // In the third case t2's FAD is 0 in one section and blank in the other; both count as not
    // observed.
    struct Case {
        std::initializer_list<std::initializer_list<const char *>> rows;
        int columns;
        const char *message;
    } cases[] = {
        {{{"1", "2", "3"}}, 3, "The table needs an even number of columns: a FAD and a LAD column for each taxon"},
        {{{"1", "2"}}, 2, "At least two taxa (four columns) are needed"},
        {{{"1", "2", "0", "4"}, {"1", "2", "", "5"}}, 4, "The FAD of taxon t2 is observed in no section"},
        {{{"1", "-2", "3", "4"}}, 4, "Negative level in section S1"},
        {{{"1", "2", "7", "3"}}, 4, "The FAD of taxon t2 lies above its LAD in section S1"},
    };
    for (const Case &c : cases) {
        // Each case gets its own table and form, and the message list is cleared, so that nothing
        // carries over from the case before.
        TmainData other;
        table(other, c.rows);
        selectCells(other, 1, 1, c.columns, int(c.rows.size()));
        testsupport::modal().clear();
        TconopForm refused;
        refused.execute();
        EXPECT_EQ(messages(), QStringList{c.message});
        EXPECT_FALSE(refused.isVisible()) << c.message;
    }
}

TEST_F(ConopFormTest, EmptySectionAndOptionMessagesInOrder)
{
    // S2 holds only zeros and a blank. It is reported, yet the run still goes ahead.
    table({{"1", "2", "3", "4"}, {"0", "", "0", "0"}, {"1", "3", "2", "4"}});
    TconopForm &f = open(4, 3);
    f.coolstepsEdit->setText("1");
    f.coolEdit->setText("100.5");
    f.trialsEdit->setText("2");
    f.goButton->click();
    ASSERT_TRUE(wait());
    EXPECT_EQ(messages(), (QStringList{"Invalid cooling steps, using 300", "Invalid cooling ratio, using 95",
                                       "No event observed in section S2"}));
    EXPECT_EQ(f.lastrun().stepsdone, 300);
    // The two trials per step are accepted while the step count falls back to 300: 300 * 2 = 600.
    EXPECT_EQ(f.lastrun().trials, 600);
}

TEST_F(ConopFormTest, ManySectionsWarnAndStillOpen)
{
    const char *levels[] = {"1", "2", "3", "4"};
    for (int r = 1; r <= 21; ++r)
        for (int c = 1; c <= 4; ++c)
            put(data, c, r, levels[c - 1]);
    TconopForm &f = open(4, 21);
    // The warning comes on opening, before any run is started.
    EXPECT_EQ(messages(), QStringList{"21 sections - will be slow!"});
    EXPECT_TRUE(f.isVisible());
}

} // namespace conopform_test
