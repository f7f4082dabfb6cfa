#pragma once
// A fixture for the plot dialogs: a table to select from, the dialog run on
// a selection of it (in the window of the previous run while that is open),
// and the objects of its graph by kind.

#include "../table/tabletest.h"
#include "graph/graphUnit.h"
#include "graph/graphprefUnit.h"

#include <QAbstractItemModel>
#include <QPointer>
#include <QTableView>
#include <cmath>
#include <vector>

namespace plottest {

template <class Form> class PlotDialogTest : public testing::Test {
protected:
    void SetUp() override { usegraphprefforms(); }
    void TearDown() override
    {
        delete form;
        setprefformmaker(nullptr);
    }

    // Runs the dialog's command on data cells (c1, r1)..(c2, r2), and
    // whatever it computes in the background.
    Form &run(int c1, int r1, int c2, int r2)
    {
        tabletest::selectCells(data, c1, r1, c2, r2);
        if (!form)
            form = new Form;
        form->execute();
        settle();
        return *form;
    }
    static void settle() { testsupport::settletasks(); }
    grcontextP graph() const { return form->PaintBox1->grc; }
    // The objects of a kind in the order they were added; with a layer, only
    // those on it.
    std::vector<const grobject *> objects(otype kind, int layer = -1) const
    {
        std::vector<const grobject *> found;
        for (const grobject &o : graph()->grobjects)
            if (o.otyp == kind && (layer < 0 || o.tag == layer))
                found.push_back(&o);
        return found;
    }
    // Every coordinate, radius and width of the graph's objects is a
    // number, and the viewport has an extent.
    void expectfinite() const
    {
        for (const grobject &o : graph()->grobjects)
            for (double v : {o.x1, o.y1, o.x2, o.y2, o.r, o.width})
                EXPECT_TRUE(std::isfinite(v)) << static_cast<int>(o.otyp);
        EXPECT_LT(graph()->xscalestart, graph()->xscaleend);
        EXPECT_LT(graph()->yscalestart, graph()->yscaleend);
    }
    // The "Numbers" grid of a tabbed dialog: its size and a cell's text.
    QAbstractItemModel *numbers() const { return form->TMSFMXGrid->model(); }
    QString numbers(int row, int col) const { return numbers()->index(row, col).data().toString(); }

    TmainData data;
    QPointer<Form> form;
};

} // namespace plottest
