/*
 * Draws lines and turned text on the chart's bitmap and, in the Svg and Pdf modes, writes the same
 * shapes as document text. SVG elements go straight into the file buffer in drawing order. PDF
 * operators gather in a separate content stream, because the stream's length has to stand in the
 * file before the stream itself. The calls run reserve, begindocument, the drawing, enddocument,
 * takedocument. The PDF's cross-reference table is built from the offsets begindocument records,
 * so that method runs once per output.
 */
#include "strat/stratchartoutput.h"

#include "graph/graphdocs.h"
#include "platform/largepages.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <numbers>

namespace {

// A document of many megabytes is written into memory that the system hands
// out in large pages where it can: a page fault per 4 KB costs more than
// writing the page.
void reservelarge(std::string &buffer, size_t bytes)
{
    // The reserve comes first because the advice needs the address of the finished buffer; a
    // string that outgrows it moves to memory the advice did not cover.
    buffer.reserve(bytes);
    platform::adviseLargePages(buffer.data(), buffer.capacity());
}

} // namespace

// The bitmap's height is kept to turn canvas y into PDF y, so begindocument needs that same height
// as H.
ChartOutput::ChartOutput(QImage &bitmap, Mode mode, const QString &fontname, int fontsize)
    : canvas(bitmap), mode_(mode), height_(bitmap.height()), fontsize_(fontsize)
{
    canvas.setFont(fontname, fontsize);
}

void ChartOutput::reserve(size_t bytes)
{
    if (mode_ == Svg)
        reservelarge(svgfile_, bytes);
    else if (mode_ == Pdf)
        reservelarge(pdfs_, bytes);
}

void ChartOutput::begindocument(int W, int H)
{
    if (mode_ == Svg) {
        svgline(R"(<?xml version="1.0" encoding="UTF-8"?>)");
        DocText t(DocText::Svg);
        t << R"(<svg xmlns="http://www.w3.org/2000/svg" version="1.2" xmlns:xlink="http://www.w3.org/1999/xlink")"
          << R"( viewBox="0 0 )" << W << " " << H << R"(" width="100%" height="100%">)";
        svgline(t.str());
    } else if (mode_ == Pdf) {
        std::string &f = pdffile_;
        pdfwriteln(f, "%PDF-1.4");
        // An object's offset is where its first line starts.
        auto object = [&](std::string_view first) {
            // Taken before the line is appended, so the offset points at the object number. After
            // "%PDF-1.4" and its CR LF, object 1 starts at byte 10.
            pdfoffsets_.push_back(f.size());
            pdfwriteln(f, first);
        };
        object("1 0 obj <</Type /Catalog /Pages 2 0 R>>");
        pdfwriteln(f, "endobj");
        object("2 0 obj <</Type /Pages /Kids [3 0 R] /Count 1>>");
        pdfwriteln(f, "endobj");
        object("3 0 obj<</Type /Page /Parent 2 0 R /Resources 4 0 R /MediaBox [0 0 " + std::to_string(W) + " " +
               std::to_string(H) + "] /Contents 6 0 R>>");
        pdfwriteln(f, "endobj");
        object("4 0 obj<</Font <</F1 5 0 R>> /ExtGState << /GS1 <</ca 0.25>> >>");
        pdfwriteln(f, ">>");
        pdfwriteln(f, "endobj");
        object("5 0 obj<</Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding>>");
        pdfwriteln(f, "endobj");
        // Left open here: enddocument adds the length, the stream and the endobj.
        object("6 0 obj");
    }
}

void ChartOutput::enddocument()
{
    if (mode_ == Svg) {
        svgline("</svg>");
    } else if (mode_ == Pdf) {
        std::string &f = pdffile_;
        std::string head;
        // The head steps aside so that the empty buffer can take its full size at once; put back
        // at the start, it keeps the recorded offsets valid.
        head.swap(f);
        reservelarge(f, head.size() + pdfs_.size() + 400);
        f = head;
        // The content stream is copied into the file once and then freed.
        pdfwriteln(f, "<< /Length " + std::to_string(pdfs_.size()) + ">>");
        pdfwriteln(f, "stream");
        pdfwriteln(f, pdfs_);
        std::string().swap(pdfs_);
        pdfwriteln(f, "endstream");
        pdfwriteln(f, "endobj");
        const size_t xref = f.size();
        pdfwriteln(f, "xref");
        pdfwriteln(f, "0 7");
        pdfwriteln(f, "0000000000 65535 f");
        char entry[32];
        for (const size_t offset : pdfoffsets_) {
            // The table needs entries of exactly 20 bytes: offset 10 gives "0000000010 00000 n",
            // 18 characters, and CR LF makes up the rest.
            std::snprintf(entry, sizeof entry, "%010zu 00000 n", offset);
            pdfwriteln(f, entry);
        }
        pdfwriteln(f, "trailer <</Size 7/Root 1 0 R>>");
        pdfwriteln(f, "startxref");
        pdfwriteln(f, std::to_string(xref));
        pdfwriteln(f, "%%EOF");
    }
}

void ChartOutput::svgline(std::string_view element)
{
    svgfile_ += element;
    svgfile_ += "\r\n";
}

void ChartOutput::pdfstream(std::string_view line)
{
    pdfs_ += line;
    pdfs_ += "\r\n";
}

void ChartOutput::line(double x1, double y1, double x2, double y2)
{
    canvas.drawLine(x1, y1, x2, y2);
    if (mode_ == Svg) {
        DocText t(DocText::Svg);
        t << R"(<line x1=")" << x1 << R"(" y1=")" << y1 << R"(" x2=")" << x2 << R"(" y2=")" << y2
          << R"(" stroke-width="1" stroke="black"/>)";
        svgline(t.str());
    } else if (mode_ == Pdf) {
        DocText t(DocText::Pdf);
        t << "0 0 0 RG 1 w " << x1 << " " << height_ - y1 << " m " << x2 << " " << height_ - y2 << " l S ";
        pdfstream(t.str());
    }
}

// Writes to the SVG buffer without testing the mode or touching the canvas, so callers check
// svgwrite first.
void ChartOutput::svgtext(double x, double y, std::string_view anchor, const QString &text)
{
    DocText t(DocText::Svg);
    t << R"(<text x=")" << x << R"(" y=")" << y << R"(" font-size=")" << fontsize_ << R"(")";
    if (!anchor.empty())
        t << R"( text-anchor=")" << anchor << R"(")";
    t << R"( fill="black" font-family="Arial">)" << xmlescape(text) << "</text>";
    svgline(t.str());
}

// Here y already counts up from the page's bottom edge and is not flipped, unlike in line and
// TextOutA.
void ChartOutput::pdftext(const QString &text, double x, double y, TAlphaColor colour, int size)
{
    DocText t(DocText::Pdf);
    t << pdfcolor(colour) << " rg BT /F1 " << size << " Tf " << x << " " << y << " Td (" << pdfstring(text)
      << ")Tj ET ";
    pdfstream(t.str());
}

void ChartOutput::TextOutA(double x, double y, double angle, const QString &text)
{
    const QTransform kept = canvas.matrix();
    QTransform turned;
    // Only the shift of the current matrix is carried over. Translating before rotating makes the
    // text turn about its own corner.
    turned.translate(kept.dx() + x, kept.dy() + y);
    turned.rotate(angle);
    canvas.setMatrix(turned);
    canvas.fillText(QRectF(0, 0, canvas.textWidth(text), canvas.textHeight(text)), text, Qt::AlignLeft | Qt::AlignTop);
    canvas.setMatrix(kept);
    if (mode_ == Svg) {
        DocText t(DocText::Svg);
        t << R"(<text transform="translate()" << x + 10 << "," << y << "),rotate(" << angle << R"x()" font-size=")x"
          << fontsize_ << R"(" fill=")" << svgcolor(canvas.fillColor) << R"(" font-family="Arial">)" << xmlescape(text)
          << "</text>";
        svgline(t.str());
    } else if (mode_ == Pdf) {
        // A residue such as cos(90 degrees) = 6e-17 is written as 0.
        auto tidy = [](double v) { return std::fabs(v) < 0.00000001 ? 0.0 : v; };
        // PDF y points up, so the angle changes sign: -90 gives c = 0 and s = 1, text that reads
        // upwards.
        const double radians = -angle * std::numbers::pi / 180;
        const double c = tidy(std::cos(radians)), s = tidy(std::sin(radians));
        DocText t(DocText::Pdf);
        t << pdfcolor(canvas.fillColor) << " rg BT /F1 " << fontsize_ << " Tf " << c << " " << s << " " << -s << " "
          << c << " " << x + 10 << " " << height_ - y << " Tm 0 0 Td (" << pdfstring(text) << ")Tj ET ";
        pdfstream(t.str());
    }
}
