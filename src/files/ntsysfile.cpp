// NTSYS files (read and written) and PHYLIP files (read).
//
// NTSYS: a header line "type rows[L|B|E] cols[L] missing", optional lines of
// row and column labels, then the data rows: a rectangular matrix (type 1)
// or the lower triangle with the diagonal of a symmetric one (types 2 and
// 3), each row possibly over several lines, its label before (B) or after
// (E) its values. Tokens are separated by blanks or commas; a line that
// begins with a quote is a comment where a new line is expected.
//
// PHYLIP: "taxa characters" on the first line, then a line per taxon: the
// name in the first ten characters, one character per cell after them; or,
// relaxed, the name up to the first blank. A taxon's characters may go on
// over more lines without names: in blocks of a line per taxon in the order
// of the first (interleaved), or each taxon's lines one after the other, the
// later ones indented (sequential, as R's ape writes it).

#include "files/exchangefile.h"
#include "files/filetext.h"
#include "platform/modal.h"

#include <algorithm>
#include <iterator>

using namespace exchange;

namespace {

constexpr double WrittenMissing = -9999;

bool isNtsysSeparator(char c) { return isBlank(c) || c == ','; }
bool isComment(std::string_view line) { return !line.empty() && (line.front() == '"' || line.front() == '\''); }
bool isSkipped(std::string_view line) { return isComment(line) || trimmed(line).empty(); }

// The tokens of a text, from `pos` on.
bool nextNtsysToken(std::string_view line, size_t &pos, std::string_view &token)
{
    while (pos < line.size() && isNtsysSeparator(line[pos]))
        ++pos;
    if (pos >= line.size())
        return false;
    const size_t start = pos;
    while (pos < line.size() && !isNtsysSeparator(line[pos]))
        ++pos;
    token = line.substr(start, pos - start);
    return true;
}

// A count followed by at most one letter out of `letters` (any case).
bool countWithLetter(std::string_view token, std::string_view letters, int &count, char &letter)
{
    letter = 0;
    if (!token.empty() && !(token.back() >= '0' && token.back() <= '9')) {
        letter = upper(token.substr(token.size() - 1)).front();
        if (letters.find(letter) == std::string_view::npos)
            return false;
        token.remove_suffix(1);
    }
    return toInt(token, count) && count >= 1;
}

struct NtsysHeader {
    int type = 1;
    int rows = 0, cols = 0;
    char rowLabels = 0; // 'L', 'B', 'E' or none
    bool colLabels = false;
    bool hasMissing = false;
    double missing = 0;
};

bool parseHeader(std::string_view line, NtsysHeader &h)
{
    size_t pos = 0;
    std::string_view type, rows, cols;
    char colLetter = 0;
    if (!nextNtsysToken(line, pos, type) || !toInt(type, h.type) || h.type < 1 || h.type > 3)
        return false;
    if (!nextNtsysToken(line, pos, rows) || !countWithLetter(rows, "LBE", h.rows, h.rowLabels))
        return false;
    if (!nextNtsysToken(line, pos, cols) || !countWithLetter(cols, "L", h.cols, colLetter))
        return false;
    h.colLabels = colLetter == 'L';
    // The missing-value part follows the separator after the column count:
    // "0", or a flag and the code, whose last number counts.
    if (pos >= line.size())
        return false;
    const std::string_view rest = line.substr(pos + 1);
    std::string_view token, last;
    size_t restPos = 0;
    if (!nextNtsysToken(rest, restPos, token) || token == "0")
        return true;
    last = token;
    while (nextNtsysToken(rest, restPos, token))
        last = token;
    h.hasMissing = toNumber(last, h.missing);
    return h.hasMissing;
}

// The tokens of the lines from a given line on; a data row may run over
// several lines.
class NtsysTokens {
public:
    explicit NtsysTokens(const std::vector<std::string_view> &lines) : lines_(lines) {}
    // Moves to the next line that is neither a comment nor empty; false at
    // the end of the file.
    bool startLine()
    {
        if (started_)
            ++line_;
        while (line_ < lines_.size() && isSkipped(lines_[line_]))
            ++line_;
        started_ = true;
        pos_ = 0;
        return line_ < lines_.size();
    }
    std::string_view line() const { return lines_[line_]; }
    // The next token of the current line.
    bool tokenOnLine(std::string_view &token)
    {
        return line_ < lines_.size() && nextNtsysToken(lines_[line_], pos_, token);
    }
    // The next token, on a later line if this one has run out.
    bool token(std::string_view &t)
    {
        while (!tokenOnLine(t)) {
            if (line_ + 1 >= lines_.size())
                return false;
            ++line_;
            pos_ = 0;
        }
        return true;
    }

private:
    const std::vector<std::string_view> &lines_;
    size_t line_ = 0, pos_ = 0;
    bool started_ = false;
};

class NtsysReader : public ReadFailure {
public:
    NtsysReader(GridModel &g, const NtsysHeader &h, NtsysTokens &tokens) : g_(g), h_(h), tokens_(tokens) {}

    // The table made to the header's size, then the label lines and the
    // data rows.
    bool read()
    {
        setTableSize(g_, h_.rows + 3, h_.cols + 4);
        const bool square = h_.type != 1;
        if (h_.rowLabels == 'L' && !readLabels(h_.rows, QStringLiteral("row"), [&](int j, std::string_view label) {
                g_.setCell(3, j + 2, label);
                if (square)
                    g_.setCell(j + 3, 2, label);
            }))
            return false;
        if (h_.colLabels && !readLabels(h_.cols, QStringLiteral("column"), [&](int k, std::string_view label) {
                g_.setCell(k + 3, 2, label);
                if (square)
                    g_.setCell(3, k + 2, label);
            }))
            return false;
        for (int i = 1; i <= h_.rows; ++i) {
            if (!readRow(i))
                return fail(
                    QStringLiteral("The NTSYS file ends before the end of data row %1 of %2").arg(i).arg(h_.rows));
            // A new row starts a new line: what is left on this one would be lost.
            if (std::string_view extra; tokens_.tokenOnLine(extra))
                return fail(QStringLiteral("Data row %1 of the NTSYS file goes on after its last %2: \"%3\"")
                                .arg(i)
                                .arg(h_.rowLabels == 'E' ? QStringLiteral("label") : QStringLiteral("value"))
                                .arg(qstr(extra)));
        }
        if (tokens_.startLine())
            return fail(QStringLiteral("The NTSYS file has more data rows than the %1 of its header").arg(h_.rows));
        return true;
    }

private:
    // The line of `count` labels of the rows or columns (`what`).
    template <class F> bool readLabels(int count, const QString &what, F &&put)
    {
        if (!tokens_.startLine())
            return fail(QStringLiteral("The NTSYS file has fewer than %1 %2 labels").arg(count).arg(what));
        std::string_view label;
        for (int j = 1; j <= count; ++j) {
            if (!tokens_.tokenOnLine(label))
                return fail(QStringLiteral("The NTSYS file has fewer than %1 %2 labels").arg(count).arg(what));
            put(j, label);
        }
        if (tokens_.tokenOnLine(label))
            return fail(QStringLiteral("The %1 label line of the NTSYS file holds more than its %2 labels")
                            .arg(what)
                            .arg(count));
        return true;
    }

    bool readRow(int i)
    {
        std::string_view token;
        if (!tokens_.startLine())
            return false;
        if (h_.rowLabels == 'B') {
            if (!tokens_.token(token))
                return false;
            g_.setCell(3, i + 2, token);
        }
        const int values = h_.type == 1 ? h_.cols : i;
        for (int k = 1; k <= values; ++k) {
            if (!tokens_.token(token))
                return false;
            const std::string value = cellText(token);
            g_.setCell(k + 3, i + 2, std::string_view(value));
            if (h_.type != 1)
                g_.setCell(i + 3, k + 2, std::string_view(value));
        }
        if (h_.rowLabels == 'E') {
            if (!tokens_.token(token))
                return false;
            g_.setCell(3, i + 2, token);
        }
        return true;
    }

    std::string cellText(std::string_view token) const
    {
        double v = 0;
        if (h_.hasMissing && toNumber(token, v) && v == h_.missing)
            return "?";
        return localNumber(token);
    }

    GridModel &g_;
    const NtsysHeader &h_;
    NtsysTokens &tokens_;
};

// Every blank, comma or starting quote of a label would split it or hide
// its line, so each becomes "_"; an empty label is "_" alone.
std::string ntsysLabel(const QString &name)
{
    std::string label = utf8(name);
    for (size_t k = 0; k < label.size(); ++k)
        if (isNtsysSeparator(label[k]) || (k == 0 && (label[k] == '"' || label[k] == '\'')))
            label[k] = '_';
    return label.empty() ? std::string("_") : label;
}

} // namespace

int TfileData::readntsysfile(const QString &fname)
{
    return filetext::readWholeFile(fname, [this](const QByteArray &bytes) { return readntsysdata(bytes); });
}

int TfileData::readntsysdata(const QByteArray &bytes)
{
    const QByteArray text = utf8Text(bytes);
    const std::vector<std::string_view> lines = splitLines(view(text));
    NtsysTokens tokens(lines);
    NtsysHeader h;
    if (!tokens.startLine() || !parseHeader(tokens.line(), h))
        return ReaderNotMine;

    // Every value takes at least a character and a separator: a header that
    // announces more than the file can hold is refused before the table is
    // made for it.
    const qint64 values = h.type == 1 ? qint64(h.rows) * h.cols : qint64(h.rows) * (qint64(h.rows) + 1) / 2;
    if (values > text.size()) {
        platform::showError(QStringLiteral("The NTSYS file ends before the end of its %1 data rows").arg(h.rows));
        return ReaderRefused;
    }
    if (h.type != 1 && h.cols != h.rows) {
        platform::showError(QStringLiteral("The symmetric matrix of the NTSYS file has %1 rows but %2 columns")
                                .arg(h.rows)
                                .arg(h.cols));
        return ReaderRefused;
    }
    if (!fitsTable(qint64(h.rows) + 3, qint64(h.cols) + 4))
        return ReaderRefused;
    NtsysReader reader(MainGrid, h, tokens);
    return readInOneUpdate(MainGrid, reader);
}

int TfileData::writeNTSYS(const QString &filename)
{
    TmyarrayP a;
    if (!getarray(a, false))
        return 1;
    bool anyMissing = false;
    for (int i = 1; i <= a->numrows; ++i)
        for (int j = 1; j <= a->numcolumns; ++j)
            anyMissing |= a->arr[i][j] == missingcode;
    std::string out = "1 " + std::to_string(a->numrows) + "B " + std::to_string(a->numcolumns) + "L " +
                      (anyMissing ? "1 " + numberText(WrittenMissing) : std::string("0")) + "\r\n";
    for (const QString &name : a->colnames)
        out += ntsysLabel(name) + ' ';
    out += "\r\n";
    for (int i = 1; i <= a->numrows; ++i) {
        out += ntsysLabel(a->rownames[i - 1]) + ' ';
        for (int j = 1; j <= a->numcolumns; ++j)
            out += numberText(a->arr[i][j] == missingcode ? WrittenMissing : a->arr[i][j]) + ' ';
        out += "\r\n";
    }
    freearray(a);
    return writerResult(*this, exchange::writeFile(filename, out));
}

// ---- PHYLIP ----

int TfileData::readphylipfile(const QString &fname)
{
    return filetext::readWholeFile(fname, [this](const QByteArray &bytes) { return readphylipdata(bytes); });
}

namespace {

struct PhylipTaxon {
    std::string name;
    std::vector<std::string_view> sequence;
};

// A taxon line in the strict layout (the name in the first ten characters)
// or the relaxed one (the name up to the first blank, as R's ape writes
// names longer than ten characters). Blanks inside a sequence only group its
// characters for the eye.
bool isBlankCharacter(std::string_view ch) { return ch == " " || ch == "\t"; }

// The characters of a line that goes on with a taxon's sequence.
void continueSequence(PhylipTaxon &taxon, std::string_view line)
{
    for (const std::string_view ch : characters(line))
        if (!isBlankCharacter(ch))
            taxon.sequence.push_back(ch);
}

PhylipTaxon phylipTaxon(std::string_view line, bool relaxed)
{
    constexpr size_t NameLength = 10;
    const std::vector<std::string_view> chars = characters(line);
    PhylipTaxon taxon;
    size_t k = 0;
    const auto blank = [&](size_t i) { return isBlankCharacter(chars[i]); };
    if (relaxed) {
        while (k < chars.size() && blank(k))
            ++k;
        for (; k < chars.size() && !blank(k); ++k)
            taxon.name += chars[k];
    } else {
        for (; k < std::min(NameLength, chars.size()); ++k)
            taxon.name += chars[k];
    }
    for (; k < chars.size(); ++k)
        if (!blank(k))
            taxon.sequence.push_back(chars[k]);
    return taxon;
}

// How the taxa of a file are laid out.
struct PhylipLayout {
    bool relaxed, interleaved;
};

// The n taxa of the lines after the first (blank lines left out) in a
// layout, and the first of them (from 1) that does not get m characters: a
// sequential taxon whose lines run out, or the first taxon when lines are
// left over; 0 when every taxon fits. A sequential taxon goes on only over
// indented lines, so that a line of a name and a few sites is never taken
// for more sites of the taxon before.
int phylipTaxa(const std::vector<std::string_view> &lines, int n, int m, PhylipLayout layout,
               std::vector<PhylipTaxon> &taxa)
{
    taxa.clear();
    size_t next = 0;
    if (layout.interleaved) {
        for (; next < size_t(n); ++next)
            taxa.push_back(phylipTaxon(lines[next], layout.relaxed));
        for (; next < lines.size(); ++next)
            continueSequence(taxa[next % size_t(n)], lines[next]);
    } else {
        for (int t = 0; t < n; ++t) {
            taxa.push_back(next < lines.size() ? phylipTaxon(lines[next++], layout.relaxed) : PhylipTaxon{});
            while (taxa.back().sequence.size() < size_t(m) && next < lines.size() && isBlank(lines[next].front()))
                continueSequence(taxa.back(), lines[next++]);
        }
        if (next < lines.size())
            return 1;
    }
    for (size_t t = 0; t < taxa.size(); ++t)
        if (taxa[t].sequence.size() != size_t(m))
            return int(t) + 1;
    return 0;
}

} // namespace

int TfileData::readphylipdata(const QByteArray &bytes)
{
    const QByteArray text = utf8Text(bytes);
    const std::vector<std::string_view> lines = splitLines(view(text));
    if (lines.empty())
        return ReaderNotMine;
    size_t pos = 0;
    std::string_view first, second;
    int n = 0, m = 0;
    if (!nextNtsysToken(lines[0], pos, first) || !nextNtsysToken(lines[0], pos, second) || !toInt(first, n) ||
        !toInt(second, m) || n < 1 || m < 1)
        return ReaderNotMine;
    // Every taxon takes its m characters and a line end at least.
    if (qint64(n) * (qint64(m) + 1) > text.size()) {
        platform::showError(QStringLiteral("The PHYLIP file ends before its %1 taxa of %2 characters").arg(n).arg(m));
        return ReaderRefused;
    }
    if (!fitsTable(qint64(n) + 3, qint64(m) + 4))
        return ReaderRefused;

    std::vector<std::string_view> taxonLines;
    for (size_t k = 1; k < lines.size(); ++k)
        if (!trimmed(lines[k]).empty())
            taxonLines.push_back(lines[k]);
    if (taxonLines.size() < size_t(n)) {
        platform::showError(QStringLiteral("The PHYLIP file ends after %1 of its %2 taxa").arg(taxonLines.size()).arg(n));
        return ReaderRefused;
    }
    // The first layout in which every taxon gets its m characters: strict
    // names before relaxed ones, interleaved (ape's write.dna by default)
    // before sequential; a file of one line per taxon reads alike in both.
    std::vector<PhylipTaxon> taxa;
    const PhylipLayout layouts[] = {{false, true}, {false, false}, {true, true}, {true, false}};
    const auto fits = [&](PhylipLayout layout) { return phylipTaxa(taxonLines, n, m, layout, taxa) == 0; };
    if (std::none_of(std::begin(layouts), std::end(layouts), fits)) {
        const int misfit = phylipTaxa(taxonLines, n, m, layouts[0], taxa);
        const PhylipTaxon &taxon = taxa[size_t(misfit - 1)];
        platform::showError(QStringLiteral("Taxon %1 (\"%2\") of the PHYLIP file has %3 characters after its name, "
                                           "but the first line gives %4")
                                .arg(misfit)
                                .arg(qstr(trimmedRight(taxon.name)))
                                .arg(taxon.sequence.size())
                                .arg(m));
        return ReaderRefused;
    }

    GridModel &g = MainGrid;
    GridUpdate update(g);
    setTableSize(g, n + 3, m + 4);
    for (int k = 1; k <= m; ++k) {
        g.setCell(k + 3, 1, std::string_view("-"));
        g.setCell(k + 3, 2, QString::number(k));
    }
    for (int t = 1; t <= n; ++t) {
        const PhylipTaxon &taxon = taxa[size_t(t - 1)];
        g.setCell(3, t + 2, trimmedRight(taxon.name));
        for (int k = 1; k <= m; ++k)
            g.setCell(k + 3, t + 2, taxon.sequence[size_t(k - 1)]);
    }
    return 0;
}
