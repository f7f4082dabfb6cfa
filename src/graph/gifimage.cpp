#include "graph/gifimage.h"

#include <gif_lib.h>

#include <memory>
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

QString giferror(int code) { return QStringLiteral("The GIF image could not be written (%1)").arg(QString::fromLatin1(GifErrorString(code))); }

} // namespace

QString encodegif(const QImage &image, QByteArray &bytes)
{
    if (image.isNull() || image.width() > 65535 || image.height() > 65535)
        return QStringLiteral("The image is empty or too large for a GIF file");
    // Flat colours give an exact table; anything else is dithered to 256.
    const QImage indexed = image.convertToFormat(QImage::Format_RGB32)
                               .convertToFormat(QImage::Format_Indexed8, Qt::ThresholdDither | Qt::AvoidDither);
    const QList<QRgb> colours = indexed.colorTable();
    std::vector<GifColorType> table(size_t(giftablesize(int(colours.size()))), GifColorType{0, 0, 0});
    for (qsizetype k = 0; k < colours.size(); ++k)
        table[size_t(k)] = {GifByteType(qRed(colours[k])), GifByteType(qGreen(colours[k])), GifByteType(qBlue(colours[k]))};
    const std::unique_ptr<ColorMapObject, void (*)(ColorMapObject *)> map(
        GifMakeMapObject(int(table.size()), table.data()), GifFreeMapObject);
    if (!map)
        return giferror(E_GIF_ERR_NOT_ENOUGH_MEM);

    QByteArray out;
    int error = 0;
    GifFileType *gif = EGifOpen(&out, appendgifbytes, &error);
    if (!gif)
        return giferror(error);
    const int width = indexed.width(), height = indexed.height();
    bool written = EGifPutScreenDesc(gif, width, height, 8, 0, map.get()) == GIF_OK &&
                   EGifPutImageDesc(gif, 0, 0, width, height, false, nullptr) == GIF_OK;
    for (int y = 0; written && y < height; ++y)
        written = EGifPutLine(gif, const_cast<GifByteType *>(indexed.constScanLine(y)), width) == GIF_OK;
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
