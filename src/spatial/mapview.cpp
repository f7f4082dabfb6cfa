/*
 * Draws a scene of map content into an image and shows that image in a widget. Content is
 * projected once to world units, where the whole map spans 0 to 1; each drawing then builds a
 * Mapframe from image size, zoom and centre to turn world units into pixels. The picture is
 * painted from back to front: sea, land or countries, circles, polygons, lines, markers. Painting,
 * export and tool tips all start from the same zoom and centre, so a hit test agrees with what is
 * on screen. Dragging changes the centre here, while the wheel only emits a signal and leaves the
 * zoom to its receiver.
 */
#include "spatial/mapview.h"

#include "graph/graphcanvas.h"
#include "graph/graphsymbols.h"
#include "spatial/worldmap.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPdfWriter>
#include <QToolTip>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

namespace mapdrawing {

constexpr TAlphaColor sea = 0xFFD6E6F2u, land = 0xFFF2EFE4u, border = 0xFF9A9A8Cu;
// Countries replace the coarse land from this zoom on.
constexpr int countryzoom = 3;
constexpr double symbolsize = 1.5;

// World units to the pixels of an image of the given size.
struct Mapframe {
    double width; // of the world
    QPointF origin; // pixel of world (0, 0)

    // The origin is chosen so that the centre falls on the middle of the image. At zoom 3 the
    // world is 256 * 8 = 2048 pixels wide; with centre (0.5, 0.5) and an 800 x 600 image the
    // origin is (400 - 1024, 300 - 1024) = (-624, -724), and pixel((0.5, 0.5)) gives (400, 300).
    Mapframe(QSize size, int zoom, QPointF centre)
        : width(256.0 * std::ldexp(1.0, zoom)),
          origin(size.width() / 2.0 - centre.x() * width, size.height() / 2.0 - centre.y() * width)
    {
    }
    QPointF pixel(QPointF world) const { return origin + world * width; }
    QRectF world(QSize size) const
    {
        // The inverse of pixel() for the image's corner (0, 0), with the size scaled alike; the
        // result can reach outside 0..1 when the image shows more than the world.
        return {-origin / width, QSizeF(size) / width};
    }
};

QPolygonF projected(const std::vector<Mapposition> &points)
{
    QPolygonF out;
    out.reserve(qsizetype(points.size()));
    for (const Mapposition &p : points)
        out << mercator(p.lat, p.lon);
    return out;
}

QPolygonF topixels(const QPolygonF &world, const Mapframe &frame)
{
    QPolygonF out(world.size());
    for (qsizetype i = 0; i < world.size(); ++i)
        out[i] = frame.pixel(world[i]);
    return out;
}

// Fills each polygon that may be visible, and strokes it too when borders is set. The visible
// rectangle must be in world units, as the polygon bounds are compared with it before anything is
// converted to pixels.
void drawoutlines(TCanvas &canvas, const std::vector<Worldpolygon> &polygons, const Mapframe &frame, QRectF visible,
                  bool borders)
{
    canvas.fillColor = land;
    canvas.strokeColor = border;
    canvas.thickness = 0.6f;
    for (const Worldpolygon &polygon : polygons) {
        if (!polygon.bounds.intersects(visible))
            continue;
        QPainterPath path;
        // With the odd-even rule a ring lying inside another one is left unfilled, whichever way
        // its points run, so all rings of a polygon must go into the same path.
        path.setFillRule(Qt::OddEvenFill);
        for (const QPolygonF &ring : polygon.rings)
            path.addPolygon(topixels(ring, frame));
        path.closeSubpath();
        canvas.fillPath(path);
        if (borders)
            canvas.drawPath(path);
    }
}

// Colours are matched to shapes by index, so both lists must have the same length and order.
void drawshapes(TCanvas &canvas, const std::vector<QPolygonF> &shapes, const std::vector<TAlphaColor> &colours,
                const Mapframe &frame, bool closed)
{
    canvas.thickness = 2;
    for (size_t k = 0; k < shapes.size(); ++k) {
        const QPolygonF pixels = topixels(shapes[k], frame);
        canvas.strokeColor = colours[k];
        canvas.fillColor = colours[k];
        if (closed) {
            // Half opacity lets the map and earlier shapes show through; the outline that follows
            // is drawn over the fill.
            canvas.fillPolygon(pixels.constData(), int(pixels.size()), 0.5);
            canvas.drawPolygon(pixels.constData(), int(pixels.size()));
        } else {
            canvas.drawPolyline(pixels.constData(), int(pixels.size()));
        }
    }
}

template <class T> std::vector<TAlphaColor> colours(const std::vector<T> &items)
{
    std::vector<TAlphaColor> out;
    for (const T &item : items)
        out.push_back(item.colour);
    return out;
}

} // namespace mapdrawing

void Mapscene::setcontent(const Mapcontent &content)
{
    using mapdrawing::projected;
    // The projected lists run parallel to those in content_: entry k of markers_ belongs to
    // content_.markers[k], which render() relies on for colours and symbols and the tool tip for
    // titles. Replace both together, and keep one entry per item even if it has no points.
    content_ = content;
    markers_.clear();
    circles_.clear();
    polygons_.clear();
    lines_.clear();
    for (const Mapmarker &m : content.markers)
        markers_.push_back(mercator(m.at.lat, m.at.lon));
    for (const Mapcircle &c : content.circles)
        circles_.push_back(projected(c.outline));
    for (const Mapshape &s : content.polygons)
        polygons_.push_back(projected(s.points));
    for (const Mapshape &s : content.lines)
        lines_.push_back(projected(s.points));
}

void Mapscene::render(QImage &image, int zoom, QPointF centre) const
{
    using namespace mapdrawing;
    const Mapframe frame(image.size(), zoom, centre);
    const QRectF visible = frame.world(image.size());
    TCanvas canvas(image);
    canvas.clear(sea);
    const Worldmap &world = worldmap();
    // Below zoom 3 the coarse land is drawn without borders; from 3 on the countries are drawn
    // with them.
    if (zoom < countryzoom)
        drawoutlines(canvas, world.land, frame, visible, false);
    else
        drawoutlines(canvas, world.countries, frame, visible, true);
    drawshapes(canvas, circles_, colours(content_.circles), frame, true);
    drawshapes(canvas, polygons_, colours(content_.polygons), frame, true);
    drawshapes(canvas, lines_, colours(content_.lines), frame, false);
    canvas.thickness = 1;
    // The margin of 8 pixels keeps markers whose centre is just outside the image but whose symbol
    // may still reach into it.
    const QRectF inview = QRectF(QPointF(0, 0), QSizeF(image.size())).adjusted(-8, -8, 8, 8);
    for (size_t k = 0; k < markers_.size(); ++k) {
        const QPointF at = frame.pixel(markers_[k]);
        if (inview.contains(at))
            stamppointsymbol(canvas, content_.markers[k].kind, at.x(), at.y(), symbolsize,
                             content_.markers[k].colour);
    }
}

// Measures in pixels, so the reach stays the same on screen at every zoom. The size, zoom and
// centre must be those the picture was rendered with.
int Mapscene::markerat(QSize size, int zoom, QPointF centre, QPointF pixel, double reach) const
{
    const mapdrawing::Mapframe frame(size, zoom, centre);
    int found = -1;
    double best = reach;
    for (size_t k = 0; k < markers_.size(); ++k) {
        const QPointF d = frame.pixel(markers_[k]) - pixel;
        const double distance = std::hypot(d.x(), d.y());
        // Accepting equal distances means a marker exactly at the reach counts, and of several at
        // the same spot the last one wins, which is also the one drawn on top.
        if (distance <= best) {
            best = distance;
            found = int(k);
        }
    }
    return found;
}

TmapView::TmapView(QWidget *parent)
    : QWidget(parent), centre_(mercator(defaultlatitude, defaultlongitude))
{
    setObjectName(QStringLiteral("TMSFNCMaps1"));
    setMinimumSize(200, 150);
    // Without tracking, move events come only while a button is held, which is all that dragging
    // needs.
    setMouseTracking(false);
}

void TmapView::setcontent(const Mapcontent &content)
{
    scene_.setcontent(content);
    update();
}

void TmapView::setzoom(int zoom)
{
    // Values outside 0..18 are brought to the nearest limit; nothing is emitted, so a caller that
    // needs the resulting zoom reads it from zoom().
    zoom_ = std::clamp(zoom, 0, 18);
    update();
}

void TmapView::setcentre(QPointF world)
{
    // The centre stays on the world square, so a drag can bring the map's edge to the middle of
    // the view but no further.
    centre_ = QPointF(std::clamp(world.x(), 0.0, 1.0), std::clamp(world.y(), 0.0, 1.0));
    update();
}

QImage TmapView::picture() const
{
    const QSize size = width() > 0 && height() > 0 ? this->size() : QSize(800, 600);
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    scene_.render(image, zoom_, centre_);
    return image;
}

// Writes the current picture in the format given by the file name's suffix, in either case. PDF
// and SVG carry it as a raster image; other suffixes are left to QImage::save.
bool TmapView::exportGraph(const QString &fileName)
{
    const QImage image = picture();
    const QString suffix = QFileInfo(fileName).suffix().toLower();
    if (suffix == QLatin1String("pdf")) {
        QPdfWriter pdf(fileName);
        pdf.setResolution(96);
        // One image pixel becomes one point of page size. As the device runs at 96 dpi and a point
        // is 1/72 inch, a page 800 points wide has about 1066 device pixels, so the image is drawn
        // stretched to the viewport rather than at its own size.
        pdf.setPageSize(QPageSize(QSizeF(image.size()), QPageSize::Point));
        pdf.setPageMargins(QMarginsF());
        QPainter painter;
        if (!painter.begin(&pdf))
            return false;
        painter.drawImage(painter.viewport(), image);
        return painter.end();
    }
    if (suffix == QLatin1String("svg")) {
        // The picture embedded as PNG in an SVG document of its size.
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        QFile file(fileName);
        if (!file.open(QIODevice::WriteOnly))
            return false;
        const QString svg = QStringLiteral("<svg xmlns=\"http://www.w3.org/2000/svg\" "
                                           "xmlns:xlink=\"http://www.w3.org/1999/xlink\" width=\"%1\" height=\"%2\">"
                                           "<image width=\"%1\" height=\"%2\" xlink:href=\"data:image/png;base64,%3\"/>"
                                           "</svg>\n")
                                .arg(image.width())
                                .arg(image.height())
                                .arg(QString::fromLatin1(png.toBase64()));
        return file.write(svg.toUtf8()) >= 0;
    }
    return image.save(fileName);
}

bool TmapView::event(QEvent *event)
{
    if (event->type() == QEvent::ToolTip) {
        auto *help = static_cast<QHelpEvent *>(event);
        // The event's position is in widget pixels, which match the picture's pixels because it is
        // rendered at the widget's size. The marker must lie within 6 pixels.
        const int k = scene_.markerat(size(), zoom_, centre_, help->pos(), 6);
        if (k >= 0)
            QToolTip::showText(help->globalPos(), scene_.content().markers[size_t(k)].title, this);
        else
            QToolTip::hideText();
        return true;
    }
    return QWidget::event(event);
}

void TmapView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.drawImage(0, 0, picture());
}

void TmapView::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    dragging_ = true;
    dragfrom_ = event->position();
}

void TmapView::mouseMoveEvent(QMouseEvent *event)
{
    if (!dragging_)
        return;
    const double worldwidth = 256.0 * std::ldexp(1.0, zoom_);
    // The map follows the mouse, so the centre moves the opposite way. At zoom 0 the world is 256
    // pixels wide, and a drag of 64 pixels to the right lowers the centre's x by 0.25.
    setcentre(centre_ - (event->position() - dragfrom_) / worldwidth);
    // Each move is measured from the previous one, because the centre already includes the earlier
    // part of the drag.
    dragfrom_ = event->position();
}

void TmapView::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        dragging_ = false;
}

void TmapView::wheelEvent(QWheelEvent *event)
{
    // Qt reports 120 units for a usual wheel notch, but fine wheels and touchpads send less, so
    // the angles are summed until a notch is full. Three events of 50 give 150: one step is
    // emitted and 30 is kept. Division truncates towards zero, so turning back works alike, with
    // -150 giving -1 and leaving -30.
    wheelangle_ += event->angleDelta().y();
    const int steps = wheelangle_ / 120;
    if (steps != 0) {
        wheelangle_ -= steps * 120;
        emit wheelzoom(steps);
    }
    event->accept();
}
