// The EFA PCA dialog on a table: it opens empty, "Compute" fills it, a
// failing outline leaves it usable, a new selection clears it, and the
// deformation list stops at the tenth component.
#include "../analysis/dialogfixture.h"
#include "../table/tabletest.h"
#include "efatest.h"
#include "analysis/graphpanel.h"
#include "landmarks/landpcaviews.h"
#include "outlines/efapcaUnit.h"
#include "platform/resultgrid.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QPushButton>
#include <QSpinBox>

namespace efapcaUnit_test {

using namespace tabletest;
using efatest::putoutlines;

using EfapcaDialog = efatest::EfaDialog<TefapcaForm>;

TEST_F(EfapcaDialog, OpensEmptyAndComputes)
{
    putoutlines(data, 12);
    TefapcaForm &f = run(1, 1, 20, 12);
    ASSERT_TRUE(f.isVisible()) << messages().join("; ").toStdString();
    EXPECT_EQ(f.summaryGrid->rowCount(), 0);
    EXPECT_EQ(f.shapeCombo->count(), 0);
    EXPECT_FALSE(f.groupsCombo->isEnabled());

    f.modesSpin->setValue(4);
    compute();
    ASSERT_TRUE(messages().isEmpty()) << messages().join("; ").toStdString();
    EXPECT_EQ(f.summaryGrid->rowCount(), 12);
    EXPECT_EQ(f.views->pc1Combo->count(), 11);
    EXPECT_EQ(f.shapeCombo->count(), 10);
    EXPECT_EQ(f.shapeCombo->itemText(9), "PC 10");
    EXPECT_EQ(f.views->TMSFMXGrid2->rowCount(), 17);
    EXPECT_EQ(f.views->TMSFMXGrid2->cell(0, 1), "cosx 1");
    EXPECT_EQ(f.views->TMSFMXGrid2->cell(0, 16), "siny 4");

    // The deformation: 100 points, no axes, one scale for x and y.
    grcontextP grc = f.deformPanel->graph();
    ASSERT_NE(grc, nullptr);
    ASSERT_EQ(grc->grobjects.size(), 1u);
    EXPECT_EQ(grc->grobjects[0].pointlistx->size(), 100u);
    EXPECT_FALSE(grc->axes);
    EXPECT_NEAR(grc->scalex / grc->scaley, 1, 1e-12) << "one scale for x and y";
    const double x0 = (*grc->grobjects[0].pointlistx)[0];
    f.scoreSpin->setValue(2);
    EXPECT_NE((*f.deformPanel->graph()->grobjects[0].pointlistx)[0], x0);

    // A new selection clears the results until the next "Compute".
    run(1, 1, 20, 5);
    EXPECT_EQ(f.summaryGrid->rowCount(), 0);
    EXPECT_EQ(f.views->TMSFMXGrid1->rowCount(), 0);
    EXPECT_EQ(f.shapeCombo->count(), 0);
    f.scoreSpin->setValue(1); // no result: nothing to draw
    compute();
    EXPECT_EQ(f.summaryGrid->rowCount(), 5);
}

TEST_F(EfapcaDialog, FailedOutlineAndRefusals)
{
    putoutlines(data, 4);
    run(1, 1, 20, 1);
    EXPECT_EQ(messages(), QStringList{"At least two rows required"});
    EXPECT_FALSE(form->isVisible());

    put(data, 3, 2, at(data, 1, 2).toUtf8().constData());
    put(data, 4, 2, at(data, 2, 2).toUtf8().constData());
    testsupport::modal().clear();
    TefapcaForm &f = run(1, 1, 20, 4);
    ASSERT_TRUE(f.isVisible());
    for (int round = 0; round < 2; ++round) {
        testsupport::modal().clear();
        compute();
        EXPECT_EQ(messages(), (QStringList{"Consecutive points identical - can not compute", "Error in EFA"}));
        EXPECT_TRUE(f.recomputeButton->isEnabled());
        EXPECT_EQ(f.summaryGrid->rowCount(), 0);
    }
}

} // namespace efapcaUnit_test
