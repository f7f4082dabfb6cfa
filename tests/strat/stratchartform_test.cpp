// The chart window: taking the selection, adding, removing and moving
// panels, the level range, zoom, and saving through the file prompt.
#include "../table/tabletest.h"
#include "platform/numberformat.h"
#include "strat/stratchartUnit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontComboBox>
#include <QFile>
#include <QImageWriter>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolButton>
#include <gtest/gtest.h>

namespace stratchartform_test {

using namespace tabletest;

namespace {

// Fixture for the chart window: SetUp fills a table of four rows, selects columns 1 to 3 and opens
// the form on them. The tests then work the form's real buttons, combos and edits and compare
// three things that have to agree: the control panels in form.graphs, the model in form.chart, and
// the drawn bitmap. Message boxes and prompts go through testsupport::modal(), which records
// messages and hands out queued answers.
class StratChartForm : public testing::Test {
protected:
    void SetUp() override
    {
        // Two level columns and a value column between them.
        load(data, {{"10", "1", "5"}, {"20", "2", "50"}, {"30", "3", "15"}, {"40", "4", "25"}});
        for (int c = 1; c <= 3; ++c)
            data.MainGrid.setCell(col(c), 2, QStringLiteral("c%1").arg(c));
        // The arguments are left column, top row, right column, bottom row, so all three columns
        // with their four rows are taken.
        selectCells(data, 1, 1, 3, 4);
        form.execute();
    }

    // Needs a current selection: without one the click adds nothing, and back() on an empty vector
    // is undefined. A test of that case clicks the button itself.
    Tspanel *add()
    {
        form.addgraphButton->click();
        return form.graphs.back();
    }
    // Gives name@x for the control panels from left to right, so one comparison covers both their
    // numbering and their placing.
    QStringList names() const
    {
        QStringList out;
        for (const Tspanel *p : form.graphs)
            out << p->objectName() + QLatin1Char('@') + QString::number(p->x());
        return out;
    }
    // Bottom level first, then top, as the edits show them: "10 40" for the fixture's first
    // column.
    QString levels() const { return form.bottomlevelEdit->text() + QLatin1Char(' ') + form.toplevelEdit->text(); }

    TmainData data;
    // Declared after data so that it is destroyed first, while the table still exists.
    TstratchartForm form;
};

} // namespace

TEST_F(StratChartForm, TakesTheSelectionAndShowsTheChart)
{
    EXPECT_TRUE(form.isVisible());
    ASSERT_TRUE(form.columns);
    EXPECT_EQ(form.columns->columnlist.size(), 3u);
    // With no panel the chart is just its margins, 50 on the left and 10 on the right.
    EXPECT_EQ(form.bitmap.size(), QSize(60, 375));
    EXPECT_EQ(form.FontNamePicker1->currentText(), "Segoe UI") << "kept where the system lacks it";

    // Nothing selected: the table's message, and no selection afterwards.
    form.hide();
    selectCells(data, 8, 8, 8, 8);
    form.execute();
    EXPECT_EQ(testsupport::modal().messages(), QStringList{"No data columns selected"});
    EXPECT_FALSE(form.columns);
    EXPECT_FALSE(form.isVisible());
    form.addgraphButton->click();
    EXPECT_TRUE(form.graphs.empty()) << "no panel without a selection";

    // Only a group column: no data.
    data.MainGrid.setCell(col(1), 1, QStringLiteral("Group"));
    selectCells(data, 1, 1, 1, 4);
    form.execute();
    // The recorded messages add up over the test, hence last() here where the first check could
    // compare the whole list.
    EXPECT_EQ(testsupport::modal().messages().last(), "No data selected");
    EXPECT_FALSE(form.columns);
}

TEST_F(StratChartForm, TheFirstPanelSetsTheLevelRangeAndLaterOnesWidenIt)
{
    Tspanel *first = add();
    EXPECT_EQ(first->objectName(), "Tspanel1");
    EXPECT_EQ(levels(), "10 40");
    EXPECT_EQ(form.bitmap.size(), QSize(160, 375));
    // A reset shows the data's value range in the x edits.
    first->typecombo->setCurrentIndex(1);
    // A new panel starts with the first column as its data, so the x range is that of the levels,
    // 10 to 40.
    EXPECT_EQ(first->xstartEdit->text(), "10");
    EXPECT_EQ(first->xendEdit->text(), "40");

    // Narrower than the data's 10 to 40, so that adding a panel has something to widen.
    form.bottomlevelEdit->setText(QStringLiteral("15"));
    form.toplevelEdit->setText(QStringLiteral("35"));
    EXPECT_EQ(form.chart.bottomlevel, 15);
    EXPECT_EQ(form.chart.toplevel, 35);
    Tspanel *second = add();
    EXPECT_EQ(levels(), "10 40") << "widened to the new panel's levels";
    // Index 2 is the third column, with 5, 50, 15 and 25. Together with the first panel's 10 to 40
    // the range becomes 5 to 50.
    second->depthCombo->setCurrentIndex(2);
    EXPECT_EQ(levels(), "5 50") << "a new level column brackets all panels' levels";

    // Depths run the other way.
    form.depthCheck->setChecked(true);
    EXPECT_EQ(levels(), "50 5");
}

// Ages in years beyond the range of whole 32-bit numbers: the levels and a
// curve's values are bracketed from the data themselves.
TEST_F(StratChartForm, LevelsAndValuesInTheBillions)
{
    // The levels exceed 2147483647, and the largest is in the third row, so neither a 32-bit
    // integer nor the first and last rows would give the right ends.
    load(data, {{"3.2e9", "1", "6e9"}, {"3.5e9", "2", "9e9"}, {"4.1e9", "3", "7e9"}, {"3.9e9", "4", "8e9"}});
    selectCells(data, 1, 1, 3, 4);
    form.execute();
    Tspanel *first = add();
    EXPECT_EQ(form.chart.bottomlevel, 3.2e9);
    EXPECT_EQ(form.chart.toplevel, 4.1e9);
    first->typecombo->setCurrentIndex(1);
    // Compared as numbers, because the notation the edit uses for such values doesn't matter here.
    EXPECT_EQ(first->xstartEdit->text().toDouble(), 3.2e9);
    EXPECT_EQ(first->xendEdit->text().toDouble(), 4.1e9);
}

TEST_F(StratChartForm, SwitchingTheLevelModeWithoutPanels)
{
    form.depthCheck->setChecked(true);
    // With no levels to bracket, the two ends stand the wrong way round for their mode: in depth
    // mode the bottom is normally the larger number, and here it is the smaller.
    EXPECT_EQ(levels(), "-2147483647 2147483647");
    form.depthCheck->setChecked(false);
    EXPECT_EQ(levels(), "2147483647 -2147483647");
}

// A stacked panel names the levels it leaves out, those whose values mix
// signs, when its columns or kind change; a spindle panel the levels whose
// negative counts get no bar (by hand: rows 1 and 3 hold -5 and -3), which
// it dropped without a word.
TEST_F(StratChartForm, StackedPanelsNameTheLevelsTheyLeaveOut)
{
    // Row 1 holds 5, -5 and 1, which add up to 1, so the 5 alone would be 500 percent. Rows 2 and
    // 4 have no negative value.
    load(data, {{"10", "5", "-5", "1"}, {"20", "1", "1", "2"}, {"30", "3", "-3", "0"}, {"40", "2", "1", "1"}});
    selectCells(data, 1, 1, 4, 4);
    form.execute();
    Tspanel *p = add();
    // The start column has to be chosen before the end column, since choosing the start sets the
    // end to the same column.
    p->dataCombo->setCurrentIndex(1);
    p->data2combo->setCurrentIndex(3);
    EXPECT_TRUE(testsupport::modal().messages().isEmpty()) << "a line panel draws the values as they are";
    p->typecombo->setCurrentIndex(static_cast<int>(PanelKind::Stacked));
    EXPECT_EQ(testsupport::modal().messages(),
              QStringList{"Left out of stacked panel 1: 2 rows mixing positive and negative values, so that their "
                          "percentages lie outside 0 to 100: 1, 3"});
    testsupport::modal().clear();
    p->typecombo->setCurrentIndex(static_cast<int>(PanelKind::Spindle));
    EXPECT_EQ(testsupport::modal().messages(),
              QStringList{"Left out of spindle panel 1: negative counts in 2 rows (1, 3): a spindle shows counts of 0 "
                          "or more only"});
}

TEST_F(StratChartForm, DataStartMakesAOneColumnPanel)
{
    Tspanel *p = add();
    p->data2combo->setCurrentIndex(2);
    p->dataCombo->setCurrentIndex(1);
    // The end column follows the start back from 2 to 1, leaving c2 alone with its values 1 to 4.
    EXPECT_EQ(p->data2combo->currentIndex(), 1);
    EXPECT_EQ(p->xstartEdit->text(), "1");
    EXPECT_EQ(p->xendEdit->text(), "4");
    p->data2combo->setCurrentIndex(2);
    EXPECT_EQ(p->xendEdit->text(), "50") << "the panel now spans two columns";
}

TEST_F(StratChartForm, DeletingRenumbersAndNarrows)
{
    Tspanel *a = add(), *b = add(), *c = add();
    b->widthEdit->setText(QStringLiteral("150"));
    c->widthEdit->setText(QStringLiteral("80"));
    // Margins 60 plus graph widths 100, 150 and 80. Deleting the middle panel takes off its 150
    // and leaves 240.
    EXPECT_EQ(form.chart.chartwidth(), 390);
    b->deletebutton->click();
    // A control panel's place depends on its slot, not on its graph width, so the second one is at
    // 301 whatever the widths are.
    EXPECT_EQ(names(), (QStringList{"Tspanel1@0", "Tspanel2@301"}));
    EXPECT_EQ(form.graphs[1], c);
    // index() counts from 0, the object names from 1.
    EXPECT_EQ(c->index(), 1);
    EXPECT_EQ(form.chart.chartwidth(), 240);
    EXPECT_EQ(form.bitmap.width(), 240);
    // Reads b after its deletion, so the form must hide the panel during the click and not destroy
    // it there.
    EXPECT_FALSE(b->isVisible());
    a->deletebutton->click();
    c->deletebutton->click();
    EXPECT_TRUE(form.graphs.empty());
    EXPECT_EQ(form.bitmap.width(), 60);
}

TEST_F(StratChartForm, MovingPanelsLeftAndRight)
{
    Tspanel *a = add(), *b = add();
    a->widthEdit->setText(QStringLiteral("200"));
    a->titleEdit->setText(QStringLiteral("A"));
    b->titleEdit->setText(QStringLiteral("B"));
    a->leftbutton->click(); // the first panel has no left neighbour
    b->rightbutton->click();
    EXPECT_EQ(form.graphs, (std::vector<Tspanel *>{a, b}));
    a->rightbutton->click();
    EXPECT_EQ(form.graphs, (std::vector<Tspanel *>{b, a}));
    EXPECT_EQ(names(), (QStringList{"Tspanel1@0", "Tspanel2@301"}));
    // Names belong to places: the panel created second is now called Tspanel1.
    EXPECT_EQ(b->objectName(), "Tspanel1");
    EXPECT_EQ(form.chart.panels[0].title, "B");
    EXPECT_EQ(form.chart.panels[1].graphwidth, 200) << "the model moves with its controls";
    a->leftbutton->click();
    EXPECT_EQ(form.graphs, (std::vector<Tspanel *>{a, b}));
}

TEST_F(StratChartForm, SizesTakeWholeNumbersInTheirRanges)
{
    Tspanel *p = add();
    // Too small, too large, no number and empty. A rejected text keeps the previous height, so a
    // single wrongly accepted one would still show in the check after the loop.
    for (const char *text : {"50", "20000", "x", ""})
        form.heightEdit->setText(QLatin1String(text));
    EXPECT_EQ(form.chart.chartheight, 375);
    form.heightEdit->setText(QStringLiteral("500"));
    EXPECT_EQ(form.bitmap.height(), 500);
    for (const char *text : {"20", "4000", "1.5"})
        p->widthEdit->setText(QLatin1String(text));
    EXPECT_EQ(form.chart.panels[0].graphwidth, 100);
    p->widthEdit->setText(QStringLiteral("30"));
    // Margins 60 plus the accepted width 30.
    EXPECT_EQ(form.bitmap.width(), 90);
}

TEST_F(StratChartForm, ZoomStopsAtItsLimits)
{
    int clicks = 0;
    // The bound of 40 ends the loop if zooming gets stuck. The 17th click reaches 44.4, still
    // within 50, so one more is allowed and the scale ends above 50.
    for (; clicks < 40 && form.chartscale <= 50; ++clicks)
        form.zoominButton->click();
    EXPECT_EQ(clicks, 18); // 1.25^18 = 55.5
    const double largest = form.chartscale;
    form.zoominButton->click();
    EXPECT_EQ(form.chartscale, largest);
    EXPECT_EQ(form.PaintBox1->width(), qRound(60 * largest));

    form.chartscale = 1;
    for (clicks = 0; clicks < 40 && form.chartscale >= 0.02; ++clicks)
        form.zoomoutButton->click();
    // Dividing by 1.25 gives 0.0225 after 17 clicks and 0.018 after 18, the first value below
    // 0.02.
    EXPECT_EQ(clicks, 18);
    const double smallest = form.chartscale;
    form.zoomoutButton->click();
    EXPECT_EQ(form.chartscale, smallest);
}

TEST_F(StratChartForm, XEditsThatHoldNoNumberKeepTheRange)
{
    Tspanel *p = add();
    p->typecombo->setCurrentIndex(0);
    p->dataCombo->setCurrentIndex(1);
    p->xendEdit->setText(QStringLiteral("8"));
    EXPECT_EQ(form.chart.panels[0].xend, 8);
    p->xendEdit->setText(QStringLiteral("eight"));
    // Changing the title redraws the chart while the edit still holds "eight"; the redraw has to
    // keep the 8.
    p->titleEdit->setText(QStringLiteral("redrawn"));
    EXPECT_EQ(form.chart.panels[0].xend, 8);
    p->xstartEdit->setText(QStringLiteral("0,5")); // read with either separator
    EXPECT_EQ(form.chart.panels[0].xstart, 0.5);
}

TEST_F(StratChartForm, WithACommaAsSeparatorTheEditsStillRead)
{
    // The x edits are written with a point and read with either separator;
    // the level edits take the locale's separator.
    numfmt::SeparatorGuard comma(',');
    Tspanel *p = add();
    form.bottomlevelEdit->setText(QStringLiteral("12,5"));
    EXPECT_EQ(form.chart.bottomlevel, 12.5);
    p->dataCombo->setCurrentIndex(1);
    p->xendEdit->setText(QStringLiteral("4.5"));
    EXPECT_EQ(form.chart.panels[0].xend, 4.5);
    p->xendEdit->setText(QStringLiteral("5,5"));
    EXPECT_EQ(form.chart.panels[0].xend, 5.5);
    // Replaces the 1 in the first data row, so the column's smallest value becomes 0.25. The
    // second execute() keeps the panel and brings its x range up to date.
    data.MainGrid.setCell(col(2), row(1), QStringLiteral("0.25"));
    form.execute();
    EXPECT_EQ(p->xstartEdit->text(), "0.25");
}

TEST_F(StratChartForm, PanelsBeyondANewSelectionAreReported)
{
    Tspanel *p = add();
    p->dataCombo->setCurrentIndex(2);
    // a stacked panel is looked at for levels to leave out: beyond the
    // selection it has none
    p->typecombo->setCurrentIndex(static_cast<int>(PanelKind::Stacked));
    // Drops whatever the steps so far reported, so that the next check sees just the messages of
    // execute().
    testsupport::modal().clear();
    selectCells(data, 1, 1, 1, 4);
    form.execute();
    EXPECT_EQ(testsupport::modal().messages(), QStringList{"Mismatch between data selection and chart setup"});
    EXPECT_EQ(p->dataCombo->count(), 3) << "the panel keeps its lists";
}

TEST_F(StratChartForm, SaveAsTakesTheFormatsExtension)
{
    add();
    QTemporaryDir dir;
    // For each save: the entry of the format box, the name typed at the prompt, the file expected
    // on disk, and the bytes it starts with. "II*" stops short of the TIFF header's zero byte,
    // which would end the C string.
    const struct {
        const char *format, *answer, *written, *magic;
    } saves[] = {{"PDF", "chart", "chart.pdf", "%PDF-1.4"},
                 {"SVG", "chart", "chart.svg", "<?xml"},
                 {"PNG", "picture.svg", "picture.png", "\x89PNG"}, // the format box decides
                 {"GIF", "zones.gif", "zones.gif", "GIF8"},         // never doubled
                 {"TIF", "other", "other.tif", "II*"},
                 {"GIF", "chart", "chart.gif", "GIF8"}};
    for (const auto &s : saves) {
        SCOPED_TRACE(s.format);
        // TIFF writing comes from an optional Qt plugin, so the case is skipped where that is
        // absent.
        if (QLatin1String(s.format) == QLatin1String("TIF") && !QImageWriter::supportedImageFormats().contains("tiff"))
            continue;
        form.ComboBox1->setCurrentText(QLatin1String(s.format));
        // The answer must be queued before the click, which opens the prompt and takes it.
        testsupport::modal().push(dir.filePath(QLatin1String(s.answer)));
        form.expImageButton->click();
        QFile file(dir.filePath(QLatin1String(s.written)));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_TRUE(file.readAll().startsWith(s.magic));
    }
    // An existing file is replaced only when the user agrees.
    form.ComboBox1->setCurrentText(QStringLiteral("SVG"));
    // Answers are taken in the order queued: the file name for the prompt, then No to the question
    // about replacing.
    testsupport::modal().push(dir.filePath(QStringLiteral("chart.svg")));
    testsupport::modal().push(platform::Button::No);
    // Empties the chart.svg saved by the loop, so that any write despite the No would show as a
    // size above 0.
    QFile(dir.filePath(QStringLiteral("chart.svg"))).resize(0);
    form.expImageButton->click();
    EXPECT_EQ(QFile(dir.filePath(QStringLiteral("chart.svg"))).size(), 0);
    EXPECT_TRUE(testsupport::modal().messages().last().startsWith("chart.svg already exists"));

}

} // namespace stratchartform_test
