// The "Combine errors" window on a table: its range entries, the curve over
// the histogram and the data it refuses.
#include "../table/tabletest.h"
#include "analysis/graphpanel.h"
#include "association/combineErrorsUnit.h"
#include "graph/graphrecord.h"
#include "platform/numberformat.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QSpinBox>
#include <algorithm>

namespace combineerrorsform_test {

using namespace tabletest;

namespace {

class CombineErrorsDialog : public testing::Test {
protected:
    void TearDown() override { delete form; }

    void run(std::initializer_list<std::initializer_list<const char *>> rows)
    {
        putRows(data, 1, rows);
        selectCells(data, 1, 1, 2, int(rows.size()));
        if (!form)
            form = new TcombineErrorsForm;
        form->execute();
    }
    int curves() const
    {
        const grcontextP grc = form->graphPanel->graph();
        return int(std::count_if(grc->grobjects.begin(), grc->grobjects.end(),
                                 [](const grobject &o) { return o.otyp == otype::Polyline; }));
    }

    TmainData data;
    QPointer<TcombineErrorsForm> form;
};

} // namespace

// The values of RangeEntriesMoveTheHistogramAndKeepTheMean moved to 1e6:
// the weighted mean and the histogram's start less the offset are those of
// the values near 0 (numpy: sum(v/s^2)/sum(1/s^2) = 9.973095768374165, its
// error 0.12663, the start the smallest value 9.6) to a thousandth of the
// error, not "1E06".
TEST_F(CombineErrorsDialog, MeanFarFromZeroShowsTheValuesResolution)
{
    run({{"1000010.2", "0.3"}, {"1000009.8", "0.2"}, {"1000010.5", "0.5"}, {"1000010.1", "0.25"}, {"1000009.6", "0.4"}});
    ASSERT_TRUE(form->isVisible());
    double mean = 0, start = 0;
    ASSERT_TRUE(numfmt::parse(form->meanLabel->text(), mean, '.')) << form->meanLabel->text().toStdString();
    ASSERT_TRUE(numfmt::parse(form->startEdit->text(), start, '.')) << form->startEdit->text().toStdString();
    EXPECT_NEAR(mean - 1e6, 9.973095768374165, 5e-4 * 0.12663188675793818);
    EXPECT_NEAR(start - 1e6, 9.6, 5e-4 * 0.3507135583350035);
}

TEST_F(CombineErrorsDialog, RangeEntriesMoveTheHistogramAndKeepTheMean)
{
    run({{"10.2", "0.3"}, {"9.8", "0.2"}, {"10.5", "0.5"}, {"10.1", "0.25"}, {"9.6", "0.4"}});
    ASSERT_TRUE(form->isVisible());
    EXPECT_EQ(form->meanLabel->text(), "9.9731");
    EXPECT_EQ(form->startEdit->text(), "9.6");
    EXPECT_EQ(curves(), 1);
    // A start typed in is used as typed and left as typed; the curve follows.
    form->startEdit->setText("9.85");
    const grcontextP grc = form->graphPanel->graph();
    EXPECT_EQ(form->startEdit->text(), "9.85");
    EXPECT_EQ(form->endEdit->text(), "10.5");
    EXPECT_EQ(curves(), 1);
    EXPECT_NEAR(grc->doublescalefact, 1 / (3 * (10.5 - 9.85) / form->binsSpin->value()), 1e-12);
    // No value in range: bars and curve are left out, the labels stay.
    form->startEdit->setText("11");
    form->endEdit->setText("12");
    EXPECT_EQ(curves(), 0);
    EXPECT_EQ(form->meanLabel->text(), "9.9731");
    // Flip exchanges the axis texts.
    form->flipCheck->setChecked(true);
    EXPECT_EQ(grc->xlabeltext, "Frequency");
}

TEST_F(CombineErrorsDialog, EqualValuesAndRefusedSelections)
{
    run({{"5", "0.5"}, {"5", "0.5"}});
    EXPECT_EQ(messages().last(), "No spread in data");
    EXPECT_EQ(curves(), 0);
    EXPECT_EQ(form->meanLabel->text(), "5");
    EXPECT_EQ(form->stdLabel->text(), "0.35355");

    delete form;
    run({{"5", "0.5"}, {"6", "-1"}});
    EXPECT_EQ(messages().last(), "Standard deviations must be positive");
    EXPECT_FALSE(form->isVisible());
}

} // namespace combineerrorsform_test
