// TPS landmark files: two-dimensional landmark configurations, one specimen
// after another ("LM=n" and n lines "x y", then IMAGE, ID, SCALE and
// COMMENT lines; or one outline or curve instead of the landmarks). Read
// into one row per specimen with the columns X1, Y1, X2, Y2, ...; the
// selected rows written back in the same form.

#include "files/exchangefile.h"
#include "files/filetext.h"
#include "platform/modal.h"

using namespace exchange;

namespace {

bool isTpsSeparator(char c) { return c == '\t' || c == '\n' || c == '\r' || c == ' ' || c == '='; }

class TpsTokens {
public:
    explicit TpsTokens(std::string_view text) : cur_(text) {}

    // An empty token at the end of the file.
    std::string_view NextTpsToken()
    {
        startsLine_ = cur_.position() == 0;
        while (!cur_.atEnd() && isTpsSeparator(cur_.current())) {
            startsLine_ |= cur_.current() == '\n' || cur_.current() == '\r';
            cur_.advance();
        }
        const size_t start = cur_.position();
        while (!cur_.atEnd() && !isTpsSeparator(cur_.current()))
            cur_.advance();
        return cur_.between(start, cur_.position());
    }
    bool ended(std::string_view token) const { return token.empty() && cur_.atEnd(); }
    // Whether the last token was the first of its line.
    bool startedLine() const { return startsLine_; }
    void dropLine() { cur_.skipRestOfLine(); }
    // The rest of the line after the keyword and its "=": a value that may
    // hold blanks (an ID).
    std::string_view lineValue()
    {
        while (cur_.current() == ' ' || cur_.current() == '\t' || cur_.current() == '=')
            cur_.advance();
        const size_t start = cur_.position();
        cur_.skipRestOfLine();
        return trimmedRight(cur_.between(start, cur_.position()));
    }

private:
    TextCursor cur_;
    bool startsLine_ = true;
};

// The header of the first specimen: what comes before the first "LM".
struct TpsStart {
    bool idFirst = false;  // IDs come before their specimens' LM
    std::string firstName; // the last ID before the first LM, upper case
};

enum class StartResult { AtLM, NotTps, NoLM };

StartResult findFirstLM(TpsTokens &tok, TpsStart &start)
{
    for (bool first = true;; first = false) {
        const std::string_view token = tok.NextTpsToken();
        if (tok.ended(token))
            return first ? StartResult::NotTps : StartResult::NoLM;
        const std::string key = upper(token);
        if (key == "LM")
            return StartResult::AtLM;
        if (key == "IMAGE" || (key == "COMMENT" && !first)) {
            tok.dropLine();
        } else if (key == "ID") {
            start.firstName = upper(tok.lineValue());
            start.idFirst = true;
        } else if (first) {
            return StartResult::NotTps;
        }
    }
}

// The counting pass: how many specimens, and whether every count, scale
// and point is there; nothing is written.
class TpsCheck : public ReadFailure {
public:
    explicit TpsCheck(TpsTokens &tok) : tok_(tok) {}
    int specimens = 0;
    int mostPoints = 0; // of any one specimen

    bool run()
    {
        for (;;) {
            ++specimens;
            int n = 0;
            if (!count(tok_.NextTpsToken(), QStringLiteral("landmark count"), n) || !skipPoints(n))
                return false;
            for (;;) {
                const std::string_view token = tok_.NextTpsToken();
                if (tok_.ended(token))
                    return true;
                const std::string key = upper(token);
                if (key == "LM")
                    break;
                if (key == "IMAGE" || key == "COMMENT" || key == "ID") {
                    tok_.dropLine();
                } else if (key == "SCALE") {
                    const std::string_view v = tok_.NextTpsToken();
                    double scale = 0;
                    if (!toNumber(v, scale))
                        return fail(QStringLiteral("The scale \"%1\" of specimen %2 in the TPS file is not a number")
                                        .arg(qstr(v))
                                        .arg(specimens));
                } else if (key == "OUTLINES" || key == "CURVES") {
                    if (n > 0)
                        return fail(
                            QStringLiteral("No support for combination of landmarks/curves/outlines in one specimen"));
                    int outlines = 0;
                    if (!count(tok_.NextTpsToken(), QStringLiteral("number of outlines"), outlines))
                        return false;
                    if (outlines > 1)
                        return fail(QStringLiteral("No support for multiple curves/outlines in one specimen"));
                    tok_.NextTpsToken(); // POINTS
                    if (!count(tok_.NextTpsToken(), QStringLiteral("point count"), n) || !skipPoints(n))
                        return false;
                }
            }
        }
    }

private:
    bool count(std::string_view token, const QString &what, int &n)
    {
        if (toInt(token, n) && n >= 0)
            return true;
        return fail(QStringLiteral("The %1 \"%2\" of specimen %3 in the TPS file is not a whole number")
                        .arg(what, qstr(token))
                        .arg(specimens));
    }
    // Every coordinate must be a number: a count larger than the points
    // that follow would take the next keyword and its value ("ID", "x") for
    // coordinates and lose them.
    bool skipPoints(int n)
    {
        mostPoints = std::max(mostPoints, n);
        for (qint64 k = 0; k < 2 * qint64(n); ++k) {
            const std::string_view token = tok_.NextTpsToken();
            if (tok_.ended(token))
                return fail(QStringLiteral("The TPS file ends inside the points of specimen %1").arg(specimens));
            double v = 0;
            if (!toNumber(token, v))
                return fail(QStringLiteral("Specimen %1 of the TPS file has \"%2\" where the %3 coordinate of its "
                                           "point %4 of %5 should be")
                                .arg(specimens)
                                .arg(qstr(token), k % 2 ? QStringLiteral("y") : QStringLiteral("x"))
                                .arg(k / 2 + 1)
                                .arg(n));
        }
        return true;
    }

    TpsTokens &tok_;
};

// The filling pass over a file that the counting pass accepted.
class TpsFill {
public:
    TpsFill(GridModel &g, TpsTokens &tok, const TpsStart &start) : g_(g), tok_(tok), start_(start) {}

    void run()
    {
        if (start_.idFirst)
            g_.setCell(3, 3, std::string_view(start_.firstName));
        for (int s = 1;; ++s) {
            const int row = s + 2;
            int n = 0;
            toInt(tok_.NextTpsToken(), n);
            points(row, n);
            for (;;) {
                const std::string_view token = tok_.NextTpsToken();
                if (tok_.ended(token)) {
                    applyScale(row, n);
                    return;
                }
                const std::string key = upper(token);
                if (key == "LM")
                    break;
                if (key == "IMAGE" || key == "COMMENT") {
                    tok_.dropLine();
                } else if (key == "ID") {
                    const std::string_view name = tok_.lineValue();
                    const int named = start_.idFirst ? row + 1 : row;
                    if (named < g_.rowCount())
                        g_.setCell(3, named, name);
                } else if (key == "SCALE") {
                    toNumber(tok_.NextTpsToken(), scale_);
                } else if (key == "OUTLINES" || key == "CURVES") {
                    tok_.NextTpsToken();
                    tok_.NextTpsToken();
                    int m = 0;
                    toInt(tok_.NextTpsToken(), m);
                    if (m > 0) {
                        n = m;
                        points(row, m);
                    }
                }
            }
            applyScale(row, n);
        }
    }

private:
    static QString coordinateName(int k)
    {
        return k % 2 ? QStringLiteral("X%1").arg(k / 2 + 1) : QStringLiteral("Y%1").arg(k / 2);
    }

    void points(int row, int n)
    {
        addColumns(g_, 2 * n + 4, false);
        for (int k = 1; k <= 2 * n; ++k) {
            const std::string_view token = tok_.NextTpsToken();
            double v = 0;
            const bool missing = toNumber(token, v) && v == missingcode;
            g_.setCell(k + 3, row, missing ? std::string("?") : localNumber(token));
            g_.setCell(k + 3, 2, coordinateName(k));
        }
    }

    // A scale other than 1 multiplies the specimen's coordinates.
    void applyScale(int row, int n)
    {
        if (scale_ == 1)
            return;
        for (int k = 1; k <= 2 * n; ++k) {
            double v = 0;
            if (toNumber(g_.cellView(k + 3, row), v))
                writeNumber(g_, k + 3, row, v * scale_);
        }
    }

    GridModel &g_;
    TpsTokens &tok_;
    const TpsStart &start_;
    double scale_ = 1; // carries over to later specimens until the next SCALE
};

} // namespace

// A TPS file begins with IMAGE, ID or LM, and its first LM stands at the
// start of a line that holds nothing but the landmark count. A table whose
// first column is named "ID", "LM" or "IMAGE" is not one.
bool TfileData::isTpsFile(const QString &fname) const
{
    const QByteArray head = fileHead(fname);
    TpsTokens tok(view(head));
    TpsStart start;
    if (findFirstLM(tok, start) != StartResult::AtLM || !tok.startedLine())
        return false;
    int n = 0;
    return toInt(tok.lineValue(), n) && n >= 0;
}

int TfileData::ReadTpsFile(const QString &fname)
{
    return filetext::readWholeFile(fname, [this](const QByteArray &bytes) { return readtpsdata(bytes); });
}

int TfileData::readtpsdata(const QByteArray &bytes)
{
    const QByteArray text = utf8Text(bytes);
    TpsStart start;
    TpsTokens counting(view(text));
    switch (findFirstLM(counting, start)) {
    case StartResult::NotTps:
        return ReaderNotMine;
    case StartResult::NoLM:
        platform::showError(QStringLiteral("No LM tags found in TPS file"));
        return ReaderRefused;
    case StartResult::AtLM:
        break;
    }
    TpsCheck check(counting);
    if (!check.run()) {
        platform::showError(check.error);
        return ReaderRefused;
    }
    if (!fitsTable(qint64(check.specimens) + 3, 2 * qint64(check.mostPoints) + 4))
        return ReaderRefused;

    GridModel &g = MainGrid;
    GridUpdate update(g);
    setRows(g, check.specimens + 3);
    TpsTokens filling(view(text));
    findFirstLM(filling, start);
    TpsFill(g, filling, start).run();
    return 0;
}

int TfileData::writeTPS(const QString &filename)
{
    TmyarrayP a;
    if (!getarray(a, false))
        return 1;
    const int m = a->numcolumns / 2;
    // A TPS file has no mark for a missing coordinate: any number written
    // in its place would be read as a position.
    for (int i = 1; i <= a->numrows; ++i)
        for (int k = 1; k <= 2 * m; ++k)
            if (a->arr[i][k] == missingcode) {
                platform::showError(QStringLiteral("Specimen \"%1\" has no %2 coordinate for landmark %3: a TPS file "
                                                   "cannot hold a missing coordinate")
                                        .arg(a->rownames[i - 1], k % 2 ? QStringLiteral("x") : QStringLiteral("y"))
                                        .arg((k + 1) / 2));
                freearray(a);
                return 1;
            }
    std::string out;
    for (int i = 1; i <= a->numrows; ++i) {
        out += "LM=" + std::to_string(m) + "\r\n";
        for (int j = 1; j <= m; ++j)
            out += numberText(a->arr[i][2 * j - 1]) + ' ' + numberText(a->arr[i][2 * j]) + "\r\n";
        out += "ID=" + oneLine(a->rownames[i - 1]) + "\r\n";
    }
    freearray(a);
    return writerResult(*this, exchange::writeFile(filename, out));
}
