#include "timeseries/spectrumparts.h"

#include "analysis/graphpanel.h"
#include "graph/graphviewport.h"
#include "platform/formparts.h"
#include "platform/resultgrid.h"

#include <QVBoxLayout>
#include <QWidget>

QWidget *spectrumnumberspage(platform::ResultGrid *&grid)
{
    auto *numbers = named(new QWidget, "TabItemNumbers");
    auto *layout = new QVBoxLayout(numbers);
    layout->setContentsMargins(0, 0, 0, 0);
    grid = named(new platform::ResultGrid, "TMSFMXGrid1");
    layout->addWidget(grid);
    return numbers;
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
