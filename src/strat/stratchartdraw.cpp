/*
 * Redraws the stratigraphic chart onto a bitmap and, during an export, into an SVG or PDF document
 * by the same calls. redrawchart prepares the output, the level axis scale and one cache of sorted
 * levels, then runs a short-lived PanelDrawing per panel, from left to right. A panel draws its
 * title and level axis, settles its x range, then passes its columns, reordered by ascending
 * level, to the routine of its kind. The x ranges, their texts and the drawn axes are written back
 * into the chart, so a redraw changes it. Arrays of samples count from 1, and index 0 is unused.
 */
#include "strat/stratchartdraw.h"

#include "strat/stratchartbands.h"
#include "strat/stratchartzones.h"

#include "table/maindata.h"
#include "graph/graphaxes.h"
#include "graph/graphdocs.h"
#include "graph/graphsymbols.h"
#include "numlib/descriptive.h"
#include "platform/modal.h"
#include "platform/numberformat.h"

#include <cmath>
#include <map>
#include <optional>
#include <vector>

namespace {

// A tick walk stops after this many ticks even where a step is too small to
// move a large value.
constexpr int maxticks = 1000;

// The ticks from first by step up to end that pass shown, each the decimal
// it stands for (tickvalue), never a sum of rounded steps.
template <class Shown> std::vector<double> tickwalk(double first, double step, double end, Shown shown)
{
    // For example first 0, step 10 and end 35 visit 0, 10, 20 and 30, and shown then picks among
    // them.
    std::vector<double> ticks;
    for (int k = 0; k < maxticks; ++k) {
        const double v = tickvalue(first, step, k);
        // Written as a negation so that a NaN tick or end stops the walk too, where v > end would
        // let it run to maxticks.
        if (!(v <= end))
            break;
        if (shown(v))
            ticks.push_back(v);
    }
    return ticks;
}

constexpr TAlphaColor silhouettefill = 0x40000000u; // black at alpha 64
constexpr TAlphaColor barfill = 0x80000000u;        // black at alpha 128

// A black text: on the canvas centred in rect, in SVG at (sx, sy) with the
// anchor, in PDF with its left end at (px, py).
void chartlabel(ChartOutput &out, const QString &text, const QRectF &rect, double sx, double sy,
                std::string_view anchor, double px, double py)
{
    // The fill colour stays black afterwards, so a caller that fills shapes must set its own
    // colour after a label.
    out.canvas.fillColor = colors::Black;
    out.canvas.fillText(rect, text, Qt::AlignCenter);
    // SVG measures y downwards from the top and PDF upwards from the bottom, which is why callers
    // hand over separate positions for each.
    if (out.svgwrite())
        out.svgtext(sx, sy, anchor, text);
    else if (out.pdfwrite())
        out.pdftext(text, px, py, colors::Black, out.fontsize());
}

// The x range of a redraw without reset, from the edits. An edit still
// holding what the last reset wrote keeps the exact range of the data, and
// one that holds no number keeps the last range.
void takexrange(StratPanel &P)
{
    double v;
    // Parsing an untouched text would replace the data's own end by the formatted and possibly
    // rounded number, so the comparison with the reset text comes first. Start and end are handled
    // separately: editing one leaves the other exact.
    if (P.xstarttext != P.resetxstarttext && readxtext(P.xstarttext, v))
        P.xstart = v;
    if (P.xendtext != P.resetxendtext && readxtext(P.xendtext, v))
        P.xend = v;
}

// Text and reset text must be written together, since their equality is how takexrange recognises
// an edit nobody has touched.
void setxrange(StratPanel &P, double lo, double hi)
{
    P.xstart = lo;
    P.xend = hi;
    P.xstarttext = P.resetxstarttext = QString::fromStdString(numfmt::general(lo, 5, 0, '.'));
    P.xendtext = P.resetxendtext = QString::fromStdString(numfmt::general(hi, 5, 0, '.'));
}

// The range of the panel's numeric data columns over the rows whose level
// is present; 0 to 100 where there is none.
void datarange(const Tcolumns &columns, const StratPanel &P, const TarrayD &levels, double &lo, double &hi)
{
    lo = 0;
    hi = 100;
    // Tells the default range from a real one: the first value replaces both ends, so 5, 3 and 9
    // give 3 to 9 and the default 0 and 100 do not take part.
    bool found = false;
    for (int c = P.datacol; c <= P.data2col; ++c) {
        const Tcolumn &col = columns.columnlist[c];
        if (istextcolumn(col))
            continue;
        const TarrayD values = columnbyrow(columns, col);
        // Columns are read by selection row here, so levels must be in row order too, not sorted.
        for (int i = 1; i <= columns.numrows; ++i)
            if (!ismissing(levels[i]) && !ismissing(values[i])) {
                lo = found ? std::min(lo, values[i]) : values[i];
                hi = found ? std::max(hi, values[i]) : values[i];
                found = true;
            }
    }
}

// A level column at the rows of the selection, and sorted ascending with
// the row of each sorted level. Panels of one chart mostly share their level
// column: a redraw sorts each only once.
struct SortedLevels {
    // byrow is indexed by selection row, depths and order by sorted position. order holds row
    // numbers as doubles because it is sorted along with the levels, so it needs a cast before it
    // can index a column.
    TarrayD byrow, depths, order;
};

// Sorts a level column on first request and keeps it by column index. Entries are not refreshed,
// so the columns must stay unchanged and alive while the sorter is in use; redrawchart makes a new
// one for each redraw.
class LevelSorter {
public:
    explicit LevelSorter(const Tcolumns &columns) : columns_(columns) {}
    const SortedLevels &levels(int column)
    {
        auto found = sorted_.find(column);
        if (found != sorted_.end())
            return found->second;
        // References to elements of a std::map survive later insertions, so a panel may hold its
        // levels while other columns are added.
        SortedLevels &s = sorted_[column];
        s.byrow = columnbyrow(columns_, columns_.columnlist[column]);
        // The sort works in place, so it runs on a copy and byrow keeps the row order that
        // datarange needs.
        s.depths = s.byrow;
        const int n = columns_.numrows;
        s.order.resize(n + 1);
        for (int i = 0; i <= n; ++i)
            s.order[i] = i;
        // Levels 30, 10, 20 in rows 1 to 3 become depths 10, 20, 30 with order 2, 3, 1.
        sortvec2(n, s.depths, s.order);
        return s;
    }

private:
    const Tcolumns &columns_;
    std::map<int, SortedLevels> sorted_;
};

// Draws one panel during one redraw. P_ refers to the chart's own panel, so range changes made
// through it last. sorter_ is null when the chart has no columns, and draw must return before
// using it in that case.
class PanelDrawing {
public:
    PanelDrawing(StratChart &chart, ChartOutput &out, const LevelFrame &frame, LevelSorter *sorter, int g,
                 bool resetscale)
        : chart_(chart), out_(out), frame_(frame), sorter_(sorter), P_(chart.panels[g]), g_(g),
          startx_(chart.panelstart(g)), W_(P_.graphwidth - 20), H_(chart.chartheight), resetscale_(resetscale)
    {
    }

    void draw()
    {
        // The pen and fill are set again for each panel because the content routines of the
        // previous one leave their own colours behind.
        TCanvas &c = out_.canvas;
        c.strokeColor = colors::Black;
        c.thickness = 1;
        c.dash = TStrokeDash::Solid;
        c.fillColor = colors::Black;
        drawtitle();
        drawlevelaxis();
        if (!chart_.columns)
            return;
        // The title and level axis are already drawn at this point, so a panel whose columns do
        // not fit still shows its frame under the message.
        if (!columnsfit()) {
            platform::showError(QStringLiteral("Mismatch between data selection and chart setup"));
            return;
        }
        const SortedLevels &levels = sorter_->levels(P_.depthcol);
        // Must run before the panel is copied below, or the copy would carry the range of the
        // previous redraw.
        findxrange(levels.byrow);
        out_.line(startx_, H_ - chart_.botmargin, startx_ + W_, H_ - chart_.botmargin);
        // The range is widened on a copy, so the panel and its edits keep the range that was found
        // or typed.
        StratPanel shown = P_;
        widenrange(shown.xstart, shown.xend);
        // Two finite ends can still differ by infinity: -1e308 and 1e308 are valid doubles, but
        // their distance 2e308 overflows.
        if (!std::isfinite(shown.xend - shown.xstart) || !std::isfinite(frame_.bottomlevel - frame_.toplevel))
            return; // ends too far apart to map values between them
        if (iscurvekind(P_.kind))
            drawxticks(shown);
        drawcontent(shown, levels);
    }

private:
    // The indices are stored in the panel, while the columns come from the current selection,
    // which may have fewer. The later code indexes the column list without further checks.
    bool columnsfit() const
    {
        const int count = static_cast<int>(chart_.columns->columnlist.size());
        for (const int c : {P_.depthcol, P_.datacol, P_.data2col})
            if (c < 0 || c >= count)
                return false;
        return true;
    }

    // The tick labels of one of the panel's axes, for drawnAxes.
    void keepaxis(const QString &what, const std::vector<double> &ticks, double step, const QStringList &labels)
    {
        // Panels are numbered from 1 in the name, so index 0 gives "panel 1 levels".
        platform::DrawnAxis axis{QStringLiteral("panel %1 %2").arg(g_ + 1).arg(what), {}};
        for (size_t k = 0; k < ticks.size(); ++k)
            axis.ticks.push_back({ticks[k], step, 0, labels[qsizetype(k)]});
        // An axis without ticks is not recorded.
        if (!axis.ticks.empty())
            chart_.drawnaxes.push_back(std::move(axis));
    }

    void drawtitle()
    {
        // The width is needed for PDF, where text is placed by its left end; SVG centres it
        // through the anchor. The PDF height H_ - 12 is the SVG baseline 12 measured from the
        // bottom.
        const double TH = out_.canvas.textHeight(P_.title), TW = out_.canvas.textWidth(P_.title);
        chartlabel(out_, P_.title, QRectF(startx_, 2, W_, TH), startx_ + W_ / 2.0, 12, "middle",
                   startx_ + W_ / 2.0 - TW / 2, H_ - 12);
    }

    void drawlevelaxis()
    {
        const int top = chart_.topmargin, bottom = H_ - chart_.botmargin;
        if (P_.levelsleft)
            out_.line(startx_, top, startx_, bottom);
        if (P_.levelsright)
            out_.line(startx_ + W_, top, startx_ + W_, bottom);
        if (!P_.levelsleft && !P_.levelsright)
            return;
        // The scale computed in redrawchart may reach beyond the shown levels, so ticks outside
        // the frame are dropped.
        const std::vector<double> levels =
            tickwalk(chart_.valmin, chart_.step, chart_.valmax, [this](double d) { return levelinside(frame_, d); });
        const QStringList labels = ticklabels(levels, chart_.step);
        keepaxis(QStringLiteral("levels"), levels, chart_.step, labels);
        for (size_t k = 0; k < levels.size(); ++k) {
            const double y = dconvert(frame_, levels[k]);
            const QString &label = labels[qsizetype(k)];
            const double TW = out_.canvas.textWidth(label), TH = out_.canvas.textHeight(label);
            // A tick is 5 pixels long and its label begins 2 pixels beyond it, hence the 7. The
            // document baselines lie a few pixels below the tick so that the digits look centred
            // on it.
            if (P_.levelsleft) {
                out_.line(startx_ - 5, y, startx_, y);
                chartlabel(out_, label, QRectF(startx_ - 7 - TW, y - TH / 2, TW, TH), startx_ - 7, y + 4, "end",
                           startx_ - 7 - TW, H_ - y - 3);
            }
            if (P_.levelsright) {
                out_.line(startx_ + W_, y, startx_ + W_ + 5, y);
                chartlabel(out_, label, QRectF(startx_ + W_ + 7, y - TH / 2, TW, TH), startx_ + W_ + 7, y + 4, "",
                           startx_ + W_ + 7, H_ - y - 3);
            }
        }
    }

    // Sets the panel's x range, from the edits on a plain redraw and from the data on a reset.
    // Kinds that are not curves have no value scale of their own and get 0 to 100.
    void findxrange(const TarrayD &levels)
    {
        if (!resetscale_) {
            takexrange(P_);
            return;
        }
        double lo = 0, hi = 100;
        if (iscurvekind(P_.kind))
            datarange(*chart_.columns, P_, levels, lo, hi);
        setxrange(P_, lo, hi);
    }

    void drawxticks(const StratPanel &shown)
    {
        double first, step, end;
        int fault;
        SCALE(shown.xstart, shown.xend, 5, first, step, end, fault);
        // Without a usable scale the axis stays a bare line, and the content is still drawn.
        if (fault)
            return;
        const double base = H_ - chart_.botmargin;
        const std::vector<double> ticks =
            tickwalk(first, step, end, [&shown](double e) { return e >= shown.xstart && e <= shown.xend; });
        const QStringList labels = ticklabels(ticks, step);
        keepaxis(QStringLiteral("values"), ticks, step, labels);
        for (size_t k = 0; k < ticks.size(); ++k) {
            const double e = ticks[k];
            // Linear map of the shown range onto the panel's width: with startx_ 100, W_ 200 and a
            // range of 0 to 50, the value 25 lands at 100 + 25 * 200 / 50 = 200.
            const double f = startx_ + (e - shown.xstart) * W_ / (shown.xend - shown.xstart);
            const QString &label = labels[qsizetype(k)];
            const double TW = out_.canvas.textWidth(label), TH = out_.canvas.textHeight(label);
            out_.line(f, base, f, base + 5);
            // The PDF height follows from the SVG one: H_ - (base + 14) with base = H_ - botmargin
            // is botmargin - 14.
            chartlabel(out_, label, QRectF(f - TW / 2, base + 7, TW, TH), f, base + 14, "middle", f - TW / 2,
                       chart_.botmargin - 14);
        }
    }

    // Curves and zones are drawn column by column inside the loop; the kinds that need the panel's
    // columns together are drawn once after it.
    void drawcontent(const StratPanel &shown, const SortedLevels &levels)
    {
        const Tcolumns &columns = *chart_.columns;
        const int n = columns.numrows;
        // CurvePanel keeps references to the frame and to shown, so both must outlive the calls
        // that receive p.
        const CurvePanel p{frame_, shown, startx_};
        // One buffer serves the columns in turn; each curve column overwrites the whole of 1 to n,
        // so nothing carries over.
        TarrayD vec(n + 1, 0);
        for (int c = P_.datacol; c <= P_.data2col; ++c) {
            const Tcolumn &col = columns.columnlist[c];
            if (P_.kind == PanelKind::Zones && istextcolumn(col))
                drawzones(out_, p, levels.depths, textsbyrow(columns, col), levels.order);
            if (!iscurvekind(P_.kind) || istextcolumn(col))
                continue;
            const TarrayD values = columnbyrow(columns, col);
            // Brings the values into the order of the sorted levels: with order 2, 3, 1 the row
            // values 5, 6, 7 become 6, 7, 5.
            for (int i = 1; i <= n; ++i)
                vec[i] = values[static_cast<int>(levels.order[i])];
            switch (P_.kind) {
            case PanelKind::Line: drawpolyline(out_, p, levels.depths, vec); break;
            case PanelKind::Dots: drawdots(out_, p, levels.depths, vec); break;
            case PanelKind::LineDots: drawlinedots(out_, p, levels.depths, vec); break;
            case PanelKind::Silhouette: drawsilhouette(out_, p, levels.depths, vec); break;
            case PanelKind::Bars: drawbars(out_, p, levels.depths, vec); break;
            default: break;
            }
        }
        if (P_.kind == PanelKind::Stacked)
            drawstack(out_, p, columns, levels.depths, levels.order);
        else if (P_.kind == PanelKind::Spindle)
            drawspindle(out_, p, columns, levels.depths, levels.order);
        else if (P_.kind == PanelKind::Lithology && istextcolumn(columns.columnlist[P_.datacol]))
            drawlitho(out_, p, columns, levels.depths, levels.order);
    }

    StratChart &chart_;
    ChartOutput &out_;
    const LevelFrame &frame_;
    LevelSorter *sorter_;
    StratPanel &P_;
    const int g_, startx_, W_, H_;
    const bool resetscale_;
};

// At most about how many bytes the export of the chart takes, so that the
// document is built in one buffer (pages never written are never touched).
size_t documentsize(const StratChart &chart, ChartOutput::Mode mode)
{
    if (mode == ChartOutput::Screen)
        return 0;
    // Bytes per sample and column of each kind in SVG and in PDF (lithology
    // is drawn on the bitmap only).
    static const size_t svgbytes[] = {40, 90, 130, 40, 140, 80, 130, 260, 0},
                        pdfbytes[] = {40, 380, 420, 40, 80, 40, 80, 200, 0};
    size_t bytes = 4096;
    const size_t rows = chart.columns ? static_cast<size_t>(chart.columns->numrows) : 0;
    for (const StratPanel &P : chart.panels) {
        bytes += 4096;
        // A negative column count would turn into a huge size_t in the product below.
        if (P.data2col < P.datacol)
            continue;
        // The kind's number indexes the byte tables, so their entries must follow the order of
        // PanelKind, and a new kind needs an entry in both.
        const int k = static_cast<int>(P.kind);
        // For example 1000 rows and 2 columns of a kind with 90 bytes add 180000.
        bytes += rows * static_cast<size_t>(P.data2col - P.datacol + 1) *
                 (mode == ChartOutput::Svg ? svgbytes[k] : pdfbytes[k]);
    }
    return bytes;
}

QPointF canvaspoint(const CurvePanel &p, double d, double v)
{
    // transpoint converts both numbers in place, so afterwards v is the canvas x and d the canvas
    // y; they are returned in that order.
    transpoint(p.frame, p.panel, p.startx, d, v);
    return {v, d};
}

// Callers size their point lists and split their paths by this count, so it must use the same test
// as the loops that collect the points.
int countvisible(const CurvePanel &p, const TarrayD &depths, const TarrayD &vec)
{
    int count = 0;
    for (int i = 1; i < static_cast<int>(vec.size()); ++i)
        count += visible(p, depths[i], vec[i]);
    return count;
}

} // namespace

// The text is taken by value because changecommas rewrites it, and the caller's edit should stay
// as typed.
bool readxtext(QString text, double &value)
{
    TmainData::changecommas(text);
    return numfmt::parse(text, value);
}

bool visible(const CurvePanel &p, double d, double v)
{
    // Missing numbers are ruled out before the range test, which therefore compares real values.
    return !ismissing(d) && !ismissing(v) && inside(p.frame, p.panel, d, v);
}

QPointF pathpoint(const CurvePanel &p, double d, double v)
{
    const QPointF q = canvaspoint(p, d, v);
    return {static_cast<float>(q.x()), static_cast<float>(q.y())};
}

void svgpath(ChartOutput &out, const std::vector<QPointF> &pts, int first, int last, std::string_view tail)
{
    DocText t(DocText::Svg);
    // The d attribute is left open here, so tail has to begin with its closing quote and end the
    // element.
    t << R"(<path d="M )" << pts[first].x() << " " << pts[first].y() << " L";
    for (int k = first + 1; k <= last; ++k)
        t << " " << pts[k].x() << " " << pts[k].y();
    t << tail;
    out.svgline(t.str());
}

void pdfpath(ChartOutput &out, const std::vector<QPointF> &pts, int first, int last, std::string_view front)
{
    // Subtracting from the height turns canvas y, which grows downwards, into PDF y, which grows
    // upwards.
    const int H = out.height();
    DocText t(DocText::Pdf);
    t << front << pts[first].x() << " " << H - pts[first].y() << " m ";
    // This builds the path without painting it; the caller must follow with an operator such as S
    // or f.
    out.pdfstream(t.str());
    for (int k = first + 1; k <= last; ++k) {
        DocText l(DocText::Pdf);
        l << pts[k].x() << " " << H - pts[k].y() << " l ";
        out.pdfstream(l.str());
    }
}

std::vector<QPointF> pixelrowpath(const std::vector<QPointF> &pts, int rowparts)
{
    std::vector<QPointF> out;
    out.reserve(std::min<size_t>(pts.size(), 4096));
    // An index no point has, so the first call of keep always stores its point.
    size_t pushed = pts.size(); // none yet
    // One point can be first, leftmost and last at once. The indices arrive in ascending order, so
    // comparing with the one stored last is enough to avoid duplicates. In a run 0 to 4 with the
    // rightmost point at 0 and the leftmost at 3, points 0, 3 and 4 are kept.
    auto keep = [&](size_t k) {
        if (k != pushed)
            out.push_back(pts[k]);
        pushed = k;
    };
    for (size_t first = 0; first < pts.size();) {
        // With rowparts 4, y 10.3 and 10.4 both give 41 and share a run, while 10.6 gives 42 and
        // starts the next.
        const double row = std::floor(pts[first].y() * rowparts);
        size_t last = first, left = first, right = first;
        while (last + 1 < pts.size() && std::floor(pts[last + 1].y() * rowparts) == row) {
            ++last;
            if (pts[last].x() < pts[left].x())
                left = last;
            if (pts[last].x() > pts[right].x())
                right = last;
        }
        keep(first);
        // Whichever extreme comes first in the path is kept first, so the thinned path runs in the
        // same direction as the full one.
        keep(std::min(left, right));
        keep(std::max(left, right));
        keep(last);
        first = last + 1;
    }
    return out;
}

std::string redrawchart(StratChart &chart, QImage &bitmap, ChartOutput::Mode mode, bool resetscale)
{
    const int W = chart.chartwidth(), H = chart.chartheight;
    // A bitmap of the right size is reused; its old content is wiped by the clear below.
    if (bitmap.width() != W || bitmap.height() != H)
        bitmap = QImage(W, H, QImage::Format_ARGB32_Premultiplied);
    ChartOutput out(bitmap, mode, chart.fontname, chart.fontsize);
    out.reserve(documentsize(chart, mode));
    out.begindocument(W, H);
    out.canvas.clear(colors::White);
    const LevelFrame frame = levelframe(chart);
    // Panels append their axes while drawing, so without this the axes of earlier redraws would
    // pile up.
    chart.drawnaxes.clear();
    int fault;
    // The ends swap places with the direction of the level axis, because the tick walk climbs from
    // valmin to valmax.
    if (chart.depth)
        SCALE(frame.toplevel, frame.bottomlevel, chart.levelticks, chart.valmin, chart.step, chart.valmax, fault);
    else
        SCALE(frame.bottomlevel, frame.toplevel, chart.levelticks, chart.valmin, chart.step, chart.valmax, fault);
    // Shared by the panels of this redraw, so a level column used by several of them is sorted
    // once.
    std::optional<LevelSorter> sorter;
    if (chart.columns)
        sorter.emplace(*chart.columns);
    for (int g = 0; g < static_cast<int>(chart.panels.size()); ++g)
        PanelDrawing(chart, out, frame, sorter ? &*sorter : nullptr, g, resetscale).draw();
    // The document has to be closed before it is taken out.
    out.enddocument();
    return out.takedocument();
}

void drawpolyline(ChartOutput &out, const CurvePanel &p, const TarrayD &depths, const TarrayD &vec)
{
    // A line needs two points, so a single visible sample leaves no trace here.
    const int count = countvisible(p, depths, vec);
    if (count < 2)
        return;
    std::vector<QPointF> pts;
    pts.reserve(count);
    // Samples that are not visible are skipped rather than breaking the line: it runs straight
    // between the visible neighbours.
    for (int i = 1; i < static_cast<int>(vec.size()); ++i)
        if (visible(p, depths[i], vec[i]))
            pts.push_back(pathpoint(p, depths[i], vec[i]));
    TCanvas &c = out.canvas;
    // A line one pixel wide swept across a run every quarter pixel covers
    // the run's pixels as the whole run of segments does.
    const std::vector<QPointF> shown = pixelrowpath(pts, 4);
    c.drawPolyline(shown.data(), static_cast<int>(shown.size()));
    if (out.svgwrite()) {
        DocText tail(DocText::Svg);
        tail << R"(" stroke=")" << svgcolor(c.strokeColor) << R"(" fill="none" stroke-width=")" << double(c.thickness)
             << R"("/>)";
        // The documents get the full list pts, not the thinned one, in pieces of limited extent.
        forpieces(count, [&](int first, int last) { svgpath(out, pts, first, last, tail.str()); });
    } else if (out.pdfwrite()) {
        // The colour and width the first piece sets hold for the others.
        DocText front(DocText::Pdf);
        front << pdfcolor(c.strokeColor) << " RG " << double(c.thickness) << " w ";
        forpieces(count, [&](int first, int last) {
            pdfpath(out, pts, first, last, first == 0 ? front.str() : std::string());
            out.pdfstream("S ");
        });
    }
}

// The band between r grown and r shrunk by half a pixel, as a stroke of r
// covers it. Filled as one area it costs a fraction of the stroke, which
// matters for panels of many thousand bars.
void outlinerect(TCanvas &c, const QRectF &r)
{
    // The fill colour is borrowed for the outline and given back at the end; drawbars reads it
    // again afterwards for the document.
    const TAlphaColor fill = c.fillColor;
    c.fillColor = c.strokeColor;
    // A one pixel stroke lies half inside and half outside the edge, so a box from 0 to 10 gets a
    // left band from -0.5 to 0.5 and a right one from 9.5 to 10.5.
    const QRectF outer = r.adjusted(-0.5, -0.5, 0.5, 0.5);
    // In a box this narrow the opposite bands touch or overlap and no interior is left, so one
    // fill covers the outline.
    if (r.width() <= 1 || r.height() <= 1) {
        c.fillRect(outer);
    } else {
        // The sides at full height: a bar's left edge lies on whole pixels,
        // so its corners are shaded as a stroke shades them.
        c.fillRect(QRectF(outer.left(), outer.top(), 1, outer.height()));
        c.fillRect(QRectF(outer.right() - 1, outer.top(), 1, outer.height()));
        // Starting one pixel in and stopping one pixel short keeps the corners from being painted
        // twice, which would show with a translucent colour.
        c.fillRect(QRectF(outer.left() + 1, outer.top(), outer.width() - 2, 1));
        c.fillRect(QRectF(outer.left() + 1, outer.bottom() - 1, outer.width() - 2, 1));
    }
    c.fillColor = fill;
}

void chartbox(ChartOutput &out, const QRectF &r, TAlphaColor colour)
{
    TCanvas &c = out.canvas;
    c.fillColor = colour;
    c.fillRect(r);
    // The outline goes on after the fill, which would otherwise cover its inner half.
    outlinerect(c, r);
    if (out.svgwrite()) {
        DocText t(DocText::Svg);
        t << R"(<rect width=")" << r.width() << R"(" height=")" << r.height() << R"(" x=")" << r.left() << R"(" y=")"
          << r.top() << R"(" fill=")" << svgcolor(colour) << R"(" stroke="black" stroke-width="1" fill-opacity="1.0"/>)";
        out.svgline(t.str());
    } else if (out.pdfwrite()) {
        DocText t(DocText::Pdf);
        // PDF places a rectangle by its lower left corner, hence bottom rather than top: at height
        // 400, a box from y 100 to 150 starts at 250 and rises 50. The q and Q pair keeps its
        // colours from leaking into later drawing.
        t << "q 0 0 0 RG " << pdfcolor(colour) << " rg 1 w " << r.left() << " " << out.height() - r.bottom() << " "
          << r.width() << " " << r.height() << " re b Q ";
        out.pdfstream(t.str());
    }
}

void drawdots(ChartOutput &out, const CurvePanel &p, const TarrayD &depths, const TarrayD &vec)
{
    TCanvas &c = out.canvas;
    // The documents read this colour back for each dot.
    c.fillColor = colors::Black;
    // Dots are stamped from a picture of the dot, which dense panels need.
    const TCanvas::MarkKey dot{0, colors::Black, 0, TStrokeDash::Solid, 2};
    auto paint = [](TCanvas &mark, double x, double y) {
        mark.fillColor = colors::Black;
        mark.fillEllipse(QRectF(x - 2, y - 2, 4, 4));
    };
    for (int i = 1; i < static_cast<int>(vec.size()); ++i) {
        if (!visible(p, depths[i], vec[i]))
            continue;
        const QPointF q = canvaspoint(p, depths[i], vec[i]);
        // The key and paint must describe the same dot: radius 2, black, without an outline.
        c.drawMark(dot, 2, q.x(), q.y(), paint);
        if (out.svgwrite()) {
            DocText t(DocText::Svg);
            t << R"(<circle cx=")" << q.x() << R"(" cy=")" << q.y() << R"(" r="2" fill=")" << svgcolor(c.fillColor)
              << R"(" stroke="none"/>)";
            out.svgline(t.str());
        } else if (out.pdfwrite()) {
            out.pdfstream(pdfellipse(q.x(), out.height() - q.y(), 2, 2, false, true, false, "", pdfcolor(c.fillColor),
                                     1, "", ""));
        }
    }
}

void drawlinedots(ChartOutput &out, const CurvePanel &p, const TarrayD &depths, const TarrayD &vec)
{
    // The line comes first so that the dots lie on top of it. A lone visible sample still gets its
    // dot.
    drawpolyline(out, p, depths, vec);
    drawdots(out, p, depths, vec);
}

void drawsilhouette(ChartOutput &out, const CurvePanel &p, const TarrayD &depths, const TarrayD &vec)
{
    // The figure closes along the panel's left edge at the first and last
    // present levels.
    const int n = static_cast<int>(vec.size()) - 1;
    // Missing levels at either end of the sorted list cannot give a closing point, so both ends
    // move inwards past them. If nothing remains, there is no figure.
    int first = 1, last = n;
    while (first <= n && ismissing(depths[first]))
        ++first;
    while (last >= first && ismissing(depths[last]))
        --last;
    if (first > last)
        return;
    // The two extra points are the closing ones; without them the last points would be lost from
    // the documents.
    const int count = countvisible(p, depths, vec) + 2;
    std::vector<QPointF> pts;
    pts.reserve(count);
    auto closing = [&](double level) {
        // The value 0 is a placeholder: just the y of this point is used, and x is the panel's
        // left edge.
        const QPointF q = pathpoint(p, level, 0);
        pts.emplace_back(p.startx, q.y());
    };
    closing(depths[first]);
    for (int i = 1; i <= n; ++i)
        if (visible(p, depths[i], vec[i]))
            pts.push_back(pathpoint(p, depths[i], vec[i]));
    closing(depths[last]);
    TCanvas &c = out.canvas;
    c.fillColor = silhouettefill;
    // A fill differs only in the shading of the edge pixels of a row.
    const std::vector<QPointF> shown = pixelrowpath(pts, 1);
    c.fillPolygon(shown.data(), static_cast<int>(shown.size()));
    if (out.svgwrite()) {
        DocText tail(DocText::Svg);
        tail << R"(" stroke="none" fill=")" << svgcolor(c.fillColor) << R"(" fill-opacity="0.25"/>)";
        forpieces(count, [&](int a, int b) { svgpath(out, pts, a, b, tail.str()); });
    } else if (out.pdfwrite()) {
        // Unlike the polyline, each piece repeats the front, because the Q that ends a piece also
        // discards its colour.
        const std::string front = "q " + pdfcolor(c.fillColor) + " rg /GS1 gs ";
        forpieces(count, [&](int a, int b) {
            pdfpath(out, pts, a, b, front);
            out.pdfstream("f Q ");
        });
    }
}

void drawbars(ChartOutput &out, const CurvePanel &p, const TarrayD &depths, const TarrayD &vec)
{
    TCanvas &c = out.canvas;
    for (int i = 1; i < static_cast<int>(vec.size()); ++i) {
        if (!visible(p, depths[i], vec[i]))
            continue;
        const QPointF q = canvaspoint(p, depths[i], vec[i]);
        // Bars grow from the panel's left edge, not from the value 0, so their length shows the
        // distance from the start of the shown range.
        const double width = q.x() - p.startx;
        // The bar is 4 pixels high and centred on its level.
        const QRectF bar(p.startx, q.y() - 2, width, 4);
        c.fillColor = barfill;
        c.fillRect(bar);
        outlinerect(c, bar);
        if (out.svgwrite()) {
            DocText t(DocText::Svg);
            t << R"(<rect width=")" << width << R"(" height="4" x=")" << p.startx << R"(" y=")" << q.y() - 2
              << R"(" fill=")" << svgcolor(c.fillColor) << R"(" stroke="black" stroke-width="1" fill-opacity="0.5"/>)";
            out.svgline(t.str());
        } else if (out.pdfwrite()) {
            DocText t(DocText::Pdf);
            // The lower edge is at canvas y + 2, which is height - y - 2 in PDF: for height 400
            // and y 100 the bar runs from 298 up to 302.
            t << "q 0 0 0 RG " << pdfcolor(c.fillColor) << " rg /GS1 gs 1 w " << p.startx << " "
              << out.height() - q.y() - 2 << " " << width << " 4 re b Q ";
            out.pdfstream(t.str());
        }
    }
}
