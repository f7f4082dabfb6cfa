#include "platform/cellstore.h"

#include <gtest/gtest.h>
#include <optional>
#include <string>

namespace cellstore_test {

// A part of a cell's own text written back into it (a trimmed or cut text),
// in short and long texts, with the column shared by a copy or not.
TEST(CellStore, WritesBackAPartOfTheCellsOwnText)
{
    const std::string texts[] = {"  short  ", "  a text longer than fifteen bytes  "};
    for (const std::string &text : texts)
        for (const bool shared : {false, true}) {
            CellStore cells;
            cells.resize(1, 1);
            cells.set(0, 0, text);
            std::optional<CellStore> copy;
            if (shared)
                copy = cells;
            const std::string_view own = cells.view(0, 0);
            cells.set(0, 0, own.substr(2, own.size() - 4));
            EXPECT_EQ(std::string(cells.view(0, 0)), text.substr(2, text.size() - 4)) << text << shared;
            if (copy)
                EXPECT_EQ(std::string(copy->view(0, 0)), text);
        }
}

} // namespace cellstore_test
