#pragma once
// GIF images, which Qt reads but does not write: an image of at most 256
// colours keeps them exactly (charts are drawn in a few flat colours); of
// more, the most frequent are kept exactly and the others take the nearest
// colour of the table.

#include <QByteArray>
#include <QImage>
#include <QString>

// The image as a GIF file in bytes; the error text, empty when encoded.
QString encodegif(const QImage &image, QByteArray &bytes);
