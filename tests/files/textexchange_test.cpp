#include "filetestutil.h"

#include "testsupport.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QRadioButton>
#include <QPushButton>
#include <QStringDecoder>

#include <ostream>
#include <set>

namespace textexchange_test {

using filetest::cell;
using Sep = TfileData::Separator;

namespace {

// The fields of row r from column c on, up to the last non-empty one.
std::vector<std::string> rowFields(const TmainData &d, int r, int c = 3)
{
    std::vector<std::string> out;
    for (int k = c; k < d.MainGrid.colCount(); ++k)
        out.push_back(cell(d, k, r));
    while (!out.empty() && out.back().empty())
        out.pop_back();
    return out;
}

using Fields = std::vector<std::string>;

// The first n of the fields (a name row goes on with the numbers of the
// columns without a name).
Fields firstFields(Fields fields, size_t n)
{
    fields.resize(n);
    return fields;
}

// What a text opened as: its data rows and columns (as the file gave them),
// the rows its values reach (what Select all and the analyses read), the
// names row from the row-name column on, the row names and the data cells.
struct OpenedTable {
    int rows = 0, columns = 0, used = 0;
    Fields names, rownames;
    std::vector<Fields> cells;
    bool operator==(const OpenedTable &) const = default;
};

void PrintTo(const OpenedTable &t, std::ostream *out)
{
    const auto line = [out](const Fields &fields) {
        for (const std::string &f : fields)
            *out << "[" << f << "]";
        *out << "\n";
    };
    *out << "\n" << t.rows << " rows, " << t.columns << " columns, values down to row " << t.used << "\n";
    line(t.names);
    for (size_t r = 0; r < t.cells.size(); ++r) {
        *out << (r < t.rownames.size() ? t.rownames[r] : std::string()) << ": ";
        line(t.cells[r]);
    }
}

OpenedTable opened(const TmainData &d)
{
    OpenedTable t;
    const GridModel &g = d.MainGrid;
    t.rows = g.rowCount() - TmainData::FirstDataRow;
    t.columns = g.cells().givenCols() - TmainData::FirstDataCol;
    int maxrow = 0, maxcol = 0;
    d.boundgrid(maxrow, maxcol);
    t.used = maxrow > 0 ? maxrow - 2 : 0;
    for (int c = 3; c < TmainData::FirstDataCol + t.columns; ++c)
        t.names.push_back(cell(d, c, 2));
    for (int r = TmainData::FirstDataRow; r < g.rowCount(); ++r) {
        t.rownames.push_back(cell(d, 3, r));
        Fields &row = t.cells.emplace_back();
        for (int c = TmainData::FirstDataCol; c < TmainData::FirstDataCol + t.columns; ++c)
            row.push_back(cell(d, c, r));
    }
    return t;
}

Fields strings(const QJsonValue &array)
{
    Fields out;
    for (const QJsonValue &v : array.toArray())
        out.push_back(v.toString().toStdString());
    return out;
}

} // namespace

// How each separator splits a line ("Only data cells" for rows: the first
// field lands in the first data column).
TEST(TextImport, Separators)
{
    const struct {
        Sep sep;
        const char *line;
        Fields fields;
    } cases[] = {
        {Sep::Tab, "a\tb\t", {"a", "b"}},           // a trailing TAB gives nothing
        {Sep::Tab, "a\t\tb", {"a", "", "b"}},       // two in a row give an empty field
        {Sep::Tab, " a \t b c", {" a", " b c"}},     // blanks belong to fields, trailing ones are cut
        {Sep::Tab, "a\t\t", {"a"}},                 // ... after another: an empty field
        {Sep::Comma, "a,b,", {"a", "b"}},           // a trailing comma ends the field
        {Sep::Comma, "a,,b", {"a", "", "b"}},
        // Quoted fields as in CSV files: quotes removed, a doubled one kept
        // once, separators inside belong to the field.
        {Sep::Comma, "\"x,y\",z", {"x,y", "z"}},
        {Sep::Comma, "\"say \"\"hi\"\"\",\"\"", {"say \"hi\""}},
        {Sep::Comma, "\"a\"b,5\" nail", {"ab", "5\" nail"}}, // a quote inside a field is text
        {Sep::Tab, "\"a b\"\t\"c\"", {"a b", "c"}},
        {Sep::Whitespace, "\"a b\" c", {"a b", "c"}},
        {Sep::Comma, "\"open,x", {"\"open", "x"}}, // never closed: read as it stands
        {Sep::Comma, "1.5, 2", {"1.5", " 2"}},
        {Sep::Whitespace, "  a \t b  ", {"a", "b"}},
        {Sep::Whitespace, "a\t\t  b", {"a", "b"}},
        {Sep::Whitespace, "x", {"x"}},
        {Sep::Tab, "a\tb\rc\td", {"a", "b"}}, // a carriage return alone ends the record
        {Sep::Comma, "a,b\r", {"a", "b"}},       // and with the line feed after it, one end
    };
    for (const auto &c : cases) {
        TfileData d;
        ASSERT_TRUE(d.importtext(QByteArray("names\n") + c.line + "\n", 4, 2, c.sep, QStringLiteral("f.txt")));
        EXPECT_EQ(rowFields(d, 3, 4), c.fields) << c.line;
    }
}

// A first line of empty fields is no line of names: commas alone read as
// TABs alone do, the numbers below as data under the columns' own names, and
// no notice speaks of names.
TEST(TextImport, ALineOfEmptyFieldsNamesNothing)
{
    std::vector<std::vector<Fields>> tables;
    for (const char *text : {",,\n1,2,3\n4,5,6\n", "\t\t\n1\t2\t3\n4\t5\t6\n"}) {
        const TfileData::ImportLayout guess = TfileData::guessImportLayout(text);
        EXPECT_EQ(guess.notice, QString()) << text;
        TfileData d;
        ASSERT_TRUE(d.importtext(text, guess.firstcol, guess.firstrow, guess.sep, QStringLiteral("f.txt")));
        std::vector<Fields> rows;
        for (int r = 2; r < d.MainGrid.rowCount(); ++r)
            rows.push_back(rowFields(d, r, 4));
        EXPECT_EQ(firstFields(rows.front(), 3), Fields({"1", "2", "3"})) << "the columns keep their numbers as names: " << text;
        EXPECT_NE(std::find(rows.begin(), rows.end(), Fields({"4", "5", "6"})), rows.end()) << text;
        tables.push_back(rows);
    }
    EXPECT_EQ(tables[0], tables[1]);
}

// A line that ends in a separator ends in an empty field, a missing value
// in the last column (R's write.csv(na = ""), a spreadsheet's empty last
// cell), read so with the dialog's first choices; a line beyond those the
// guesses look at alike.
TEST(TextImport, AnEmptyLastFieldIsAMissingValue)
{
    QByteArray late = "angle,weight\n";
    for (int k = 1; k <= 70; ++k)
        late += QByteArray::number(200 + k) + (k == 62 ? ".75,\n" : ",1\n");
    const struct {
        QByteArray text;
        Sep sep;
        Fields names;
        int row; // the grid row of the line with the empty last field
        Fields fields;
    } cases[] = {
        {"a,b\n1,2\n3,\n4,5\n", Sep::Comma, {"a", "b"}, 4, {"3", ""}},
        {"\"a\",\"b\",\"c\"\n1,\"x\",2\n3,\"y\",\n4,\"z\",5\n", Sep::Comma, {"a", "b", "c"}, 4, {"3", "y", ""}},
        {"a\tb\n1\t2\n3\t\n4\t5\n", Sep::Tab, {"a", "b"}, 4, {"3", ""}},
        {"a\tb\t\n1\t2\t\n3\t\t\n4\t5\t\n", Sep::Tab, {"a", "b"}, 4, {"3", ""}}, // every line ends in a TAB
        {late, Sep::Comma, {"angle", "weight"}, 64, {"262.75", ""}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text.left(40).toStdString());
        const TfileData::ImportLayout guess = TfileData::guessImportLayout(c.text);
        EXPECT_EQ(guess.sep, c.sep);
        EXPECT_EQ(TfileData::separatorNotice(c.text, guess.sep), QString());
        TfileData d;
        ASSERT_TRUE(d.importtext(c.text, guess.firstcol, guess.firstrow, guess.sep, QStringLiteral("f.csv")));
        // As many columns as names: the next is named by its number.
        const int width = static_cast<int>(c.names.size());
        Fields names = c.names;
        names.push_back(std::to_string(width + 1));
        EXPECT_EQ(firstFields(rowFields(d, 2, 4), width + 1), names);
        EXPECT_EQ(firstFields(rowFields(d, c.row, 4), width), c.fields);
        EXPECT_EQ(cell(d, 3 + width, c.row + 1), c.row == 4 ? "5" : "1");
    }
}

// Random CSV and Tab files opened through File > Open and the import
// dialog, with the layout each was written in chosen, against the tables
// that Python's csv module reads from them (textpeer.py, seeded, applies on
// top of csv's fields the layout rules it names): names or none, row names
// or none, R's names line one field shorter, empty fields in every place
// (first and last fields, whole rows and columns, the last lines), NA,
// quoted separators, quotes and line breaks, blank lines, CRLF, a separator
// ending every line, no line break after the last line.
TEST(TextImport, OpensAsPythonsCsvModuleReadsIt)
{
    const QJsonArray cases = QJsonDocument::fromJson(filetest::fixture("textpeer.json")).array();
    ASSERT_EQ(cases.size(), 300);
    filetest::Folder folder;
    TfileData d;
    for (const QJsonValue &value : cases) {
        const QJsonObject c = value.toObject();
        const bool tab = c["sep"].toString() == QLatin1String("tab");
        const QByteArray text = c["text"].toString().toUtf8();
        SCOPED_TRACE(text.toStdString());
        testsupport::modal().clear();
        d.openfile(folder.write(tab ? QStringLiteral("peer.txt") : QStringLiteral("peer.csv"), text));
        TimportfileForm *dialog = filetest::importDialog();
        ASSERT_NE(dialog, nullptr);
        const auto choose = [dialog](const char *name) {
            dialog->findChild<QRadioButton *>(QLatin1String(name))->setChecked(true);
        };
        choose(tab ? "tabRadio" : "commaRadio");
        choose(c["firstcol"].toInt() == 3 ? "rownameRadio" : "norowRadio");
        choose(c["firstrow"].toInt() == 2 ? "columnnameRadio" : "nocolumnRadio");
        dialog->okButtonClick();
        const bool refused = dialog->isVisible();
        filetest::closeImportDialog();
        const QStringList messages = testsupport::modal().messages();
        if (c["refused"].toBool()) {
            EXPECT_TRUE(refused);
            EXPECT_TRUE(messages.size() == 1 && messages[0].startsWith("Nothing was imported")) << messages.join("\n").toStdString();
            continue;
        }
        ASSERT_FALSE(refused) << messages.join("\n").toStdString();
        EXPECT_EQ(messages.size(), c["namesonly"].toBool() ? 1 : 0) << messages.join("\n").toStdString();
        OpenedTable expected;
        expected.rows = c["rows"].toInt();
        expected.columns = c["columns"].toInt();
        expected.used = c["used"].toInt();
        expected.names = strings(c["names"]);
        expected.rownames = strings(c["rownames"]);
        for (const QJsonValue &row : c["cells"].toArray())
            expected.cells.push_back(strings(row));
        EXPECT_EQ(opened(d), expected);
    }
}

// Where the first field of a line and the first line land for each choice
// of the two radio groups (seen at the fourth field of the second line,
// which lands in a cell that fixgrid leaves alone).
TEST(TextImport, LayoutChoices)
{
    const struct {
        int firstcol, firstrow;
    } cases[] = {{4, 3}, {3, 3}, {2, 3}, {1, 3}, {4, 2}, {3, 2}, {2, 1}, {1, 1}};
    for (const auto &c : cases) {
        TfileData d;
        ASSERT_TRUE(d.importtext("p\tq\nr\ts\tt\tu\nv\tw\tx\ty\tz\n", c.firstcol, c.firstrow, Sep::Tab,
                                 QStringLiteral("f.txt")));
        EXPECT_EQ(cell(d, c.firstcol + 3, c.firstrow + 1), "u") << c.firstcol << "," << c.firstrow;
        EXPECT_EQ(d.MainGrid.rowCount(), std::max(3 + c.firstrow, 4)) << "at least one data row";
        EXPECT_EQ(cell(d, 0, 0), "");
    }
}

// The dialog's first choices come from the file: the separator that splits
// its lines alike, a name row over numbers, a name column of words.
TEST(TextImport, GuessesSeparatorAndLayoutFromTheFile)
{
    const struct {
        const char *text;
        Sep sep;
        int firstcol, firstrow;
    } cases[] = {
        {"site,depth,pH\r\nA,1.5,7\r\nB,2,6.5\r\n", Sep::Comma, 3, 2},
        {"\tlength\twidth\nx1\t1,5\t2\nx2\t3\t?\n", Sep::Tab, 3, 2}, // decimal commas inside TAB fields
        {"1.5,2\n3,4\n", Sep::Comma, 4, 3},                               // numbers only
        {"depth,pH\n1.5,7\n2,6.5\n", Sep::Comma, 4, 2},                  // names over numbers, no name column
        {"length\n1\n2.5\n\n", Sep::Tab, 4, 2},                           // one column with its name
        {"1\n2\n3\n", Sep::Tab, 4, 3},                                    // one column of numbers
        {"a  1  2\nb 3 4\n", Sep::Whitespace, 3, 3},
        {"a,b\nc\n", Sep::Tab, 4, 3},                                      // no separator splits alike
        // Names over a table with row names: one name fewer, or an empty first one (R's write.table, write.csv).
        {"\"a\" \"b\"\n\"1\" 5 6\n\"2\" 7 NA\n", Sep::Whitespace, 3, 2},
        {"\"\",\"a\",\"b\"\n\"1\",5,6\n\"2\",NA,8\n", Sep::Comma, 3, 2},
        {"a,b\nNA,1\n2,3\n", Sep::Comma, 4, 2}, // NA is no word
        // R 4.2.2: write.csv(t(BCI)[1:3, 1:4]), species as rows, the sites named by numbers.
        {"\"\",\"1\",\"2\",\"3\",\"4\"\n\"Abarema.macradenia\",0,0,0,0\n\"Vachellia.melanoceras\",0,0,0,0\n",
         Sep::Comma, 3, 2},
        // R 4.2.2: write.csv(matrix(c(5, 6, 7, 8), 2, dimnames = list(1:2, 1:2))): rows and columns named by
        // numbers, the empty corner quoted as R writes it.
        {"\"\",\"1\",\"2\"\n\"1\",5,7\n\"2\",6,8\n", Sep::Comma, 3, 2},
        // An empty first field beside names: pandas' to_csv() with its index.
        {",depth,pH\n0,1.5,7\n1,2,6.5\n", Sep::Comma, 3, 2},
        // Unquoted beside numbers it is a missing first value (pandas' to_csv(index=False, header=False)
        // of a frame whose first value is NaN; a spreadsheet's export): all data.
        {",2,3\n4,5,6\n", Sep::Comma, 4, 3},
        {"\t1\t2\n3\t4\t5\n6\t7\t8\n", Sep::Tab, 4, 3},
        // A first line of empty fields names nothing: no names above, no row names beside.
        {",,\n1,2,3\n4,5,6\n", Sep::Comma, 4, 3},
        {"\t\t\n1\t2\t3\n4\t5\t6\n", Sep::Tab, 4, 3},
        {"\"\",\"\",\"\"\n1,2,3\n4,5,6\n", Sep::Comma, 4, 3},
        // A separator ending every line below the names is no field: no row names.
        {"a,b\n1,2,\n3,4,\n", Sep::Comma, 4, 2},
        {"a,b,c\n1,2,\n3,4,\n", Sep::Comma, 4, 2},
        {"x,y,\ns1,1,2,\ns2,3,4,\n", Sep::Comma, 3, 2}, // ... nor after the names: one name fewer
        // R 4.2.2: write.csv(data.frame(x = c(1.5, 2, NA), y = c(2, NA, NA),
        // row.names = c("s1", "s2", "s3")), na = "")
        {"\"\",\"x\",\"y\"\n\"s1\",1.5,2\n\"s2\",2,\n\"s3\",,\n", Sep::Comma, 3, 2},
        {"name\ta\tb\nx\t1\t2\ny\t3\t\nz\t\t\n", Sep::Tab, 3, 2},
        {"a\tb\tc\n", Sep::Tab, 4, 2},       // a line of names alone: no data to hold row names
        {"", Sep::Tab, 4, 3},
    };
    for (const auto &c : cases) {
        const TfileData::ImportLayout guess = TfileData::guessImportLayout(c.text);
        EXPECT_EQ(guess.sep, c.sep) << c.text;
        EXPECT_EQ(guess.firstcol, c.firstcol) << c.text;
        EXPECT_EQ(guess.firstrow, c.firstrow) << c.text;
    }
}

// What an empty first field was taken for is said in the dialog, and the
// import reads the choices it made: the missing first value of a table
// without names.
TEST(TextImport, SaysWhatAnEmptyFirstFieldWasTakenFor)
{
    const QString missing = QStringLiteral(
        "The first line begins with an empty field beside numbers: it was taken for a missing value of the first "
        "row of data. If the first line and column are names, choose \"Names, data\" for both.");
    const QString names = QStringLiteral("The first line begins with an empty field beside names, as R writes a "
                                         "table: the first line was taken for the column names and the first "
                                         "column for the row names.");
    EXPECT_EQ(TfileData::guessImportLayout("\"\",\"1\",\"2\"\n\"1\",5,7\n").notice, names);
    EXPECT_EQ(TfileData::guessImportLayout("a,b\n1,2\n").notice, QString());

    filetest::Folder folder;
    TfileData d;
    d.readtextfile(folder.write(QStringLiteral("gap.txt"), "\t1\t2\n3\t4\t5\n6\t7\t8\n"));
    TimportfileForm *dialog = filetest::importDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_FALSE(dialog->guessLabel->isHidden());
    EXPECT_EQ(dialog->guessLabel->text(), missing);
    dialog->okButtonClick();
    filetest::closeImportDialog();
    EXPECT_EQ(rowFields(d, 3), (Fields{"1", "", "1", "2"}));
    EXPECT_EQ(rowFields(d, 5), (Fields{"3", "6", "7", "8"}));
}

// A separator under which the file falls apart wrongly is pointed out in
// the dialog: lines alike in semicolons (R's write.csv2), or one field a
// line where another separator splits them. A stray semicolon is no sign.
TEST(TextImport, NoticeOfASeparatorThatSeemsWrong)
{
    const QString semicolons = QStringLiteral("Every line holds 2 semicolons: the file seems to be separated by "
                                              "semicolons, which this dialog does not split at. Replace them by tabs, "
                                              "or save the file with tabs or commas, before importing it.");
    const struct {
        QByteArray text;
        Sep sep;
        QString notice;
    } cases[] = {
        {"x;y;z\n1;2;3\n", Sep::Tab, semicolons},
        {"x;y;z\n1,5;2;3\n", Sep::Comma, semicolons},
        {"Homo sapiens\nPan troglodytes\n", Sep::Tab,
         QStringLiteral("With the separator Tab every line is one field; Whitespace would split the lines.")},
        {"name,note\na,x;y\nb,z\n", Sep::Comma, QString()},
        {"1\n2\n3\n", Sep::Tab, QString()},
        {"a\tb\n1\t2\n", Sep::Tab, QString()},
        {"", Sep::Tab, QString()},
    };
    for (const auto &c : cases)
        EXPECT_EQ(TfileData::separatorNotice(c.text, c.sep), c.notice) << c.text.toStdString();

    // R 4.2.2: write.csv2(data.frame(depth = c(1.5, 2.25), taxon = c("a b", "c")))
    filetest::Folder folder;
    const QString path = folder.write(QStringLiteral("r.csv"), filetest::fixture("rsemicolon.csv"));
    TfileData d;
    d.readtextfile(path);
    TimportfileForm *dialog = filetest::importDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_FALSE(dialog->separatorLabel->isHidden());
    EXPECT_EQ(dialog->separatorLabel->text(), semicolons);
    filetest::closeImportDialog();
}

// An import that leaves no data cell is refused with a message and the
// table stays as it was.
TEST(TextImport, NoDataCellLeavesTheTable)
{
    TfileData d;
    d.MainGrid.setCell(4, 3, QStringLiteral("5"));
    d.PathName = QStringLiteral("kept.dat");
    d.dirtyflag = true;
    for (const char *text : {"a,1\nb,2\n", "", "\n\n"}) {
        testsupport::modal().clear();
        EXPECT_FALSE(d.importtext(text, 3, 2, Sep::Tab, QStringLiteral("f.csv"))) << text;
        EXPECT_EQ(testsupport::modal().messages().size(), 1) << text;
        EXPECT_TRUE(testsupport::modal().messages().value(0).startsWith("Nothing was imported")) << text;
    }
    testsupport::modal().clear();
    EXPECT_EQ(cell(d, 4, 3), "5");
    EXPECT_EQ(d.PathName, QStringLiteral("kept.dat"));
    EXPECT_TRUE(d.dirtyflag);
}

// A file of one line of names (a header with no data under it yet) keeps
// them as the column names of an empty table, and says so.
TEST(TextImport, NamesAloneMakeAnEmptyTable)
{
    filetest::Folder folder;
    TfileData d;
    d.readtextfile(folder.write(QStringLiteral("header.txt"), "a\tb\tc\n"));
    TimportfileForm *dialog = filetest::importDialog();
    ASSERT_NE(dialog, nullptr);
    dialog->okButtonClick();
    filetest::closeImportDialog();
    EXPECT_EQ(testsupport::modal().messages(),
              QStringList{"The file holds names and no data under them: the names were imported over an empty table"});
    EXPECT_EQ((std::vector<std::string>{cell(d, 4, 2), cell(d, 5, 2), cell(d, 6, 2), cell(d, 4, 3)}),
              (std::vector<std::string>{"a", "b", "c", ""}));
    EXPECT_EQ(d.caption(), QStringLiteral("header.txt"));
}

// Files as R writes them, against the cells R wrote: quoted names with
// separators, doubled quotes and line breaks inside (write.csv), names over
// row names with one field fewer (write.table), NA for missing values.
TEST(TextImport, FilesWrittenByR)
{
    // R 4.2.2: write.csv(data.frame(name = c("setosa", "versi, color",
    // "say \"hi\"", "two\nlines"), length = c(5.1, NA, 6.3, 4.9),
    // label = c("a", NA, "c", "d")))
    const QByteArray csv = filetest::fixture("rquoted.csv");
    ASSERT_FALSE(csv.isEmpty());
    const TfileData::ImportLayout guess = TfileData::guessImportLayout(csv);
    EXPECT_EQ(guess.sep, Sep::Comma);
    EXPECT_EQ(guess.firstcol, 3);
    EXPECT_EQ(guess.firstrow, 2);
    EXPECT_EQ(TfileData::countMissingNA(csv, 3, 2, Sep::Comma), 1);
    TfileData d;
    ASSERT_TRUE(d.importtext(csv, 3, 2, Sep::Comma, QStringLiteral("rquoted.csv")));
    EXPECT_EQ(d.MainGrid.rowCount(), 7);
    EXPECT_EQ(firstFields(rowFields(d, 2, 4), 4), (Fields{"name", "length", "label", "4"}));
    EXPECT_EQ(rowFields(d, 3), (Fields{"1", "setosa", "5.1", "a"}));
    EXPECT_EQ(rowFields(d, 4), (Fields{"2", "versi, color", "?", "NA"})) << "a column of words keeps its NA";
    EXPECT_EQ(rowFields(d, 5), (Fields{"3", "say \"hi\"", "6.3", "c"}));
    EXPECT_EQ(rowFields(d, 6), (Fields{"4", "two\nlines", "4.9", "d"}));

    // R 4.2.2: write.table(airquality[1:6, 1:4])
    const QByteArray table = filetest::fixture("rrownames.txt");
    const TfileData::ImportLayout tableGuess = TfileData::guessImportLayout(table);
    EXPECT_EQ(tableGuess.sep, Sep::Whitespace);
    EXPECT_EQ(tableGuess.firstcol, 3);
    EXPECT_EQ(tableGuess.firstrow, 2);
    EXPECT_EQ(TfileData::countMissingNA(table, 3, 2, Sep::Whitespace), 3);
    ASSERT_TRUE(d.importtext(table, 3, 2, Sep::Whitespace, QStringLiteral("rrownames.txt")));
    EXPECT_EQ(firstFields(rowFields(d, 2, 4), 5), (Fields{"Ozone", "Solar.R", "Wind", "Temp", "5"}))
        << "the names stand over their columns";
    EXPECT_EQ(rowFields(d, 3), (Fields{"1", "41", "190", "7.4", "67"}));
    EXPECT_EQ(rowFields(d, 7), (Fields{"5", "?", "?", "14.3", "56"}));
    EXPECT_EQ(rowFields(d, 8), (Fields{"6", "28", "?", "14.9", "66"}));
    // Read as "Only data cells", the row names are a column of their own.
    ASSERT_TRUE(d.importtext(table, 4, 2, Sep::Whitespace, QStringLiteral("rrownames.txt")));
    EXPECT_EQ(firstFields(rowFields(d, 2, 4), 6), (Fields{"1", "Ozone", "Solar.R", "Wind", "Temp", "6"}));
}

TEST(TextImport, OnlyDataNamesRowsAndColumnsByNumber)
{
    QByteArray text;
    for (int k = 1; k <= 200; ++k)
        text += QByteArray::number(k) + "\t" + QByteArray::number(2 * k) + "\n";
    TfileData d;
    d.MainGrid.setCell(1, 2, QStringLiteral("old"));
    ASSERT_TRUE(d.importtext(text, 4, 3, Sep::Tab, QStringLiteral("/tmp/many.txt")));
    EXPECT_EQ(d.MainGrid.rowCount(), 203);
    EXPECT_EQ(cell(d, 3, 3), "1");
    EXPECT_EQ(cell(d, 3, 202), "200");
    EXPECT_EQ(cell(d, 1, 202), "Black");
    EXPECT_EQ(cell(d, 2, 202), "Dot");
    EXPECT_EQ(cell(d, 4, 2), "1");
    EXPECT_EQ(cell(d, 5, 2), "2");
    EXPECT_EQ(cell(d, 29, 2), "26");
    EXPECT_EQ(cell(d, 5, 202), "400");
    EXPECT_EQ(cell(d, 1, 2), "") << "the table was reset";
    EXPECT_EQ(d.PathName, QStringLiteral("/tmp/many.txt"));
    EXPECT_EQ(d.caption(), QStringLiteral("many.txt"));
    EXPECT_FALSE(d.dirtyflag);
    EXPECT_TRUE(d.doundo);
    EXPECT_FALSE(d.nativeformat);
}

// A text of several hundred kilobytes is read in blocks on the cores: every
// cell lands where one reading from the top puts it, across the blocks'
// seams. Names over a table with row names (one name fewer), CRLF line
// ends, blank-separated fields, an empty line, NA in a column of numbers
// (read as missing) and in a column of words (kept).
TEST(TextImport, LargeTextReadInBlocksAsAWhole)
{
    constexpr int records = 40000;
    QByteArray text = "value word\r\n";
    std::vector<Fields> expected;
    int naNumbers = 0;
    for (int k = 1; k <= records; ++k) {
        Fields f{"r" + std::to_string(k), k % 7 == 0 ? "NA" : std::to_string(k) + ".5",
                 k == 33333 ? "NA" : "w" + std::to_string(k % 13)};
        naNumbers += k % 7 == 0;
        if (k == 20000) { // its row keeps the row number the import writes first
            text += "\r\n";
            expected.push_back({std::to_string(k)});
            continue;
        }
        text += QByteArray::fromStdString(f[0] + "  " + f[1] + " " + f[2] + "\r\n");
        if (f[1] == "NA")
            f[1] = "?";
        expected.push_back(f);
    }
    ASSERT_GT(text.size(), 600000);
    EXPECT_EQ(TfileData::countMissingNA(text, 3, 2, Sep::Whitespace), naNumbers);
    TfileData d;
    ASSERT_TRUE(d.importtext(text, 3, 2, Sep::Whitespace, QStringLiteral("large.txt")));
    EXPECT_EQ(d.MainGrid.rowCount(), records + 3);
    EXPECT_EQ(firstFields(rowFields(d, 2, 4), 3), (Fields{"value", "word", "3"}));
    for (int k = 1; k <= records; ++k)
        ASSERT_EQ(rowFields(d, k + 2), expected[k - 1]) << "record " << k;
}

// A ragged text of many blocks: each record's fields land in its own row
// however wide the records around it are, the widest one last, and the name
// row one field short over them (R's way).
TEST(TextImport, RaggedRecordsFilledAcrossBlocks)
{
    constexpr int records = 60000, widest = 30;
    const auto width = [](int k) { return k == records ? widest : k % 997 == 0 ? 20 : k % 5 == 0 ? 1 : 3; };
    QByteArray text;
    for (int f = 1; f < widest; ++f)
        text += (f > 1 ? "\t" : "") + QByteArray("n") + QByteArray::number(f);
    text += "\n";
    for (int k = 1; k <= records; ++k) {
        for (int f = 0; f < width(k); ++f)
            text += (f ? "\t" : "") + QByteArray::number(k * 100 + f);
        text += "\n";
    }
    ASSERT_GT(text.size(), 600000);
    TfileData d;
    ASSERT_TRUE(d.importtext(text, 3, 2, Sep::Tab, QStringLiteral("ragged.txt")));
    EXPECT_EQ(d.MainGrid.colCount(), 3 + widest);
    EXPECT_EQ(cell(d, 4, 2), "n1");
    EXPECT_EQ(cell(d, 3 + widest - 1, 2), "n29");
    for (int k = 1; k <= records; ++k) {
        Fields expected;
        for (int f = 0; f < width(k); ++f)
            expected.push_back(std::to_string(k * 100 + f));
        ASSERT_EQ(rowFields(d, k + 2), expected) << "record " << k;
        ASSERT_EQ(cell(d, 1, k + 2) + cell(d, 2, k + 2), "BlackDot") << "record " << k;
    }
}

// Rows that name themselves and hold no values where the import's blocks of
// lines meet, and at the end of the text, in blocks of their own: those
// above the last values stay empty, those below it read as rows of missing
// values ("?") however the blocks fall; a blank line and a line of
// separators alone among them stay empty rows, named by number.
TEST(TextImport, RowsNamedAloneAcrossBlocks)
{
    constexpr int DataLines = 36000, Tail = 14000;
    std::vector<QByteArray> lines{"name,a,b,c"};
    for (int k = 1; k <= DataLines; ++k)
        lines.push_back("r" + QByteArray::number(k) + "," + QByteArray::number(k % 97) + ".5," +
                        QByteArray::number(k % 13 - 6) + ",w" + QByteArray::number(k % 7));
    const auto nameAlone = [](int k, qsizetype length) {
        const QByteArray name = "n" + QByteArray::number(k);
        return name + QByteArray(std::max<qsizetype>(0, length - name.size() - 3), 'x') + ",,,";
    };
    for (int k = DataLines + 1; k <= DataLines + Tail; ++k)
        lines.push_back(k == DataLines + 100 ? QByteArray() : k == DataLines + 200 ? QByteArray(",,,") : nameAlone(k, 12));
    const auto joined = [&lines] {
        QByteArray text;
        for (const QByteArray &line : lines)
            text += line + "\n";
        text.chop(1); // no line break after the last line
        return text;
    };
    QByteArray text = joined();
    // The lines on both sides of each seam above the last values name their
    // rows alone, at their lengths: the seams stay where they are.
    const std::vector<size_t> starts = TfileData::importBlockStarts(text);
    ASSERT_GE(starts.size(), 4u);
    std::vector<int> seamLines; // the line each block begins with
    for (size_t b = 1; b < starts.size(); ++b)
        seamLines.push_back(static_cast<int>(std::count(text.begin(), text.begin() + qsizetype(starts[b]), '\n')));
    ASSERT_GT(seamLines.back(), DataLines + 1) << "the last block holds no values";
    std::set<int> emptyAbove;
    for (const int line : seamLines)
        for (const int k : {line - 1, line})
            if (k <= DataLines) {
                lines[size_t(k)] = nameAlone(k, lines[size_t(k)].size());
                emptyAbove.insert(k);
            }
    ASSERT_GE(emptyAbove.size(), 4u);
    lines[DataLines] = nameAlone(DataLines, lines[DataLines].size()); // the last line with values is one line higher
    text = joined();
    ASSERT_EQ(TfileData::importBlockStarts(text), starts);

    for (const Sep sep : {Sep::Comma, Sep::Tab}) {
        SCOPED_TRACE(sep == Sep::Tab ? "Tab" : "Comma");
        if (sep == Sep::Tab)
            text.replace(',', '\t');
        TfileData d;
        ASSERT_TRUE(d.importtext(text, 3, 2, sep, QStringLiteral("named.txt")));
        ASSERT_EQ(d.MainGrid.rowCount(), DataLines + Tail + 3);
        int maxrow = 0, maxcol = 0;
        d.boundgrid(maxrow, maxcol);
        EXPECT_EQ(maxrow, DataLines + Tail + 2) << "the last row, named alone, is part of the table";
        EXPECT_EQ(maxcol, 6);
        for (int k = 1; k <= DataLines + Tail; ++k) {
            Fields expected;
            if (k >= DataLines && k != DataLines + 100 && k != DataLines + 200)
                expected = {nameAlone(k, k == DataLines ? lines[size_t(k)].size() : 12).chopped(3).toStdString(), "?",
                            "?", "?"};
            else if (k > DataLines)
                expected = {std::to_string(k)};
            else if (emptyAbove.count(k) > 0)
                expected = {nameAlone(k, lines[size_t(k)].size()).chopped(3).toStdString()};
            else
                expected = {"r" + std::to_string(k), std::to_string(k % 97) + ".5", std::to_string(k % 13 - 6),
                            "w" + std::to_string(k % 7)};
            expected.resize(4);
            ASSERT_EQ((Fields{cell(d, 3, k + 2), cell(d, 4, k + 2), cell(d, 5, k + 2), cell(d, 6, k + 2)}), expected)
                << "line " << k;
            ASSERT_TRUE(d.MainGrid.isEmpty(7, k + 2)) << "line " << k;
        }
    }
}

TEST(TextImport, LongLineWidensTheTable)
{
    QByteArray line = "name";
    for (int k = 1; k <= 40; ++k)
        line += "\t" + QByteArray::number(k);
    TfileData d;
    ASSERT_TRUE(d.importtext(line + "\n", 3, 3, Sep::Tab, QStringLiteral("f.txt")));
    EXPECT_EQ(d.MainGrid.colCount(), 44);
    EXPECT_EQ(cell(d, 43, 3), "40");
    EXPECT_EQ(cell(d, 43, 1), "-");
    EXPECT_EQ(cell(d, 43, 2), "40");
}

// The dialog as the user drives it: opened by openfile on a file no reader
// claims, Import with the choices made.
TEST(TextImport, DialogImportsWithItsChoices)
{
    filetest::Folder folder;
    const QString path = folder.write(QStringLiteral("data.csv"), "\xEF\xBB\xBFsite,depth\r\nA,1.5\r\nB,2\r\n");
    TfileData d;
    d.openfile(path);
    TimportfileForm *dialog = filetest::importDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Import text file"));
    auto radio = [dialog](const char *name) { return dialog->findChild<QRadioButton *>(QLatin1String(name)); };
    EXPECT_TRUE(radio("commaRadio")->isChecked());
    EXPECT_TRUE(radio("rownameRadio")->isChecked());
    EXPECT_TRUE(radio("columnnameRadio")->isChecked());

    // Choices that give no data: a message, and the dialog stays for others.
    radio("tabRadio")->setChecked(true);
    dialog->findChild<QPushButton *>(QStringLiteral("okButton"))->click();
    EXPECT_EQ(testsupport::modal().messages().size(), 1);
    testsupport::modal().clear();
    ASSERT_EQ(filetest::importDialog(), dialog);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(d.caption(), QStringLiteral("Untitled"));

    radio("commaRadio")->setChecked(true);
    radio("norowRadio")->setChecked(true);
    dialog->findChild<QPushButton *>(QStringLiteral("okButton"))->click();
    filetest::closeImportDialog();
    EXPECT_EQ(filetest::importDialog(), nullptr);
    EXPECT_EQ(cell(d, 4, 2), "site");
    EXPECT_EQ(cell(d, 5, 2), "depth");
    EXPECT_EQ(cell(d, 4, 3), "A");
    EXPECT_EQ(cell(d, 5, 4), "2");
    EXPECT_EQ(d.caption(), QStringLiteral("data.csv"));
    EXPECT_TRUE(testsupport::modal().messages().isEmpty());
}

TEST(TextExport, DataAreaAlignedAsUtf16)
{
    filetest::Folder folder;
    TfileData d;
    d.MainGrid.setColCount(6);
    d.MainGrid.setRowCount(5);
    d.MainGrid.setCell(3, 3, QStringLiteral("not exported"));
    d.MainGrid.setCell(4, 3, QStringLiteral("1"));
    d.MainGrid.setCell(5, 3, QStringLiteral("ü"));
    d.MainGrid.setCell(4, 4, QStringLiteral("123"));
    const QString path = folder.path(QStringLiteral("out.txt"));
    ASSERT_EQ(d.writeText(path), 0);
    const QByteArray bytes = filetest::readBytes(path);
    ASSERT_TRUE(bytes.startsWith("\xFF\xFE"));
    const QString text = QStringDecoder(QStringDecoder::Utf16LE)(bytes.mid(2));
    EXPECT_EQ(text, QStringLiteral("1   ü\r\n123\r\n"));
}

TEST(TextExport, RichTextTableOfNamesAndData)
{
    filetest::Folder folder;
    TfileData d;
    d.MainGrid.setColCount(6);
    d.MainGrid.setRowCount(4);
    d.MainGrid.setCell(4, 2, QStringLiteral("len{th}"));
    d.MainGrid.setCell(5, 3, QStringLiteral("é\\"));
    const QString path = folder.path(QStringLiteral("out.rtf"));
    ASSERT_EQ(d.writeRTF(path), 0);
    const QByteArray rtf = filetest::readBytes(path);
    EXPECT_TRUE(rtf.startsWith("{\\rtf1"));
    EXPECT_TRUE(rtf.contains("len\\{th\\}\\cell"));
    EXPECT_TRUE(rtf.contains("\\u233?\\\\\\cell"));
    EXPECT_EQ(rtf.count("\\row"), 2);
    EXPECT_EQ(rtf.count("\\cellx"), 2 * 3);
    EXPECT_TRUE(rtf.trimmed().endsWith("}"));
}

} // namespace textexchange_test
