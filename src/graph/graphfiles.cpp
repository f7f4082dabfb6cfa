/*
 * Saves a graph by encoding it in memory and then handing the finished bytes to the platform's
 * file writer. The extension picks the route: SVG and PDF documents are built from the graph
 * context, while raster formats encode the bitmap already drawn, so that bitmap must exist first.
 * The raster path passes failures up as text, where an empty string means success, and grsaveimage
 * turns that text into a message box. The ellipse listing is plain text built from the display
 * list.
 */
#include "graph/graphfiles.h"

#include "graph/graphdraw.h"
#include "graph/graphviewport.h"
#include "graph/gifimage.h"
#include "platform/modal.h"
#include "platform/numberformat.h"
#include "platform/textfile.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImageWriter>

// The list is built on the first call and lives until the program ends, so callers may keep the
// reference.
const QStringList &grexportformats()
{
    static const QStringList formats = {"SVG", "PDF", "JPG", "TIF", "GIF", "PNG", "BMP"};
    return formats;
}

namespace {

// Shows the failure itself, so callers only pass the result on and must not report it again.
bool writefile(const QString &fileName, const QByteArray &bytes)
{
    QString error;
    if (platform::writeFileBytes(fileName, bytes, &error))
        return true;
    platform::showError(error);
    return false;
}

bool writedocument(const QString &fileName, const std::string &document)
{
    // An empty document means there was nothing to draw, so no file is created and an existing one
    // keeps its contents.
    if (document.empty()) {
        platform::showError(QStringLiteral("The graph is too small, or its viewport is empty, to be exported"));
        return false;
    }
    return writefile(fileName, QByteArray::fromStdString(document));
}

// The image format Qt writes for an extension, or empty.
QByteArray rasterformat(const QString &suffix)
{
    const QString s = suffix.toLower();
    if (s == QLatin1String("jpg") || s == QLatin1String("jpeg"))
        return "jpg";
    if (s == QLatin1String("tif") || s == QLatin1String("tiff"))
        return "tiff";
    if (s == QLatin1String("png") || s == QLatin1String("bmp") || s == QLatin1String("gif"))
        return s.toLatin1();
    return {};
}

} // namespace

bool grexportextension(const QString &suffix)
{
    // The raster part asks rasterformat, so an extension added there is accepted here as well.
    return suffix.compare(QLatin1String("svg"), Qt::CaseInsensitive) == 0 ||
           suffix.compare(QLatin1String("pdf"), Qt::CaseInsensitive) == 0 || !rasterformat(suffix).isEmpty();
}

// Encodes completely into bytes before the file is touched, so an unknown extension or a failed
// encoding leaves an existing file as it was.
QString grwriteimage(const QImage &bitmap, const QString &fileName)
{
    const QString suffix = QFileInfo(fileName).suffix();
    const QByteArray format = rasterformat(suffix);
    if (format.isEmpty())
        return QStringLiteral("Unknown file type \"%1\": use .svg, .pdf, .jpg, .tif, .gif, .png or .bmp").arg(suffix);
    QByteArray bytes;
    if (format == "gif") {
        if (const QString problem = encodegif(bitmap, bytes); !problem.isEmpty())
            return problem;
    } else {
        // Which formats Qt can write depends on the image plugins installed, so a known extension
        // may still have no writer.
        if (!QImageWriter::supportedImageFormats().contains(format))
            return QStringLiteral("%1 images cannot be written on this system").arg(suffix.toUpper());
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QImageWriter writer(&buffer, format);
        if (!writer.write(bitmap))
            return writer.errorString();
    }
    QString error;
    // Empty text would read as success to the caller, so a failure without a reason gets a general
    // message.
    if (!platform::writeFileBytes(fileName, bytes, &error))
        return error.isEmpty() ? QStringLiteral("%1 could not be written").arg(fileName) : error;
    return {};
}

bool grsaveimage(const QImage &bitmap, const QString &fileName)
{
    const QString error = grwriteimage(bitmap, fileName);
    if (!error.isEmpty())
        platform::showError(error);
    return error.isEmpty();
}

QString grasksavename(const QString &caption, const QString &format)
{
    const QString extension = QLatin1Char('.') + format.toLower();
    platform::FileRequest request;
    request.caption = caption;
    request.filters = {QStringLiteral("%1 files (*%2)").arg(format, extension)};
    // The dialog would ask about the name as typed, before its extension is changed below; the
    // question is put afterwards for the final name.
    request.confirmOverwrite = false;
    QString name = platform::ui().saveFileName(request);
    if (name.isEmpty())
        return name;
    // The box decides the format: a typed extension of another is replaced,
    // never doubled. The file asked about is the file that is written.
    const QString typed = QFileInfo(name).suffix();
    // Only an export extension is cut, together with its dot. With PDF chosen, "plot.v2" keeps its
    // "v2" and becomes "plot.v2.pdf", while "plot.jpeg" loses five characters and becomes
    // "plot.pdf".
    if (grexportextension(typed))
        name.chop(typed.size() + 1);
    name += extension;
    if (QFileInfo::exists(name) &&
        !platform::confirm(QStringLiteral("%1 already exists.\nDo you want to replace it?").arg(QFileInfo(name).fileName())))
        return {};
    return name;
}

bool grexport(grcontextP grc, const QString &fileName)
{
    const QString suffix = QFileInfo(fileName).suffix();
    if (suffix.compare(QLatin1String("svg"), Qt::CaseInsensitive) == 0)
        return writedocument(fileName, grsvgdocument(grc));
    if (suffix.compare(QLatin1String("pdf"), Qt::CaseInsensitive) == 0)
        return writedocument(fileName, grpdfdocument(grc));
    // Only the raster formats get this far; SVG and PDF have returned without needing a bitmap.
    if (!grc->bitmap || grc->bitmap->isNull()) {
        platform::showError(QStringLiteral("The graph has not been drawn"));
        return false;
    }
    return grsaveimage(*grc->bitmap, fileName);
}

std::string grellipsestext(const grcontext &grc)
{
    std::string text;
    for (const grobject &o : grc.grobjects) {
        // Written as a negation so that a NaN count is skipped too, along with the plain ellipses.
        if (o.otyp != otype::Ellipse || !(o.a1 > 0))
            continue;
        double a, b;
        ellipsesemiaxes(grc, o, a, b);
        text += numfmt::general(o.x1) + ' ' + numfmt::general(o.y1) + ' ' + numfmt::general(a, 6) + ' ' +
                numfmt::general(b, 6) + ' ' + numfmt::general(o.r) + "\r\n";
    }
    return text;
}

// Without confidence ellipses the text is empty and an empty file is written, since this does not
// go through the check in writedocument.
bool grsaveellipses(const grcontext &grc, const QString &fileName)
{
    return writefile(fileName, QByteArray::fromStdString(grellipsestext(grc)));
}
