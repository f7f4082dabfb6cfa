// Nexus files: the character matrix of a DATA, CHARACTERS or TAXA block
// read into the table (taxa as rows, characters as columns), and the table
// written as a DATA block. Other blocks (TREES, ASSUMPTIONS, ...) are passed
// over.

#include "files/exchangefile.h"
#include "files/filetext.h"
#include "platform/modal.h"

#include <optional>

using namespace exchange;

namespace {

bool isBlankCharacter(char c) { return c == '\t' || c == '\n' || c == '\r' || c == ' ' || c == ','; }
bool isPunctuation(char c) { return c == '(' || c == ')' || c == ';' || c == '='; }
bool isDelimiter(char c) { return isBlankCharacter(c) || isPunctuation(c); }

// The tokens of a Nexus file: words, quoted words, punctuation; comments
// in square brackets (nested) are dropped outside quotes.
class NexusTokens {
public:
    explicit NexusTokens(std::string_view text) : cur_(text) {}
    TextCursor &cursor() { return cur_; }

    char NonCommentFileCharacter()
    {
        while (cur_.current() == '[')
            SkipComment();
        return cur_.current();
    }

    // From "[" to its matching "]" and one character beyond; an open
    // comment ends at the end of the file.
    void SkipComment()
    {
        // The cursor must stand on the opening bracket. In [a[b]c] depth runs 1, 2, 1, 0 and the
        // scan stops; started elsewhere, a first ] would make depth -1 and the scan would run past
        // its end.
        int depth = 0;
        while (!cur_.atEnd()) {
            const char c = cur_.current();
            cur_.advance();
            if (c == '[')
                ++depth;
            else if (c == ']' && --depth == 0)
                return;
        }
    }

    // An empty token at the end of the file.
    std::string NextToken()
    {
        while (!cur_.atEnd() && isBlankCharacter(NonCommentFileCharacter()))
            cur_.advance();
        std::string token;
        if (cur_.atEnd())
            return token;
        const char c = cur_.current();
        // Inside quotes blanks, brackets and punctuation are plain text, and two quotes in a row
        // stand for one: 'O''Brien' gives O'Brien. The cursor ends up just beyond the closing
        // quote.
        if (c == '\'') {
            cur_.advance();
            while (!cur_.atEnd()) {
                const char q = cur_.current();
                cur_.advance();
                if (q != '\'') {
                    token += q;
                } else if (cur_.current() == '\'') {
                    token += q;
                    cur_.advance();
                } else {
                    break;
                }
            }
            return token;
        }
        if (isPunctuation(c)) {
            cur_.advance();
            return std::string(1, c);
        }
        // A comment inside a word is dropped without ending it, so ab[x]cd gives abcd. The
        // delimiter after the word is left unread, since it may be a ; or = that the next call
        // must return.
        while (!cur_.atEnd()) {
            const char w = NonCommentFileCharacter();
            if (cur_.atEnd() || isDelimiter(w))
                break;
            token += w;
            cur_.advance();
        }
        return token;
    }

    void SkipToSemicolon()
    {
        for (;;) {
            const std::string token = NextToken();
            if (token == ";" || ended(token))
                return;
        }
    }

    // A quoted empty word '' also gives an empty token, so emptiness alone does not mean the end
    // of the file.
    bool ended(const std::string &token) const { return token.empty() && cur_.atEnd(); }

private:
    TextCursor cur_;
};

std::string_view firstCharacter(const std::string &token)
{
    TextCursor c(token);
    return c.takeCharacter();
}

bool isEndCommand(const std::string &upperToken) { return upperToken == "END" || upperToken == "ENDBLOCK"; }

// One reading of a file: the state that the blocks pass on to each other,
// and the first failure.
class NexusReader : public ReadFailure {
public:
    NexusReader(GridModel &g, std::string_view text) : g_(g), tok_(text) {}

    // Fills the table; false after a failure (in error).
    bool read()
    {
        tok_.NextToken(); // "#NEXUS"
        for (;;) {
            std::string token;
            do
                token = tok_.NextToken();
            while (!tok_.ended(token) && upper(token) != "BEGIN");
            if (tok_.ended(token))
                break;
            const std::string block = upper(tok_.NextToken());
            if (block == "DATA" || block == "CHARACTERS" || block == "TAXA") {
                // Ends the BEGIN command, so that commands() starts at the first word of a
                // command. It returns with END read but not the ; after it, which the shared skip
                // below takes.
                tok_.SkipToSemicolon();
                if (!commands())
                    return false;
            } else if (block == "TREES") {
                tok_.SkipToSemicolon();
            } else {
                // END counts only as the first word of a command, so a name END within one does
                // not close the block.
                do {
                    tok_.SkipToSemicolon();
                    token = tok_.NextToken();
                } while (!isEndCommand(upper(token)) && !tok_.ended(token));
            }
            tok_.SkipToSemicolon(); // the rest of END
            if (tok_.cursor().atEnd())
                break;
        }
        if (!matrixRead_)
            return fail(QStringLiteral("The Nexus file holds no character matrix"));
        return true;
    }

    bool polymorphism() const { return polymorphism_; }

private:
    // The commands of a block up to its END.
    bool commands()
    {
        // Each branch that goes on must use up its command with the ;, so that the next token is
        // again the name of a command.
        for (;;) {
            const std::string token = tok_.NextToken();
            if (tok_.ended(token))
                return true;
            const std::string command = upper(token);
            if (command == "DIMENSIONS") {
                if (!dimensions())
                    return false;
            } else if (command == "CHARLABELS") {
                const std::vector<std::string> names = labels();
                // Characters start at column 4 and taxa at row 3, both counted from 0: 3 labels
                // fill columns 4 to 6 and need 7 columns, while 3 taxon labels below need 6 rows.
                const int n = static_cast<int>(names.size());
                if (!fits(g_, 0, n + 4))
                    return false;
                addColumns(n + 4);
                for (int k = 1; k <= n; ++k)
                    g_.setCell(k + 3, 2, std::string_view(names[k - 1]));
            } else if (command == "TAXLABELS") {
                const std::vector<std::string> names = labels();
                const int n = static_cast<int>(names.size());
                if (!fits(g_, n + 3, 0))
                    return false;
                lengthenTo(g_, n + 3);
                for (int k = 1; k <= n; ++k)
                    g_.setCell(3, k + 2, std::string_view(names[k - 1]));
            } else if (command == "FORMAT") {
                format();
            } else if (command == "MATRIX") {
                if (!matrix())
                    return false;
            } else if (isEndCommand(command)) {
                return true;
            } else if (command != ";") {
                // An unknown command is passed over. A lone ; is kept out of this branch, or the
                // skip would swallow the command after it.
                tok_.SkipToSemicolon();
            }
        }
    }

    // The value after "NAME =": false at the end of the command.
    bool value(std::string &v)
    {
        // The token in the place of = is taken whatever it is. When a ; makes the answer false,
        // that ; has been read, so the caller must not look for another.
        if (tok_.NextToken() == ";")
            return false;
        v = tok_.NextToken();
        return v != ";" && !tok_.ended(v);
    }

    bool dimensions()
    {
        for (;;) {
            const std::string token = upper(tok_.NextToken());
            if (token == ";" || tok_.ended(token))
                return true;
            if (token != "NTAX" && token != "NCHAR")
                continue;
            std::string v;
            int n = 0;
            const bool given = value(v);
            if (!given || !toInt(v, n) || n < 0)
                return fail(QStringLiteral("The value of %1 in the Nexus file is not a whole number: \"%2\"")
                                .arg(qstr(token), given ? qstr(v) : QString()));
            (token == "NTAX" ? ntax_ : nchar_) = n;
        }
    }

    // The labels up to the end of the command, blanks made "_".
    std::vector<std::string> labels()
    {
        std::vector<std::string> out;
        for (;;) {
            std::string label = tok_.NextToken();
            if (label == ";" || tok_.ended(label))
                return out;
            for (char &c : label)
                if (c == ' ')
                    c = '_';
            out.push_back(std::move(label));
        }
    }

    void format()
    {
        // INTERLEAVE may stand alone or have a value, which shows only when the next token has
        // been read. In INTERLEAVE MISSING=- that token is MISSING, and pending hands it to the
        // next round instead of losing it.
        std::optional<std::string> pending;
        for (;;) {
            std::string token;
            if (pending) {
                token = *pending;
                pending.reset();
            } else {
                token = tok_.NextToken();
            }
            const std::string sub = upper(token);
            if (sub == ";" || tok_.ended(token))
                return;
            if (sub == "MISSING" || sub == "GAP" || sub == "MATCHCHAR") {
                std::string v;
                if (!value(v))
                    return;
                (sub == "MISSING" ? missing_ : sub == "GAP" ? gap_ : match_) = std::string(firstCharacter(v));
            } else if (sub == "INTERLEAVE") {
                interleave_ = true;
                std::string next = tok_.NextToken();
                if (next == "=") {
                    next = tok_.NextToken();
                    if (upper(next) == "NO")
                        interleave_ = false;
                    if (next == ";")
                        return;
                } else {
                    pending = next;
                }
            }
        }
    }

    void addColumns(int cols)
    {
        // In an interleaved matrix only new columns get a number as their name, so those named by
        // CHARLABELS keep theirs. Growing from 6 to 8 columns names columns 6 and 7 as 3 and 4.
        const int old = g_.colCount();
        exchange::addColumns(g_, cols, false);
        if (interleave_)
            for (int c = std::max(old, TmainData::FirstDataCol); c < cols; ++c)
                g_.setCell(c, 2, QString::number(c - 3));
    }

    bool isMissing(std::string_view symbol) const { return symbol == missing_ || symbol == gap_; }

    // A polymorphism group from "(" or "{" up to its closing bracket.
    std::string group()
    {
        // Only noted here: the group goes into its cell as written, and readnexusdata shows one
        // message after the whole file is read.
        polymorphism_ = true;
        TextCursor &cur = tok_.cursor();
        const size_t start = cur.position();
        cur.advance();
        while (!cur.atEnd() && cur.current() != ')' && cur.current() != '}')
            cur.advance();
        cur.advance();
        return std::string(cur.between(start, cur.position()));
    }

    // The characters of one taxon line into row `row` from column offset
    // `o`: at most nchar of them; returns how many, or -1 (a failure) when
    // the table would grow too large.
    int characters(int row, int o)
    {
        TextCursor &cur = tok_.cursor();
        int c = 0;
        // Reading goes by count: a sequential taxon may run over several lines until it has nchar_
        // characters, while an interleaved one also stops at the line end and returns what it has.
        while (c < nchar_ && !cur.atEnd()) {
            const char ch = cur.current();
            if (ch == '\t' || ch == ' ' || ((ch == '\n' || ch == '\r') && !interleave_)) {
                cur.advance();
                continue;
            }
            if (ch == '\n' || ch == '\r' || ch == ';')
                break;
            if (ch == '[') {
                tok_.SkipComment();
                continue;
            }
            std::string text;
            std::string_view symbol;
            if (ch == '(' || ch == '{') {
                text = group();
                // The symbol tested is the group's last character, as a rule the closing bracket,
                // so (A?) keeps its text and does not become ?. The text is never empty, as
                // group() includes the opening bracket.
                symbol = std::string_view(text).substr(text.size() - 1);
            } else {
                text = std::string(cur.takeCharacter());
                symbol = text;
            }
            // Counted before it is stored: with o = 10 the first character gives c = 1 and goes to
            // column 14, which needs 15 columns.
            ++c;
            if (!fits(g_, 0, o + c + 4))
                return -1;
            addColumns(o + c + 4);
            g_.setCell(o + c + 3, row, isMissing(symbol) ? std::string_view("?") : std::string_view(text));
        }
        return c;
    }

    bool matrix()
    {
        matrixRead_ = true;
        if (nchar_ <= 0)
            return fail(QStringLiteral("The Nexus file gives no NCHAR for its matrix"));
        // The lines of a block are told apart by t modulo ntax_, which a count of 0 would make a
        // division by zero.
        if (interleave_ && ntax_ <= 0)
            return fail(QStringLiteral("The interleaved matrix of the Nexus file needs NTAX"));
        // The declared size is tested before any row is added, in 64 bits so that adding 3 or 4 to
        // a huge count cannot overflow.
        if (!fits(g_, qint64(ntax_) + 3, qint64(nchar_) + 4))
            return false;
        TextCursor &cur = tok_.cursor();
        // t is the taxon in hand, from 1, stored in row t + 2; with 3 interleaved taxa it runs 1,
        // 2, 3 and then 1 again. o is how many characters the finished blocks gave each taxon, and
        // blockChars the count that the first taxon of the present block set.
        int t = 0, o = 0, blockChars = 0;
        for (;;) {
            if (interleave_)
                t %= ntax_;
            ++t;
            std::string name;
            do
                name = tok_.NextToken();
            while (name != ";" && !name.empty() && name.rfind(match_, 0) == 0);
            if (tok_.ended(name))
                return fail(QStringLiteral("The Nexus file ends inside its matrix"));
            if (name == ";") {
                // t already counts the name that was looked for, so t - 1 taxa are complete. With
                // NTAX given the loop is left at the last taxon, so only a sequential matrix
                // without NTAX can end properly here.
                if ((interleave_ && o < nchar_) || (!interleave_ && ntax_ > 0 && t - 1 < ntax_))
                    return fail(QStringLiteral("The matrix of the Nexus file ends before its %1 taxa by %2 characters")
                                    .arg(ntax_)
                                    .arg(nchar_));
                return true;
            }
            if (!fits(g_, t + 3, 0))
                return false;
            lengthenTo(g_, t + 3);
            // Later blocks of an interleaved matrix continue the taxa of the
            // first in their order; another name would put its characters
            // in the row of another taxon.
            if (interleave_ && o > 0 && g_.cellView(3, t + 2) != name)
                return fail(QStringLiteral("The interleaved matrix of the Nexus file has taxon %1 where its first "
                                           "block has %2")
                                .arg(qstr(name), qstr(g_.cellView(3, t + 2))));
            g_.setCell(3, t + 2, std::string_view(name));
            if (isBlankCharacter(cur.current()))
                cur.advance(); // what ended the name
            const int c = characters(t + 2, o);
            if (c < 0)
                return false;
            if (!interleave_ && c < nchar_)
                return fail(QStringLiteral("Taxon %1 of the Nexus matrix has %2 of its %3 characters")
                                .arg(qstr(name))
                                .arg(c)
                                .arg(nchar_));
            // After nchar_ characters the next one must not belong to the taxon: with NCHAR=4 the
            // line ACGTA leaves its last A here and fails.
            const char after = cur.current();
            if (!interleave_ && !(cur.atEnd() || isBlankCharacter(after) || after == ';' || after == '['))
                return fail(QStringLiteral("Taxon %1 of the Nexus matrix has more than its %2 characters")
                                .arg(qstr(name))
                                .arg(nchar_));
            if (interleave_) {
                // The taxa of one block run alike, or the next block would
                // start at different characters for different taxa.
                if (t == 1)
                    blockChars = c;
                else if (c != blockChars)
                    return fail(QStringLiteral("The interleaved matrix of the Nexus file has %1 characters of taxon "
                                               "%2 in the block where the first taxon has %3")
                                    .arg(c)
                                    .arg(qstr(name))
                                    .arg(blockChars));
                // All taxa of a block start at the same o, so it moves on only after the last:
                // with 3 taxa and lines of 10 characters it goes from 0 to 10 after the third
                // line.
                if (t % ntax_ == 0)
                    o += c;
            }
            // A ; must stay for the test that the matrix ends, and a [ for NextToken, which would
            // otherwise take the comment's text for a name.
            if (cur.current() != ';' && cur.current() != '[')
                cur.advance(); // the line end
            if ((!interleave_ && t == ntax_) || (interleave_ && o >= nchar_))
                break;
        }
        // The matrix ends here: anything before its ";" would be lost.
        if (const std::string rest = tok_.NextToken(); rest != ";" && !tok_.ended(rest))
            return fail(QStringLiteral("The matrix of the Nexus file holds more than its %1 taxa by %2 characters: "
                                       "\"%3\" follows them")
                            .arg(ntax_)
                            .arg(nchar_)
                            .arg(qstr(rest)));
        return true;
    }

    GridModel &g_;
    NexusTokens tok_;
    // Zero means not given. Both outlive a block, so NTAX from a TAXA block serves the matrix of a
    // later CHARACTERS block.
    int ntax_ = 0, nchar_ = 0;
    std::string missing_ = "?", gap_ = "?", match_ = "\u00A7";
    bool interleave_ = false;
    bool polymorphism_ = false;
    bool matrixRead_ = false;
};

} // namespace

// Writes a name so that NextToken gives it back as one token: O'Brien becomes 'O''Brien'. An empty
// name becomes ?, or the reader would take the first characters of the row for the name.
std::string exchange::nexusName(const QString &name)
{
    const std::string s = oneLine(name);
    if (s.empty())
        return "?";
    if (s.find_first_of(" \t,()[]{}/\\:;=*'\"`+<>-") == std::string::npos)
        return s;
    std::string quoted = "'";
    for (const char c : s) {
        quoted += c;
        if (c == '\'')
            quoted += '\'';
    }
    return quoted + '\'';
}

bool TfileData::isnexusFile(const QString &fname) const
{
    const QByteArray head = fileHead(fname);
    // Comments before the word are skipped and case does not matter, so [x] #nexus is recognised
    // too.
    return upper(NexusTokens(view(head)).NextToken()) == "#NEXUS";
}

int TfileData::ReadNexusFile(const QString &fname)
{
    return filetext::readWholeFile(fname, [this](const QByteArray &bytes) { return readnexusdata(bytes); });
}

int TfileData::readnexusdata(const QByteArray &bytes)
{
    // The reader works on a view of text, which must stay alive until the reading is done.
    const QByteArray text = utf8Text(bytes);
    NexusReader reader(MainGrid, view(text));
    if (readInOneUpdate(MainGrid, reader) != 0)
        return ReaderRefused;
    if (reader.polymorphism())
        platform::showError(QStringLiteral("Polymorphisms not supported"));
    return 0;
}

int TfileData::writeNexus(const QString &filename)
{
    int maxrow = 0, maxcol = 0;
    boundgrid(maxrow, maxcol);
    const GridModel &g = MainGrid;
    if (!checkCharacterCells(g, maxrow, maxcol, true, ";[({", QStringLiteral("Nexus")))
        return 1;
    // Data start at row 3 and column 4, so maxrow 12 and maxcol 23 give 10 taxa of 20 characters.
    // The max keeps a table without data from giving negative counts.
    const int ntax = std::max(0, maxrow - 2), nchar = std::max(0, maxcol - 3);
    std::string out = "#NEXUS\r\nbegin data;\r\n  dimensions ntax=" + std::to_string(ntax) +
                      " nchar=" + std::to_string(nchar) + ";\r\n  format missing=?;\r\n  matrix\r\n";
    for (int r = FirstDataRow; r <= maxrow; ++r) {
        out += nexusName(g.cell(3, r)) + '\t';
        for (int c = FirstDataCol; c <= maxcol; ++c) {
            const std::string_view cell = cellCharacter(g, c, r);
            // An empty cell must still give a character, or the taxon would fall short of nchar; ?
            // is the symbol that the FORMAT line declares as missing.
            out += cell.empty() ? std::string_view("?") : cell;
            // characters() skips these blanks. They fall after columns 5, 10, 15 and so on, so the
            // first stretch has 2 characters and the later full ones 5.
            if (c % 5 == 0)
                out += ' ';
        }
        out += "\r\n";
    }
    out += ";\r\nend;\r\n";
    return writerResult(*this, exchange::writeFile(filename, out));
}
