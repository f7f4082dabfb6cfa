// The "Correlation" window on a table, and the cells of its matrix plot.
#include "../analysis/dialogfixture.h"
#include "../table/tabletest.h"
#include "analysis/graphpanel.h"
#include "association/correlationUnit.h"
#include "graph/graphrecord.h"
#include "platform/resultgrid.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QStyleOptionViewItem>
#include <QPointer>
#include <QRadioButton>
#include <cmath>

namespace correlationform_test {

using namespace tabletest;

namespace {

// Objects of one kind in the display list.
std::vector<const grobject *> objectsOf(const grcontext &grc, otype kind)
{
    std::vector<const grobject *> found;
    for (const grobject &o : grc.grobjects)
        if (o.otyp == kind)
            found.push_back(&o);
    return found;
}

// Two columns whose r and p are set by hand.
struct PlotFixture {
    QImage bitmap{388, 408, QImage::Format_ARGB32};
    grcontextP grc = grinit(&bitmap, nullptr, nullptr);
    CorrelationMatrices m;
    PlotFixture(double r, double p)
    {
        m.rvals = TarrayDD(3, 3, 0.0);
        m.pvals = TarrayDD(3, 3, 0.0);
        m.rvals[2][1] = m.rvals[1][2] = r;
        m.pvals[2][1] = m.pvals[1][2] = p;
        grc->colorscheme = 4;
    }
    ~PlotFixture() { grfree(grc); }
    void build(const CorrPlotOptions &o)
    {
        grclear(grc);
        buildcorrelationplot(grc, m, 2, {"x", "y"}, o);
    }
};

} // namespace

TEST(CorrelationPlot, EllipsesLinesAndCircles)
{
    struct Case {
        double r, minor, angle;
    };
    // v = 0 is a circle of radius 0.45; 0.6 gives sqrt(0.4 / 1.6) 0.45 = 0.225.
    const Case cases[] = {{0, 0.45, M_PI / 4}, {0.6, 0.225, M_PI / 4}, {-0.6, 0.225, -M_PI / 4}};
    for (const Case &c : cases) {
        PlotFixture f(c.r, 0.01);
        CorrPlotOptions o;
        o.ellipses = true;
        o.diagonal = false;
        f.build(o);
        const auto ellipses = objectsOf(*f.grc, otype::Ellipse);
        ASSERT_EQ(ellipses.size(), 2u) << c.r;
        // Cell (1, 2): column 1, row 2 from the top, centred on (0.5, 0.5).
        const grobject &e = *ellipses[0];
        EXPECT_DOUBLE_EQ(e.x1, 0.5);
        EXPECT_DOUBLE_EQ(e.y1, 0.5);
        EXPECT_DOUBLE_EQ(e.x2, 0.45);
        EXPECT_NEAR(e.y2, c.minor, 1e-15);
        EXPECT_DOUBLE_EQ(e.r, c.angle);
    }
    // Beyond +-0.9999 a line of width 2 along the cell's diagonal; the main
    // diagonal (v = 1) rises.
    PlotFixture f(-0.99995, 0.01);
    CorrPlotOptions o;
    o.ellipses = true;
    f.build(o);
    EXPECT_TRUE(objectsOf(*f.grc, otype::Ellipse).empty());
    const auto lines = objectsOf(*f.grc, otype::Line);
    ASSERT_EQ(lines.size(), 4u);
    for (const grobject *l : lines) {
        EXPECT_EQ(l->width, 2);
        const bool falling = l->y2 < l->y1;
        const bool diagonal = std::fabs((l->x1 + l->x2) / 2 - (2 - (l->y1 + l->y2) / 2)) < 1e-12;
        EXPECT_EQ(falling, !diagonal) << l->x1 << " " << l->y1;
    }
    // Circles: radius |v| 0.9 / 2 with the value as colour.
    o.ellipses = false;
    f.build(o);
    const auto circles = objectsOf(*f.grc, otype::Colcircle);
    ASSERT_EQ(circles.size(), 4u);
    EXPECT_DOUBLE_EQ(circles[0]->r, 0.45); // (1, 1)
    EXPECT_DOUBLE_EQ(circles[1]->r, 0.99995 * 0.45);
    EXPECT_DOUBLE_EQ(circles[1]->fillValue, -0.99995);
    EXPECT_DOUBLE_EQ(f.grc->xscaleend, 2);
    EXPECT_DOUBLE_EQ(f.grc->yscaleend, 2);
}

TEST(CorrelationPlot, SignificanceMarksAndTriangles)
{
    struct Case {
        CorrSignificance sig;
        double p;
        bool bonferroni;
        size_t boxes, crosses, circles;
    };
    // One pair of two columns: Bonferroni multiplies by 1; with three pairs
    // below it would cross 0.05. Diagonal p is 0: always significant.
    const Case cases[] = {{CorrSignificance::Boxed, 0.01, false, 4, 0, 4},
                          {CorrSignificance::Boxed, 0.05, false, 2, 0, 4},
                          {CorrSignificance::Crossed, 0.2, false, 0, 4, 4},
                          {CorrSignificance::Crossed, 0.05, false, 0, 0, 4},
                          {CorrSignificance::Blank, 0.2, false, 0, 0, 2},
                          {CorrSignificance::None, 0.2, true, 0, 0, 4}};
    for (const Case &c : cases) {
        PlotFixture f(0.5, c.p);
        CorrPlotOptions o;
        o.significance = c.sig;
        o.bonferroni = c.bonferroni;
        f.build(o);
        EXPECT_EQ(objectsOf(*f.grc, otype::Rec).size(), c.boxes) << int(c.sig) << " " << c.p;
        EXPECT_EQ(objectsOf(*f.grc, otype::Line).size(), c.crosses) << int(c.sig) << " " << c.p;
        EXPECT_EQ(objectsOf(*f.grc, otype::Colcircle).size(), c.circles) << int(c.sig) << " " << c.p;
    }
    // Without the lower triangle and the diagonal only the cell above is left.
    PlotFixture f(0.5, 0.01);
    CorrPlotOptions o;
    o.lower = o.diagonal = false;
    o.numbers = true;
    f.build(o);
    const auto circles = objectsOf(*f.grc, otype::Colcircle);
    ASSERT_EQ(circles.size(), 1u);
    EXPECT_DOUBLE_EQ(circles[0]->x1, 1.5);
    EXPECT_DOUBLE_EQ(circles[0]->y1, 1.5);
    const auto numbers = objectsOf(*f.grc, otype::TxtCenter);
    ASSERT_EQ(numbers.size(), 1u);
    EXPECT_EQ(numbers[0]->text, "0.50");
    // A missing statistic leaves its cells empty.
    PlotFixture missing(missingcode, missingcode);
    missing.build(CorrPlotOptions());
    EXPECT_EQ(objectsOf(*missing.grc, otype::Colcircle).size(), 2u);
}

namespace {

class CorrelationDialog : public testing::Test {
protected:
    void SetUp() override
    {
        putColumn(data, 1, 1, {"2.1", "3.4", "1.9", "5.6", "4.2", "3.3", "6.1", "2.8"});
        putColumn(data, 2, 1, {"1.0", "2.2", "1.5", "4.1", "2.9", "3.5", "5.2", "1.1"});
        putColumn(data, 3, 1, {"7.3", "6.1", "8.0", "3.2", "5.5", "4.9", "2.5", "6.8"});
    }
    void TearDown() override { delete form; }
    void run(int c2, int r2)
    {
        selectCells(data, 1, 1, c2, r2);
        if (!form)
            form = new TcorrelationForm;
        form->execute();
    }
    QString cell(int c, int r) const { return form->corrGrid->cells().text(c, r); }

    TmainData data;
    QPointer<TcorrelationForm> form;
};

} // namespace

TEST_F(CorrelationDialog, TableFormatsAndBonferroni)
{
    run(3, 8);
    ASSERT_TRUE(form->isVisible());
    // r below the diagonal, p above it (R cor.test: 0.91737, 0.0013247).
    EXPECT_EQ(cell(1, 2), "0.91737");
    EXPECT_EQ(cell(2, 1), "0.0013247");
    EXPECT_EQ(cell(1, 1), "");
    form->bonfCheck->setChecked(true);
    EXPECT_EQ(cell(2, 1), "0.0039741");
    form->statisticRadio->setChecked(true);
    EXPECT_EQ(cell(2, 1), "0.91737");
    // Partial statistics have no permutation p, Bonferroni or not.
    form->partialRadio->setChecked(true);
    form->permutRadio->setChecked(true);
    waitfortask(form);
    for (const auto &[c, r] : {std::pair(1, 2), std::pair(2, 1), std::pair(3, 2)})
        EXPECT_EQ(cell(c, r), "NA");
}

TEST_F(CorrelationDialog, RefusalsAndABlankPlotBeforeTheFirstSuccess)
{
    run(3, 2);
    EXPECT_EQ(messages().last(), "At least 3 rows and 2 columns required");
    EXPECT_FALSE(form->isVisible());
    // Too few complete rows for one pair: the window opens with an empty table
    // and no graph, and a plot option draws nothing.
    put(data, 3, 1, "");
    put(data, 3, 2, "");
    run(3, 3);
    EXPECT_EQ(messages().last(), "Some pair of columns contains too may missing values");
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(cell(1, 2), "");
    form->ellipseCheck->setChecked(true);
    EXPECT_EQ(form->plotPanel->graph(), nullptr);
    form->kendallRadio->setChecked(true);
    EXPECT_EQ(messages().last(), "Some pair of columns contains too many missing values");
    // Polyserial of three columns is refused; the table stays.
    run(3, 8);
    ASSERT_NE(form->plotPanel->graph(), nullptr);
    const QString kept = cell(1, 2);
    form->polyserialRadio->setChecked(true);
    EXPECT_EQ(messages().last(), "Polyserial correlation supported for two columns only");
    EXPECT_EQ(cell(1, 2), kept);
}

// A pair as close as the crabs' FL and CL gives a p near 1E-138: every
// text of the grid shows whole, as wide as Qt's delegate asks for it.
TEST_F(CorrelationDialog, TinyPValuesShowWhole)
{
    data.MainGrid.setRowCount(std::max(data.MainGrid.rowCount(), row(200) + 1));
    for (int k = 1; k <= 200; ++k) {
        data.MainGrid.setCell(col(1), row(k), QString::number(10 + k * 0.1));
        data.MainGrid.setCell(col(2), row(k), QString::number(20 + k * 0.2 + (k * 37 % 11) * 0.9));
    }
    run(2, 200);
    QCoreApplication::processEvents();
    const platform::ResultGrid &grid = *form->corrGrid;
    ASSERT_TRUE(cell(2, 1).contains('E')) << cell(2, 1).toStdString();
    for (int c = 0; c < 3; ++c)
        for (int r = 0; r < 3; ++r) {
            QStyleOptionViewItem option;
            option.initFrom(&grid);
            option.font = grid.font();
            const QModelIndex index = grid.model()->index(r, c);
            EXPECT_GE(grid.columnWidth(c), grid.itemDelegate()->sizeHint(option, index).width())
                << cell(c, r).toStdString();
        }
}

} // namespace correlationform_test
