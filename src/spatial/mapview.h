#pragma once
// The map window's map: an offline Web Mercator map of the world's land and
// countries (worldmap.h) with the window's markers, circles, polygons and
// lines over it. Zoom level z shows 256 * 2^z pixels of world width; the
// view is moved by dragging with the mouse, and the wheel asks the window
// for another zoom level. A marker's row name is its tool tip. No network
// is used.

#include "platform/graphexport.h"
#include "spatial/mapcontent.h"

#include <QImage>
#include <QPointF>
#include <QPolygonF>
#include <QWidget>

// The picture of a map: its content projected once, drawn at any zoom
// and centre into an image.
class Mapscene {
public:
    void setcontent(const Mapcontent &content);
    const Mapcontent &content() const { return content_; }

    // centre in world units (0..1); the image's size is the view's.
    void render(QImage &image, int zoom, QPointF centre) const;
    // The marker nearest to a pixel of an image of the given size within
    // `reach` pixels, or -1.
    int markerat(QSize size, int zoom, QPointF centre, QPointF pixel, double reach) const;

private:
    Mapcontent content_;
    std::vector<QPointF> markers_;  // world units
    std::vector<QPolygonF> circles_, polygons_, lines_;
};

class TmapView : public QWidget, public platform::ExportableGraph {
    Q_OBJECT
public:
    static constexpr double defaultlatitude = 40.689247, defaultlongitude = 0;

    explicit TmapView(QWidget *parent = nullptr);

    void setcontent(const Mapcontent &content);
    const Mapcontent &content() const { return scene_.content(); }
    int zoom() const { return zoom_; }
    void setzoom(int zoom);
    QPointF centre() const { return centre_; }
    void setcentre(QPointF world);

    // The picture at the widget's size (800 x 600 while it has none).
    QImage picture() const;
    bool exportGraph(const QString &fileName) override;
    // A map has no axes.
    std::vector<platform::DrawnAxis> drawnAxes() override { return {}; }

signals:
    // The wheel turned by `steps` notches (positive: zoom in).
    void wheelzoom(int steps);

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

private:
    Mapscene scene_;
    int zoom_ = 0;
    QPointF centre_;
    QPointF dragfrom_;
    bool dragging_ = false;
    int wheelangle_ = 0;
};
