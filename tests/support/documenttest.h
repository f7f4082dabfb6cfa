#pragma once
// Helpers for tests of written documents (SVG, PDF, text files): cutting
// them into lines, counting parts, and checking whole documents with the
// system's tools.

#include <string>
#include <vector>

namespace testsupport {

// The lines of a document whose lines end in CR LF.
std::vector<std::string> splitLines(const std::string &doc);
bool hasLine(const std::string &doc, const std::string &line);
int countOf(const std::string &doc, const std::string &part);

// Runs a command line; false when the tool is not installed (exit 127).
bool toolAvailable(const char *tool);
int runTool(const std::string &command);
// Writes bytes to a temporary file and returns its path.
std::string writeTemp(const std::string &bytes, const char *suffix);

// Checks of the whole documents with xmllint and qpdf; they report why.
void expectValidSvg(const std::string &svg);
void expectValidPdf(const std::string &pdf);

// A text element of an SVG document: where it stands, its anchor ("" when
// it names none) and its text.
struct SvgText {
    double x = 0, y = 0;
    std::string anchor, text;
};
std::vector<SvgText> svgTexts(const std::string &svg);

// The texts of an axis's tick labels as drawn beside the values of their
// ticks: every label reads as a number within a thousandth of the step (the
// closest distance of two ticks; a millionth of the value for one tick) of
// its tick, so that no two ticks read alike. what names the axis.
void expectLabelsShowTicks(const std::vector<std::string> &labels, const std::vector<double> &ticks,
                           const std::string &what);

} // namespace testsupport
