/*
 * Lets the user digitize points on an image and keeps a table of them in step. Mouse events on the
 * image widget are turned into canvas coordinates and passed to the form's press, move and
 * release, which convert them to image pixels: press stores a point, release adds the angle and
 * length of the drag. Mouse positions count rows downward while stored points count y upward from
 * the bottom edge, so the image height is needed whenever one becomes the other. Every change to
 * the list ends in updategrid, whose selected row decides whether the next click replaces a point
 * or appends one.
 */
#include "spatial/measureUnit.h"

#include "graph/graphwindow.h"
#include "platform/helpUnit.h"
#include "platform/modal.h"
#include "platform/resultgrid.h"
#include "table/selection.h"

#include <QCloseEvent>
#include <QImageReader>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <cmath>

namespace measureform {

// Image pixel to the view widget's own pixels (rows counted downward).
QPointF onwidget(QPointF image, double scale) { return image * scale; }

// Builds the dialog's filter from the formats the installed Qt plugins can read, in the form
// "Images (*.png *.jpg)".
QString imagefilter()
{
    QStringList patterns;
    for (const QByteArray &format : QImageReader::supportedImageFormats())
        patterns << "*." + QString::fromLatin1(format);
    return "Images (" + patterns.join(' ') + ")";
}

QToolButton *toolbutton(QToolBar *bar, const char *name, const QString &caption)
{
    auto *button = new QToolButton(bar);
    button->setObjectName(QLatin1String(name));
    button->setText(caption);
    bar->addWidget(button);
    return button;
}

} // namespace measureform

Tmeasureview::Tmeasureview(TmeasureForm &form) : form_(form)
{
    setObjectName(QStringLiteral("imageView"));
    setMouseTracking(false);
}

void Tmeasureview::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    form_.paintimage(painter);
}

void Tmeasureview::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        form_.press(form_.oncanvas(event->position()));
}

// No button is checked here, since the form ignores moves unless a press has started a drag.
void Tmeasureview::mouseMoveEvent(QMouseEvent *event) { form_.move(form_.oncanvas(event->position())); }

void Tmeasureview::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        form_.release(form_.oncanvas(event->position()));
}

TmeasureForm::TmeasureForm(QWidget *owner) : TviewForm(owner, 330)
{
    using namespace measureform;
    setObjectName(QStringLiteral("measureForm"));
    setWindowTitle(QStringLiteral("Measure on image"));

    auto *view = new QWidget;
    auto *column = new QVBoxLayout(view);
    column->setContentsMargins(0, 0, 0, 0);
    ToolBar1 = new QToolBar(view);
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    connect(toolbutton(ToolBar1, "openButton", "Open"), &QToolButton::clicked, this, &TmeasureForm::openButtonClick);
    connect(toolbutton(ToolBar1, "zoominButton", "Zoom in"), &QToolButton::clicked, this, [this] { zoom(2); });
    connect(toolbutton(ToolBar1, "zoomoutButton", "Zoom out"), &QToolButton::clicked, this, [this] { zoom(0.5); });
    connect(toolbutton(ToolBar1, "colorButton", "Color"), &QToolButton::clicked, this, &TmeasureForm::colorButtonClick);
    connect(toolbutton(ToolBar1, "helpButton", "Help"), &QToolButton::clicked, this, &TmeasureForm::helpButtonClick);
    column->addWidget(ToolBar1);

    ScrollBox1 = new QScrollArea(view);
    ScrollBox1->setObjectName(QStringLiteral("ScrollBox1"));
    ScrollBox1->setAlignment(Qt::AlignCenter);
    // Bars that are always shown keep the visible area the same size when zooming makes the image
    // larger or smaller than it.
    ScrollBox1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    ScrollBox1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    imageView = new Tmeasureview(*this);
    imageView->resize(0, 0);
    ScrollBox1->setWidget(imageView);
    column->addWidget(ScrollBox1, 1);
    setview(view);

    pointGrid = addoption(new platform::ResultGrid);
    pointGrid->setObjectName(QStringLiteral("pointGrid"));
    pointGrid->setrowselection();
    for (int c = 0; c < 5; ++c)
        pointGrid->setcolwidth(c, c == 0 ? 40 : 64);
    pointGrid->setMinimumHeight(360);

    copyButton->setObjectName(QStringLiteral("copyallButton"));
    copyButton->setText(QStringLiteral("Copy all"));
    printButton->hide();
    connect(addbutton("clearButton", QStringLiteral("Clear all"), platform::ButtonImage::Delete),
            &QToolButton::clicked, this, &TmeasureForm::clearButtonClick);
    connect(addbutton("deleteButton", QStringLiteral("Delete point"), platform::ButtonImage::Delete),
            &QToolButton::clicked, this, &TmeasureForm::deleteButtonClick);
    connect(addbutton("insertButton", QStringLiteral("Insert"), platform::ButtonImage::Right), &QToolButton::clicked,
            this, &TmeasureForm::insertButtonClick);
    // Even without points the table has its header and an empty row 1; selecting that row makes
    // the first click append.
    updategrid(1);
    resize(980, 620);
}

void TmeasureForm::execute()
{
    TmyarrayP arr;
    // Without a selection of at least two columns the points from earlier use stay in the list.
    if (getarray(arr, false) && arr->numcolumns >= 2) {
        points.clear();
        for (int r = 1; r <= arr->numrows; ++r) {
            // Columns the selection lacks are read as missing, so with two columns the points have
            // no angle and count as not measured.
            const auto cell = [&](int c) { return c <= arr->numcolumns ? arr->arr[r][c] : missingcode; };
            points.emplace_back(cell(1), cell(2), cell(3), cell(4));
        }
    }
    // The copy of the selection is not kept: the list is the window's own.
    arr.reset();
    // The row after the last point is the empty one, so clicks add to the seeded points instead of
    // replacing them.
    updategrid(int(points.size()) + 1);
    imageView->update();
    show();
}

void TmeasureForm::copyButtonClick() { copyresultpage(pointGrid); }

void TmeasureForm::helpButtonClick() { (new ThelpForm(this))->execute(QStringLiteral("measureimage.html")); }

void TmeasureForm::openButtonClick()
{
    platform::FileRequest request;
    request.filters = {measureform::imagefilter()};
    const QString name = platform::ui().openFileName(request);
    if (name.isEmpty())
        return;
    QImageReader reader(name);
    QImage image = reader.read();
    // A failed read returns before anything is assigned, so the former image stays in place.
    if (image.isNull()) {
        platform::showError(QStringLiteral("Could not open file"));
        return;
    }
    // Points and scale are kept when another image is opened.
    imbitmap = std::move(image);
    hasimage = true;
    resizeview();
}

void TmeasureForm::zoom(double factor)
{
    // Points are stored in image pixels, so zooming never alters them. The buttons pass 2 and 0.5,
    // which keeps the scale an exact power of two, and zooming in and out again returns to the
    // same value.
    scale_ *= factor;
    resizeview();
}

void TmeasureForm::resizeview()
{
    // The size is rounded to whole widget pixels: an image 101 wide at scale 0.5 gives 50.5 and
    // becomes 51.
    imageView->resize(hasimage ? QSize(int(std::lround(imbitmap.width() * scale_)),
                                       int(std::lround(imbitmap.height() * scale_)))
                               : QSize(0, 0));
    imageView->update();
}

void TmeasureForm::colorButtonClick()
{
    QColor chosen = color_;
    if (platform::ui().chooseColor(QStringLiteral("Point color"), chosen)) {
        color_ = chosen;
        imageView->update();
    }
}

Imagegeometry TmeasureForm::geometry() const
{
    // The image widget's place in the visible area: centred when it is the
    // smaller, else moved by the scroll bars.
    const QPoint at = imageView->pos();
    return {scale_, double(at.x()), double(at.y())};
}

// Adds the same offset that geometry() reports and bitmap_coords subtracts, so the two must keep
// using the widget's position in the same way.
QPointF TmeasureForm::oncanvas(QPointF widgetpoint) const { return widgetpoint + QPointF(imageView->pos()); }

// Starts a point at the clicked place, replacing the selected one or appending. The point is
// stored at once, without angle and length, and release fills these in.
void TmeasureForm::press(QPointF canvas)
{
    if (!hasimage)
        return;
    down = bitmap_coords(geometry(), canvas);
    moved = down;
    const double w = imbitmap.width(), h = imbitmap.height();
    // Turns the row into a height above the bottom edge: in an image 100 pixels high, a click at
    // row 30 gives y = 70.
    const Measurepoint p(down.x(), h - down.y());
    // The edges themselves are accepted. A click beyond them leaves moving unset, so the move and
    // release that follow do nothing.
    if (p.x < 0 || p.x > w || p.y < 0 || p.y > h)
        return;
    const int n = int(points.size());
    const int a = pointGrid->selectedrow();
    if (a >= 1 && a <= n) {
        points[size_t(a - 1)] = p;
        // Selecting the next row lets repeated clicks replace one point after another. With 3
        // points and row 2 selected, points[1] is replaced and row 3 selected; after the last
        // point comes the empty row, and clicks append again.
        updategrid(a + 1);
        // The row is remembered separately because the selection has already moved on when release
        // needs the point.
        moverow = a;
    } else {
        // The empty last row, or no point row selected: a new point.
        points.push_back(p);
        // With 3 points before the click, the new one is in row 4 and the empty row is now 5,
        // which is n + 2.
        updategrid(n + 2);
        moverow = n + 1;
    }
    moving = true;
    imageView->update();
}

void TmeasureForm::move(QPointF canvas)
{
    const QSize visible = ScrollBox1->viewport()->size();
    // Outside the visible area the end of the drag line stays at its last place inside.
    if (!moving || canvas.x() < 0 || canvas.x() > visible.width() || canvas.y() < 0 || canvas.y() > visible.height())
        return;
    moved = bitmap_coords(geometry(), canvas);
    imageView->update();
}

void TmeasureForm::release(QPointF canvas)
{
    if (!moving || !hasimage)
        return;
    moving = false;
    const QPointF up = bitmap_coords(geometry(), canvas);
    Measurepoint &p = points[size_t(moverow - 1)];
    // A click without a drag also gets here and stores angle 0 and length 0, so the point counts
    // as measured.
    measuredrag(down, up, p.angle, p.length);
    // Passes the current selection back, so filling in the table does not undo the step to the
    // next row made in press.
    updategrid(pointGrid->selectedrow());
    imageView->update();
}

// Paints in the image widget's own pixels, so only the scale applies here and not the offset from
// geometry().
void TmeasureForm::paintimage(QPainter &painter) const
{
    if (!hasimage)
        return;
    using measureform::onwidget;
    painter.drawImage(QRectF(QPointF(0, 0), QSizeF(imbitmap.size()) * scale_), imbitmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(color_, 1));
    painter.setBrush(color_);
    const double h = imbitmap.height();
    const QFontMetrics metrics(painter.font());
    for (size_t k = 0; k < points.size(); ++k) {
        const Measurepoint &p = points[k];
        const QPointF at = onwidget({p.x, h - p.y}, scale_);
        painter.drawEllipse(QRectF(at.x() - 2, at.y() - 2, 4, 4));
        const QString label = QString::number(k + 1);
        // The box is centred 10 pixels above the point, and its width of 100 only gives the number
        // room to be centred in. Neither depends on the scale, so labels keep their distance at
        // every zoom.
        const QRectF box(at.x() - 50, at.y() - 10 - metrics.height() / 2.0, 100, metrics.height());
        painter.drawText(box, Qt::AlignCenter, label);
        // A plain click has length 0 and gets no line.
        if (p.measured() && p.length != 0) {
            const double rad = p.angle * std::numbers::pi / 180;
            // The end is worked out with y upward, as points are stored, and flipped only when
            // drawn. From (20, 30) with angle 90 and length 10 it is (20, 40), higher up in the
            // image.
            const QPointF end(p.x + p.length * std::cos(rad), p.y + p.length * std::sin(rad));
            painter.drawLine(at, onwidget({end.x(), h - end.y()}, scale_));
        }
    }
    if (moving)
        painter.drawLine(onwidget(down, scale_), onwidget(moved, scale_));
}

void TmeasureForm::updategrid(int selectrow)
{
    pointGrid->beginupdate();
    // The whole table is rebuilt even for one changed point, because the digits shown depend on
    // the spread of all of them.
    pointGrid->setcells(measurecells(points));
    pointGrid->endupdate();
    pointGrid->selectrow(points.empty() ? 1 : selectrow);
}

void TmeasureForm::clearButtonClick()
{
    points.clear();
    updategrid(1);
    imageView->update();
}

void TmeasureForm::deleteButtonClick()
{
    const int a = pointGrid->selectedrow();
    if (a < 1 || a > int(points.size()))
        return;
    points.erase(points.begin() + (a - 1));
    // The same row now holds the following point, so repeated deleting works down the list. After
    // deleting the last of 3 points, row 3 is the empty one.
    updategrid(a);
    imageView->update();
}

void TmeasureForm::insertButtonClick()
{
    const int a = pointGrid->selectedrow();
    if (a < 1 || a > int(points.size()))
        return;
    // Puts a placeholder at the bottom left corner before the selected point and selects it, so
    // the next click on the image gives it its real place. On the empty last row nothing is
    // inserted.
    points.insert(points.begin() + (a - 1), Measurepoint(0, 0));
    updategrid(a);
    imageView->update();
}

bool TmeasureForm::closeconfirmed()
{
    // Up to three points are given up without asking; from four on the user has to agree.
    return points.size() <= 3 || platform::confirm(QStringLiteral("Do you really want to close and delete all points?"));
}

void TmeasureForm::closeEvent(QCloseEvent *event)
{
    // closeEvent and reject share this flag so that the question comes only once if the base class
    // handling of one leads to the other. It must be set before the base call and cleared after
    // it, so that a later closing asks again.
    if (!closeasked_ && !closeconfirmed()) {
        event->ignore();
        return;
    }
    closeasked_ = true;
    TviewForm::closeEvent(event);
    closeasked_ = false;
}

void TmeasureForm::reject()
{
    if (!closeasked_ && !closeconfirmed())
        return;
    closeasked_ = true;
    TviewForm::reject();
    closeasked_ = false;
}
