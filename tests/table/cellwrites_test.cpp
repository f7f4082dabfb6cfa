// The writes of a selection's results go only into the table it was read
// from, while the columns read and written are as they were read.
#include "table/cellwrites.h"
#include "table/maindata.h"
#include "tabletest.h"

#include <functional>
#include <gtest/gtest.h>

namespace cellwrites_test {

using namespace tabletest;

namespace {

const QString replaced =
    "The table was replaced (a file opened or a new table) after the cells were read: nothing was written";
const QString changed = "The cells read were changed (an edit, a rearrangement or an undo) before their result "
                        "was written: nothing was written";

// Data columns 1 and 2 of three rows read; the result "9" for data cell (1, 1).
CellWrites readAndComputed(TmainData &d)
{
    selectCells(d, 1, 1, 2, 3);
    TmyarrayP arr;
    EXPECT_TRUE(d.getarray(arr, false));
    CellWrites writes(*arr);
    writes.add(col(1), row(1), std::string_view("9"));
    return writes;
}

} // namespace

// What happens between the read and the write decides: nothing, or an edit
// beside the columns read, lets the result in; an edit of a column read or
// written, a move of rows, an undo, or another table keeps it out, and the
// table stays as it was.
TEST(CellWrites, WrittenOnlyIntoTheTableAndColumnsRead)
{
    struct Case {
        const char *what;
        std::function<void(TmainData &)> meanwhile;
        QString message; // empty: written
    };
    const std::vector<Case> cases = {
        {"nothing", [](TmainData &) {}, {}},
        {"an edit in another column", [](TmainData &d) { put(d, 3, 2, "7"); }, {}},
        {"an edit in a column read", [](TmainData &d) { put(d, 2, 3, "7"); }, changed},
        {"an edit below the rows read", [](TmainData &d) { put(d, 1, 50, "7"); }, changed},
        {"the table lengthened", [](TmainData &d) { d.MainGrid.setRowCount(d.MainGrid.rowCount() + 1); }, changed},
        {"an undo", [](TmainData &d) { d.undo(); }, changed},
        {"a new table", [](TmainData &d) {
             d.initializeGrid();
             d.startundohistory();
         }, replaced},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::modal().clear();
        TmainData d;
        load(d, {{"1", "2", "3"}, {"4", "5", "6"}, {"7", "8", "9"}});
        put(d, 3, 1, "0"); // an edit to undo
        d.undosavecell(col(3), row(1));
        const CellWrites writes = readAndComputed(d);
        c.meanwhile(d);
        const CellStore before = d.MainGrid.snapshot();
        EXPECT_EQ(writes.apply(d), c.message.isEmpty());
        if (c.message.isEmpty()) {
            EXPECT_EQ(at(d, 1, 1), "9");
            EXPECT_TRUE(messages().isEmpty());
        } else {
            EXPECT_TRUE(d.MainGrid.cells().sameCells(before));
            EXPECT_EQ(messages(), QStringList{c.message});
        }
    }
}

// Two tables of the same cells are still two: the result of one is not
// written into the other.
TEST(CellWrites, NotIntoAnotherTableOfTheSameCells)
{
    testsupport::modal().clear();
    TmainData first;
    load(first, {{"1", "2"}, {"3", "4"}});
    const CellWrites writes = readAndComputed(first);
    TmainData second;
    load(second, {{"1", "2"}, {"3", "4"}});
    EXPECT_FALSE(writes.apply(second));
    EXPECT_EQ(at(second, 1, 1), "1");
    EXPECT_EQ(messages(), QStringList{replaced});
}

} // namespace cellwrites_test
