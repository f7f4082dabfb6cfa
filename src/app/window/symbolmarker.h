#pragma once
// Small pictures of the table's headers: the row-symbol marker drawn at the
// right of a row header in the row's colour, and the pictures that mark the
// column types in the column headers.

#include <QColor>
#include <QPixmap>
#include <QRect>
#include <QString>

class QPainter;

// Draws the marker of `symbol` for a header cell `cell`; unknown names draw
// a dot, "Image 1" to "Image 8" the row-symbol pictures.
void drawSymbolMarker(QPainter &painter, const QRect &cell, const QString &symbol, const QColor &colour);

// The picture of a column type picture name ("g_blue", ...); null for "".
QPixmap columnTypePixmap(const QString &pictureName);

// A square picture of `size` pixels: a white letter on a tag of `colour`
// with rounded corners (a disc when the radius is half the size).
QPixmap letterBadge(const QString &letter, int size, const QColor &colour, double cornerRadius);
