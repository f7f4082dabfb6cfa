// BG datum files: stratigraphic sections with their levels and, for every
// taxon found in a section, its first and last level (FAD and LAD). Read
// into a presence-absence table: one row per level of every section (the
// highest first), one column per taxon, "1" where the taxon's range covers
// the level, and a group column with each row's section. A dictionary
// beside the file (its name with ".dct") gives the taxa's full names.

#include "files/exchangefile.h"
#include "files/filetext.h"
#include "platform/modal.h"
#include "platform/textfile.h"

#include <QFileInfo>
#include <unordered_map>

using namespace exchange;

namespace {

// Levels are numbers in the file, not lines of it: their count is bounded
// here, and so is the table they make with the taxa.
constexpr qint64 MaxDatumRows = 100'000;
constexpr qint64 MaxDatumCells = 20'000'000;
constexpr int SectionCol = TmainData::FirstDataCol;

bool endsBgToken(char c)
{
    return c == '\t' || c == '\n' || c == '\r' || c == ' ' || c == ',' || c == '-' || c == ':' || c == ';' || c == '{';
}
bool isBgSeparator(char c) { return endsBgToken(c) || c == '}'; }

class BgTokens {
public:
    explicit BgTokens(std::string_view text) : cur_(text) {}
    TextCursor &cursor() { return cur_; }

    // Skips separators and comments in braces; an empty token at the end of
    // the file.
    std::string_view BgToken()
    {
        while (!cur_.atEnd() && isBgSeparator(cur_.current())) {
            if (cur_.current() == '{')
                while (!cur_.atEnd() && cur_.current() != '}')
                    cur_.advance();
            cur_.advance();
        }
        const size_t start = cur_.position();
        while (!cur_.atEnd() && !endsBgToken(cur_.current()))
            cur_.advance();
        return cur_.between(start, cur_.position());
    }
    bool ended(std::string_view token) const { return token.empty() && cur_.atEnd(); }

    // A title: the text in double quotes and one character after it.
    void skipTitle()
    {
        for (int quotes = 0; quotes < 2 && !cur_.atEnd(); cur_.advance())
            quotes += cur_.current() == '"';
        cur_.advance();
    }

private:
    TextCursor cur_;
};

class DatumReader : public ReadFailure {
public:
    DatumReader(GridModel &g, BgTokens &tok) : g_(g), tok_(tok) {}

    bool read()
    {
        g_.setCell(SectionCol, 1, std::string_view("Group"));
        g_.setCell(SectionCol, 2, std::string_view("Section"));
        std::string_view token = tok_.BgToken();
        while (!tok_.ended(token)) {
            const std::string key = upper(token);
            if (key == "TITLE") {
                tok_.skipTitle();
                token = tok_.BgToken();
            } else if (key == "SECTION") {
                if (!section(token))
                    return false;
            } else {
                // Only a section holds taxa: records outside one would be lost.
                return fail(QStringLiteral("The datum file holds \"%1\" where a section should begin")
                                .arg(qstr(token)));
            }
        }
        if (rows_ == 0)
            return fail(QStringLiteral("The datum file holds no section with levels"));
        return true;
    }

private:
    bool level(std::string_view token, const QString &section, int &level)
    {
        if (toInt(token, level))
            return true;
        return fail(tok_.ended(token) ? QStringLiteral("The datum file ends inside section %1").arg(section)
                                      : QStringLiteral("The level \"%1\" in section %2 of the datum file is not a "
                                                       "whole number")
                                            .arg(qstr(token), section));
    }

    bool sizeAllowed(qint64 rows, qint64 taxa)
    {
        if (rows <= MaxDatumRows && (rows + TmainData::FirstDataRow) * (taxa + SectionCol + 1) <= MaxDatumCells)
            return true;
        return fail(QStringLiteral("The datum file would make a table of more than %1 rows or %2 cells")
                        .arg(MaxDatumRows)
                        .arg(MaxDatumCells));
    }

    // One section from its name on; leaves `next` on the token after it
    // ("SECTION" or the end of the file).
    bool section(std::string_view &next)
    {
        const std::string name(tok_.BgToken());
        const QString qname = qstr(name);
        int lo = 0, hi = 0;
        tok_.BgToken();
        if (!level(tok_.BgToken(), qname, lo))
            return false;
        tok_.BgToken();
        if (!level(tok_.BgToken(), qname, hi))
            return false;
        if (hi < lo)
            return fail(QStringLiteral("Section %1 of the datum file runs from level %2 down to %3: its first level "
                                       "must not lie above its last")
                            .arg(qname)
                            .arg(lo)
                            .arg(hi));
        const qint64 levels = qint64(hi) - lo + 1;
        if (!sizeAllowed(rows_ + levels, qint64(taxa_.size())))
            return false;
        const int first = rows_ + TmainData::FirstDataRow;
        rows_ += static_cast<int>(levels);
        lengthenTo(g_, rows_ + TmainData::FirstDataRow);
        for (int r = first; r < first + levels; ++r) {
            g_.setCell(3, r, name + '-' + std::to_string(hi - (r - first)));
            g_.setCell(SectionCol, r, std::string_view(name));
            for (int c = SectionCol + 1; c <= lastTaxonCol(); ++c)
                g_.setCell(c, r, std::string_view("0"));
        }
        for (;;) {
            const std::string_view code = tok_.BgToken();
            if (tok_.ended(code) || upper(code) == "SECTION") {
                next = code;
                return true;
            }
            int fad = 0, lad = 0;
            if (!level(tok_.BgToken(), qname, fad) || !level(tok_.BgToken(), qname, lad))
                return false;
            const int col = taxonColumn(code);
            if (col < 0)
                return false;
            if (lad < fad) {
                platform::showWarning(
                    QStringLiteral("Reversed FAD-LAD: taxon %1 in section %2").arg(qstr(code), qname));
                continue;
            }
            for (qint64 l = std::max(fad, lo); l <= std::min(lad, hi); ++l)
                g_.setCell(col, first + int(hi - l), std::string_view("1"));
        }
    }

    int lastTaxonCol() const { return SectionCol + static_cast<int>(taxa_.size()); }

    // The column of a taxon code (compared exactly); a new one is "0" in
    // every row so far. -1 when the table would grow too large.
    int taxonColumn(std::string_view code)
    {
        const auto found = taxa_.find(std::string(code));
        if (found != taxa_.end())
            return found->second;
        if (!sizeAllowed(rows_, qint64(taxa_.size()) + 1))
            return -1;
        const int col = lastTaxonCol() + 1;
        taxa_.emplace(std::string(code), col);
        if (col >= g_.colCount())
            g_.setColCount(col + 1);
        g_.setCell(col, 2, code);
        for (int r = TmainData::FirstDataRow; r < rows_ + TmainData::FirstDataRow; ++r)
            g_.setCell(col, r, std::string_view("0"));
        return col;
    }

    GridModel &g_;
    BgTokens &tok_;
    int rows_ = 0; // data rows so far
    std::unordered_map<std::string, int> taxa_;
};

} // namespace

// A datum file begins with DATUM and holds a section with its levels
// ("SECTION name levels 1 to 30"). A table whose first column is named
// "Datum" (of dates, say) is not one.
bool TfileData::isbgdatumFile(const QString &fname) const
{
    const QByteArray head = fileHead(fname);
    BgTokens tok(view(head));
    if (upper(tok.BgToken()) != "DATUM")
        return false;
    for (std::string_view token = tok.BgToken(); !tok.ended(token); token = tok.BgToken()) {
        const std::string key = upper(token);
        if (key == "TITLE") {
            tok.skipTitle();
        } else if (key == "SECTION") {
            tok.BgToken(); // the name
            tok.BgToken();
            int lo = 0, hi = 0;
            if (!toInt(tok.BgToken(), lo))
                return false;
            tok.BgToken();
            return toInt(tok.BgToken(), hi);
        }
    }
    return false;
}

int TfileData::ReadBgDatumFile(const QString &fname)
{
    const int result =
        filetext::readWholeFile(fname, [this](const QByteArray &bytes) { return readbgdatumdata(bytes); });
    if (result == 0)
        readbgdictionary(fname);
    return result;
}

int TfileData::readbgdatumdata(const QByteArray &bytes)
{
    const QByteArray text = utf8Text(bytes);
    BgTokens tok(view(text));
    if (upper(tok.BgToken()) != "DATUM")
        return ReaderNotMine;
    DatumReader reader(MainGrid, tok);
    return readInOneUpdate(MainGrid, reader);
}

void TfileData::readbgdictionary(const QString &datumfile)
{
    const QFileInfo datum(datumfile);
    const QString path = datum.path() + QLatin1Char('/') + datum.completeBaseName() + QLatin1String(".dct");
    dictionarynum = 0;
    dictionarycode.clear();
    dictionaryname.clear();
    QByteArray bytes;
    if (!QFileInfo(path).isFile() || !platform::readFileBytes(path, bytes))
        return;
    readbgdictionarydata(bytes);
    platform::showInformation(QStringLiteral("Dictionary file found and included"));
}

// One entry a line: the code, then the name: the rest of the line after the
// character that ended the code, control characters dropped.
void TfileData::readbgdictionarydata(const QByteArray &bytes)
{
    const QByteArray text = utf8Text(bytes);
    BgTokens tok(view(text));
    TextCursor &cur = tok.cursor();
    dictionarynum = 0;
    dictionarycode.clear();
    dictionaryname.clear();
    for (;;) {
        const std::string_view code = tok.BgToken();
        if (tok.ended(code))
            break;
        std::string name;
        if (cur.current() != '\n' && cur.current() != '\r') {
            cur.advance();
            for (; !cur.atEnd() && cur.current() != '\n' && cur.current() != '\r'; cur.advance())
                if (static_cast<unsigned char>(cur.current()) >= ' ')
                    name += cur.current();
        }
        dictionarycode << qstr(code);
        dictionaryname << QString::fromStdString(name);
        ++dictionarynum;
    }
}
