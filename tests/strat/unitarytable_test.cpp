// The UA table: codes of the taxa, the order of the columns, the counts and
// dissimilarities of the rows, and the SVG document.
#include "documenttest.h"
#include "platform/numberformat.h"
#include "strat/unitarytable.h"

#include <QXmlStreamReader>
#include <gtest/gtest.h>

namespace unitarytable_test {

levelT ua(std::initializer_list<int> taxa)
{
    levelT level;
    for (int t : taxa)
        includeset16(level.taxa, t);
    return level;
}

levelT level(int ua1, int ua2, std::initializer_list<int> observed)
{
    levelT l = ua({});
    l.ua1 = ua1;
    l.ua2 = ua2;
    for (int t : observed)
        includeset16(l.origtaxa, t);
    return l;
}

std::vector<int> column(const TarrayII &codes, int t)
{
    std::vector<int> v;
    for (int u = 1; u < codes.rows(); ++u)
        v.push_back(codes[u][t]);
    return v;
}

// Taxon 1 in UAs 2 to 4, observed alone only with UA 3; taxon 2 in no UA,
// held by an unmerged clique placed over UAs 2 to 5; taxon 3 observed with
// UA 1; taxon 4 in UA 5, observed in no level of UA 5 alone.
TEST(UnitaryTable, CodesOfTheTaxa)
{
    const std::vector<levelT> uas = {ua({3}), ua({1}), ua({1}), ua({1}), ua({4})};
    levelT unmerged = ua({2}), merged = ua({2});
    unmerged.notmerged = true;
    unmerged.ua1 = 2;
    unmerged.ua2 = 5;
    merged.ua1 = 1;
    merged.ua2 = 1;
    const std::vector<levelT> levels = {level(3, 3, {1}), level(2, 4, {1, 4}), level(1, 1, {3}), level(5, 5, {})};
    const TarrayII codes = prepareUA(uas, {unmerged, merged}, levels, 4);
    EXPECT_EQ(column(codes, 1), (std::vector<int>{0, 3, 2, 3, 0}));
    EXPECT_EQ(column(codes, 2), (std::vector<int>{0, 1, 1, 1, 1}));
    EXPECT_EQ(column(codes, 3), (std::vector<int>{2, 0, 0, 0, 0}));
    EXPECT_EQ(column(codes, 4), (std::vector<int>{0, 0, 0, 0, 3}));
    // "N" counts the taxa with code 2 or 3; code 1 counts nowhere.
    for (int u = 1; u <= 5; ++u)
        EXPECT_EQ(uataxa(codes, u, 4), 1) << u;
    EXPECT_DOUBLE_EQ(uadissimilarity(codes, 3, 4), 0.0);
}

// UA 2 = {A, B, C} over UA 1 = {A, D}: 2/3 + 1/2.
TEST(UnitaryTable, DissimilarityToTheUABelow)
{
    TarrayII codes(3, 5, 0);
    codes[1][1] = codes[1][4] = 2;
    codes[2][1] = codes[2][2] = 3;
    codes[2][3] = 2;
    const double d = uadissimilarity(codes, 2, 4);
    EXPECT_DOUBLE_EQ(d, 2.0 / 3.0 + 0.5);
    const char kept = numfmt::decimalSeparator();
    for (const auto &[sep, text] : {std::pair{'.', "1.167"}, std::pair{',', "1,167"}}) {
        numfmt::setDecimalSeparator(sep);
        EXPECT_EQ(numfmt::gen(d, 4), QLatin1String(text));
    }
    numfmt::setDecimalSeparator(kept);
}

TEST(UnitaryTable, SortByFirstAndLastUA)
{
    // Columns in UA 2 only, in UAs 1 to 5, in UAs 1 to 3.
    TarrayII codes(6, 4, 0);
    codes[2][1] = 2;
    for (int u = 1; u <= 5; ++u)
        codes[u][2] = u == 4 ? 3 : 2;
    for (int u = 1; u <= 3; ++u)
        codes[u][3] = 2;
    QStringList names{"two", "one to five", "one to three"};
    uasort(codes, names, 5, 3);
    EXPECT_EQ(names, (QStringList{"one to three", "one to five", "two"}));
    EXPECT_EQ(column(codes, 3), (std::vector<int>{0, 2, 0, 0, 0}));
    EXPECT_EQ(column(codes, 2), (std::vector<int>{2, 2, 2, 3, 2}));

    // Keys (1, 2), (1, 2), (1, 1), (1, 2) and none: equal keys end in the
    // heap sort's order, not the data's.
    TarrayII ties(3, 6, 0);
    for (int t : {1, 2, 4})
        ties[1][t] = ties[2][t] = 2;
    ties[1][3] = 2;
    ties[2][4] = 3;
    ties[1][5] = 1;
    QStringList tied{"a", "b", "c", "d", "e"};
    uasort(ties, tied, 2, 5);
    EXPECT_EQ(tied, (QStringList{"c", "a", "d", "b", "e"}));
    EXPECT_EQ(column(ties, 3), (std::vector<int>{2, 3}));
    EXPECT_EQ(column(ties, 5), (std::vector<int>{1, 0}));
}

// Two UAs and three taxa: UA 2 holds the first (observed), the second
// (a discontinuity) and the third (unmerged); UA 1 the last two.
TarrayII twoUas()
{
    TarrayII codes(3, 4, 0);
    codes[2][1] = 2;
    codes[2][2] = 3;
    codes[2][3] = 1;
    codes[1][2] = codes[1][3] = 2;
    return codes;
}

// The document element by element, checked by hand against the layout and
// with xmllint --noout.
TEST(UnitaryTable, SvgDocument)
{
    const TarrayII codes = twoUas();
    const QStringList names{"A&B<1>", "b", "c"};
    const QByteArray crossed = uatablesvg(codes, names, 2, true);
    const char *expected =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
        "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.2\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" "
        "viewBox=\"0 0 170 140\" width=\"100%\" height=\"100%\">\r\n"
        "<line x1=\"120\" y1=\"100\" x2=\"120\" y2=\"140\" stroke-width=\"0.5\" stroke=\"black\" />\r\n"
        "<line x1=\"140\" y1=\"100\" x2=\"140\" y2=\"140\" stroke-width=\"0.5\" stroke=\"black\" />\r\n"
        "<line x1=\"160\" y1=\"100\" x2=\"160\" y2=\"140\" stroke-width=\"0.5\" stroke=\"black\" />\r\n"
        "<text transform=\"translate(117,96),rotate(90)\" font-size=\"12\" fill=\"black\" font-family=\"Arial\" "
        "text-anchor=\"end\">A&#38;B&#60;1&#62;</text>\r\n"
        "<text transform=\"translate(137,96),rotate(90)\" font-size=\"12\" fill=\"black\" font-family=\"Arial\" "
        "text-anchor=\"end\">b</text>\r\n"
        "<text transform=\"translate(157,96),rotate(90)\" font-size=\"12\" fill=\"black\" font-family=\"Arial\" "
        "text-anchor=\"end\">c</text>\r\n"
        "<line x1=\"110\" y1=\"110\" x2=\"170\" y2=\"110\" stroke-width=\"0.5\" stroke=\"black\" />\r\n"
        "<text x=\"85\" y=\"115\" font-size=\"16\" fill=\"black\" font-family=\"Arial\">2</text>\r\n"
        "<rect x=\"112\" y=\"102\" width=\"16\" height=\"16\" fill=\"black\" stroke=\"none\" />\r\n"
        "<line x1=\"132\" y1=\"102\" x2=\"148\" y2=\"118\" stroke-width=\"1\" stroke=\"black\" />\r\n"
        "<line x1=\"148\" y1=\"102\" x2=\"132\" y2=\"118\" stroke-width=\"1\" stroke=\"black\" />\r\n"
        "<rect x=\"152\" y=\"102\" width=\"16\" height=\"16\" fill=\"gray\" stroke=\"none\" />\r\n"
        "<line x1=\"110\" y1=\"130\" x2=\"170\" y2=\"130\" stroke-width=\"0.5\" stroke=\"black\" />\r\n"
        "<text x=\"85\" y=\"135\" font-size=\"16\" fill=\"black\" font-family=\"Arial\">1</text>\r\n"
        "<rect x=\"132\" y=\"122\" width=\"16\" height=\"16\" fill=\"black\" stroke=\"none\" />\r\n"
        "<rect x=\"152\" y=\"122\" width=\"16\" height=\"16\" fill=\"black\" stroke=\"none\" />\r\n"
        "</svg>\r\n";
    EXPECT_EQ(crossed.toStdString(), expected);
    QXmlStreamReader xml(crossed);
    while (!xml.atEnd())
        xml.readNext();
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();

    // Without the marks a discontinuity is a black square like the others.
    const QByteArray plain = uatablesvg(codes, names, 2, false);
    EXPECT_TRUE(plain.contains("<rect x=\"132\" y=\"102\" width=\"16\" height=\"16\" fill=\"black\" stroke=\"none\" />"));
    EXPECT_FALSE(plain.contains("stroke-width=\"1\""));
}

// The same table transposed, worked by hand: each point (x, y) at (y, x),
// the names across at the left, the UA numbers centred at the top.
TEST(UnitaryTable, TransposedSvgDocument)
{
    const QByteArray svg = uatablesvg(twoUas(), {"A&B<1>", "b", "c"}, 2, true, true);
    const char *expected =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
        "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.2\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" "
        "viewBox=\"0 0 140 170\" width=\"100%\" height=\"100%\">\r\n"
        "<line x1=\"100\" y1=\"120\" x2=\"140\" y2=\"120\" stroke-width=\"0.5\" stroke=\"black\" />\r\n"
        "<line x1=\"100\" y1=\"140\" x2=\"140\" y2=\"140\" stroke-width=\"0.5\" stroke=\"black\" />\r\n"
        "<line x1=\"100\" y1=\"160\" x2=\"140\" y2=\"160\" stroke-width=\"0.5\" stroke=\"black\" />\r\n"
        "<text x=\"96\" y=\"124\" font-size=\"12\" fill=\"black\" font-family=\"Arial\" "
        "text-anchor=\"end\">A&#38;B&#60;1&#62;</text>\r\n"
        "<text x=\"96\" y=\"144\" font-size=\"12\" fill=\"black\" font-family=\"Arial\" text-anchor=\"end\">b</text>\r\n"
        "<text x=\"96\" y=\"164\" font-size=\"12\" fill=\"black\" font-family=\"Arial\" text-anchor=\"end\">c</text>\r\n"
        "<line x1=\"110\" y1=\"110\" x2=\"110\" y2=\"170\" stroke-width=\"0.5\" stroke=\"black\" />\r\n"
        "<text x=\"110\" y=\"95\" font-size=\"16\" fill=\"black\" font-family=\"Arial\" text-anchor=\"middle\">2</text>\r\n"
        "<rect x=\"102\" y=\"112\" width=\"16\" height=\"16\" fill=\"black\" stroke=\"none\" />\r\n"
        "<line x1=\"102\" y1=\"132\" x2=\"118\" y2=\"148\" stroke-width=\"1\" stroke=\"black\" />\r\n"
        "<line x1=\"102\" y1=\"148\" x2=\"118\" y2=\"132\" stroke-width=\"1\" stroke=\"black\" />\r\n"
        "<rect x=\"102\" y=\"152\" width=\"16\" height=\"16\" fill=\"gray\" stroke=\"none\" />\r\n"
        "<line x1=\"130\" y1=\"110\" x2=\"130\" y2=\"170\" stroke-width=\"0.5\" stroke=\"black\" />\r\n"
        "<text x=\"130\" y=\"95\" font-size=\"16\" fill=\"black\" font-family=\"Arial\" text-anchor=\"middle\">1</text>\r\n"
        "<rect x=\"122\" y=\"132\" width=\"16\" height=\"16\" fill=\"black\" stroke=\"none\" />\r\n"
        "<rect x=\"122\" y=\"152\" width=\"16\" height=\"16\" fill=\"black\" stroke=\"none\" />\r\n"
        "</svg>\r\n";
    EXPECT_EQ(svg.toStdString(), expected);
    testsupport::expectValidSvg(svg.toStdString());
}

TEST(UnitaryTable, DictionaryNames)
{
    const QStringList codes{"AB ", "CD"}, names{"Alpha beta", "Ceti"};
    EXPECT_EQ(finddict(QStringLiteral(" AB"), codes, names), "Alpha beta");
    EXPECT_EQ(finddict(QStringLiteral("CD"), codes, names), "Ceti");
    EXPECT_EQ(finddict(QStringLiteral("cd"), codes, names), "cd");
    EXPECT_EQ(finddict(QStringLiteral("XY"), codes, names), "XY");
}

} // namespace unitarytable_test
