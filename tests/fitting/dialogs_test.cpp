// The smoothing dialogs on a table: what they show, the refusals, option
// changes and the background tasks.
#include "../plots/plotdialogtest.h"
#include "fitting/filterUnit.h"
#include "fitting/loessUnit.h"
#include "fitting/smoothUnit.h"
#include "numlib/random.h"
#include "platform/numberformat.h"
#include "platform/resultgrid.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QSpinBox>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

#include <cmath>

using namespace tabletest;

namespace {

// The dialogs that run everything on the main thread are never busy.
bool processingof(const TloessForm &f) { return f.processing(); }
// Overload resolution prefers the exact TloessForm match, and each other form falls back to its
// QWidget base. A further form that works in the background needs its own overload here, or
// waitWhileBusy would return before its results are in.
bool processingof(const QWidget &) { return false; }

// Fixture shared by the three dialogs. PlotDialogTest supplies the form and the table; this layer
// adds the recorded message boxes and a wait that also suits forms that are never busy.
template <class Form> class SmoothingDialog : public plottest::PlotDialogTest<Form> {
protected:
    void SetUp() override
    {
        plottest::PlotDialogTest<Form>::SetUp();
        // Messages pile up in one shared recorder, and the tests compare the whole list, so each
        // test has to start with an empty one.
        testsupport::modal().clear();
    }
    QStringList messages() const { return testsupport::modal().messages(); }
    // Keeps the event loop turning until the form reports that it is idle. After 60 s it gives up
    // and returns false, so a hung task fails the caller's ASSERT_TRUE instead of blocking the
    // run.
    bool waitWhileBusy() const
    {
        const QDeadlineTimer deadline(60000);
        while (processingof(*this->form) && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        // These passes run even for a form that was never busy, and handle events still queued
        // once processing() has turned false.
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
        return !processingof(*this->form);
    }
};

using LoessDialog = SmoothingDialog<TloessForm>;
using SmoothDialog = SmoothingDialog<TsmoothForm>;
using FilterDialog = SmoothingDialog<TfilterForm>;

// R: lowess(1:10, y, f = 0.5, iter = 2, delta = 0).
const std::initializer_list<std::initializer_list<const char *>> loessTable = {
    {"1", "2.1"}, {"2", "3.9"}, {"3", "6.2"}, {"4", "7.8"}, {"5", "12.5"},
    {"6", "11.9"}, {"7", "14.2"}, {"8", "15.8"}, {"9", "18.3"}, {"10", "25.0"}};

} // namespace

TEST_F(LoessDialog, SmoothsAndBootstrapsInTheBackground)
{
    load(data, loessTable);
    // The arguments are left column, top row, right column and bottom row: here columns 1 to 2,
    // rows 1 to 10.
    TloessForm &f = run(1, 1, 2, 10);
    ASSERT_TRUE(waitWhileBusy());
    ASSERT_TRUE(messages().isEmpty()) << messages().join("; ").toStdString();
    EXPECT_EQ(f.smoothEdit->text(), "0.2");
    f.smoothEdit->setText("0.5");
    f.computeButton->click();
    ASSERT_TRUE(waitWhileBusy());
    EXPECT_EQ(f.TMSFMXGrid1->colCount(), 5);
    EXPECT_EQ(f.TMSFMXGrid1->cell(3, 0), "LOESS");
    // Cells are addressed as (column, row) with the headings in row 0, so row 1 is the first
    // point. The R value 2.05177681616111 is cut to its first eight characters, not rounded.
    EXPECT_EQ(f.TMSFMXGrid1->cell(3, 1).left(8), "2.051776");
    EXPECT_EQ(f.TMSFMXGrid1->cell(3, 10).left(8), "24.29195");
    EXPECT_EQ(objects(otype::Polyline).size(), 1u);

    // A text that is no number keeps the factor.
    f.smoothEdit->setText("abc");
    f.computeButton->click();
    ASSERT_TRUE(waitWhileBusy());
    EXPECT_EQ(f.smoothingfactor(), 0.5);

    // The seed must be set before the box is checked, because checking it starts the bootstrap at
    // once.
    setrandomseed(-2);
    f.bootCheck->setChecked(true);
    // These three checks have to come before the wait, as they hold only while the task is
    // running.
    EXPECT_TRUE(f.processing());
    EXPECT_FALSE(f.computeButton->isEnabled());
    EXPECT_FALSE(f.close()) << "no closing while the bootstrap runs";
    ASSERT_TRUE(waitWhileBusy());
    EXPECT_EQ(f.TMSFMXGrid1->colCount(), 7);
    EXPECT_EQ(f.TMSFMXGrid1->cell(6, 0), "97.5 percentile");
    EXPECT_EQ(objects(otype::Polyline).size(), 3u) << "the curve and the band";
    const QString lo = f.TMSFMXGrid1->cell(5, 4);
    setrandomseed(-2);
    f.computeButton->click();
    ASSERT_TRUE(waitWhileBusy());
    EXPECT_EQ(f.TMSFMXGrid1->cell(5, 4), lo) << "the band repeats from the seed";

    f.bootCheck->setChecked(false);
    ASSERT_TRUE(waitWhileBusy());
    EXPECT_EQ(f.TMSFMXGrid1->colCount(), 5);
    EXPECT_EQ(objects(otype::Polyline).size(), 1u);
}

TEST_F(LoessDialog, MissingRowsAreListedEmpty)
{
    // Rows 1, 3 and 5 are complete. Sorted by x they give 1, 3, 5 in the first three grid rows,
    // and the two left over stay blank below them; with the heading that makes 6 rows.
    load(data, {{"3", "30"}, {"", "40"}, {"1", "10"}, {"2", ""}, {"5", "50"}});
    TloessForm &f = run(1, 1, 2, 5);
    ASSERT_TRUE(waitWhileBusy());
    ASSERT_TRUE(messages().isEmpty()) << messages().join("; ").toStdString();
    EXPECT_EQ(f.TMSFMXGrid1->rowCount(), 6);
    EXPECT_EQ(f.TMSFMXGrid1->cell(1, 1), "1");
    EXPECT_EQ(f.TMSFMXGrid1->cell(1, 3), "5");
    EXPECT_EQ(f.TMSFMXGrid1->cell(1, 4), "");
}

TEST_F(LoessDialog, Refusals)
{
    load(data, {{"1", "2", "3"}, {"4", "", "6"}, {"", "8", "9"}});
    run(1, 1, 3, 3);
    EXPECT_EQ(messages(), QStringList{"Two columns must be selected"});
    testsupport::modal().clear();
    // In columns 1 and 2 only the first row has both values, which leaves one pair where two are
    // needed.
    run(1, 1, 2, 3);
    EXPECT_EQ(messages(), QStringList{"At least 2 value pairs must be given"});
    EXPECT_FALSE(form->isVisible());
}

TEST_F(SmoothDialog, SmoothsAtEveryChange)
{
    load(data, {{"2"}, {"4"}, {"9"}, {"1"}, {"?"}, {"7"}, {"3"}, {"8"}});
    TsmoothForm &f = run(1, 1, 1, 8);
    ASSERT_TRUE(messages().isEmpty()) << messages().join("; ").toStdString();
    EXPECT_EQ(f.avnSpin->value(), 3);
    EXPECT_EQ(f.avnSpin->maximum(), 4);
    EXPECT_EQ(f.lambdaEdit->text(), "0.8");
    EXPECT_FALSE(f.alphaSpin->isEnabled());
    EXPECT_FALSE(f.lambdaEdit->isEnabled());
    EXPECT_EQ(f.TMSFMXGrid1->rowCount(), 8);
    // Where a neighbour is absent, the span of 3 uses the values that remain: (2 + 4) / 2 = 3 at
    // the start and (7 + 3) / 2 = 5 just after the "?". This grid has no heading row, so row 0 is
    // the first value.
    EXPECT_EQ(f.TMSFMXGrid1->cell(0, 0), "3");
    EXPECT_EQ(f.TMSFMXGrid1->cell(0, 4), "?");
    EXPECT_EQ(f.TMSFMXGrid1->cell(0, 5), "5");

    f.filtertypeCombo->setCurrentIndex(3); // AR1
    EXPECT_TRUE(f.alphaSpin->isEnabled());
    EXPECT_FALSE(f.avnSpin->isEnabled());
    // With alpha 0 nothing carries over from earlier values, so the third cell shows its own
    // input, 9.
    f.alphaSpin->setValue(0);
    EXPECT_EQ(f.TMSFMXGrid1->cell(0, 2), "9");

    f.filtertypeCombo->setCurrentIndex(6); // non-local means
    EXPECT_TRUE(f.lambdaEdit->isEnabled());
    const QString before = f.TMSFMXGrid1->cell(0, 3);
    for (const char *text : {"x", "0", "-1"}) {
        f.lambdaEdit->setText(text);
        // setText does not emit textEdited, which Qt reserves for typing, so the signal is sent by
        // hand.
        emit f.lambdaEdit->textEdited(text);
    }
    EXPECT_EQ(messages(), QStringList(3, "Illegal value for lambda"));
    EXPECT_EQ(f.TMSFMXGrid1->cell(0, 3), before);
    f.avnSpin->setValue(4); // other controls go on with the last accepted lambda
    EXPECT_EQ(f.avnSpin->value(), 4);
    EXPECT_FALSE(objects(otype::Line).empty());
}

TEST_F(SmoothDialog, ShortSeriesAndRefusals)
{
    load(data, {{"3", "1"}, {"1", "2"}, {"2", "3"}});
    TsmoothForm &f = run(1, 1, 1, 3);
    EXPECT_EQ(f.avnSpin->value(), 1) << "the maximum 1 lowers the minimum";
    // Element 0 is the unused slot of a 1-based array; a span of 1 returns the series unchanged.
    EXPECT_EQ(f.smoothed(), (TarrayD{0, 3, 1, 2}));
    run(1, 1, 2, 3);
    EXPECT_EQ(messages(), QStringList{"One column must be selected"});
    testsupport::modal().clear();
    run(1, 1, 1, 2);
    EXPECT_EQ(messages(), QStringList{"At least 3 values must be given"});
}

TEST_F(FilterDialog, DesignsAtEveryChangeAndAppliesOnRequest)
{
    std::vector<std::vector<const char *>> rows(100, {"5"});
    rows[40] = {""}; // filled by interpolation
    loadSelected(data, rows);
    TfilterForm &f = run(1, 1, 1, 100);
    ASSERT_TRUE(messages().isEmpty()) << messages().join("; ").toStdString();
    EXPECT_EQ(f.tapsSpin->value(), 67);
    EXPECT_EQ(f.design().specN, 2048);
    EXPECT_EQ(f.TMSFMXGrid1->rowCount(), 2049);
    EXPECT_EQ(f.TMSFMXGrid1->cell(1, 0), "Gain");

    // Before "Apply filter" the data plot shows the series itself.
    f.plotCombo->setCurrentIndex(3);
    EXPECT_EQ(f.TMSFMXGrid1->cell(1, 41), "5");
    f.applyButton->click();
    EXPECT_TRUE(messages().isEmpty());
    // The 67 taps reach 33 values to each side, so value 50 draws on 17 to 83, all inside the
    // series. Value 1 has only zeros on one side and falls well below 5.
    EXPECT_NEAR(f.filtered()[50], 5, 0.5);
    EXPECT_LT(f.filtered()[1], 4.0) << "zeros beyond the ends";
    const QString applied = f.TMSFMXGrid1->cell(1, 50);
    f.tapsSpin->setValue(21); // redesigns, but the filtered data stay
    EXPECT_EQ(f.design().h.size(), 21u);
    EXPECT_EQ(f.TMSFMXGrid1->cell(1, 50), applied);

    f.plotCombo->setCurrentIndex(2);
    // One heading row and 21 taps, numbered from 1.
    EXPECT_EQ(f.TMSFMXGrid1->rowCount(), 22);
    EXPECT_EQ(f.TMSFMXGrid1->cell(0, 1), "1");

    f.filtertypeCombo->setCurrentIndex(1); // Highpass: "To" becomes 0.5
    // The corrected edges are written back to the spin boxes, so the user sees the values the
    // design really used.
    EXPECT_DOUBLE_EQ(f.toSpin->value(), 0.5);
    EXPECT_DOUBLE_EQ(f.fromSpin->value(), 0.01);

    // A design that does not converge warns when applied.
    f.filtertypeCombo->setCurrentIndex(0);
    f.tapsSpin->setValue(41);
    f.transSpin->setValue(0.2);
    f.toSpin->setValue(0.31);
    // Guards the next check: without a failed design there would be no warning to expect. Changing
    // the settings has not warned by itself, since the list below holds just one message.
    ASSERT_TRUE(f.design().failed);
    f.applyButton->click();
    EXPECT_EQ(messages(), QStringList{"The filter does not seem optimal - another order suggested"});
}

TEST_F(FilterDialog, LogResponseAndRefusals)
{
    load(data, {{"1", "2"}, {"3", "4"}, {"5", "6"}});
    run(1, 1, 2, 3);
    EXPECT_EQ(messages(), QStringList{"One column must be selected"});
    testsupport::modal().clear();
    run(1, 1, 1, 2);
    EXPECT_EQ(messages(), QStringList{"At least 3 values must be given"});
    testsupport::modal().clear();
    TfilterForm &f = run(1, 1, 1, 3);
    ASSERT_TRUE(messages().isEmpty());
    f.plotCombo->setCurrentIndex(1);
    EXPECT_EQ(f.TMSFMXGrid1->cell(1, 0), "Gain (dB)");
    // hspec is 1-based, so element 1 is the gain at frequency 0, converted to decibels as 20
    // log10.
    const double db = 20 * std::log10(f.design().hspec[1]);
    EXPECT_EQ(f.TMSFMXGrid1->cell(1, 1), numfmt::gen(db, 5, 2));
}
