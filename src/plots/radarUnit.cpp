/*
 * Draws a block of values as radar polygons. The execute method takes the block and sets M and N,
 * which columnsplot and its helpers read. From them columnsplot derives the spoke count K, the
 * reach and a drawing unit, then adds spokes, polygons and rings, which all get their directions
 * from radarangle. Coordinates are divided by the unit, while ring labels keep the true values.
 */
#include "plots/radarUnit.h"

#include "graph/graphUnit.h"
#include "numlib/powerscale.h"
#include "platform/modal.h"
#include "plots/radiogroup.h"
#include "numlib/runningrange.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QRadioButton>
#include <QToolButton>
#include <cmath>
#include <numbers>

namespace {
constexpr TAlphaColor ringGrey = 0xFF808080u;
} // namespace

// For K = 4 the spokes lie at 0, π/2, π and 3π/2. Passing j = K + 1 gives 2π, the first spoke
// again, which plotrings uses to close a ring.
double radarangle(int j, int K) { return (j - 1) * 2 * std::numbers::pi / K; }

// The limits are excluded, so labels straight up and down are not right-aligned: of four spokes
// only the one at π is.
bool radarlabelright(double t) { return t > std::numbers::pi / 2 && t < 3 * std::numbers::pi / 2; }

double radarreach(const TarrayDD &matrix, int rows, int columns)
{
    RunningRange range;
    for (int i = 1; i <= rows; ++i)
        for (int j = 1; j <= columns; ++j)
            range.addpresent(matrix[i][j]);
    // A block holding only -3 and 0 has the reach 1; a reach of 0 would collapse the viewport to a
    // point.
    return range.hi > 0 ? range.hi : 1;
}

TickLayout radarlayout(double reach, bool fine) { return ticklayout(0, reach, fine ? 9 : 5); }

std::vector<double> radarrings(double reach, bool fine)
{
    const TickLayout t = radarlayout(reach, fine);
    std::vector<double> rings;
    // The negated comparison also catches a step that is not a number. The chart is then drawn
    // without rings.
    if (t.fail != 0 || !(t.step > 0))
        return rings;
    // One ring beyond the layout's last tick at most (1.15 times the reach
    // may be no number).
    for (int k = t.first == 0 ? 1 : 0; k <= t.count && t.at(k) < 1.15 * reach; ++k)
        rings.push_back(t.at(k));
    return rings;
}

double radardistance(double value) { return ismissing(value) ? 0 : std::max(value, 0.0); }

TradarForm::TradarForm(QWidget *owner) : TplotForm(owner, 381, 380, QStringLiteral("radar.html"))
{
    setObjectName(QStringLiteral("radarForm"));
    setWindowTitle(QStringLiteral("Radar chart"));
    Panel2->setFixedWidth(160);
    const auto replotting = [this] { replot(); };
    const RadioGroup type = makeradiogroup("GroupBox1", QStringLiteral("Grid type"),
                                           {{"typeNonebutton", QStringLiteral("None")},
                                            {"typeRadarbutton", QStringLiteral("Radar")},
                                            {"typePolarbutton", QStringLiteral("Polar")}},
                                           1, replotting);
    addoption(type.box);
    typeNonebutton = type.buttons[0];
    typeRadarbutton = type.buttons[1];
    typePolarbutton = type.buttons[2];
    const RadioGroup density = makeradiogroup("GroupBox2", QStringLiteral("Grid density"),
                                              {{"densityCoarsebutton", QStringLiteral("Coarse")},
                                               {"densityFinebutton", QStringLiteral("Fine")}},
                                              0, replotting);
    addoption(density.box);
    densityCoarsebutton = density.buttons[0];
    densityFinebutton = density.buttons[1];
    pointsCheck = addcheck("pointsCheck", QStringLiteral("Show points"));
    addoption(graphsetButton);
    resize(541, 420);
}

// A second run keeps the graph, and with it what the user set in the graph's
// settings; only the data are new. Refused data take the graph with them.
void TradarForm::execute()
{
    if (!takearray(true)) {
        restart();
        return;
    }
    N = arr->numcolumns;
    M = arr->numrows;
    // Two columns would give spokes at 0 and π, so each polygon would collapse onto a line. One
    // column is accepted because its rows then become the spokes.
    if (N == 2 || N == 0) {
        platform::showError(QStringLiteral("Either one, or at least three, columns must be given"));
        restart();
        return;
    }
    showplot();
}

void TradarForm::columnsplot()
{
    if (beginplot()) {
        grc->axes = false;
        grc->frame = false;
        grc->filledpoly = true;
    }
    grsetscale(grc);
    grc->legend = M != 1 && N != 1;
    const double reach = radarreach(arr->arr, M, N);
    // Drawn in a unit of a power of two where the chart's width, 2.8 times
    // the reach, is beyond the doubles (a value of 1e308): the rings keep
    // their values, and nothing is left blank.
    const double unit = std::isfinite(2 * 1.4 * reach) ? 1 : powerabove(reach);
    const int K = N > 1 ? N : M;
    plotspokes(K, reach / unit);
    plotpolygons(K, unit);
    // The rings get the undivided reach, because their tick values and labels must be in the
    // data's own numbers; plotrings divides by the unit itself.
    if (!typeNonebutton->isChecked())
        plotrings(K, reach, unit);
    // The spokes end at 1.2 times the reach. This leaves 0.2 of the reach beyond them sideways and
    // 0.1 above and below for the names. The limits are in drawing units, like the coordinates.
    grc->xscalestart = -1.4 * reach / unit;
    grc->xscaleend = 1.4 * reach / unit;
    grc->yscalestart = -1.3 * reach / unit;
    grc->yscaleend = 1.3 * reach / unit;
    grsetscale(grc);
    endplot();
}

void TradarForm::plotspokes(int K, double reach)
{
    for (int j = 1; j <= K; ++j) {
        // The reach passed in is already divided by the unit.
        const double t = radarangle(j, K), x = 1.2 * reach * std::cos(t), y = 1.2 * reach * std::sin(t);
        addline(grc, 0, 0, x, y, 1, colors::Black, TStrokeDash::Solid, -1);
        const QString name = N > 1 ? arr->colnames.value(j - 1) : arr->rownames.value(j - 1);
        if (radarlabelright(t))
            addtextright(grc, x, y, 1, colors::Blue, name, true);
        else
            addtext(grc, x, y, 1, colors::Blue, name, true);
    }
}

// One polygon per row, or with one column one polygon of the column, filled
// by the graph in its outline colour at a quarter opacity.
void TradarForm::plotpolygons(int K, double unit)
{
    grc->legendcolors.assign(M + 1, 0);
    // With one column the M rows are the vertices of a single polygon, which takes the colour,
    // symbol and name of row 1.
    const int P = N == 1 ? 1 : M;
    for (int i = 1; i <= P; ++i) {
        const TAlphaColor c = arr->rowcolors[i];
        grc->legendstringlist.append(arr->rownames.value(i - 1));
        grc->legendcolors[i] = c;
        std::vector<double> xs(K), ys(K);
        for (int j = 1; j <= K; ++j) {
            // Vertex j comes from row j of the only column, or from column j of row i. A value of
            // 3 on the second of four spokes lands at (0, 3), up to rounding.
            const double d = radardistance(N == 1 ? arr->arr[j][1] : arr->arr[i][j]) / unit, t = radarangle(j, K);
            xs[j - 1] = d * std::cos(t);
            ys[j - 1] = d * std::sin(t);
            if (pointsCheck->isChecked())
                addsymbol(grc, xs[j - 1], ys[j - 1], 1, arr->rowsymbols.value(i - 1), c);
        }
        // The polygon is added once its K vertices are complete, as the lists are moved into it;
        // the first vertex is not repeated at the end.
        grobject &polygon = grnewobject(grc, otype::Polygon, 0, 0, 0, 0, 0, c);
        polygon.pointlistx = TpointList(std::move(xs));
        polygon.pointlisty = TpointList(std::move(ys));
    }
}

void TradarForm::plotrings(int K, double reach, double unit)
{
    const std::vector<double> rings = radarrings(reach, densityFinebutton->isChecked());
    // The step must come from the same reach and density as the rings, so that the labels are
    // formatted for the spacing actually drawn.
    const double step = radarlayout(reach, densityFinebutton->isChecked()).step;
    const QStringList labels = ticklabels(rings, step);
    for (size_t k = 0; k < rings.size(); ++k) {
        const double r = rings[k] / unit;
        if (typeRadarbutton->isChecked())
            for (int j = 1; j <= K; ++j) {
                const double t1 = radarangle(j, K), t2 = radarangle(j + 1, K);
                addline(grc, r * std::cos(t1), r * std::sin(t1), r * std::cos(t2), r * std::sin(t2), 0, ringGrey,
                        TStrokeDash::Solid, -1);
            }
        else
            addellipse(grc, 0, 0, r, r, 0, 0, ringGrey, TStrokeDash::Solid, 0, true, true);
        // The label sits below the ring's crossing with the positive x axis, a sixteenth of the
        // reach down. Its position is in drawing units, its text from the undivided value.
        addticktext(grc, r, -reach / unit / 16, 1, colors::Black, labels[static_cast<qsizetype>(k)], rings[k], step);
    }
}
