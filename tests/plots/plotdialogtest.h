#pragma once
// A plot dialog run on cells of a table as the Plot menu runs it, with the
// objects of the graph it drew. The dialog is made at the first run and
// kept for the next, as an open window is.

#include "../app/tabletest.h"
#include "graph/graphrecord.h"

#include <QPointer>
#include <cmath>
#include <vector>

template <class Form> class PlotDialogTest : public testing::Test {
protected:
    void TearDown() override { delete form; }

    // Runs the command on data cells (c1, r1)..(c2, r2).
    Form &run(int c1, int r1, int c2, int r2)
    {
        tabletest::selectCells(data, c1, r1, c2, r2);
        if (!form)
            form = new Form;
        form->execute();
        return *form;
    }
    grcontextP graph() const { return form->PaintBox1->grc; }
    // The objects of a kind, in the order they were added; layer -1: on any
    // layer.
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

    TmainData data;
    QPointer<Form> form;
};
