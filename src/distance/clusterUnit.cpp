/*
 * Takes the clustering window from its options to a drawn tree. execute takes the selected rows
 * into arr, and dendroplot turns the controls into a Clusterrequest and hands it to the background
 * task. When the task ends, showresult stores the result together with the table it was computed
 * from, and redraw draws it as a dendrogram or as a two-way picture. Drawing reads result_ and
 * data_, not arr, so a new selection leaves the shown tree intact until its own run ends. While
 * the task is busy, no other selection or run is accepted.
 */
#include "distance/clusterUnit.h"

#include "analysis/graphpanel.h"
#include "distance/cladeboot.h"
#include "distance/clusterplot.h"
#include "distance/nexustree.h"
#include "graph/graphUnit.h"
#include "numlib/random.h"
#include "platform/entries.h"
#include "platform/formparts.h"
#include "platform/forms.h"
#include "platform/modal.h"
#include "plots/busybar.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>

#include <algorithm>

namespace clusterform {

bool usersupplied(simindex index) { return index == simindex::usersimilarity || index == simindex::userdistance; }

} // namespace clusterform

using namespace clusterform;

TclusterForm::TclusterForm(QWidget *owner) : TtestForm(owner, QStringLiteral("clustering.html"))
{
    setObjectName(QStringLiteral("clusterForm"));
    setWindowTitle(QStringLiteral("Hierarchical clustering"));
    graphPanel = new TgraphPanel(this, 391, 380, 160);
    // The two-way picture's labels take room in pixels: laid out anew at each size.
    graphPanel->scrollable([this](QSize visible) { return picturesize(visible); },
                           [this] {
                               if (result_.root2)
                                   redraw();
                           });
    // Must come before the task.lock call below, which needs recomputeButton to exist, and after
    // graphPanel is made, which receives the options.
    buildoptions();
    setview(graphPanel);
    TMSFMXProgressBar1 = addbusybar(Panel1, "TMSFMXProgressBar1", 100);
    task.setprogressbar(TMSFMXProgressBar1);
    task.lock({recomputeButton});
    resize(570, 500);
}

void TclusterForm::buildoptions()
{
    TgraphPanel &p = *graphPanel;
    p.addoption(new QLabel(QStringLiteral("Algorithm")));
    algoCombo = p.addoption(named(new QComboBox, "algoCombo"));
    // The items stand in the order of Clustermethod, because method() casts the position in the
    // list straight to the enum.
    algoCombo->addItems({QStringLiteral("Paired group (UPGMA)"), QStringLiteral("Single linkage"),
                         QStringLiteral("Ward's method")});
    p.addoption(new QLabel(QStringLiteral("Similarity index")));
    corrCombo = p.addoption(distanceindexcombo());
    twowayCheck = p.addoption(named(new QCheckBox(QStringLiteral("Two-way")), "twowayCheck"));
    QGroupBox *constraints = p.addoption(radioGroup(QStringLiteral("Constraints"),
                                                    {{"noneRadio", QStringLiteral("None")},
                                                     {"stratRadio", QStringLiteral("Stratigraphic")},
                                                     {"groupRadio", QStringLiteral("Groups")}}));
    // The names must match those given to radioGroup above: findChild returns null for a name it
    // does not find, and constraint() uses the pointers untested.
    noneRadio = constraints->findChild<QRadioButton *>(QStringLiteral("noneRadio"));
    stratRadio = constraints->findChild<QRadioButton *>(QStringLiteral("stratRadio"));
    groupRadio = constraints->findChild<QRadioButton *>(QStringLiteral("groupRadio"));
    collapseCheck = p.addoption(named(new QCheckBox(QStringLiteral("Collapse to groups")), "collapseCheck"));
    // Starts disabled because "Groups" is not the initial choice; the groupRadio connection below
    // switches it on and off from then on.
    collapseCheck->setEnabled(false);
    p.addoption(new QLabel(QStringLiteral("Boot N:")));
    bootEdit = p.addoption(named(new QLineEdit(QStringLiteral("0")), "bootEdit"));
    recomputeButton = p.addoption(named(new QPushButton(QStringLiteral("Compute")), "recomputeButton"));
    flipCheck = p.addoption(named(new QCheckBox(QStringLiteral("Rotate dendrogram")), "flipCheck"));
    auto *zoomRow = new QWidget;
    auto *zoomLayout = new QHBoxLayout(zoomRow);
    zoomLayout->setContentsMargins(0, 0, 0, 0);
    zoomLayout->addWidget(new QLabel(QStringLiteral("Zoom:")));
    plusButton = named(new QPushButton(QStringLiteral("+")), "plusButton");
    minusButton = named(new QPushButton(QStringLiteral("-")), "minusButton");
    zoomLayout->addWidget(plusButton);
    zoomLayout->addWidget(minusButton);
    p.addoption(zoomRow);
    cophLabel1 = p.addoption(named(new QLabel(QStringLiteral("Cophen. corr.:")), "cophLabel1"));
    cophLabel2 = p.addoption(named(new QLabel, "cophLabel2"));
    saveButton = p.addoption(named(new QPushButton(QStringLiteral("Save Nexus")), "saveButton"));

    connect(algoCombo, &QComboBox::currentIndexChanged, this, [this] {
        // Ward's method fixes the index and a single column leaves no choice of one. arr is null
        // until the first execute, so it is tested before its columns are read.
        corrCombo->setEnabled(method() != Clustermethod::ward && !(arr && arr->numcolumns == 1));
    });
    connect(groupRadio, &QRadioButton::toggled, collapseCheck, &QCheckBox::setEnabled);
    connect(collapseCheck, &QCheckBox::toggled, this, [this] { redraw(); });
    connect(flipCheck, &QCheckBox::toggled, this, [this] {
        // In two-way mode the box has no effect on the picture, and showresult unticks it for a
        // two-way result just before drawing, so a redraw here would be wasted.
        if (!twowayCheck->isChecked())
            redraw();
    });
    connect(plusButton, &QPushButton::clicked, this, [this] {
        // The picture is never enlarged beyond its full size. Halving and doubling are exact, so
        // two steps down from 1 (0.5, 0.25) and two steps up land on 1 again.
        if (zoom < 1)
            zoom *= 2;
        graphPanel->setzoom(zoom);
    });
    connect(minusButton, &QPushButton::clicked, this, [this] {
        zoom /= 2;
        graphPanel->setzoom(zoom);
    });
    connect(recomputeButton, &QPushButton::clicked, this, &TclusterForm::dendroplot);
    connect(saveButton, &QPushButton::clicked, this, &TclusterForm::saveButtonClick);
}

// The clamp turns the -1 of a combo box without a current item into 0, paired group, so that the
// cast yields a valid method.
Clustermethod TclusterForm::method() const { return Clustermethod(std::clamp(algoCombo->currentIndex(), 0, 2)); }

Clusterconstraint TclusterForm::constraint() const
{
    if (stratRadio->isChecked())
        return Clusterconstraint::stratigraphic;
    // None is the fallback, so noneRadio itself need not be read.
    return groupRadio->isChecked() ? Clusterconstraint::groups : Clusterconstraint::none;
}

// A repeated execute whose checks fail keeps the previous selection and results.
void TclusterForm::execute()
{
    // Keeps arr unchanged while a run based on it is under way.
    if (task.busy())
        return;
    if (!takedistancerows(arr, 1, QStringLiteral("At least 2 rows required")))
        return;
    corrCombo->setEnabled(method() != Clustermethod::ward && arr->numcolumns > 1);
    dendroplot();
}

// Reads the controls before the background task starts, so that the task works from the request
// and not from widgets. r is filled only after the last check has passed.
bool TclusterForm::readrequest(Clusterrequest &r)
{
    int bootn = 0;
    if (!platform::readinteger(bootEdit, bootn))
        return false;
    const auto resetboot = [&] {
        bootn = 0;
        bootEdit->setText(QStringLiteral("0"));
    };
    // An out-of-range count does not stop the run: 200000 gives the message, the field becomes 0,
    // and the clustering goes on without bootstrap. Text that is not an integer stops it above.
    if (bootn < 0 || bootn > 100000) {
        platform::showError(QStringLiteral("Invalid bootstrap value"));
        resetboot();
    }
    const bool twoway = twowayCheck->isChecked();
    const simindex index = simindexat(simindexlist::master, corrCombo->currentIndex());
    // Returns false so that a failed check can report and leave in one statement. With reset, the
    // bootstrap count goes back to 0, and the next Compute is not refused for the same reason.
    const auto refuse = [&](const QString &message, bool reset) {
        platform::showError(message);
        if (reset)
            resetboot();
        return false;
    };
    if (twoway && arr->numcolumns < 2)
        return refuse(QStringLiteral("At least 2 columns required in two-way mode"), false);
    if (bootn > 0 && arr->numrows > maxbootstraprows)
        return refuse(QStringLiteral("Maximum 4095 rows in bootstrap mode"), true);
    if (bootn > 0 && usersupplied(index))
        return refuse(QStringLiteral("Can not bootstrap a user-defined distance matrix"), true);
    if (twoway && bootn > 0)
        return refuse(QStringLiteral("Bootstrapping not supported in two-way mode"), true);
    if (twoway && groupRadio->isChecked())
        return refuse(QStringLiteral("Group-constrained clustering not supported in two-way mode"), false);
    if (index == simindex::mixed && bootn > 0)
        return refuse(QStringLiteral("Bootstrapping not supported for mixed data"), true);
    if (twoway && index == simindex::mixed) {
        // Unticked so that pressing Compute again runs one-way on the mixed data.
        twowayCheck->setChecked(false);
        return refuse(QStringLiteral("Mixed data not supported in two-way mode"), false);
    }
    r.method = method();
    // Has to precede readdistanceinput, which takes the index from this combo box: Ward's method
    // then runs with the Euclidean index, whatever was chosen before.
    if (r.method == Clustermethod::ward)
        corrCombo->setCurrentIndex(simindexposition(simindexlist::master, simindex::euclidean));
    r.in = readdistanceinput(*arr, 1, arr->numcolumns, *corrCombo, this);
    r.constraint = constraint();
    r.twoway = twoway;
    r.bootn = bootn;
    // Leaves stand at 1 where the levels are similarities and at 0 otherwise. The test needs
    // r.in.index, so it follows readdistanceinput.
    r.leaflevel = clusterlevelissimilarity(r.in.index, r.method) ? 1 : 0;
    r.rownames = arr->rownames;
    r.colnames = arr->colnames;
    r.rowcolors = arr->rowcolors;
    r.groups = arr->group1nums;
    // Shared with the form, not copied: the run overwrites these matrices, which is sound because
    // the busy test in dendroplot lets only one run exist at a time.
    r.workspace = workspace_;
    return true;
}

void TclusterForm::dendroplot()
{
    if (!arr || task.busy())
        return;
    // Every accepted press of Compute returns to full size, including one that readrequest then
    // refuses.
    zoom = 1;
    graphPanel->setzoom(zoom);
    Clusterrequest r;
    if (!readrequest(r))
        return;
    // The same seed before each run makes the numbers drawn from this generator repeat, so
    // pressing Compute twice does not start from different random states.
    runtimegenerator().seed(5);
    std::shared_ptr<const Tmyarray> data = arr;
    // The request is captured by value because r is gone when dendroplot returns, while the task
    // still runs. The table and the group setting are captured too, so the finished tree is shown
    // with the values it was started with, even if the radio buttons have changed meanwhile.
    task.start(
        [r] { return clustercompute(r, &platform::BackgroundTask::progress, &platform::BackgroundTask::cancelled); },
        [this, data, collapse = r.constraint == Clusterconstraint::groups](Clusterresult result) {
            collapse_ = collapse;
            showresult(std::move(result), data);
        });
}

void TclusterForm::showresult(Clusterresult r, std::shared_ptr<const Tmyarray> data)
{
    result_ = std::move(r);
    data_ = std::move(data);
    // Set for a failed result as well, so redraw then replaces the old picture with an empty
    // graph.
    shown_ = true;
    const bool twoway = static_cast<bool>(result_.root2);
    cophLabel1->setVisible(!twoway);
    cophLabel2->setVisible(!twoway);
    cophLabel2->setText(cophenetictext(result_.cophenetic));
    if (twoway)
        flipCheck->setChecked(false);
    flipCheck->setEnabled(!twoway);
    // Shown first, so that the picture is drawn once at the size the window gives it.
    if (!result_.failed)
        show();
    redraw();
    if (twoway) { // the picture's layout follows its new size
        // The first drawing measures the label widths that growtotwoway needs, so the order is
        // draw, grow, draw again.
        growtotwoway();
        redraw();
    }
}

// The two-way picture is laid out to its view, colour scale included, so
// the view grows (within the screen) to the size its rows, columns and
// labels ask for: ten pixels a row or column, the labels and 100 besides.
void TclusterForm::growtotwoway()
{
    // Rows and columns are summed for both directions, as each tree takes room beside the image.
    // With 20 rows and 5 columns this is 260; column labels 40 wide then ask for a width of 400,
    // and row labels 80 wide for a height of 440.
    const int cells = 10 * (data_->numrows + data_->numcolumns + 1);
    const QSize wanted(int(cells + maxrlabelwidth + 100), int(cells + maxqlabelwidth + 100));
    // The difference is cut off at 0 in each direction, so the window grows but does not shrink: a
    // view of 500 by 300 against 400 by 440 gives 0 by 140.
    const QSize more = (wanted - graphPanel->ScrollBox1->viewport()->size()).expandedTo(QSize(0, 0));
    if (more.isNull())
        return;
    resize(size() + more);
    keepwithinscreen(this);
}

void TclusterForm::redraw()
{
    // The check boxes can ask for a drawing before there is a result.
    if (!shown_)
        return;
    if (result_.root2 && result_.root)
        plotpagetwoway();
    else
        plotpage();
}

grcontextP TclusterForm::begingraph()
{
    // True at the graph's first drawing only, so later redraws leave these settings as they are by
    // then.
    if (graphPanel->beginplot([this] { redraw(); })) {
        grcontextP grc = graphPanel->graph();
        grc->frame = false;
        grc->fixedlabels = true;
        grc->filledpoly = true;
    }
    return graphPanel->graph();
}

void TclusterForm::plotpage()
{
    grcontextP grc = begingraph();
    graphPanel->sizepicture();
    grsetscale(grc);
    if (result_.root && !result_.root2) {
        Dendrogramstyle style;
        style.similarity = result_.similarity;
        style.leaflevel = result_.leaflevel;
        style.rotate = flipCheck->isChecked();
        // Both are needed: the box may still be ticked from an earlier grouped run while the shown
        // tree was built without groups.
        style.collapse = collapse_ && collapseCheck->isChecked();
        style.bootn = result_.bootn;
        plotdendrogram(grc, *result_.root, data_->numrows, style);
    }
    graphPanel->endplot();
    graphPanel->applypicture();
}

void TclusterForm::plotpagetwoway()
{
    grcontextP grc = begingraph();
    // Each drawing rescales the trees' levels in place; a second rescaling
    // leaves them as they are.
    const Twowaylabels widths = plottwoway(grc, *result_.root, *result_.root2, *data_);
    // Mind the crossing: the q width belongs to the row labels and adds to the height in
    // growtotwoway, the r width belongs to the column labels and adds to the width.
    maxqlabelwidth = widths.rows;
    maxrlabelwidth = widths.columns;
    graphPanel->endplot();
    graphPanel->applypicture();
}

QSize TclusterForm::picturesize(QSize visible) const
{
    if (!data_)
        return visible;
    const int M = data_->numrows;
    if (result_.root2) // the whole picture in view: see growtotwoway
        return visible;
    // Ten pixels a leaf at least, and each leaf's name a line of the
    // graph's font: every name shown, none on its neighbour.
    const int length = marginlabellength(graphPanel->graph(), M, 10 * M + 100);
    // The leaves run down the picture when rotated and across it otherwise, so only that side is
    // stretched. With a length of 600, a view of 391 by 380 becomes 391 by 600 rotated, or 600 by
    // 380 upright; a larger view is kept.
    if (flipCheck->isChecked())
        return visible.expandedTo(QSize(0, length));
    return visible.expandedTo(QSize(length, 0));
}

void TclusterForm::saveButtonClick()
{
    // Without a finished tree the button does nothing.
    if (!shown_ || result_.failed || !result_.root)
        return;
    savenexustree(clusternewick(*result_.root, result_.bootn));
}
