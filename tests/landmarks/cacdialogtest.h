#pragma once
// The fixture of the landmark allometric component dialogs' tests: the
// dialog run on the table from cell (1, 1), and its refusals of selections.

#include "../analysis/dialogfixture.h"
#include "landmarkdialogtest.h"

#include <utility>
#include <vector>

namespace landmarkdialogtest {

// The selection to (c2, r2) of a table with the cells (column, row) of edits
// emptied, or set to 0 in the size column 1, and the message refusing it.
struct Refusal {
    int c2, r2;
    std::vector<std::pair<int, int>> edits;
    const char *message;
};

template <class Form> class CacDialogTest : public DialogOnTable<Form> {
protected:
    Form &run(int c2, int r2) { return DialogOnTable<Form>::run(1, 1, c2, r2); }

    // Each selection gives its one message and leaves the window hidden.
    void expectrefusals(const Table &table, std::initializer_list<Refusal> refusals)
    {
        for (const Refusal &r : refusals) {
            tabletest::load(this->data, table);
            for (const auto &[column, row] : r.edits)
                tabletest::putColumn(this->data, column, row, {column == 1 ? "0" : ""});
            testsupport::modal().clear();
            run(r.c2, r.r2);
            EXPECT_EQ(this->messages(), QStringList{r.message}) << r.message;
            EXPECT_FALSE(this->form->isVisible()) << r.message;
        }
    }
};

} // namespace landmarkdialogtest
