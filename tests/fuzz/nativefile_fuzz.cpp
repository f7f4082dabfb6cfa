// The native data file's reader on any bytes, with the chart window
// installed as the program installs it, so the chart's lines rebuild a chart.
#include "fuzzsupport.h"
#include "strat/stratchartUnit.h"

#include <QApplication>

namespace {

void makeApplication()
{
    static int argc = 1;
    static char name[] = "fuzz";
    static char *argv[] = {name, nullptr};
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication app(argc, argv);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const bool ready = (makeApplication(), true);
    (void)ready;
    fuzz::Table table;
    TstratchartForm chart;
    ChartFileLines *kept = setChartFileLines(&chart);
    table.data.readvurndata(fuzz::bytes(data, size));
    setChartFileLines(kept);
    return 0;
}
