#pragma once
// The outline a shape tab draws, measured where a scientist sees it: in the
// SVG picture its graph exports after the window took a size.

#include "graph/graphview.h"

#include <QCoreApplication>
#include <QFile>
#include <QRectF>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QWidget>

#include <algorithm>

namespace outlinepicture {

// The extent in pixels of the picture's outline path (the one path of a
// shape graph without axes); empty when there is none.
inline QRectF drawnoutline(QWidget &window, TgraphView &view, QSize size)
{
    window.resize(size);
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
    QTemporaryDir dir;
    const QString name = dir.filePath("shape.svg");
    QFile file(name);
    if (!view.exportGraph(name) || !file.open(QIODevice::ReadOnly))
        return {};
    const QString svg = QString::fromUtf8(file.readAll());
    const QRegularExpressionMatch path = QRegularExpression(R"re(<path d="M ([^"]*)")re").match(svg);
    if (!path.hasMatch())
        return {};
    const QStringList numbers = path.captured(1).split(' ', Qt::SkipEmptyParts).filter(QRegularExpression("^[-0-9.e]+$"));
    double left = 1e300, right = -1e300, top = 1e300, bottom = -1e300;
    for (qsizetype i = 0; i + 1 < numbers.size(); i += 2) {
        const double x = numbers[i].toDouble(), y = numbers[i + 1].toDouble();
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
    }
    return numbers.size() < 2 ? QRectF() : QRectF(QPointF(left, top), QPointF(right, bottom));
}

} // namespace outlinepicture
