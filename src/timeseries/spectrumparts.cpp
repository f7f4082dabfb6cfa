#include "timeseries/spectrumparts.h"

#include "analysis/graphpanel.h"
#include "graph/graphviewport.h"
#include "platform/formparts.h"
#include "platform/resultgrid.h"

#include <QVBoxLayout>
#include <QWidget>

QWidget *resultgridpage(const char *page, const char *gridname, platform::ResultGrid *&grid)
{
    auto *w = named(new QWidget, page);
    auto *layout = new QVBoxLayout(w);
    layout->setContentsMargins(0, 0, 0, 0);
    grid = named(new platform::ResultGrid, gridname);
    layout->addWidget(grid);
    return w;
}

QWidget *spectrumnumberspage(platform::ResultGrid *&grid)
{
    return resultgridpage("TabItemNumbers", "TMSFMXGrid1", grid);
}

grcontextP beginspectrumplot(TgraphPanel *panel, Tprocedure replot)
{
    if (panel->beginplot(std::move(replot))) {
        grcontextP g = panel->graph();
        g->axes = true;
        g->xlabeltext = QStringLiteral("Frequency");
        g->ylabeltext = QStringLiteral("Power");
    }
    grcontextP grc = panel->graph();
    grsetscale(grc);
    return grc;
}
