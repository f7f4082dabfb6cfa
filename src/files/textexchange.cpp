// The table as plain text: the import of a text file (the work of the
// "Import text file" dialog), the text export of the data area and the
// rich-text export of names and data.

#include "files/filetext.h"
#include "files/importfileUnit.h"
#include "files/filedata.h"
#include "numlib/parallel.h"
#include "platform/forms.h"
#include "platform/modal.h"
#include "platform/textfile.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <deque>

namespace {

bool isSeparator(char ch, TfileData::Separator sep)
{
    switch (sep) {
    case TfileData::Separator::Tab: return ch == '\t';
    case TfileData::Separator::Whitespace: return ch == ' ' || ch == '\t';
    case TfileData::Separator::Comma: return ch == ',';
    }
    return false;
}

// The records of an imported text, each a list of fields. Outside quotes a
// line is one record: a separator ends a field; with the whitespace
// separator runs of blanks and TABs between fields are skipped, with the
// others two separators in a row give an empty field, and so does a
// separator that ends the line (so "3," gives "3" and a missing value, as
// R's write.csv and spreadsheets write an empty last cell); trailing TABs
// and blanks are removed. A field that begins with a double quote that is
// closed later is quoted, as CSV files have it: the quotes go, two double
// quotes inside stand for one, and separators and line breaks inside belong
// to the field.
class ImportRecords {
public:
    // lastQuote: the position of the text's last double quote (npos when it has none).
    ImportRecords(std::string_view text, TfileData::Separator sep, size_t lastQuote)
        : text_(text), sep_(sep), lastQuote_(lastQuote)
    {
    }
    // Reads the next record; false at the end of the text.
    bool next();
    const std::vector<std::string_view> &fields() const { return fields_; }
    // How many fields of the record were quoted.
    size_t quotedFields() const { return quoted_; }

private:
    bool isBreak(size_t k) const { return text_[k] == '\n' || text_[k] == '\r'; }
    size_t lineEnd(size_t from) const;
    // The first separator from `from` on before `to`; `to` when none.
    size_t separatorBefore(size_t from, size_t to) const;
    // At an opening quote: stores the field and returns the position after
    // its closing quote; npos when none closes it.
    size_t readQuoted(size_t open);
    // Reads the field at pos_ into fields_; false when the record ends there.
    bool readField();

    std::string_view text_;
    TfileData::Separator sep_;
    size_t lastQuote_; // quotes are honoured only before this position
    size_t pos_ = 0;
    size_t end_ = 0; // the end of the line pos_ is on, looked for once a line
    std::vector<std::string_view> fields_;
    size_t quoted_ = 0;
    bool afterSeparator_ = false; // a field follows, empty when the line ends there
    std::deque<std::string> merged_; // fields rebuilt from pieces (doubled quotes)
};

// Line ends and separators are looked for with memchr, which reads many
// bytes a step: the search is most of the time of opening a large text.
size_t ImportRecords::lineEnd(size_t from) const
{
    if (from >= text_.size())
        return text_.size();
    const char *begin = text_.data() + from, *stop = text_.data() + text_.size();
    const auto *newline = static_cast<const char *>(std::memchr(begin, '\n', static_cast<size_t>(stop - begin)));
    const char *end = newline ? newline : stop;
    const auto *ret = static_cast<const char *>(std::memchr(begin, '\r', static_cast<size_t>(end - begin)));
    return static_cast<size_t>((ret ? ret : end) - text_.data());
}

size_t ImportRecords::separatorBefore(size_t from, size_t to) const
{
    if (sep_ == TfileData::Separator::Whitespace) {
        while (from < to && !isSeparator(text_[from], sep_))
            ++from;
        return from;
    }
    if (from >= to)
        return to;
    const char ch = sep_ == TfileData::Separator::Tab ? '\t' : ',';
    const auto *at = static_cast<const char *>(std::memchr(text_.data() + from, ch, to - from));
    return at ? static_cast<size_t>(at - text_.data()) : to;
}

bool ImportRecords::next()
{
    if (pos_ >= text_.size())
        return false;
    fields_.clear();
    quoted_ = 0;
    merged_.clear();
    afterSeparator_ = false;
    end_ = lineEnd(pos_);
    while (readField()) {
    }
    if (pos_ + 1 < text_.size() && text_[pos_] == '\r' && text_[pos_ + 1] == '\n')
        ++pos_;
    ++pos_;
    return true;
}

bool ImportRecords::readField()
{
    if (pos_ > end_) // a quoted field went on over line breaks
        end_ = lineEnd(pos_);
    const size_t end = end_;
    if (sep_ == TfileData::Separator::Whitespace)
        while (pos_ < end && isSeparator(text_[pos_], sep_))
            ++pos_;
    if (pos_ >= end) {
        pos_ = end;
        if (afterSeparator_ && sep_ != TfileData::Separator::Whitespace)
            fields_.emplace_back();
        return false;
    }
    afterSeparator_ = true; // when this field ends at a separator
    if (text_[pos_] == '"' && lastQuote_ != std::string_view::npos && lastQuote_ > pos_) {
        const size_t after = readQuoted(pos_);
        if (after != std::string_view::npos) {
            ++quoted_;
            // Text between the closing quote and the separator stays with the field.
            size_t k = after;
            while (k < text_.size() && !isBreak(k) && !isSeparator(text_[k], sep_))
                ++k;
            if (const std::string_view rest = filetext::trimmedRight(text_.substr(after, k - after)); !rest.empty())
                fields_.back() = merged_.emplace_back(std::string(fields_.back()) + std::string(rest));
            pos_ = k;
            if (pos_ >= text_.size() || isBreak(pos_))
                return false;
            ++pos_; // the separator
            return true;
        }
        lastQuote_ = std::string_view::npos; // an unclosed quote: the rest of the text is read as it stands
    }
    const size_t j = separatorBefore(pos_, end);
    if (j >= end) {
        fields_.push_back(filetext::trimmedRight(text_.substr(pos_, end - pos_)));
        pos_ = end;
        return false;
    }
    fields_.push_back(filetext::trimmedRight(text_.substr(pos_, j - pos_)));
    pos_ = j + 1;
    return true;
}

size_t ImportRecords::readQuoted(size_t open)
{
    std::string *pieces = nullptr;
    size_t from = open + 1;
    for (;;) {
        const size_t q = text_.find('"', from);
        if (q == std::string_view::npos)
            return q;
        if (q + 1 < text_.size() && text_[q + 1] == '"') {
            if (!pieces)
                pieces = &merged_.emplace_back();
            pieces->append(text_.substr(from, q + 1 - from));
            from = q + 2;
            continue;
        }
        if (pieces) {
            pieces->append(text_.substr(from, q - from));
            fields_.push_back(*pieces);
        } else {
            fields_.push_back(text_.substr(open + 1, q - open - 1));
        }
        return q + 1;
    }
}

// Where the text's last double quote is (npos when it has none), found by
// the C library's vector search: a text without quotes is read through.
size_t lastQuoteOf(std::string_view text)
{
    const void *at = text.empty() ? nullptr : memrchr(text.data(), '"', text.size());
    return at ? static_cast<size_t>(static_cast<const char *>(at) - text.data()) : std::string_view::npos;
}

// An imported text in blocks of whole lines, parsed on the cores. A text
// without double quotes has one record a line, so its blocks can be read
// apart; a text with quotes (a quoted field may span lines) is one block.
// Every block is read once to learn the shape (again for the columns with NA
// cells, should there be any) and once to write its cells, and never copied.
class ImportBlocks {
public:
    ImportBlocks(std::string_view text, TfileData::Separator sep) : text_(text), sep_(sep), lastQuote_(lastQuoteOf(text))
    {
        constexpr size_t BlockBytes = TfileData::ImportBlockBytes;
        if (lastQuote_ != std::string_view::npos || text.size() < 2 * BlockBytes) {
            bounds_ = {0, text.size()};
            return;
        }
        // The first block holds the first two lines whole, so that the rows
        // above the data always lie in it.
        bounds_.push_back(0);
        size_t at = std::max(BlockBytes, lineAfter(lineAfter(0)));
        while (at < text.size()) {
            at = lineAfter(at);
            bounds_.push_back(at);
            at += BlockBytes;
        }
        if (bounds_.back() != text.size())
            bounds_.push_back(text.size());
    }
    int count() const { return static_cast<int>(bounds_.size()) - 1; }
    size_t start(int b) const { return bounds_[b]; }
    // The records of block b, read from its own text.
    ImportRecords records(int b) const
    {
        const std::string_view block = text_.substr(bounds_[b], bounds_[b + 1] - bounds_[b]);
        return ImportRecords(block, sep_, lastQuote_); // a text with quotes is one block
    }
    // Calls work(b) for every block, on the cores.
    void forEach(const std::function<void(int)> &work) const
    {
        parallelpieces(count(), 20.0 * static_cast<double>(text_.size()), work);
    }

private:
    // The position after the line break at or after from (the text's end when none).
    size_t lineAfter(size_t from) const
    {
        const size_t k = text_.find('\n', from);
        return k == std::string_view::npos ? text_.size() : k + 1;
    }
    std::string_view text_;
    TfileData::Separator sep_;
    size_t lastQuote_;
    std::vector<size_t> bounds_;
};

// What the first reading of an import finds: its records, the most fields
// of one, whether the first record (a line of names) has one field fewer
// than the records after it (see namesOneShort), as R writes a table with
// row names (its names then belong over the fields after the first),
// whether any record puts a non-empty field in a data cell, the rows of
// missing values at its end, and the data columns (by grid column) that hold
// numbers and missing marks (NA or a lone ".") and nothing else but missing
// values: their marks are read as missing. A column with words in it keeps
// its marks as texts.
struct ImportShape {
    int records = 0, fields = 0;
    bool namesShort = false;
    bool dataCell = false;
    // The grid row of the last record with text in a data cell, and the end
    // of the rows after it that name their row and hold no data (0 when none):
    // the file gives them as rows of missing values, which the import marks
    // "?" so that they are part of the table as they would be above the last
    // row with data. Wholly blank lines and lines of separators alone stay
    // empty rows.
    int lastDataRow = 0, missingRowsEnd = 0;
    bool missingRow(int row) const { return row > lastDataRow && row < missingRowsEnd; }
    std::vector<bool> naColumns;
    int naCells = 0;
    std::vector<int> firstRecord; // of each block, counted from 0
    // By field: the grid rows down to the last record with text there (the
    // names shifted by one counted), as far as the import writes; an empty
    // field writes nothing beyond a column's end.
    std::vector<int> fieldRows;
    bool missingAt(int col, int row, std::string_view field) const
    {
        return row >= TmainData::FirstDataRow && size_t(col) < naColumns.size() && naColumns[col] &&
               filetext::isMissingMark(field);
    }
};

// Calls take(b, index, fields) for every record of every block b (index
// counted from 0 in the block), the blocks on the cores.
template <typename Take>
void eachRecord(const ImportBlocks &blocks, const Take &take)
{
    blocks.forEach([&](int b) {
        ImportRecords records = blocks.records(b);
        for (int index = 0; records.next(); ++index)
            take(b, index, records.fields());
    });
}

// The rows of the first block above the data rows are names, not data: the
// record's grid row is known in that block alone.
bool isDataRecord(int b, int index, int firstrow) { return b > 0 || firstrow + index >= TmainData::FirstDataRow; }

// The first field of a record that lands in a data column.
int firstDataField(int firstcol) { return std::max(0, TmainData::FirstDataCol - firstcol); }

// How many fields reach the last one with text (holdsText(field)).
template <typename Fields, typename HoldsText>
size_t textWidth(const Fields &fields, const HoldsText &holdsText)
{
    size_t n = fields.size();
    while (n > 0 && !holdsText(fields[n - 1]))
        --n;
    return n;
}
bool hasText(std::string_view field) { return !field.empty(); }

// Whether a record holds text in the fields before the data (the row's
// name, symbol or colour) and none in its data fields.
bool namesItsRowOnly(const std::vector<std::string_view> &fields, int firstcol)
{
    const size_t width = textWidth(fields, hasText);
    return width > 0 && width <= size_t(firstDataField(firstcol));
}

// Whether a first record of `first` fields (`firstText` of them up to its
// last with text) names the columns after the first field of the records
// below, whose widest has `widest` fields, `widestText` up to the last with
// text in any: R's layout of a table with row names, a line of names one
// field shorter. Fields after the last with text in every line below are
// trailing separators (a writer that ends each line in one), not fields:
// "a,b" over "1,2," and "3,4," names two columns of two values; the first
// line's own trailing empty fields are then separators too.
bool namesOneShort(size_t first, size_t firstText, size_t widest, size_t widestText)
{
    return first > 0 && (widest > widestText ? firstText : first) + 1 == widestText;
}

// Whether the columns that hold missing marks (na, by grid column) hold
// numbers and no words besides. Read only when a column has marks, as telling a
// number from a word is most of a reading's cost.
std::vector<bool> numbersWithoutWords(const ImportBlocks &blocks, int firstcol, int firstrow, const std::vector<int> &na)
{
    struct Kinds {
        bool numbers = false, words = false;
    };
    std::vector<std::vector<Kinds>> found(blocks.count(), std::vector<Kinds>(na.size()));
    eachRecord(blocks, [&](int b, int index, const std::vector<std::string_view> &fields) {
        if (!isDataRecord(b, index, firstrow))
            return;
        for (int i = firstDataField(firstcol); i < static_cast<int>(fields.size()); ++i) {
            Kinds &kinds = found[b][firstcol + i];
            if (na[firstcol + i] == 0 || filetext::isMissingMark(fields[i]) || (kinds.numbers && kinds.words))
                continue;
            if (filetext::isNumber(fields[i]))
                kinds.numbers = true;
            else if (!filetext::isMissing(fields[i]))
                kinds.words = true;
        }
    });
    std::vector<bool> numbers(na.size(), false), words(na.size(), false), result(na.size(), false);
    for (const std::vector<Kinds> &block : found)
        for (size_t c = 0; c < na.size(); ++c) {
            numbers[c] = numbers[c] || block[c].numbers;
            words[c] = words[c] || block[c].words;
        }
    for (size_t c = 0; c < na.size(); ++c)
        result[c] = numbers[c] && !words[c];
    return result;
}

// How far down the import writes each field (see ImportShape::fieldRows):
// the last record of any block with text in it.
template <typename BlockShapes>
std::vector<int> fieldRows(const BlockShapes &blocks, const ImportShape &shape, int firstrow)
{
    std::vector<int> rows(shape.fields, 0);
    const auto reach = [&](size_t field, int row) {
        if (field < rows.size())
            rows[field] = std::max(rows[field], row + 1);
    };
    for (size_t b = 0; b < blocks.size(); ++b)
        for (size_t i = 0; i < blocks[b].lastText.size(); ++i)
            if (blocks[b].lastText[i] >= 0)
                reach(i, firstrow + shape.firstRecord[b] + blocks[b].lastText[i]);
    const int shift = firstrow == 2 && shape.namesShort; // the names lie one column on
    for (size_t i = 0; i < blocks.front().firstText.size(); ++i)
        if (blocks.front().firstText[i])
            reach(i + shift, firstrow);
    return rows;
}

ImportShape importShape(const ImportBlocks &blocks, int firstcol, int firstrow)
{
    struct BlockShape {
        int records = 0, first = 0, widestAfter = 0;
        bool dataCell = false;
        int lastData = -1, lastNamed = -1; // records with data text, naming their row alone
        std::vector<int> na; // NA cells by grid column
        std::vector<int> lastText; // by field: the last record after the text's first with text there, or -1
        std::vector<bool> firstText; // the text's first record: its fields with text
    };
    std::vector<BlockShape> found(blocks.count());
    eachRecord(blocks, [&](int b, int index, const std::vector<std::string_view> &fields) {
        BlockShape &bs = found[b];
        ++bs.records;
        const int count = static_cast<int>(fields.size());
        if (b == 0 && index == 0) {
            bs.first = count;
            for (const std::string_view field : fields)
                bs.firstText.push_back(!field.empty());
        } else {
            bs.widestAfter = std::max(bs.widestAfter, count);
            if (bs.lastText.size() < size_t(count))
                bs.lastText.resize(count, -1);
            for (int i = 0; i < count; ++i)
                if (!fields[i].empty())
                    bs.lastText[i] = index;
        }
        if (!isDataRecord(b, index, firstrow))
            return;
        if (bs.na.size() < size_t(firstcol + count))
            bs.na.resize(firstcol + count);
        bool data = false;
        for (int i = firstDataField(firstcol); i < count; ++i) {
            data = data || !fields[i].empty();
            bs.na[firstcol + i] += filetext::isMissingMark(fields[i]);
        }
        bs.dataCell = bs.dataCell || data;
        if (data)
            bs.lastData = index;
        else if (namesItsRowOnly(fields, firstcol))
            bs.lastNamed = index;
    });
    ImportShape shape;
    std::vector<int> na;
    int widestAfter = 0, textAfter = 0, lastNamedRow = 0;
    for (const BlockShape &bs : found) {
        const int row = firstrow + shape.records; // of the block's first record
        shape.firstRecord.push_back(shape.records);
        shape.records += bs.records;
        widestAfter = std::max(widestAfter, bs.widestAfter);
        textAfter = std::max(textAfter, static_cast<int>(textWidth(bs.lastText, [](int last) { return last >= 0; })));
        shape.dataCell = shape.dataCell || bs.dataCell;
        if (bs.lastData >= 0)
            shape.lastDataRow = row + bs.lastData;
        if (bs.lastNamed >= 0)
            lastNamedRow = row + bs.lastNamed;
        if (na.size() < bs.na.size())
            na.resize(bs.na.size());
        for (size_t c = 0; c < bs.na.size(); ++c)
            na[c] += bs.na[c];
    }
    const BlockShape &front = found.front();
    shape.fields = std::max(front.first, widestAfter);
    shape.namesShort = namesOneShort(size_t(front.first), textWidth(front.firstText, [](bool text) { return text; }),
                                     size_t(widestAfter), size_t(textAfter));
    shape.naColumns.assign(na.size(), false);
    if (std::any_of(na.begin(), na.end(), [](int cells) { return cells > 0; }))
        shape.naColumns = numbersWithoutWords(blocks, firstcol, firstrow, na);
    for (size_t c = 0; c < na.size(); ++c)
        shape.naCells += shape.naColumns[c] ? na[c] : 0;
    shape.fieldRows = fieldRows(found, shape, firstrow);
    // Fields after the last with text in any record make no columns: a file
    // whose every line ends in a TAB has no empty column after its last.
    while (shape.fields > 0 && shape.fieldRows[size_t(shape.fields - 1)] == 0)
        --shape.fields;
    shape.fieldRows.resize(size_t(shape.fields));
    if (shape.lastDataRow > 0 && lastNamedRow > shape.lastDataRow) {
        shape.missingRowsEnd = lastNamedRow + 1;
        for (size_t k = size_t(firstDataField(firstcol)); k < shape.fieldRows.size(); ++k)
            shape.fieldRows[k] = std::max(shape.fieldRows[k], shape.missingRowsEnd);
    }
    return shape;
}

// Texts of a block of cells as lines of columns padded to a common width.
QString alignedText(const GridModel &g, int firstcol, int firstrow)
{
    std::vector<qsizetype> widths(g.colCount(), 0);
    for (int c = firstcol; c < g.colCount(); ++c)
        for (int r = firstrow; r < g.rowCount(); ++r)
            widths[c] = std::max(widths[c], g.cell(c, r).size());
    QString out;
    for (int r = firstrow; r < g.rowCount(); ++r) {
        QString line;
        for (int c = firstcol; c < g.colCount(); ++c) {
            if (c > firstcol)
                line += QLatin1Char(' ');
            line += g.cell(c, r).leftJustified(widths[c]);
        }
        while (line.endsWith(QLatin1Char(' ')))
            line.chop(1);
        out += line + QLatin1String("\r\n");
    }
    return out;
}

// A cell's text in RTF: control characters escaped, characters beyond
// ASCII as Unicode escapes with "?" for readers that do not know them.
QString rtfText(const QString &s)
{
    QString out;
    for (const QChar ch : s) {
        const char16_t u = ch.unicode();
        if (u == '\\' || u == '{' || u == '}')
            out += QLatin1Char('\\') + ch;
        else if (u >= 0x80)
            out += QStringLiteral("\\u%1?").arg(static_cast<qint16>(u));
        else if (u >= 0x20)
            out += ch;
    }
    return out;
}

using Record = std::vector<std::string>;

// The first records of a text with something in them, split by a separator:
// what the import dialog's guesses look at.
class SampleRecords {
public:
    explicit SampleRecords(const QByteArray &utf8)
        : text_(utf8.constData(), static_cast<size_t>(utf8.size())), lastQuote_(lastQuoteOf(text_))
    {
    }
    std::vector<Record> operator()(TfileData::Separator sep) const
    {
        constexpr size_t Count = 20;
        std::vector<Record> records;
        ImportRecords reader(text_, sep, lastQuote_);
        while (records.size() < Count && reader.next()) {
            const std::vector<std::string_view> &fields = reader.fields();
            if (std::any_of(fields.begin(), fields.end(), [](std::string_view f) { return !f.empty(); }))
                records.emplace_back(fields.begin(), fields.end());
        }
        return records;
    }
    // Whether every field of the first record with something in it is quoted.
    bool firstQuoted(TfileData::Separator sep) const
    {
        ImportRecords reader(text_, sep, lastQuote_);
        while (reader.next()) {
            const std::vector<std::string_view> &fields = reader.fields();
            if (std::any_of(fields.begin(), fields.end(), [](std::string_view f) { return !f.empty(); }))
                return reader.quotedFields() == fields.size();
        }
        return false;
    }

private:
    std::string_view text_;
    size_t lastQuote_;
};

size_t mostFields(const std::vector<Record> &records)
{
    size_t most = 0;
    for (const Record &r : records)
        most = std::max(most, r.size());
    return most;
}

// How many fields semicolons split every sampled line into (counted in the
// whole line, quotes or not); 0 when the lines differ or hold none.
size_t semicolonFields(const std::vector<Record> &lines)
{
    size_t fields = 0;
    for (const Record &line : lines) {
        size_t count = 1;
        for (const std::string &field : line)
            count += size_t(std::count(field.begin(), field.end(), ';'));
        if (count == 1 || (fields != 0 && count != fields))
            return 0;
        fields = count;
    }
    return fields;
}

QString separatorName(TfileData::Separator sep)
{
    switch (sep) {
    case TfileData::Separator::Tab: return QStringLiteral("Tab");
    case TfileData::Separator::Whitespace: return QStringLiteral("Whitespace");
    case TfileData::Separator::Comma: return QStringLiteral("Comma");
    }
    return {};
}

} // namespace

QString TfileData::separatorNotice(const QByteArray &utf8, Separator sep)
{
    const SampleRecords sample(utf8);
    const size_t fields = mostFields(sample(sep));
    if (fields == 0)
        return {};
    // The lines whole: no record holds a TAB when the lines are split at TABs.
    const size_t bySemicolons = semicolonFields(sample(Separator::Tab));
    if (bySemicolons > fields)
        return QStringLiteral("Every line holds %1 semicolons: the file seems to be separated by semicolons, which "
                              "this dialog does not split at. Replace them by tabs, or save the file with tabs or "
                              "commas, before importing it.")
            .arg(bySemicolons - 1);
    if (fields > 1)
        return {};
    QStringList splitting;
    for (const Separator other : {Separator::Tab, Separator::Comma, Separator::Whitespace})
        if (other != sep && mostFields(sample(other)) > 1)
            splitting << separatorName(other);
    if (splitting.isEmpty())
        return {};
    return QStringLiteral("With the separator %1 every line is one field; %2 would split the lines.")
        .arg(separatorName(sep), splitting.join(QLatin1String(" or ")));
}

TfileData::ImportLayout TfileData::guessImportLayout(const QByteArray &utf8)
{
    const SampleRecords sample(utf8);
    ImportLayout layout;
    std::vector<Record> lines = sample(layout.sep);
    if (lines.empty())
        return layout;
    // A separator splits the records after the first into one number of
    // fields, more than one; the first has as many, or one fewer (names
    // over a table with row names).
    for (const Separator sep : {Separator::Tab, Separator::Comma, Separator::Whitespace}) {
        std::vector<Record> split = sample(sep);
        if (split.empty())
            continue;
        const size_t count = split.size() > 1 ? split[1].size() : split.front().size();
        const bool fits = count > 1 && (split.front().size() == count || split.front().size() + 1 == count) &&
                          std::all_of(split.begin() + 1, split.end(), [&](const auto &r) { return r.size() == count; });
        if (fits) {
            layout.sep = sep;
            lines = std::move(split);
            break;
        }
    }
    const Record &first = lines.front();
    size_t widest = 0, widestText = 0;
    for (auto line = lines.begin() + 1; line != lines.end(); ++line) {
        widest = std::max(widest, line->size());
        widestText = std::max(widestText, textWidth(*line, hasText));
    }
    // A first line of words over lines of numbers names the columns; with one
    // field a line the words must be over numbers to tell them from data.
    const bool oneColumn = first.size() == 1;
    const bool wordsFirst = std::any_of(first.begin() + (oneColumn ? 0 : 1), first.end(),
                                        [](std::string_view field) { return !filetext::numberOrMissing(field); });
    const bool numbersBelow = lines.size() > 1 && std::all_of(lines.begin() + 1, lines.end(), [](const auto &r) {
        return std::all_of(r.begin(), r.end(), filetext::numberOrMissing);
    });
    // Names over a table with row names (R's way): one name fewer than
    // fields below, or an empty first field beside names. write.csv quotes
    // the empty corner and the names beside it, words or numbers
    // ("","1","2"); an empty first field beside numbers not so quoted is a
    // missing first value (pandas and spreadsheets write it so). Either way
    // the dialog says what it took the empty field for.
    const bool emptyFirstName = lines.size() > 1 && first.size() > 1 && first.front().empty();
    const bool cornerOverNames = emptyFirstName && (wordsFirst || sample.firstQuoted(layout.sep));
    const bool rowNamesBelow =
        lines.size() > 1 &&
        (namesOneShort(first.size(), textWidth(first, hasText), widest, widestText) || cornerOverNames);
    if (emptyFirstName)
        layout.notice =
            cornerOverNames
                ? QStringLiteral("The first line begins with an empty field beside names, as R writes a table: the "
                                 "first line was taken for the column names and the first column for the row names.")
                : QStringLiteral("The first line begins with an empty field beside numbers: it was taken for a "
                                 "missing value of the first row of data. If the first line and column are names, "
                                 "choose \"Names, data\" for both.");
    if (rowNamesBelow) {
        layout.firstrow = 2;
        layout.firstcol = 3;
        return layout;
    }
    if (wordsFirst && (!oneColumn || numbersBelow))
        layout.firstrow = 2;
    // A column of words before the data names the rows; a line of names
    // alone has no data to tell.
    const size_t firstData = layout.firstrow == 2 ? 1 : 0;
    if (!oneColumn && firstData < lines.size()) {
        const Record &fields = lines[firstData];
        if (fields.size() > 1 && !filetext::numberOrMissing(fields.front()))
            layout.firstcol = 3;
    }
    return layout;
}

int TfileData::countMissingNA(const QByteArray &utf8, int firstcol, int firstrow, Separator sep)
{
    const std::string_view text(utf8.constData(), static_cast<size_t>(utf8.size()));
    return importShape(ImportBlocks(text, sep), firstcol, firstrow).naCells;
}

std::vector<size_t> TfileData::importBlockStarts(const QByteArray &utf8)
{
    const ImportBlocks blocks(std::string_view(utf8.constData(), static_cast<size_t>(utf8.size())), Separator::Tab);
    std::vector<size_t> starts;
    for (int b = 0; b < blocks.count(); ++b)
        starts.push_back(blocks.start(b));
    return starts;
}

void TfileData::readtextfile(const QString &fname, const QString &notice)
{
    findorcreateform<TimportfileForm>(formOwner())->execute(fname, notice);
}

bool TfileData::importtext(const QByteArray &utf8, int firstcol, int firstrow, Separator sep, const QString &fname)
{
    const std::string_view all(utf8.constData(), static_cast<size_t>(utf8.size()));
    const ImportBlocks blocks(all, sep);
    const ImportShape shape = importShape(blocks, firstcol, firstrow);
    const int fields = shape.fields;
    // A file of names alone (a header line with no data under it yet) is
    // read as those names over an empty table; under other choices a file
    // that gives no data cell is refused, as the choices are likely wrong.
    const bool namesOnly =
        !shape.dataCell && firstrow + shape.records == FirstDataRow && fields > firstDataField(firstcol);
    if (!shape.dataCell && !namesOnly) {
        platform::showError(QStringLiteral("Nothing was imported: with these choices the file gives no data cells, "
                                           "only names. Choose another separator or other contents for the rows "
                                           "and columns."));
        return false;
    }
    // An empty file still gives one data row.
    const int rows = std::max(shape.records + firstrow, FirstDataRow + 1);
    if (!fitsTable(rows, std::max(30, firstcol + fields)))
        return false;

    stopEdit();
    // The new table is filled in place of the one shown, which comes back
    // when memory runs out.
    return readnewtable(fname, [&] {
        requirememory(double(rows) * (firstcol + fields) * sizeof(CellText));
        initializeGrid();
        doundo = false;
        GridModel &g = MainGrid;
        g.beginUpdate();
        const int cols = std::max(g.colCount(), firstcol + fields);
        // The row attributes are written in every row, the fields down to the
        // last record with text in each.
        std::vector<int> filled(cols, 0);
        std::fill(filled.begin() + 1, filled.begin() + std::min(FirstDataCol, cols), rows);
        for (size_t k = 0; k < shape.fieldRows.size(); ++k)
            filled[firstcol + k] = std::max(filled[firstcol + k], shape.fieldRows[k]);
        CellStore &cells =
            g.resizeForParallelFill(cols, rows, filled, [&](int count, const std::function<void(int)> &work) {
                parallelpieces(count, 16.0 * count * rows, work);
            });
        const auto numbertext = [](char (&number)[16], int k) {
            return std::string_view(
                number, static_cast<size_t>(std::to_chars(number, number + sizeof number, k).ptr - number));
        };
        constexpr int AttributeRows = 4096; // rows a piece
        parallelpieces((rows - FirstDataRow + AttributeRows - 1) / AttributeRows, 3.0 * rows, [&](int piece) {
            char number[16];
            const int last = std::min(rows, FirstDataRow + (piece + 1) * AttributeRows);
            for (int r = FirstDataRow + piece * AttributeRows; r < last; ++r) {
                cells.set(1, r, std::string_view("Black"));
                cells.set(2, r, std::string_view("Dot"));
                cells.set(3, r, numbertext(number, r - 2));
            }
        });
        char number[16];
        for (int c = FirstDataCol; c < g.colCount(); ++c) {
            g.setCell(c, 1, std::string_view("-"));
            g.setCell(c, 2, numbertext(number, c - 3));
        }
        // Each block writes its own rows.
        blocks.forEach([&](int b) {
            ImportRecords records = blocks.records(b);
            for (int row = firstrow + shape.firstRecord[b]; records.next(); ++row) {
                int col = firstcol + (row == firstrow && firstrow == 2 && shape.namesShort);
                for (const std::string_view field : records.fields()) {
                    if (col >= firstcol + fields)
                        break; // empty fields after the last column
                    cells.set(col, row, shape.missingAt(col, row, field) ? std::string_view("?") : field);
                    ++col;
                }
                if (shape.missingRow(row) && namesItsRowOnly(records.fields(), firstcol))
                    for (int c = FirstDataCol; c < firstcol + fields; ++c)
                        cells.set(c, row, std::string_view("?"));
            }
        });
        g.setCell(0, 0, std::string_view());
        g.setGiven(shape.records + firstrow, firstcol + fields);
        g.endUpdate();
        finishLoad(fname, false);
        if (namesOnly)
            platform::showInformation(QStringLiteral("The file holds names and no data under them: the names were "
                                                     "imported over an empty table"));
        return 0;
    }) == 0;
}

// The data area (rows from 3, columns from 4, empty cells included) as
// UTF-16 text in aligned columns.
int TfileData::writeText(const QString &filename)
{
    QString error;
    if (platform::writeTextFile(filename, alignedText(MainGrid, FirstDataCol, FirstDataRow),
                                platform::TextEncoding::Utf16LE, &error))
        return 0;
    filetext::reportWriteError(filename, error);
    return 1;
}

// A table of the name row and the data rows, from the row-name column on.
int TfileData::writeRTF(const QString &filename)
{
    const GridModel &g = MainGrid;
    QString rtf = QStringLiteral("{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss Arial;}}\\fs20\r\n");
    QString rowDefinition = QStringLiteral("\\trowd\\trgaph60");
    int right = 0;
    for (int c = 3; c < g.colCount(); ++c) {
        // Hidden attribute columns have no width on screen; print them at the default.
        right += 15 * (g.colWidth(c) > 0 ? g.colWidth(c) : GridModel::DefaultColWidth);
        rowDefinition += QStringLiteral("\\cellx%1").arg(right);
    }
    for (int r = 2; r < g.rowCount(); ++r) {
        rtf += rowDefinition + QLatin1String("\r\n");
        for (int c = 3; c < g.colCount(); ++c)
            rtf += QLatin1String("\\pard\\intbl ") + rtfText(g.cell(c, r)) + QLatin1String("\\cell\r\n");
        rtf += QLatin1String("\\row\r\n");
    }
    rtf += QLatin1String("}\r\n");
    QString error;
    if (platform::writeFileBytes(filename, rtf.toLatin1(), &error))
        return 0;
    filetext::reportWriteError(filename, error);
    return 1;
}
