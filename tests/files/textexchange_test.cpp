#include "filetestutil.h"

#include "testsupport.h"

#include <QRadioButton>
#include <QPushButton>
#include <QStringDecoder>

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

} // namespace

// How each separator splits a line ("Names, data" for rows: the first
// field is the row name in column 3).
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
        {Sep::Comma, "a,b,", {"a", "b,"}},          // the last character stays in the last field
        {Sep::Comma, "a,,b", {"a", "", "b"}},
        {Sep::Comma, "\"x,y\",z", {"\"x", "y\"", "z"}}, // quotes are not special
        {Sep::Comma, "1.5, 2", {"1.5", " 2"}},
        {Sep::Whitespace, "  a \t b  ", {"a", "b"}},
        {Sep::Whitespace, "a\t\t  b", {"a", "b"}},
        {Sep::Whitespace, "x", {"x"}},
    };
    for (const auto &c : cases) {
        TfileData d;
        ASSERT_TRUE(d.importtext(QByteArray("names\n") + c.line + "\n", 3, 2, c.sep, QStringLiteral("f.txt")));
        EXPECT_EQ(rowFields(d, 3), c.fields) << c.line;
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
        ASSERT_TRUE(d.importtext("p\tq\nr\ts\tt\tu\n", c.firstcol, c.firstrow, Sep::Tab, QStringLiteral("f.txt")));
        EXPECT_EQ(cell(d, c.firstcol + 3, c.firstrow + 1), "u") << c.firstcol << "," << c.firstrow;
        EXPECT_EQ(d.MainGrid.rowCount(), std::max(2 + c.firstrow, 4)) << "at least one data row";
        EXPECT_EQ(cell(d, 0, 0), "");
    }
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
    EXPECT_TRUE(dialog->findChild<QRadioButton *>(QStringLiteral("rownameRadio"))->isChecked());
    EXPECT_TRUE(dialog->findChild<QRadioButton *>(QStringLiteral("columnnameRadio"))->isChecked());
    dialog->findChild<QRadioButton *>(QStringLiteral("commaRadio"))->setChecked(true);
    dialog->findChild<QRadioButton *>(QStringLiteral("norowRadio"))->setChecked(true);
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
