// The One-way ANCOVA window on a table: the plot's points, lines and row
// labels, and the "Groups" grid.
#include "../table/tabletest.h"
#include "analysis/graphpanel.h"
#include "platform/resultgrid.h"
#include "platform/resultview.h"
#include "univariate/ancovaUnit.h"

#include <QCheckBox>
#include <QPointer>

namespace ancovaform_test {

using namespace tabletest;

TEST(AncovaDialog, PlotLabelsAndGroupsGrid)
{
    testsupport::modal().clear();
    TmainData data;
    putRows(data, 1, {{"1", "2.1", "2", "5.0"}, {"2", "3.9", "3", "6.1"}, {"3", "6.2", "4", "8.9"},
                      {"4", "7.8", "5", "9.7"}, {"5", "?", "6", "12.5"}});
    selectCells(data, 1, 1, 4, 5);
    QPointer<TancovaForm> form = new TancovaForm;
    form->execute();
    ASSERT_TRUE(form->isVisible()) << messages().join('|').toStdString();
    grcontextP grc = form->plotPanel->graph();
    const auto count = [&](otype kind, bool visibleOnly) {
        int n = 0;
        for (const grobject &o : grc->grobjects)
            n += o.otyp == kind && (!visibleOnly || o.visible);
        return n;
    };
    EXPECT_EQ(count(otype::Line, false), 2) << "one line per group";
    EXPECT_EQ(count(otype::Txt, false), 0) << "no labels unless asked for";
    form->labelsCheck->setChecked(true);
    EXPECT_EQ(count(otype::Txt, true), 9) << "a label per complete point";
    for (const grobject &o : grc->grobjects)
        if (o.otyp == otype::Txt) {
            EXPECT_EQ(o.Color, 0xFF0000FFu) << "blue";
        }

    const platform::ResultGrid &grid = *form->TMSFMXGrid1;
    EXPECT_EQ(grid.rowCount(), 3);
    EXPECT_EQ(grid.cell(2, 0), "Adjusted mean");
    EXPECT_EQ(grid.cell(1, 1), "5");
    EXPECT_EQ(grid.cell(3, 1), "1.94"); // by hand: Sxy 9.7 over Sxx 5
    delete form;

    // y near 1e9: the two groups' means read apart (with 5 digits both read
    // "1E09"), 1e9 plus 5 and 8.44 by hand, to a thousandth of the groups'
    // spread.
    putRows(data, 1, {{"1", "1000000002.1", "2", "1000000005"}, {"2", "1000000003.9", "3", "1000000006.1"},
                      {"3", "1000000006.2", "4", "1000000008.9"}, {"4", "1000000007.8", "5", "1000000009.7"},
                      {"5", "?", "6", "1000000012.5"}});
    form = new TancovaForm;
    form->execute();
    ASSERT_TRUE(form->isVisible()) << messages().join('|').toStdString();
    EXPECT_EQ(form->TMSFMXGrid1->cell(1, 1), "1000000005");
    EXPECT_EQ(form->TMSFMXGrid1->cell(1, 2), "1000000008.44");
    EXPECT_NE(form->TMSFMXGrid1->cell(2, 1), form->TMSFMXGrid1->cell(2, 2));
    delete form;

    selectCells(data, 1, 1, 3, 5);
    form = new TancovaForm;
    form->execute();
    EXPECT_EQ(messages().last(), "Even number of columns required");
    EXPECT_FALSE(form->isVisible());
    delete form;
}

} // namespace ancovaform_test
