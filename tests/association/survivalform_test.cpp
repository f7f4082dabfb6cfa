// The "Survival analysis" window on a table: its Kaplan-Meier table and curves.
#include "../table/tabletest.h"
#include "analysis/graphpanel.h"
#include "association/survivalUnit.h"
#include "graph/graphrecord.h"
#include "platform/resultgrid.h"
#include "platform/resultview.h"

#include <QCheckBox>
#include <QPointer>

namespace survivalform_test {

using namespace tabletest;

namespace {

// Holds a table of two groups, each a column of times followed by a column of censor codes (1
// event, 0 censored). The second group has only two rows, so a selection of five rows includes
// blank cells below it.
class SurvivalDialog : public testing::Test {
protected:
    void SetUp() override
    {
        putColumn(data, 1, 1, {"3", "5", "5", "7", "8"});
        putColumn(data, 2, 1, {"1", "1", "0", "1", "0"});
        putColumn(data, 3, 1, {"2", "4"});
        putColumn(data, 4, 1, {"1", "1"});
    }
    // The pointer is null if no test step made a form, or if the form has already been destroyed,
    // and deleting null does nothing.
    void TearDown() override { delete form; }
    // Selects from the first cell to column c2 and row r2, then runs the analysis. A second call
    // in the same test reuses the form.
    void run(int c2, int r2)
    {
        selectCells(data, 1, 1, c2, r2);
        if (!form)
            form = new TsurvivalForm;
        form->execute();
    }
    // The pointers lead into the graph's own list, so fetch them again after anything that redraws
    // it.
    std::vector<const grobject *> objectsOf(otype kind) const
    {
        std::vector<const grobject *> found;
        for (const grobject &o : form->plotPanel->graph()->grobjects)
            if (o.otyp == kind)
                found.push_back(&o);
        return found;
    }

    TmainData data;
    QPointer<TsurvivalForm> form;
};

// The points of a polyline as (x, y) pairs.
std::vector<std::pair<double, double>> pointsOf(const grobject &o)
{
    // The coordinates lie in two parallel lists; the length is taken from x, so y must be as long.
    std::vector<std::pair<double, double>> points;
    for (size_t i = 0; i < o.pointlistx->size(); ++i)
        points.emplace_back((*o.pointlistx)[i], (*o.pointlisty)[i]);
    return points;
}

using Points = std::vector<std::pair<double, double>>;

} // namespace

TEST_F(SurvivalDialog, CurvesTailsAndCensorTicks)
{
    run(4, 5);
    ASSERT_TRUE(form->isVisible());
    // The censored 5 is at risk at the event at 5: S drops by 3/4 there.
    const auto lines = objectsOf(otype::Polyline);
    ASSERT_EQ(lines.size(), 2u);
    // Each event adds two points, one at the old level and one at the new: 4/5 = 0.8 at 3, times
    // 3/4 at 5, times 1/2 at 7. The final point is the tail to the censored 8. The comparison is
    // exact, hence the written-out rounding errors.
    EXPECT_EQ(pointsOf(*lines[0]),
              (Points{{0, 1}, {3, 1}, {3, 0.8}, {5, 0.8}, {5, 0.6000000000000001}, {7, 0.6000000000000001},
                      {7, 0.30000000000000004}, {8, 0.30000000000000004}}));
    // The largest time is an event: no tail.
    EXPECT_EQ(pointsOf(*lines[1]), (Points{{0, 1}, {2, 1}, {2, 0.5}, {4, 0.5}, {4, 0}}));
    EXPECT_TRUE(objectsOf(otype::Line).empty());
    EXPECT_EQ(form->plotPanel->graph()->legendstringlist, QStringList({"A", "C"}));

    form->censorCheck->setChecked(true);
    // Ticks appear only once the box is checked, one for each censored time, 5 and 8. Each reaches
    // 0.02 to either side of the curve's level after any event at that time, so 0.6 gives 0.58 to
    // 0.62.
    const auto ticks = objectsOf(otype::Line);
    ASSERT_EQ(ticks.size(), 2u);
    EXPECT_DOUBLE_EQ(ticks[0]->x1, 5);
    EXPECT_NEAR(ticks[0]->y1, 0.58, 1e-12);
    EXPECT_NEAR(ticks[0]->y2, 0.62, 1e-12);
    EXPECT_DOUBLE_EQ(ticks[1]->x1, 8);
    EXPECT_NEAR(ticks[1]->y1, 0.28, 1e-12);

    // Cells are addressed by column, then row. Each group takes a t and an S column, with headings
    // in row 0 and the starting step (0, 1) in row 1. The second group has one step fewer, so its
    // row 4 is blank.
    const CellStore &grid = form->TMSFMXGrid1->cells();
    EXPECT_EQ(grid.text(0, 0), "t");
    EXPECT_EQ(grid.text(3, 0), "S");
    EXPECT_EQ(grid.text(1, 3), "0.6");
    EXPECT_EQ(grid.text(2, 3), "4");
    EXPECT_EQ(grid.text(2, 4), "");
    EXPECT_TRUE(form->survival_HTMLText->markup().contains("Log rank test"));
}

// Three columns leave a time column without its censor codes, and one row gives too few values.
// The second run reuses the form, so a refusal must not show it then either.
TEST_F(SurvivalDialog, RefusalsLeaveTheWindowHidden)
{
    run(3, 5);
    EXPECT_EQ(messages().last(), "Even number of columns must be selected");
    EXPECT_FALSE(form->isVisible());
    run(4, 1);
    EXPECT_EQ(messages().last(), "More than one value must be given");
    EXPECT_FALSE(form->isVisible());
}

} // namespace survivalform_test
