#include "documenttest.h"

#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <cstdlib>
#include <iostream>
#include <sys/wait.h>
#include <gtest/gtest.h>

namespace testsupport {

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

} // namespace testsupport
