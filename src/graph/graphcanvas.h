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

class TCanvas {
public:
    // Opens the drawing scene on image; it ends with the canvas.
    explicit TCanvas(QImage &image);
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

    void save();
    void restore();
    void clipTo(const QRectF &r);
    QTransform matrix() const;
    void setMatrix(const QTransform &m);

private:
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
};
