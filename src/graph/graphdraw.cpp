/*
 * Runs one drawing pass over a graph's object list and turns it into pixels and, when asked, into
 * SVG or PDF text. grdraw fits margins and labels first, then lets the layers, axes, legend and
 * margin texts paint on one shared canvas; the documents grow in the same order, because drawing
 * steps append to them as they paint. State passes between the steps through the graph record and
 * the canvas (font, colours, clip), so their order matters. The two document functions set a flag,
 * run the same pass and hand back the buffer it filled.
 */
#include "graph/graphdraw.h"

#include "graph/graphaxes.h"
#include "graph/graphcanvas.h"
#include "graph/graphcolors.h"
#include "graph/graphdocs.h"
#include "graph/graphellipses.h"
#include "graph/graphlabels.h"
#include "graph/graphlines.h"
#include "graph/graphmatrix.h"
#include "graph/graphpolys.h"
#include "graph/graphshapes.h"
#include "graph/graphsymbols.h"
#include "graph/graphtexts.h"
#include "graph/graphviewport.h"
#include "platform/backgroundtask.h"

#include <cmath>

void grdrawobject(grcontextP grc, int index, TCanvas &canvas)
{
    const otype kind = grc->grobjects[index].otyp;
    if (ispointsymbolkind(kind) || kind == otype::Points) {
        drawpointsymbol(grc, index, canvas);
        return;
    }
    switch (kind) {
    case otype::Txt:
    case otype::TxtRot:
    case otype::TxtRight:
    case otype::TxtCenter: drawtextobject(grc, index, canvas); break;
    case otype::Line:
    case otype::Segments: drawline(grc, index, canvas); break;
    case otype::Horibarline:
    case otype::Vertbarline: drawbarline(grc, index, canvas); break;
    case otype::Bubble: drawbubble(grc, index, canvas); break;
    case otype::Polygon: drawpolygon(grc, index, canvas); break;
    case otype::Polyline: drawpolyline(grc, index, canvas); break;
    case otype::Rec: drawrect(grc, index, canvas); break;
    case otype::Sector: drawsector(grc, index, canvas); break;
    case otype::Arc: drawarc(grc, index, canvas); break;
    case otype::Ellipse: drawellipse(grc, index, canvas); break;
    case otype::Colcircle: drawcolcircle(grc, index, canvas); break;
    case otype::Matrix: drawmatrix(grc, index, canvas); break;
    default: break;
    }
}

namespace {

// The strict comparisons reject an empty or reversed range, such as 3 to 3, and a NaN end fails
// the finiteness test. Asked only after fitmargins, since the margins enter the size test.
bool drawable(const grcontext &grc, int W, int H)
{
    // Ends that are finite can still be too far apart to subtract (-1e308 to
    // 1e308): every pixel would then be NaN.
    const bool finite = std::isfinite(grc.xscaleend - grc.xscalestart) &&
                        std::isfinite(grc.yscaleend - grc.yscalestart) && std::isfinite(grc.scalex) &&
                        std::isfinite(grc.scaley);
    return W >= grc.left + grc.right && H >= grc.top + grc.bottom && finite && grc.xscalestart < grc.xscaleend &&
           grc.yscalestart < grc.yscaleend;
}

void drawframe(grcontextP grc, TCanvas &canvas, int H)
{
    const QRectF plot(grc->left, grc->top, grc->width, plotheight(*grc, H));
    canvas.strokeColor = colors::Black;
    canvas.fillColor = grc->framecol;
    if (grc->blue)
        canvas.fillRect(plot);
    canvas.drawRect(plot);
    if (grc->svg)
        svgframe(grc, H);
    if (grc->pdf)
        pdfframe(grc, H);
}

// Texts other than row labels (spoke names, sector labels, frame labels) are
// drawn whole when their anchor is in view. Everything else is cut at the
// plot area: points, bubbles and row labels (which the label de-overlap keeps
// inside it) never cover the tick labels or axis titles.
bool drawnwhole(const grobject &o)
{
    switch (o.otyp) {
    case otype::TxtRot:
    case otype::TxtRight:
    case otype::TxtCenter: return true;
    case otype::Txt: return !o.rowlabel;
    default: return false;
    }
}

// The clip to the plot area on the canvas and in the documents, switched on
// and off between the objects of the layers as their kinds need it.
class PlotAreaClip {
public:
    PlotAreaClip(grcontextP grc, TCanvas &canvas, int H) : grc_(grc), canvas_(canvas), H_(H) {}
    // Closes a clip still open on either way out of drawlayers, finished or cancelled, so that
    // saves and document groups stay paired and the steps after the layers paint unclipped.
    ~PlotAreaClip() { set(false); }

    void set(bool on)
    {
        // Only a change writes anything, so neighbours with the same need share one group: two
        // points, a spoke name and another point give on, off, on, which is two groups for three
        // points.
        if (on == on_)
            return;
        on_ = on;
        if (on) {
            canvas_.save();
            canvas_.clipTo(QRectF(grc_->left, grc_->top, grc_->width, plotheight(*grc_, H_)));
        } else
            canvas_.restore();
        if (grc_->svg)
            svgwrite(grc_, on ? R"svg(<g clip-path="url(#cliprect)">)svg" : "</g>");
        if (grc_->pdf)
            pdfstream(grc_, on ? "q " + pdfplotrect(*grc_, H_) + " re W n " : std::string("Q "));
    }

private:
    grcontextP grc_;
    TCanvas &canvas_;
    int H_;
    bool on_ = false;
};

// The objects drawn between two looks at the cancel flag of a drawing made
// on a background task.
constexpr int objectsbetweenpolls = 4096;

// False when the drawing's task was cancelled: the layers are then
// unfinished.
bool drawlayers(grcontextP grc, TCanvas &canvas, int H)
{
    PlotAreaClip clip(grc, canvas, H);
    clip.set(true);
    const int n = static_cast<int>(grc->grobjects.size());
    for (int layer = 0; layer <= 3; ++layer) {
        for (int i = 0; i < n; ++i) {
            // Tested before the layer filter, so objects of other layers count too: with 10,000
            // objects the flag is read at 0, 4096 and 8192 in each of the four sweeps.
            if (i % objectsbetweenpolls == 0 && platform::BackgroundTask::cancelled())
                return false;
            const grobject &o = grc->grobjects[i];
            if (o.tag != layer)
                continue;
            clip.set(!drawnwhole(o));
            grdrawobject(grc, i, canvas);
        }
        if (layer == 0 && grc->grid) {
            // The last object of layer 0 may have been a text drawn whole, which switched the clip
            // off; the grid would then be painted and written unclipped.
            clip.set(true);
            drawgrid(grc, canvas);
        }
    }
    return true;
}

void drawmarginlabels(grcontextP grc, TCanvas &canvas)
{
    for (const otype kind : {otype::Toplabel, otype::Rightlabel}) {
        const double size = marginlabelsize(grc, canvas, kind);
        canvas.setFont(grc->font, size);
        for (int i = 0; i < static_cast<int>(grc->grobjects.size()); ++i) {
            const grobject &o = grc->grobjects[i];
            if (o.tag == 10 && o.otyp == kind)
                drawmarginlabel(grc, i, canvas, size);
        }
    }
    // drawtitle measures and paints with whatever font the canvas holds, so the graph's own size
    // has to be back by then.
    canvas.setFont(grc->font, grc->fontsize);
}

// The canvas box is centred on pixel row 35, while the documents place a baseline at row 45. The
// PDF text is positioned by its left end, found from the width measured on the canvas: in a 400 x
// 300 bitmap a title 100 wide starts at x 150, y 255.
void drawtitle(grcontextP grc, TCanvas &canvas, int W, int H)
{
    const double w = canvas.textWidth(grc->title), h = canvas.textHeight(grc->title);
    canvas.fillColor = colors::Black;
    canvas.fillText(QRectF(W / 2.0 - w / 2, 35 - h / 2, w, h), grc->title, Qt::AlignCenter);
    if (grc->svg)
        svgtextanchored(grc, W / 2.0, 45, "middle", grc->title);
    if (grc->pdf)
        pdftext(grc, grc->title, W / 2.0 - w / 2, H - 45, colors::Black, grc->fontsize);
}

// An 80 x 80 picture of the drawing, scaled to fit with its aspect kept.
QImage makethumbnail(const QImage &drawing)
{
    QImage thumb(80, 80, QImage::Format_ARGB32_Premultiplied);
    thumb.fill(Qt::transparent);
    const QImage scaled = drawing.scaled(80, 80, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    QPainter p(&thumb);
    // Centres the shorter side: a 400 x 200 drawing becomes 80 x 40 and lands at (0, 20).
    p.drawImage((80 - scaled.width()) / 2, (80 - scaled.height()) / 2, scaled);
    return thumb;
}

} // namespace

void grdraw(grcontextP grc)
{
    if (!grc->bitmap || grc->bitmap->isNull())
        return;
    QImage &bitmap = *grc->bitmap;
    const int W = bitmap.width(), H = bitmap.height();
    // Emptied before the drawable test, so a pass that stops there leaves no document from an
    // earlier one.
    if (grc->svg)
        grc->svgfile.clear();
    if (grc->pdf)
        grc->pdffile.clear();
    {
        // Lives only in this block, so the canvas is gone before the thumbnail is scaled from the
        // bitmap. The early returns inside the block also skip the documents' endings and keep the
        // former thumbnail.
        TCanvas canvas(bitmap);
        canvas.setFont(grc->font, grc->fontsize);
        canvas.clear(colors::White);
        fitmargins(grc, canvas);
        if (!drawable(*grc, W, H))
            return;
        if (grc->svg)
            svghead(grc, W, H);
        if (grc->pdf) {
            // Collected first because pdfhead names the forms in the resources. pdfhead also
            // starts the content stream empty, so nothing may be drawn into it earlier.
            grc->pdfforms = pdfsymbolforms(*grc);
            pdfhead(grc, W, H);
        }
        if (grc->frame)
            drawframe(grc, canvas, H);
        if (!grc->fixedlabels)
            deoverlaplabels(grc, canvas);
        else
            unthinlabels(grc);
        if (!drawlayers(grc, canvas, H))
            return;
        if (grc->colorscale)
            drawcolorscale(grc, canvas);
        if (grc->axes)
            drawaxes(grc, canvas);
        if (grc->legend)
            drawlegend(grc, canvas);
        drawmarginlabels(grc, canvas);
        drawthinnednote(grc, canvas);
        if (!grc->title.isEmpty() && !grc->legend)
            drawtitle(grc, canvas, W, H);
    }
    if (grc->svg)
        svgend(grc);
    if (grc->pdf)
        pdfend(grc);
    grc->thumbnail = makethumbnail(bitmap);
}

namespace {
// Member pointers let one body serve both formats. The flag ends up false even if it was set
// before the call.
const std::string &drawdocument(grcontextP grc, bool grcontext::*flag, const std::string grcontext::*file)
{
    grc->*flag = true;
    grdraw(grc);
    grc->*flag = false;
    return grc->*file;
}
} // namespace

const std::string &grsvgdocument(grcontextP grc) { return drawdocument(grc, &grcontext::svg, &grcontext::svgfile); }

const std::string &grpdfdocument(grcontextP grc) { return drawdocument(grc, &grcontext::pdf, &grcontext::pdffile); }
