/*
 * Builds a graph's SVG and PDF documents as text held in the graph's context. SVG elements go
 * straight into svgfile, between svghead and svgend. PDF drawing operators collect in pdfcontent
 * instead, because a stream's length is written ahead of its data; pdfhead writes the objects
 * before the content and pdfend adds the content, the forms and the table of byte offsets. The two
 * must see the same pdfforms and agree on whether there is a Matrix object, since the object
 * numbers follow from both. DocText and the escaping functions turn numbers and strings into what
 * each format accepts.
 */
#include "graph/graphdocs.h"

#include "graph/graphcolors.h"
#include "graph/graphviewport.h"
#include "platform/numberformat.h"
#include "platform/textfile.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

namespace {
constexpr std::string_view crlf = "\r\n";
}

// A value that is not finite would not be a valid number in either format, so it becomes 0; the
// test for 0 also keeps a negative zero from getting a sign. PDF numbers have no exponent form,
// hence the separate formatter, and they are clamped to pdfNumberLimit on both sides.
DocText &DocText::operator<<(double v)
{
    if (!std::isfinite(v) || v == 0) {
        s_ += '0';
        return *this;
    }
    s_ += kind_ == Pdf ? numfmt::plain(std::clamp(v, -pdfNumberLimit, pdfNumberLimit), 15, '.') : numfmt::general(v, 15, 0, '.');
    return *this;
}

DocText &DocText::operator<<(int v)
{
    s_ += std::to_string(v);
    return *this;
}

// The top byte, the opacity, is dropped: 0xFFFF8000 gives rgb(255,128,0).
std::string svgcolor(TAlphaColor c)
{
    return "rgb(" + std::to_string((c >> 16) & 0xFF) + "," + std::to_string((c >> 8) & 0xFF) + "," +
           std::to_string(c & 0xFF) + ")";
}

// PDF colour components run from 0 to 1, so a byte of 51 becomes 0.2. The last result is kept per
// thread, which needs no lock, and its starting pair, colour 0 with "0 0 0", already matches.
std::string pdfcolor(TAlphaColor c)
{
    // A series writes one colour many times over.
    thread_local TAlphaColor lastColour = 0;
    thread_local std::string lastText = "0 0 0";
    // Masked before the comparison, so colours that differ only in opacity share the kept text.
    c &= 0x00FFFFFFu;
    if (c != lastColour) {
        auto part = [](unsigned v) { return numfmt::general(v / 255.0, 3, 0, '.'); };
        lastText = part((c >> 16) & 0xFF) + " " + part((c >> 8) & 0xFF) + " " + part(c & 0xFF);
        lastColour = c;
    }
    return lastText;
}

namespace {

// Picks the letters that xmlescape writes as numeric references: part of the Latin-1 letters and
// the Cyrillic range 0x400 to 0x45F. The exceptions, among them the multiplication and division
// signs 0xD7 and 0xF7, go out as UTF-8.
bool isReferencedLetter(char32_t u)
{
    if (u >= 0xC0 && u <= 0xFF)
        return u != 0xD0 && u != 0xD7 && u != 0xDE && u != 0xDF && u != 0xF0 && u != 0xF7 && u != 0xFE;
    return u >= 0x400 && u <= 0x45F;
}

// The characters XML 1.0 allows. Of the control characters below 0x20 only tab, line feed and
// carriage return pass, and a surrogate left without its partner is refused.
bool isXmlChar(char32_t u)
{
    if (u < 0x20)
        return u == 0x9 || u == 0xA || u == 0xD;
    if (u >= 0xD800 && u <= 0xDFFF)
        return false;
    return u != 0xFFFE && u != 0xFFFF && u <= 0x10FFFF;
}

// Expects a code point that isXmlChar has passed, so four bytes are enough. 0x20AC takes the
// three-byte branch and gives E2 82 AC.
void appendUtf8(std::string &out, char32_t u)
{
    if (u < 0x80) {
        out += static_cast<char>(u);
    } else if (u < 0x800) {
        out += static_cast<char>(0xC0 | (u >> 6));
        out += static_cast<char>(0x80 | (u & 0x3F));
    } else if (u < 0x10000) {
        out += static_cast<char>(0xE0 | (u >> 12));
        out += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (u & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (u >> 18));
        out += static_cast<char>(0x80 | ((u >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (u & 0x3F));
    }
}

} // namespace

// Both kinds of quote are replaced too, so the result also fits inside an attribute value. A
// character XML does not allow becomes a question mark: 0xE9 gives &#233; but 0x1 gives ?.
std::string xmlescape(const QString &text)
{
    std::string out;
    out.reserve(text.size());
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        char32_t u = text[i].unicode();
        // QString holds UTF-16, so a character above 0xFFFF arrives as two units. They are joined
        // here and the second is skipped; a lone half goes on unchanged and ends as a question
        // mark.
        if (QChar::isHighSurrogate(u) && i + 1 < n && QChar::isLowSurrogate(text[i + 1].unicode())) {
            u = QChar::surrogateToUcs4(text[i].unicode(), text[i + 1].unicode());
            ++i;
        }
        switch (u) {
        // The continue belongs to the for loop and passes over the checks below.
        case '&': out += "&#38;"; continue;
        case '<': out += "&#60;"; continue;
        case '>': out += "&#62;"; continue;
        case '"': out += "&#34;"; continue;
        case '\'': out += "&#39;"; continue;
        default: break;
        }
        if (!isXmlChar(u))
            out += '?';
        else if (isReferencedLetter(u))
            out += "&#" + std::to_string(static_cast<unsigned>(u)) + ";";
        else
            appendUtf8(out, u);
    }
    return out;
}

// The bytes have to be in the encoding that pdfhead declares for font F1, WinAnsiEncoding.
// Parentheses delimit a PDF string and the backslash escapes, so each gets a backslash in front:
// a(b) becomes a\(b\).
std::string pdfstring(const QString &text)
{
    const QByteArray bytes = platform::encodeWindows1252(text);
    std::string out;
    out.reserve(bytes.size());
    for (const char ch : bytes) {
        if (ch == '(' || ch == ')' || ch == '\\')
            out += '\\';
        out += ch;
    }
    return out;
}

void svgwrite(grcontextP grc, std::string_view line)
{
    grc->svgfile += line;
    grc->svgfile += crlf;
}

void svgwritepart(grcontextP grc, std::string_view text) { grc->svgfile += text; }

// The line goes to pdfcontent, not to the file, so that pdfend can measure the whole stream first.
void pdfstream(grcontextP grc, std::string_view line)
{
    grc->pdfcontent += line;
    grc->pdfcontent += crlf;
}

void pdfwriteln(std::string &file, std::string_view line)
{
    file += line;
    file += crlf;
}

// The operators set the fill colour, begin a text object, choose font and size, move to (x, y) and
// show the string. F1 is the name under which pdfhead lists the font.
void pdftext(grcontextP grc, const QString &text, double x, double y, TAlphaColor colour, float size)
{
    DocText t(DocText::Pdf);
    t << pdfcolor(colour) << " rg BT /F1 " << double(size) << " Tf " << x << " " << y << " Td (" << pdfstring(text)
      << ")Tj ET ";
    pdfstream(grc, t.str());
}

// The element is left open after the stroke attribute, so tail has to supply any further
// attributes and the closing of the tag.
void svgline(grcontextP grc, double x1, double y1, double x2, double y2, double width, std::string_view stroke,
             std::string_view tail)
{
    DocText t(DocText::Svg);
    t << R"(<line x1=")" << x1 << R"(" y1=")" << y1 << R"(" x2=")" << x2 << R"(" y2=")" << y2 << R"(" stroke-width=")"
      << width << R"(" stroke=")" << stroke << R"(")" << tail;
    svgwrite(grc, t.str());
}

// The first coordinate follows front directly, so a front that is not empty has to end in a blank.
void pdfline(grcontextP grc, std::string_view front, double x1, double y1, double x2, double y2)
{
    DocText t(DocText::Pdf);
    t << front << x1 << " " << y1 << " m " << x2 << " " << y2 << " l S ";
    pdfstream(grc, t.str());
}

// Starts the document afresh, dropping what svgfile held. The clip path covers the same rectangle
// that svgframe draws.
void svghead(grcontextP grc, int W, int H)
{
    grc->svgfile.clear();
    svgwrite(grc, R"(<?xml version="1.0" encoding="UTF-8"?>)");
    DocText t(DocText::Svg);
    t << R"(<svg xmlns="http://www.w3.org/2000/svg" version="1.2" xmlns:xlink="http://www.w3.org/1999/xlink")"
      << R"( viewBox="0 0 )" << W << " " << H << R"(" width="100%" height="100%">)";
    svgwrite(grc, t.str());
    svgwrite(grc, "<defs>");
    svgwrite(grc, R"(  <clipPath id="cliprect">)");
    DocText r(DocText::Svg);
    r << R"(    <rect x=")" << grc->left << R"(" y=")" << grc->top << R"(" width=")" << grc->width << R"(" height=")"
      << plotheight(*grc, H) << R"(" />)";
    svgwrite(grc, r.str());
    svgwrite(grc, "  </clipPath>");
    svgwrite(grc, "</defs>");
}

void svgframe(grcontextP grc, int H)
{
    DocText t(DocText::Svg);
    t << R"(<rect width=")" << grc->width << R"(" height=")" << plotheight(*grc, H) << R"(" x=")" << grc->left
      << R"(" y=")" << grc->top << R"(" stroke="black" fill=")"
      << (grc->blue ? svgcolor(grc->framecol) : std::string("none")) << R"("/>)";
    svgwrite(grc, t.str());
}

void svgtext(grcontextP grc, double x, double y, TAlphaColor colour, std::string_view anchor, const QString &text)
{
    DocText t(DocText::Svg);
    t << R"(<text x=")" << x << R"(" y=")" << y << R"(" font-size=")" << double(grc->fontsize) << R"(" fill=")"
      << svgcolor(colour) << R"(" font-family="Arial")";
    // Without the attribute SVG places the start of the text at x.
    if (!anchor.empty())
        t << R"( text-anchor=")" << anchor << R"(")";
    t << ">" << xmlescape(text) << "</text>";
    svgwrite(grc, t.str());
}

void svgtextanchored(grcontextP grc, double x, double y, std::string_view anchor, const QString &text)
{
    DocText t(DocText::Svg);
    t << R"(<text x=")" << x << R"(" y=")" << y << R"(" font-size=")" << double(grc->fontsize)
      << R"(" text-anchor=")" << anchor << R"(" fill="black" font-family="Arial">)" << xmlescape(text) << "</text>";
    svgwrite(grc, t.str());
}

void svgturnedtext(grcontextP grc, double x, double y, const QString &text)
{
    DocText t(DocText::Svg);
    // Moving first and rotating second turns the text about (x, y) itself, so it reads upwards and
    // ends at that point. The second raw string needs the delimiter x because its text contains a
    // parenthesis followed by a quote.
    t << R"(<text transform="translate()" << x << "," << y << R"x(),rotate(-90)" font-size=")x" << double(grc->fontsize)
      << R"(" text-anchor="end" fill="black" font-family="Arial">)" << xmlescape(text) << "</text>";
    svgwrite(grc, t.str());
}

void pdfturnedtext(grcontextP grc, const QString &text, double x, double y)
{
    DocText t(DocText::Pdf);
    // The matrix 0 1 -1 0 turns the text a quarter anticlockwise. PDF has no text anchor, so here
    // (x, y) is where the text starts, unlike in svgturnedtext.
    t << "0 0 0 rg BT /F1 " << double(grc->fontsize) << " Tf 0 1 -1 0 " << x << " " << y << " Tm (" << pdfstring(text)
      << ")Tj ET ";
    pdfstream(grc, t.str());
}

void svgend(grcontextP grc) { svgwrite(grc, "</svg>"); }

bool hasmatrixobject(const grcontext &grc)
{
    return std::any_of(grc.grobjects.begin(), grc.grobjects.end(),
                       [](const grobject &o) { return o.otyp == otype::Matrix; });
}

// The operands of the re operator in its order: left, bottom, width, height. The fractions are cut
// off, not rounded.
std::string pdfplotrect(const grcontext &grc, int H)
{
    const int left = static_cast<int>(grc.left), width = static_cast<int>(grc.width);
    return std::to_string(left) + " " + std::to_string(static_cast<int>(grc.bottom)) + " " + std::to_string(width) + " " +
           std::to_string(static_cast<int>(plotheight(grc, H)));
}

namespace {

// The image's size is kept between 1 and this many pixels a side, so a matrix
// far smaller than the viewport cannot make a huge document; wider spans of
// cells are sampled.
constexpr int maxImageSide = 4096;

// The first whole cell (from 0) of a side of `cells` cells that reaches into
// the viewport, and the number of cells from there to the viewport's far edge.
void cellspan(double nearedge, double faredge, int cells, int &first, double &span)
{
    // Edges 2.3 and 7.6 give first 2 and a span of 8 - 2 = 6, the cells 2 to 7. A viewport that
    // begins before the matrix starts at cell 0, and the upper bound keeps the conversion to int
    // within range.
    first = nearedge > 0 ? static_cast<int>(std::min(std::floor(nearedge), double(cells))) : 0;
    span = std::ceil(faredge) - first;
    // Written as a negation so that a span that is not a number also becomes 1.
    if (!(span >= 1))
        span = 1;
}

} // namespace

PdfMatrixCells pdfmatrixcells(const grcontext &grc, const grobject &o)
{
    PdfMatrixCells c;
    // Index 0 of the matrix is unused, so the counts are one less than its size.
    c.rows = std::max(0, o.matrix->rows() - 1);
    c.cols = std::max(0, o.matrix->cols() - 1);
    const double left = c.cols * (grc.xscalestart - o.x1) / (o.x2 - o.x1);
    const double right = c.cols * (grc.xscaleend - o.x1) / (o.x2 - o.x1);
    // Rows count from the top while y grows upwards, hence the 1 minus. With 5 rows over y 0 to 10
    // and a viewport ending at 8, top is 5 * (1 - 0.8) = 1, so the first row is left out.
    const double top = c.rows * (1 - (grc.yscaleend - o.y1) / (o.y2 - o.y1));
    const double bottom = c.rows * (1 - (grc.yscalestart - o.y1) / (o.y2 - o.y1));
    cellspan(left, right, c.cols, c.x0, c.spanx);
    cellspan(top, bottom, c.rows, c.y0, c.spany);
    c.w = static_cast<int>(std::min(c.spanx, double(maxImageSide)));
    c.h = static_cast<int>(std::min(c.spany, double(maxImageSide)));
    return c;
}

namespace {

// The colour matrix's cells over the viewport as an RGB image in hexadecimal.
// Pixels beyond the matrix are white, the graph's background, as on screen.
void pdfmatriximage(grcontextP grc, const grobject &o)
{
    const TarrayDD &m = *o.matrix;
    const PdfMatrixCells c = pdfmatrixcells(*grc, o);
    const int w = c.w, h = c.h;

    std::string &f = grc->pdffile;
    pdfwriteln(f, "6 0 obj << /Type /XObject /Subtype /Image");
    pdfwriteln(f, "/Width " + std::to_string(w));
    pdfwriteln(f, "/Height " + std::to_string(h));
    pdfwriteln(f, "/ColorSpace /DeviceRGB /BitsPerComponent 8");
    if (o.colormapped)
        pdfwriteln(f, "/Interpolate true");
    // Six hexadecimal digits for each pixel, plus the closing > and the blank after it. The digits
    // therefore form one unbroken line; a line break among them would make the length wrong.
    pdfwriteln(f, "/Length " + std::to_string(6L * w * h + 2) + " /Filter /ASCIIHexDecode >>");
    pdfwriteln(f, "stream");
    std::string hex;
    hex.reserve(size_t(6) * w * h + 24);
    char buf[8];
    for (int v = 0; v < h; ++v) {
        // Up to maxImageSide cells the span equals h and each pixel takes one cell; a span of 8192
        // takes every second one. The row stays a double until it is compared with c.rows, since
        // the span may reach far beyond the matrix.
        const double i = c.y0 + std::floor(v * c.spany / h) + 1;
        for (int u = 0; u < w; ++u) {
            const double j = c.x0 + std::floor(u * c.spanx / w) + 1;
            const TAlphaColor colour = (i <= c.rows && j <= c.cols) ? gradientcolor(*grc, m[int(i)][int(j)]) : colors::White;
            // The mask removes the opacity, so there are exactly six digits.
            std::snprintf(buf, sizeof buf, "%06X", static_cast<unsigned>(colour & 0xFFFFFF));
            hex.append(buf, 6);
        }
    }
    hex += "> endstream endobj";
    pdfwriteln(f, hex);
}

} // namespace


namespace {

// "/name n 0 R" for each form, numbered from the object after the content.
std::string formresources(const grcontext &grc, int content)
{
    std::string names;
    int number = content;
    for (const PdfForm &form : grc.pdfforms)
        names += " /" + form.name + " " + std::to_string(++number) + " 0 R";
    return names;
}

void pdfformobject(grcontextP grc, const PdfForm &form, int number)
{
    std::string &f = grc->pdffile;
    DocText head(DocText::Pdf);
    // The box is a square around the origin, and what a form draws outside it is clipped. The
    // length leaves out the line end that pdfwriteln adds after the content.
    head << std::to_string(number) << " 0 obj <</Type /XObject /Subtype /Form /BBox [" << -form.reach << " "
         << -form.reach << " " << form.reach << " " << form.reach << "] /Length "
         << static_cast<int>(form.content.size()) << ">>";
    pdfwriteln(f, head.str());
    pdfwriteln(f, "stream");
    pdfwriteln(f, form.content);
    pdfwriteln(f, "endstream");
    pdfwriteln(f, "endobj");
}

} // namespace

void pdfhead(grcontextP grc, int W, int H)
{
    const bool matrix = hasmatrixobject(*grc);
    // An image takes number 6 and moves the content to 7.
    const int content = matrix ? 7 : 6;
    std::string &f = grc->pdffile;
    f.clear();
    pdfwriteln(f, "%PDF-1.4");
    grc->pdfoffsets.clear();
    // The byte offset of each object is where its first line starts.
    auto startObject = [&] { grc->pdfoffsets.push_back(f.size()); };
    startObject();
    pdfwriteln(f, "1 0 obj <</Type /Catalog /Pages 2 0 R>>");
    pdfwriteln(f, "endobj");
    startObject();
    pdfwriteln(f, "2 0 obj <</Type /Pages /Kids [3 0 R] /Count 1>>");
    pdfwriteln(f, "endobj");
    startObject();
    pdfwriteln(f, "3 0 obj<</Type /Page /Parent 2 0 R /Resources 4 0 R /MediaBox [0 0 " + std::to_string(W) + " " +
                      std::to_string(H) + "] /Contents " + std::to_string(content) + " 0 R>>");
    pdfwriteln(f, "endobj");
    startObject();
    pdfwriteln(f, "4 0 obj<</Font <</F1 5 0 R>> /ExtGState << /GS1 <</ca 0.25>> >>");
    const std::string forms = formresources(*grc, content);
    // A dictionary holds a key only once, so the image and the forms share one XObject entry.
    if (matrix)
        pdfwriteln(f, "/ProcSet [/PDF /ImageB] /XObject << /Im1 6 0 R" + forms + " >>");
    else if (!forms.empty())
        pdfwriteln(f, "/XObject <<" + forms + " >>");
    pdfwriteln(f, ">>");
    pdfwriteln(f, "endobj");
    startObject();
    pdfwriteln(f, "5 0 obj<</Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding>>");
    pdfwriteln(f, "endobj");
    if (matrix) {
        // Only the first Matrix object becomes the image.
        const auto it = std::find_if(grc->grobjects.begin(), grc->grobjects.end(),
                                     [](const grobject &o) { return o.otyp == otype::Matrix; });
        startObject();
        pdfmatriximage(grc, *it);
    }
    startObject();
    // Only the object's first line is written here; its dictionary has to wait until pdfend knows
    // the length.
    pdfwriteln(f, std::to_string(content) + " 0 obj");
    grc->pdfcontent.clear();
}

// The operator B fills and strokes the rectangle, S only strokes it, so without blue whatever lies
// beneath stays visible.
void pdfframe(grcontextP grc, int H)
{
    if (grc->blue)
        pdfstream(grc, "1 w " + pdfcolor(grc->framecol) + " rg 0 0 0 RG " + pdfplotrect(*grc, H) + " re B ");
    else
        pdfstream(grc, "1 w 0 0 0 RG " + pdfplotrect(*grc, H) + " re S ");
}

void pdfend(grcontextP grc)
{
    std::string &f = grc->pdffile;
    const int content = hasmatrixobject(*grc) ? 7 : 6;
    pdfwriteln(f, "<< /Length " + std::to_string(grc->pdfcontent.size()) + ">>");
    pdfwriteln(f, "stream");
    f.reserve(f.size() + grc->pdfcontent.size() + 512);
    pdfwriteln(f, grc->pdfcontent);
    pdfwriteln(f, "endstream");
    pdfwriteln(f, "endobj");
    grc->pdfcontent.clear();
    // Ends as the highest object number: content 6 with two forms gives 8, and a table of 9
    // entries, because entry 0, the head of the free list, counts too.
    int last = content;
    for (const PdfForm &form : grc->pdfforms) {
        grc->pdfoffsets.push_back(f.size());
        pdfformobject(grc, form, ++last);
    }
    // Taken before the table is written, because startxref has to give the offset of the word
    // xref.
    const size_t xref = f.size();
    pdfwriteln(f, "xref");
    pdfwriteln(f, "0 " + std::to_string(last + 1));
    pdfwriteln(f, "0000000000 65535 f");
    char entry[32];
    for (const size_t off : grc->pdfoffsets) {
        // PDF requires table entries of exactly 20 bytes: 18 characters here and the two of the
        // line end.
        std::snprintf(entry, sizeof entry, "%010zu 00000 n", off);
        pdfwriteln(f, entry);
    }
    pdfwriteln(f, "trailer <</Size " + std::to_string(last + 1) + "/Root 1 0 R>>");
    pdfwriteln(f, "startxref");
    pdfwriteln(f, std::to_string(xref));
    pdfwriteln(f, "%%EOF");
}
