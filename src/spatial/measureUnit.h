#pragma once
// Geometry > "Measure on image": points digitized on a raster image by
// clicking, each with the direction and length of the drag that follows the
// click, listed in a table that can be copied, edited and seeded from the
// selected columns (x, y, angle, length). The image is shown at a scale of
// a power of two inside a scrolling view.

#include "platform/viewform.h"
#include "spatial/measure.h"

#include <QColor>
#include <QImage>
#include <QWidget>

class QPainter;
class QScrollArea;
class QToolBar;

namespace platform {
class ResultGrid;
}

class TmeasureForm;

// The image at the window's scale with the points over it; mouse and paint
// go to the window.
class Tmeasureview : public QWidget {
    Q_OBJECT
public:
    explicit Tmeasureview(TmeasureForm &form);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    TmeasureForm &form_;
};

class TmeasureForm : public TviewForm {
    Q_OBJECT
public:
    explicit TmeasureForm(QWidget *owner = nullptr);

    void execute();
    void copyButtonClick() override;

    // Opens an image file chosen through the file dialog.
    void openButtonClick();
    void zoom(double factor);
    void colorButtonClick();
    void clearButtonClick();
    void deleteButtonClick();
    void insertButtonClick();
    void helpButtonClick();

    // The viewer's geometry now: scale and the image's place on the canvas.
    Imagegeometry geometry() const;
    // A point of the image widget on the canvas (the visible area).
    QPointF oncanvas(QPointF widgetpoint) const;

    // Digitizing, with canvas coordinates.
    void press(QPointF canvas);
    void move(QPointF canvas);
    void release(QPointF canvas);
    void paintimage(QPainter &painter) const;

    const std::vector<Measurepoint> &pointlist() const { return points; }
    double scale() const { return scale_; }
    QColor color() const { return color_; }

    QToolBar *ToolBar1 = nullptr;
    QScrollArea *ScrollBox1 = nullptr;
    Tmeasureview *imageView = nullptr;
    platform::ResultGrid *pointGrid = nullptr;

protected:
    void closeEvent(QCloseEvent *event) override;
    void reject() override;

private:
    void updategrid(int selectrow);
    void resizeview();
    bool closeconfirmed();

    std::vector<Measurepoint> points;
    QImage imbitmap;
    bool hasimage = false;
    bool moving = false;
    QPointF down, moved; // image pixels, rows counted downward
    int moverow = 0;
    double scale_ = 1;
    QColor color_ = Qt::red;
    bool closeasked_ = false;
};
