// The "Individual rarefaction", "Sample rarefaction" and "Quadrat richness"
// windows on a table: their refusals, the grid layouts of the option
// combinations, the curves, limits and labels they draw.
#include "../linear/modeldialogtest.h"
#include "diversity/betadivUnit.h"
#include "diversity/diversityUnit.h"
#include "diversity/divttestUnit.h"
#include "diversity/quadratUnit.h"
#include "diversity/rarefactUnit.h"
#include "diversity/samprarefactUnit.h"
#include "diversity/sheUnit.h"
#include "platform/resultview.h"

#include <QCheckBox>
#include <QComboBox>
#include <QProgressBar>
#include <functional>
#include <memory>

namespace rarefactiondialogs_test {

using namespace tabletest;

namespace {

using SamprarefactDialog = ModelDialog<TsamprarefactForm>;

// A: 32 individuals with a zero and an empty cell; B: 12.
void putsamples(TmainData &data)
{
    putColumn(data, 1, 1, {"1", "1", "2", "3", "8", "0", "5", "12"});
    putColumn(data, 2, 1, {"3", "", "2", "1", "4", "0", "1", "1"});
}

} // namespace

class RarefactDialog : public ModelDialog<TrarefactForm> {
protected:
    // Columns c1..c2 of rows 1 to 8, once the computation is done.
    TrarefactForm &runrarefact(int c1, int c2)
    {
        TrarefactForm &f = run(c1, 1, c2, 8);
        EXPECT_TRUE(waitWhileBusy(f));
        return f;
    }
};

TEST_F(RarefactDialog, GridLayoutsFollowTheOptions)
{
    putsamples(data);
    TrarefactForm &f = runrarefact(1, 2);
    ASSERT_TRUE(f.isVisible() && f.computed());
    EXPECT_FALSE(f.AniIndicator1->isVisible());
    ASSERT_EQ(numbers()->columnCount(), 5);
    ASSERT_EQ(numbers()->rowCount(), 33);
    EXPECT_EQ(numbers(0, 0), "Samp size");
    EXPECT_EQ(numbers(0, 1), "A");
    EXPECT_EQ(numbers(0, 2), "Std.err 1s");
    EXPECT_EQ(numbers(32, 0), "32");
    // vegan's rarefy(x, 5, se = TRUE): 3.32617, 0.789995
    EXPECT_EQ(numbers(5, 1), "3.32617");
    EXPECT_EQ(numbers(5, 2), "0.789995");
    EXPECT_EQ(numbers(12, 3), "6");
    EXPECT_EQ(numbers(13, 3), "");
    f.gridCombo->setCurrentText("Two-sigma");
    EXPECT_EQ(numbers(0, 2), "Std.err 2s");
    EXPECT_EQ(numbers(5, 2), "1.57999");
    f.confCombo->setCurrentText("Unconditional");
    EXPECT_EQ(numbers(5, 2), "1.67145"); // twice 0.835727, by hand
    f.gridCombo->setCurrentText("None");
    EXPECT_EQ(numbers()->columnCount(), 3);
    f.gridCombo->setCurrentText("One-sigma");
    f.confCombo->setCurrentText("None");
    EXPECT_EQ(numbers()->columnCount(), 3);

    // Another index turns both error choices to "None" and disables them;
    // richness enables them again, left at "None".
    f.confCombo->setCurrentText("Conditional");
    f.indexCombo->setCurrentText("Simpson 1/D");
    EXPECT_EQ(f.confCombo->currentText(), "None");
    EXPECT_EQ(f.gridCombo->currentText(), "None");
    EXPECT_FALSE(f.confCombo->isEnabled() || f.gridCombo->isEnabled());
    EXPECT_EQ(numbers(5, 1), "2.67241"); // 1 / sum of dhyper (k/n)^2
    f.indexCombo->setCurrentText("Shannon H");
    EXPECT_EQ(numbers(1, 1), "0");
    f.indexCombo->setCurrentText("Richness S");
    EXPECT_TRUE(f.confCombo->isEnabled() && f.gridCombo->isEnabled());
    EXPECT_EQ(f.confCombo->currentText(), "None");
    EXPECT_TRUE(messages().isEmpty());
}

TEST_F(RarefactDialog, CurvesLimitsAndLabels)
{
    putsamples(data);
    TrarefactForm &f = runrarefact(1, 2);
    EXPECT_EQ(graph()->xlabeltext, "Specimens");
    EXPECT_EQ(graph()->ylabeltext, "Taxa S (95% confidence)");
    ASSERT_EQ(objects(otype::Polyline).size(), 6u);
    EXPECT_EQ(objects(otype::Polyline)[0]->pointlistx->size(), 32u);
    EXPECT_EQ(objects(otype::Polyline)[3]->pointlistx->size(), 12u);
    EXPECT_NE(objects(otype::Polyline)[0]->Color, objects(otype::Polyline)[3]->Color);
    ASSERT_EQ(objects(otype::Txt).size(), 2u);
    expectfinite();

    f.sampleCombo->setCurrentText("B");
    EXPECT_EQ(graph()->title, "B");
    ASSERT_EQ(objects(otype::Polyline).size(), 3u);
    EXPECT_EQ(objects(otype::Polyline)[0]->Color, 0xFFFF0000u);
    EXPECT_EQ(objects(otype::Polyline)[1]->Color, 0xFF0000FFu);
    EXPECT_TRUE(objects(otype::Txt).empty());

    f.oneNCheck->setChecked(true);
    EXPECT_FALSE(f.sampleCombo->isEnabled());
    EXPECT_EQ(graph()->title, "Rarefaction to N=12");
    EXPECT_EQ(graph()->xlabelstringlist, (QStringList{"A", "B"}));
    EXPECT_EQ(objects(otype::Vertbarline).size(), 1u); // B has no error at N = 12
    f.confCombo->setCurrentText("None");
    EXPECT_TRUE(objects(otype::Vertbarline).empty());
    EXPECT_EQ(graph()->ylabeltext, "Taxa S");
}

// One sample: no choice of the smallest N, one red curve with blue limits
// and no label. A sample without individuals has no steps: N=0, no label.
TEST_F(RarefactDialog, OneSampleAndASampleWithoutSteps)
{
    putsamples(data);
    putColumn(data, 3, 1, {"0", "0", "0"});
    TrarefactForm &f = runrarefact(2, 2);
    EXPECT_FALSE(f.oneNCheck->isEnabled());
    ASSERT_EQ(objects(otype::Polyline).size(), 3u);
    EXPECT_EQ(objects(otype::Polyline)[0]->Color, 0xFFFF0000u);
    EXPECT_TRUE(objects(otype::Txt).empty());
    runrarefact(2, 3);
    EXPECT_TRUE(f.oneNCheck->isEnabled());
    EXPECT_EQ(objects(otype::Txt).size(), 1u);
    EXPECT_EQ(numbers(1, 3), "");
    f.oneNCheck->setChecked(true);
    EXPECT_EQ(graph()->title, "Rarefaction to N=0");
    expectfinite();
}

// Step by one runs again; refusals keep the data and results shown.
TEST_F(RarefactDialog, StepByOneAndRefusals)
{
    putColumn(data, 1, 1, {"1500", "3", "0", "7"});
    putColumn(data, 2, 1, {"1", "-2", "4", "1"});
    TrarefactForm &f = run(1, 1, 1, 4);
    ASSERT_TRUE(waitWhileBusy(f));
    ASSERT_EQ(numbers()->rowCount(), 152);
    EXPECT_EQ(numbers(151, 0), "1501");
    f.CheckBox1->setChecked(true);
    ASSERT_TRUE(waitWhileBusy(f));
    EXPECT_EQ(numbers()->rowCount(), 1511);
    run(1, 1, 2, 4);
    run(1, 1, 1, 2);
    EXPECT_EQ(numbers()->rowCount(), 1511);
    EXPECT_EQ(numbers(0, 1), "A");
    EXPECT_EQ(messages(), (QStringList{"Negative counts are not allowed (-2 in row 2, column B)",
                                       "More than two rows must be given"}));
}

TEST_F(SamprarefactDialog, CurveLimitsAndGrid)
{
    putColumn(data, 1, 1, {"1", "2", "0", "1", "0", "0", "3"});
    putColumn(data, 2, 1, {"0", "2", "0", "1", "4", "0", "0"});
    putColumn(data, 3, 1, {"3", "0", "0", "1", "0", "0", "2"});
    putColumn(data, 4, 1, {"0", "1", "5", "1", "0", "0", "0"});
    putColumn(data, 5, 1, {"0", "1", "", "1", "0", "0", "0"});
    TsamprarefactForm &f = run(1, 1, 4, 7);
    ASSERT_TRUE(f.isVisible());
    EXPECT_EQ(f.windowTitle(), "Sample rarefaction");
    // specaccum(t(m), method = "exact")$richness and sigma by hand.
    const QStringList taus{"3.25", "4.6667", "5.5", "6"}, sigmas{"0.7891", "0.81397", "0.8022", "0.8165"};
    ASSERT_EQ(numbers()->columnCount(), 3);
    EXPECT_EQ(numbers(0, 2), "Std.err 1s");
    for (int h = 1; h <= 4; ++h) {
        EXPECT_EQ(numbers(h, 0), QString::number(h));
        EXPECT_EQ(numbers(h, 1), taus[h - 1]);
        EXPECT_EQ(numbers(h, 2), sigmas[h - 1]);
    }
    EXPECT_EQ(graph()->ylabeltext, "Taxa (95% confidence)");
    EXPECT_EQ(graph()->xlabeltext, "Samples");
    EXPECT_EQ(objects(otype::Polyline).size(), 3u);
    f.confCheck->setChecked(false);
    EXPECT_EQ(objects(otype::Polyline).size(), 1u);
    EXPECT_EQ(graph()->ylabeltext, "Taxa");
    EXPECT_EQ(numbers()->columnCount(), 3);
    f.gridCombo->setCurrentText("Two-sigma");
    EXPECT_EQ(numbers(0, 2), "Std.err 2s");
    EXPECT_EQ(numbers(4, 2), "1.633");
    f.gridCombo->setCurrentText("None");
    EXPECT_EQ(numbers()->columnCount(), 2);

    // A refused selection, a single column or a missing cell (no absence,
    // an unknown), keeps the curve of the one before.
    run(1, 1, 1, 7);
    run(4, 1, 5, 7);
    EXPECT_EQ(numbers(2, 1), "4.6667");
    EXPECT_EQ(messages(), (QStringList{"Need at least two rows (taxa) and two columns (samples)",
                                       "Missing values not supported in this analysis"}));
}

TEST(QuadratDialog, TextAndRefusal)
{
    TmainData data;
    putColumn(data, 1, 1, {"1", "2", "0", "1"});
    putColumn(data, 2, 1, {"0", "2", "4", "1"});
    testsupport::modal().clear();
    TquadratForm f;
    selectCells(data, 1, 1, 1, 4);
    f.execute();
    EXPECT_FALSE(f.isVisible());
    selectCells(data, 1, 1, 2, 4);
    f.execute();
    EXPECT_TRUE(f.isVisible());
    EXPECT_EQ(f.windowTitle(), "Quadrat richness");
    EXPECT_TRUE(f.resultText->markup().contains("<b>Observed S:</b><ind x=\"100\">4<br>"));
    EXPECT_EQ(testsupport::modal().messages(), QStringList{"At least two columns (samples) required"});
}

template <class Form> std::unique_ptr<QWidget> opened()
{
    auto f = std::make_unique<Form>();
    f->execute();
    return f;
}

// No count, abundance or presence is negative: the windows that read
// presences from counts refuse -3 rather than take it for an absence, and
// every window of counts names the cell and opens no result.
TEST(CountWindows, NegativeCountsAreRefused)
{
    TmainData data;
    putColumn(data, 1, 1, {"1", "2", "0", "1"});
    putColumn(data, 2, 1, {"0", "-3", "4", "1"});
    selectCells(data, 1, 1, 2, 4);
    const std::pair<const char *, std::function<std::unique_ptr<QWidget>()>> windows[] = {
        {"beta diversity", opened<TbetadivForm>},
        {"sample rarefaction", opened<TsamprarefactForm>},
        {"quadrat richness", opened<TquadratForm>},
        {"individual rarefaction", opened<TrarefactForm>},
        {"diversity indices", opened<TdiversityForm>},
        {"SHE analysis", opened<TsheForm>},
        {"diversity t test", opened<TdivttestForm>},
    };
    for (const auto &[name, open] : windows) {
        SCOPED_TRACE(name);
        testsupport::modal().clear();
        const std::unique_ptr<QWidget> f = open();
        EXPECT_EQ(testsupport::modal().messages(), QStringList{"Negative counts are not allowed (-3 in row 2, column B)"});
        EXPECT_FALSE(f->isVisible());
    }
}

} // namespace rarefactiondialogs_test
