// The plot dialog frame: taking the selection, splitting one column by its
// group column, re-plotting on option changes, and starting over.
#include "../table/tabletest.h"
#include "graph/graphUnit.h"
#include "plots/bubbleplotUnit.h"
#include "plots/graphUnit.h"
#include "plots/graphXYerrorUnit.h"
#include "plots/graphxyUnit.h"
#include "plots/matrixplotUnit.h"
#include "plots/normprobUnit.h"
#include "plots/plotframe.h"
#include "plots/polarplotUnit.h"

#include <QCheckBox>
#include <QComboBox>

namespace plotframe_test {

using namespace tabletest;

namespace {

// A plot dialog that draws one dot per column at its number of values.
class CountsPlot : public TplotForm {
public:
    CountsPlot() : TplotForm(nullptr, 392, 360)
    {
        check = addcheck("someCheck", QStringLiteral("Some option"));
        combo = addcombo("someCombo", {"One", "Two"});
    }
    void execute() override
    {
        restart();
        if (takecolumnsorgroups())
            showplot();
    }
    void columnsplot() override
    {
        ++plots;
        beginplot();
        const TarrayCol colours = seriescolors(columns->numcolumns);
        for (int k = 0; k < columns->numcolumns; ++k)
            adddot(grc, k + 1, columns->columnlist[k].n, 2, colours[k]);
        grautoscale(grc, true, true);
        endplot();
    }
    grcontextP graph() const { return grc; }
    const Tcolumns &data() const { return *columns; }

    QCheckBox *check;
    QComboBox *combo;
    int plots = 0;
};

} // namespace

TEST(PlotFrame, OneColumnIsSplitByItsGroupColumn)
{
    TmainData table;
    putRows(table, 1, {{"a", "1"}, {"b", "2"}, {"a", "3"}, {"a", "?"}});
    table.MainGrid.setCell(col(1), 1, QStringLiteral("Group"));
    CountsPlot plot;
    selectCells(table, 1, 1, 2, 4);
    plot.execute();
    ASSERT_TRUE(plot.isVisible());
    ASSERT_EQ(plot.data().numcolumns, 2);
    EXPECT_EQ(plot.data().columnlist[0].name, "a");
    EXPECT_EQ(plot.data().columnlist[0].nall, 3);
    EXPECT_EQ(plot.data().columnlist[0].n, 2);
    EXPECT_EQ(plot.data().columnlist[1].name, "b");

    // Several columns are kept as they are.
    putRows(table, 1, {{"a", "1", "5"}});
    selectCells(table, 2, 1, 3, 2);
    plot.execute();
    ASSERT_EQ(plot.data().numcolumns, 2);
    EXPECT_EQ(plot.data().columnlist[1].name, "C");
}

// Values from -1e308 to 1e308 span more than any axis or colour scale holds:
// every plot dialog refuses them with the reason, whether it takes columns or
// an array. The XY graph showed a blank picture without a word, and its SVG
// export failed.
template <class Form> void expectSpanRefused(TmainData &table, int columns, const char *name)
{
    testsupport::modal().clear();
    selectCells(table, 1, 1, columns, 3);
    Form form;
    form.execute();
    testsupport::settletasks();
    EXPECT_FALSE(form.isVisible()) << name;
    EXPECT_EQ(messages(), QStringList({"Values too far apart to plot"})) << name;
}

TEST(PlotFrame, ValuesTooFarApartAreRefusedByEveryPlot)
{
    TmainData table;
    putRows(table, 1, {{"1e308", "2", "3", "4"}, {"-1e308", "5", "6", "7"}, {"1e308", "8", "9", "1"}});
    expectSpanRefused<TgraphxyForm>(table, 2, "XY graph");
    expectSpanRefused<TgraphForm>(table, 1, "Graph");
    expectSpanRefused<TgraphXYerrorForm>(table, 4, "XY with error bars");
    expectSpanRefused<TbubbleplotForm>(table, 3, "Bubble plot");
    expectSpanRefused<TmatrixplotForm>(table, 4, "Matrix plot");
    expectSpanRefused<TnormprobForm>(table, 1, "Normal probability plot");
    expectSpanRefused<TpolarplotForm>(table, 2, "Polar plot");

    // Far from 0 but within a double of each other, the values are plotted.
    putRows(table, 1, {{"1e308", "2"}, {"1.5e308", "5"}, {"-2e307", "8"}});
    testsupport::modal().clear();
    selectCells(table, 1, 1, 2, 3);
    TgraphxyForm xy;
    xy.execute();
    EXPECT_TRUE(xy.isVisible());
    EXPECT_TRUE(messages().isEmpty());
}

TEST(PlotFrame, OptionsReplotOnlyOnceThereIsAGraph)
{
    TmainData table;
    putRows(table, 1, {{"1"}, {"2"}});
    CountsPlot plot;
    plot.check->setChecked(true);
    plot.combo->setCurrentIndex(1);
    EXPECT_EQ(plot.plots, 0) << "no data, no graph: nothing to re-plot";
    selectCells(table, 1, 1, 1, 2);
    plot.execute();
    EXPECT_EQ(plot.plots, 1);
    plot.check->setChecked(false);
    plot.combo->setCurrentIndex(0);
    EXPECT_EQ(plot.plots, 3);
    EXPECT_EQ(plot.check->parentWidget(), plot.Panel2);

    // A refused selection leaves the window hidden with nothing kept.
    CountsPlot refused;
    selectCells(table, 3, 1, 3, 2);
    refused.execute();
    EXPECT_FALSE(refused.isVisible());
    EXPECT_EQ(refused.graph(), nullptr);
    EXPECT_EQ(messages().size(), 1);
}

} // namespace plotframe_test
