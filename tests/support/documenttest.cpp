/*
 * Takes written documents apart for tests and judges them whole. Splitting, counting and reading
 * SVG texts work on the string in memory, while the SVG and PDF checks write it to a temporary
 * file and judge a command line tool by its exit code. A missing tool skips the check with a
 * printed note, so the test still passes.
 */
#include "documenttest.h"

#include "platform/numberformat.h"

#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <regex>
#include <iostream>
#include <sys/wait.h>
#include <gtest/gtest.h>

namespace testsupport {

// A final CR LF adds no empty line, but blank lines inside are kept: "a\r\n\r\nb" gives "a", ""
// and "b".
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
    // Matches don't overlap: "aa" counts once in "aaa". The part must not be empty, as its length
    // moves the search on.
    for (size_t pos = doc.find(part); pos != std::string::npos; pos = doc.find(part, pos + part.size()))
        ++n;
    return n;
}

int runTool(const std::string &command)
{
    const int status = std::system((command + " >/dev/null 2>&1").c_str());
    // system() returns a wait status, not the exit code; a command ended by a signal gives -1.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

bool toolAvailable(const char *tool) { return runTool(std::string("command -v ") + tool) == 0; }

std::string writeTemp(const std::string &bytes, const char *suffix)
{
    // Static, so the files outlive this call until the program exits; the counter keeps their
    // names apart, as in doc1.svg and doc2.pdf.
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

std::vector<SvgText> svgTexts(const std::string &svg)
{
    // Finds only elements that begin with x and then y and hold plain text without child elements;
    // entities stay undecoded.
    static const std::regex element(R"re(<text x="([^"]*)" y="([^"]*)"([^>]*)>([^<]*)</text>)re");
    static const std::regex anchor(R"re(text-anchor="([^"]*)")re");
    std::vector<SvgText> texts;
    for (auto it = std::sregex_iterator(svg.begin(), svg.end(), element); it != std::sregex_iterator(); ++it) {
        SvgText t;
        t.x = std::stod((*it)[1]);
        t.y = std::stod((*it)[2]);
        const std::string attributes = (*it)[3];
        std::smatch a;
        if (std::regex_search(attributes, a, anchor))
            t.anchor = a[1];
        t.text = (*it)[4];
        texts.push_back(t);
    }
    return texts;
}

void expectLabelsShowTicks(const std::vector<std::string> &labels, const std::vector<double> &ticks,
                           const std::string &what)
{
    ASSERT_EQ(labels.size(), ticks.size()) << what;
    // Equal ticks are passed over, or the step would be 0. Ticks 0, 0.5 and 1 give 0.5, so a label
    // may be off by 0.0005.
    double step = HUGE_VAL;
    for (size_t i = 0; i < ticks.size(); ++i)
        for (size_t j = i + 1; j < ticks.size(); ++j)
            if (ticks[i] != ticks[j])
                step = std::min(step, std::fabs(ticks[i] - ticks[j]));
    // Without two distinct ticks the step comes from the value: a lone 50 gives 0.05, hence a
    // tolerance of 0.00005. The floor keeps it above 0 for a tick of 0.
    if (!std::isfinite(step))
        step = ticks.empty() ? 1 : 1e-3 * std::max(std::fabs(ticks[0]), 1e-300);
    for (size_t i = 0; i < labels.size(); ++i) {
        double value = 0;
        EXPECT_TRUE(numfmt::parse(labels[i], value, '.')) << what << ": \"" << labels[i] << "\" is no number";
        EXPECT_NEAR(value, ticks[i], 1e-3 * step) << what << ": \"" << labels[i] << "\" at its tick";
        for (size_t j = 0; j < i; ++j) {
            if (ticks[j] != ticks[i]) {
                EXPECT_NE(labels[i], labels[j]) << what << ": two ticks read alike";
            }
        }
    }
}

} // namespace testsupport
