#include "graph/graphcanvas.h"

#include "numlib/parallel.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QHash>
#include <QPen>
#include <QVector>

#include <algorithm>
#include <cmath>
#include <mutex>
#include <numbers>

namespace {

QVector<qreal> dashPattern(TStrokeDash dash)
{
    switch (dash) {
    case TStrokeDash::Dash: return {3, 1};
    case TStrokeDash::Dot: return {1, 1};
    case TStrokeDash::DashDot: return {3, 1, 1, 1};
    case TStrokeDash::DashDotDot: return {3, 1, 1, 1, 1, 1};
    case TStrokeDash::Solid:
    case TStrokeDash::Custom: break;
    }
    return {};
}

// The family a graph's texts are drawn in: the one asked for where the system
// has it. Whether it does is asked of fontconfig once per family: the
// question takes longer than drawing the label that sets the font, and a
// graph sets it for every label.
QString drawnFamily(const QString &family)
{
    static std::mutex lock;
    static QHash<QString, bool> known;
    const std::lock_guard guard(lock);
    auto found = known.find(family);
    if (found == known.end())
        found = known.insert(family, QFontDatabase::hasFamily(family));
    return *found ? family : QStringLiteral("DejaVu Sans");
}

} // namespace

TCanvas::TCanvas(QImage &image) : painter_(&image), width_(image.width()), height_(image.height())
{
    painter_.setRenderHint(QPainter::Antialiasing);
    painter_.setRenderHint(QPainter::TextAntialiasing);
    painter_.setRenderHint(QPainter::SmoothPixmapTransform);
    // Coordinates name pixel corners; shifting by half a pixel puts lines of
    // width 1 at whole coordinates (frame, axes, ticks) on one crisp row.
    painter_.translate(0.5, 0.5);
}

TCanvas::~TCanvas() { layWaiting(); }

void TCanvas::setFont(const QString &family, double size)
{
    font_ = QFont(drawnFamily(family));
    // Sizes are pixels of the bitmap, whatever resolution it claims.
    const int dpi = painter_.device() ? painter_.device()->logicalDpiY() : 72;
    font_.setPointSizeF(size > 0 ? size * 72.0 / (dpi > 0 ? dpi : 72) : 1);
    painter_.setFont(font_);
}

double TCanvas::textWidth(const QString &text) const { return QFontMetricsF(font_).horizontalAdvance(text); }

double TCanvas::textHeight(const QString &) const { return QFontMetricsF(font_).height(); }

QString TCanvas::elidedText(const QString &text, double width, Qt::TextElideMode mode) const
{
    return QFontMetricsF(font_).elidedText(text, mode, width);
}

void TCanvas::clear(TAlphaColor colour)
{
    layWaiting();
    painter_.save();
    painter_.resetTransform();
    painter_.fillRect(QRect(0, 0, width_, height_), colors::toQColor(colour));
    painter_.restore();
}

void TCanvas::useStroke()
{
    layWaiting();
    if (mode_ != Mode::Stroke || penColor_ != strokeColor || penThickness_ != thickness || penDash_ != dash) {
        QPen pen(colors::toQColor(strokeColor), thickness);
        pen.setCapStyle(Qt::FlatCap);
        pen.setJoinStyle(Qt::MiterJoin);
        const QVector<qreal> pattern = dashPattern(dash);
        if (!pattern.isEmpty())
            pen.setDashPattern(pattern);
        painter_.setPen(pen);
        painter_.setBrush(Qt::NoBrush);
        penColor_ = strokeColor;
        penThickness_ = thickness;
        penDash_ = dash;
        mode_ = Mode::Stroke;
    }
    if (opacity_ != 1) {
        painter_.setOpacity(1);
        opacity_ = 1;
    }
}

void TCanvas::useFill(double opacity)
{
    layWaiting();
    if (mode_ != Mode::Fill || brushColor_ != fillColor) {
        if (mode_ != Mode::Fill)
            painter_.setPen(Qt::NoPen);
        painter_.setBrush(colors::toQColor(fillColor));
        brushColor_ = fillColor;
        mode_ = Mode::Fill;
    }
    if (opacity_ != opacity) {
        painter_.setOpacity(opacity);
        opacity_ = opacity;
    }
}

void TCanvas::drawLine(double x1, double y1, double x2, double y2)
{
    useStroke();
    painter_.drawLine(QPointF(x1, y1), QPointF(x2, y2));
}

void TCanvas::drawRect(const QRectF &r)
{
    useStroke();
    painter_.drawRect(r);
}

void TCanvas::fillRect(const QRectF &r, double opacity)
{
    useFill(opacity);
    painter_.drawRect(r);
}

namespace {

// An ellipse as a polygon whose sides stray less than a tenth of a pixel
// from the curve: as exact on the bitmap as the curve, and much faster to
// rasterise than its Bezier path for the many small ellipses of a scatter.
const QPolygonF &ellipsePolygon(const QRectF &r)
{
    static QPolygonF polygon;
    static std::vector<QPointF> unit; // the unit circle for the last number of sides
    static double lastRadius = -1;
    static int sides = 8;
    const double radius = std::max(std::fabs(r.width()), std::fabs(r.height())) / 2;
    if (radius != lastRadius) {
        lastRadius = radius;
        // Clamped as a double: an endless radius needs endless sides.
        sides = !(radius > 0.1)
                    ? 8
                    : static_cast<int>(std::clamp(std::ceil(std::numbers::pi / std::acos(1 - 0.1 / radius)), 8.0, 720.0));
    }
    if (static_cast<int>(unit.size()) != sides) {
        unit.resize(sides);
        for (int k = 0; k < sides; ++k) {
            const double a = 2 * std::numbers::pi * k / sides;
            unit[k] = QPointF(std::cos(a), std::sin(a));
        }
    }
    polygon.resize(sides);
    const QPointF c = r.center();
    const double rx = r.width() / 2, ry = r.height() / 2;
    for (int k = 0; k < sides; ++k)
        polygon[k] = QPointF(c.x() + rx * unit[k].x(), c.y() + ry * unit[k].y());
    return polygon;
}

} // namespace

void TCanvas::drawEllipse(const QRectF &r)
{
    useStroke();
    painter_.drawPolygon(ellipsePolygon(r));
}

void TCanvas::fillEllipse(const QRectF &r, double opacity)
{
    useFill(opacity);
    painter_.drawPolygon(ellipsePolygon(r));
}

void TCanvas::drawPolygon(const QPointF *points, int n)
{
    useStroke();
    painter_.drawPolygon(points, n);
}

void TCanvas::fillPolygon(const QPointF *points, int n, double opacity)
{
    useFill(opacity);
    painter_.drawPolygon(points, n);
}

void TCanvas::drawPolyline(const QPointF *points, int n)
{
    useStroke();
    painter_.drawPolyline(points, n);
}

void TCanvas::drawPath(const QPainterPath &path)
{
    useStroke();
    painter_.drawPath(path);
}

void TCanvas::fillPath(const QPainterPath &path, double opacity)
{
    useFill(opacity);
    painter_.drawPath(path);
}

void TCanvas::fillText(const QRectF &r, const QString &text, int alignment)
{
    layWaiting();
    // Text takes the fill colour through the pen.
    mode_ = Mode::None;
    painter_.setPen(colors::toQColor(fillColor));
    if (opacity_ != 1) {
        painter_.setOpacity(1);
        opacity_ = 1;
    }
    painter_.drawText(r, alignment | Qt::TextDontClip | Qt::TextSingleLine, text);
}

void TCanvas::drawImage(const QRectF &target, const QImage &image, const QRectF &source)
{
    layWaiting();
    if (opacity_ != 1) {
        painter_.setOpacity(1);
        opacity_ = 1;
    }
    painter_.drawImage(target, image, source);
}

TCanvas::Mark *TCanvas::markPicture(const MarkKey &key, double radius, int phase, double &centre)
{
    // Marks larger than this are drawn one by one.
    constexpr double largestStamped = 64;
    if (!(radius >= 0 && radius <= largestStamped))
        return nullptr;
    // Room for the mark and the soft edge of its anti-aliasing.
    centre = std::ceil(radius) + 2;
    // A scatter asks for one key many times over: the last one found is kept
    // (the map's entries never move).
    if (!lastMarks_ || !(lastKey_ == key)) {
        lastMarks_ = &marks_[key];
        lastKey_ = key;
    }
    return &(*lastMarks_)[phase];
}

namespace {

// The premultiplied pixel s laid over d (source over): each channel of d
// scaled by s's transparency, c * a / 255 rounded as c * a + 128 folded by
// its high byte, the same as the painter's own blend, plus s. Two channels
// are scaled at once, each in its own 16 bits (c * a + 128 + its high byte
// stays below 65536). Without branches, so that a row is blended in
// vector steps: a transparent s leaves d as it is, an opaque one gives s.
quint32 sourceover(quint32 s, quint32 d)
{
    const quint32 a = 255 - (s >> 24);
    constexpr quint32 pair = 0x00FF00FFu, half = 0x00800080u;
    quint32 even = (d & pair) * a, odd = ((d >> 8) & pair) * a;
    even = ((even + ((even >> 8) & pair) + half) >> 8) & pair;
    odd = (odd + ((odd >> 8) & pair) + half) & ~pair;
    return s + even + odd;
}

// The smallest rectangle of the picture outside which every pixel is fully
// transparent (premultiplied 0): laying those pixels changes nothing.
QRect inkedpart(const QImage &picture)
{
    QRect inked;
    for (int y = 0; y < picture.height(); ++y) {
        const auto *row = reinterpret_cast<const quint32 *>(picture.constScanLine(y));
        for (int x = 0; x < picture.width(); ++x)
            if (row[x] != 0)
                inked |= QRect(x, y, 1, 1);
    }
    return inked;
}

} // namespace

const TCanvas::Direct &TCanvas::direct()
{
    if (direct_.known)
        return direct_;
    direct_ = Direct{};
    direct_.known = true;
    // On the canvas's own premultiplied image, unscaled, pixels can be laid
    // over directly, as the painter would lay them.
    auto *target = dynamic_cast<QImage *>(painter_.device());
    if (!target || painter_.compositionMode() != QPainter::CompositionMode_SourceOver ||
        target->format() != QImage::Format_ARGB32_Premultiplied || target->devicePixelRatio() != 1 ||
        painter_.worldTransform() != QTransform::fromTranslate(0.5, 0.5))
        return direct_;
    direct_.target = target;
    direct_.open = target->rect();
    direct_.clipped = painter_.hasClipping();
    if (direct_.clipped) { // a rectangle: clipTo is the canvas's only clip
        const QRectF clip = painter_.clipBoundingRect().translated(0.5, 0.5);
        direct_.open &= QRect(QPoint(int(std::ceil(clip.left())) + 1, int(std::ceil(clip.top())) + 1),
                              QPoint(int(std::floor(clip.right())) - 2, int(std::floor(clip.bottom())) - 2));
    }
    return direct_;
}

void TCanvas::measure(Mark &mark)
{
    const QImage &picture = mark.picture;
    mark.inked = inkedpart(picture);
    mark.layable = picture.format() == QImage::Format_ARGB32_Premultiplied;
    mark.pixels = picture.constBits();
    mark.stride = picture.bytesPerLine();
    mark.measured = true;
}

void TCanvas::stampMark(Mark &mark, int left, int top)
{
    if (opacity_ != 1) {
        painter_.setOpacity(1);
        opacity_ = 1;
    }
    if (!mark.measured)
        measure(mark);
    // A large scatter stamps its mark thousands of times: a mark that lies
    // wholly inside the clip (a pixel clear of its edge, whichever way the
    // edge's pixels go) has its pixels laid over directly.
    const Direct &d = direct();
    if (d.target && mark.layable) {
        const int right = left + mark.picture.width() - 1, bottom = top + mark.picture.height() - 1;
        const bool inside =
            left >= d.open.left() && right <= d.open.right() && top >= d.open.top() && bottom <= d.open.bottom();
        if (!d.clipped || inside) {
            const QRect inked = mark.inked.translated(left, top);
            const Waiting w{mark.pixels, mark.stride, inside ? inked : inked & d.open, left, top};
            if (gathering_)
                waiting_.push_back(w);
            else
                layrows(w, w.laid.top(), w.laid.bottom());
            return;
        }
    }
    layWaiting();
    // Whole device pixels (the painter is shifted by half a pixel), so the
    // picture is copied without resampling.
    painter_.drawImage(QPointF(left - 0.5, top - 0.5), mark.picture);
}

void TCanvas::layrows(const Waiting &w, int first, int last) const
{
    // The painter holds the image detached: its pixels are written in place.
    uchar *pixels = const_cast<uchar *>(direct_.target->constBits());
    const qsizetype stride = direct_.target->bytesPerLine();
    for (int y = first; y <= last; ++y) {
        auto *row = reinterpret_cast<quint32 *>(pixels + y * stride);
        const auto *from = reinterpret_cast<const quint32 *>(w.pixels + (y - w.top) * w.stride);
        for (int x = w.laid.left(); x <= w.laid.right(); ++x)
            row[x] = sourceover(from[x - w.left], row[x]);
    }
}

void TCanvas::layWaiting()
{
    if (waiting_.empty())
        return;
    // Each band of rows lists the marks that reach into it, in their order.
    constexpr int BandRows = 16;
    std::vector<std::vector<int>> inband(static_cast<size_t>(height_ + BandRows - 1) / BandRows);
    double laidpixels = 0;
    for (int k = 0; k < static_cast<int>(waiting_.size()); ++k) {
        const QRect &r = waiting_[size_t(k)].laid;
        if (r.isEmpty())
            continue;
        for (int b = r.top() / BandRows; b <= r.bottom() / BandRows; ++b)
            inband[size_t(b)].push_back(k);
        laidpixels += double(r.width()) * r.height();
    }
    parallelpieces(static_cast<int>(inband.size()), 8 * laidpixels, [&](int b) {
        const int first = b * BandRows, last = first + BandRows - 1;
        for (int k : inband[size_t(b)]) {
            const Waiting &w = waiting_[size_t(k)];
            layrows(w, std::max(first, w.laid.top()), std::min(last, w.laid.bottom()));
        }
    });
    waiting_.clear();
}

void TCanvas::endMarks()
{
    layWaiting();
    gathering_ = false;
}

void TCanvas::save()
{
    layWaiting();
    painter_.save();
}

void TCanvas::restore()
{
    layWaiting();
    painter_.restore();
    direct_.known = false;
    // The painter's pen, brush and opacity are those of the saved state.
    mode_ = Mode::None;
    opacity_ = painter_.opacity();
}

void TCanvas::clipTo(const QRectF &r)
{
    layWaiting();
    painter_.setClipRect(r);
    direct_.known = false;
}

QTransform TCanvas::matrix() const { return painter_.worldTransform(); }

void TCanvas::setMatrix(const QTransform &m)
{
    layWaiting();
    painter_.setWorldTransform(m);
    direct_.known = false;
}
