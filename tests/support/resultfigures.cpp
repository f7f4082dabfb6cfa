#include "resultfigures.h"

#include "platform/numberformat.h"

#include <QRegularExpression>
#include <QStringList>
#include <algorithm>
#include <cmath>
#include <limits>

namespace resultfigures {

namespace {

QStringList linesOf(const QString &text)
{
    QStringList lines = text.split(QLatin1Char('\n'));
    for (QString &line : lines)
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
    if (!lines.isEmpty() && lines.back().isEmpty())
        lines.pop_back();
    return lines;
}

// Labels without the marks around them: "Wilks' lambda:" gives "Wilks' lambda".
QString cleaned(QString words)
{
    words.replace(QLatin1Char('\t'), QLatin1Char(' '));
    static const QRegularExpression edges(QStringLiteral(R"(^[\s:=,;()\[\]]+|[\s:=,;(\[]+$)"));
    return words.replace(edges, QString()).simplified();
}

// The words that name a number, from the text between it and the number
// before it, and the words that a number right after it takes: all of
// them, or after "=" only the name the number follows, the words before
// that name passing on ("Welch F test: F=22.98, df=12.04" names 12.04 "df";
// "Perm p, n=999: 0.49" names 999 "n" and 0.49 "Perm p").
struct Words {
    QString own, passed;
};

Words wordsBefore(const QString &between)
{
    const QString trimmed = between.trimmed();
    if (!trimmed.endsWith(QLatin1Char('='))) {
        const QString words = cleaned(between);
        return {words, words};
    }
    static const QRegularExpression separator(QStringLiteral(R"([(,;:\t])"));
    const qsizetype start = trimmed.lastIndexOf(separator);
    const QString name = cleaned(trimmed.mid(start + 1)), outer = cleaned(trimmed.left(std::max<qsizetype>(start, 0)));
    return {name, outer.isEmpty() ? name : outer};
}

bool isDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

// Where a number may start: at the start of the line, after a blank, or
// after one of ":=,;[/" or a "(" that opens a group ("(95%)", not "AR(1)").
bool startsNumber(const QString &line, qsizetype i)
{
    if (i == 0)
        return true;
    const QChar before = line[i - 1];
    if (before.isSpace() || QStringLiteral(":=,;[/<>").contains(before))
        return true;
    return before == QLatin1Char('(') && (i == 1 || line[i - 2].isSpace() || line[i - 2] == QLatin1Char('('));
}

// Where a number may end: at the end, before a blank or one of ")],;:%",
// or before a full stop that ends a sentence.
bool endsNumber(const QString &line, qsizetype i)
{
    if (i >= line.size())
        return true;
    const QChar after = line[i];
    if (after.isSpace() || QStringLiteral(")],;:%").contains(after))
        return true;
    return after == QLatin1Char('.') && (i + 1 == line.size() || line[i + 1].isSpace());
}

// The length of the number that starts at i (sign, digits, one point,
// exponent), or 0.
qsizetype numberLength(const QString &line, qsizetype i)
{
    qsizetype k = i;
    const qsizetype n = line.size();
    if (k < n && (line[k] == QLatin1Char('-') || line[k] == QLatin1Char('+')))
        ++k;
    qsizetype digits = 0;
    bool point = false;
    for (; k < n; ++k) {
        if (isDigit(line[k]))
            ++digits;
        else if (line[k] == QLatin1Char('.') && !point && k + 1 < n && isDigit(line[k + 1]))
            point = true;
        else
            break;
    }
    if (digits == 0)
        return 0;
    if (k + 1 < n && (line[k] == QLatin1Char('E') || line[k] == QLatin1Char('e'))) {
        qsizetype e = k + 1;
        if (e < n && (line[e] == QLatin1Char('-') || line[e] == QLatin1Char('+')))
            ++e;
        if (e < n && isDigit(line[e])) {
            while (e < n && isDigit(line[e]))
                ++e;
            k = e;
        }
    }
    return k - i;
}

// A missing value or a number standing alone in a text: the token and
// where it starts.
struct Token {
    qsizetype start, length;
    bool missing;
};

const QStringList &missingTexts()
{
    static const QStringList texts = {"NA",  "N/A", "n/a", "Undefined", "undefined", "error", "Error", "NaN",
                                      "nan", "inf", "-inf", "Inf", "-Inf", "-",       "--",    "?"};
    return texts;
}

// The missing values a text line may print among its words: only the
// unmistakable ones, as a lone "-" or "?" in a sentence is punctuation.
bool isMissingWord(const QString &word)
{
    static const QStringList words = {"NA", "N/A", "Undefined", "NaN", "nan", "inf", "-inf"};
    return words.contains(word);
}

// A whole number that ends a name before its colon ("Chao 2:", "Axis 1:"):
// after a word and a blank, right before the colon.
bool endsName(const QString &line, qsizetype i, qsizetype length)
{
    if (i < 2 || i + length >= line.size() || line[i + length] != QLatin1Char(':') || line[i - 1] != QLatin1Char(' ') ||
        !line[i - 2].isLetter())
        return false;
    for (qsizetype k = i; k < i + length; ++k)
        if (!isDigit(line[k]))
            return false;
    return true;
}

std::vector<Token> tokens(const QString &line)
{
    std::vector<Token> out;
    const qsizetype n = line.size();
    for (qsizetype i = 0; i < n;) {
        if (startsNumber(line, i)) {
            const qsizetype length = numberLength(line, i);
            if (length > 0 && endsName(line, i, length)) {
                i += length;
                continue;
            }
            if (length > 0 && endsNumber(line, i + length)) {
                out.push_back({i, length, false});
                i += length;
                continue;
            }
            qsizetype end = i;
            while (end < n && !line[end].isSpace() && !QStringLiteral(",;)").contains(line[end]))
                ++end;
            if (end > i && isMissingWord(line.mid(i, end - i))) {
                out.push_back({i, end - i, true});
                i = end;
                continue;
            }
        }
        ++i;
    }
    return out;
}

// The TAB fields of a text line that hold no figure: its header fields,
// or an empty list when the line holds a figure or fewer than two fields.
QStringList headerFields(const QString &line)
{
    const QStringList fields = line.split(QLatin1Char('\t'));
    int filled = 0;
    for (const QString &f : fields)
        filled += !f.trimmed().isEmpty();
    if (filled < 2 || !tokens(line).empty())
        return {};
    return fields;
}

// A number right after "p <", "p >" or "p =" inside words ("significant at
// p < 0.05") is a threshold; "p: 0.03" and a p printed in its own field
// are figures.
bool isThreshold(const QString &line, qsizetype start)
{
    qsizetype k = start;
    while (k > 0 && line[k - 1] == QLatin1Char(' '))
        --k;
    return k > 0 && (line[k - 1] == QLatin1Char('<') || line[k - 1] == QLatin1Char('>'));
}

void readText(const QStringList &lines, const QString &window, const QString &block, std::vector<Figure> &out)
{
    QStringList header;
    QString heading; // the last header's first field, past empty lines
    for (int l = 0; l < lines.size(); ++l) {
        const QString &line = lines[l];
        if (line.trimmed().isEmpty()) {
            header.clear();
            continue;
        }
        if (const QStringList fields = headerFields(line); !fields.isEmpty()) {
            header = fields;
            heading = cleaned(fields[0]);
            continue;
        }
        qsizetype previousEnd = 0;
        QString passed;
        int place = 0;
        for (const Token &t : tokens(line)) {
            const Words before = wordsBefore(line.mid(previousEnd, t.start - previousEnd));
            // A "%" after the figure is its own, not a word of the next one.
            previousEnd = t.start + t.length;
            while (previousEnd < line.size() && line[previousEnd] == QLatin1Char(' '))
                ++previousEnd;
            const bool percent = previousEnd < line.size() && line[previousEnd] == QLatin1Char('%');
            if (percent)
                ++previousEnd;
            if (isThreshold(line, t.start))
                continue;
            Figure f;
            f.window = window;
            f.block = block;
            f.line = l;
            f.place = place++;
            f.row = before.own.isEmpty() ? passed : before.own;
            if (!before.passed.isEmpty())
                passed = before.passed;
            const qsizetype field = line.left(t.start).count(QLatin1Char('\t'));
            if (field < header.size())
                f.column = cleaned(header[field]);
            f.heading = heading;
            f.text = line.mid(t.start, t.length);
            f.missing = t.missing;
            f.percent = percent;
            f.value = std::numeric_limits<double>::quiet_NaN();
            if (!f.missing)
                numfmt::parse(f.text, f.value, '.');
            out.push_back(f);
        }
    }
}

void readGrid(const QStringList &lines, const QString &window, const QString &block, std::vector<Figure> &out)
{
    // The label of each column so far: its last text cell above.
    std::vector<QString> columnLabels;
    for (int r = 0; r < lines.size(); ++r) {
        const QStringList cells = lines[r].split(QLatin1Char('\t'));
        if (columnLabels.size() < size_t(cells.size()))
            columnLabels.resize(size_t(cells.size()));
        // A heading row (no number, two words or more): a word of it that
        // reads as a missing value ("Error") is a label.
        int words = 0, numbers = 0;
        for (const QString &cell : cells) {
            double v = 0;
            const QString text = cell.trimmed();
            numbers += readNumber(text, v);
            words += !text.isEmpty() && !isMissing(text) && !readNumber(text, v);
        }
        const bool heading = numbers == 0 && words >= 2;
        QString rowLabel;
        for (qsizetype c = 0; c < cells.size(); ++c) {
            const QString text = cells[c].trimmed();
            double v = 0;
            const bool missing = !heading && isMissing(text);
            if (text.isEmpty() || (!missing && !readNumber(text, v))) {
                if (!text.isEmpty())
                    rowLabel = columnLabels[size_t(c)] = cleaned(text);
                continue;
            }
            Figure f;
            f.window = window;
            f.block = block;
            f.line = r;
            f.place = int(c);
            f.row = rowLabel;
            f.column = columnLabels[size_t(c)];
            f.text = text;
            f.missing = missing;
            f.percent = text.endsWith(QLatin1Char('%'));
            f.value = missing ? std::numeric_limits<double>::quiet_NaN() : v;
            out.push_back(std::move(f));
        }
    }
}

} // namespace

QString Figure::label() const
{
    if (column.isEmpty())
        return row;
    return row.isEmpty() ? column : row + QStringLiteral(" / ") + column;
}

QString Figure::where() const
{
    return QStringLiteral("%1 %2, line %3, place %4").arg(window, block).arg(line).arg(place);
}

bool isMissing(const QString &cell) { return missingTexts().contains(cell.trimmed()); }

bool readNumber(const QString &text, double &value)
{
    QString t = text.trimmed();
    if (t.endsWith(QLatin1Char('%')))
        t.chop(1);
    return numfmt::parse(t, value, '.');
}

std::vector<Figure> readFigures(const QString &dump)
{
    std::vector<Figure> out;
    static const QRegularExpression heading(QStringLiteral(R"(^== (window|grid|text|labels) ?(.*) ==$)"));
    QString window, block, kind;
    QStringList lines;
    const auto flush = [&] {
        if (kind == QLatin1String("grid"))
            readGrid(lines, window, block, out);
        else if (kind == QLatin1String("text"))
            readText(lines, window, block, out);
        else if (kind == QLatin1String("labels")) {
            // "NAME: text": the name without its kind ("pLabel" gives "p")
            // leads the words of the line.
            static const QRegularExpression kindOfName(QStringLiteral(R"(^(\w+?)(?:Label|label|Edit|edit)\d*:)"));
            for (QString &line : lines)
                line.replace(kindOfName, QStringLiteral("\\1:"));
            readText(lines, window, block, out);
        }
        lines.clear();
    };
    for (const QString &line : linesOf(dump)) {
        const QRegularExpressionMatch m = heading.match(line);
        if (!m.hasMatch()) {
            lines << line;
            continue;
        }
        flush();
        kind = m.captured(1);
        if (kind == QLatin1String("window")) {
            window = m.captured(2);
            kind.clear();
        } else {
            block = kind == QLatin1String("labels") ? kind : kind + QLatin1Char(' ') + m.captured(2);
        }
    }
    flush();
    return out;
}

} // namespace resultfigures
