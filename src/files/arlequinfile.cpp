// Arlequin files: a [Profile] section that describes the data, then the
// samples of a [[Samples]] section, each a list of individuals (or
// haplotypes) with their allelic states at a number of loci. Read into one
// row per individual (the two haplotype lines of a diploid individual in one
// row), a group column with the sample number, and one column per locus and
// haplotype.

#include "files/exchangefile.h"
#include "files/filetext.h"

using namespace exchange;

namespace {

constexpr int SampleCol = TmainData::FirstDataCol;

bool endsKey(char c) { return c == ' ' || c == '=' || c == '\t'; }

// The key of a line: up to the first blank, "=" or TAB, whose position
// `next` receives (the line's length when there is none).
std::string_view arltoken(std::string_view s, size_t &next)
{
    next = 0;
    while (next < s.size() && !endsKey(s[next]))
        ++next;
    return s.substr(0, next);
}

// The value from position n on: up to a "#" comment, trimmed, without a
// leading "=".
std::string_view endline(std::string_view s, size_t n)
{
    if (n >= s.size())
        return {};
    std::string_view rest = s.substr(n);
    rest = trimmed(rest.substr(0, rest.find('#')));
    if (!rest.empty() && rest.front() == '=')
        rest = trimmed(rest.substr(1));
    return rest;
}

struct Profile {
    std::string dataType;
    int genotypic = 0;
    std::string separator = "WHITESPACE";
    std::string missing = "?";
};

class ArlequinReader : public ReadFailure {
public:
    ArlequinReader(GridModel &g, std::string_view text) : g_(g), lines_(splitLines(text))
    {
        for (std::string_view &line : lines_)
            line = trimmed(line);
    }
    bool read()
    {
        next_ = 1; // the "[Profile]" line
        if (!profile())
            return false;
        for (int c = TmainData::FirstDataCol; c < g_.colCount(); ++c)
            setColumnDefaults(g_, c);
        g_.setCell(SampleCol, 1, std::string_view("Group"));
        while (next_ < lines_.size()) {
            std::string_view key, value;
            split(lines_[next_++], key, value);
            if (key == "[[Samples]]" && !samples())
                return false;
        }
        if (row_ == 0)
            return fail(QStringLiteral("The Arlequin file holds no samples"));
        return true;
    }

private:
    static void split(std::string_view line, std::string_view &key, std::string_view &value)
    {
        size_t next = 0;
        key = arltoken(line, next);
        value = endline(line, next);
    }

    bool profile()
    {
        while (next_ < lines_.size()) {
            std::string_view key, value;
            split(lines_[next_++], key, value);
            if (key == "[Data]")
                return true;
            if (key == "DataType") {
                profile_.dataType = value;
            } else if (key == "GenotypicData") {
                if (!toInt(value, profile_.genotypic))
                    return fail(QStringLiteral("The GenotypicData value \"%1\" of the Arlequin file is not a whole "
                                               "number")
                                    .arg(qstr(value)));
            } else if (key == "LocusSeparator") {
                profile_.separator = value;
            } else if (key == "MissingData" && !value.empty()) {
                // Quoted, as in '?'.
                const std::vector<std::string_view> chars = characters(value);
                profile_.missing = upper(chars[chars.size() > 1 ? 1 : 0]);
            }
        }
        return fail(QStringLiteral("The Arlequin file has no [Data] section"));
    }

    // The samples up to the next section; every sample's data run from its
    // SampleData line to the closing brace.
    bool samples()
    {
        while (next_ < lines_.size()) {
            std::string_view key, value;
            split(lines_[next_], key, value);
            if (key.substr(0, 2) == "[[")
                return true;
            ++next_;
            if (key != "SampleData")
                continue;
            if (value.find('{') == std::string_view::npos && next_ < lines_.size() && lines_[next_] == "{")
                ++next_;
            if (!sampleData())
                return false;
            ++sample_;
        }
        return true;
    }

    bool sampleData()
    {
        for (;;) {
            if (next_ >= lines_.size())
                return fail(QStringLiteral("The Arlequin file ends inside sample %1").arg(sample_ + 1));
            const std::string_view line = lines_[next_++];
            if (line.empty())
                continue;
            if (line.front() == '}')
                return true;
            if (!individual(line))
                return false;
        }
    }

    bool individual(std::string_view line)
    {
        ++row_;
        const int row = row_ + 2;
        if (!fits(g_, row + 1, 0))
            return false;
        lengthenTo(g_, row + 1);
        std::string_view label, value;
        split(line, label, value);
        g_.setCell(3, row, label);
        g_.setCell(SampleCol, row, QString::number(sample_));
        if (profile_.dataType == "FREQUENCY") {
            if (!fits(g_, 0, SampleCol + 2))
                return false;
            widenTo(g_, SampleCol + 2);
            g_.setCell(SampleCol + 1, row, value);
            return true;
        }
        size_t count = 0;
        while (count < value.size() && value[count] != ' ' && value[count] != '\t')
            ++count;
        const std::vector<std::string> first = loci(value.substr(count));
        const int m = static_cast<int>(first.size());
        if (!fits(g_, 0, (profile_.genotypic == 1 ? 2 * qint64(m) : m) + SampleCol + 1))
            return false;
        widenTo(g_, m + SampleCol + 1);
        put(row, 0, first);
        if (profile_.genotypic != 1)
            return true;
        if (next_ >= lines_.size() || lines_[next_].empty() || lines_[next_].front() == '}')
            return fail(QStringLiteral("Individual %1 of sample %2 in the Arlequin file has no second haplotype line")
                            .arg(qstr(label))
                            .arg(sample_ + 1));
        const std::string_view second = lines_[next_++];
        const std::vector<std::string> alleles = loci(trimmed(second.substr(0, second.find('#'))));
        // The second haplotype's loci stand under the first's: one more or
        // fewer would be lost or leave the last empty.
        if (alleles.size() != first.size())
            return fail(QStringLiteral("Individual %1 of sample %2 in the Arlequin file has %3 loci on its second "
                                       "haplotype line and %4 on its first")
                            .arg(qstr(label))
                            .arg(sample_ + 1)
                            .arg(alleles.size())
                            .arg(first.size()));
        widenTo(g_, 2 * m + SampleCol + 1);
        put(row, m, alleles);
        return true;
    }

    // The alleles of a locus string: one character each without a
    // separator; else the texts between separators (the runs of blanks and
    // TABs, or the one character the profile names), so that an allele of
    // several characters (a microsatellite's repeat count) stays whole.
    std::vector<std::string> loci(std::string_view s) const
    {
        const std::string text = upper(trimmed(s));
        std::vector<std::string> out;
        if (profile_.separator == "NONE") {
            for (const std::string_view ch : characters(text))
                out.emplace_back(ch);
            return out;
        }
        const std::vector<std::string_view> named = characters(profile_.separator);
        const bool blanks = profile_.separator == "WHITESPACE" || profile_.separator == "TAB" || named.size() != 1;
        const auto separates = [&](char c) { return blanks ? c == ' ' || c == '\t' : c == profile_.separator.front(); };
        for (size_t k = 0; k < text.size();) {
            size_t end = k;
            while (end < text.size() && !separates(text[end]))
                ++end;
            if (const std::string_view allele = trimmed(std::string_view(text).substr(k, end - k));
                !allele.empty() || !blanks)
                out.emplace_back(allele);
            k = end + 1;
        }
        return out;
    }

    void put(int row, int offset, const std::vector<std::string> &alleles)
    {
        for (size_t p = 1; p <= alleles.size(); ++p)
            g_.setCell(SampleCol + offset + int(p), row,
                       std::string_view(alleles[p - 1] == profile_.missing ? std::string("?") : alleles[p - 1]));
    }

    GridModel &g_;
    std::vector<std::string_view> lines_;
    size_t next_ = 0;
    Profile profile_;
    int sample_ = 0, row_ = 0;
};

} // namespace

bool TfileData::isarlequinFile(const QString &fname) const { return fileHead(fname).startsWith("[Profile]"); }

int TfileData::readarlequinFile(const QString &fname)
{
    return filetext::readWholeFile(fname, [this](const QByteArray &bytes) { return readarlequindata(bytes); });
}

int TfileData::readarlequindata(const QByteArray &bytes)
{
    const QByteArray text = utf8Text(bytes);
    ArlequinReader reader(MainGrid, view(text));
    return readInOneUpdate(MainGrid, reader);
}
