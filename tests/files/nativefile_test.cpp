/*
 * Checks the tab-separated table format from both ends: the exact bytes writeVurn puts out, and
 * what the reader makes of regular, odd and cut-off input. The reader tests pass bytes through
 * load into a reset table, while the round trip goes through openfile and the encoding test
 * through isvurnfile and readvurnfile. Chart and panel lines pass through the installed chart-line
 * keeper, so a test that uses them installs a fresh one first. Cells are addressed column first,
 * then row: data start at column 4, row 3, after colour, symbol and row name and below the type
 * and name rows.
 */
#include "filetestutil.h"

#include "platform/numberformat.h"
#include "testsupport.h"

#include <QImage>

namespace nativefile_test {

using filetest::cell;

namespace {

QStringList messages() { return testsupport::modal().messages(); }

// Loads a native file's bytes the way openfile does: into a reset table.
void load(TfileData &d, const QByteArray &bytes)
{
    // An empty field leaves the cell as it was, so without this reset, text from an earlier load
    // into the same table could show through.
    d.initializeGrid();
    // A failing ASSERT returns from load alone; the calling test goes on and checks a table that
    // was not filled.
    ASSERT_EQ(d.readvurndata(bytes), 0);
}

} // namespace

// The byte layout of a small file, line by line: the table rows with a TAB
// after every cell and ":" first, then the tagged lines in their order.
TEST(NativeFile, SmallTableIsWrittenByteForByte)
{
    filetest::Folder folder;
    filetest::ScopedChartLines chart;
    TfileData d;
    d.MainGrid.setCell(4, 3, QStringLiteral("1.5"));
    d.MainGrid.setCell(5, 3, QStringLiteral("x y"));
    d.MainGrid.setCell(4, 4, QStringLiteral("2"));
    d.MainGrid.setCell(5, 1, QStringLiteral("Group"));
    d.MainGrid.setColWidth(5, 120);
    d.setDecimalsShown(2);
    d.landmarkpolygons = {{1, 2, 3}, {4}};
    // The chart line has to come before the panel line: a panel line without a chart line is
    // ignored.
    chart.kept.readChartLine(d, QStringLiteral("<stratchart 400 0 100 0 \"Arial\" 9 5 >"));
    chart.kept.readPanelLine(d, QStringLiteral("<stratpanel 200 \"A b\" 0 1 1 0 -1 0 0  >"));
    const QString path = folder.path(QStringLiteral("small.dat"));
    ASSERT_EQ(d.writeVurn(path), 0);
    // Column 5 is the last used column, so every table row stops there. Column 4 was given no
    // type, name or width and shows the defaults "-", "A" and 80; column 5 shows the Group and 120
    // set above. The width list starts at column 4, not at column 1.
    const QByteArray expected = ":\t\t\t-\tGroup\t\r\n"
                                "\t\t\tA\tB\t\r\n"
                                "Black\tDot\t1\t1.5\tx y\t\r\n"
                                "Black\tDot\t2\t2\t\t\r\n"
                                "<decimals>2\r\n"
                                "<stratchart 400 0 100 0 \"Arial\" 9 5 >\r\n"
                                "<stratpanel 200 \"A b\" 0 1 1 0 -1 0 0  >\r\n"
                                "<polygon 1 2 3 >\r\n"
                                "<polygon 4 >\r\n"
                                "<colwidths 80 120 >\r\n";
    EXPECT_EQ(filetest::readBytes(path), expected);
}

// The written area runs from the corner to the last used row and column. Default colours, symbols
// and row numbers do not count as use, so an untouched table gives an empty file, while one text
// in column 6, row 10 gives ten lines of six cells.
TEST(NativeFile, BoundsOfTheWrittenTable)
{
    filetest::Folder folder;
    TfileData d;
    const QString path = folder.path(QStringLiteral("empty.dat"));
    ASSERT_EQ(d.writeVurn(path), 0);
    EXPECT_EQ(filetest::readBytes(path), QByteArray()) << "an empty table writes no lines";

    d.MainGrid.setCell(6, 10, QStringLiteral("7"));
    ASSERT_EQ(d.writeVurn(path), 0);
    const QList<QByteArray> lines = filetest::readBytes(path).split('\n');
    ASSERT_EQ(lines.size(), 11); // ten lines and the empty rest after the last line end
    for (int k = 0; k < 10; ++k)
        EXPECT_EQ(lines[k].count('\t'), 6) << "line " << k + 1;
    // Grid row 10 is data row 8, as two heading rows come first. Its colour, symbol and number are
    // defaults, written because the row lies inside the used area.
    EXPECT_TRUE(lines[9].startsWith("Black\tDot\t8\t\t\t7\t"));
}

// Every cell text without TAB or line breaks survives a save and a reload,
// and so do the view settings that belong to the table.
TEST(NativeFile, RoundTripKeepsCellsAndSettings)
{
    filetest::Folder folder;
    filetest::ScopedChartLines chart;
    QImage picture(4, 3, QImage::Format_ARGB32);
    picture.fill(Qt::red);
    const QString picturePath = folder.path(QStringLiteral("pic one.png"));
    ASSERT_TRUE(picture.save(picturePath));

    TfileData d;
    // Several of these texts collide with the reader's own rules: a bare "." reads as empty and a
    // quoted field loses its quotes. They come back unchanged only if the writer protects them, so
    // a change to how the reader cleans fields needs its counterpart in the writer.
    const char *texts[] = {".",        ".5",    ".x",          "\"a\"\"b\"", "\"",       "\"abc",   "abc\"",
                           " blank ", "ä€日本", "<not a tag", "1,5",        "a \"q\" b", "=SUM(A1)", ":"};
    int k = 0;
    for (const char *t : texts) {
        // Fills columns 4 to 8 from row 3 on: the last text, k = 13, lands in column 4 + 3 = 7,
        // row 3 + 2 = 5.
        d.MainGrid.setCell(4 + k % 5, 3 + k / 5, QString::fromUtf8(t));
        ++k;
    }
    // This cell opens its line in the file, so its "<" stands just where a tagged line would
    // start; the line must still be read as a table row.
    d.MainGrid.setCell(1, 2, QStringLiteral("<weird first cell"));
    d.MainGrid.setCell(1, 4, QStringLiteral("Red"));
    d.MainGrid.setCell(2, 4, QStringLiteral("Image 2"));
    d.MainGrid.setCell(3, 5, QStringLiteral("row name"));
    d.MainGrid.setCell(6, 1, QStringLiteral("String"));
    d.MainGrid.setCell(7, 1, QStringLiteral("Group"));
    d.MainGrid.setCell(4, 2, QStringLiteral("first column"));
    d.MainGrid.setColWidth(6, 33);
    d.setDecimalsShown(0);
    d.symbitmapnames[2] = picturePath;
    d.landmarkpolygons = {{3, 1, 2}};
    chart.kept.readChartLine(d, QStringLiteral("<stratchart 400 1,5 100 -1 \"Times New Roman\" 9 5 >"));
    chart.kept.readPanelLine(d, QStringLiteral("<stratpanel 200 \"\" 0 1 1 8 0 -1 0  >"));
    const QString path = folder.path(QStringLiteral("round.dat"));
    ASSERT_EQ(d.writeVurn(path), 0);
    // Taken while the first keeper is installed. The fresh one below knows nothing of these lines,
    // so the later comparison shows that they came back from the file.
    const QStringList written = chartFileLines().lines(d);

    filetest::ScopedChartLines freshChart;
    TfileData e;
    e.openfile(path);
    int maxrow = 0, maxcol = 0;
    d.boundgrid(maxrow, maxcol);
    for (int r = 1; r <= maxrow; ++r)
        for (int c = 1; c <= maxcol; ++c) {
            // These corner cells are not plain content: the first holds the ":" mark after
            // reading, and the third field of row 1 is ignored by the reader.
            if (r == 1 && c <= 3)
                continue;
            EXPECT_EQ(cell(e, c, r), cell(d, c, r)) << "cell " << c << "," << r;
        }
    EXPECT_EQ(e.MainGrid.colWidth(6), 33);
    EXPECT_EQ(e.MainGrid.colWidth(5), 80);
    EXPECT_EQ(e.decimalsShown(), 0);
    EXPECT_EQ(e.symbitmapnames[2], picturePath);
    // The file holds the path of the picture, so the size of 4 by 3 shows that the picture itself
    // was loaded again.
    EXPECT_EQ(e.symbitmaps[2].size(), QSize(4, 3));
    EXPECT_EQ(e.landmarkpolygons, (std::vector<std::vector<int>>{{3, 1, 2}}));
    EXPECT_EQ(chartFileLines().lines(e), written);
    EXPECT_TRUE(messages().isEmpty());
}

// The reader's own rules: the grid's size, empty fields keeping the reset
// table's defaults, the cleaning of fields and the tagged lines.
TEST(NativeFile, ReaderFillsTheResetTable)
{
    filetest::ScopedChartLines chart;
    TfileData d;
    d.landmarkpolygons = {{9}};
    // Widths go by position: the "x" uses up the place of column 5, and 110 still reaches column
    // 6. The tagged lines stand between table rows and take no row themselves, so the "Red" line,
    // which also lacks a line end, becomes row 5.
    load(d, ":\tz\tkept?\tOrdinal\tbogus\t\r\n"
            "\t\t\tlen\t\t\r\n"
            "\t\t\t\"a\"\"b\"tail\t\"open\t\r\n"
            "Blue\tStar\tthird\t.\t.7\t\r\n"
            "\r\n"
            "<stratpanel 1 >\r\n"
            "<unknown tag>\r\n"
            "<decimals>0\r\n"
            "<colwidths 90 x 110 >\r\n"
            "<image 9>nowhere.png\r\n"
            "<image 4>/no/such/picture.png\r\n"
            "Red\tbad symbol");
    const GridModel &g = d.MainGrid;
    // A short file still gives a table of 40 rows and 30 columns. The counts include index 0, so
    // the last row is 39, whose default name is checked below as 39 - 2 = 37.
    EXPECT_EQ(g.rowCount(), 40);
    EXPECT_EQ(g.colCount(), 30);
    EXPECT_EQ(cell(d, 1, 1), ":");
    EXPECT_EQ(cell(d, 2, 1), "z");
    EXPECT_EQ(cell(d, 3, 1), "") << "row 1, column 3 keeps its content";
    EXPECT_EQ(cell(d, 4, 1), "Ordinal");
    EXPECT_EQ(cell(d, 5, 1), "-") << "fixgrid repairs a bad type";
    EXPECT_EQ(cell(d, 4, 2), "len");
    EXPECT_EQ(cell(d, 5, 2), "B") << "an empty name keeps the column letter";
    EXPECT_EQ(cell(d, 1, 3), "Black");
    EXPECT_EQ(cell(d, 2, 3), "Dot");
    EXPECT_EQ(cell(d, 3, 3), "1");
    EXPECT_EQ(cell(d, 4, 3), "a\"b");
    EXPECT_EQ(cell(d, 5, 3), "\"open");
    EXPECT_EQ(cell(d, 1, 4), "Blue");
    EXPECT_EQ(cell(d, 2, 4), "Star");
    EXPECT_EQ(cell(d, 3, 4), "third");
    EXPECT_EQ(cell(d, 4, 4), "");
    EXPECT_EQ(cell(d, 5, 4), ".7");
    EXPECT_EQ(cell(d, 1, 5), "Red") << "the empty line is skipped, the last line read";
    EXPECT_EQ(cell(d, 2, 5), "Dot") << "a bad symbol becomes Dot";
    EXPECT_EQ(cell(d, 3, 39), "37");
    EXPECT_EQ(d.decimalsShown(), 0);
    EXPECT_EQ(g.colWidth(4), 90);
    EXPECT_EQ(g.colWidth(5), 80) << "a malformed width is skipped";
    EXPECT_EQ(g.colWidth(6), 110);
    EXPECT_TRUE(d.symbitmapnames[4].isEmpty());
    EXPECT_TRUE(d.landmarkpolygons.empty()) << "no polygon line: the polygons of the table before are gone";
    EXPECT_TRUE(chartFileLines().lines(d).isEmpty()) << "a panel line without a chart line is ignored";
}

// A row whose last cell is empty, written with its TAB or cut after the
// one before, reads that cell as empty: the value before it keeps no TAB.
TEST(NativeFile, AnEmptyLastCellReadsEmpty)
{
    for (const char *row : {"Black\tDot\t1\t3\t\t\r\n", "Black\tDot\t1\t3\t\r\n", "Black\tDot\t1\t3\r\n"}) {
        TfileData d;
        // The second data row has a value in column 5, so the check also shows that the short row
        // before it shifted nothing.
        load(d, QByteArray(":\t\t\t-\t-\t\r\n\t\t\ta\tb\t\r\n") + row + "Black\tDot\t2\t4\t5\t\r\n");
        EXPECT_EQ((std::vector<std::string>{cell(d, 4, 3), cell(d, 5, 3), cell(d, 5, 4)}),
                  (std::vector<std::string>{"3", "", "5"}))
            << row;
    }
}

// The counts are one more than the last index used. One heading line and 49 data lines fill rows 1
// to 50, giving 51; ":" and 40 types fill columns 1 to 41, giving 42. The heading line counts even
// though no name line follows it.
TEST(NativeFile, GridSizeFollowsTheDataLines)
{
    TfileData d;
    QByteArray bytes = ":\t\r\n";
    for (int k = 0; k < 49; ++k)
        bytes += "Black\tDot\tn\t1\t\r\n";
    load(d, bytes);
    EXPECT_EQ(d.MainGrid.rowCount(), 51);

    QByteArray wide = ":";
    for (int k = 0; k < 40; ++k)
        wide += "\t-";
    load(d, wide + "\t\r\n");
    EXPECT_EQ(d.MainGrid.colCount(), 42);
    EXPECT_EQ(cell(d, 40, 1), "-");
    EXPECT_EQ(cell(d, 41, 1), "-") << "new columns typed by fixgrid";
}

// A file of about a megabyte is read in pieces side by side: every data
// row lands in its row whatever the line ends (CR LF, LF, CR taking turns),
// blank lines take no row, and a tagged line between the rows still acts.
TEST(NativeFile, ALargeFileKeepsEveryRowInPlace)
{
    constexpr int Rows = 20000;
    const char *const ends[] = {"\r\n", "\n", "\r"};
    QByteArray bytes = ":\t\t\tA\tB\tC\tD\tE\t\r\n\t\t\ta\tb\tc\td\te\t\r\n";
    for (int k = 1; k <= Rows; ++k) {
        bytes += QStringLiteral("Black\tDot\t%1").arg(k).toUtf8();
        for (int c = 1; c <= 5; ++c)
            bytes += QStringLiteral("\t%1.%2").arg(k).arg(c * 1111).toUtf8();
        if (k == Rows)
            break; // the last line without its end
        // Row 1 ends in LF, row 2 in CR, row 3 in CR LF, and so on. The blank lines added below
        // meet all three: after row 2000 the bytes are CR CR LF, which must count as one line end
        // and one blank line, not as a shifted row.
        bytes += ends[k % 3];
        if (k % 1000 == 0)
            bytes += "\r\n";
        if (k == Rows / 2)
            bytes += "<colwidths 90 91 >\r\n";
    }
    TfileData d;
    load(d, bytes);
    ASSERT_GT(bytes.size(), 800000);
    EXPECT_EQ(d.MainGrid.rowCount(), Rows + 3);
    // Mismatches are counted rather than expected one by one, so a shifted row gives a single
    // failure instead of up to 100000.
    int wrong = 0;
    for (int k = 1; k <= Rows; ++k)
        for (int c = 1; c <= 5; ++c)
            wrong += cell(d, 3 + c, k + 2) != QStringLiteral("%1.%2").arg(k).arg(c * 1111).toStdString();
    EXPECT_EQ(wrong, 0);
    EXPECT_EQ(cell(d, 3, Rows + 2), std::to_string(Rows));
    EXPECT_EQ(d.MainGrid.colWidth(5), 91);
}

// Written as UTF-8; read as marked, as UTF-8 when valid, else Windows-1252.
TEST(NativeFile, Encodings)
{
    filetest::Folder folder;
    TfileData d;
    d.MainGrid.setCell(4, 3, QStringLiteral("Zürich €"));
    const QString path = folder.path(QStringLiteral("enc.dat"));
    ASSERT_EQ(d.writeVurn(path), 0);
    EXPECT_TRUE(filetest::readBytes(path).contains("Z\xC3\xBCrich \xE2\x82\xAC"));

    // The byte FC followed by "r" is not valid UTF-8, so the first case falls back to
    // Windows-1252, where 80 is the euro sign. The last case is UTF-16 and states its length, a
    // two-byte mark and 13 two-byte units, because its zero bytes would otherwise end the string
    // early.
    const struct {
        QByteArray bytes;
        const char *expected;
    } cases[] = {
        {QByteArray(":\t\r\n\t\r\nBlack\tDot\tn\tZ\xFCrich \x80\t\r\n"), "Zürich €"},
        {QByteArray("\xEF\xBB\xBF:\t\r\n\t\r\nBlack\tDot\tn\tZ\xC3\xBCrich\t\r\n"), "Zürich"},
        {QByteArray("\xFF\xFE:\0\t\0\n\0\t\0\n\0B\0\t\0D\0\t\0n\0\t\0\xFC\0\t\0", 28), "ü"},
    };
    for (const auto &c : cases) {
        const QString file = folder.write(QStringLiteral("in.dat"), c.bytes);
        EXPECT_TRUE(d.isvurnfile(file));
        // The cases share one table, so it is reset before each read.
        d.initializeGrid();
        ASSERT_EQ(d.readvurnfile(file), 0);
        EXPECT_EQ(cell(d, 4, 3), c.expected);
    }
}

// The target path uses a plain file as if it were a folder, so creating it fails whatever the
// user's rights are. The dirty flag has to stay set, or a table that was not saved would pass for
// saved.
TEST(NativeFile, WriteFailureIsReportedAndKeepsTheFlag)
{
    filetest::Folder folder;
    TfileData d;
    d.dirtyflag = true;
    const QString blocker = folder.write(QStringLiteral("plain"), "x");
    EXPECT_EQ(d.writeVurn(blocker + QStringLiteral("/inside.dat")), 1);
    ASSERT_EQ(messages().size(), 1);
    EXPECT_TRUE(messages().front().startsWith(QStringLiteral("Cannot create file \""))) << messages().front().toStdString();
    EXPECT_TRUE(d.dirtyflag);
    EXPECT_EQ(filetest::readBytes(blocker), "x");
}

// Start positions count from 1: in "<polygon 1 2" position 10 is the "1". A number takes the
// separator in force, so "1,5" becomes "1.5" under a point and "2.5" becomes "2,5" under a comma.
// A line that runs out gives ">" as if it were closed, which lets callers loop until they see it.
TEST(NativeFile, NextToken)
{
    const struct {
        const char *line;
        int start;
        QStringList tokens;
        char sep;
    } cases[] = {
        {"<colwidths 80 120 >", 11, {"80", "120", ">"}, '.'},
        {"<stratpanel 200 \"A title\" 1,5 >", 12, {"200", "A title", "1.5", ">"}, '.'},
        {"<stratchart 2.5 \"\" x >", 12, {"2,5", "", "x", ">"}, ','},
        {"<polygon 1 2", 10, {"1", "2", ">"}, '.'},       // no ">" at the end
        {"<stratpanel \"open title", 12, {"open title", ">"}, '.'}, // no closing quote
    };
    for (const auto &c : cases) {
        numfmt::SeparatorGuard guard(c.sep);
        const QString line = QString::fromUtf8(c.line);
        int pos = c.start;
        QStringList tokens;
        // The bound ends the loop even if ">" does not turn up.
        for (int k = 0; k < 10; ++k) {
            tokens << TfileData::nextoken(line, pos);
            if (tokens.back() == QLatin1String(">"))
                break;
        }
        EXPECT_EQ(tokens, c.tokens) << c.line;
    }
    int pos = 3;
    EXPECT_EQ(TfileData::nextoken(QStringLiteral("a >b"), pos), ">");
    EXPECT_EQ(pos, 3) << "\">\" leaves the position in place";
}

} // namespace nativefile_test
