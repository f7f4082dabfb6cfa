/*
 * Holds a table's chart lines between reading and writing, stamped so that they go out only with
 * the table they came with; a handler set at run time takes the place of this store.
 */
#include "files/chartlines.h"

#include "table/maindata.h"

namespace {

ChartFileLines *g_handler = nullptr;

} // namespace

QStringList KeptChartLines::lines(const TmainData &data) const
{
    if (panels_.isEmpty() || !data.replacedSince(table_).isEmpty())
        return {};
    return QStringList{chart_} + panels_;
}

void KeptChartLines::readChartLine(TmainData &data, const QString &line)
{
    table_ = data.stamp();
    chart_ = line;
    // Otherwise panels of the previous chart would be written under the new chart line.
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
