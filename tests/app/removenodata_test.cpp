/*
 * Checks the removal of uninformative rows and columns, through direct calls to
 * removeUninformative and through its dialog. Small tables are filled with text, some kinds are
 * ticked, and the result is read from the grid's size and the cells that are left. The grid starts
 * with 30 columns and 102 rows in these tests, fixed columns and empty cells included, so lower
 * counts tell how many went. When both sides are ticked, columns go first and rows are judged by
 * what remains. UndoCheck objects are built after loading and before the removal, and verified at
 * the end.
 */
#include "app/removenodataUnit.h"
#include "../table/tabletest.h"

#include <QCheckBox>
#include <QPushButton>

namespace removenodata_test {

using namespace tabletest;

namespace {

// The kinds ticked on one side only: all-zero, all-missing, singleton, constant.
UninformativeKinds ticked(bool rows, bool allZero, bool allMissing, bool singleton, bool constant)
{
    // Each conditional below yields one of two fields to assign to, so the same code fills either
    // side. The fields of the other side keep the value that k is created with.
    UninformativeKinds k;
    (rows ? k.allZeroRows : k.allZeroColumns) = allZero;
    (rows ? k.allMissingRows : k.allMissingColumns) = allMissing;
    (rows ? k.singletonRows : k.singletonColumns) = singleton;
    (rows ? k.constantRows : k.constantColumns) = constant;
    return k;
}
UninformativeKinds columnsOf(bool allZero, bool allMissing, bool singleton, bool constant)
{
    return ticked(false, allZero, allMissing, singleton, constant);
}
UninformativeKinds rowsOf(bool allZero, bool allMissing, bool singleton, bool constant)
{
    return ticked(true, allZero, allMissing, singleton, constant);
}

// Loads one column of values into data column 1 (a marker "keep" in
// column 2 shows where it went) and tells whether the kinds remove it.
bool columnRemoved(std::initializer_list<const char *> values, const UninformativeKinds &kinds)
{
    TmainData d;
    int r = 1;
    for (const char *v : values)
        put(d, 1, r++, v);
    put(d, 2, 1, "1");
    put(d, 2, 2, "2");
    removeUninformative(d, kinds);
    // The marker values 1 and 2 differ and are neither zero nor missing, so no kind matches column
    // 2. A count of 29 therefore means that column 1 went.
    return d.MainGrid.colCount() == 29;
}

} // namespace

TEST(RemoveUninformative, ColumnKinds)
{
    struct Case {
        std::initializer_list<const char *> values;
        // The kinds overlap. Missing cells are passed over, so 0, 0, ? is both all-zero and
        // constant, and a column of only ? counts as all-zero, all-missing and constant. The
        // letters A and C are distinct values whatever their case, while whole words such as Homo
        // and Pan do not make a column vary.
        bool allZero, allMissing, singleton, constant;
    } cases[] = {
        {{"0", "0", "?"}, true, false, false, true},
        {{"?", "?"}, true, true, false, true},
        {{"5", "0", "0"}, false, false, true, false},
        {{"x", "0"}, false, false, true, true},
        {{"A", "a", "A"}, false, false, false, true},
        {{"A", "C"}, false, false, false, false},
        {{"a", "1"}, false, false, false, false},
        {{"Homo", "Pan", "Gorilla"}, false, false, false, true},
        // Numbers read with either decimal separator, as everywhere in the table.
        {{"1,5", "2,5", "?"}, false, false, false, false},
        {{"0,0", "0"}, true, false, false, true},
        {{"1.5", " 1.50 ", "?"}, false, false, false, true},
        {{"2", "", "3"}, false, false, false, false},
    };
    for (const Case &c : cases) {
        const auto label = QStringList(c.values.begin(), c.values.end()).join(',').toStdString();
        // Each kind is ticked alone on a freshly loaded table, so a column that fits several kinds
        // cannot hide a wrong answer for one of them.
        EXPECT_EQ(columnRemoved(c.values, columnsOf(true, false, false, false)), c.allZero) << label;
        EXPECT_EQ(columnRemoved(c.values, columnsOf(false, true, false, false)), c.allMissing) << label;
        EXPECT_EQ(columnRemoved(c.values, columnsOf(false, false, true, false)), c.singleton) << label;
        EXPECT_EQ(columnRemoved(c.values, columnsOf(false, false, false, true)), c.constant) << label;
    }
}

TEST(RemoveUninformative, EmptyAndGroupColumnsStay)
{
    TmainData d;
    load(d, {{"", "a", "1"}, {"", "a", "2"}});
    // Grid row 1 holds the column's type. As ordinary data, a column holding a twice would be
    // constant and would go; the type Group is what keeps it.
    d.MainGrid.setCell(col(2), 1, QStringLiteral("Group"));
    removeUninformative(d, columnsOf(true, true, true, true));
    EXPECT_EQ(d.MainGrid.colCount(), 30);
}

TEST(RemoveUninformative, RowsAfterColumnsAndLettersAreTextAlongRows)
{
    TmainData d;
    load(d, {{"0", "5", "1"}, {"0", "0", "2"}, {"?", "?", "3"}, {"A", "a", "4"}, {"", "", ""}, {"1", "2", "5"}});
    d.MainGrid.setCell(col(3), 1, QStringLiteral("Group")); // counts along rows, never removed
    UninformativeKinds k = rowsOf(true, false, false, false);
    k.singletonColumns = true; // column 2: 5, 0, ?, a(text), 2 -> not a singleton
    k.constantColumns = true;  // column 1: 0, 0, ?, A, 1 -> not constant
    removeUninformative(d, k);
    EXPECT_EQ(d.MainGrid.colCount(), 30);
    EXPECT_EQ(d.MainGrid.rowCount(), 102); // every filled row holds a group label, text

    TmainData e;
    load(e, {{"0", "5"}, {"0", "0"}, {"?", "?"}, {"7", "7"}, {"1", "2"}});
    UndoCheck checkE(e);
    // The flags are given by position, so they must follow the order of the fields in
    // UninformativeKinds.
    removeUninformative(e, UninformativeKinds{true, false, false, false, false, false, true, false});
    // Column 2 (5, 0, ?, 7, 2) stays; rows 2 and 3 are all zero, row 3 all missing.
    EXPECT_EQ(e.MainGrid.rowCount(), 100);
    // Three filled rows are left; the fourth cell is read to show that nothing follows them.
    EXPECT_EQ(column(e, 1, 1, 4), (QStringList{"0", "7", "1", ""}));
    // Row names move with their rows and are not renumbered: the second row left was loaded as row
    // 4.
    EXPECT_EQ(e.MainGrid.cell(3, row(2)), "4");
    checkE.verify();
}

TEST(RemoveUninformative, RowWhoseValueStoodInARemovedColumnIsAllZero)
{
    TmainData d;
    load(d, {{"0", "9"}, {"0", "0"}, {"1", "0"}, {"2", "0"}});
    UninformativeKinds k = rowsOf(true, false, false, false);
    k.singletonColumns = true;
    // Column 2 (9, 0, 0, 0) is a singleton and goes first. Row 1 then holds only 0 and is removed
    // together with row 2, leaving 1 and 2. Judged before the columns, row 1 would still have its
    // 9 and would stay.
    removeUninformative(d, k);
    EXPECT_EQ(d.MainGrid.colCount(), 29);
    EXPECT_EQ(column(d, 1, 1, 3), (QStringList{"1", "2", ""}));
}

TEST(RemoveUninformative, NothingTickedStillCountsAsAChange)
{
    TmainData d;
    load(d, {{"0"}});
    UndoCheck check(d);
    removeUninformative(d, UninformativeKinds{});
    EXPECT_EQ(at(d, 1, 1), "0");
    check.verify();
}

TEST(RemoveUninformative, DialogRemovesWhatIsTickedAndCloses)
{
    TmainData d;
    load(d, {{"0", "1"}, {"0", "2"}});
    auto *form = findorcreateform<TremovenodataForm>(nullptr);
    form->execute();
    EXPECT_EQ(form->windowTitle(), "Remove uninformative rows/columns");
    for (QCheckBox *box : form->findChildren<QCheckBox *>())
        EXPECT_FALSE(box->isChecked());
    form->findChild<QCheckBox *>(QStringLiteral("allzerocolumnCheck"))->setChecked(true);
    // click() runs the connected handler before it returns, so the table and the window can be
    // checked right away.
    form->findChild<QPushButton *>(QStringLiteral("computeButton"))->click();
    EXPECT_FALSE(form->isVisible());
    // The zeros of column 1 are gone and the former column 2 has moved into its place.
    EXPECT_EQ(column(d, 1, 1, 2), (QStringList{"1", "2"}));
    EXPECT_TRUE(d.dirtyflag);
    delete form; // closing frees it at the next event loop turn
}

} // namespace removenodata_test
