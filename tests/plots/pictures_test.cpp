// The pictures of the plots as a scientist would publish them: every text
// and every circle whole inside the bitmap, labels apart from each other,
// circles round and inside the plot area, and the frame labels of a fixed
// view drawn in its margin.
#include "graph/graphUnit.h"
#include "pictureinbitmap.h"
#include "plotdialogtest.h"
#include "plots/bubbleplotUnit.h"
#include "plots/graphxyUnit.h"
#include "plots/mosaicUnit.h"
#include "plots/networkUnit.h"
#include "plots/piechartUnit.h"
#include "plots/radarUnit.h"
#include "plots/ternaryUnit.h"
#include "plots/vennUnit.h"

#include <QCheckBox>
#include <QRadioButton>
#include <QSpinBox>

namespace pictures_test {

using namespace tabletest;
using plottest::outsidebitmap;
using plottest::svgmarks;

namespace {

// Row names down the table's name column from data row 1.
void namerows(TmainData &data, std::initializer_list<const char *> names)
{
    int r = 1;
    for (const char *name : names)
        data.MainGrid.setCell(3, row(r++), QString::fromUtf8(name));
}

// The letters of a text: its box less a quarter of the line's height above
// and below (the room of the accents and descenders), and a pixel at the ends.
QRectF letters(const plottest::SvgMark &text)
{
    const QRectF &box = text.box;
    const bool upright = text.turned && box.height() > box.width();
    const double across = (upright ? box.width() : box.height()) / 4;
    return upright ? box.adjusted(across, 1, -across, -1) : box.adjusted(1, across, -1, -across);
}

// The text elements of the graph's SVG whose letters run into another's.
std::vector<std::string> overlappingtexts(grcontextP grc)
{
    std::vector<plottest::SvgMark> texts;
    for (const plottest::SvgMark &m : svgmarks(*grc, grsvgdocument(grc)))
        if (m.element.starts_with("<text"))
            texts.push_back(m);
    std::vector<std::string> found;
    for (size_t i = 0; i < texts.size(); ++i)
        for (size_t j = i + 1; j < texts.size(); ++j)
            if (letters(texts[i]).intersects(letters(texts[j])))
                found.push_back(texts[i].element + " / " + texts[j].element);
    return found;
}

const std::vector<std::string> none;

} // namespace

using XYPicture = plottest::PlotDialogTest<TgraphxyForm>;

// Labels and symbols at the edges of the data: the label of the rightmost
// point moves inside the plot area, the symbol there is cut by the frame so
// that nothing of the data covers the margin.
TEST_F(XYPicture, LabelsAndSymbolsAtTheEdgesStayWhole)
{
    putRows(data, 1, {{"1", "2"}, {"2", "9"}, {"3", "4"}, {"9.5", "7"}, {"10", "10"}});
    namerows(data, {"first", "second", "third", "a long name at the right", "the top right corner"});
    TgraphxyForm &f = run(1, 1, 2, 5);
    f.labelsCheck->setChecked(true);
    EXPECT_EQ(outsidebitmap(graph()), none);
    double x = 10, y = 10;
    topixel(*graph(), x, y);
    ASSERT_DOUBLE_EQ(x, graph()->bitmap->width() - 60.0) << "the point lies on the frame";
    EXPECT_LT(qGray(f.PaintBox1->bitmap.pixel(static_cast<int>(x) - 2, static_cast<int>(y))), 128)
        << "its dot inside the frame";
    EXPECT_EQ(qGray(f.PaintBox1->bitmap.pixel(static_cast<int>(x) + 2, static_cast<int>(y))), 255)
        << "its dot is cut at the frame";
}

using PiePicture = plottest::PlotDialogTest<TpiechartForm>;

TEST_F(PiePicture, LabelsStayInsideAndPiesStayRound)
{
    putRows(data, 1, {{"12", "18"}, {"40", "35"}, {"38", "34"}, {"6", "?"}, {"4", "5"}});
    namerows(data, {"Urban", "Pasture", "Forest", "Wetland", "Water"});
    TpiechartForm &f = run(1, 1, 2, 5);
    f.rowlabelsCheck->setChecked(true);
    EXPECT_EQ(outsidebitmap(graph()), none);
    EXPECT_EQ(overlappingtexts(graph()), none);
    EXPECT_DOUBLE_EQ(graph()->scalex, graph()->scaley);
}

using MosaicPicture = plottest::PlotDialogTest<TmosaicForm>;

TEST_F(MosaicPicture, FactorLabelsOfThinRowsKeepApart)
{
    putRows(data, 1, {{"68", "20"}, {"119", "84"}, {"26", "17"}, {"7", "94"}, {"0", "3"}});
    namerows(data, {"Black hair", "Brown hair", "Red", "Blond", "Hirsute"});
    TmosaicForm &f = run(1, 1, 2, 5);
    f.givenRadio->setChecked(true);
    EXPECT_EQ(outsidebitmap(graph()), none);
    EXPECT_EQ(overlappingtexts(graph()), none);
}

using RadarPicture = plottest::PlotDialogTest<TradarForm>;

TEST_F(RadarPicture, SpokeAndRingLabelsStayInsideAndApart)
{
    putRows(data, 1, {{"12", "36", "0.5", "172", "-0.7"}, {"11", "39", "0.8", "149", "-0.4"}});
    data.MainGrid.setCell(col(1), 2, QStringLiteral("Yield"));
    TradarForm &f = run(1, 1, 5, 2);
    f.densityFinebutton->setChecked(true);
    EXPECT_EQ(outsidebitmap(graph()), none);
    EXPECT_EQ(overlappingtexts(graph()), none);
}

using NetworkPicture = plottest::PlotDialogTest<TnetworkForm>;

TEST_F(NetworkPicture, NodeLabelsStayInside)
{
    putRows(data, 1, {{"1", "2"}, {"2", "1"}, {"4", "4"}, {"3", "5"}, {"6", "1"}, {"5", "3"}});
    namerows(data, {"Urban one", "Urban two", "Pasture one", "Pasture two", "Forest one", "Forest two"});
    TnetworkForm &f = run(1, 1, 2, 6);
    f.labelsCheck->setChecked(true);
    settle(); // drawn on the window's task
    EXPECT_EQ(outsidebitmap(graph()), none);
}

using BubblePicture = plottest::PlotDialogTest<TbubbleplotForm>;

TEST_F(BubblePicture, BubblesAtTheEdgesStayInside)
{
    putRows(data, 1, {{"1", "1", "1"}, {"10", "10", "3"}, {"5", "2", "2"}});
    TbubbleplotForm &f = run(1, 1, 3, 3);
    f.bubbleComboTrackBar->setValue(30);
    f.labelsCheck->setChecked(true);
    EXPECT_EQ(outsidebitmap(graph()), none);
}

using VennPicture = plottest::PlotDialogTest<TvennForm>;

// Three sets and the box of the elements in none: the view keeps one scale
// for x and y, so the circles are round and lie inside the plot area and
// inside the box.
TEST_F(VennPicture, CirclesAreRoundAndInsideThePlotArea)
{
    putColumn(data, 1, 1, {"30", "12", "5", "20", "4", "6", "2", "15"});
    TvennForm &f = run(1, 1, 1, 8);
    f.outsideboxCheck->setChecked(true);
    EXPECT_DOUBLE_EQ(graph()->scalex, graph()->scaley);
    const int W = graph()->bitmap->width(), H = graph()->bitmap->height();
    const QRectF plotarea = QRectF(60, 70, W - 120, H - 140).adjusted(-0.5, -0.5, 0.5, 0.5);
    int circles = 0;
    for (const plottest::SvgMark &m : svgmarks(*graph(), grsvgdocument(graph())))
        if (m.element.starts_with("<circle")) {
            ++circles;
            EXPECT_TRUE(plotarea.contains(m.box)) << m.element;
        }
    EXPECT_EQ(circles, 3);
    EXPECT_EQ(outsidebitmap(graph()), none);
    // After a resize to another shape, too.
    f.resize(900, 420);
    EXPECT_DOUBLE_EQ(graph()->scalex, graph()->scaley);
}

using TernaryPicture = plottest::PlotDialogTest<TternaryForm>;

// The percentages of the grid below the triangle lie just outside the view;
// they are drawn in the margin, with every other label.
TEST_F(TernaryPicture, GridLabelsBelowTheTriangleAreDrawn)
{
    putRows(data, 1, {{"1", "1", "1"}, {"2", "1", "3"}, {"1", "4", "1"}});
    TternaryForm &f = run(1, 1, 3, 3);
    auto count = [](const std::string &svg, const std::string &text) {
        size_t n = 0;
        for (size_t at = svg.find(text); at != std::string::npos; at = svg.find(text, at + 1))
            ++n;
        return n;
    };
    EXPECT_EQ(count(grsvgdocument(graph()), ">50</text>"), 3u) << "below, left and right of the triangle";
    f.finegridCheck->setChecked(true);
    const std::string svg = grsvgdocument(graph());
    for (const char *percent : {">20</text>", ">40</text>", ">60</text>", ">80</text>"})
        EXPECT_EQ(count(svg, percent), 3u) << percent;
    EXPECT_EQ(outsidebitmap(graph()), none);
}

} // namespace pictures_test
