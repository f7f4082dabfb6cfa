#pragma once
// A graph window for the tests of the frame, the settings window and the
// basket: it plots two dots and counts its re-plots. The fixture installs
// the settings windows and removes them again, so that other tests see
// graphs without one.

#include "graph/graphUnit.h"
#include "graph/graphprefUnit.h"
#include "graph/graphwindow.h"

#include <QCoreApplication>
#include <QEvent>
#include <gtest/gtest.h>

namespace graphtest {

class PlotWindow : public TgraphWindow {
public:
    explicit PlotWindow(const QString &helpPage = {}) : TgraphWindow(nullptr, 392, 360, helpPage) {}

    void columnsplot() override
    {
        ++plots;
        if (beginplot())
            ++newgraphs;
        grsetscale(grc);
        makepalette(colours, 2, grc->discretecolorscheme);
        adddot(grc, x1, 1, 2, colours[0]);
        adddot(grc, 3, 4, 2, colours[1]);
        grautoscale(grc, true, true);
        endplot();
    }
    grcontextP graph() const { return grc; }
    void restart() { freegraph(); }

    int plots = 0, newgraphs = 0;
    double x1 = 1;
    TarrayCol colours;
};

class GraphWindowTest : public testing::Test {
protected:
    void SetUp() override { usegraphprefforms(); }
    void TearDown() override { setprefformmaker(nullptr); }
};

// Lets windows closed with WA_DeleteOnClose go.
inline void deletelater() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

} // namespace graphtest
