/*
 * Draws texts into coverage masks with Qt's painter, keeps them for reuse, and measures how much
 * of its box a text fills. TextMasks::mask rounds the wanted height to one of a few sizes, looks
 * the text up at that size and calls draw only on a miss. It never evicts anything itself, so
 * references stay good until trim is called.
 */
#include "platform/scene3dtext.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace scene3d {

namespace {

constexpr int smallestMask = 16, largestMask = 128;
constexpr int widestMask = 4096;
constexpr std::size_t cacheLimit = 4000;

int maskHeight(double pixelheight)
{
    // Doubles until the height or the largest mask is reached: 40 gives 64, and 500 gives 128.
    int h = smallestMask;
    while (h < largestMask && h < pixelheight)
        h *= 2;
    return h;
}

Qt::Alignment alignment(TextAlign a)
{
    switch (a) {
    case TextAlign::Center: return Qt::AlignHCenter;
    case TextAlign::Trailing: return Qt::AlignRight;
    default: return Qt::AlignLeft;
    }
}

TextMask draw(const Object &o, int width, int height)
{
    QImage picture(width, height, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    {
        QPainter p(&picture);
        p.setRenderHint(QPainter::TextAntialiasing);
        QFont font = o.font;
        // Qt does not accept a pixel size below 1.
        font.setPixelSize(std::max(1, int(std::lround(height * o.fontscale))));
        p.setFont(font);
        // Only alpha is read below, so the object's colour plays no part in the mask or its key.
        p.setPen(Qt::white);
        p.drawText(QRect(0, 0, width, height), int(alignment(o.align) | Qt::AlignVCenter), o.text);
    }
    TextMask m{width, height, std::vector<std::uint8_t>(std::size_t(width) * std::size_t(height))};
    for (int y = 0; y < height; ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(picture.constScanLine(y));
        for (int x = 0; x < width; ++x)
            m.coverage[std::size_t(y) * std::size_t(width) + std::size_t(x)] = std::uint8_t(qAlpha(line[x]));
    }
    return m;
}

} // namespace

QRectF letterBox(const Object &o)
{
    constexpr double pixels = 100; // the letters' height in the measuring font
    QFont font = o.font;
    font.setPixelSize(int(pixels));
    const QFontMetricsF metrics(font);
    // The box height at which draw would choose this font size: a fontscale of 0.5 gives 200. With
    // an aspect of 2 the box is 400 wide, so letters 100 wide take w = 0.25.
    const double boxheight = pixels / std::max(o.fontscale, 1e-6);
    const double aspect = o.size.y != 0 ? std::fabs(o.size.x / o.size.y) : 1;
    const double w = std::min(1.0, metrics.horizontalAdvance(o.text) / (boxheight * aspect));
    const double h = std::min(1.0, metrics.height() / boxheight);
    const double left = o.align == TextAlign::Center ? -w / 2 : o.align == TextAlign::Trailing ? 0.5 - w : -0.5;
    return {left, -h / 2, w, h};
}

const TextMask &TextMasks::mask(const Object &o, double pixelheight)
{
    const int height = maskHeight(pixelheight);
    const double aspect = o.size.y > 0 ? o.size.x / o.size.y : 1;
    const int width = std::clamp(int(std::lround(height * aspect)), 1, widestMask);
    // Must hold everything draw reads from the object, or two different texts would share a mask.
    Key key{o.text, o.font, o.fontscale, int(o.align), width, height};
    auto found = cache.find(key);
    if (found == cache.end())
        found = cache.emplace(std::move(key), draw(o, width, height)).first;
    return found->second;
}

void TextMasks::trim()
{
    if (cache.size() >= cacheLimit)
        cache.clear();
}

std::size_t TextMasks::Hash::operator()(const Key &k) const
{
    return qHashMulti(0, k.text, k.font, k.fontscale, k.align, k.width, k.height);
}

} // namespace scene3d
