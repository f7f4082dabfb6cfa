/*
 * Shows a discriminant analysis in a window of five tabs and keeps its tables and plot in step
 * with one stored result. Execute takes a selection, checks it, runs cva on a copy of the data,
 * then resets the axis controls and refills every view from result_. The option controls only
 * redraw or refill from that stored result, and the flag computed holds them back until it and the
 * selection match. With a single axis the plot is a histogram, otherwise a scatter of two chosen
 * axes. A failed classification or cross-validation still leaves scores and loadings to show.
 */
#include "ordination/discrimUnit.h"

#include "analysis/graphpanel.h"
#include "graph/graphUnit.h"
#include "numlib/geometry.h"
#include "analysis/ordinationplots.h"
#include "platform/formparts.h"
#include "platform/modal.h"
#include "platform/resultgrid.h"
#include "platform/resultnumber.h"
#include "table/selection.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

namespace discrimform {

QCheckBox *discrimcheck(const char *name, const QString &caption) { return named(new QCheckBox(caption), name); }
QLabel *discrimlabel(const char *name, const QString &caption) { return named(new QLabel(caption), name); }

// The first-axis scores of the rows of group g (all grouped rows for g = 0).
TarrayD firstaxisscores(const TarrayDD &scores, const TarrayI &groups, int g)
{
    // Slot 0 is a filler that keeps the result indexed from 1 like the other arrays; callers must
    // skip it when they search the values.
    TarrayD v(1, 0);
    for (size_t i = 1; i < groups.size(); ++i)
        if (groups[i] != missinggroup && (g == 0 || groups[i] == g))
            v.push_back(scores[int(i)][1]);
    return v;
}

// The classes that the confusion matrix counts, or none when they are incomplete.
const TarrayI *predictions(const Discrimresult &r, bool jackknifed)
{
    // With errtype 1 cva returned before assigning either class array. With errtype 2 the
    // classified array is complete, but leaveoneout stopped at a row, so the later entries of
    // jackknifed still read missinggroup.
    if (r.errtype == 1 || (jackknifed && r.errtype == 2))
        return nullptr;
    // The pointer leads into r itself, so it is good only until that result is replaced by the
    // next execute.
    return jackknifed ? &r.jackknifed : &r.classified;
}

} // namespace discrimform

using namespace discrimform;

TdiscrimForm::TdiscrimForm(QWidget *owner) : TtestForm(owner, QStringLiteral("discriminant.html"))
{
    setObjectName(QStringLiteral("discrimForm"));
    setWindowTitle(QStringLiteral("Discriminant analysis"));
    buildplottab();
    TMSFMXGrid1 = named(new platform::ResultGrid, "TMSFMXGrid1");
    addtab(TMSFMXGrid1, QStringLiteral("Scores"), "TabItemScores");
    buildloadingstab();
    TMSFMXGrid3 = named(new platform::ResultGrid, "TMSFMXGrid3");
    addtab(TMSFMXGrid3, QStringLiteral("Classifier"), "TabItemClassifier");
    buildconfusiontab();
    resize(541 + 150, 409 + 60);
}

void TdiscrimForm::buildplottab()
{
    scatterPanel = new TgraphPanel(this);
    scatterPanel->setObjectName(QStringLiteral("TabItemScatter"));
    scatterPanel->addoption(new QLabel(QStringLiteral("X axis:")));
    pc1Combo = scatterPanel->addoption(named(new QComboBox, "pc1Combo"));
    yaxisLabel = scatterPanel->addoption(new QLabel(QStringLiteral("Y axis:")));
    pc2Combo = scatterPanel->addoption(named(new QComboBox, "pc2Combo"));
    binsLabel = scatterPanel->addoption(new QLabel(QStringLiteral("Bins:")));
    binsSpin = scatterPanel->addoption(named(new QSpinBox, "binsSpin"));
    binsSpin->setRange(1, maxbins);
    // Set before the signal is connected below, so building the tab starts no redraw; the value
    // matches the initial numbins.
    binsSpin->setValue(10);
    ellipseCheck = scatterPanel->addoption(discrimcheck("ellipseCheck", QStringLiteral("95% ellipses")));
    convexCheck = scatterPanel->addoption(discrimcheck("convexCheck", QStringLiteral("Convex hulls")));
    labelsCheck = scatterPanel->addoption(discrimcheck("labelsCheck", QStringLiteral("Row labels")));
    grouplabelsCheck = scatterPanel->addoption(discrimcheck("grouplabelsCheck", QStringLiteral("Group labels")));
    biplotCheck = scatterPanel->addoption(discrimcheck("biplotCheck", QStringLiteral("Biplot")));

    auto *table = new QWidget;
    auto *grid = new QGridLayout(table);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->addWidget(discrimlabel("Label1", QStringLiteral("Axis")), 0, 0);
    grid->addWidget(discrimlabel("Label4", QStringLiteral("Eigval")), 0, 1);
    grid->addWidget(discrimlabel("Label5", QStringLiteral("Percent")), 0, 2);
    for (int k = 0; k < 4; ++k) {
        // Pass k = 0 names the widgets Label6, e1Label and p1Label, and k = 3 names them Label9,
        // e4Label and p4Label. The byte arrays are kept in variables because constData points into
        // them.
        const QByteArray a = "Label" + QByteArray::number(6 + k), e = "e" + QByteArray::number(k + 1) + "Label",
                         p = "p" + QByteArray::number(k + 1) + "Label";
        axisLabels[k] = discrimlabel(a.constData(), QString::number(k + 1));
        eLabels[k] = discrimlabel(e.constData(), QString());
        pLabels[k] = discrimlabel(p.constData(), QString());
        grid->addWidget(axisLabels[k], k + 1, 0);
        grid->addWidget(eLabels[k], k + 1, 1);
        grid->addWidget(pLabels[k], k + 1, 2);
    }
    scatterPanel->addoptionwidget(table);

    for (QComboBox *c : {pc1Combo, pc2Combo})
        connect(c, &QComboBox::currentIndexChanged, this, &TdiscrimForm::columnsplot);
    for (QCheckBox *c : {ellipseCheck, convexCheck, labelsCheck, grouplabelsCheck, biplotCheck})
        connect(c, &QCheckBox::toggled, this, &TdiscrimForm::columnsplot);
    // The histogram reads numbins, not the spin box, so the new value has to be stored before the
    // redraw.
    connect(binsSpin, &QSpinBox::valueChanged, this, [this](int bins) {
        numbins = bins;
        columnsplot();
    });
    addtab(scatterPanel, QStringLiteral("Plot"));
}

void TdiscrimForm::buildloadingstab()
{
    auto *page = named(new QWidget, "TabItemLoadings");
    auto *row = new QHBoxLayout(page);
    TMSFMXGrid2 = named(new platform::ResultGrid, "TMSFMXGrid2");
    row->addWidget(TMSFMXGrid2, 1);
    auto *box = named(new QGroupBox(QStringLiteral("Matrix")), "GroupBox1");
    auto *radios = new QVBoxLayout(box);
    matCRadio = named(new QRadioButton(QStringLiteral("C")), "matCRadio");
    matWCRadio = named(new QRadioButton(QStringLiteral("WcovC")), "matWCRadio");
    matCRadio->setChecked(true);
    radios->addWidget(matCRadio);
    radios->addWidget(matWCRadio);
    radios->addStretch(1);
    row->addWidget(box);
    // Switching emits toggled from both buttons, once for the one released and once for the one
    // pressed; testing checked fills the table a single time. Before a result exists there is
    // nothing to fill it from.
    for (QRadioButton *r : {matCRadio, matWCRadio})
        connect(r, &QRadioButton::toggled, this, [this](bool checked) {
            if (checked && computed)
                filloadtable();
        });
    addtab(page, QStringLiteral("Loadings"));
}

void TdiscrimForm::buildconfusiontab()
{
    auto *page = named(new QWidget, "TabItemConfuse");
    auto *column = new QVBoxLayout(page);
    TMSFMXGrid4 = named(new platform::ResultGrid, "TMSFMXGrid4");
    column->addWidget(TMSFMXGrid4, 1);
    auto *legend = new QHBoxLayout;
    legend->addWidget(discrimlabel("Label10", QStringLiteral("Rows: Given groups")));
    legend->addWidget(discrimlabel("Label11", QStringLiteral("Columns: Predicted grps")));
    jackCheck = discrimcheck("jackCheck", QStringLiteral("Jackknifed"));
    legend->addWidget(jackCheck);
    legend->addWidget(discrimlabel("Label12", QStringLiteral("% correctly classified:")));
    percLabel = discrimlabel("percLabel", QString());
    legend->addWidget(percLabel);
    legend->addStretch(1);
    column->addLayout(legend);
    // The confusion table reads arr and result_, so a toggle before the first finished execute
    // must do nothing; execute fills the table with the box's state anyway.
    connect(jackCheck, &QCheckBox::toggled, this, [this] {
        if (computed)
            fillconfustable();
    });
    addtab(page, QStringLiteral("Confusion matrix"));
}

bool TdiscrimForm::acceptable(const Tmyarray &a)
{
    // Here m counts rows and n columns, whereas in cva n is the number of rows and mk that of the
    // variables.
    const int m = a.numrows, n = a.numcolumns;
    int grouped = 0;
    // The size test comes first so that a group array shorter than the rows is not read past its
    // end; such rows count as ungrouped.
    for (int i = 1; i <= m; ++i)
        grouped += a.group1nums.size() > size_t(i) && a.group1nums[i] != missinggroup;
    // Only the first failing check is reported. The last one protects the divisor of leaveoneout,
    // grouped rows - 1 - groups: 3 groups with 5 grouped rows give 1, with 4 they would give 0.
    // Passing does not ensure an invertible covariance: 10 grouped rows, 9 columns and 2 groups
    // pass, yet the within scatter has rank 8 at most, which cva reports through errtype.
    QString refusal;
    if (m < 4 || n < 2)
        refusal = QStringLiteral("Must have at least 4 rows and 2 columns");
    else if (n >= m)
        refusal = QStringLiteral("Need more cases than variables");
    else if (a.numgroups1 < 2)
        refusal = QStringLiteral("Must have at least two groups");
    else if (grouped < a.numgroups1 + 2)
        refusal = QStringLiteral("Need at least two more grouped rows than groups");
    if (!refusal.isEmpty())
        platform::showError(refusal);
    return refusal.isEmpty();
}

// Same formula as the axes field that cva fills: 3 groups and 5 columns give 2. Since acceptable
// demands two groups and two columns, the value is at least 1, and it is 1 exactly when there are
// two groups.
int TdiscrimForm::axes() const { return std::min(arr->numgroups1 - 1, arr->numcolumns); }

// A repeated execute whose checks fail keeps the previous selection and results.
void TdiscrimForm::execute()
{
    // The selection goes to a local first, so that arr changes only after both checks have passed.
    TmyarrayP taken;
    if (!getarray(taken, false) || !acceptable(*taken))
        return;
    arr = std::move(taken);
    // From here until the flag is set again arr and result_ may belong to different selections, so
    // the option slots must not draw.
    computed = false;
    fillcolmeans(arr->arr);
    // cva centres its argument in place; the copy keeps the selected values as they are.
    TarrayDD B = arr->arr;
    result_ = cva(B, arr->numrows, arr->numcolumns, arr->group1nums, arr->numgroups1);
    // A message does not end the run: eigenvalues, scores and loadings are ready before cva tries
    // the classification, and the tables below handle either error code themselves.
    for (const QString &message : result_.messages)
        platform::showError(message);
    setaxiscontrols();
    if (axes() == 1) {
        const TarrayD scores = firstaxisscores(result_.CVscores, arr->group1nums, 0);
        // The bin count and the range come from both groups pooled, so that their histograms share
        // the same bins. The count is at least 10: a suggestion of 6 becomes 10, one of 14 stays.
        numbins = std::max(histbins(scores), 10);
        // Starting at begin() + 1 leaves out the filler, whose 0 would stretch a range of 2 to 5
        // down to 0. At least four grouped rows are present, so both iterators point to a score.
        const auto [lo, hi] = std::minmax_element(scores.begin() + 1, scores.end());
        startbin = *lo;
        endbin = *hi;
        // Without the block, setValue would run the slot that writes the spin box's value back
        // into numbins.
        const QSignalBlocker block(binsSpin);
        binsSpin->setValue(numbins);
    }
    // Must precede columnsplot, which returns at once while the flag is false.
    computed = true;
    columnsplot();
    fillscoretable();
    filloadtable();
    fillclasstable();
    fillconfustable();
    show();
}

void TdiscrimForm::setaxiscontrols()
{
    const int k = axes();
    for (int a = 0; a < 4; ++a) {
        // There are at most four texts, one per axis: 3 groups with 5 columns give two, so the
        // third and fourth lines of the table are hidden and emptied.
        const bool shown = a < result_.eigentexts.size();
        for (QLabel *l : {axisLabels[a], eLabels[a], pLabels[a]})
            l->setVisible(shown);
        eLabels[a]->setText(shown ? result_.eigentexts[a] : QString());
        pLabels[a]->setText(shown ? result_.percenttexts[a] : QString());
    }
    // Clearing and refilling the combos changes their current index several times; the blocks keep
    // these passing states from reaching columnsplot.
    const QSignalBlocker b1(pc1Combo), b2(pc2Combo);
    pc1Combo->clear();
    pc2Combo->clear();
    for (int a = 1; a <= std::min(k, 4); ++a) {
        pc1Combo->addItem(ordplot::axisname(a));
        if (k > 1)
            pc2Combo->addItem(ordplot::axisname(a));
    }
    pc1Combo->setCurrentIndex(0);
    // Starts with axis 1 against axis 2. With one axis this combo is empty, hence -1, and the
    // histogram does not read it.
    pc2Combo->setCurrentIndex(k > 1 ? 1 : -1);
    const bool single = k == 1;
    // The casts give the list one element type, which the loop needs for deduction from labels,
    // combos and check boxes.
    for (QWidget *w : {static_cast<QWidget *>(yaxisLabel), static_cast<QWidget *>(pc2Combo),
                       static_cast<QWidget *>(biplotCheck), static_cast<QWidget *>(ellipseCheck),
                       static_cast<QWidget *>(convexCheck), static_cast<QWidget *>(labelsCheck)})
        w->setVisible(!single);
    binsLabel->setVisible(single);
    binsSpin->setVisible(single);
}

void TdiscrimForm::columnsplot()
{
    if (!computed)
        return;
    // The callback lets the panel ask for the same plot again. The axes flag is set only when
    // beginplot returns true, so other redraws leave it as it is.
    if (scatterPanel->beginplot([this] { columnsplot(); }))
        scatterPanel->graph()->axes = true;
    grcontextP grc = scatterPanel->graph();
    if (axes() == 1)
        drawhistogram(grc);
    else
        drawscatter(grc);
    grautoscale(grc, true, true);
    scatterPanel->endplot();
}

// Both groups' first-axis scores over one set of bins.
void TdiscrimForm::drawhistogram(grcontextP grc)
{
    grc->xlabeltext = QStringLiteral("Discriminant");
    grc->ylabeltext = QStringLiteral("Frequency");
    grc->centerAx = false;
    grc->frame = true;
    grsetscale(grc);
    // Two groups are certain here, because a single axis with at least two columns means exactly
    // that.
    for (int g = 1; g <= 2; ++g) {
        // Fresh copies for each group, so that nothing plothistogram does to them can shift the
        // shared range in the fields.
        double start = startbin, end = endbin;
        plothistogram(grc, firstaxisscores(result_.CVscores, arr->group1nums, g), g - 1, 2, 0, numbins, start, end,
                      false, false, false, false, false);
    }
}

void TdiscrimForm::drawscatter(grcontextP grc)
{
    // Combo positions count from 0 and score columns from 1, so the first entry is axis 1. The
    // combos offer at most four axes, though the score table lists them all.
    const int a = pc1Combo->currentIndex() + 1, b = pc2Combo->currentIndex() + 1;
    grc->xlabeltext = ordplot::axisname(a);
    grc->ylabeltext = ordplot::axisname(b);
    grc->centerAx = true;
    grc->frame = false;
    grsetscale(grc);
    const int m = arr->numrows, n = arr->numcolumns;
    TarrayD x(m + 1, 0), y(m + 1, 0);
    for (int i = 1; i <= m; ++i) {
        x[i] = result_.CVscores[i][a];
        y[i] = result_.CVscores[i][b];
    }
    plotpointsymbols(grc, x, y, 1, arr->rowsymbols, arr->rowcolors, false);
    // The vectors use the WcovC loadings whichever matrix the Loadings tab shows. L is the largest
    // absolute component on either axis, so loadings of 0.5 and -2 give L = 2 and the largest
    // component is drawn at biplotlength.
    if (biplotCheck->isChecked()) {
        TarrayD vx(n + 1, 0), vy(n + 1, 0);
        double L = 0;
        for (int k = 1; k <= n; ++k) {
            vx[k] = result_.CVvis[k][a];
            vy[k] = result_.CVvis[k][b];
            L = std::max({L, std::fabs(vx[k]), std::fabs(vy[k])});
        }
        // If all the loadings on these two axes are 0 there is no direction to draw, and the
        // division would fail.
        if (L > 0)
            ordplot::plotbiplotvectors(grc, vx, vy, ordplot::biplotlength(y) / L, arr->colnames, ordplot::Blue);
    }
    plotrowlabels(grc, x, y, ordplot::Blue, arr->rownames, labelsCheck->isChecked(), false);
    if (ellipseCheck->isChecked())
        plotellipses(grc, x, y, arr->group1nums, arr->rowcolors, false);
    if (convexCheck->isChecked())
        plotconvexhulls(grc, x, y, arr->group1nums, arr->numgroups1, arr->rowcolors, false);
    if (grouplabelsCheck->isChecked())
        plotgrouplabels(grc, x, y, arr->group1nums, arr->group1names, false);
}

void TdiscrimForm::fillscoretable()
{
    const int m = arr->numrows, k = axes();
    platform::ResultGrid &g = *TMSFMXGrid1;
    g.beginupdate();
    // The grid takes the column before the row, in setsize and setcell alike, the reverse of the
    // result arrays; the extra column and row hold the headings.
    g.setsize(k + 1, m + 1);
    g.setcell(0, 0, QString());
    for (int j = 1; j <= k; ++j)
        g.setcell(j, 0, ordplot::axisname(j));
    for (int i = 1; i <= m; ++i) {
        g.setcell(0, i, arr->rownames.value(i - 1));
        for (int j = 1; j <= k; ++j)
            g.setcell(j, i, numfmt::result(result_.CVscores[i][j], 5));
    }
    g.endupdate();
}

void TdiscrimForm::filloadtable()
{
    const int n = arr->numcolumns, k = axes();
    // Both matrices are variables by axes, so one loop serves either; the reference avoids a copy.
    const TarrayDD &values = matCRadio->isChecked() ? result_.CV : result_.CVvis;
    platform::ResultGrid &g = *TMSFMXGrid2;
    g.beginupdate();
    g.setsize(k + 1, n + 1);
    g.setcell(0, 0, QString());
    for (int j = 1; j <= k; ++j)
        g.setcell(j, 0, ordplot::axisname(j));
    for (int i = 1; i <= n; ++i) {
        g.setcell(0, i, arr->colnames.value(i - 1));
        for (int j = 1; j <= k; ++j)
            g.setcell(j, i, numfmt::result(values[i][j], 5));
    }
    g.endupdate();
}

// Empty when the classification failed.
void TdiscrimForm::fillclasstable()
{
    platform::ResultGrid &g = *TMSFMXGrid3;
    // classified is empty in this case, so the loop below must not be reached.
    if (result_.errtype == 1) {
        g.setsize(0, 0);
        return;
    }
    const int m = arr->numrows;
    const QStringList &names = arr->group1names;
    auto groupname = [&names](int group) {
        // Names count from 0 and groups from 1; value() returns an empty text for a number without
        // a name.
        return group == missinggroup ? QString() : names.value(group - 1);
    };
    g.beginupdate();
    g.setsize(4, m + 1);
    const QStringList heads{QStringLiteral("Point"), QStringLiteral("Given group"), QStringLiteral("Classification"),
                            QStringLiteral("Jackknifed")};
    for (int c = 0; c < 4; ++c)
        g.setcell(c, 0, heads[c]);
    for (int i = 1; i <= m; ++i) {
        const int given = arr->group1nums[i];
        g.setcell(0, i, arr->rownames.value(i - 1));
        g.setcell(1, i, given == missinggroup ? QStringLiteral("?") : groupname(given));
        g.setcell(2, i, groupname(result_.classified[i]));
        // After a failed cross-validation the whole column stays blank, including rows whose class
        // was found before the failure.
        g.setcell(3, i, result_.errtype == 0 ? groupname(result_.jackknifed[i]) : QString());
    }
    g.endupdate();
    for (int c = 0; c < 4; ++c)
        g.setcolwidth(c, 125);
}

// Rows the given groups, columns the predicted ones; empty, with "NA", when
// the chosen classes are incomplete.
void TdiscrimForm::fillconfustable()
{
    platform::ResultGrid &g = *TMSFMXGrid4;
    const TarrayI *predicted = predictions(result_, jackCheck->isChecked());
    if (!predicted) {
        g.setsize(0, 0);
        percLabel->setText(QStringLiteral("NA"));
        return;
    }
    const int G = arr->numgroups1, m = arr->numrows;
    // Index 0 is unused and G + 1 holds the totals: three groups need 5 by 5, with the totals at
    // 4.
    TarrayII C(G + 2, G + 2, 0);
    for (int i = 1; i <= m; ++i) {
        const int given = arr->group1nums[i];
        // An ungrouped row may have a predicted class but has no given one to compare, so it
        // enters neither the counts nor the percentage. For grouped rows the prediction lies in
        // 1..G.
        if (given == missinggroup)
            continue;
        const int p = (*predicted)[i];
        // With G = 3, a row of group 2 predicted as 3 adds to C[2][3], the row total C[2][4], the
        // column total C[4][3] and the grand total C[4][4].
        ++C[given][p];
        ++C[given][G + 1];
        ++C[G + 1][p];
        ++C[G + 1][G + 1];
    }
    g.beginupdate();
    g.setsize(G + 2, G + 2);
    g.setcell(0, 0, QString());
    for (int k = 1; k <= G; ++k) {
        g.setcell(k, 0, arr->group1names.value(k - 1));
        g.setcell(0, k, arr->group1names.value(k - 1));
    }
    g.setcell(G + 1, 0, QStringLiteral("Total"));
    g.setcell(0, G + 1, QStringLiteral("Total"));
    int correct = 0;
    for (int q = 1; q <= G + 1; ++q)
        for (int p = 1; p <= G + 1; ++p)
            g.setcell(p, q, QString::number(C[q][p]));
    for (int k = 1; k <= G; ++k)
        correct += C[k][k];
    g.endupdate();
    // The diagonal over the grouped rows: 18 of 20 right gives 90. The divisor is not 0, since
    // acceptable requires at least four grouped rows.
    percLabel->setText(numfmt::result(100.0 * correct / C[G + 1][G + 1], 4));
}
