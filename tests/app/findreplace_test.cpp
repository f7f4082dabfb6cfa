/*
 * Tests finding and replacing at three levels: CellMatcher on single texts, findInTable and
 * replaceInSelection on a table, and the two dialogs through their widgets. A find starts from the
 * position kept in the table's findstartcol and findstartrow, selects the match and moves that
 * position on, so calls in a row build on each other. A replacement works on the selected cells
 * alone and has to count as one undo step.
 */
#include "table/findreplace.h"
#include "app/findreplaceUnit.h"
#include "../table/tabletest.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>

namespace findreplace_test {

using namespace tabletest;

namespace {

FindOptions search(const char *text, bool wholeWord = false, bool caseSensitive = false)
{
    // FindOptions takes caseSensitive before wholeWord, the reverse of this function's parameters.
    return FindOptions{QString::fromUtf8(text), caseSensitive, wholeWord};
}

// The data cell (column, row) counted from 1 that the last search selected.
std::pair<int, int> selectedCell(const TmainData &d)
{
    const GridRect s = d.MainGrid.selection();
    EXPECT_EQ(s.left, s.right);
    EXPECT_EQ(s.top, s.bottom);
    return {s.left - TmainData::FirstDataCol + 1, s.top - TmainData::FirstDataRow + 1};
}

using Cell = std::pair<int, int>;

} // namespace

TEST(CellMatcher, FindRules)
{
    // The word empty, in any case, matches a cell without text, but also stands for itself inside
    // a longer cell. Whole word means the whole cell: 3 does not match 13. Case is ignored for the
    // letters A to Z but not for é, while Straße matches STRAßE because its ß is the same in both.
    // An empty search text matches nothing, not even an empty cell.
    struct Case {
        const char *text;
        bool wholeWord, caseSensitive;
        const char *cell;
        bool match;
    } cases[] = {
        {"3", false, false, "13", true},        {"3", false, false, "3.5", true},
        {"3", true, false, "13", false},        {"3", true, false, "3", true},
        {"empty", false, false, "", true},      {"EmPtY", true, false, "", true},
        {"empty", false, false, "not empty", true}, {"empty", true, false, "not empty", false},
        {"abc", false, false, "xABCx", true},   {"abc", false, true, "xABCx", false},
        {"abc", true, false, "ABC", true},      {"abc", true, true, "ABC", false},
        {"é", false, false, "É", false},        {"é", false, false, "é", true},
        {"Straße", true, false, "STRAßE", true}, {"", false, false, "x", false},
        {"", false, false, "", false},
    };
    for (const Case &c : cases) {
        const CellMatcher m(search(c.text, c.wholeWord, c.caseSensitive));
        EXPECT_EQ(m.matches(c.cell), c.match) << c.text << " in " << c.cell;
    }
}

TEST(CellMatcher, ReplaceRules)
{
    // Matches are taken from the left and do not overlap: aa in aaa is replaced once, which leaves
    // ba. The word empty fills only a cell without text, so 5 stays.
    struct Case {
        const char *text, *with;
        bool wholeWord, caseSensitive;
        const char *cell;
        const char *result; // nullptr: unchanged
    } cases[] = {
        {"1", "2", false, false, "101", "202"},     {"1", "2", true, false, "101", nullptr},
        {"1", "2", true, false, "1", "2"},          {"empty", "0", false, false, "", "0"},
        {"empty", "0", false, false, "5", nullptr}, {"ab", "x", false, false, "aBcAB", "xcx"},
        {"ab", "x", false, true, "aBcAB", nullptr}, {"aa", "b", false, false, "aaa", "ba"},
        {"x", "", false, false, "x1x", "1"},        {"é", "e", false, false, "Éé", "Ée"},
        {"a", "b", false, false, "", nullptr},      {"", "b", false, false, "abc", nullptr},
    };
    for (const Case &c : cases) {
        const CellMatcher m(search(c.text, c.wholeWord, c.caseSensitive));
        std::string out;
        const bool changed = m.replaced(c.cell, c.with, out);
        EXPECT_EQ(changed, c.result != nullptr) << c.text << " in " << c.cell;
        // The text is compared only when both sides agree on a change, since result is null for an
        // unchanged cell.
        if (changed && c.result) {
            EXPECT_EQ(out, c.result) << c.text << " in " << c.cell;
        }
    }
}

// Column A: 1, 13, x, 3; column B: 3.
class FindInTable : public testing::Test {
protected:
    void SetUp() override { load(d, {{"1", "3"}, {"13"}, {"x"}, {"3"}}); }
    TmainData d;
};

TEST_F(FindInTable, ForwardGoesDownTheColumnsAndWraps)
{
    const FindOptions three = search("3");
    std::vector<Cell> found;
    for (int k = 0; k < 4; ++k) {
        ASSERT_TRUE(findInTable(d, three, true));
        found.push_back(selectedCell(d));
    }
    // Down column A first, 13 in row 2 and 3 in row 4, then B1, then back to A2.
    EXPECT_EQ(found, (std::vector<Cell>{{1, 2}, {1, 4}, {2, 1}, {1, 2}}));
    EXPECT_EQ(d.MainGrid.selectionMode(), SelectionMode::CellRange);
    EXPECT_EQ(d.MainGrid.topRow(), row(2));
    EXPECT_EQ(d.MainGrid.leftCol(), col(1));
    // The position is one row below the match A2, so the next find does not stop there again.
    EXPECT_EQ(d.findstartrow, row(3));
    EXPECT_TRUE(messages().isEmpty());
    EXPECT_FALSE(d.dirtyflag);
}

TEST_F(FindInTable, WholeWordFindsOnlyTheExactCell)
{
    ASSERT_TRUE(findInTable(d, search("3", true), true));
    EXPECT_EQ(selectedCell(d), Cell(1, 4));
}

TEST_F(FindInTable, PreviousAfterAMatchFindsItAgain)
{
    const FindOptions three = search("3");
    ASSERT_TRUE(findInTable(d, three, true));
    // The position now lies just after A2, so going back meets A2 first.
    ASSERT_TRUE(findInTable(d, three, false));
    EXPECT_EQ(selectedCell(d), Cell(1, 2));
    ASSERT_TRUE(findInTable(d, three, false));
    EXPECT_EQ(selectedCell(d), Cell(2, 1)); // wrapped backwards to the last column
}

TEST_F(FindInTable, EmptyFindsTheFirstEmptyCell)
{
    d.findstartcol = col(2);
    d.findstartrow = row(1);
    ASSERT_TRUE(findInTable(d, search("EMPTY"), true));
    EXPECT_EQ(selectedCell(d), Cell(2, 2));
}

TEST_F(FindInTable, NoMatchSaysNotFoundOnceInBothDirections)
{
    d.findstartcol = col(3);
    d.findstartrow = row(40);
    for (bool forward : {true, false}) {
        testsupport::modal().clear();
        EXPECT_FALSE(findInTable(d, search("zzz"), forward));
        EXPECT_EQ(messages(), QStringList{"Not found"});
        // A miss leaves the position where it was, whichever way the search went.
        EXPECT_EQ(d.findstartcol, col(3));
        EXPECT_EQ(d.findstartrow, row(40));
    }
}

TEST_F(FindInTable, SearchesTheAttributeCellsWhenTheyAreShown)
{
    d.setRowAttributesShown(true);
    d.setColAttributesShown(true);
    ASSERT_TRUE(findInTable(d, search("Black", true), true));
    // Compared in grid coordinates, since selectedCell counts from the first data column and this
    // cell lies before it.
    EXPECT_EQ(d.MainGrid.selection().left, 1);
    EXPECT_EQ(d.MainGrid.selection().top, 3);
    d.setColAttributesShown(false);
    d.setRowAttributesShown(false);
    EXPECT_FALSE(findInTable(d, search("Black"), true));
}

TEST_F(FindInTable, SearchPositionOutsideAShrunkTableStartsAtTheFirstCell)
{
    d.findstartcol = col(26);
    d.findstartrow = row(99);
    // Shrinking leaves the old position behind, so findInTable has to cope with a start that no
    // longer exists.
    d.MainGrid.setRowCount(20);
    d.MainGrid.setColCount(10);
    ASSERT_TRUE(findInTable(d, search("1", true), true));
    EXPECT_EQ(selectedCell(d), Cell(1, 1));
}

TEST(ReplaceInSelection, ReplacesInEverySelectedCellAsOneStep)
{
    TmainData d;
    load(d, {{"101", "1"}, {"11", "x"}, {"5"}});
    selectCells(d, 1, 1, 1, 3);
    UndoCheck check(d);
    EXPECT_TRUE(replaceInSelection(d, search("1"), QStringLiteral("2")));
    // Both 1s of 101 are replaced, giving 202; 5 has none and stays.
    EXPECT_EQ(column(d, 1, 1, 3), (QStringList{"202", "22", "5"}));
    EXPECT_EQ(at(d, 2, 1), "1"); // outside the selection
    check.verify(Redo::DataCells);
}

TEST(ReplaceInSelection, EmptyFillsTheEmptySelectedCells)
{
    TmainData d;
    load(d, {{"1", ""}, {"", "2"}});
    selectCells(d, 1, 1, 2, 2);
    UndoCheck check(d);
    EXPECT_TRUE(replaceInSelection(d, search("empty"), QStringLiteral("0")));
    EXPECT_EQ(dataRow(d, 1, 1, 2), (QStringList{"1", "0"}));
    EXPECT_EQ(dataRow(d, 2, 1, 2), (QStringList{"0", "2"}));
    // Row 3 is empty too but lies below the selection.
    EXPECT_EQ(at(d, 1, 3), "");
    check.verify(Redo::DataCells);
}

TEST(ReplaceInSelection, WholeColumnOfADisjunctSelection)
{
    TmainData d;
    load(d, {{"a", "a", "a"}});
    GridModel &g = d.MainGrid;
    g.setSelectionMode(SelectionMode::DisjunctColumns);
    g.selectRange({col(1), 0, col(1), g.rowCount() - 1});
    // Adds column C as a second, separate column; B between them is not selected and keeps its a.
    g.toggleColumn(col(3));
    EXPECT_TRUE(replaceInSelection(d, search("A", true), QStringLiteral("b")));
    EXPECT_EQ(dataRow(d, 1, 1, 3), (QStringList{"b", "a", "b"}));
}

TEST(ReplaceInSelection, NothingToReplaceSaysNotFound)
{
    TmainData d;
    load(d, {{"1"}});
    selectCells(d, 1, 1, 1, 1);
    UndoCheck check(d);
    // Putting 1 in place of 1 changes nothing, so it counts as not found and leaves no undo step.
    EXPECT_FALSE(replaceInSelection(d, search("1", false, true), QStringLiteral("1")));
    EXPECT_FALSE(replaceInSelection(d, search("2"), QStringLiteral("3")));
    EXPECT_EQ(messages(), (QStringList{"Not found", "Not found"}));
    check.verifyUnchanged();
}

TEST(FindDialog, FindsClosesWhenAskedAndKeepsItsSearchTexts)
{
    TmainData d;
    load(d, {{"a"}, {"b"}, {"a"}});
    auto *form = findorcreateform<TfindForm>(nullptr);
    form->execute();
    EXPECT_EQ(form->objectName(), "TMSFMXFindDialog1");
    EXPECT_TRUE(form->findChild<QCheckBox *>(QStringLiteral("closeIfFoundCheck"))->isChecked());
    auto *field = form->findChild<QComboBox *>(QStringLiteral("findEdit"));
    field->setEditText(QStringLiteral("A"));
    form->findChild<QPushButton *>(QStringLiteral("findButton"))->click();
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(selectedCell(d), Cell(1, 1));

    EXPECT_EQ(findorcreateform<TfindForm>(nullptr), form); // the hidden window is reused
    form->execute();
    form->findChild<QCheckBox *>(QStringLiteral("closeIfFoundCheck"))->setChecked(false);
    // The field still holds A, and the search goes on after A1, so it finds A3; with the box
    // unchecked the window stays open.
    form->findChild<QPushButton *>(QStringLiteral("findButton"))->click();
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(selectedCell(d), Cell(1, 3));
    // The cells hold a small a, so A no longer matches.
    form->findChild<QCheckBox *>(QStringLiteral("caseCheck"))->setChecked(true);
    form->findChild<QPushButton *>(QStringLiteral("previousButton"))->click();
    EXPECT_EQ(messages(), QStringList{"Not found"});
    // The same text was searched three times but is listed once.
    EXPECT_EQ(field->count(), 1);
    // findorcreateform hands out an existing window again, so one left here would bring its
    // settings into later tests.
    delete form;
}

TEST(ReplaceDialog, OffersEmptyAndClosesAfterReplacing)
{
    TmainData d;
    load(d, {{"1", ""}});
    selectCells(d, 1, 1, 2, 1);
    auto *form = findorcreateform<TreplaceForm>(nullptr);
    form->execute();
    auto *field = form->findChild<QComboBox *>(QStringLiteral("findEdit"));
    EXPECT_EQ(field->itemText(0), "empty");
    EXPECT_EQ(field->currentText(), "");
    auto *replaceButton = form->findChild<QPushButton *>(QStringLiteral("replaceButton"));
    field->setEditText(QStringLiteral("7"));
    replaceButton->click();
    // A miss keeps the window open, so another text can be tried; the replacement below closes it.
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(messages(), QStringList{"Not found"});
    // Looked up by its text, so the step does not rely on the place of empty in the list after the
    // search for 7.
    field->setCurrentIndex(field->findText(QStringLiteral("empty")));
    form->findChild<QComboBox *>(QStringLiteral("replaceEdit"))->setEditText(QStringLiteral("0"));
    replaceButton->click();
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(dataRow(d, 1, 1, 2), (QStringList{"1", "0"}));
    delete form;
}

} // namespace findreplace_test
