// The 2D landmark regression dialog on a table: its statistics and tables
// against R, the refusals of its entry, and the deformation of the shape
// predicted at the middle of the range to the shape at the spin's value.
#include "../linear/modeldialogtest.h"
#include "landmarks/landdeformpanel.h"
#include "landmarks/landlinregUnit.h"
#include "platform/numberformat.h"
#include "platform/resultgrid.h"
#include "platform/resultview.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QSpinBox>
#include <QTabWidget>
#include <QToolButton>

namespace landlinregUnit_test {

using namespace tabletest;

namespace {

// x and three landmarks of nine specimens (the engine test's table): x of
// row 4 and y1 of row 6 are empty.
void loadspecimens(TmainData &d)
{
    load(d, {{"19.1", "0.120", "-0.482", "1.615", "0.094", "0.388", "1.393"},
             {"12.0", "0.125", "-0.242", "1.374", "0.050", "0.405", "1.303"},
             {"10.3", "0.148", "-0.284", "1.304", "0.065", "0.345", "1.255"},
             {"", "0.145", "-0.238", "1.298", "0.112", "0.457", "1.210"},
             {"16.9", "0.178", "-0.254", "1.471", "0.109", "0.363", "1.303"},
             {"17.4", "0.139", "", "1.470", "0.017", "0.403", "1.339"},
             {"10.3", "0.123", "-0.213", "1.238", "0.071", "0.404", "1.186"},
             {"12.1", "0.109", "-0.267", "1.324", "0.124", "0.359", "1.273"},
             {"17.1", "0.156", "-0.372", "1.559", "0.092", "0.284", "1.322"}});
}

class LandlinregDialog : public ModelDialog<TlandlinregForm> {
protected:
    TlandlinregForm &open(int c2, int r2)
    {
        TlandlinregForm &f = run(1, 1, c2, r2);
        EXPECT_TRUE(waitWhileBusy(f));
        return f;
    }
    // The points of the "Plot" tab: its objects other than the line and labels.
    int pointsdrawn() const
    {
        int n = 0;
        for (const grobject &o : graph()->grobjects)
            n += o.otyp != otype::Line && o.otyp != otype::Txt;
        return n;
    }
    std::vector<const grobject *> objects(otype kind, int layer) const
    {
        std::vector<const grobject *> found;
        for (const grobject &o : form->deformPanel->graph()->grobjects)
            if (o.otyp == kind && o.tag == layer)
                found.push_back(&o);
        return found;
    }
};

} // namespace

// R: summary(lm(y ~ x)), cor.test and summary(manova(Y ~ x), test = "Wilks")
// on the table with each empty cell at its column's mean.
TEST_F(LandlinregDialog, ShowsRsNumbers)
{
    loadspecimens(data);
    TlandlinregForm &f = open(7, 9);
    ASSERT_TRUE(messages().isEmpty()) << messages().join("; ").toStdString();
    ASSERT_TRUE(f.isVisible());
    EXPECT_EQ(f.windowTitle(), "Landmarks linear regression");
    const QString stats = f.stat_HTMLText->markup();
    for (const char *line : {"<b>Overall statistics</b><br><b><i>R</i><sup>2</sup>:</b><ind x=\"100\">0.6155<br>",
                             "<b>MSE:</b><ind x=\"100\">0.00233<br><br><b>MANOVA</b><br>",
                             "<b><i>F</i>:</b><ind x=\"100\">5.47<br>", "<b>df1:</b><ind x=\"100\">6<br>",
                             "<b>df2:</b><ind x=\"100\">2<br>", "<b><i>p</i>(regr):</b><ind x=\"100\">0.1626<br>"})
        EXPECT_TRUE(stats.contains(QLatin1String(line))) << line;
    EXPECT_TRUE(stats.contains(QStringLiteral("<b>Wilks' lambda:</b><ind x=\"100\">0.05744<br>")));

    const platform::ResultGrid &g = *f.TMSFMXGrid1;
    EXPECT_EQ(g.rowCount(), 7);
    const QStringList first{g.cell(1, 1), g.cell(2, 1), g.cell(3, 1), g.cell(4, 1), g.cell(5, 1), g.cell(6, 1)};
    EXPECT_EQ(first, (QStringList{"0.0020761", "0.0022795", "0.10821", "0.0336", "0.32551", "0.39268"}));
    EXPECT_EQ(f.slopeLabel->text(), "0.0020761");
    f.varCombo->setCurrentIndex(2);
    EXPECT_EQ(f.pLabel->text(), "0.00080757");

    // The row without x shows "?". The empty y1 counts with its mean, but
    // it was never measured: no residual (R's would be 0.052213), though
    // its row has a prediction, R's -0.3462128, and an x1 residual,
    // R's -0.005339555.
    f.gridCombo->setCurrentIndex(1);
    EXPECT_EQ(g.rowCount(), 10);
    EXPECT_EQ(g.cell(0, 4), "?");
    EXPECT_EQ(g.cell(1, 4), "");
    EXPECT_EQ(g.cell(0, 6), "17.4");
    EXPECT_EQ(g.cell(2, 6), "?");
    EXPECT_EQ(g.cell(1, 6), "-0.0053396");
    EXPECT_EQ(g.cell(2, 5), "0.083511");
    f.gridCombo->setCurrentIndex(2);
    EXPECT_EQ(g.cell(2, 6), "-0.34621");
    // Nor is it drawn, nor the row without x: y1 has seven points.
    f.varCombo->setCurrentIndex(1);
    EXPECT_EQ(pointsdrawn(), 7);
    f.varCombo->setCurrentIndex(0);
    EXPECT_EQ(pointsdrawn(), 8);

    // The spin covers the middle of 10.3..19.1 plus or minus twice the range.
    EXPECT_EQ(f.indvarLabel->text(), g.cell(0, 0));
    EXPECT_NEAR(f.scoreSpin->value(), 14.7, 1e-9);
    EXPECT_NEAR(f.scoreSpin->minimum(), -2.9, 1e-9);
    EXPECT_NEAR(f.scoreSpin->maximum(), 32.3, 1e-9);
    EXPECT_EQ(f.scoreSpin->singleStep(), 0.5);
    EXPECT_EQ(f.scoreSpin->decimals(), 3);
}

// The coordinates moved to -3.7e7: each intercept and prediction less the
// offset is R's figure near 0 (coef(lm(y ~ x)) on the table with each empty
// cell at its column's mean) to 4 digits of the coordinate's standard
// deviation over the rows with an x (R sd).
TEST_F(LandlinregDialog, InterceptsFarFromZeroShowTheCoordinatesResolution)
{
    loadspecimens(data);
    const double offset = -3.7e7;
    for (int c = 2; c <= 7; ++c)
        for (int r = 1; r <= 9; ++r) {
            double v = 0;
            if (numfmt::parse(at(data, c, r), v, '.'))
                put(data, c, r, QByteArray::number(offset + v, 'f', 3).constData());
        }
    const double intercept[] = {0.1082145826, -0.0433787234, 0.9024049023, 0.07334771681, 0.4047414707, 1.072997785};
    const double sd[] = {0.02261320727, 0.08679203387, 0.1311247361, 0.03433344891, 0.04136056611, 0.06133922073};
    TlandlinregForm &f = open(7, 9);
    const platform::ResultGrid &g = *f.TMSFMXGrid1;
    const auto shown = [](const QString &text) {
        double v = NaN;
        EXPECT_TRUE(numfmt::parse(text, v, '.')) << text.toStdString();
        return v;
    };
    for (int j = 1; j <= 6; ++j)
        EXPECT_NEAR(shown(g.cell(3, j)) - offset, intercept[j - 1], 5e-4 * sd[j - 1]) << g.cell(3, j).toStdString();
    EXPECT_NEAR(shown(f.intLabel->text()) - offset, intercept[0], 5e-4 * sd[0]);
    f.gridCombo->setCurrentIndex(2);
    EXPECT_NEAR(shown(g.cell(2, 6)) - offset, -0.3462128, 5e-4 * sd[1]) << g.cell(2, 6).toStdString();
}

TEST_F(LandlinregDialog, Refusals)
{
    loadspecimens(data);
    put(data, 1, 4, "14");
    for (const auto &[c2, r2, message] : {std::tuple(7, 2, "At least 3 rows and 3 columns required"),
                                          std::tuple(2, 9, "At least 3 rows and 3 columns required"),
                                          std::tuple(6, 9, "Odd number of columns required (1 indep. + xy pairs)")}) {
        testsupport::modal().clear();
        run(1, 1, c2, r2);
        EXPECT_EQ(messages(), QStringList{message}) << c2 << " x " << r2;
        EXPECT_FALSE(form->isVisible());
    }
    // A constant x: the window shown for the computation hides again.
    putColumn(data, 1, 1, {"5", "5", "5", "5", "5", "5", "5", "5", "5"});
    testsupport::modal().clear();
    open(7, 9);
    EXPECT_EQ(messages(), QStringList{"Zero variance on X"});
    EXPECT_FALSE(form->isVisible());
}

TEST_F(LandlinregDialog, ThreeRowsOfOneLandmark)
{
    load(data, {{"1", "2", "5"}, {"2", "3", "4"}, {"4", "3", "7"}});
    TlandlinregForm &f = open(3, 3);
    EXPECT_EQ(messages(), QStringList{"Need two more cases than variables for MANOVA"});
    ASSERT_TRUE(f.isVisible());
    EXPECT_TRUE(f.stat_HTMLText->markup().endsWith("<b>MANOVA</b><br><b>FAILED</b>"));
    EXPECT_EQ(f.TMSFMXGrid1->cell(1, 1), "0.28571"); // lm(c(2, 3, 3) ~ c(1, 2, 4))
}

TEST_F(LandlinregDialog, DeformationMovesFromTheMiddleOfTheRange)
{
    loadspecimens(data);
    data.landmarkpolygons = {{1, 2, 3}};
    TlandlinregForm &f = open(7, 9);
    ASSERT_TRUE(f.isVisible());
    // At the start value the target is the reference: vectors of no length,
    // an undeformed grid over the captured rectangle.
    auto dots = objects(otype::Dot, 2);
    ASSERT_EQ(dots.size(), 3u);
    EXPECT_NEAR(dots[0]->x1, 0.138733955456016, 1e-12);
    EXPECT_NEAR(dots[0]->y1, -0.299221276595744, 1e-12);
    auto lines = objects(otype::Line, 1);
    ASSERT_EQ(lines.size(), 3u);
    for (const grobject *l : lines) {
        EXPECT_EQ(l->x1, l->x2);
        EXPECT_EQ(l->y1, l->y2);
        EXPECT_EQ(l->Color, 0xFF808080u);
        EXPECT_EQ(l->width, 3);
    }
    EXPECT_EQ(objects(otype::Polygon, 1).size(), 1u) << "the triangle of the links";
    const Gridrectangle before = f.gridrectangle();
    EXPECT_LT(before.xstart, before.xend);

    // At x = 20 the landmarks sit on the lines: intercept + 20 slope (R).
    f.scoreSpin->setValue(20);
    dots = objects(otype::Dot, 2);
    EXPECT_NEAR(dots[0]->x1, 0.149737538882668, 1e-12);
    EXPECT_NEAR(dots[0]->y1, -0.391463829787233, 1e-12);
    lines = objects(otype::Line, 1);
    EXPECT_NEAR(lines[0]->x1, 0.138733955456016, 1e-12);
    EXPECT_NEAR(lines[0]->x2, 0.149737538882668, 1e-12);
    EXPECT_EQ(f.gridrectangle().xstart, before.xstart);
    EXPECT_EQ(f.gridrectangle().yend, before.yend);

    f.deformPanel->linkCheck->setChecked(false);
    EXPECT_TRUE(objects(otype::Polygon, 1).empty());
    f.deformPanel->splineCheck->setChecked(false);
    EXPECT_FALSE(f.deformPanel->jacobiCheck->isEnabled());
    EXPECT_FALSE(f.deformPanel->gridlinesSpin->isEnabled());
    EXPECT_TRUE(objects(otype::Polygon, 0).empty());
}

// The landmarks in units of 1e-9 draw the same deformation: the viewport
// scales by the unit (it rounded to -3..2 at unit 1 but to -2E-9..2E-9).
TEST_F(LandlinregDialog, DeformationIsTheSameInAnyUnit)
{
    loadspecimens(data);
    data.landmarkpolygons = {{1, 2, 3}};
    std::vector<std::vector<QString>> cells(7);
    for (int c = 2; c <= 7; ++c)
        for (int r = 1; r <= 9; ++r)
            cells[c - 1].push_back(at(data, c, r));
    std::vector<std::vector<double>> views;
    for (const double unit : {1.0, 1e-9, 1e-6}) {
        for (int c = 2; c <= 7; ++c)
            for (int r = 1; r <= 9; ++r) {
                const QString &text = cells[c - 1][r - 1];
                put(data, c, r, text.isEmpty() ? "" : QString::number(text.toDouble() * unit, 'g', 15).toUtf8().constData());
            }
        TlandlinregForm &f = open(7, 9);
        f.scoreSpin->setValue(30);
        const grcontext &g = *f.deformPanel->graph();
        views.push_back({g.xscalestart / unit, g.xscaleend / unit, g.yscalestart / unit, g.yscaleend / unit});
    }
    for (size_t k = 1; k < views.size(); ++k)
        for (size_t i = 0; i < 4; ++i)
            EXPECT_NEAR(views[k][i], views[0][i], 1e-9 * (1 + std::fabs(views[0][i]))) << k << " " << i;
}

} // namespace landlinregUnit_test
