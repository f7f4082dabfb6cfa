/*
 * Runs non-metric multidimensional scaling on the rows of a data table and shows the outcome as a
 * scatter plot, a score table, a Shepard plot and a table of spread per group. A computation
 * gathers its whole input from the controls first, runs as a background task on that copy, and
 * hands its result back to be displayed. The result and the table it came from are stored as a
 * pair, which the plots and tables read. Changing a display option therefore redraws from the
 * stored result without computing again.
 */
#include "distance/nmdsUnit.h"

#include "analysis/graphpanel.h"
#include "distance/distanceinput.h"
#include "graph/graphUnit.h"
#include "numlib/random.h"
#include "analysis/ordinationplots.h"
#include "platform/entries.h"
#include "platform/formparts.h"
#include "platform/modal.h"
#include "platform/numberformat.h"
#include "platform/resultgrid.h"
#include "plots/busybar.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

namespace nmdsform {

// NaN marks a value that could not be computed, such as the stress after coinciding points, and
// appears as NA.
QString nmdsnum(double v, int digits) { return std::isnan(v) ? QStringLiteral("NA") : numfmt::gen(v, digits, 2); }
QCheckBox *nmdscheck(const char *name, const QString &caption) { return named(new QCheckBox(caption), name); }
// Turns NaN into the program's missing value code before column scores go to the plotting
// routines.
double plotted(double v) { return std::isnan(v) ? missingcode : v; }

} // namespace nmdsform

using namespace nmdsform;

// The order matters: buildoptions creates recomputeButton, which the task locks at the end, and
// the progress bar has to exist before the task is given it.
TnmdsForm::TnmdsForm(QWidget *owner) : TtestForm(owner, QStringLiteral("nmds.html"), 150)
{
    setObjectName(QStringLiteral("nmdsForm"));
    setWindowTitle(QStringLiteral("Non-metric Multidimensional Scaling"));
    buildoptions();
    buildscattertab();
    buildscorestab();
    buildshepardtab();
    TMSFMXGrid2 = named(new platform::ResultGrid, "TMSFMXGrid2");
    addtab(TMSFMXGrid2, QStringLiteral("Variance"));
    TMSFMXProgressBar1 = addbusybar(Panel1, "TMSFMXProgressBar1", 100);
    task.setprogressbar(TMSFMXProgressBar1);
    task.lock({recomputeButton});
    resize(700, 470);
}

void TnmdsForm::buildoptions()
{
    addoption(new QLabel(QStringLiteral("Similarity index")));
    corrCombo = addoption(distanceindexcombo());
    recomputeButton = addoption(named(new QPushButton(QStringLiteral("Compute")), "recomputeButton"));
    QGroupBox *dims = addoption(
        radioGroup(QStringLiteral("Dimensionality"), {{"dim2DRadio", QStringLiteral("2D")}, {"dim3DRadio", QStringLiteral("3D")}}));
    dim2DRadio = dims->findChild<QRadioButton *>(QStringLiteral("dim2DRadio"));
    dim3DRadio = dims->findChild<QRadioButton *>(QStringLiteral("dim3DRadio"));
    GroupBox2 = addoption(
        radioGroup(QStringLiteral("Plot axes"), {{"ax12Radio", QStringLiteral("1+2")}, {"ax23Radio", QStringLiteral("2+3")}}));
    GroupBox2->setObjectName(QStringLiteral("GroupBox2"));
    ax12Radio = GroupBox2->findChild<QRadioButton *>(QStringLiteral("ax12Radio"));
    ax23Radio = GroupBox2->findChild<QRadioButton *>(QStringLiteral("ax23Radio"));
    addoption(new QLabel(QStringLiteral("Environm. variabs:")));
    envirEdit = addoption(named(new QLineEdit(QStringLiteral("0")), "envirEdit"));
    connect(recomputeButton, &QPushButton::clicked, this, &TnmdsForm::recompute);
    // Switching from one radio button to the other makes both emit toggled. Acting only on the one
    // that became checked gives one redraw per switch instead of two.
    for (QRadioButton *r : {ax12Radio, ax23Radio})
        connect(r, &QRadioButton::toggled, this, [this](bool checked) {
            if (checked)
                plotplot();
        });
}

void TnmdsForm::buildscattertab()
{
    scatterPanel = new TgraphPanel(this, 391, 356);
    scatterPanel->setObjectName(QStringLiteral("TabItemScatter"));
    ellipseCheck = scatterPanel->addoption(nmdscheck("ellipseCheck", QStringLiteral("95% ellipses")));
    convexCheck = scatterPanel->addoption(nmdscheck("convexCheck", QStringLiteral("Convex hulls")));
    mstCheck = scatterPanel->addoption(nmdscheck("mstCheck", QStringLiteral("Min. spanning tree")));
    labelsCheck = scatterPanel->addoption(nmdscheck("labelsCheck", QStringLiteral("Row labels")));
    grouplabelsCheck = scatterPanel->addoption(nmdscheck("grouplabelsCheck", QStringLiteral("Group labels")));
    speciesCheck = scatterPanel->addoption(nmdscheck("speciesCheck", QStringLiteral("Column scores (WA)")));
    for (QCheckBox *c : {ellipseCheck, convexCheck, mstCheck, labelsCheck, grouplabelsCheck, speciesCheck})
        connect(c, &QCheckBox::toggled, this, &TnmdsForm::plotplot);
    addtab(scatterPanel, QStringLiteral("Scatter plot"));
}

void TnmdsForm::buildscorestab()
{
    auto *page = named(new QWidget, "TabItemScores");
    auto *column = new QVBoxLayout(page);
    dataCombo = named(new QComboBox, "dataCombo");
    dataCombo->addItems({QStringLiteral("Scores"), QStringLiteral("Environmental variables")});
    // Stays disabled until showresult has a result that offers more than the plain scores.
    dataCombo->setEnabled(false);
    column->addWidget(dataCombo);
    TMSFMXGrid1 = named(new platform::ResultGrid, "TMSFMXGrid1");
    column->addWidget(TMSFMXGrid1, 1);
    connect(dataCombo, &QComboBox::currentIndexChanged, this, &TnmdsForm::fillscores);
    addtab(page, QStringLiteral("Scores"));
}

void TnmdsForm::buildshepardtab()
{
    shepardPanel = new TgraphPanel(this, 391, 356);
    shepardPanel->setObjectName(QStringLiteral("TabItemShepard"));
    shepardPanel->PaintBox1->setObjectName(QStringLiteral("PaintBox2"));
    shepardPanel->graphsetButton->setObjectName(QStringLiteral("graphsetButton2"));
    auto *values = new QWidget;
    auto *grid = new QGridLayout(values);
    // Adds one row, caption in column 0 and an empty value label in column 1, and returns the
    // value label so that plotshepard can fill it.
    auto value = [grid](int row, const QString &caption, const char *name) {
        auto *text = named(new QLabel, name);
        grid->addWidget(new QLabel(caption), row, 0);
        grid->addWidget(text, row, 1);
        return text;
    };
    stressLabel = value(0, QStringLiteral("Stress:"), "stressLabel");
    // A heading without a value of its own, so it bypasses the helper; the axis rows below it
    // start at row 2.
    grid->addWidget(new QLabel(QStringLiteral("R^2:")), 1, 0);
    R2Label1 = value(2, QStringLiteral("Axis 1:"), "R2Label1");
    R2Label2 = value(3, QStringLiteral("Axis 2:"), "R2Label2");
    R2Label3 = value(4, QStringLiteral("Axis 3:"), "R2Label3");
    // The helper returns only the value label, so the caption is fetched back from row 4, column
    // 0. plotshepard needs it to hide the whole row when there is no third axis.
    axis3Caption = qobject_cast<QLabel *>(grid->itemAtPosition(4, 0)->widget());
    shepardPanel->addoptionwidget(values);
    addtab(shepardPanel, QStringLiteral("Shepard plot"));
}

// A repeated execute whose checks fail keeps the previous selection and results.
void TnmdsForm::execute()
{
    // While a computation runs, the table it was started on stays in place.
    if (task.busy())
        return;
    if (!takedistancerows(arr, 2, QStringLiteral("At least 2 rows and 2 columns required")))
        return;
    // Both pointers are cleared before the two plot calls, which then draw empty plots and blank
    // the stress and R^2 labels.
    result_.reset();
    shown_.reset();
    plotplot();
    plotshepard();
    show();
}

// Collects all that the analysis needs while still outside the background task. Returns false when
// an entry is unusable, and the caller then starts nothing.
bool TnmdsForm::readinput(Nmdsinput &in)
{
    if (!platform::readinteger(envirEdit, in.envN))
        return false;
    if (in.envN < 0) {
        platform::showError(QStringLiteral("Invalid numerical value"));
        return false;
    }
    // The first envN columns are environmental variables and do not count towards the distances,
    // which need two columns of their own. With envN = 3 the table must have at least 5 columns,
    // the number the message gives.
    if (arr->numrows < 2 || arr->numcolumns - in.envN < 2) {
        platform::showError(QStringLiteral("At least 2 rows and %1 columns required").arg(in.envN + 2));
        return false;
    }
    in.D = dim3DRadio->isChecked() ? 3 : 2;
    // With envN = 2 and 10 columns, the distances use columns 3 to 10 and the loop below copies
    // columns 1 and 2.
    in.dist = readdistanceinput(*arr, in.envN + 1, arr->numcolumns, *corrCombo, this);
    // Indexed from 1 like the table, hence the extra row and column. With envN = 0 only the unused
    // column 0 remains and the inner loop does nothing.
    in.env = TarrayDD(arr->numrows + 1, in.envN + 1, 0.0);
    for (int i = 1; i <= arr->numrows; ++i)
        for (int e = 1; e <= in.envN; ++e)
            in.env[i][e] = arr->arr[i][e];
    // The random numbers are drawn here, before the task starts, so the computation itself
    // receives finished starting configurations. Each holds numrows * D coordinates.
    in.starts = nmdsrandomstarts(arr->numrows, in.D, 10, runtimerandom);
    return true;
}

// Starts a computation from the current settings. The tests run from left to right, so readinput,
// which dereferences arr, is reached only with a table present and no task running.
void TnmdsForm::recompute()
{
    Nmdsinput in;
    if (!arr || task.busy() || !readinput(in))
        return;
    // Two dimensions have no axis 3, so the choice goes back to 1+2 before the group is disabled.
    // If 2+3 was selected, this also redraws the result still on display.
    if (in.D == 2)
        ax12Radio->setChecked(true);
    GroupBox2->setEnabled(in.D == 3);
    // The callback holds its own reference, so the result is shown with the names and groups of
    // the table it was computed from, whatever arr points to by then.
    std::shared_ptr<const Tmyarray> data = arr;
    const Nmdsprogress report{&platform::BackgroundTask::progress, &platform::BackgroundTask::cancelled};
    task.start([in = std::move(in), report] { return nmdsanalyse(in, report); },
               [this, data](Nmdsanalysis r) {
                   // A failed or cancelled computation leaves the previous result on display.
                   if (r.distancefailed || r.run.cancelled)
                       return;
                   // Coinciding points are reported but do not stop the display; a NaN stress then
                   // reads NA.
                   if (r.run.coincided)
                       platform::showError(QStringLiteral("All points coincide"));
                   showresult(std::make_shared<const Nmdsanalysis>(std::move(r)), data);
               });
}

void TnmdsForm::showresult(std::shared_ptr<const Nmdsanalysis> r, std::shared_ptr<const Tmyarray> data)
{
    // Both pointers are set before any control is touched, because setCurrentIndex below can
    // already trigger fillscores, which reads them together.
    result_ = std::move(r);
    shown_ = std::move(data);
    const bool views = result_->envN > 0 || speciesCheck->isChecked();
    // Goes back to the scores before the box is disabled; otherwise it could stay locked on an
    // environmental table without rows.
    if (!views)
        dataCombo->setCurrentIndex(0);
    dataCombo->setEnabled(views);
    plotplot();
    plotshepard();
    // Called directly because the combo box signals only a change of index, and the index is
    // usually the same as before.
    fillscores();
    fillvariance();
}

void TnmdsForm::plotplot()
{
    // Axes 2+3 need a three-dimensional result. Without a result the radio button alone decides
    // the axis labels.
    const bool axes23 = ax23Radio->isChecked() && (!result_ || result_->D == 3);
    if (scatterPanel->beginplot([this] { plotplot(); }))
        scatterPanel->graph()->axes = true;
    grcontextP grc = scatterPanel->graph();
    grc->xlabeltext = axes23 ? QStringLiteral("Coordinate 2") : QStringLiteral("Coordinate 1");
    grc->ylabeltext = axes23 ? QStringLiteral("Coordinate 3") : QStringLiteral("Coordinate 2");
    grsetscale(grc);
    if (result_) {
        const Nmdsanalysis &r = *result_;
        // The vertical axis is always the one after the horizontal: 1 and 2, or 2 and 3.
        const int kx = axes23 ? 2 : 1, ky = kx + 1;
        const TarrayD &x = r.axis(kx), &y = r.axis(ky);
        const ordplot::Tscatteroptions o{ellipseCheck->isChecked(), convexCheck->isChecked(), mstCheck->isChecked(),
                                         labelsCheck->isChecked(), grouplabelsCheck->isChecked()};
        ordplot::plotrowscatter(grc, x, y, *shown_, o, [&r](int i, int j) { return r.carr[i][j]; });
        if (r.envN > 0) {
            // Picks the two plotted axes out of envcorr, one vector per environmental variable,
            // indexed from 1.
            TarrayD vx(r.envN + 1, 0.0), vy(r.envN + 1, 0.0);
            for (int e = 1; e <= r.envN; ++e)
                vx[e] = r.envcorr[e][kx], vy[e] = r.envcorr[e][ky];
            ordplot::plotbiplotvectors(grc, vx, vy, ordplot::biplotlength(y), shown_->colnames, ordplot::Green);
        }
        if (speciesCheck->isChecked()) {
            TarrayD sx(r.columns + 1, 0.0), sy(r.columns + 1, 0.0);
            for (int c = 1; c <= r.columns; ++c)
                sx[c] = plotted(r.colscores[c][kx]), sy[c] = plotted(r.colscores[c][ky]);
            plotxydots(grc, sx, sy, ordplot::Green, false);
            // Column names count from 0 and include the environmental variables, so the first envN
            // are skipped. With envN = 2, score 1 gets the name at index 2, the third column of
            // the table.
            plotrowlabels(grc, sx, sy, ordplot::Green, shown_->colnames.mid(r.envN), labelsCheck->isChecked(), false);
        }
    }
    grautoscale(grc, true, true);
    scatterPanel->endplot();
}

void TnmdsForm::plotshepard()
{
    if (shepardPanel->beginplot([this] { plotshepard(); })) {
        shepardPanel->graph()->axes = true;
        shepardPanel->graph()->xlabeltext = QStringLiteral("Target rank");
        shepardPanel->graph()->ylabeltext = QStringLiteral("Obtained rank");
    }
    // Also false without a result, so the third axis row is hidden then too, and r2[3] is read
    // only when there are three axes.
    const bool threeD = result_ && result_->D == 3;
    R2Label3->setVisible(threeD);
    axis3Caption->setVisible(threeD);
    grcontextP grc = shepardPanel->graph();
    grsetscale(grc);
    if (result_) {
        const Nmdsanalysis &r = *result_;
        stressLabel->setText(nmdsnum(r.run.beststress, 4));
        R2Label1->setText(nmdsnum(r.r2[1], 4));
        R2Label2->setText(nmdsnum(r.r2[2], 4));
        R2Label3->setText(threeD ? nmdsnum(r.r2[3], 4) : QString());
        plotxydots(grc, r.run.shepvec1, r.run.shepvec2, ordplot::Black, false);
    } else {
        for (QLabel *l : {stressLabel, R2Label1, R2Label2, R2Label3})
            l->clear();
    }
    grautoscale(grc, true, true);
    shepardPanel->endplot();
}

// Fills one grid with either the row scores or the environmental correlations, depending on the
// combo box. Cells are addressed column first, with names in column 0 and headings in row 0: 20
// points in 3 dimensions give 4 columns and 21 rows.
void TnmdsForm::fillscores()
{
    platform::ResultGrid &g = *TMSFMXGrid1;
    if (!result_) {
        g.setsize(0, 0);
        return;
    }
    const Nmdsanalysis &r = *result_;
    const bool environment = dataCombo->currentIndex() == 1;
    const int rows = environment ? r.envN : r.M;
    g.beginupdate();
    g.setsize(r.D + 1, rows + 1);
    g.setcell(0, 0, QStringLiteral("Name"));
    for (int k = 1; k <= r.D; ++k)
        g.setcell(k, 0, QStringLiteral("Axis %1").arg(k));
    for (int i = 1; i <= rows; ++i) {
        // Rows count from 1 and the name lists from 0; value returns an empty string if a name is
        // absent.
        g.setcell(0, i, environment ? shown_->colnames.value(i - 1) : shown_->rownames.value(i - 1));
        for (int k = 1; k <= r.D; ++k)
            g.setcell(k, i, nmdsnum(environment ? r.envcorr[i][k] : r.axis(k)[i], 5));
    }
    g.endupdate();
}

// Requires a stored result, since unlike the other display methods it does not test for one;
// showresult calls it after setting both pointers.
void TnmdsForm::fillvariance()
{
    const Nmdsanalysis &r = *result_;
    std::vector<const TarrayD *> axes;
    for (int k = 1; k <= r.D; ++k)
        axes.push_back(&r.axis(k));
    const bool grouped = shown_->numgroups1 > 0;
    // A group count of 0 stands for an ungrouped table, whose column is headed All.
    const auto spread = groupspread(axes, r.M, shown_->group1nums, grouped ? shown_->numgroups1 : 0);
    // Groups may differ in size, so the largest sets the number of rows and shorter columns are
    // filled up with blanks. Columns of 5 and 8 values give 9 rows with the heading, the first
    // column blank in its last 3.
    size_t longest = 0;
    for (const auto &members : spread)
        longest = std::max(longest, members.size());
    platform::ResultGrid &g = *TMSFMXGrid2;
    g.beginupdate();
    g.setsize(int(spread.size()), int(longest) + 1);
    for (size_t c = 0; c < spread.size(); ++c) {
        g.setcell(int(c), 0, grouped ? shown_->group1names.value(int(c)) : QStringLiteral("All"));
        for (size_t i = 0; i < longest; ++i)
            g.setcell(int(c), int(i) + 1, i < spread[c].size() ? nmdsnum(spread[c][i], 5) : QString());
    }
    g.endupdate();
}
