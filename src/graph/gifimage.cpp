#include "graph/gifimage.h"

#include <gif_lib.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <memory>
#include <unordered_map>
#include <vector>

namespace {

int appendgifbytes(GifFileType *gif, const GifByteType *data, int length)
{
    static_cast<QByteArray *>(gif->UserData)->append(reinterpret_cast<const char *>(data), length);
    return length;
}

// A GIF colour table holds a power of two of entries, from 2 to 256.
int giftablesize(int colours)
{
    int size = 2;
    while (size < colours)
        size *= 2;
    return size;
}

// The colour table of an image and each pixel's entry in it. An image of
// at most 256 colours keeps them all. With more (antialiased edges, colour
// ramps) the most frequent keep theirs exactly: the flat colours of a chart,
// two zones whose colours are close among them, stay apart. A coarse cube
// of colours completes the table, and every other colour takes the nearest
// entry.
class GifPalette {
public:
    explicit GifPalette(const QImage &rgb)
    {
        std::unordered_map<QRgb, std::int64_t> counts;
        for (int y = 0; y < rgb.height(); ++y) {
            const auto *pixels = reinterpret_cast<const QRgb *>(rgb.constScanLine(y));
            for (int x = 0; x < rgb.width(); ++x)
                ++counts[pixels[x] | 0xff000000u];
        }
        std::vector<std::pair<QRgb, std::int64_t>> byCount(counts.begin(), counts.end());
        // The most frequent first; equal counts by colour, so the table is
        // the same on every run.
        std::sort(byCount.begin(), byCount.end(),
                  [](const auto &a, const auto &b) { return a.second != b.second ? a.second > b.second : a.first < b.first; });
        const bool exact = byCount.size() <= TableSize;
        const size_t kept = exact ? byCount.size() : TableSize - CubeSteps * CubeSteps * CubeSteps;
        for (size_t k = 0; k < kept; ++k)
            colours_.push_back(byCount[k].first);
        if (!exact)
            for (int r = 0; r < CubeSteps; ++r)
                for (int g = 0; g < CubeSteps; ++g)
                    for (int b = 0; b < CubeSteps; ++b)
                        colours_.push_back(qRgb(r * 255 / (CubeSteps - 1), g * 255 / (CubeSteps - 1), b * 255 / (CubeSteps - 1)));
        for (const auto &[colour, count] : byCount)
            entries_.emplace(colour, nearest(colour));
    }
    const std::vector<QRgb> &colours() const { return colours_; }
    GifByteType index(QRgb pixel) const { return entries_.at(pixel | 0xff000000u); }

private:
    static constexpr size_t TableSize = 256;
    static constexpr int CubeSteps = 4; // 64 entries: 85 apart in each channel

    GifByteType nearest(QRgb colour) const
    {
        size_t best = 0;
        int bestDistance = std::numeric_limits<int>::max();
        for (size_t k = 0; k < colours_.size() && bestDistance > 0; ++k) {
            const int dr = qRed(colour) - qRed(colours_[k]), dg = qGreen(colour) - qGreen(colours_[k]),
                      db = qBlue(colour) - qBlue(colours_[k]);
            if (const int distance = dr * dr + dg * dg + db * db; distance < bestDistance) {
                bestDistance = distance;
                best = k;
            }
        }
        return GifByteType(best);
    }

    std::vector<QRgb> colours_;
    std::unordered_map<QRgb, GifByteType> entries_;
};

QString giferror(int code) { return QStringLiteral("The GIF image could not be written (%1)").arg(QString::fromLatin1(GifErrorString(code))); }

} // namespace

QString encodegif(const QImage &image, QByteArray &bytes)
{
    if (image.isNull() || image.width() > 65535 || image.height() > 65535)
        return QStringLiteral("The image is empty or too large for a GIF file");
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    const GifPalette palette(rgb);
    const std::vector<QRgb> &colours = palette.colours();
    std::vector<GifColorType> table(size_t(giftablesize(int(colours.size()))), GifColorType{0, 0, 0});
    for (size_t k = 0; k < colours.size(); ++k)
        table[k] = {GifByteType(qRed(colours[k])), GifByteType(qGreen(colours[k])), GifByteType(qBlue(colours[k]))};
    const std::unique_ptr<ColorMapObject, void (*)(ColorMapObject *)> map(
        GifMakeMapObject(int(table.size()), table.data()), GifFreeMapObject);
    if (!map)
        return giferror(E_GIF_ERR_NOT_ENOUGH_MEM);

    QByteArray out;
    int error = 0;
    GifFileType *gif = EGifOpen(&out, appendgifbytes, &error);
    if (!gif)
        return giferror(error);
    const int width = rgb.width(), height = rgb.height();
    bool written = EGifPutScreenDesc(gif, width, height, 8, 0, map.get()) == GIF_OK &&
                   EGifPutImageDesc(gif, 0, 0, width, height, false, nullptr) == GIF_OK;
    std::vector<GifByteType> line(static_cast<size_t>(width));
    for (int y = 0; written && y < height; ++y) {
        const auto *pixels = reinterpret_cast<const QRgb *>(rgb.constScanLine(y));
        for (int x = 0; x < width; ++x)
            line[size_t(x)] = palette.index(pixels[x]);
        written = EGifPutLine(gif, line.data(), width) == GIF_OK;
    }
    if (!written)
        error = gif->Error;
    int closing = 0;
    if (EGifCloseFile(gif, &closing) != GIF_OK && written) {
        written = false;
        error = closing;
    }
    if (!written)
        return giferror(error);
    bytes = std::move(out);
    return {};
}
