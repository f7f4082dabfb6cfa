#pragma once
// A small chart for the drawing tests: columns made from value lists, one
// panel, and its SVG and PDF documents cut into lines.

#include "documenttest.h"
#include "numlib/arrays.h"
#include "strat/stratchartdraw.h"

#include <QImage>
#include <initializer_list>
#include <string>
#include <vector>

namespace charttest {

using testsupport::countOf;
using testsupport::expectValidPdf;
using testsupport::expectValidSvg;
using testsupport::splitLines;

constexpr double NA = missingcode;

// A numeric column of the values given, from the selection's first row.
inline Tcolumn numbers(const char *name, std::initializer_list<double> values)
{
    Tcolumn c;
    c.name = QString::fromLatin1(name);
    c.datatype = QStringLiteral("-");
    c.vec.push_back(0);
    for (double v : values) {
        c.vec.push_back(v);
        c.n += v != NA;
    }
    c.nall = static_cast<int>(values.size());
    return c;
}

inline Tcolumn texts(const char *name, std::initializer_list<const char *> values)
{
    Tcolumn c;
    c.name = QString::fromLatin1(name);
    c.datatype = QStringLiteral("String");
    for (const char *v : values)
        c.strings << QString::fromUtf8(v);
    c.nall = c.n = static_cast<int>(values.size());
    return c;
}

inline Tcolumns selection(std::initializer_list<Tcolumn> list)
{
    Tcolumns s;
    s.columnlist = list;
    s.numcolumns = static_cast<int>(list.size());
    for (const Tcolumn &c : list)
        s.numrows = std::max(s.numrows, c.nall);
    return s;
}

// A chart 375 high whose levels 0 to 295 (heights) map to y = 335 - level,
// with one panel 120 wide (plot width 100) at x = 50 whose values 0 to 100
// map to x = 50 + value: a level d and a value v lie at canvas (50 + v,
// 335 - d) and at PDF (50 + v, 40 + d).
struct Chart {
    explicit Chart(Tcolumns data, PanelKind kind = PanelKind::Line) : columns(std::move(data))
    {
        chart.columns = &columns;
        chart.bottomlevel = 0;
        chart.toplevel = 295;
        StratPanel p;
        p.graphwidth = 120;
        p.kind = kind;
        p.datacol = p.data2col = columns.numcolumns > 1 ? 1 : 0;
        chart.panels.push_back(p);
    }
    StratPanel &panel() { return chart.panels.front(); }
    std::string draw(ChartOutput::Mode mode, bool reset = false) { return redrawchart(chart, bitmap, mode, reset); }
    std::string svg(bool reset = false) { return draw(ChartOutput::Svg, reset); }
    std::string pdf(bool reset = false) { return draw(ChartOutput::Pdf, reset); }

    Tcolumns columns;
    StratChart chart;
    QImage bitmap;
};

// The lines of a document that start with prefix.
inline std::vector<std::string> linesStarting(const std::string &doc, const std::string &prefix)
{
    std::vector<std::string> out;
    for (const std::string &l : splitLines(doc))
        if (l.rfind(prefix, 0) == 0)
            out.push_back(l);
    return out;
}

// The lines of the PDF content stream.
inline std::vector<std::string> streamLines(const std::string &pdf)
{
    const std::vector<std::string> lines = splitLines(pdf);
    std::vector<std::string> out;
    bool inside = false;
    for (const std::string &l : lines) {
        if (l == "endstream")
            break;
        if (inside)
            out.push_back(l);
        inside = inside || l == "stream";
    }
    if (!out.empty() && out.back().empty())
        out.pop_back(); // the line end after the stream
    return out;
}

// The part of lines from the first that starts with prefix, count lines long.
inline std::vector<std::string> run(const std::vector<std::string> &lines, const std::string &prefix, size_t count)
{
    for (size_t i = 0; i < lines.size(); ++i)
        if (lines[i].rfind(prefix, 0) == 0)
            return std::vector<std::string>(lines.begin() + i, lines.begin() + std::min(lines.size(), i + count));
    return {};
}

} // namespace charttest
