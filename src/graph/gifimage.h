#pragma once
// GIF images, which Qt reads but does not write: an image of at most 256
// colours keeps them exactly (charts are drawn in a few flat colours);
// more are reduced to a palette of 256.

#include <QByteArray>
#include <QImage>
#include <QString>

// The image as a GIF file in bytes; the error text, empty when encoded.
QString encodegif(const QImage &image, QByteArray &bytes);
