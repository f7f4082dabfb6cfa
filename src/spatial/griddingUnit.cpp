/*
 * Runs the gridding dialog, from the selected points to a map, a table of node values and a
 * cross-validation table. execute loads the points, and compute checks the settings and gives
 * copies of both to a background task. When the task ends, showresult stores the matrix with the
 * algorithm that made it and refills the three pages. The page methods read this stored state, so
 * a changed option redraws without computing again. Until points are loaded compute does nothing,
 * and until a first result is in, columnsplot and fillnumbers return at once.
 */
#include "spatial/griddingUnit.h"

#include "analysis/graphpanel.h"
#include "analysis/semivariogrampanel.h"
#include "graph/graphcontours.h"
#include "graph/graphlabels.h"
#include "graph/graphmatrix.h"
#include "graph/graphpoints.h"
#include "graph/graphviewport.h"
#include "numlib/geometry.h"
#include "numlib/runningrange.h"
#include "platform/entries.h"
#include "platform/formparts.h"
#include "platform/modal.h"
#include "platform/numberformat.h"
#include "platform/resultgrid.h"
#include "platform/resultnumber.h"
#include "plots/busybar.h"

#include <QToolButton>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace griddingform {

constexpr TAlphaColor black = 0xFF000000, blue = 0xFF0000FF, red = 0xFFFF0000;

// A whole number typed into an edit, -1 when it is not one.
int editinteger(const QLineEdit *edit)
{
    // The -1 falls below the limits griddingsettingserror sets for rows, columns and neighbours,
    // so text that is no whole number ends in the same message as a number out of range.
    int n = -1;
    return platform::toInteger(edit->text(), n) ? n : -1;
}

QLineEdit *addlabellededit(QVBoxLayout *column, const QString &caption, const char *name, const QString &text)
{
    auto *row = new QHBoxLayout;
    row->addWidget(new QLabel(caption));
    auto *edit = named(new QLineEdit(text), name);
    edit->setMaximumWidth(70);
    row->addWidget(edit);
    row->addStretch(1);
    column->addLayout(row);
    return edit;
}

} // namespace griddingform

using namespace griddingform;

TgriddingForm::TgriddingForm(QWidget *owner) : TtestForm(owner, QStringLiteral("gridding.html"))
{
    setObjectName(QStringLiteral("griddingForm"));
    setWindowTitle(QStringLiteral("Gridding (spatial interpolation)"));
    addtab(buildsettings(), QStringLiteral("Settings"));
    semivariogram = new TsemivariogramPanel(this, SemivariogramNames{});
    addtab(semivariogram, QStringLiteral("Semivariogram"));

    plotPanel = new TgraphPanel(this, 381, 345);
    plotPanel->PaintBox1->setObjectName(QStringLiteral("PaintBox2"));
    plotPanel->graphsetButton->setObjectName(QStringLiteral("graphsetButton2"));
    dataCheck = plotPanel->addoption(named(new QCheckBox(QStringLiteral("Data points")), "dataCheck"));
    labelsCheck = plotPanel->addoption(named(new QCheckBox(QStringLiteral("Labels")), "labelsCheck"));
    contourCheck = plotPanel->addoption(named(new QCheckBox(QStringLiteral("Contours")), "contourCheck"));
    convexCheck = plotPanel->addoption(named(new QCheckBox(QStringLiteral("Crop to points")), "convexCheck"));
    plotGroupBox = plotPanel->addoption(
        named(radioGroup(QStringLiteral("Map"), {{"valuesRadio", QStringLiteral("Values")},
                                                 {"stdRadio", QStringLiteral("Std. error")}}),
              "plotGroupBox"));
    valuesRadio = plotGroupBox->findChild<QRadioButton *>(QStringLiteral("valuesRadio"));
    stdRadio = plotGroupBox->findChild<QRadioButton *>(QStringLiteral("stdRadio"));
    // These three change the drawing alone. Cropping and the choice between values and errors also
    // change the figures in the numbers table, so they go through redrawall.
    for (QCheckBox *check : {dataCheck, labelsCheck, contourCheck})
        connect(check, &QCheckBox::toggled, this, &TgriddingForm::columnsplot);
    auto redrawall = [this] {
        columnsplot();
        fillnumbers();
    };
    connect(convexCheck, &QCheckBox::toggled, this, redrawall);
    for (QRadioButton *radio : {valuesRadio, stdRadio})
        connect(radio, &QRadioButton::toggled, this, [redrawall](bool checked) {
            // A switch between the two buttons sends two toggled signals; acting on the checked
            // one alone avoids drawing and filling twice.
            if (checked)
                redrawall();
        });
    addtab(plotPanel, QStringLiteral("Plot"));

    numbersGrid = named(new platform::ResultGrid, "numbersGrid");
    addtab(numbersGrid, QStringLiteral("Numbers"));
    addtab(buildcrossvalpage(), QStringLiteral("Cross validation"));

    TMSFMXProgressBar1 = addbusybar(Panel1, "TMSFMXProgressBar1", 100);
    task.setprogressbar(TMSFMXProgressBar1);
    task.lock({computeButton});
    resize(600, 470);
}

QWidget *TgriddingForm::buildsettings()
{
    auto *page = named(new QWidget, "TabItemSettings");
    auto *column = new QVBoxLayout(page);
    auto *algorithm = radioGroup(QStringLiteral("Algorithm"), {{"inverseRadio", QStringLiteral("Inverse distance weighting")},
                                                               {"splineRadio", QStringLiteral("Thin-plate spline")},
                                                               {"multiRadio", QStringLiteral("Multiquadric")},
                                                               {"krigingRadio", QStringLiteral("Kriging")}});
    column->addWidget(algorithm);
    inverseRadio = algorithm->findChild<QRadioButton *>(QStringLiteral("inverseRadio"));
    splineRadio = algorithm->findChild<QRadioButton *>(QStringLiteral("splineRadio"));
    multiRadio = algorithm->findChild<QRadioButton *>(QStringLiteral("multiRadio"));
    krigingRadio = algorithm->findChild<QRadioButton *>(QStringLiteral("krigingRadio"));
    NNEdit = addlabellededit(column, QStringLiteral("Neighbourhood:"), "NNEdit", QStringLiteral("10"));
    // The neighbourhood is used by inverse distance weighting alone, so the edit follows that
    // button's state.
    connect(inverseRadio, &QRadioButton::toggled, NNEdit, &QLineEdit::setEnabled);
    crossvalCheck = named(new QCheckBox(QStringLiteral("Cross-validate (jackknife)")), "crossvalCheck");
    column->addWidget(crossvalCheck);
    auto *size = new QGroupBox(QStringLiteral("Matrix size"));
    auto *sizeColumn = new QVBoxLayout(size);
    columnEdit = addlabellededit(sizeColumn, QStringLiteral("Columns:"), "columnEdit", QStringLiteral("100"));
    rowEdit = addlabellededit(sizeColumn, QStringLiteral("Rows:"), "rowEdit", QStringLiteral("100"));
    column->addWidget(size);
    computeButton = named(new QPushButton(QStringLiteral("Compute")), "computeButton");
    computeButton->setMaximumWidth(120);
    column->addWidget(computeButton);
    column->addStretch(1);
    connect(computeButton, &QPushButton::clicked, this, &TgriddingForm::compute);
    return page;
}

QWidget *TgriddingForm::buildcrossvalpage()
{
    auto *page = named(new QWidget, "TabItemCrossval");
    auto *column = new QVBoxLayout(page);
    crossvalGrid = named(new platform::ResultGrid, "crossvalGrid");
    column->addWidget(crossvalGrid, 1);
    auto *row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("Mean squared error:")));
    mseLabel = named(new QLabel(QStringLiteral("N/A")), "mseLabel");
    row->addWidget(mseLabel);
    row->addStretch(1);
    column->addLayout(row);
    return page;
}

// A second command on an open window reloads the points, unless it is busy.
void TgriddingForm::execute()
{
    TmyarrayP taken;
    if (!takearray(taken))
        return;
    GriddingPoints loaded;
    QString message;
    if (!takegriddingpoints(*taken, loaded, message)) {
        // An empty message means that gaussjordan has already shown its own error for the trend
        // surface.
        if (!message.isEmpty())
            platform::showError(message);
        return;
    }
    // The points are replaced after the new ones have passed, so a selection that is refused
    // leaves the earlier points in place.
    points = std::move(loaded);
    // The old estimates belong to other points. The size test in showresult cannot tell two sets
    // of equal size apart, so they have to be dropped here.
    result.zjack.clear();
    // A neighbourhood above the number of points is refused, so six points start with 6 and forty
    // with 10.
    NNEdit->setText(QString::number(std::min(points.n, 10)));
    NNEdit->setEnabled(inverseRadio->isChecked());
    // The hull is kept for Crop to points, which tests cells, nodes and contours against it.
    convexhull(points.x, points.y, convexx, convexy);
    // The pairs come from z, the residuals from the trend, and not from zorg: kriging interpolates
    // the residuals, so its model has to be fitted to them too.
    semivariogram->setpairs(SemivarPairs::frompoints(points.x, points.y, points.z, points.n));
    show();
}

bool TgriddingForm::readsettings(GriddingSettings &settings) const
{
    settings.rows = editinteger(rowEdit);
    settings.columns = editinteger(columnEdit);
    settings.algorithm = splineRadio->isChecked()   ? thinplatespline
                         : multiRadio->isChecked()  ? multiquadric
                         : krigingRadio->isChecked() ? ordinarykriging
                                                     : inversedistance;
    settings.neighbours = editinteger(NNEdit);
    settings.crossvalidate = crossvalCheck->isChecked();
    // The model is read whatever the algorithm is, but griddingsettingserror looks at it for
    // kriging alone, so an unset model does not stop the other methods.
    settings.model = semivariogram->model();
    const QString message = griddingsettingserror(settings, points.n);
    if (message.isEmpty())
        return true;
    platform::showError(message);
    return false;
}

void TgriddingForm::compute()
{
    GriddingSettings settings;
    // readsettings comes last because it can show an error message; with no points loaded or a run
    // under way the click passes silently.
    if (points.n == 0 || task.busy() || !readsettings(settings))
        return;
    // The task works on its own copies, so a reload or an edited setting does not reach a running
    // computation. The algorithm travels with the result because another radio button may be
    // checked by the time it arrives.
    task.start([p = points, settings] { return computegridding(p, settings); },
               [this, algorithm = settings.algorithm](GriddingResult r) { showresult(std::move(r), algorithm); });
}

// A failed solve keeps the previous map and tables.
void TgriddingForm::showresult(GriddingResult computed_, int algorithm)
{
    // A cancelled run ends here as well. Its matrices were made uninitialized and may be filled in
    // part, so they must not be drawn.
    if (!computed_.ok)
        return;
    // The old estimates are moved out first, since the assignment below overwrites them.
    TarrayD previousjack = std::move(result.zjack);
    result = std::move(computed_);
    // Without a cross-validation the last one of these points stays shown;
    // before any there is none (zjack empty).
    if (!result.crossvalidated)
        result.zjack = previousjack.size() == size_t(points.n) + 1 ? std::move(previousjack) : TarrayD();
    // The pages ask this, and not the radio buttons, what the stored matrix is.
    resultalgorithm = algorithm;
    // Set before the calls below, because columnsplot and fillnumbers return while it is false.
    computed = true;
    columnsplot();
    fillnumbers();
    fillcrossval();
}

// The errors are zeros for the other algorithms, so the button counts for a kriged result alone.
bool TgriddingForm::showingerrors() const { return resultalgorithm == ordinarykriging && stdRadio->isChecked(); }

// Returns a copy, so that cropping writes missingcode into it and leaves the result whole for when
// the crop is switched off.
TarrayDD TgriddingForm::shownmatrix(bool atnodes) const
{
    TarrayDD m = showingerrors() ? result.varians : result.grd;
    if (!convexCheck->isChecked())
        return m;
    const GridWindow &w = result.window;
    // The matrices carry an unused row and column 0: 100 rows give rows() of 101 and M of 100.
    const int M = m.rows() - 1, N = m.cols() - 1;
    for (int i = 1; i <= M; i++)
        for (int j = 1; j <= N; j++) {
            // The map paints cells and the table lists nodes, so each is cropped at its own
            // position. Near the hull's edge a cell may be blank on the map while its node still
            // has a figure in the table.
            const double x = atnodes ? w.nodex(j, N) : w.cellx(j, N), y = atnodes ? w.nodey(i, M) : w.celly(i, M);
            if (!insideconvex(x, y, convexx, convexy))
                m[i][j] = missingcode;
        }
    return m;
}

void TgriddingForm::columnsplot()
{
    if (!computed)
        return;
    const bool kriged = resultalgorithm == ordinarykriging;
    plotGroupBox->setEnabled(kriged);
    // An earlier kriging may have left Std. error checked. Checking Values fires redrawall, which
    // calls this method again with the condition now false; the return keeps the map from being
    // drawn a second time.
    if (!kriged && !valuesRadio->isChecked()) {
        valuesRadio->setChecked(true); // redraws through its handler
        return;
    }
    plotPanel->beginplot([this] { columnsplot(); });
    grcontextP grc = plotPanel->graph();
    grsetscale(grc);
    grc->xlabels = false;
    const GridWindow &w = result.window;
    const TarrayDD source = shownmatrix(false);
    // The colour limits and the contours use the uncropped matrix, so the limits stay the same
    // when cropping is switched; source is the copy that may have blanks.
    const TarrayDD &whole = showingerrors() ? result.varians : result.grd;
    const int M = whole.rows() - 1, N = whole.cols() - 1;
    // The search starts at [1][1] because row 0 and column 0 hold zeros: for values from 50 to 80
    // they would stretch the scale to 0 to 80.
    double lo = whole[1][1], hi = whole[1][1];
    for (int i = 1; i <= M; i++)
        for (int j = 1; j <= N; j++) {
            lo = std::min(lo, whole[i][j]);
            hi = std::max(hi, whole[i][j]);
        }
    // The contours get the whole matrix together with the hull and the crop flag, instead of the
    // matrix with blanks.
    if (contourCheck->isChecked())
        plotcontours(grc, whole, w.minx, w.miny, w.maxx, w.maxy, convexCheck->isChecked(), convexx, convexy, 10,
                     missingcode, missingcode, grc->colorscheme == 0 ? black : blue);
    addmatrix(grc, source, w.minx, w.miny, w.maxx, w.maxy, 0, NoMask, false);
    grc->colorscale = true;
    grc->colorscalemin = lo;
    grc->colorscalemax = hi;
    const TAlphaColor colour = grc->colorscheme == 1 ? red : black;
    // With the points shown, plotrowlabels is called either way and told whether labels are
    // wanted; without them it is called for the labels alone.
    if (dataCheck->isChecked()) {
        plotxydots(grc, points.x, points.y, colour, false);
        plotrowlabels(grc, points.x, points.y, colour, points.names, labelsCheck->isChecked(), false);
    } else if (labelsCheck->isChecked())
        plotrowlabels(grc, points.x, points.y, colour, points.names, true, false);
    // A map keeps its aspect: one unit is as long across as up, whatever the
    // shape of the window.
    grfitviewport(grc, w.minx, w.maxx, w.miny, w.maxy);
    plotPanel->endplot();
}

void TgriddingForm::fillnumbers()
{
    if (!computed)
        return;
    // Each value beside the node it was computed at, not the centre of the
    // cell the map paints it in: half a cell off, a sloping map misses.
    const TarrayDD m = shownmatrix(true);
    const int M = m.rows() - 1, N = m.cols() - 1;
    const GridWindow &w = result.window;
    // These lists start at 0 and the matrix at 1, so node j has its text at index j - 1.
    std::vector<double> nodex, nodey;
    for (int j = 1; j <= N; j++)
        nodex.push_back(w.nodex(j, N));
    for (int i = 1; i <= M; i++)
        nodey.push_back(w.nodey(i, M));
    // Nodes and estimates are places: to the digits of the window's side and
    // of the spread of z. Standard errors keep their own digits.
    const QStringList xtexts = numfmt::spreadtexts(nodex, w.maxx - w.minx, 5);
    const QStringList ytexts = numfmt::spreadtexts(nodey, w.maxy - w.miny, 5);
    // The spread is that of zorg, the z values as read, because the estimates have the trend added
    // back; the residuals in z would give the spread without it.
    RunningRange z;
    for (int k = 1; k <= points.n; k++)
        z.add(points.zorg[k]);
    const double zspread = showingerrors() ? numfmt::unknownspread : z.hi - z.lo;
    numbersGrid->beginupdate();
    // One column more for the y positions and one row more for the x positions.
    numbersGrid->setsize(N + 1, M + 1);
    for (int i = 1; i <= M; i++)
        numbersGrid->setcell(0, i, ytexts[i - 1]);
    for (int j = 1; j <= N; j++) {
        numbersGrid->setcell(j, 0, xtexts[j - 1]);
        // Cropped nodes are left out, so that missingcode is not formatted as if it were an
        // estimate.
        std::vector<double> column;
        for (int i = 1; i <= M; i++)
            if (!ismissing(m[i][j]))
                column.push_back(m[i][j]);
        const QStringList texts = numfmt::spreadtexts(column, zspread, 5);
        // Steps through texts, which has no entry for a cropped node. A column of 3, missing, 5
        // gives two texts: row 1 takes the first, row 2 shows NA and row 3 takes the second.
        int next = 0;
        for (int i = 1; i <= M; i++) {
            // A cropped cell has no value: blank, "NA" when copied.
            const bool cropped = ismissing(m[i][j]);
            numbersGrid->setcell(j, i, cropped ? QStringLiteral("NA") : texts[next++]);
            numbersGrid->setswatch(j, i, cropped ? colors::White : 0);
        }
    }
    numbersGrid->endupdate();
}

void TgriddingForm::fillcrossval()
{
    const int n = points.n;
    crossvalGrid->beginupdate();
    // Column 0 holds the row names and row 0 the headings, hence six columns for five headings.
    crossvalGrid->setsize(6, n + 1);
    const QString heads[] = {QStringLiteral("x"), QStringLiteral("y"), QStringLiteral("z"), QStringLiteral("Cross val"),
                             QStringLiteral("Difference")};
    for (int c = 0; c < 5; c++)
        crossvalGrid->setcell(c + 1, 0, heads[c]);
    // zjack counts from 1, so twelve points need 13 elements. It is empty when these points have
    // not been cross-validated, and the last two columns then stay blank.
    const bool jackknifed = result.zjack.size() == size_t(n) + 1;
    RunningRange z;
    std::vector<double> estimates;
    for (int k = 1; k <= n; k++) {
        z.add(points.zorg[k]);
        if (jackknifed)
            estimates.push_back(result.zjack[size_t(k)]);
    }
    // An estimate is a place among the z values: to the digits of their
    // spread. A difference is of two figures of z's size, whose digits below
    // the spread's are rounding: its own digits, more where it is larger.
    const QStringList estimatetexts = numfmt::spreadtexts(estimates, z.hi - z.lo, 5);
    double sum = 0;
    for (int k = 1; k <= n; k++) {
        // The names count from 0. value gives an empty string for an index beyond the list, where
        // the subscript operator would fail.
        crossvalGrid->setcell(0, k, points.names.value(k - 1));
        // The point as read, then the estimate and the difference computed from it.
        crossvalGrid->setcell(1, k, numfmt::floattostr(points.x[k]));
        crossvalGrid->setcell(2, k, numfmt::floattostr(points.y[k]));
        crossvalGrid->setcell(3, k, numfmt::floattostr(points.zorg[k]));
        // Without a cross-validation estimatetexts is empty, so the row must end before it is
        // indexed below.
        if (!jackknifed) {
            crossvalGrid->setcell(4, k, QString());
            crossvalGrid->setcell(5, k, QString());
            continue;
        }
        // zjack includes the trend, so it is compared with z as read and not with the residual.
        // The difference is positive when the estimate is too low: 12 against 10.5 gives 1.5 and
        // adds 2.25 to the sum.
        const double difference = points.zorg[k] - result.zjack[size_t(k)];
        sum += difference * difference;
        crossvalGrid->setcell(4, k, estimatetexts[k - 1]);
        crossvalGrid->setcell(5, k, numfmt::spreadresult(difference, z.hi - z.lo, 5, 0));
    }
    crossvalGrid->endupdate();
    // The mean is over all n points: differences of 1, -1, 2 and 0 sum to 6 when squared and give
    // 1.5. n is not 0 here, since compute starts no run without points.
    mseLabel->setText(jackknifed ? numfmt::gen(sum / n, 5) : QStringLiteral("N/A"));
}
