/*
 * Paints small header pictures, either straight into a header cell or as pixmaps for the caller to
 * place. A marker name is first tried as a numbered image and then looked up as a shape, whose
 * coordinates count back from the cell's right edge. Column type pictures are letter badges, built
 * once per name and then served from a cache.
 */
#include "app/window/symbolmarker.h"

#include "platform/symbolimages.h"

#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

namespace {

enum class Shape { Dot, Plus, Square, FillSquare, X, O, Diamond, Star, Triangle, Dash, Bar, Oval, FillTriangle,
                   InvTriangle, FillInvTriangle, FillDiamond };

// Names must match exactly, including case and the shortened spellings. "Dot" has no entry: like
// an empty or misspelled name, it reaches its shape through the default.
Shape shapeOf(const QString &symbol)
{
    static const QHash<QString, Shape> shapes = {
        {"Plus", Shape::Plus},       {"Square", Shape::Square},
        {"Fill square", Shape::FillSquare}, {"X", Shape::X},
        {"O", Shape::O},             {"Diamond", Shape::Diamond},
        {"Star", Shape::Star},       {"Triangle", Shape::Triangle},
        {"Dash", Shape::Dash},       {"Bar", Shape::Bar},
        {"Oval", Shape::Oval},       {"Fill triang", Shape::FillTriangle},
        {"Inv. triang", Shape::InvTriangle}, {"Fill inv. tri", Shape::FillInvTriangle},
        {"Fill diamond", Shape::FillDiamond}};
    return shapes.value(symbol, Shape::Dot);
}

// The picture of "Image k", or 0 for any other name.
int imageNumber(const QString &symbol)
{
    // The length test keeps "Image 10" out and makes index 6 valid before it is read. "Image 9"
    // also gives 0 and so ends as a dot.
    if (symbol.size() == 7 && symbol.startsWith(QLatin1String("Image ")) && symbol[6] >= QLatin1Char('1') &&
        symbol[6] <= QLatin1Char('8'))
        return symbol[6].digitValue();
    return 0;
}

void drawImageSymbol(QPainter &p, const QRect &cell, int k)
{
    const QImage &image = platform::symbolImage(k);
    // Without a picture nothing is drawn, not even a dot; the height test also guards the division
    // below.
    if (image.isNull() || image.height() == 0)
        return;
    const double w = cell.width(), h = cell.height();
    const double aspect = double(image.width()) / image.height();
    // Fits the picture's height to the cell less one pixel above and below, with its right edge
    // one pixel inside. A square picture in a cell 50 wide and 20 high at the origin covers x 31
    // to 49 and y 1 to 19.
    const QRectF target(cell.left() + w - aspect * (h - 1), cell.top() + 1, aspect * (h - 1) - 1, h - 2);
    p.drawImage(target, image);
}

} // namespace

void drawSymbolMarker(QPainter &p, const QRect &cell, const QString &symbol, const QColor &colour)
{
    if (const int k = imageNumber(symbol)) {
        drawImageSymbol(p, cell, k);
        return;
    }
    const double x0 = cell.left(), y0 = cell.top(), w = cell.width(), h = cell.height();
    auto at = [&](double x, double y) { return QPointF(x0 + x, y0 + y); };
    const double m = h / 2;
    // The shapes stay on a 6 by 6 box centred 7 left of the right edge: in a cell 50 by 20 it
    // spans x 40 to 46 and y 7 to 13.
    const QRectF box(at(w - 10, m - 3), at(w - 4, m + 3));
    const QPolygonF diamond({at(w - 7, m - 3), at(w - 4, m), at(w - 7, m + 3), at(w - 10, m)});
    const QPolygonF triangle({at(w - 7, m - 3), at(w - 4, m + 3), at(w - 10, m + 3)});
    const QPolygonF invTriangle({at(w - 10, m - 3), at(w - 4, m - 3), at(w - 7, m + 3)});

    // The restore at the end gives the caller back its pen, brush and render hints, so a new case
    // must break and not return.
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(colour, 1));
    p.setBrush(Qt::NoBrush);
    auto plus = [&] {
        p.drawLine(at(w - 10, m), at(w - 4, m));
        p.drawLine(at(w - 7, m - 3), at(w - 7, m + 3));
    };
    auto cross = [&] {
        p.drawLine(box.topLeft(), box.bottomRight());
        p.drawLine(box.bottomLeft(), box.topRight());
    };
    auto filled = [&](const QPolygonF &shape) {
        p.setBrush(colour);
        p.drawPolygon(shape);
    };
    switch (shapeOf(symbol)) {
    case Shape::Dot: p.setBrush(colour); p.drawEllipse(box); break;
    case Shape::Plus: plus(); break;
    case Shape::Square: p.drawRect(box); break;
    case Shape::FillSquare: p.fillRect(box, colour); break;
    case Shape::X: cross(); break;
    case Shape::O: p.drawEllipse(box); break;
    case Shape::Diamond: p.drawPolygon(diamond); break;
    case Shape::Star: plus(); cross(); break;
    case Shape::Triangle: p.drawPolygon(triangle); break;
    case Shape::Dash: p.fillRect(QRectF(at(w - 10, m - 1), at(w - 4, m + 1)), colour); break;
    case Shape::Bar: p.fillRect(QRectF(at(w - 8, m - 3), at(w - 6, m + 3)), colour); break;
    case Shape::Oval: p.drawEllipse(QRectF(at(w - 9, m - 3), at(w - 5, m + 3))); break;
    case Shape::FillTriangle: filled(triangle); break;
    case Shape::InvTriangle: p.drawPolygon(invTriangle); break;
    case Shape::FillInvTriangle: filled(invTriangle); break;
    case Shape::FillDiamond: filled(diamond); break;
    }
    p.restore();
}

QPixmap columnTypePixmap(const QString &pictureName)
{
    static QHash<QString, QPixmap> cache;
    if (pictureName.isEmpty())
        return {};
    const auto found = cache.constFind(pictureName);
    if (found != cache.constEnd())
        return *found;
    // A blue tag with the type's initial.
    const QPixmap picture = letterBadge(pictureName.left(1).toUpper(), 14, QColor(0x1f, 0x5f, 0xbf), 3);
    // The whole name is the key, although only its first letter shows: "g_blue" gives a G.
    cache.insert(pictureName, picture);
    return picture;
}

QPixmap letterBadge(const QString &letter, int size, const QColor &colour, double cornerRadius)
{
    QPixmap badge(size, size);
    badge.fill(Qt::transparent);
    QPainter p(&badge);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    // The half-pixel inset keeps the smoothed edge inside the pixmap.
    p.drawRoundedRect(QRectF(0.5, 0.5, size - 1, size - 1), cornerRadius, cornerRadius);
    QFont font = p.font();
    font.setPixelSize(size * 5 / 8);
    font.setBold(true);
    p.setFont(font);
    p.setPen(Qt::white);
    p.drawText(QRect(0, 0, size, size), Qt::AlignCenter, letter);
    return badge;
}
