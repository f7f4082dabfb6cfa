#pragma once
// The drawing surface of a graph: a QPainter on the graph's bitmap that keeps
// a current stroke (colour, thickness, dash) and fill colour between objects,
// as the draw routines rely on it: point symbols are stroked with whatever
// thickness and dash the previous object left.

#include "graph/graphrecord.h"

#include <QFont>
#include <QPainter>
#include <QPainterPath>
#include <QPointF>
#include <QRectF>
#include <QTransform>

#include <array>
#include <cmath>
#include <map>
#include <numbers>
#include <vector>

// Radians in one degree.
inline constexpr double degree = std::numbers::pi / 180;

class TCanvas {
public:
    // Opens the drawing scene on image; it ends with the canvas.
    explicit TCanvas(QImage &image);
    ~TCanvas();
    TCanvas(const TCanvas &) = delete;
    TCanvas &operator=(const TCanvas &) = delete;

    int width() const { return width_; }
    int height() const { return height_; }

    // The current stroke and fill.
    TAlphaColor strokeColor = colors::Black;
    float thickness = 1;
    TStrokeDash dash = TStrokeDash::Solid;
    TAlphaColor fillColor = colors::Black;

    // The family, or DejaVu Sans when the system lacks it; size in pixels.
    void setFont(const QString &family, double size);
    double textWidth(const QString &text) const;
    double textHeight(const QString &text) const;
    // The text cut at its end (or where mode says), with an ellipsis, to
    // width pixels at most.
    QString elidedText(const QString &text, double width, Qt::TextElideMode mode = Qt::ElideRight) const;

    void clear(TAlphaColor colour);
    void drawLine(double x1, double y1, double x2, double y2);
    void drawRect(const QRectF &r);
    void fillRect(const QRectF &r, double opacity = 1);
    void drawEllipse(const QRectF &r);
    void fillEllipse(const QRectF &r, double opacity = 1);
    // Closed outline or fill of the n points.
    void drawPolygon(const QPointF *points, int n);
    void fillPolygon(const QPointF *points, int n, double opacity = 1);
    void drawPolyline(const QPointF *points, int n);
    void drawPath(const QPainterPath &path);
    void fillPath(const QPainterPath &path, double opacity = 1);
    // Text in the fill colour inside r, aligned by Qt alignment flags.
    void fillText(const QRectF &r, const QString &text, int alignment);
    void drawImage(const QRectF &target, const QImage &image, const QRectF &source);

    // A small mark centred on (x, y), such as a point symbol: it is drawn
    // once per key and quarter-pixel offset into a picture of its own, by
    // paint(canvas, cx, cy) centred on (cx, cy) there, and that picture is
    // stamped at every place, which is many times faster than drawing each
    // mark. radius bounds the mark's reach from its centre.
    struct MarkKey {
        int kind;
        TAlphaColor colour;
        float thickness;
        TStrokeDash dash;
        double size;
        auto operator<=>(const MarkKey &) const = default;
    };
    template <class Paint> void drawMark(const MarkKey &key, double radius, double x, double y, Paint paint);
    // The marks stamped from beginMarks to endMarks (a long scatter's) may
    // wait and be laid at its end, band by band of rows on the cores, each
    // band taking them in their order: every pixel gets the same marks in the
    // same order as when they are laid one by one. Any other drawing lays
    // those waiting first. count: how many marks are expected.
    void beginMarks(size_t count)
    {
        gathering_ = true;
        waiting_.reserve(waiting_.size() + count);
    }
    void endMarks();

    void save();
    void restore();
    void clipTo(const QRectF &r);
    QTransform matrix() const;
    void setMatrix(const QTransform &m);

private:
    // A mark's picture and the part of it that holds ink (not fully
    // transparent), found at its first stamping: only that part is laid.
    struct Mark {
        QImage picture;
        QRect inked;
        bool measured = false;
        // Premultiplied ARGB, so that its pixels can be laid over the
        // image's directly: where they are and how far apart their rows.
        bool layable = false;
        const uchar *pixels = nullptr;
        qsizetype stride = 0;
    };
    void measure(Mark &mark);
    // The mark at offset index phase (quarter pixels in x and y), its
    // picture made when first asked for; null when paint must draw the mark
    // itself.
    Mark *markPicture(const MarkKey &key, double radius, int phase, double &centre);
    void stampMark(Mark &mark, int left, int top);
    // Where marks may be laid straight into the image: the image (null when
    // the painter must lay them) and the part of it clear of the clip's edge.
    // Worked out at the first stamp and again after the clip or transform
    // changed, as the painter's state is the same for every mark between.
    struct Direct {
        bool known = false;
        QImage *target = nullptr;
        QRect open;
        bool clipped = false;
    };
    const Direct &direct();
    // A mark waiting to be laid: its pixels, and where and which of them.
    struct Waiting {
        const uchar *pixels;
        qsizetype stride;
        QRect laid;
        int left, top;
    };
    // Rows first to last of a waiting mark laid over the image.
    void layrows(const Waiting &w, int first, int last) const;
    void layWaiting();

    enum class Mode { None, Stroke, Fill };
    void useStroke();
    void useFill(double opacity);

    QPainter painter_;
    int width_, height_;
    QFont font_;
    Mode mode_ = Mode::None;
    // What the painter holds, so unchanged state is not set again.
    TAlphaColor penColor_ = 0;
    float penThickness_ = -1;
    TStrokeDash penDash_ = TStrokeDash::Solid;
    TAlphaColor brushColor_ = 0;
    double opacity_ = 1;
    // The pictures of the marks drawn so far, 16 offsets per key.
    std::map<MarkKey, std::array<Mark, 16>> marks_;
    MarkKey lastKey_{};
    std::array<Mark, 16> *lastMarks_ = nullptr;
    Direct direct_;
    std::vector<Waiting> waiting_;
    bool gathering_ = false;
};

template <class Paint> void TCanvas::drawMark(const MarkKey &key, double radius, double x, double y, Paint paint)
{
    // The centre to a quarter pixel: the whole pixels place the picture, the
    // quarters choose which of its 16 offsets is stamped.
    const double qx = std::round(x * 4) / 4, qy = std::round(y * 4) / 4;
    const double fx = std::floor(qx), fy = std::floor(qy);
    const int phase = static_cast<int>((qx - fx) * 4) * 4 + static_cast<int>((qy - fy) * 4);
    double centre;
    Mark *mark = std::isfinite(qx) && std::isfinite(qy) ? markPicture(key, radius, phase, centre) : nullptr;
    if (!mark) {
        paint(*this, x, y);
        return;
    }
    if (mark->picture.isNull()) {
        mark->picture = QImage(static_cast<int>(2 * centre) + 1, static_cast<int>(2 * centre) + 1,
                               QImage::Format_ARGB32_Premultiplied);
        mark->picture.fill(Qt::transparent);
        TCanvas on(mark->picture);
        paint(on, centre + (qx - fx), centre + (qy - fy));
    }
    stampMark(*mark, static_cast<int>(fx - centre), static_cast<int>(fy - centre));
}
