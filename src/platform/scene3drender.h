#pragma once
// Draws a Scene into an image, in software and without widgets, so a view
// looks the same on every machine and with no display at all. Solids are
// shaded per vertex, the nearest surface wins per pixel (a depth buffer),
// and translucent objects and texts are blended over the opaque ones from
// the farthest to the nearest. A renderer keeps its working buffers from
// frame to frame: keep one per view.

#include "platform/scene3d.h"

#include <QImage>
#include <QPointF>
#include <QRectF>
#include <QSize>
#include <QString>
#include <array>
#include <memory>
#include <vector>

namespace scene3d {

// A text as the last frame drew it: the extent of its letters on the image,
// and the four corners of their box there (turned and in perspective, the
// box is a slanted quadrilateral within the extent).
struct DrawnText {
    const Object *object = nullptr;
    QRectF extent;
    std::array<QPointF, 4> outline;
};

// Whether two drawn texts' letter boxes meet or come within a pixel of each other.
bool meet(const DrawnText &a, const DrawnText &b);

class Renderer {
public:
    Renderer();
    ~Renderer();
    Renderer(const Renderer &) = delete;
    Renderer &operator=(const Renderer &) = delete;

    // Draws over the whole of image, whose size is the viewport's; an image
    // in another format than 32-bit RGB is converted first.
    void render(const Scene &scene, QImage &image);
    QImage render(const Scene &scene, QSize size);
    // The texts the last render drew, after the thinning of label groups.
    const std::vector<DrawnText> &drawnTexts() const;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

// Writes an image in the format its file name's extension names (".png",
// ".bmp", ".tif", ...), JPG when the name has no extension; false, with the
// reason in error, when the extension names no image format or the file
// could not be written.
bool saveImage(const QImage &image, const QString &fileName, QString *error = nullptr);

} // namespace scene3d
