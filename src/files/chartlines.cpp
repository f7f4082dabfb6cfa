#include "files/chartlines.h"

namespace {

ChartFileLines *g_handler = nullptr;

} // namespace

QStringList KeptChartLines::lines() const
{
    if (panels_.isEmpty())
        return {};
    return QStringList{chart_} + panels_;
}

void KeptChartLines::readChartLine(TmainData &, const QString &line)
{
    chart_ = line;
    panels_.clear();
}

void KeptChartLines::readPanelLine(TmainData &, const QString &line)
{
    if (!chart_.isEmpty())
        panels_ << line;
}

ChartFileLines &chartFileLines()
{
    static KeptChartLines kept;
    return g_handler ? *g_handler : kept;
}

ChartFileLines *setChartFileLines(ChartFileLines *handler)
{
    ChartFileLines *previous = g_handler;
    g_handler = handler;
    return previous;
}
