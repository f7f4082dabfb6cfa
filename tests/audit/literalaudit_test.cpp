// The audit of starts, sentinels, tolerances and cut-offs (literalaudit.h):
// every one in src/ is reviewed in reviewedliterals.txt, and a smallest or
// largest never starts at the missing code. Its own rules are checked on
// small snippets first.
#include "literalaudit.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

namespace literalaudit_test {

using namespace literalaudit;

namespace {

std::string readfile(const std::filesystem::path &path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::vector<std::string> failures(const std::string &source, const std::string &list = {})
{
    std::vector<std::string> problems;
    const std::vector<Entry> entries = readlist(list, problems);
    EXPECT_TRUE(problems.empty());
    return judge(scan("src/a.cpp", source), entries);
}

} // namespace

TEST(LiteralAudit, FindsStartsToleranceAndCutOffs)
{
    const std::string source = "double lo = missingcode, hi = -missingcode;\n"
                               "    Vec3 zmin{missingcode, 0, 0};\n"
                               "p.maxw = -2147483647.0;\n"
                               "if (std::fabs(d)   < 1e-10) // 1e-30 in a comment\n"
                               "double big = 999999;\n"
                               "while (x < 1e30) {}\n"
                               "/* 1e-12\n  1e-12 */ const char *s = \"1e-12\";\n"
                               "if (v == missingcode) v = 0.5e-3 * 2;\n"
                               "TarrayD w(n + 1, missingcode); int k = 2147483647;\n"
                               "const double table[] = {1e-9, 2e-9, 3e-9, 4e-9};\n"
                               "x = y - missingcode; double a = 0.001, b = 1e5 + 1e3;\n";
    const std::vector<Hit> hits = scan("src/a.cpp", source);
    std::vector<std::pair<int, bool>> found;
    for (const Hit &h : hits)
        found.emplace_back(h.line, h.forbidden);
    // Lines 1 to 3 start a smallest or largest at the missing code; 4 to 6,
    // 9 and 12 hold audited literals; comments, strings, the missing code as
    // a value or a filler, and a table of four numbers are not audited.
    EXPECT_EQ(found, (std::vector<std::pair<int, bool>>{
                         {1, true}, {2, true}, {3, true}, {4, false}, {5, false}, {6, false}, {9, false}, {10, false},
                         {12, false}}));
    EXPECT_EQ(hits[3].text, "if (std::fabs(d) < 1e-10)");
    EXPECT_EQ(hits[3].literal, "1e-10");
    EXPECT_EQ(hits[6].literal, "0.5e-3");
    EXPECT_EQ(hits[7].literal, "2147483647");
}

// Sentinels written as whole numbers (in hexadecimal too), cut-offs from
// 1e-3 up, tolerances assigned, and named limits as starts or arguments are
// audited, and compared numbers on lines of many; the same numbers as sizes,
// scales, weights or bounds that are checked against are not.
TEST(LiteralAudit, FindsWholeSentinelsCutOffsAndNamedStarts)
{
    const struct {
        const char *line, *literal; // the audited literal, empty for none
    } cases[] = {
        {"int best = -999999;", "999999"},
        {"double lo = -1000000, hi = 1000000;", "1000000"},
        {"for (int it = 0; it < 10000; ++it)", "10000"},
        {"double slack = 9999.5;", "9999.5"},
        {"int n = 5000;", ""},
        {"if (std::fabs(d) < 0.01) return;", "0.01"},
        {"if (r - 0.06993 < 0) {", "0.06993"},
        {"while (0.5 >= (u)) u = next();", "0.5"},
        {"if (x <= -(2.5)) x = 0;", "2.5"},
        {"const double half = 0.5 * width;", ""},
        {"out << 0.5;", ""},
        {"const int g = static_cast<int>(150.0 * i);", ""},
        {"double lo = std::numeric_limits<double>::max();", "numeric_limits::max()"},
        {"int top = INT_MAX, bottom = -1;", "INT_MAX"},
        {"GridRect box{0, INT_MAX};", "INT_MAX"},
        {"a.x = a.y = std::numeric_limits<int>::min() / 2;", "numeric_limits::min()"},
        {"botrow = -INT_MAX;", "INT_MAX"},
        {"if (count > INT_MAX || n == std::numeric_limits<int>::max())", ""},
        {"return std::min<std::int64_t>(order, INT_MAX);", "INT_MAX"},
        {"if (!(v <= DBL_MAX)) return;", ""},
        // A limit passed to a call (a search's bound, a clamp).
        {"x = bisect(f, 0, DBL_MAX);", "DBL_MAX"},
        {"root = search(std::numeric_limits<double>::lowest(), hi);", "numeric_limits::lowest()"},
        // A signed type's largest in hexadecimal; colours and masks are not.
        {"int best = 0x7fffffff;", "0x7fffffff"},
        {"if (k < 0x7FFFFFFFFFFFFFFFLL) ++k;", "0x7FFFFFFFFFFFFFFFLL"},
        {"fill = (base & 0x00FFFFFFu) | 0x40000000u;", ""},
        // On a line of more than three numbers the compared ones.
        {"right = length(right) < 1e-12 ? Vec3{1, 0, 0} : normalized(right);", "1e-12"},
        {"const double c[] = {0.5, 1e-9, 2.5, 3.5};", ""},
        // A tolerance assigned, to be compared later.
        {"constexpr double powerTolerance = 0.01;", "0.01"},
        {"double eps = 0.5;", "0.5"},
        {"const double weight = 0.25;", ""},
    };
    for (const auto &c : cases) {
        const std::vector<Hit> hits = scan("src/a.cpp", c.line);
        SCOPED_TRACE(c.line);
        EXPECT_EQ(hits.size(), *c.literal ? 1u : 0u);
        if (!hits.empty()) {
            EXPECT_EQ(hits[0].literal, c.literal);
        }
    }
}

TEST(LiteralAudit, ListedLinesPassAndAStartAtTheMissingCodeNever)
{
    const std::string tolerance = "void f() {\n    if (d < 1e-10 * spread) return;\n}\n";
    // Unlisted, it fails and says how to list it.
    const auto unlisted = failures(tolerance);
    ASSERT_EQ(unlisted.size(), 1u);
    EXPECT_NE(unlisted[0].find("src/a.cpp:2: 1e-10 is not reviewed"), std::string::npos) << unlisted[0];
    // Listed by file and text, wherever the line moves, it passes.
    const std::string entry = "src/a.cpp ## if (d < 1e-10 * spread) return; ## relative tolerance ## beside the spread\n";
    EXPECT_TRUE(failures(tolerance, entry).empty());
    EXPECT_TRUE(failures("\n\n\n" + tolerance, "# a comment\n\n" + entry).empty());
    // An unknown class, a missing reason, an entry whose line has gone.
    EXPECT_EQ(failures(tolerance, "src/a.cpp ## if (d < 1e-10 * spread) return; ## metres ## why").size(), 1u);
    EXPECT_EQ(failures(tolerance, "src/a.cpp ## if (d < 1e-10 * spread) return; ## count ## ").size(), 1u);
    const auto stale = failures("int x;\n", entry);
    ASSERT_EQ(stale.size(), 1u);
    EXPECT_NE(stale[0].find("no longer in the code"), std::string::npos);
    // The missing code as a start fails even when listed.
    const std::string start = "double hi = -missingcode;\n";
    EXPECT_EQ(failures(start, "src/a.cpp ## double hi = -missingcode; ## count ## listed in vain\n").size(), 2u);
    // A malformed list line is reported.
    std::vector<std::string> problems;
    readlist("src/a.cpp ## only two\n", problems);
    EXPECT_EQ(problems.size(), 1u);
}

// A spread or scale judged against a share of the values' magnitude is found,
// literal or not, and passes only listed as a share of a spread or a weight;
// against units in the last place of the magnitude, or a share of a spread,
// it is no such line.
TEST(LiteralAudit, AShareOfTheValuesMagnitudeIsNoTolerance)
{
    const struct {
        const char *line;
        bool share;
    } cases[] = {
        {"if (std::isnan(s) || negligible(s, largest)) {", true},
        {"if (negligible(scale, std::fabs(biggest), 1e-10))", true},
        {"const double negligible = prec * magnitude;", true},
        {"return 1e-12 * largest;", true},
        {"if (d <= std::fabs(maxabs) * 1e-9) d = 0;", true},
        {"if (negligible(residual, largest, 4 * n * DBL_EPSILON))", false},
        {"const double rounding = 16 * DBL_EPSILON * largest;", false},
        {"if (t.ss[e] <= 1e-12 * Y)", false},
        {"if (spreadwithinrounding(s, largest)) {", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.line);
        const std::vector<Hit> hits = scan("src/a.cpp", c.line);
        EXPECT_EQ(!hits.empty() && hits[0].magnitudeshare, c.share);
    }
    const std::string source = "bool flat(double s, double largest) { return negligible(s, largest); }\n";
    const std::string entry = "src/a.cpp ## bool flat(double s, double largest) { return negligible(s, largest); } ## ";
    EXPECT_EQ(failures(source).size(), 1u);
    EXPECT_EQ(failures(source, entry + "relative tolerance ## rounding, zero\n").size(), 1u);
    EXPECT_TRUE(failures(source, entry + "share of a spread ## largest is the largest distance\n").empty());
}

TEST(LiteralAudit, EveryStartToleranceAndCutOffInTheSourceIsReviewed)
{
    const std::filesystem::path root(VURN_SOURCE_DIR);
    std::vector<Hit> hits;
    for (const auto &item : std::filesystem::recursive_directory_iterator(root / "src")) {
        const std::string extension = item.path().extension().string();
        if (!item.is_regular_file() || (extension != ".cpp" && extension != ".h"))
            continue;
        const std::string file = item.path().lexically_relative(root).generic_string();
        for (Hit &h : scan(file, readfile(item.path())))
            hits.push_back(std::move(h));
    }
    ASSERT_GT(hits.size(), 50u) << "the source was not found under " << root;
    std::vector<std::string> problems;
    const std::vector<Entry> entries = readlist(readfile(root / "tests/audit/reviewedliterals.txt"), problems);
    for (const std::string &p : problems)
        ADD_FAILURE() << p;
    for (const std::string &f : judge(hits, entries))
        ADD_FAILURE() << f;
}

} // namespace literalaudit_test
