#pragma once
// Where the chart is drawn: always the canvas of its bitmap, and during an
// export also an SVG document or a one-page PDF file. Every drawing routine
// writes to one ChartOutput, so an export draws the bitmap and the document
// from the same calls. Coordinates are canvas pixels; PDF y is measured up
// from the bottom edge (chart height - canvas y). Document lines end in
// CR LF; SVG is UTF-8 with every text escaped, PDF text is Helvetica in
// WinAnsi encoding.

#include "graph/graphcanvas.h"

#include <QImage>
#include <QString>
#include <string>
#include <string_view>
#include <vector>

class ChartOutput {
public:
    enum Mode { Screen, Svg, Pdf };

    // Opens the canvas on bitmap (the whole chart) with the chart's font;
    // fontsize is the whole-number size the documents name.
    ChartOutput(QImage &bitmap, Mode mode, const QString &fontname, int fontsize);
    ChartOutput(const ChartOutput &) = delete;
    ChartOutput &operator=(const ChartOutput &) = delete;

    TCanvas canvas;

    bool svgwrite() const { return mode_ == Svg; }
    bool pdfwrite() const { return mode_ == Pdf; }
    int height() const { return height_; }
    int fontsize() const { return fontsize_; }

    // Room for the document of about this many bytes, so it is built in one
    // buffer.
    void reserve(size_t bytes);
    // The head of the document (view box or media box of W x H), and its tail.
    void begindocument(int W, int H);
    void enddocument();
    // The finished document (empty on screen), handed over.
    std::string takedocument() { return std::move(mode_ == Pdf ? pdffile_ : svgfile_); }

    // One element of the SVG document, one line of the PDF content stream.
    void svgline(std::string_view element);
    void pdfstream(std::string_view line);

    // A black text element: x, y, font size, the anchor unless empty.
    void svgtext(double x, double y, std::string_view anchor, const QString &text);
    // A black line of thickness 1 from canvas point (x1, y1) to (x2, y2).
    void line(double x1, double y1, double x2, double y2);
    // Horizontal text at PDF position (x, y) in font F1.
    void pdftext(const QString &text, double x, double y, TAlphaColor colour, int size);
    // Text with its top left corner at canvas (x, y), turned by angle degrees
    // about that corner (-90 reads upwards), in the canvas fill colour.
    void TextOutA(double x, double y, double angle, const QString &text);

private:
    Mode mode_;
    int height_;
    int fontsize_;
    std::string svgfile_;
    std::string pdffile_;
    std::string pdfs_;                // the content stream
    std::vector<size_t> pdfoffsets_;  // of objects 1 to 6
};

// The longest path element or subpath: a curve of more points is cut into
// pieces, each starting again at the last point of the one before.
constexpr int maxpiecesegments = 30000;

// Calls piece(first, last) for the point ranges of a path of count points:
// 0 to 30000, then from the last point written up to 30001 points further.
template <class F> void forpieces(int count, F piece)
{
    int last = std::min(count - 1, maxpiecesegments);
    piece(0, last);
    while (last < count - 1) {
        const int first = last;
        last = std::min(count - 1, first + maxpiecesegments + 1);
        piece(first, last);
    }
}
