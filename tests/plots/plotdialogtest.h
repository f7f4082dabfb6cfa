#pragma once
// A fixture for the tests of a plot dialog: a table, the dialog run on a
// range of its cells, and the objects of the dialog's graph by kind.

#include "../app/tabletest.h"
#include "graph/graphrecord.h"

#include <QAbstractItemModel>
#include <QPointer>
#include <QTableView>
#include <vector>

template <class Form> class PlotDialogTest : public testing::Test {
protected:
    void TearDown() override { delete form; }

    // Runs the dialog's command on data cells (c1, r1)..(c2, r2), in the
    // window of the previous run while that is open.
    Form &run(int c1, int r1, int c2, int r2)
    {
        tabletest::selectCells(data, c1, r1, c2, r2);
        if (!form)
            form = new Form;
        form->execute();
        return *form;
    }
    grcontextP graph() const { return form->PaintBox1->grc; }
    // The "Numbers" grid of a tabbed dialog: its size and a cell's text.
    QAbstractItemModel *numbers() const { return form->TMSFMXGrid->model(); }
    QString numbers(int row, int col) const { return numbers()->index(row, col).data().toString(); }
    std::vector<const grobject *> objects(otype kind) const
    {
        std::vector<const grobject *> found;
        for (const grobject &o : graph()->grobjects)
            if (o.otyp == kind)
                found.push_back(&o);
        return found;
    }

    TmainData data;
    QPointer<Form> form;
};
