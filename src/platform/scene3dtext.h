#pragma once
// Pictures of the scene's texts: each text is drawn once into a coverage
// mask of its box at a few heights, and the renderer lays the mask on the
// text's face in the scene. Small masks are used for texts that appear
// small, so their letters stay legible instead of breaking up.

#include "platform/scene3d.h"

#include <QFont>
#include <QRectF>
#include <QString>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace scene3d {

// The part of a text object's box its letters take, in the box's own units
// (-0.5 to 0.5 across and down), by the font's measure.
QRectF letterBox(const Object &o);

struct TextMask {
    int width = 0, height = 0;
    std::vector<std::uint8_t> coverage; // row by row, 0 to 255
};

// The masks drawn so far. A mask stays in place until trim, which forgets
// them all once there are many.
class TextMasks {
public:
    // The mask of text object o for a box that appears pixelheight high.
    const TextMask &mask(const Object &o, double pixelheight);
    void trim();

    struct Key {
        QString text;
        QFont font;
        double fontscale;
        int align, width, height;
        bool operator==(const Key &) const = default;
    };

private:
    struct Hash {
        std::size_t operator()(const Key &k) const;
    };
    std::unordered_map<Key, TextMask, Hash> cache;
};

} // namespace scene3d
