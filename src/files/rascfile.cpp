// RASC files: three text files with one base name, each ended by a line
// "LAST". The dictionary (".dic") names the taxa, one a line; the sequence
// file (".dat") gives for each well its taxon numbers in stratigraphic order
// (a negative number shares the level of the entry before it, -999 ends the
// well) in fields of four characters; the depth file (".dep") gives the
// depth of every level of every well. Read into one row per well and one
// column per taxon: the depth at which the taxon occurs, "0" where it does
// not.

#include "files/exchangefile.h"
#include "numlib/descriptive.h"
#include "platform/modal.h"
#include "platform/numberformat.h"
#include "platform/textfile.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <utility>

using namespace exchange;

namespace {

// FieldsPerLine shapes only the written file: the reader cuts a line of any length into fields of
// four characters.
constexpr int FieldWidth = 4, FieldsPerLine = 20, EndOfWell = -999;
constexpr int MaxTaxa = 999; // a negated taxon number fills its four characters
// A limit on reading a taxon name, counted in characters, not bytes.
constexpr int NameLength = 40;
// A full decimal line is nine values of seven characters with eight separators between them: 9 * 7
// + 8 = 71.
constexpr int DepthWidth = 7, DepthSpacing = 8, DepthsPerLine = 9, DecimalLineLength = 71;
// Thirteen fields of six characters make 78; without the blank after the last number the line has
// 77.
constexpr int IntegerWidth = 5, IntegerSpacing = 6, IntegerLineLength = 78;
constexpr const char *DecimalHeader = "DECIMAL DEPTH FILE";

// Well names are compared between the sequence and depth files in this form, so a name with blanks
// in one matches the same name with underscores in the other.
std::string underscored(std::string_view s)
{
    std::string out(s);
    std::replace(out.begin(), out.end(), ' ', '_');
    return out;
}

// Used on writing, as the opposite of underscored(). An underscore that belonged to the name
// itself also becomes a blank, and reads back as an underscore.
QString blanked(const QString &s)
{
    QString out = s;
    out.replace(QLatin1Char('_'), QLatin1Char(' '));
    return out;
}

// The lines of a file with their trailing blanks removed, read one after
// another.
class RascLines {
public:
    // The lines are views, not copies, so the text passed in must outlive this object. Removing
    // trailing blanks lets "LAST" be compared exactly and gives depth lines the length by which
    // they are recognised.
    explicit RascLines(std::string_view text) : lines_(splitLines(text))
    {
        for (std::string_view &line : lines_)
            line = trimmedRight(line);
    }
    bool next(std::string_view &line)
    {
        if (pos_ >= lines_.size())
            return false;
        line = lines_[pos_++];
        return true;
    }
    // Gives an empty view at the end, just as for an empty line. The depth loops stop at either,
    // so they need no separate test for the end.
    std::string_view peek() const { return pos_ < lines_.size() ? lines_[pos_] : std::string_view(); }
    bool atEnd() const { return pos_ >= lines_.size(); }
    // The last line that is not empty.
    bool endsWithLast() const
    {
        for (auto it = lines_.rbegin(); it != lines_.rend(); ++it)
            if (!it->empty())
                return *it == "LAST";
        return false;
    }

private:
    std::vector<std::string_view> lines_;
    size_t pos_ = 0;
};

// Entries and depths are tied together by level, not by index: the entries 5, -7, 3 make two
// levels and need two depths.
struct Well {
    std::string name;
    std::vector<int> entries;   // taxon numbers, negative for the same level
    std::vector<double> depths; // per level
    // Tells wells of one name apart while the depth file is read, and shows when a well gets a
    // second set of depths.
    bool depthsRead = false;
};

class RascReader : public ReadFailure {
public:
    std::vector<std::string> taxa;
    std::vector<Well> wells;

    bool read(std::string_view sequence, std::string_view dictionary, std::string_view depths)
    {
        RascLines dic(dictionary), seq(sequence), dep(depths);
        if (!dic.endsWithLast() || !seq.endsWithLast() || !dep.endsWithLast())
            return fail(QStringLiteral("A RASC file does not end with the line LAST"));
        // The order matters: entries are checked against the number of taxa, depths are given to
        // wells already read, and levels can be counted against depths only when both are there.
        readDictionary(dic);
        return readSequences(seq) && readDepths(dep) && checkLevels();
    }

private:
    // A taxon's number is the position of its line, counted from 1. A blank line is therefore kept
    // as a taxon without a name; skipping it would shift the numbers of all taxa after it.
    void readDictionary(RascLines &dic)
    {
        std::string_view line;
        while (dic.next(line) && line != "LAST") {
            const std::vector<std::string_view> chars = characters(line);
            std::string name;
            for (size_t k = 0; k < chars.size() && k < size_t(NameLength); ++k)
                name += chars[k];
            // The cut at NameLength can leave a blank at the end, which has to go before blanks
            // turn into underscores.
            taxa.push_back(underscored(trimmedRight(name)));
        }
    }

    bool readSequences(RascLines &seq)
    {
        std::string_view line;
        while (seq.next(line) && line != "LAST") {
            Well well;
            well.name = underscored(line);
            if (!readEntries(seq, well))
                return false;
            wells.push_back(std::move(well));
        }
        if (wells.empty())
            return fail(QStringLiteral("The RASC sequence file holds no wells"));
        return true;
    }

    // Reads entries over as many lines as the well takes, up to -999. If "LAST" comes first, it is
    // refused as a field that is not a whole number.
    bool readEntries(RascLines &seq, Well &well)
    {
        // Made anew for each well and indexed by the number without its sign, so 5 and -5 count as
        // the same taxon. Slot 0 stays unused.
        std::vector<char> seen(taxa.size() + 1, 0); // by taxon number
        std::string_view line;
        while (seq.next(line)) {
            // Fields are cut by position, not at blanks, because full fields touch: "  12-999" is
            // taxon 12 and then the end of the well.
            for (size_t at = 0; at < line.size(); at += FieldWidth) {
                const std::string_view field = trimmed(line.substr(at, FieldWidth));
                int v = 0;
                if (field.empty())
                    continue;
                if (!toInt(field, v))
                    return fail(QStringLiteral("The field \"%1\" of well %2 in the RASC sequence file is not a "
                                               "whole number")
                                    .arg(qstr(field), qstr(well.name)));
                // Tested before the range check below, which would refuse -999 as an unknown taxon
                // in a smaller dictionary. Only blanks may follow on the line, since the next line
                // is taken as a new well's name.
                if (v == EndOfWell) {
                    if (const std::string_view rest = trimmed(line.substr(std::min(line.size(), at + FieldWidth)));
                        !rest.empty())
                        return fail(QStringLiteral("Well %1 in the RASC sequence file has \"%2\" after its end (-999)")
                                        .arg(qstr(well.name), qstr(rest)));
                    return true;
                }
                // Also keeps the index into seen within 1 to the number of taxa.
                if (v == 0 || std::abs(v) > int(taxa.size()))
                    return fail(QStringLiteral("Taxon %1 of well %2 in the RASC sequence file is not in the dictionary")
                                    .arg(std::abs(v))
                                    .arg(qstr(well.name)));
                // A cell holds one depth: a second occurrence would replace the first.
                if (std::exchange(seen[size_t(std::abs(v))], 1))
                    return fail(QStringLiteral("Taxon %1 occurs twice in well %2 of the RASC sequence file")
                                    .arg(std::abs(v))
                                    .arg(qstr(well.name)));
                well.entries.push_back(v);
            }
        }
        return fail(QStringLiteral("The RASC sequence file ends inside well %1").arg(qstr(well.name)));
    }

    // Among wells of one name, takes the first still without depths, so they are filled in the
    // order of the sequence file. When all have theirs, the first is returned with depthsRead set,
    // and readDepths refuses the extra block.
    Well *findWell(const std::string &name)
    {
        Well *found = nullptr;
        for (Well &w : wells)
            if (w.name == name && (!found || (found->depthsRead && !w.depthsRead)))
                found = &w;
        return found;
    }

    bool readDepths(RascLines &dep)
    {
        std::string_view line;
        // Only peeked at, because without this header the first line is already the name of a
        // well.
        const bool decimal = underscored(dep.peek()) == "DECIMAL_DEPTH_FILE";
        if (decimal)
            dep.next(line);
        while (dep.next(line) && line != "LAST") {
            Well *well = findWell(underscored(line));
            if (!well)
                return fail(QStringLiteral("Could not find well %1 in depth file").arg(qstr(underscored(line))));
            if (well->depthsRead)
                return fail(QStringLiteral("Well %1 has its depths twice in the RASC depth file").arg(qstr(well->name)));
            well->depthsRead = true;
            well->depths.clear();
            // The lines between a well's name and its depths, two in a decimal file and one
            // otherwise, are passed over without a look at their content.
            for (int skipped = decimal ? 2 : 1; skipped > 0; --skipped)
                if (!dep.next(line))
                    return fail(QStringLiteral("The RASC depth file ends inside well %1").arg(qstr(well->name)));
            if (!(decimal ? decimalDepths(dep, *well) : integerDepths(dep, *well)))
                return false;
        }
        return true;
    }

    // Lines of nine values of seven characters, eight apart; a line that is
    // not full ends with ",".
    bool decimalDepths(RascLines &dep, Well &well)
    {
        for (;;) {
            // The line that ends the depths is the next well's name or "LAST", so it must stay
            // unread for readDepths.
            const std::string_view next = dep.peek();
            const bool full = next.size() == size_t(DecimalLineLength);
            if (!full && (next.empty() || next.back() != ','))
                return true;
            std::string_view line;
            dep.next(line);
            // A line that is not full ends in a comma, so each value takes eight characters: 24
            // characters hold three. A full line lacks that last comma, and 71 / 8 would give 8
            // and lose the ninth value.
            const size_t count = full ? DepthsPerLine : line.size() / DepthSpacing;
            for (size_t f = 0; f < count; ++f)
                if (!depth(line.substr(f * DepthSpacing, DepthWidth), well, toNumber))
                    return false;
        }
    }

    // Lines of 78 characters: thirteen whole numbers of five characters, six
    // apart; "00000" fills a line. A blank after the last number is gone
    // with the line's trailing blanks.
    bool integerDepths(RascLines &dep, Well &well)
    {
        while (dep.peek().size() == size_t(IntegerLineLength) || dep.peek().size() == size_t(IntegerLineLength - 1)) {
            std::string_view line;
            dep.next(line);
            for (size_t at = 0; at < line.size(); at += IntegerSpacing) {
                const std::string_view field = trimmed(line.substr(at, IntegerWidth));
                if (field.empty() || field == "00000")
                    continue;
                if (!depth(field, well, [](std::string_view s, double &v) {
                        int n = 0;
                        if (!toInt(s, n))
                            return false;
                        v = n;
                        return true;
                    }))
                    return false;
            }
        }
        return true;
    }

    // Shared by both depth formats, which differ only in the parser they pass in.
    template <class Parse> bool depth(std::string_view field, Well &well, Parse parse)
    {
        double v = 0;
        field = trimmed(field);
        if (!parse(field, v))
            return fail(QStringLiteral("The depth \"%1\" of well %2 in the RASC depth file is not a number")
                            .arg(qstr(field), qstr(well.name)));
        well.depths.push_back(v);
        return true;
    }

    // Every level of a well needs its depth, and every depth its level.
    bool checkLevels()
    {
        for (const Well &w : wells) {
            // The first entry opens a level even when it is negative: -4, 7, -2, 9 make three
            // levels. readrascdata must count in the same way.
            size_t levels = 0;
            for (const int v : w.entries)
                levels += v > 0 || levels == 0;
            if (levels != w.depths.size())
                return fail(QStringLiteral("Well %1 has %2 levels in the RASC sequence file and %3 depths in the "
                                           "depth file")
                                .arg(qstr(w.name))
                                .arg(levels)
                                .arg(w.depths.size()));
        }
        return true;
    }
};

// The sequence file's name for any of the three files; the other two have
// the same base name.
QString sequenceFile(const QString &fname)
{
    const QFileInfo info(fname);
    const QString suffix = info.suffix().toLower();
    if (suffix == QLatin1String("dic") || suffix == QLatin1String("dep"))
        return info.path() + QLatin1Char('/') + info.completeBaseName() + QLatin1String(".dat");
    return fname;
}

QString companion(const QString &sequence, const char *extension)
{
    const QFileInfo info(sequence);
    return info.path() + QLatin1Char('/') + info.completeBaseName() + QLatin1String(extension);
}

// The last line that is not empty, from the end of the file.
QByteArray lastLine(const QString &fname)
{
    constexpr qint64 TailBytes = 256;
    QFile file(fname);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    file.seek(std::max<qint64>(0, file.size() - TailBytes));
    QByteArray tail = file.read(TailBytes);
    while (!tail.isEmpty() && isBlank(tail.back()))
        tail.chop(1);
    // Without a line break both searches give -1, so the start is 0 and the whole tail is the
    // line.
    const qsizetype start = std::max(tail.lastIndexOf('\n'), tail.lastIndexOf('\r')) + 1;
    return tail.mid(start);
}

// One level's depth as the depth file holds it: seven characters, two
// decimals; empty when the depth does not fit.
std::string depthField(double v)
{
    std::string text = numfmt::fixed(v, 2, 15, '.');
    double back = 0;
    if (v <= 0 || text.size() > size_t(DepthWidth) || !toNumber(text, back) || back == 0)
        return {};
    return std::string(DepthWidth - text.size(), '0') + text;
}

// Numbers right-aligned in fields of four, twenty a line.
void appendSequence(std::string &out, const std::vector<int> &fields)
{
    for (size_t k = 0; k < fields.size(); ++k) {
        const std::string number = std::to_string(fields[k]);
        // The minimum keeps the subtraction from wrapping round for a number wider than its field.
        out += std::string(FieldWidth - std::min<size_t>(FieldWidth, number.size()), ' ') + number;
        if ((k + 1) % FieldsPerLine == 0 || k + 1 == fields.size())
            out += "\r\n";
    }
}

// Depth values nine a line, separated by ","; a line that is not full ends
// with "," so that the reader takes it as a depth line.
void appendDepths(std::string &out, const std::vector<std::string> &values)
{
    // Ten values give a full line of 71 characters without a comma at its end, then a line with
    // the tenth value and a comma.
    for (size_t k = 0; k < values.size(); ++k) {
        if (k % DepthsPerLine != 0)
            out += ',';
        out += values[k];
        if ((k + 1) % DepthsPerLine == 0)
            out += "\r\n";
        else if (k + 1 == values.size())
            out += ",\r\n";
    }
}

} // namespace

bool TfileData::israscFile(const QString &fname) const
{
    return trimmedRight(view(utf8Text(lastLine(fname)))) == "LAST";
}

// Any of the three files may be named. When one of them cannot be read the result is
// ReaderNotMine, with no message from here.
int TfileData::readrascfile(const QString &fname)
{
    const QString sequence = sequenceFile(fname);
    QByteArray seq, dic, dep;
    if (!platform::readFileBytes(companion(sequence, ".dep"), dep) ||
        !platform::readFileBytes(companion(sequence, ".dic"), dic) || !platform::readFileBytes(sequence, seq))
        return ReaderNotMine;
    return readrascdata(seq, dic, dep);
}

int TfileData::readrascdata(const QByteArray &sequence, const QByteArray &dictionary, const QByteArray &depths)
{
    // Kept in named variables because the reader works on views into these texts while it runs;
    // the names it keeps are copies.
    const QByteArray seq = utf8Text(sequence), dic = utf8Text(dictionary), dep = utf8Text(depths);
    RascReader reader;
    if (!reader.read(view(seq), view(dic), view(dep))) {
        platform::showError(reader.error);
        return ReaderRefused;
    }
    const int wells = static_cast<int>(reader.wells.size()), taxa = static_cast<int>(reader.taxa.size());
    // Rows 1 and 2 hold the column headings and wells start at row 3; taxa start at column 4. The
    // grid is not touched before this check has passed.
    if (!fitsTable(qint64(wells) + 3, qint64(taxa) + 4))
        return ReaderRefused;

    GridModel &g = MainGrid;
    GridUpdate update(g);
    lengthenTo(g, wells + 3);
    widenTo(g, taxa + 4);
    for (int t = 1; t <= taxa; ++t) {
        g.setCell(t + 3, 1, std::string_view("-"));
        g.setCell(t + 3, 2, std::string_view(reader.taxa[t - 1]));
    }
    for (int w = 1; w <= wells; ++w) {
        const Well &well = reader.wells[w - 1];
        const int row = w + 2;
        setRowDefaults(g, row);
        g.setCell(3, row, std::string_view(well.name));
        for (int t = 1; t <= taxa; ++t)
            g.setCell(t + 3, row, std::string_view("0"));
        // With entries 5, -7, 3 and depths 10.5 and 20, columns 8 and 10 get 10.5 and column 6
        // gets 20.
        int level = 0;
        for (const int v : well.entries) {
            if (v > 0 || level == 0)
                ++level;
            writeNumber(g, std::abs(v) + 3, row, well.depths[level - 1]);
        }
    }
    return 0;
}

// The file name comes without an extension. All three texts are built before the first is written,
// so a bad cell stops the export with no file touched.
int TfileData::writeRASC(const QString &filename)
{
    int maxrow = 0, maxcol = 0;
    boundgrid(maxrow, maxcol);
    const GridModel &g = MainGrid;
    if (maxcol - 3 > MaxTaxa) {
        platform::showError(QStringLiteral("RASC files hold at most %1 taxa").arg(MaxTaxa));
        return 1;
    }
    std::string dic, seq, dep = std::string(DecimalHeader) + "\r\n";
    for (int c = FirstDataCol; c <= maxcol; ++c)
        dic += oneLine(blanked(g.cell(c, 2))) + "\r\n";
    dic += "LAST\r\n";
    for (int r = FirstDataRow; r <= maxrow; ++r) {
        // Element 0 is a placeholder: the values count from 1, as the loop below reads them.
        TarrayD depth(1), taxon(1);
        for (int c = FirstDataCol; c <= maxcol; ++c) {
            double v = 0;
            if (!toNumber(g.cellView(c, r), v)) {
                platform::showError(invalidValueMessage(c, r));
                return 1;
            }
            // A zero means that the taxon does not occur in this well, so it gets no entry.
            if (v == 0)
                continue;
            if (depthField(v).empty()) {
                platform::showError(QStringLiteral("The depth %1 in row %2 column %3 does not fit a RASC depth file "
                                                   "(0.01 to 9999.99)")
                                        .arg(g.cell(c, r), g.cell(3, r), g.cell(c, 2)));
                return 1;
            }
            depth.push_back(v);
            // Column 4 is taxon 1, in step with the order in which the dictionary was written.
            taxon.push_back(c - 3);
        }
        const int n = static_cast<int>(depth.size()) - 1;
        // Sorting by depth brings equal depths together, which the comparison with the entry
        // before needs; the taxon numbers move along with their depths.
        sortvec2(n, depth, taxon);
        std::vector<int> fields;
        std::vector<std::string> levels;
        for (int k = 1; k <= n; ++k) {
            // Compares the depths as they stand in the table, before rounding: 10.001 and 10.004
            // make two levels, though both are written as 0010.00.
            const bool sameLevel = k > 1 && depth[k] == depth[k - 1];
            fields.push_back(sameLevel ? -int(taxon[k]) : int(taxon[k]));
            if (!sameLevel)
                levels.push_back(depthField(depth[k]));
        }
        // Written even for a well without taxa, which then has no depth lines and reads back with
        // no levels and no depths.
        fields.push_back(EndOfWell);
        const std::string name = oneLine(blanked(g.cell(3, r)));
        seq += name + "\r\n";
        appendSequence(seq, fields);
        // The two lines after the name are the ones that readDepths skips in a decimal file;
        // without them it would skip depths instead.
        dep += name + "\r\nM000.000000.0\r\nAUTHOR none\r\n";
        appendDepths(dep, levels);
    }
    seq += "LAST\r\n";
    dep += "LAST\r\n";
    // The first failure stops the chain, and files written before it stay on disk.
    return writerResult(*this, exchange::writeFile(filename + QLatin1String(".dic"), dic) &&
                                   exchange::writeFile(filename + QLatin1String(".dat"), seq) &&
                                   exchange::writeFile(filename + QLatin1String(".dep"), dep));
}
