#pragma once
// A plot dialog run on cells of a test table, with the objects of its graph
// by kind; the fixture installs the graph settings windows and closes the
// dialog again.

#include "../app/tabletest.h"
#include "graph/graphUnit.h"
#include "graph/graphprefUnit.h"

#include <QCoreApplication>
#include <QPointer>
#include <vector>

namespace plottest {

template <class Form> class PlotDialog : public testing::Test {
protected:
    void SetUp() override { usegraphprefforms(); }
    void TearDown() override
    {
        delete form;
        setprefformmaker(nullptr);
    }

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
    std::vector<const grobject *> objects(otype kind) const
    {
        std::vector<const grobject *> found;
        for (const grobject &o : graph()->grobjects)
            if (o.otyp == kind)
                found.push_back(&o);
        return found;
    }
    // Lets a window closed with WA_DeleteOnClose go.
    static void deletelater() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    TmainData data;
    QPointer<Form> form;
};

// A column of a selection: its first grid row and its values from 1.
inline Tcolumn column(int firstrow, TarrayD vec)
{
    Tcolumn c;
    c.firstrow = firstrow;
    c.nall = static_cast<int>(vec.size()) - 1;
    c.vec = std::move(vec);
    return c;
}

// The palette colours of a discrete scheme.
inline TarrayCol palette(int n, int scheme)
{
    TarrayCol colours;
    makepalette(colours, n, scheme);
    return colours;
}

} // namespace plottest
