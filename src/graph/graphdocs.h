#pragma once
// The SVG and PDF writers. A drawing pass run with the graph's svg or pdf flag
// set writes, beside painting the bitmap, an SVG document (UTF-8) into
// svgfile or a one-page PDF 1.4 file into pdffile. Every draw routine adds its
// own elements through the operations here. Coordinates are bitmap pixels;
// PDF y is measured from the bottom edge (H - pixel y). Lines end with CR LF.

#include "graph/graphrecord.h"

#include <QString>
#include <string>
#include <string_view>

// Builds one line of a document. Numbers are written in general format with
// up to 15 significant digits and "." as separator; PDF numbers never use an
// exponent and are held within pdfNumberLimit. A non-finite number is written
// as 0, so a document stays valid.
// The largest PDF number written: coordinates and sizes far outside any page
// stay within the integers every PDF reader takes (up to 2^31 - 1).
constexpr double pdfNumberLimit = 1e9;

class DocText {
public:
    enum Kind { Svg, Pdf };
    explicit DocText(Kind kind) : kind_(kind) {}

    DocText &operator<<(std::string_view text)
    {
        s_ += text;
        return *this;
    }
    DocText &operator<<(const char *text) { return *this << std::string_view(text); }
    DocText &operator<<(const std::string &text) { return *this << std::string_view(text); }
    DocText &operator<<(double v);
    DocText &operator<<(int v);

    const std::string &str() const { return s_; }

private:
    Kind kind_;
    std::string s_;
};

// "rgb(R,G,B)"; alpha is ignored.
std::string svgcolor(TAlphaColor c);
// "R G B" as fractions of 255 with 3 significant digits ("1 0.502 0").
std::string pdfcolor(TAlphaColor c);
// A text for SVG character data or attribute values: "&", "<", ">" and both
// quotes as character references, the accented Latin-1 and the Cyrillic
// letters as references, characters XML does not allow as "?"; UTF-8.
std::string xmlescape(const QString &text);
// A text for a PDF literal string: the standard fonts' WinAnsi encoding
// (characters outside it become "?"), with "(", ")" and "\" escaped.
std::string pdfstring(const QString &text);

// One line of the SVG document.
void svgwrite(grcontextP grc, std::string_view line);
// Element text that the next element continues on the same line.
void svgwritepart(grcontextP grc, std::string_view text);
// One line of the PDF content stream.
void pdfstream(grcontextP grc, std::string_view line);
// One line of the PDF file; the file's length is the running byte offset.
void pdfwriteln(std::string &file, std::string_view line);
// A text in font F1 at page position (x, y).
void pdftext(grcontextP grc, const QString &text, double x, double y, TAlphaColor colour, float size);

// SVG text elements in Arial at the graph's font size, in the two attribute
// orders the graph uses: labels of objects with their colour and an optional
// anchor ("end", "middle"), and the axis and margin texts, black, anchored.
void svgtext(grcontextP grc, double x, double y, TAlphaColor colour, std::string_view anchor, const QString &text);
void svgtextanchored(grcontextP grc, double x, double y, std::string_view anchor, const QString &text);
// A black text turned to read upwards, its baseline at x: in SVG ending at
// pixel y, in PDF starting at page position (x, y).
void svgturnedtext(grcontextP grc, double x, double y, const QString &text);
void pdfturnedtext(grcontextP grc, const QString &text, double x, double y);

// A one-line SVG line element: x1, y1, x2, y2, stroke-width, stroke, then
// tail (further attributes and the end of the element).
void svgline(grcontextP grc, double x1, double y1, double x2, double y2, double width, std::string_view stroke,
             std::string_view tail = "/>");
// A PDF segment in page coordinates: the operators in front, then
// "x1 y1 m x2 y2 l S ".
void pdfline(grcontextP grc, std::string_view front, double x1, double y1, double x2, double y2);

// The document frame written by the drawing pass.
void svghead(grcontextP grc, int W, int H);
void svgframe(grcontextP grc, int H);
void svgend(grcontextP grc);
// Objects 1 to 5 (and the image of the first Matrix object when there is
// one) and the start of the content object; the content stream starts empty.
// The graph's pdfforms are named in the resources; pdfend writes them as the
// objects after the content.
void pdfhead(grcontextP grc, int W, int H);
void pdfframe(grcontextP grc, int H);
// "60 70 W-120 H-140": the plot area as the operands of "re".
std::string pdfplotrect(const grcontext &grc, int H);
// The content stream, the cross-reference table and the trailer.
void pdfend(grcontextP grc);

// The cells of a Matrix object (rows x cols) that its PDF image shows: whole
// cells from column x0 and row y0 (from 0, row 0 at the top) spanning the
// viewport to its right and bottom edges, spanx by spany cells (beyond the
// matrix white), in an image of w by h pixels (a sample of a wide span).
struct PdfMatrixCells {
    int rows = 0, cols = 0;
    int x0 = 0, y0 = 0;
    double spanx = 1, spany = 1;
    int w = 1, h = 1;
};
PdfMatrixCells pdfmatrixcells(const grcontext &grc, const grobject &o);

// The display list holds a Matrix object: its image is then PDF object 6 and
// the content object 7 (else 6).
bool hasmatrixobject(const grcontext &grc);
