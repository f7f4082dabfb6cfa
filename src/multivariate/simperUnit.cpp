/*
 * Runs the SIMPER dialog from selection to filled table. execute takes a selection into arr,
 * refills the group lists and calls compute; the Recompute button calls compute again on the same
 * arr with the controls as they then stand. compute turns arr and the controls into a SimperInput,
 * gets the ranked contributions from simpercontributions and writes one grid row per taxon. The
 * group lists must follow the group numbering of arr, because compute derives group numbers from
 * their positions.
 */
#include "multivariate/simperUnit.h"

#include "multivariate/permutationentry.h"
#include "multivariate/simper.h"
#include "platform/formparts.h"
#include "platform/modal.h"
#include "platform/numberformat.h"
#include "platform/resultnumber.h"
#include "platform/resultgrid.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QToolButton>

namespace simperform {

// The first failing check gives the message. The two-group check also guarantees that execute can
// preselect the second entry of groupCombo2.
QString simperrefusal(const Tmyarray &a)
{
    if (a.numrows < 4 || a.numcolumns < 2)
        return QStringLiteral("Must have at least 4 rows and 2 columns");
    if (a.numgroups1 < 2)
        return QStringLiteral("Must have at least two groups");
    return unknownsrefusal(a);
}

// Contrib. % and Cumulative % of an overall average of 0 are undefined.
QString simperpercent(double part, double overall)
{
    // A part of 25 in an overall 50 gives 50 %.
    return overall != 0 ? numfmt::gen(100 * part / overall, 4, 2) : QStringLiteral("NA");
}

} // namespace simperform

using namespace simperform;

TsimperForm::TsimperForm(QWidget *owner) : TtestForm(owner, QStringLiteral("simper.html"), 180)
{
    setObjectName(QStringLiteral("simperForm"));
    setWindowTitle(QStringLiteral("SIMPER"));
    simperGrid = new platform::ResultGrid;
    simperGrid->setObjectName(QStringLiteral("simperGrid"));
    setview(simperGrid);
    addoption(named(new QLabel(QStringLiteral("Group 1")), "Label1"));
    groupCombo1 = addoption(named(new QComboBox, "groupCombo1"));
    addoption(named(new QLabel(QStringLiteral("Group 2")), "Label2"));
    groupCombo2 = addoption(named(new QComboBox, "groupCombo2"));
    poolCheck = addoption(named(new QCheckBox(QStringLiteral("Or pool all groups")), "poolCheck"));
    addoption(named(new QLabel(QStringLiteral("Distance/similarity measure")), "Label3"));
    distCombo = addoption(named(new QComboBox, "distCombo"));
    // compute casts the list position to simpermeasure, so the items must stay in the order of
    // that enum.
    distCombo->addItems({QStringLiteral("Bray-Curtis"), QStringLiteral("Euclidean"), QStringLiteral("Cosine"),
                         QStringLiteral("Chord")});
    recomputeButton = addoption(named(new QToolButton, "recomputeButton"));
    recomputeButton->setText(QStringLiteral("Recompute"));
    addoption(named(new QLabel(QStringLiteral("Overall average dissimilarity:")), "Label4"));
    deltaLabel = addoption(named(new QLabel, "deltaLabel"));
    // The lists and the check box are not connected here: changing them leaves the table as it was
    // until the button is pressed.
    connect(recomputeButton, &QToolButton::clicked, this, &TsimperForm::compute);
    resize(640, 409);
}

void TsimperForm::execute()
{
    // A refused selection leaves arr and the table of an earlier run in place.
    if (!takeselection(arr, simperrefusal))
        return;
    // Cleared first, since a second run would otherwise append its groups to the old ones. Entry 0
    // is group 1, entry 1 is group 2, and so on.
    for (QComboBox *combo : {groupCombo1, groupCombo2}) {
        combo->clear();
        combo->addItems(arr->group1names.mid(0, arr->numgroups1));
    }
    groupCombo1->setCurrentIndex(0);
    // Two different groups from the start, so that the first compute is not turned away for equal
    // ones.
    groupCombo2->setCurrentIndex(1);
    // Shown even when the default measure refuses the data: another measure
    // may take them.
    compute();
    show();
}

// Rebuilds the whole table from arr and the controls. An early return for equal groups keeps the
// old table, while the one for negative values empties it.
bool TsimperForm::compute()
{
    // Without an accepted selection there is nothing to compute.
    if (!arr)
        return false;
    SimperInput in;
    in.data = arr->arr;
    in.m = arr->numrows;
    in.n = arr->numcolumns;
    in.ng = arr->numgroups1;
    // group1nums is read from 1, but groups holds row r at [r - 1].
    for (int r = 1; r <= in.m; ++r)
        in.groups.push_back(arr->group1nums[r]);
    in.measure = simpermeasure(distCombo->currentIndex());
    in.pooled = poolCheck->isChecked();
    // List positions count from 0 and groups from 1.
    in.g1 = groupCombo1->currentIndex() + 1;
    in.g2 = groupCombo2->currentIndex() + 1;
    // A pooled run ignores both lists, so equal entries matter only without pooling.
    if (!in.pooled && in.g1 == in.g2) {
        platform::showError(QStringLiteral("Please select two different groups"));
        return false;
    }
    // A negative value takes a Bray-Curtis dissimilarity above 100 %.
    if (const QString negative = negativecountsrefusal(*arr);
        in.measure == simpermeasure::braycurtis && !negative.isEmpty()) {
        platform::showError(negative);
        // Emptied so that an earlier result is not taken for one of the refused measure.
        simperGrid->setsize(0, 0);
        deltaLabel->clear();
        return false;
    }
    std::vector<int> shown; // the groups of the mean columns
    if (in.pooled)
        for (int g = 1; g <= in.ng; ++g)
            shown.push_back(g);
    else
        shown = {in.g1, in.g2};
    const SimperResult r = simpercontributions(in);
    simperGrid->beginupdate();
    // Four fixed columns and one per shown group, with row 0 for the headers: two groups and 10
    // taxa take 6 columns and 11 rows.
    simperGrid->setsize(4 + int(shown.size()), in.n + 1);
    const QStringList headers = {QStringLiteral("Taxon"), QStringLiteral("Av. dissim"), QStringLiteral("Contrib. %"),
                                 QStringLiteral("Cumulative %")};
    for (int c = 0; c < 4; ++c)
        simperGrid->setcell(c, 0, headers[c]);
    for (size_t v = 0; v < shown.size(); ++v)
        simperGrid->setcell(4 + int(v), 0, QStringLiteral("Mean ") + arr->group1names.value(shown[v] - 1));
    // The contributions with 4 significant digits and the means with 3, or
    // with as many more as differing rows need; far from 0 a mean shows a
    // thousandth of its taxon's spread over the compared rows.
    std::vector<double> contributions(in.n), spreads(in.n);
    // These vectors are ordered by rank, not by taxon, so that their texts can be written straight
    // into the grid rows; t maps a rank back to its taxon.
    std::vector<std::vector<double>> means(shown.size(), std::vector<double>(in.n));
    for (int rank = 1; rank <= in.n; ++rank) {
        const int t = r.ranked[rank - 1];
        contributions[rank - 1] = r.contribution[t - 1];
        // Taken over all the shown groups together, so a taxon has one spread for all its mean
        // columns.
        spreads[rank - 1] = simperspread(in, t, shown);
        for (size_t v = 0; v < shown.size(); ++v)
            means[v][rank - 1] = simpermean(in, t, shown[v]);
    }
    const QStringList contributiontexts = numfmt::distincttexts(contributions, 4, 2);
    std::vector<QStringList> meantexts;
    for (const std::vector<double> &column : means)
        meantexts.push_back(numfmt::spreadtexts(column, spreads, 3, 2));
    double running = 0;
    for (int rank = 1; rank <= in.n; ++rank) {
        const int t = r.ranked[rank - 1];
        const double c = r.contribution[t - 1];
        // Sums the unrounded contributions, so rounding in the shown texts does not pile up: 25,
        // 15 and 10 of 50 give 50, 80 and 100 %.
        running += c;
        simperGrid->setcell(0, rank, arr->colnames.value(t - 1));
        simperGrid->setcell(1, rank, contributiontexts[rank - 1]);
        simperGrid->setcell(2, rank, simperpercent(c, r.overall));
        simperGrid->setcell(3, rank, simperpercent(running, r.overall));
        for (size_t v = 0; v < shown.size(); ++v)
            simperGrid->setcell(4 + int(v), rank, meantexts[v][rank - 1]);
    }
    simperGrid->endupdate();
    // In the units of the measure: percent for Bray-Curtis, a squared distance for Euclidean.
    deltaLabel->setText(numfmt::gen(r.overall, 4, 2));
    return true;
}
