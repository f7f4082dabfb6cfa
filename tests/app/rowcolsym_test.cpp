/*
 * Checks how the colours and symbols of rows are edited by group. groupStyles condenses the
 * selected rows into one style per group, the styles are changed by hand or by autoColors and
 * autoSymbols, and applyGroupStyles writes them back to the rows of the same array. The dialog
 * tests follow this path through the window's grid, where each edit must reach the table at once.
 * The styles live as text in the main table, colour in grid column 1 and symbol in grid column 2.
 */
#include "app/rowcolsymUnit.h"
#include "../table/tabletest.h"

#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>

namespace rowcolsym_test {

using namespace tabletest;

namespace {

// Column 1 is the grid's own column here, not data column A, so it does not go through col().
QString colour(const TmainData &d, int r) { return d.MainGrid.cell(1, row(r)); }
QString symbol(const TmainData &d, int r) { return d.MainGrid.cell(2, row(r)); }

void setRow(TmainData &d, int r, const char *colourText, const char *symbolText)
{
    d.MainGrid.setCell(1, row(r), QString::fromUtf8(colourText));
    d.MainGrid.setCell(2, row(r), QString::fromUtf8(symbolText));
}

// Groups a, b, ?, a, b in column 1 (type "Group"), values in column 2.
class RowStyleGroups : public testing::Test {
protected:
    void SetUp() override
    {
        load(d, {{"a", "1"}, {"b", "2"}, {"?", "3"}, {"a", "4"}, {"b", "5"}});
        d.MainGrid.setCell(col(1), 1, QStringLiteral("Group"));
        // The rows of group a share their colour but not their symbol, those of group b share
        // both, and row 3 has no group. The tests below depend on this mix.
        setRow(d, 1, "Red", "Star");
        setRow(d, 4, "Red", "Square");
        setRow(d, 2, "Blue", "Plus");
        setRow(d, 5, "Blue", "Plus");
        setRow(d, 3, "Green", "O");
        saveAsLoaded(d);
        selectCells(d, 1, 1, 2, 5);
    }
    // Reads the selection made in SetUp. A failed read is recorded, but the function still
    // returns, since ASSERT cannot be used where a value is returned.
    TmyarrayP selection()
    {
        TmyarrayP arr;
        EXPECT_TRUE(d.getarray(arr, true));
        return arr;
    }
    TmainData d;
};

} // namespace

TEST_F(RowStyleGroups, GroupsShowWhatTheirRowsShare)
{
    const auto styles = groupStyles(*selection());
    // The row whose group is missing adds no entry of its own.
    ASSERT_EQ(styles.size(), 2u);
    EXPECT_EQ(styles[0].name, "a");
    // Colours are written as alpha, red, green, blue, so this is opaque red.
    EXPECT_EQ(styles[0].color, 0xFFFF0000u);
    EXPECT_EQ(styles[0].symbol, "Dot"); // Star and Square differ
    EXPECT_EQ(styles[1].name, "b");
    EXPECT_EQ(styles[1].color, 0xFF0000FFu);
    EXPECT_EQ(styles[1].symbol, "Plus");
}

TEST_F(RowStyleGroups, ChoicesGoToTheRowsOfTheirGroupsAsOneStep)
{
    const TmyarrayP arr = selection();
    auto styles = groupStyles(*arr);
    styles[0].color = colors::White;
    styles[1].symbol = QStringLiteral("Image 2");
    styles[1].color = 0x80123456u;
    UndoCheck check(d);
    applyGroupStyles(d, *arr, styles);
    EXPECT_EQ(colour(d, 1), "White");
    // A style is written back whole. Only the colour of group a was changed, but its symbol had
    // already fallen back to Dot because Star and Square differ, so both rows lose their own
    // symbol.
    EXPECT_EQ(symbol(d, 1), "Dot");
    EXPECT_EQ(colour(d, 4), "White");
    // A colour without a name is stored as # and its eight hex digits, alpha first.
    EXPECT_EQ(colour(d, 2), "#80123456");
    EXPECT_EQ(symbol(d, 5), "Image 2");
    EXPECT_EQ(colour(d, 3), "Green"); // group "?" keeps its row as it was
    EXPECT_EQ(symbol(d, 3), "O");
    check.verify(Redo::DataCells);
}

TEST(RowColSym, WithoutGroupColumnOneGroupAllTakesEveryRow)
{
    TmainData d;
    load(d, {{"1"}, {"2"}});
    setRow(d, 2, "Red", "Dot");
    selectCells(d, 1, 1, 1, 2);
    TmyarrayP arr;
    ASSERT_TRUE(d.getarray(arr, true));
    auto styles = groupStyles(*arr);
    ASSERT_EQ(styles.size(), 1u);
    EXPECT_EQ(styles[0].name, "All");
    EXPECT_EQ(styles[0].color, colors::Black); // Black and Red differ
    EXPECT_EQ(styles[0].symbol, "Dot");
    styles[0].color = 0xFF008000u;
    applyGroupStyles(d, *arr, styles);
    EXPECT_EQ(colour(d, 1), "Green");
    EXPECT_EQ(colour(d, 2), "Green");
    // Row 3 lies outside the selection, so it is not touched even though the group is called All.
    EXPECT_EQ(colour(d, 3), "Black");
}

TEST(RowColSym, AutoSymbolsRepeatTheSixteenDrawnOnes)
{
    // Twenty groups run past the sixteen symbols: index 16 is Dot again and index 19 is X.
    std::vector<GroupStyle> styles(20);
    autoSymbols(styles);
    const QStringList expected = {"Dot", "Plus", "Square", "X", "Triangle", "O", "Diamond", "Dash", "Bar",
                                  "Fill square", "Star", "Oval", "Fill triang", "Inv. triang", "Fill inv. tri",
                                  "Fill diamond", "Dot", "Plus", "Square", "X"};
    for (int k = 0; k < 20; ++k)
        EXPECT_EQ(styles[k].symbol, expected[k]) << k;
}

TEST(RowColSym, AutoColorsGraysDescend)
{
    std::vector<GroupStyle> styles(4);
    // Scheme 3 is the grey one, as is index 3 of schemeCombo in the dialog. For j = 1, 150 / 4 =
    // 37.5 is cut to 37, giving 163 (A3); rounding would give 162.
    autoColors(styles, 3);
    // Grey levels 200 - trunc(150 j / 4): 200, 163, 125, 88.
    const TAlphaColor expected[] = {0xFFC8C8C8u, 0xFFA3A3A3u, 0xFF7D7D7Du, 0xFF585858u};
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(styles[k].color, expected[k]) << k;
}

TEST_F(RowStyleGroups, DialogWritesEachEditAtOnce)
{
    auto *form = findorcreateform<TrowcolsymForm>(nullptr);
    form->execute();
    ASSERT_TRUE(form->isVisible());
    auto *grid = form->findChild<QTableWidget *>(QStringLiteral("symGrid"));
    ASSERT_EQ(grid->rowCount(), 2);
    EXPECT_EQ(grid->item(0, 0)->text(), "a");
    EXPECT_EQ(grid->item(0, 1)->text(), "Red");
    EXPECT_EQ(grid->item(0, 1)->background().color(), QColor(Qt::red));
    EXPECT_EQ(grid->item(0, 2)->text(), "Dot");
    EXPECT_EQ(grid->item(1, 2)->text(), "Plus");

    grid->item(0, 1)->setText(QStringLiteral("navy")); // as the colour editor leaves it
    // The name is recognised in lower case and put back in its standard spelling, in the grid as
    // well as in both rows of group a.
    EXPECT_EQ(grid->item(0, 1)->text(), "Navy");
    EXPECT_EQ(colour(d, 1), "Navy");
    EXPECT_EQ(colour(d, 4), "Navy");
    EXPECT_TRUE(d.dirtyflag);
    grid->item(1, 2)->setText(QStringLiteral("Diamond"));
    EXPECT_EQ(symbol(d, 2), "Diamond");

    form->findChild<QComboBox *>(QStringLiteral("schemeCombo"))->setCurrentIndex(3);
    form->findChild<QPushButton *>(QStringLiteral("autocolorButton"))->click();
    // The first group has j = 0 and so level 200, C8 in hex, however many groups there are.
    EXPECT_EQ(colour(d, 1), "#FFC8C8C8");
    form->findChild<QPushButton *>(QStringLiteral("autosymbolButton"))->click();
    // Group b is second in the list and gets the second symbol, which replaces the Diamond set
    // above.
    EXPECT_EQ(symbol(d, 5), "Plus");
    EXPECT_EQ(grid->item(1, 2)->text(), "Plus");
    form->close();
    // Closing only posts the deletion. Delivering it here frees the form while the fixture's table
    // still exists.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The colour column shows swatches: no pixel of the colour's name ("Red",
// "Blue") or of a scheme's hex code ("#FFC8C8C8") over the colour.
TEST_F(RowStyleGroups, ColourCellsShowSwatchesWithoutText)
{
    auto *form = findorcreateform<TrowcolsymForm>(nullptr);
    form->execute();
    auto *grid = form->findChild<QTableWidget *>(QStringLiteral("symGrid"));
    // Draws the grid into an image and compares the pixels of one colour cell with its background.
    // Pending events are handled first so that the layout is current, and the cell is shrunk by 2
    // pixels on each side to leave out lines and borders. A single differing pixel fails the
    // check, and so does an empty rectangle, which would otherwise pass with nothing compared.
    const auto textless = [grid](int row) {
        QApplication::processEvents();
        QImage picture(grid->viewport()->size(), QImage::Format_ARGB32);
        grid->viewport()->render(&picture);
        const QRect inside = grid->visualItemRect(grid->item(row, 1)).adjusted(2, 2, -2, -2);
        const QColor colour = grid->item(row, 1)->background().color();
        int other = 0;
        for (int y = inside.top(); y <= inside.bottom(); ++y)
            for (int x = inside.left(); x <= inside.right(); ++x)
                other += picture.pixelColor(x, y) != colour;
        return !inside.isEmpty() && other == 0;
    };
    EXPECT_TRUE(textless(0)); // Red
    EXPECT_TRUE(textless(1)); // Blue
    form->findChild<QComboBox *>(QStringLiteral("schemeCombo"))->setCurrentIndex(3);
    form->findChild<QPushButton *>(QStringLiteral("autocolorButton"))->click();
    // The item keeps its text although it is not drawn, and the tooltip lets the user read the
    // code.
    ASSERT_EQ(grid->item(0, 1)->text(), "#FFC8C8C8");
    EXPECT_EQ(grid->item(0, 1)->toolTip(), "#FFC8C8C8");
    EXPECT_TRUE(textless(0));
    form->close();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST(RowColSym, ImageSymbolsLoadIntoTheMainWindow)
{
    TmainData d;
    load(d, {{"1"}});
    QTemporaryDir dir;
    const QString good = dir.filePath(QStringLiteral("sym.png")), bad = dir.filePath(QStringLiteral("none.png"));
    // Width and height differ, so the size check below would notice if they were swapped.
    QImage picture(6, 3, QImage::Format_ARGB32);
    picture.fill(Qt::red);
    ASSERT_TRUE(picture.save(good));
    auto *form = findorcreateform<TrowcolsymForm>(nullptr);
    form->execute();
    ASSERT_TRUE(form->isVisible());
    // Queued beforehand as the answer to the file dialog that the button opens.
    testsupport::modal().push(good);
    form->findChild<QPushButton *>(QStringLiteral("imageButton3"))->click();
    EXPECT_EQ(d.symbitmapnames[3], good);
    EXPECT_EQ(d.symbitmaps[3].size(), QSize(6, 3));
    EXPECT_FALSE(form->findChild<QPushButton *>(QStringLiteral("imageButton3"))->icon().isNull());
    testsupport::modal().push(bad);
    form->findChild<QPushButton *>(QStringLiteral("imageButton3"))->click();
    // A file that cannot be loaded clears the name set by the earlier image instead of keeping it,
    // and no message is shown.
    EXPECT_EQ(d.symbitmapnames[3], "");
    EXPECT_TRUE(messages().isEmpty());
    delete form;
}

} // namespace rowcolsym_test
