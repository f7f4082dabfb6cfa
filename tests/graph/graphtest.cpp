#include "graphtest.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <gtest/gtest.h>

namespace graphtest {

TestGraph::TestGraph(int W, int H, double xs, double xe, double ys, double ye)
    : bitmap(W, H, QImage::Format_ARGB32_Premultiplied)
{
    grc = grinit(&bitmap, nullptr, nullptr);
    setViewport(xs, xe, ys, ye);
}

TestGraph::~TestGraph() { grfree(grc); }

void TestGraph::setViewport(double xs, double xe, double ys, double ye)
{
    grc->xscalestart = xs;
    grc->xscaleend = xe;
    grc->yscalestart = ys;
    grc->yscaleend = ye;
    grsetscale(grc);
}

void TestGraph::bare()
{
    grc->frame = false;
    grc->axes = false;
    grc->title.clear();
}

namespace {

// The lines the objects of the layers wrote: the document of the graph with
// nothing drawn around the layers, from the first clip to the end, without
// the lines that switch the clip to the plot area on and off (marks and
// texts are drawn outside it).
std::vector<std::string> objectLines(grcontextP grc, bool pdf)
{
    const bool frame = grc->frame, axes = grc->axes, legend = grc->legend, colorscale = grc->colorscale;
    const QString title = grc->title;
    grc->frame = grc->axes = grc->legend = grc->colorscale = false;
    grc->title.clear();
    const std::vector<std::string> lines = splitLines(pdf ? grpdfdocument(grc) : grsvgdocument(grc));
    grc->frame = frame;
    grc->axes = axes;
    grc->legend = legend;
    grc->colorscale = colorscale;
    grc->title = title;
    const int W = grc->bitmap->width(), H = grc->bitmap->height();
    const std::string open = pdf ? "q 60 70 " + std::to_string(W - 120) + " " + std::to_string(H - 140) + " re W n "
                                 : R"svg(<g clip-path="url(#cliprect)">)svg";
    const std::string close = pdf ? "Q " : "</g>", end = pdf ? "endstream" : "</svg>";
    std::vector<std::string> out;
    auto line = std::find(lines.begin(), lines.end(), open);
    for (; line != lines.end() && *line != end; ++line)
        if (*line != open && *line != close && !line->empty())
            out.push_back(*line);
    return out;
}

} // namespace

std::vector<std::string> TestGraph::svgObjects() { return objectLines(grc, false); }

std::vector<std::string> TestGraph::pdfObjects() { return objectLines(grc, true); }

std::vector<std::string> splitLines(const std::string &doc)
{
    std::vector<std::string> lines;
    size_t pos = 0;
    while (pos < doc.size()) {
        size_t end = doc.find("\r\n", pos);
        if (end == std::string::npos)
            end = doc.size();
        lines.push_back(doc.substr(pos, end - pos));
        pos = end + 2;
    }
    return lines;
}

bool hasLine(const std::string &doc, const std::string &line)
{
    for (const std::string &l : splitLines(doc))
        if (l == line)
            return true;
    return false;
}

int countOf(const std::string &doc, const std::string &part)
{
    int n = 0;
    for (size_t pos = doc.find(part); pos != std::string::npos; pos = doc.find(part, pos + part.size()))
        ++n;
    return n;
}

int runTool(const std::string &command)
{
    const int status = std::system((command + " >/dev/null 2>&1").c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

bool toolAvailable(const char *tool) { return runTool(std::string("command -v ") + tool) == 0; }

std::string writeTemp(const std::string &bytes, const char *suffix)
{
    static QTemporaryDir dir;
    static int counter = 0;
    const QString path = dir.filePath(QStringLiteral("doc%1%2").arg(++counter).arg(QLatin1String(suffix)));
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(bytes.data(), static_cast<qint64>(bytes.size()));
    return path.toStdString();
}

namespace {
// Runs a checking tool on the document, or says why the check is skipped.
void expectToolAccepts(const char *tool, const char *package, const std::string &arguments,
                       const std::string &document, const char *suffix)
{
    if (!toolAvailable(tool)) {
        std::cout << "[ skipped ] " << tool << " is not installed (package " << package << ")\n";
        return;
    }
    const std::string path = writeTemp(document, suffix);
    EXPECT_EQ(runTool(std::string(tool) + " " + arguments + " '" + path + "'"), 0) << tool << " refuses " << path;
}
} // namespace

void expectValidSvg(const std::string &svg) { expectToolAccepts("xmllint", "libxml2-utils", "--noout", svg, ".svg"); }

// qpdf exits 0 when the file is clean, 3 for warnings (a repaired file).
void expectValidPdf(const std::string &pdf) { expectToolAccepts("qpdf", "qpdf", "--check", pdf, ".pdf"); }

bool near(const QColor &a, const QColor &b, int tolerance)
{
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance &&
           std::abs(a.blue() - b.blue()) <= tolerance && std::abs(a.alpha() - b.alpha()) <= tolerance;
}

std::vector<std::pair<double, double>> corners(const grobject &o)
{
    std::vector<std::pair<double, double>> out;
    const size_t n = std::min(o.pointlistx->size(), o.pointlisty->size());
    for (size_t i = 0; i < n; ++i)
        out.push_back({(*o.pointlistx)[i], (*o.pointlisty)[i]});
    return out;
}

} // namespace graphtest
