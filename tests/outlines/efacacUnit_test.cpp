// The EFA common allometric component dialog on a table: it opens empty,
// "Compute" fills the six tabs numbered "CAC", "RSC 1", ..., the loadings
// are named by coefficient, and failures leave it usable.
#include "../analysis/dialogfixture.h"
#include "../table/tabletest.h"
#include "efatest.h"
#include "analysis/graphpanel.h"
#include "landmarks/landcacviews.h"
#include "outlines/efacacUnit.h"
#include "platform/resultgrid.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QPushButton>
#include <QSpinBox>
#include <cmath>

namespace efacacUnit_test {

using namespace tabletest;
using efatest::putoutlines;

using EfacacDialog = efatest::EfaDialog<TefacacForm>;

TEST_F(EfacacDialog, OpensEmptyAndComputes)
{
    putoutlines(data, 12);
    TefacacForm &f = run(1, 1, 20, 12);
    ASSERT_TRUE(f.isVisible()) << messages().join("; ").toStdString();
    EXPECT_EQ(f.windowTitle(), "EFA Common Allometric Component");
    EXPECT_EQ(f.summaryGrid->rowCount(), 0);
    EXPECT_EQ(f.shapeCombo->count(), 0);

    // 16 coefficients of 12 outlines: the CAC and at most 10 RSCs.
    f.modesSpin->setValue(4);
    f.rotCheck->setChecked(true);
    compute();
    ASSERT_TRUE(messages().isEmpty()) << messages().join("; ").toStdString();
    EXPECT_EQ(f.summaryGrid->cell(0, 0), "RSC");
    EXPECT_EQ(f.views->pc1Combo->itemText(0), "CAC");
    EXPECT_EQ(f.views->pc1Combo->itemText(1), "RSC 1");
    EXPECT_EQ(f.shapeCombo->count(), f.views->pc1Combo->count());
    EXPECT_LE(f.shapeCombo->count(), 11);
    EXPECT_EQ(f.views->scatterPanel->graph()->xlabeltext, "Commmon Allometric Component");

    // Invariant to rotation and start, cosx 1, sinx 1 and cosy 1 are 1, 0, 0
    // for every outline: they carry no weight on the CAC.
    const platform::ResultGrid &loads = *f.views->TMSFMXGrid2;
    EXPECT_EQ(loads.rowCount(), 17);
    EXPECT_EQ(loads.cell(1, 0), "CAC");
    const char *labels[] = {"cosx 1", "sinx 1", "cosy 1", "siny 1"};
    for (int j = 1; j <= 4; ++j)
        EXPECT_EQ(loads.cell(0, j), labels[j - 1]);
    EXPECT_EQ(loads.cell(0, 16), "siny 4");
    for (int j = 1; j <= 3; ++j)
        EXPECT_LT(std::fabs(loads.cell(1, j).toDouble()), 1e-12) << j;
    EXPECT_GT(std::fabs(loads.cell(1, 4).toDouble()), 1e-6);
    EXPECT_EQ(f.views->TMSFMXGrid1->rowCount(), 13);

    // The mean outline at score 0, no axes, one scale for x and y; a score moves it.
    f.scoreSpin->setValue(0);
    grcontextP grc = f.deformPanel->graph();
    ASSERT_NE(grc, nullptr);
    ASSERT_EQ(grc->grobjects.size(), 1u);
    EXPECT_EQ(grc->grobjects[0].pointlistx->size(), 100u);
    EXPECT_FALSE(grc->axes);
    EXPECT_NEAR(grc->scalex / grc->scaley, 1, 1e-12) << "one scale for x and y";
    const double x0 = (*grc->grobjects[0].pointlistx)[0];
    f.shapeCombo->setCurrentIndex(1);
    EXPECT_EQ((*f.deformPanel->graph()->grobjects[0].pointlistx)[0], x0) << "score 0 is the mean for every component";
    f.scoreSpin->setValue(2);
    EXPECT_NE((*f.deformPanel->graph()->grobjects[0].pointlistx)[0], x0);

    // A new selection clears the results until the next "Compute".
    run(1, 1, 20, 5);
    EXPECT_EQ(f.summaryGrid->rowCount(), 0);
    EXPECT_EQ(f.views->TMSFMXGrid2->rowCount(), 0);
    EXPECT_EQ(f.shapeCombo->count(), 0);
}

TEST_F(EfacacDialog, RefusalsAndFailures)
{
    putoutlines(data, 4);
    run(1, 1, 19, 4);
    EXPECT_EQ(messages(), QStringList{"At least 20 columns required (10 x,y pairs)"});
    testsupport::modal().clear();
    run(1, 1, 20, 1);
    EXPECT_EQ(messages(), QStringList{"At least two rows required"});
    EXPECT_FALSE(form->isVisible());

    // Two outlines list the CAC alone, and no RSC holds any variance.
    testsupport::modal().clear();
    TefacacForm &two = run(1, 1, 20, 2);
    ASSERT_TRUE(two.isVisible());
    compute();
    EXPECT_EQ(messages(), QStringList{"Total variance is zero"});
    EXPECT_EQ(two.summaryGrid->rowCount(), 0);

    // A repeated point stops every computation with its message; Compute stays usable.
    put(data, 3, 2, at(data, 1, 2).toUtf8().constData());
    put(data, 4, 2, at(data, 2, 2).toUtf8().constData());
    testsupport::modal().clear();
    TefacacForm &f = run(1, 1, 20, 4);
    for (int round = 0; round < 2; ++round) {
        testsupport::modal().clear();
        compute();
        EXPECT_EQ(messages(), (QStringList{"Consecutive points identical - can not compute", "Error in EFA"}));
        EXPECT_TRUE(f.recomputeButton->isEnabled());
        EXPECT_EQ(f.summaryGrid->rowCount(), 0);
    }
}

} // namespace efacacUnit_test
