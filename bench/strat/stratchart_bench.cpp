// Speed of the stratigraphic chart on a long core: 10 panels (two of each
// curve kind) over 50,000 levels. Targets: a redraw under 300 ms, the SVG
// and the PDF export under 2 s each. A lithology panel of 10,000 intervals
// in a chart 1,000 pixels high: a redraw under 200 ms.
#include "../graph/benchapp.h"
#include "strat/stratchartdraw.h"

#include <benchmark/benchmark.h>
#include <cmath>

namespace {

// Panel p plots column p, because the depth column takes index 0 and one curve per panel follows
// it.
constexpr int levels = 50000, panels = 10;

// Values are one-based: element 0 is an unused zero, hence levels + 1 entries. A caller with
// another row count must resize vec and reset nall and n together.
Tcolumn column(const char *name)
{
    Tcolumn c;
    c.name = QLatin1String(name);
    c.datatype = QStringLiteral("-");
    c.vec.assign(levels + 1, 0);
    c.nall = c.n = levels;
    return c;
}

// Depths in random order (a sort on every redraw) with one curve per panel.
const Tcolumns &core()
{
    // Built on the first call and kept until the program ends, so the pointer stored in
    // chart.columns stays valid and later benchmarks skip the setup.
    static const Tcolumns columns = [] {
        Tcolumns s;
        s.numrows = levels;
        s.columnlist.push_back(column("depth"));
        // 7919 shares no factor with 50,000, so the remainders take each value from 0 to 49,999
        // once: row 1 gets depth 79.19, row 2 158.38 and row 50,000 gets 0. The largest product,
        // 395,950,000, still fits an int.
        for (int i = 1; i <= levels; ++i)
            s.columnlist[0].vec[i] = (i * 7919) % levels * 0.01;
        for (int p = 1; p <= panels; ++p) {
            Tcolumn c = column("proxy");
            // p sets the frequency: about 8 sine cycles over the rows for panel 1, about 80 for
            // panel 10.
            for (int i = 1; i <= levels; ++i)
                c.vec[i] = 50 + 40 * std::sin(i * 0.001 * p) + (i % 13);
            s.columnlist.push_back(std::move(c));
        }
        s.numcolumns = panels + 1;
        return s;
    }();
    return columns;
}

StratChart longchart()
{
    StratChart chart;
    chart.columns = &core();
    chart.depth = true;
    chart.bottomlevel = levels * 0.01;
    chart.toplevel = 0;
    chart.chartheight = 800;
    for (int p = 1; p <= panels; ++p) {
        StratPanel panel;
        panel.title = QStringLiteral("Proxy %1").arg(p);
        panel.datacol = panel.data2col = p;
        // The five kinds come round twice: panels 1 and 6 get value 0, panels 5 and 10 get value
        // 4.
        panel.kind = static_cast<PanelKind>((p - 1) % 5);
        panel.levelsleft = p == 1;
        chart.panels.push_back(panel);
    }
    return chart;
}

void run(benchmark::State &state, ChartOutput::Mode mode)
{
    app();
    StratChart chart = longchart();
    QImage bitmap;
    // One screen redraw runs before the timing with the last argument true; the timed calls pass
    // false and reuse this chart and bitmap.
    redrawchart(chart, bitmap, ChartOutput::Screen, true);
    size_t bytes = 0;
    for (auto _ : state)
        bytes = redrawchart(chart, bitmap, mode, false).size();
    state.counters["MB"] = bytes / 1e6;
}

void BM_StratChartRedraw(benchmark::State &state) { run(state, ChartOutput::Screen); }
void BM_StratChartSvg(benchmark::State &state) { run(state, ChartOutput::Svg); }
void BM_StratChartPdf(benchmark::State &state) { run(state, ChartOutput::Pdf); }
// Intervals of every rock code (and some of half width) down 10,000 levels.
const Tcolumns &lithologylog()
{
    static const Tcolumns columns = [] {
        constexpr int intervals = 10000;
        const char *codes[] = {"SST", "CST", "CGL", "SLT", "SLS", "SHA", "LST", "IGN", "MIS", "xyz"};
        Tcolumns s;
        s.numrows = intervals + 1;
        // column() sizes for 50,000 levels, so vectors and counts are reset here to 10,001 rows,
        // the depths that bound 10,000 intervals.
        Tcolumn depth = column("depth"), width = column("width");
        depth.vec.assign(s.numrows + 1, 0);
        width.vec.assign(s.numrows + 1, 0);
        depth.nall = depth.n = width.nall = width.n = s.numrows;
        Tcolumn rock;
        rock.name = QStringLiteral("rock");
        rock.datatype = QStringLiteral("String");
        for (int i = 1; i <= s.numrows; ++i) {
            depth.vec[i] = i;
            width.vec[i] = i % 3 ? 100 : 50;
            // strings is filled from index 0, unlike vec, so row i lands at i - 1. Row 1 gets CST,
            // row 10 SST.
            rock.strings << QLatin1String(codes[i % 10]);
        }
        rock.nall = rock.n = s.numrows;
        // This order fixes the indices used by the lithology panel: 1 for rock, 2 for width.
        s.columnlist = {depth, rock, width};
        s.numcolumns = 3;
        return s;
    }();
    return columns;
}

void BM_StratChartLithology(benchmark::State &state)
{
    app();
    StratChart chart;
    chart.columns = &lithologylog();
    chart.depth = true;
    chart.bottomlevel = 10001;
    chart.toplevel = 1;
    chart.chartheight = 1000;
    StratPanel panel;
    panel.kind = PanelKind::Lithology;
    panel.datacol = 1;
    panel.data2col = 2;
    panel.graphwidth = 200;
    chart.panels.push_back(panel);
    QImage bitmap;
    redrawchart(chart, bitmap, ChartOutput::Screen, true);
    for (auto _ : state)
        redrawchart(chart, bitmap, ChartOutput::Screen, false);
}

BENCHMARK(BM_StratChartRedraw)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StratChartSvg)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StratChartPdf)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StratChartLithology)->Unit(benchmark::kMillisecond);

} // namespace
