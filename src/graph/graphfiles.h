#pragma once
// Writing a graph to files: the whole graph as an SVG document, a one-page
// PDF file or a raster image chosen by the file's extension, and the
// confidence ellipses of its display list as a text file. Failures are
// reported in a message box with their reason.

#include "graph/graphrecord.h"

#include <QImage>
#include <QString>
#include <QStringList>
#include <string>

// The formats of the export list, in order: "SVG", "PDF", "JPG", "TIF",
// "GIF", "PNG", "BMP".
const QStringList &grexportformats();

// The extension names an export format (svg, pdf, jpg, jpeg, tif, tiff,
// gif, png, bmp; any case).
bool grexportextension(const QString &suffix);

// Asks for the name of a file in one of the export formats: the format
// chosen decides, so a typed extension of an export format is replaced by
// format's ("pca.png" while the box says BMP is written as "pca.bmp"), and
// any other name has format's extension added. This happens before the
// question whether to replace an existing file. Empty when cancelled.
QString grasksavename(const QString &caption, const QString &format);

// Writes a bitmap as a raster image in the format of fileName's extension
// (as grexport does). False after a message.
bool grsaveimage(const QImage &bitmap, const QString &fileName);
// The same without the message: the error text, empty when written.
QString grwriteimage(const QImage &bitmap, const QString &fileName);

// Writes the graph by the extension of fileName: .svg, .pdf, or a raster
// format (.png, .jpg, .jpeg, .tif, .tiff, .bmp where Qt has a writer; .gif
// by giflib),
// the raster image being the graph's bitmap as it is. False after a message.
bool grexport(grcontextP grc, const QString &fileName);

// One line per confidence ellipse (an Ellipse object with a sample count):
// centre x and y, the two semi-axes at the graph's ellipse level and the
// rotation in radians, separated by spaces, ended by CR LF.
std::string grellipsestext(const grcontext &grc);
bool grsaveellipses(const grcontext &grc, const QString &fileName);
