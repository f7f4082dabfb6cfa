// The Hangle Fourier dialog on a table: its coefficient table for moved and
// mirrored copies of one outline, the rebuilt shape, the messages with their
// kinds, refusals of a new selection, and the busy guard of its task.
#include "../analysis/dialogfixture.h"
#include "../table/tabletest.h"
#include "analysis/graphpanel.h"
#include "hangletest.h"
#include "outlinepicture.h"
#include "outlines/hangleUnit.h"
#include "platform/resultgrid.h"
#include "platform/scriptedmodal.h"
#include "poollatch.h"

#include <QComboBox>
#include <QSpinBox>
#include <QTabWidget>
#include <QToolButton>
#include <algorithm>
#include <string>

namespace hangleform_test {

using namespace tabletest;
using namespace hangletest;

class HangleDialog : public DialogOnTable<ThangleForm> {
protected:
    // The rows' values as table cells from cell (1, 1), the block selected.
    ThangleForm &runrows(const std::vector<std::vector<double>> &rows, int columns)
    {
        data.MainGrid.setColCount(std::max(data.MainGrid.colCount(), tabletest::col(columns) + 1));
        for (size_t r = 0; r < rows.size(); ++r)
            for (size_t c = 0; c < rows[r].size(); ++c)
                put(data, int(c) + 1, int(r) + 1, QString::number(rows[r][c], 'g', 17).toUtf8().constData());
        saveAsLoaded(data);
        return run(1, 1, columns, int(rows.size()));
    }
    double number(int c, int r) const { return form->coeffGrid->cell(c, r).toDouble(); }
};

TEST_F(HangleDialog, SameRowForMovedAndMirroredCopies)
{
    const std::vector<double> shape = ovalrow(24, 2, 1, 0.3);
    std::vector<double> mirror = moved(shape, 0.7, 3, 5, -2);
    for (size_t i = 1; i < mirror.size(); i += 2)
        mirror[i] = -mirror[i];
    form = new ThangleForm;
    form->startCombo->setCurrentIndex(int(Hanglestart::None));
    ThangleForm &f = runrows({shape, moved(shape, 2.5, 0.1, -40, 7), mirror}, 48);
    ASSERT_TRUE(f.isVisible()) << messages().join("; ").toStdString();
    EXPECT_TRUE(messages().isEmpty()) << messages().join("; ").toStdString();
    ASSERT_EQ(f.coeffGrid->colCount(), 47);
    ASSERT_EQ(f.coeffGrid->rowCount(), 4);
    EXPECT_EQ(f.coeffGrid->cell(0, 0), "");
    EXPECT_EQ(f.coeffGrid->cell(1, 0), "cos 2");
    EXPECT_EQ(f.coeffGrid->cell(2, 0), "sin 2");
    EXPECT_EQ(f.coeffGrid->cell(46, 0), "sin 24");
    EXPECT_EQ(f.coeffGrid->cell(0, 1), "1");
    for (int r = 2; r <= 3; ++r)
        for (int c = 1; c <= 46; ++c)
            EXPECT_NEAR(number(c, r), number(c, 1), 1e-6 * (1 + std::fabs(number(c, 1)))) << c << " " << r;
    EXPECT_NE(f.coeffGrid->cell(2, 1), "0");
}

TEST_F(HangleDialog, ShapeIsDrawnOnlyAfterAComputation)
{
    form = new ThangleForm;
    form->drawshape();
    EXPECT_EQ(form->shapesPanel->graph(), nullptr) << "nothing before the first computation";
    ThangleForm &f = runrows({ovalrow(30, 2, 1), ovalrow(12, 1, 1)}, 60);
    ASSERT_TRUE(f.isVisible());
    grcontextP grc = f.shapesPanel->graph();
    ASSERT_NE(grc, nullptr);
    EXPECT_EQ(grc->title, "Shape 1");
    ASSERT_EQ(grc->grobjects.size(), 1u);
    EXPECT_EQ(grc->grobjects[0].otyp, otype::Polygon);
    EXPECT_EQ(grc->grobjects[0].pointlistx->size(), size_t(hanglesamples + 1));
    EXPECT_NEAR(grc->scalex / grc->scaley, 1, 1e-12) << "one scale for x and y";
    f.shapeCombo->setCurrentIndex(1);
    EXPECT_EQ(grc->title, "Shape 2");
    EXPECT_FALSE(grc->axes);
}

// The rebuilt outline keeps its proportions in the picture at any window
// size. The ellipse x = 3 cos t, y = sin t of 64 points, rebuilt from all
// harmonics, is the ellipse turned a quarter: the rebuilt curve sets off
// along x, the ellipse upwards from (3, 0). So it is three times as high as
// wide, and is drawn so in a low window and in a tall one.
TEST_F(HangleDialog, ShapeKeepsItsProportionsAtAnySize)
{
    ThangleForm &f = runrows({ovalrow(64, 3, 1)}, 128);
    ASSERT_TRUE(f.isVisible()) << messages().join("; ").toStdString();
    f.modeSpin->setValue(f.modeSpin->maximum());
    const grobject &outline = f.shapesPanel->graph()->grobjects.at(0);
    const auto [xlo, xhi] = std::minmax_element(outline.pointlistx->begin(), outline.pointlistx->end());
    const auto [ylo, yhi] = std::minmax_element(outline.pointlisty->begin(), outline.pointlisty->end());
    const double ratio = (*xhi - *xlo) / (*yhi - *ylo);
    EXPECT_NEAR(ratio, 1.0 / 3, 0.003);
    f.TabControl1->setCurrentWidget(f.shapesPanel);
    for (const QSize window : {QSize(800, 400), QSize(600, 760)}) {
        const QRectF drawn = outlinepicture::drawnoutline(f, *f.shapesPanel->PaintBox1, window);
        ASSERT_GT(drawn.height(), 100) << window.width();
        EXPECT_NEAR(drawn.width(), ratio * drawn.height(), 2) << window.width() << " x " << window.height();
    }
}

TEST_F(HangleDialog, MessagesInOrderWithTheirKinds)
{
    // A triangle given with its first point repeated, then a figure of eight.
    std::vector<double> eight;
    for (int j = 0; j < 10; ++j) {
        const double t = twopi * j / 10 + 0.1;
        eight.insert(eight.end(), {std::sin(t), std::sin(2 * t) / 2});
    }
    runrows({{0, 0, 4, 0, 0, 3, 0, 0}, eight}, 20);
    const std::vector<platform::Prompt> &prompts = testsupport::modal().prompts();
    ASSERT_EQ(prompts.size(), 3u) << messages().join("; ").toStdString();
    EXPECT_EQ(prompts[0].text, "Warning: Have discarded duplicate of point");
    EXPECT_EQ(prompts[0].kind, platform::MsgKind::Warning);
    EXPECT_EQ(prompts[1].text, "Warning: Angle between segments exceeds 90 degrees, row 1");
    EXPECT_EQ(prompts[1].kind, platform::MsgKind::Warning);
    EXPECT_EQ(prompts[2].text, "Error: Approach will fail as this is not a simple loop");
    EXPECT_EQ(prompts[2].kind, platform::MsgKind::Error);
    EXPECT_TRUE(form->isVisible()) << "every row still gets coefficients";
}

TEST_F(HangleDialog, RefusedSelectionKeepsTheEarlierOne)
{
    ThangleForm &f = runrows({ovalrow(10, 2, 1), ovalrow(10, 3, 1)}, 20);
    ASSERT_TRUE(f.isVisible());
    const QString kept = f.coeffGrid->cell(3, 2);
    testsupport::modal().clear();
    run(1, 1, 7, 2);
    EXPECT_EQ(messages(), QStringList{"At least 8 columns required (four x/y pairs)"});
    put(data, 3, 2, ""); // an odd count of values in row 2
    testsupport::modal().clear();
    run(1, 1, 20, 2);
    EXPECT_EQ(messages(), QStringList{"Even number of columns required (x/y pairs), row 2"});
    EXPECT_EQ(f.coeffGrid->rowCount(), 3);
    EXPECT_EQ(f.coeffGrid->cell(3, 2), kept);
    EXPECT_EQ(f.shapeCombo->count(), 2);
}

// The window shows with its busy indicator while the first run computes, so
// that it can be closed.
TEST_F(HangleDialog, ShownWhileTheFirstRunComputes)
{
    ThangleForm &f = runrows({ovalrow(10, 2, 1)}, 20);
    delete &f;
    form = new ThangleForm;
    {
        testsupport::PoolLatch latch;
        form->execute();
        EXPECT_TRUE(form->isVisible());
        EXPECT_FALSE(form->startCombo->isEnabled());
    }
    ASSERT_TRUE(wait());
    EXPECT_EQ(form->coefficients().size(), 1u);
}

TEST_F(HangleDialog, BusyGuard)
{
    ThangleForm &f = runrows({ovalrow(10, 2, 1), ovalrow(10, 3, 1)}, 20);
    ASSERT_TRUE(f.isVisible());
    const QString kept = f.coeffGrid->cell(1, 1);
    const std::vector<Hanglecoeffs> committed = f.coefficients();
    {
        testsupport::PoolLatch latch;
        f.startCombo->setCurrentIndex(int(Hanglestart::Matchtree));
        EXPECT_FALSE(f.startCombo->isEnabled());
        EXPECT_FALSE(f.smoothCombo->isEnabled());
        // The Shapes tab draws from these (drawing here would wait for the
        // held pool, which the rasteriser uses).
        EXPECT_EQ(f.coefficients(), committed);
        EXPECT_EQ(f.coeffGrid->cell(1, 1), kept);
        f.execute();
        EXPECT_TRUE(messages().isEmpty()) << "a repeated execute is ignored";
        latch.release();
        EXPECT_TRUE(waitfortask(form));
    }
    EXPECT_TRUE(f.startCombo->isEnabled());
    EXPECT_NE(f.coeffGrid->cell(1, 1), kept) << "normalised on frequency 5";
}

} // namespace hangleform_test
