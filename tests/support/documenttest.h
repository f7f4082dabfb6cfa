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

} // namespace testsupport
