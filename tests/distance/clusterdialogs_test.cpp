// The clustering, neighbour joining and k-means windows on a table: their
// checks and messages, the level axis of each kind of index, the two-way
// picture, the guard of a running bootstrap and the k-means question.
#include "distancedialogtest.h"
#include "distance/clusterUnit.h"
#include "distance/kmeansUnit.h"
#include "distance/neighjoinUnit.h"
#include "graph/graphUnit.h"
#include "graph/graphcanvas.h"
#include "graph/graphprefUnit.h"
#include "graph/graphview.h"
#include "analysis/graphpanel.h"
#include "platform/resultgrid.h"
#include "poollatch.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QRegularExpression>
#include <QScrollArea>
#include <QToolButton>

#include <algorithm>
#include <fstream>
#include <sstream>

namespace clusterdialogs_test {

using namespace tabletest;

namespace {

// The distance window fixture with what the tree windows add: Compute, and
// the objects of the graph.
template <class Form> class TreeDialog : public distancetest::DistanceDialog<Form> {
protected:
    void compute() { this->click(this->form->recomputeButton); }
    grcontextP graph() const { return this->form->graphPanel->graph(); }
    int count(otype type) const
    {
        int n = 0;
        for (const grobject &o : graph()->grobjects)
            n += o.otyp == type;
        return n;
    }
};

using ClusterDialog = TreeDialog<TclusterForm>;
using NeighjoinDialog = TreeDialog<TneighjoinForm>;

} // namespace

TEST_F(ClusterDialog, OneRowIsRefused)
{
    run(1, 1, 4, 1);
    EXPECT_EQ(messages(), QStringList{QStringLiteral("At least 2 rows required")});
    EXPECT_FALSE(form->isVisible());
}

// The leaf level and the axis of each kind of index; Ward's method always
// uses "Euclidean" and distances.
TEST_F(ClusterDialog, LevelAxisFollowsTheIndex)
{
    run(1, 1, 4, 8);
    ASSERT_TRUE(form->isVisible());
    EXPECT_EQ(graph()->ylabeltext, QStringLiteral("Distance"));
    EXPECT_TRUE(graph()->negativey);
    EXPECT_EQ(graph()->yscaleend, 0);
    EXPECT_FALSE(form->cophLabel2->text().isEmpty());

    choose(simindex::braycurtis);
    compute();
    EXPECT_EQ(graph()->ylabeltext, QStringLiteral("Similarity"));
    EXPECT_FALSE(graph()->negativey);
    EXPECT_EQ(graph()->yscaleend, 1);

    form->algoCombo->setCurrentIndex(2);
    EXPECT_FALSE(form->corrCombo->isEnabled());
    compute();
    EXPECT_EQ(simindexat(simindexlist::master, form->corrCombo->currentIndex()), simindex::euclidean);
    EXPECT_EQ(graph()->ylabeltext, QStringLiteral("Distance"));

    form->algoCombo->setCurrentIndex(0);
    form->flipCheck->setChecked(true);
    EXPECT_EQ(graph()->xlabeltext, QStringLiteral("Distance"));
    EXPECT_TRUE(graph()->negativex);
    EXPECT_EQ(graph()->vertfontrotation, 0);
    EXPECT_TRUE(messages().isEmpty()) << messages().join('|').toStdString();
}

TEST_F(ClusterDialog, BootstrapChecks)
{
    run(1, 1, 4, 8);
    struct Case {
        const char *boot;
        simindex index;
        bool twoway;
        const char *message;
        const char *editafter;
    } cases[] = {
        {"100001", simindex::euclidean, false, "Invalid bootstrap value", "0"},
        {"2.5", simindex::euclidean, false, "'2.5' is not a valid integer value", "2.5"},
        {"10", simindex::userdistance, false, "Can not bootstrap a user-defined distance matrix", "0"},
        {"10", simindex::mixed, false, "Bootstrapping not supported for mixed data", "0"},
        {"10", simindex::euclidean, true, "Bootstrapping not supported in two-way mode", "0"},
    };
    for (const Case &c : cases) {
        testsupport::modal().clear();
        choose(c.index);
        form->twowayCheck->setChecked(c.twoway);
        form->bootEdit->setText(QString::fromUtf8(c.boot));
        compute();
        EXPECT_EQ(messages().value(0), QString::fromUtf8(c.message)) << c.boot;
        EXPECT_EQ(form->bootEdit->text(), QString::fromUtf8(c.editafter)) << c.boot;
    }
    // The invalid value went on without a bootstrap: no percentages.
    EXPECT_EQ(form->result()->bootn, 0);
}

TEST_F(ClusterDialog, TwoWayPictureAndItsRefusals)
{
    run(1, 1, 4, 8);
    choose(simindex::mixed);
    form->twowayCheck->setChecked(true);
    compute();
    EXPECT_EQ(messages(), QStringList{QStringLiteral("Mixed data not supported in two-way mode")});
    EXPECT_FALSE(form->twowayCheck->isChecked());

    testsupport::modal().clear();
    choose(simindex::euclidean);
    form->twowayCheck->setChecked(true);
    compute();
    ASSERT_TRUE(messages().isEmpty()) << messages().join('|').toStdString();
    EXPECT_FALSE(form->cophLabel2->isVisible());
    EXPECT_FALSE(form->flipCheck->isEnabled());
    // Levels rescaled: the row tree's root at 0 and leaves at 8, the column tree's leaves at 4.
    const Clusterresult &r = *form->result();
    EXPECT_EQ(r.root->level, 0);
    EXPECT_EQ(leavesinorder(*r.root).front()->level, 8);
    EXPECT_EQ(r.root2->level, 0);
    EXPECT_EQ(leavesinorder(*r.root2).front()->level, 4);
    // The colour scale spans the known values; the image's column i is the
    // row at leaf position i, its bottom row the column at the first leaf.
    EXPECT_EQ(graph()->colorscalemin, 0.9);
    EXPECT_EQ(graph()->colorscalemax, 8.3);
    ASSERT_EQ(count(otype::Matrix), 1);
    const std::vector<const Clusternode *> rows = leavesinorder(*r.root), cols = leavesinorder(*r.root2);
    for (const grobject &o : graph()->grobjects)
        if (o.otyp == otype::Matrix) {
            const TarrayDD &cells = *o.matrix;
            static const double table[9][5] = {{0},
                                               {0, 2.1, 3.4, 1.2, 7.7},
                                               {0, 3.5, 2.9, 2.8, 6.1},
                                               {0, 1.7, 4.4, 0.9, 8.3},
                                               {0, 4.2, 2.2, 3.9, 5.0},
                                               {0, 3.3, 3.7, 2.5, 6.9},
                                               {0, 5.1, 1.8, 4.4, 4.2},
                                               {0, 2.8, 3.1, 1.9, 7.4},
                                               {0, 4.6, 2.6, 3.1, 5.5}};
            for (int i = 1; i <= 8; ++i)
                for (int t = 1; t <= 4; ++t)
                    EXPECT_EQ(cells[t][i], table[rows[i - 1]->indx][cols[4 - t]->indx]);
        }
}

// The same table in a unit of 1e10, beyond the whole 32-bit numbers: the
// colour scale spans the values in their unit.
TEST_F(ClusterDialog, TwoWayColourScaleInALargeUnit)
{
    tabletest::putRows(data, 1,
                       {{"2.1e10", "3.4e10", "1.2e10", "7.7e10"}, {"3.5e10", "2.9e10", "2.8e10", "6.1e10"},
                        {"1.7e10", "4.4e10", "0.9e10", "8.3e10"}, {"4.2e10", "2.2e10", "3.9e10", "5.0e10"},
                        {"3.3e10", "3.7e10", "2.5e10", "6.9e10"}, {"5.1e10", "1.8e10", "4.4e10", "4.2e10"},
                        {"2.8e10", "3.1e10", "1.9e10", "7.4e10"}, {"4.6e10", "2.6e10", "3.1e10", "5.5e10"}});
    run(1, 1, 4, 8);
    form->twowayCheck->setChecked(true);
    compute();
    ASSERT_TRUE(messages().isEmpty()) << messages().join('|').toStdString();
    EXPECT_EQ(graph()->colorscalemin, 0.9e10);
    EXPECT_EQ(graph()->colorscalemax, 8.3e10);
}

// A two-way picture that would need more than the window's first view: the
// window grows within the screen and the picture is laid out to its view, so
// nothing is cut and the colour scale, drawn at the picture's right edge,
// shows in the view's pixels.
TEST_F(ClusterDialog, TwoWayPictureWhollyInView)
{
    constexpr int rows = 30, columns = 40;
    data.MainGrid.setRowCount(TmainData::FirstDataRow + rows + 1);
    data.MainGrid.setColCount(TmainData::FirstDataCol + columns + 1);
    for (int c = 1; c <= columns; ++c)
        for (int r = 1; r <= rows; ++r)
            put(data, c, r, QByteArray::number((r * 7 + c * 3) % 11 + 0.5 * c).constData());
    form = new TclusterForm;
    form->twowayCheck->setChecked(true);
    run(1, 1, columns, rows);
    ASSERT_TRUE(messages().isEmpty()) << messages().join('|').toStdString();
    QCoreApplication::processEvents();

    const QRect screen = form->screen()->availableGeometry();
    EXPECT_LE(form->width(), screen.width());
    EXPECT_LE(form->height(), screen.height());
    QWidget *view = form->graphPanel->ScrollBox1->viewport();
    const TgraphView *picture = form->graphPanel->PaintBox1;
    EXPECT_TRUE(view->rect().contains(picture->geometry())) << picture->width() << "x" << picture->height();
    EXPECT_GT(view->width(), 391); // grown from the first view

    // The scale's bar: 10 pixels wide, 50 to 45 pixels from the picture's
    // right edge, in the gradient's colours (neither white nor grey).
    const QImage shown = view->grab().toImage();
    const QPoint bar = picture->mapTo(view, QPoint(picture->width() - 50, picture->height() / 2));
    ASSERT_TRUE(shown.rect().contains(bar));
    const QColor c = shown.pixelColor(bar);
    EXPECT_GT(std::max({c.red(), c.green(), c.blue()}) - std::min({c.red(), c.green(), c.blue()}), 40) << c.name().toStdString();

    // Made smaller, the window still shows the whole picture, laid out anew
    // for its size: drawing it once more changes no pixel.
    form->resize(form->width() - 150, form->height() - 120);
    QCoreApplication::processEvents();
    EXPECT_EQ(picture->size(), view->size());
    const QImage shrunk = picture->bitmap;
    form->plotpagetwoway();
    EXPECT_TRUE(picture->bitmap == shrunk);
}

// A dendrogram wider than its scroll box is drawn in one go at the size its
// rows ask for (10 pixels a row and 100 besides), on the first Compute and
// again when more rows widen it: the bitmap has the picture's size, its
// background is painted white to the right edge and the tree reaches the
// right end. A bitmap sized but never drawn holds no white.
TEST_F(ClusterDialog, WidePictureDrawnAtItsNewSize)
{
    data.MainGrid.setRowCount(TmainData::FirstDataRow + 150);
    for (int r = 9; r <= 150; ++r)
        tabletest::putRows(data, r, {{std::to_string(r % 7 + 0.5 * r).c_str(), std::to_string(r % 5).c_str()}});
    const auto drawnwhole = [this](int rows) {
        const QImage &bitmap = form->graphPanel->PaintBox1->bitmap;
        // Ten pixels a leaf at least, and a line of the graph's font.
        ASSERT_EQ(bitmap.width(), marginlabellength(graph(), rows, 10 * rows + 100));
        ASSERT_GT(bitmap.width(), 10 * rows + 100);
        EXPECT_EQ(form->graphPanel->PaintBox1->size(), bitmap.size());
        EXPECT_EQ(bitmap.pixel(bitmap.width() - 1, 0), qRgb(255, 255, 255));
        bool treeatright = false;
        for (int x = bitmap.width() * 9 / 10; x < bitmap.width(); ++x)
            for (int y = 0; y < bitmap.height(); ++y)
                treeatright = treeatright || qGray(bitmap.pixel(x, y)) < 128;
        EXPECT_TRUE(treeatright);
    };
    run(1, 1, 2, 70);
    ASSERT_TRUE(messages().isEmpty()) << messages().join('|').toStdString();
    drawnwhole(70);
    run(1, 1, 2, 150);
    drawnwhole(150);
}

namespace {

// The 32 cars of R's datasets::mtcars with their mpg, cyl, disp and hp.
void putmtcars(TmainData &data)
{
    static const char *cars[32][5] = {
        {"Mazda RX4", "21", "6", "160", "110"},          {"Mazda RX4 Wag", "21", "6", "160", "110"},
        {"Datsun 710", "22.8", "4", "108", "93"},        {"Hornet 4 Drive", "21.4", "6", "258", "110"},
        {"Hornet Sportabout", "18.7", "8", "360", "175"}, {"Valiant", "18.1", "6", "225", "105"},
        {"Duster 360", "14.3", "8", "360", "245"},       {"Merc 240D", "24.4", "4", "146.7", "62"},
        {"Merc 230", "22.8", "4", "140.8", "95"},        {"Merc 280", "19.2", "6", "167.6", "123"},
        {"Merc 280C", "17.8", "6", "167.6", "123"},      {"Merc 450SE", "16.4", "8", "275.8", "180"},
        {"Merc 450SL", "17.3", "8", "275.8", "180"},     {"Merc 450SLC", "15.2", "8", "275.8", "180"},
        {"Cadillac Fleetwood", "10.4", "8", "472", "205"}, {"Lincoln Continental", "10.4", "8", "460", "215"},
        {"Chrysler Imperial", "14.7", "8", "440", "230"}, {"Fiat 128", "32.4", "4", "78.7", "66"},
        {"Honda Civic", "30.4", "4", "75.7", "52"},      {"Toyota Corolla", "33.9", "4", "71.1", "65"},
        {"Toyota Corona", "21.5", "4", "120.1", "97"},   {"Dodge Challenger", "15.5", "8", "318", "150"},
        {"AMC Javelin", "15.2", "8", "304", "150"},      {"Camaro Z28", "13.3", "8", "350", "245"},
        {"Pontiac Firebird", "19.2", "8", "400", "175"}, {"Fiat X1-9", "27.3", "4", "79", "66"},
        {"Porsche 914-2", "26", "4", "120.3", "91"},     {"Lotus Europa", "30.4", "4", "95.1", "113"},
        {"Ford Pantera L", "15.8", "8", "351", "264"},   {"Ferrari Dino", "19.7", "6", "145", "175"},
        {"Maserati Bora", "15", "8", "301", "335"},      {"Volvo 142E", "21.4", "4", "121", "109"}};
    for (int r = 1; r <= 32; ++r)
        for (int c = 0; c <= 4; ++c)
            put(data, c, r, cars[r - 1][c]);
}

// The names a graph's SVG writes turned by -90 degrees, the level axis's
// title left out, with the y of their foot, from which they run up by their
// width.
std::vector<std::pair<QString, double>> turnednames(grcontextP grc)
{
    const QRegularExpression turned(R"re(<text transform="translate\([-0-9.e]+,([-0-9.e]+)\),rotate\(-90\)"[^>]*>([^<]*)</text>)re");
    std::vector<std::pair<QString, double>> names;
    for (auto m = turned.globalMatch(QString::fromStdString(grsvgdocument(grc))); m.hasNext();) {
        const auto found = m.next();
        if (found.captured(2) != grc->ylabeltext)
            names.push_back({found.captured(2), found.captured(1).toDouble()});
    }
    return names;
}

// The x of each name the SVG writes turned by -90 degrees, the level axis's
// title left out, with its font size, in the order written.
std::vector<std::pair<double, double>> turnedplaces(grcontextP grc)
{
    const QRegularExpression turned(
        R"re(<text transform="translate\(([-0-9.e]+),[-0-9.e]+\),rotate\(-90\)" font-size="([0-9.e]+)"[^>]*>([^<]*)</text>)re");
    std::vector<std::pair<double, double>> places;
    for (auto m = turned.globalMatch(QString::fromStdString(grsvgdocument(grc))); m.hasNext();) {
        const auto found = m.next();
        if (found.captured(3) != grc->ylabeltext)
            places.push_back({found.captured(1).toDouble(), found.captured(2).toDouble()});
    }
    return places;
}

// The 50 states of R's datasets::state.x77 with their eight variables.
void putstates(TmainData &data)
{
    std::ifstream in(VURN_SOURCE_DIR "/tests/distance/data/statex77.txt");
    std::string line;
    std::getline(in, line); // the header
    for (int r = 1; std::getline(in, line); ++r) {
        std::istringstream fields(line);
        std::string field;
        for (int c = 0; std::getline(fields, field, '\t'); ++c)
            put(data, c, r, field.c_str());
    }
}

} // namespace

// state.x77, all 50 states: every state is named, in the window and in the
// SVG export, each name a line of the graph's font clear of its neighbours
// (the picture grows for them and scrolls); turned, with the tree on its
// side, likewise.
TEST_F(ClusterDialog, EveryLeafNamedAndApart)
{
    data.MainGrid.setRowCount(TmainData::FirstDataRow + 60);
    putstates(data);
    run(1, 1, 8, 50);
    ASSERT_TRUE(messages().isEmpty()) << messages().join('|').toStdString();
    grcontextP grc = graph();
    QImage scratch(10, 10, QImage::Format_ARGB32_Premultiplied);
    TCanvas canvas(scratch);
    canvas.setFont(grc->font, grc->fontsize);
    const double line = canvas.textHeight(QStringLiteral("Ag"));
    // The window: 50 top labels, laid out at the graph's font, a line apart.
    EXPECT_EQ(count(otype::Toplabel), 50);
    EXPECT_GE(grc->width / 51, line);
    {
        TCanvas drawn(*grc->bitmap); // ends before the picture is drawn anew
        drawn.setFont(grc->font, grc->fontsize);
        EXPECT_EQ(marginlabelsize(grc, drawn, otype::Toplabel), grc->fontsize);
    }
    EXPECT_GT(form->graphPanel->PaintBox1->width(), form->graphPanel->ScrollBox1->viewport()->width());
    // The export: all 50 names, in order along the margin, none on another.
    const auto names = turnednames(grc);
    ASSERT_EQ(names.size(), 50u);
    for (const char *state : {"Alaska", "Texas", "North Carolina", "Wyoming"})
        EXPECT_TRUE(std::any_of(names.begin(), names.end(), [&](const auto &n) { return n.first == state; })) << state;
    auto places = turnedplaces(grc);
    ASSERT_EQ(places.size(), 50u);
    std::sort(places.begin(), places.end());
    for (size_t k = 1; k < places.size(); ++k)
        EXPECT_GE(places[k].first - places[k - 1].first, places[k].second) << k;

    // On its side: 50 right labels, a line apart.
    form->flipCheck->setChecked(true);
    grc = graph();
    EXPECT_EQ(count(otype::Rightlabel), 50);
    EXPECT_GE(plotheight(*grc, grc->bitmap->height()) / 51, line);
    TCanvas turned(*grc->bitmap);
    turned.setFont(grc->font, grc->fontsize);
    EXPECT_EQ(marginlabelsize(grc, turned, otype::Rightlabel), grc->fontsize);
}

// The UPGMA dendrogram of mtcars: the top margin holds the longest name, so
// that every name shown ends inside the picture, and the level axis, the
// tree's scale, has its tick labels.
TEST_F(ClusterDialog, NamesOfMtcarsInsideThePicture)
{
    putmtcars(data);
    run(1, 1, 4, 32);
    ASSERT_TRUE(messages().isEmpty()) << messages().join('|').toStdString();
    grcontextP grc = graph();
    QImage scratch(10, 10, QImage::Format_ARGB32_Premultiplied);
    TCanvas canvas(scratch);
    canvas.setFont(grc->font, grc->fontsize);
    const auto names = turnednames(grc);
    EXPECT_EQ(names.size(), 32u); // every name, whole
    EXPECT_TRUE(std::any_of(names.begin(), names.end(), [](const auto &n) { return n.first == "Lincoln Continental"; }));
    for (const auto &[name, foot] : names)
        EXPECT_GE(foot - canvas.textWidth(name), 0) << name.toStdString();
    EXPECT_GE(ticklabelboxes(grc, canvas).size(), 2u);
    EXPECT_GE(grc->height, grc->bitmap->height() / 3.0);
}

TEST_F(ClusterDialog, RowLimitOfTheBootstrap)
{
    data.MainGrid.setRowCount(TmainData::FirstDataRow + 4100);
    for (int r = 1; r <= 4096; ++r)
        put(data, 1, r, QByteArray::number(r % 97).constData());
    form = new TclusterForm;
    form->bootEdit->setText(QStringLiteral("1"));
    run(1, 1, 1, 4096);
    EXPECT_EQ(messages(), QStringList{QStringLiteral("Maximum 4095 rows in bootstrap mode")});
    EXPECT_EQ(form->bootEdit->text(), QStringLiteral("0"));
    EXPECT_FALSE(form->isVisible());
}

// While a bootstrap runs, Compute and Close are locked and the window stays open.
// Closing stops a running bootstrap: its counts never reach the tree, and
// the window is idle again.
TEST_F(ClusterDialog, ClosingStopsARunningBootstrap)
{
    run(1, 1, 4, 8);
    form->bootEdit->setText(QStringLiteral("200"));
    form->recomputeButton->click();
    EXPECT_FALSE(form->recomputeButton->isEnabled());
    EXPECT_TRUE(form->closeButton->isEnabled());
    EXPECT_TRUE(form->close());
    EXPECT_FALSE(form->isVisible());
    EXPECT_TRUE(form->recomputeButton->isEnabled());
    EXPECT_EQ(form->result()->root->numrep, 0);
}

TEST_F(NeighjoinDialog, RootChoiceAndBootstrapChecks)
{
    run(1, 1, 4, 8);
    ASSERT_TRUE(form->isVisible());
    EXPECT_EQ(form->rootCombo->count(), 9);
    form->rootCombo->setCurrentIndex(4);
    form->bootEdit->setText(QStringLiteral("-5"));
    compute();
    EXPECT_EQ(form->result()->root->left->index, 4);
    EXPECT_EQ(count(otype::Txt), 0); // no percentages, names are rotated texts

    choose(simindex::mixed);
    form->bootEdit->setText(QStringLiteral("10"));
    compute();
    EXPECT_EQ(messages(), QStringList{QStringLiteral("Cannot bootstrap in mixed-distance mode")});
    EXPECT_EQ(form->bootEdit->text(), QStringLiteral("0"));

    testsupport::modal().clear();
    choose(simindex::euclidean);
    form->bootEdit->setText(QStringLiteral("10"));
    compute();
    EXPECT_TRUE(messages().isEmpty());
    EXPECT_EQ(form->result()->root->numrep, 10);
    EXPECT_EQ(count(otype::Txt), 7); // a percentage at each internal node
}

// Distances all below 0.01: the tree takes the height the names leave it,
// not a strip, each name ends inside the plot area, and the axis of the
// path length shows the scale; rotated, the same across the picture.
TEST_F(NeighjoinDialog, SmallDistancesFillThePicture)
{
    putRows(data, 1, {{"0.0021", "0.0034", "0.0012"}, {"0.0035", "0.0029", "0.0028"}, {"0.0017", "0.0044", "0.0009"},
                      {"0.0042", "0.0022", "0.0039"}, {"0.0033", "0.0037", "0.0025"}, {"0.0051", "0.0018", "0.0044"}});
    for (int r = 1; r <= 6; ++r)
        put(data, 0, r, QByteArray("specimen number ").append(QByteArray::number(r)).constData());
    run(1, 1, 3, 6);
    ASSERT_TRUE(messages().isEmpty()) << messages().join('|').toStdString();
    for (const bool rotate : {false, true}) {
        form->flipCheck->setChecked(rotate);
        grcontextP grc = graph();
        grdraw(grc);
        QImage scratch(10, 10, QImage::Format_ARGB32_Premultiplied);
        TCanvas canvas(scratch);
        canvas.setFont(grc->font, grc->fontsize);
        // Path lengths of the leaves in pixels from the root's end of the plot area.
        double deepest = 0;
        int leaves = 0;
        for (const grobject &o : grc->grobjects) {
            if (o.otyp != (rotate ? otype::Txt : otype::TxtRot))
                continue;
            ++leaves;
            double x = o.x1, y = o.y1;
            topixel(*grc, x, y);
            const double reach = rotate ? x - grc->left : grc->top + grc->height - y;
            const double name = canvas.textWidth(o.text);
            deepest = std::max(deepest, reach);
            EXPECT_LE(reach + name, rotate ? grc->width : grc->height) << o.text.toStdString();
        }
        EXPECT_EQ(leaves, 6);
        EXPECT_GE(deepest, 0.4 * (rotate ? grc->width : grc->height)) << rotate;
        EXPECT_GE(ticklabelboxes(grc, canvas).size(), 2u) << rotate;
        EXPECT_EQ(rotate ? grc->xlabeltext : grc->ylabeltext, QStringLiteral("Distance"));
    }
}

// The window shows with its busy indicator while its first tree is made, so
// that it can be closed; a first run without a tree hides it again.
TEST_F(NeighjoinDialog, ShownWhileTheFirstTreeIsMade)
{
    selectCells(data, 1, 1, 4, 8);
    form = new TneighjoinForm;
    {
        testsupport::PoolLatch latch;
        form->execute();
        EXPECT_TRUE(form->isVisible());
        EXPECT_FALSE(form->recomputeButton->isEnabled());
    }
    ASSERT_TRUE(wait());
    EXPECT_TRUE(form->isVisible());
    EXPECT_TRUE(form->result()->root);

    delete form;
    putRows(data, 1, {{"1.5e308", "0"}, {"-1.5e308", "1"}, {"1e308", "2"}, {"0", "-1.5e308"}});
    run(1, 1, 2, 4);
    EXPECT_EQ(messages(), QStringList{QStringLiteral("Ill conditioned data, cannot cluster")});
    EXPECT_FALSE(form->isVisible());
}

TEST(KmeansDialog, QuestionAndRefusals)
{
    TmainData data;
    testsupport::modal().clear();
    putRows(data, 1, {{"1", "1"}, {"1.2", "0.9"}, {"10", "10"}, {"0.8", "?"}, {"10.3", "9.8"}});
    selectCells(data, 1, 1, 2, 5);
    struct Case {
        const char *answer;
        QStringList messages;
        bool shown;
    } cases[] = {
        {"x", {QStringLiteral("'x' is not a valid integer value")}, false},
        {"1", {QStringLiteral("The number of clusters must be from 2 to 100")}, false},
        {"101", {QStringLiteral("The number of clusters must be from 2 to 100")}, false},
        {"0", {QStringLiteral("The number of clusters must be from 2 to 100")}, false},
        {"-1", {QStringLiteral("The number of clusters must be from 2 to 100")}, false},
        {"2000000000", {QStringLiteral("The number of clusters must be from 2 to 100")}, false},
        {"5", {QStringLiteral("Need more items than clusters")}, false},
        {"2", {}, true},
    };
    for (const Case &c : cases) {
        TkmeansForm form;
        testsupport::modal().clear();
        testsupport::modal().pushText(QString::fromUtf8(c.answer));
        form.execute();
        EXPECT_EQ(messages(), c.messages) << c.answer;
        EXPECT_EQ(form.isVisible(), c.shown) << c.answer;
        if (c.shown) {
            const platform::ResultGrid &g = *form.kmeansGrid;
            EXPECT_EQ(g.cell(0, 0), QStringLiteral("Item"));
            EXPECT_EQ(g.cell(1, 1), g.cell(1, 2));
            EXPECT_EQ(g.cell(1, 1), g.cell(1, 4));
            EXPECT_EQ(g.cell(1, 3), g.cell(1, 5));
            EXPECT_NE(g.cell(1, 1), g.cell(1, 3));
        }
    }
    testsupport::modal().clear();
}

} // namespace clusterdialogs_test
