#pragma once
// Pieces the spectrum dialogs share: their "Numbers" page and the start of
// a redraw of their graph of power against frequency.

#include "graph/graphrecord.h"

class QWidget;
class TgraphPanel;
namespace platform {
class ResultGrid;
}

// A page of the given name holding one result grid of the given name.
QWidget *resultgridpage(const char *page, const char *gridname, platform::ResultGrid *&grid);

// The page "TabItemNumbers" holding the one result grid "TMSFMXGrid1".
QWidget *spectrumnumberspage(platform::ResultGrid *&grid);

// Begins a redraw of the panel's graph (axes on and the axis texts
// "Frequency" and "Power" when it is new) and returns it, scaled; the
// caller adds its lines and ends with endplot.
grcontextP beginspectrumplot(TgraphPanel *panel, Tprocedure replot);
