/*
 * Checks the two plain-text forms of results, a cell store written as tab-separated rows and
 * result markup reduced to text, against exact strings, so separators and line ends count too.
 */
#include "platform/cellstore.h"
#include "platform/resulttext.h"
#include "testsupport.h"

#include <gtest/gtest.h>

namespace resulttext_test {

TEST(ResultText, GridToText)
{
    CellStore cells;
    cells.resize(3, 2);
    const char *texts[2][3] = {{"a", "b", "c"}, {"d", "e", "f"}};
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 3; ++c)
            cells.set(c, r, std::string_view(texts[r][c]));
    EXPECT_EQ(gridtotext(cells), QStringLiteral("a\tb\tc\r\nd\te\tf\r\n"));

    CellStore empty;
    EXPECT_EQ(gridtotext(empty), QString());
    empty.resize(0, 3);
    EXPECT_EQ(gridtotext(empty), QString());
    CellStore blanks;
    blanks.resize(3, 1);
    EXPECT_EQ(gridtotext(blanks), QStringLiteral("\t\t\r\n"));
}

TEST(ResultText, HtmlToText)
{
    // The br tag breaks a line only in lower case, while the entity for a less-than sign is
    // decoded in either case. A bare less-than sign opens a tag that runs to the next greater-than
    // sign, so the p value loses all but "p)".
    const std::pair<const char *, const char *> cases[] = {
        {"x<br>y", "x\r\ny"},
        {"x<BR>y", "xy"},
        {"<b>N</b><ind x=\"120\">5<br>", "N\t5\r\n"},
        {"<indent>a", "\ta"},
        {"a&lt;b", "a<b"},
        {"a&LT;b", "a<b"},
        {"a&gt;b", "a&gt;b"},
        {"p<0.05 (see <b>)", "p)"},
        {"a<>b>c", "ac"},
        {"<hr>", ""},
        {"<p align=\"center\"><font color=\"Red\">t</font></p>", "t"},
        {"&lt;b&gt;", "<b&gt;"},
        {"open <b", "open "},
        {"<", ""},
    };
    for (const auto &[in, out] : cases)
        EXPECT_EQ(htmltotext(QString::fromUtf8(in)), QString::fromUtf8(out)) << in;
}

} // namespace resulttext_test
