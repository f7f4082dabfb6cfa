// The constraint files and the marker beds of a unitary associations run.
#include "unitarytest.h"

namespace unitaryconstraints_test {

using namespace unitarytest;

TEST(UnitaryConstraintFiles, SavedRowsLoadBackCellForCell)
{
    const ConstraintRows rows = {{"a1", "", "M1"}, {"", "b2", "M1"}, {"c3", "", ""}, {"", "", "lost"}};
    const QString text = writeConstraintText(rows, 3);
    EXPECT_EQ(text, "a1\t.\tM1\t\r\n.\tb2\tM1\t\r\nc3\t.\t.\t\r\n"); // rows after the last sample are not saved
    EXPECT_EQ(readConstraintText(text, 3), ConstraintRows(rows.begin(), rows.begin() + 3));
    EXPECT_EQ(writeConstraintText({{"", ""}}, 2), QString());
}

TEST(UnitaryConstraintFiles, LineEndsItemsAndColumns)
{
    const ConstraintRows two = {{"x", "y"}, {"u", "v"}};
    struct Case {
        const char *text;
        ConstraintRows rows;
    } cases[] = {
        {"x y\nu v\n", two},                          // LF only
        {"x y\ru v\r", two},                          // CR only
        {"x\ty\r\nu\tv\r\n", two},                    // CR LF is one line end
        {"x y\r\nu v", two},                          // no final line end
        {"x y extra\nu   v\n\n\n", two},              // items beyond the columns; empty lines at the end
        {"x y\n\nu v\n", {{"x", "y"}, {"", ""}, {"u", "v"}}}, // an empty line inside is an empty row
        {".5 x\n", {{"", "x"}}},                      // an item beginning with "." is empty
        {".-\tb2\tM\n", {{"", "b2"}}},               // placeholders of other programs' files
        {"a.b x.\n", {{"a.b", "x."}}},                 // a "." further in is kept
        {"x\n", {{"x", ""}}},
        {"", {}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(readConstraintText(QString::fromLatin1(c.text), 2), c.rows) << c.text;
}

namespace {

// Two sections of three levels: a1 a2 a3 and b1 b2 b3 (positions 0 to 5).
UaRun markerRun(ConstraintRows markers, std::vector<bool> selected = {true, true})
{
    UaRun r(table({"A a1 1", "A a2 1", "A a3 1", "B b1 1", "B b2 1", "B b3 1"}));
    r.in.selected = std::move(selected);
    r.in.markerRows = std::move(markers);
    r.run.setuplevels(*r.arr, r.in.selected);
    r.run.setupmarkers(r.in.markerRows);
    r.run.makemarkerlinklist();
    return r;
}

} // namespace

TEST(UnitaryMarkers, RejectedEntriesGiveTheirMessageAndNoLinks)
{
    struct Case {
        ConstraintRows markers;
        std::vector<bool> selected;
        const char *message;
    } cases[] = {
        {{{"", "zz", "M"}, {"b2", "", "M"}}, {true, true}, "Marker bed sample zz not found"},
        {{{"zz", "", "M"}, {"b2", "", "M"}}, {true, true}, "Marker bed sample zz not found"},
        {{{"a2", "", "M"}, {"", "", "M"}, {"b2", "", "M"}}, {true, true}, "Marker bed above and below sample are blank"},
        {{{"a2", "a2", "M"}, {"b2", "", "M"}}, {true, true}, "Both below and above sample given for marker bed - exiting"},
        {{{"a2", "", "M"}, {"b2", "", "M"}}, {true, false}, "Marker bed sample b2 not found"},
    };
    for (const Case &c : cases) {
        UaRun r = markerRun(c.markers, c.selected);
        EXPECT_EQ(r.messages(), QStringList{c.message});
        ASSERT_TRUE(r.run.markerlinklist.has_value());
        EXPECT_TRUE(r.run.markerlinklist->empty());
    }

    UaRun twice(table({"A a1 1", "A a2 1", "B a2 1"}));
    twice.in.markerRows = {{"", "a2", "M"}};
    twice.run.setuplevels(*twice.arr, twice.in.selected);
    twice.run.setupmarkers(twice.in.markerRows);
    twice.run.makemarkerlinklist();
    EXPECT_EQ(twice.messages(), QStringList{"Marker bed sample a2 not unique"});
}

TEST(UnitaryMarkers, LinksTieTheLevelsAroundBedsOfTheSameName)
{
    using Links = std::vector<markerLink>;
    struct Case {
        ConstraintRows markers;
        Links links;
    } cases[] = {
        // Bed between a1/a2 and between b2/b3: a1 above b3, b2 above a2.
        {{{"a2", "", "M"}, {"", "b2", "M"}}, {{0, 5}, {4, 1}}},
        // Below the top level of A: nothing of A lies above the bed.
        {{{"a1", "", "M"}, {"b2", "", "M"}}, {{3, 0}}},
        // Above the bottom level of A: nothing of A lies below the bed.
        {{{"", "a3", "M"}, {"b2", "", "M"}}, {{2, 4}}},
        // A bed named once, and beds of other names, link nothing.
        {{{"a2", "", "M"}, {"b2", "", "N"}}, {}},
    };
    for (const Case &c : cases) {
        UaRun r = markerRun(c.markers);
        EXPECT_TRUE(r.messages().isEmpty()) << r.messages().join(u',').toStdString();
        ASSERT_TRUE(r.run.markerlinklist.has_value());
        EXPECT_EQ(*r.run.markerlinklist, c.links);
    }
    // Other programs write ".-" for an empty sample: read from such a file
    // the entries link as the first case above does.
    UaRun placeholders = markerRun(readConstraintText(QStringLiteral("a2\t.-\tM\r\n.-\tb2\tM\r\n"), 3));
    EXPECT_TRUE(placeholders.messages().isEmpty()) << placeholders.messages().join(u',').toStdString();
    ASSERT_TRUE(placeholders.run.markerlinklist.has_value());
    EXPECT_EQ(*placeholders.run.markerlinklist, (Links{{0, 5}, {4, 1}}));
    UaRun none = markerRun({{"", "", "M"}}); // no sample in any row: no marker beds at all
    EXPECT_FALSE(none.run.markerlinklist.has_value());
}

TEST(UnitaryMarkers, ACycleThroughTheBedsEndsTheRun)
{
    // Bed M between a2/a3 and b1/b2; bed N between a1/a2 and b2/b3: a2 lies
    // above b2 and b2 above a2.
    UaRun r(table({"A a1 1 0", "A a2 0 1", "A a3 1 1", "B b1 1 1", "B b2 0 1", "B b3 1 0"}));
    r.in.markerRows = {{"a3", "", "M"}, {"", "b1", "M"}, {"", "a1", "N"}, {"b3", "", "N"}};
    EXPECT_EQ(r.go(), UnitaryRunEnd::Cycle);
    EXPECT_EQ(r.messages(), QStringList{"Cycle in section superpositions"});
}

} // namespace unitaryconstraints_test
