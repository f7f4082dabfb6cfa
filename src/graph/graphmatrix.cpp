/*
 * Draws a matrix of values as a coloured image over a world rectangle, on the canvas and in SVG
 * and PDF documents. Adding a matrix copies its cells into shared data; drawing paints them into a
 * raster that stays on the object until the matrix or the colour scale changes. The viewport then
 * selects the part of the raster to show, so a mere change of view repaints no cells. Matrix
 * indices count from 1 and raster pixels from 0, with the first row at the upper edge, y2.
 */
#include "graph/graphmatrix.h"

#include "graph/graphcanvas.h"
#include "graph/graphcolors.h"
#include "graph/graphdocs.h"
#include "graph/graphellipses.h"
#include "graph/graphviewport.h"

#include <QBuffer>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <array>
#include <cmath>

namespace {
// Longest raster side in pixels. It bounds a raster at 8192 by 8192 pixels of 4 bytes, which is
// 256 MiB.
constexpr int maxRasterSide = 8192;

int rastersize(int cells)
{
    // Halved until it fits, not cut to the limit: 20000 cells go to 10000 and then 5000 pixels. No
    // cells give 0.
    int size = cells;
    while (size > maxRasterSide)
        size /= 2;
    return size;
}

// The cell of raster pixel i (from 1) along a side of `cells` cells shown by
// `size` pixels: every cell when they are equal, else a sample.
int sampledcell(int i, int cells, int size)
{
    if (cells <= maxRasterSide)
        return i;
    // With 20000 cells on 5000 pixels, pixel 1 shows cell 4 and pixel 5000 shows cell 20000, so
    // the index stays within the matrix. The product is formed in long long because it can exceed
    // an int.
    return std::max(1, static_cast<int>(static_cast<long long>(i) * cells / size));
}

bool rasterfits(const MatrixRaster &r, const grcontext &grc, const grobject &o)
{
    // Compares the matrix handle and not the cells, which keeps the test cheap. A further setting
    // that affects the colours must be added both here and in matrixraster, or a stale raster
    // would go on being shown.
    return r.cells.sharedWith(o.matrix) && r.colorscalemin == grc.colorscalemin &&
           r.colorscalemax == grc.colorscalemax && r.colorscheme == grc.colorscheme;
}

// Row and column 0 are unused, hence one less than the size; the clamp turns an empty matrix into
// 0 instead of -1.
int matrixrows(const grobject &o) { return std::max(0, o.matrix->rows() - 1); }
int matrixcols(const grobject &o) { return std::max(0, o.matrix->cols() - 1); }

} // namespace

void addmatrix(grcontextP grc, const TarrayDD &matrix, double x1, double y1, double x2, double y2, int tag,
               int mask, bool interpolate)
{
    const int m = std::max(0, matrix.rows() - 1), n = std::max(0, matrix.cols() - 1);
    // The extra row and column keep the indices counting from 1. As the cells are copied, later
    // changes to the caller's matrix do not reach the graph.
    TarrayDD cells(m + 1, n + 1);
    for (int i = 1; i <= m; ++i)
        std::copy_n(&matrix[i][1], n, &cells[i][1]);
    grobject &o = grnewobject(grc, otype::Matrix, x1, y1, x2, y2, tag, 0);
    o.matrix = SharedData<TarrayDD>(std::move(cells));
    // The mask and the interpolation flag travel in general object fields, so for a Matrix object
    // symbol and colormapped have these meanings.
    o.symbol = mask;
    o.colormapped = interpolate;
}

const QImage &matrixraster(const grcontext &grc, grobject &o)
{
    // The returned reference points into the raster held by the object, so it lasts only until
    // that raster is replaced or released.
    if (o.raster && rasterfits(*o.raster, grc, o))
        return o.raster->image;
    auto r = std::make_shared<MatrixRaster>();
    r->cells = o.matrix;
    r->colorscalemin = grc.colorscalemin;
    r->colorscalemax = grc.colorscalemax;
    r->colorscheme = grc.colorscheme;
    const TarrayDD &cells = *o.matrix;
    const int m = matrixrows(o), n = matrixcols(o);
    const int Hb = rastersize(m), Wb = rastersize(n);
    // An empty matrix leaves the image null, which drawmatrix tests for before going on.
    if (Hb > 0 && Wb > 0) {
        r->image = QImage(Wb, Hb, QImage::Format_ARGB32);
        for (int i = 1; i <= Hb; ++i) {
            // The pointer starts at the unused column 0, so row takes indices from 1 while line
            // below counts from 0.
            const double *row = &cells[sampledcell(i, m, Hb)][0];
            auto *line = reinterpret_cast<QRgb *>(r->image.scanLine(i - 1));
            for (int j = 1; j <= Wb; ++j)
                line[j - 1] = gradientcolor(grc, row[sampledcell(j, n, Wb)]);
        }
    }
    o.raster = std::move(r);
    return o.raster->image;
}

namespace {

// Where the raster meets the viewport: the part of the raster in view
// (raster pixels, fractional) and its world rectangle.
struct RasterView {
    QRectF source;
    double left = 0, right = 0, top = 0, bottom = 0; // world
    bool any = false;
};

RasterView rasterview(const grcontext &grc, const grobject &o, int Wb, int Hb)
{
    RasterView v;
    const double cw = (o.x2 - o.x1) / Wb, ch = (o.y2 - o.y1) / Hb;
    // The negated comparisons also reject NaN, which a plain "<= 0" would let through. A reversed
    // or empty rectangle ends here with any still false.
    if (!(cw > 0) || !(ch > 0) || !std::isfinite(cw) || !std::isfinite(ch))
        return v;
    // For x from 0 to 100 in 50 columns a cell is 2 wide, and a view from 10 to 60 gives a = 5 and
    // b = 30. Rows are counted down from y2, so the upper view limit yields the first row.
    const double a = std::max(0.0, (grc.xscalestart - o.x1) / cw);
    const double b = std::min(double(Wb), (grc.xscaleend - o.x1) / cw);
    const double c = std::max(0.0, (o.y2 - grc.yscaleend) / ch);
    const double d = std::min(double(Hb), (o.y2 - grc.yscalestart) / ch);
    if (!(a < b) || !(c < d))
        return v;
    v.source = QRectF(a, c, b - a, d - c);
    v.left = o.x1 + a * cw;
    v.right = o.x1 + b * cw;
    v.top = o.y2 - c * ch;
    v.bottom = o.y2 - d * ch;
    v.any = true;
    return v;
}

QRectF pixelrect(const grcontext &grc, double left, double top, double right, double bottom)
{
    topixel(grc, left, top);
    topixel(grc, right, bottom);
    return QRectF(QPointF(left, top), QPointF(right, bottom));
}

// The mask shapes in bitmap pixels.
QRectF circlemaskbox(const grcontext &grc)
{
    // The box spans -90 to 90 on the axes and does not depend on the matrix's own rectangle.
    const double sx = grc.scalex, sy = grc.scaley;
    return QRectF(QPointF((-90 - grc.xscalestart) * sx + grc.left, (-90 - grc.yscalestart) * sy + grc.top),
                  QPointF((90 - grc.xscalestart) * sx + grc.left, (90 - grc.yscalestart) * sy + grc.top));
}

std::array<QPointF, 3> trianglemask(const grcontext &grc)
{
    const double h = grc.height;
    // The base lies on the bottom of the plot area, one x unit long, and the apex stands about
    // 0.866 y units above its middle. The sides are equal when both scales are.
    return {QPointF(grc.left, h + grc.top), QPointF(grc.scalex + grc.left, h + grc.top),
            QPointF(0.5 * grc.scalex + grc.left, h - std::sqrt(3.0) / 2 * grc.scaley + grc.top)};
}

QPainterPath maskpath(const grcontext &grc, int mask)
{
    // Stays empty for other mask values. Clipping to an empty path would hide everything, so the
    // caller tests the mask first.
    QPainterPath path;
    if (mask == CircleMask) {
        path.addEllipse(circlemaskbox(grc));
    } else if (mask == TriangleMask) {
        const auto t = trianglemask(grc);
        path.addPolygon(QPolygonF({t[0], t[1], t[2], t[0]}));
    }
    return path;
}

// The plot area painted white with the visible cells on it, inside the mask.
QImage plotareaimage(const grcontext &grc, const grobject &o, const QImage &raster, int H)
{
    // At least 1 by 1, since a painter cannot work on a null image.
    const int pw = std::max(1, static_cast<int>(grc.width)), ph = std::max(1, static_cast<int>(plotheight(grc, H)));
    QImage area(pw, ph, QImage::Format_ARGB32_Premultiplied);
    area.fill(Qt::white);
    const RasterView v = rasterview(grc, o, raster.width(), raster.height());
    if (!v.any)
        return area;
    QPainter p(&area);
    // Positions and masks are in canvas pixels; the shift moves the plot area's corner to the
    // image's origin. It must precede the clip, which is taken in the coordinates in force when it
    // is set.
    p.translate(-grc.left, -grc.top);
    if (o.symbol == CircleMask || o.symbol == TriangleMask)
        p.setClipPath(maskpath(grc, o.symbol));
    // Interpolation blends neighbouring cells when the raster is scaled; without it they keep
    // sharp edges.
    p.setRenderHint(QPainter::SmoothPixmapTransform, o.colormapped);
    p.drawImage(pixelrect(grc, v.left, v.top, v.right, v.bottom), raster, v.source);
    return area;
}

std::string base64lines(const QByteArray &bytes)
{
    const QByteArray b64 = bytes.toBase64();
    std::string out;
    out.reserve(b64.size() + b64.size() / 38 + 2);
    // 200 characters become lines of 76, 76 and 48. The break goes before every line but the
    // first, so none trails at the end.
    for (qsizetype i = 0; i < b64.size(); i += 76) {
        if (i > 0)
            out += "\r\n";
        out.append(b64.constData() + i, static_cast<size_t>(std::min<qsizetype>(76, b64.size() - i)));
    }
    return out;
}

// The visible whole cells of the raster as a PNG image placed over their
// world rectangle; the plot-area clip of the drawing pass cuts the rest.
void svgmatrix(grcontextP grc, const grobject &o, const QImage &raster)
{
    const RasterView v = rasterview(*grc, o, raster.width(), raster.height());
    if (!v.any)
        return;
    // Rounds outwards to whole cells. Columns 5.5 to 30.2 become 5 to 30, as the corner points of
    // a QRect are inclusive; that is why 1 is taken off here and added again for the right and
    // bottom edges below.
    const QRect cells(QPoint(static_cast<int>(std::floor(v.source.left())), static_cast<int>(std::floor(v.source.top()))),
                      QPoint(static_cast<int>(std::ceil(v.source.right())) - 1,
                             static_cast<int>(std::ceil(v.source.bottom())) - 1));
    const double cw = (o.x2 - o.x1) / raster.width(), ch = (o.y2 - o.y1) / raster.height();
    const QRectF place = pixelrect(*grc, o.x1 + cells.left() * cw, o.y2 - cells.top() * ch,
                                   o.x1 + (cells.right() + 1) * cw, o.y2 - (cells.bottom() + 1) * ch);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    raster.copy(cells).save(&buffer, "PNG");

    DocText clip(DocText::Svg);
    if (o.symbol == CircleMask) {
        const QRectF b = circlemaskbox(*grc);
        clip << R"(<clipPath id="MYCLIP"> <ellipse cx=")" << b.center().x() << R"(" cy=")" << b.center().y()
             << R"(" rx=")" << b.width() / 2 << R"(" ry=")" << b.height() / 2 << R"("/></clipPath>)";
        svgwrite(grc, clip.str());
    } else if (o.symbol == TriangleMask) {
        const auto t = trianglemask(*grc);
        clip << R"(<clipPath id="MYCLIP"> <path d="M )" << t[0].x() << " " << t[0].y() << " L " << t[1].x() << " "
             << t[1].y() << " " << t[2].x() << " " << t[2].y() << R"("/></clipPath>)";
        svgwrite(grc, clip.str());
    }
    DocText e(DocText::Svg);
    // The last attribute is left without its closing quote. Each piece that follows begins with
    // that quote and leaves its own value open, so the optional ones can be skipped freely; the
    // final write closes the element.
    e << R"(<image preserveAspectRatio="none" width=")" << place.width() << R"(" height=")" << place.height()
      << R"(" x=")" << place.left() << R"(" y=")" << place.top();
    if (!o.colormapped)
        e << R"(" image-rendering="pixelated)";
    if (o.symbol == CircleMask || o.symbol == TriangleMask)
        e << R"(" clip-path="url(#MYCLIP))";
    e << R"(" xlink:href="data:image/png;base64,)";
    svgwritepart(grc, e.str());
    svgwritepart(grc, base64lines(png));
    svgwrite(grc, R"("/>)");
}

// The image of the document's first Matrix object (made by the PDF writer
// from the cells in view), inside the mask.
void pdfmatrix(grcontextP grc, const grobject &o, int H)
{
    // Saves the graphics state, so the mask's clip and the image's matrix end at the Q and do not
    // affect later objects.
    pdfstream(grc, "q ");
    if (o.symbol == CircleMask) {
        const QRectF b = circlemaskbox(*grc);
        pdfstream(grc, pdfellipsecurves(b.center().x(), H - b.center().y(), 1, 1, b.width() / 2, b.height() / 2, 0) +
                           "W n ");
    } else if (o.symbol == TriangleMask) {
        const auto t = trianglemask(*grc);
        DocText e(DocText::Pdf);
        e << t[0].x() << " " << H - t[0].y() << " m " << t[1].x() << " " << H - t[1].y() << " l " << t[2].x() << " "
          << H - t[2].y() << " l W n ";
        pdfstream(grc, e.str());
    }
    // The image lies over the world rectangle of the cells it holds; the
    // plot-area clip cuts what reaches beyond the viewport.
    const PdfMatrixCells c = pdfmatrixcells(*grc, o);
    // The cell size comes from the grid that pdfmatrixcells reports, because x0, y0 and the spans
    // are counted in that grid.
    const double cw = (o.x2 - o.x1) / c.cols, ch = (o.y2 - o.y1) / c.rows;
    double left = o.x1 + c.x0 * cw, top = o.y2 - c.y0 * ch;
    double right = o.x1 + (c.x0 + c.spanx) * cw, bottom = o.y2 - (c.y0 + c.spany) * ch;
    topixel(*grc, left, top);
    topixel(*grc, right, bottom);
    DocText e(DocText::Pdf);
    // The matrix stretches the unit square of a PDF image to its size and places its lower left
    // corner. With top 50, bottom 250 and H 400 the image is 200 high and starts at 150.
    e << right - left << " 0 0 " << bottom - top << " " << left << " " << H - bottom << " cm /Im1 Do Q ";
    pdfstream(grc, e.str());
}

} // namespace

void drawmatrix(grcontextP grc, int index, TCanvas &canvas)
{
    // Not const, because matrixraster may store a new raster on the object.
    grobject &o = grc->grobjects[index];
    const int H = canvas.height();
    const QImage &raster = matrixraster(*grc, o);
    if (raster.isNull())
        return;
    // The image is opaque and covers the whole plot area, even with no cell in view, so it hides
    // what was drawn there before.
    const QImage area = plotareaimage(*grc, o, raster, H);
    // The canvas draws half a pixel off to keep thin lines crisp; the image
    // is placed back on whole pixels so it is not resampled.
    canvas.drawImage(QRectF(grc->left - 0.5, grc->top - 0.5, area.width(), area.height()), area,
                     QRectF(0, 0, area.width(), area.height()));
    if (grc->svg)
        svgmatrix(grc, o, raster);
    if (grc->pdf)
        pdfmatrix(grc, o, H);
}
