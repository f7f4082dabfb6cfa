// The "Mixture analysis" dialog on a table: its refusals, the table shapes,
// a failed fit, and the histogram options that redraw without fitting again.
#include "../linear/modeldialogtest.h"
#include "fitting/mixtureUnit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>

#include <algorithm>

namespace mixturedialog_test {

using namespace tabletest;

namespace {

using MixtureDialog = ModelDialog<TmixtureForm>;

void putvalues(TmainData &d, std::initializer_list<const char *> values)
{
    int r = 1;
    for (const char *v : values)
        put(d, 1, r++, v);
}

} // namespace

TEST_F(MixtureDialog, NeedsOneColumnOfFiveValues)
{
    putvalues(data, {"1", "2", "", "3", "4"});
    put(data, 2, 1, "7");
    TmixtureForm &f = run(1, 1, 1, 5);
    run(1, 1, 2, 5);
    EXPECT_EQ(messages(), (QStringList{"More than 4 values must be given", "One column must be selected"}));
    EXPECT_FALSE(f.isVisible());
    put(data, 1, 6, "9");
    run(1, 1, 1, 6);
    EXPECT_TRUE(f.isVisible());
}

TEST_F(MixtureDialog, ThreeGroupsShapeTheTables)
{
    putvalues(data, {"1", "1.2", "0.9", "5", "5.3", "4.8", "9", "9.4", "8.9", "1.1", "5.1", "9.2"});
    TmixtureForm &f = run(1, 1, 1, 12);
    f.groupSpin->setValue(3);
    EXPECT_EQ(f.TMSFMXGrid1->model()->rowCount(), 4);
    EXPECT_EQ(f.TMSFMXGrid1->model()->columnCount(), 3);
    EXPECT_EQ(f.TMSFMXGrid2->model()->columnCount(), 5);
    EXPECT_EQ(f.TMSFMXGrid2->model()->index(0, 4).data().toString(), "Max group");
    f.modelCombo->setCurrentText("Poisson");
    EXPECT_EQ(f.TMSFMXGrid1->model()->columnCount(), 2);
}

// All values equal: every normal start collapses and the fit fails.
TEST_F(MixtureDialog, AFailedFitShowsDashes)
{
    putvalues(data, {"4", "4", "4", "4", "4"});
    TmixtureForm &f = run(1, 1, 1, 5);
    EXPECT_EQ(messages().value(0), "Mixture analysis failed - distribution is too far from model");
    EXPECT_EQ(f.lhoodLabel->text(), "-");
    EXPECT_EQ(f.akaLabel->text(), "-");
}

// Bins, range and flip redraw the same fit: halving the bins doubles the
// bin width and so the curves' heights.
TEST_F(MixtureDialog, HistogramOptionsRedrawTheSameFit)
{
    putvalues(data, {"1", "1.2", "0.9", "1.4", "1.1", "6", "6.3", "5.8", "6.1", "5.9"});
    put(data, 1, 0, "Length"); // the column's name
    TmixtureForm &f = run(1, 1, 1, 10);
    EXPECT_EQ(graph()->xlabeltext, "Length");
    EXPECT_EQ(graph()->ylabeltext, "Frequency");
    const double logl = f.currentfit().logl;
    auto highest = [this] {
        double top = 0;
        for (const grobject *o : objects(otype::Polyline))
            for (double y : *o->pointlisty)
                top = std::max(top, y);
        return top;
    };
    f.binsSpin->setValue(10);
    const double tall = highest();
    f.binsSpin->setValue(5);
    EXPECT_NEAR(highest(), 2 * tall, 1e-9 * tall);
    EXPECT_EQ(f.currentfit().logl, logl);
    EXPECT_EQ(objects(otype::Polyline).size(), 2u);

    f.startEdit->setText("x");
    EXPECT_LE(graph()->xscalestart, 0.9); // the text that is no number changed nothing
    f.flipCheck->setChecked(true);
    EXPECT_EQ(graph()->xlabeltext, "Frequency");
    EXPECT_EQ(graph()->ylabeltext, "Length");
    EXPECT_TRUE(messages().isEmpty());
}

// The histogram's range starts as the smallest and largest value (by hand
// 0.9 and 6.3) and moves with the data: beside an offset of 1e9 its texts
// keep a thousandth of the values' standard deviation (2.589), not "1E9".
TEST_F(MixtureDialog, RangeTextsMoveWithAnOffset)
{
    const double values[] = {1, 1.2, 0.9, 1.4, 1.1, 6, 6.3, 5.8, 6.1, 5.9};
    const struct {
        double offset;
        const char *start, *end;
    } cases[] = {{0, "0.9", "6.3"}, {1e9, "1000000000.9", "1000000006.3"}, {-1e6, "-999999.1", "-999993.7"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.offset);
        for (int r = 0; r < 10; ++r)
            put(data, 1, r + 1, QByteArray::number(c.offset + values[r], 'f', 1).constData());
        TmixtureForm &f = run(1, 1, 1, 10);
        EXPECT_EQ(f.startEdit->text(), c.start);
        EXPECT_EQ(f.endEdit->text(), c.end);
    }
}

} // namespace mixturedialog_test
