/*
 * Runs the one-way ANOSIM for a window and shows its summary, pairwise table and box plot. The
 * work is two background tasks in a row: compute starts the global test, whose completion writes
 * the summary, draws the box plot and passes the same input to startpairs, whose completion fills
 * the grid. The handlers for redrawing read the stored global, grouporg and pairs, so a changed
 * option repeats no permutations; they return early until there is something to show.
 */
#include "multivariate/anosimUnit.h"

#include "analysis/graphpanel.h"
#include "graph/graphUnit.h"
#include "multivariate/permutationentry.h"
#include "platform/formparts.h"
#include "platform/modal.h"
#include "platform/numberformat.h"
#include "platform/resultgrid.h"
#include "platform/resultview.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QRadioButton>
#include <QToolButton>

#include <algorithm>

namespace anosimform {

constexpr TAlphaColor BoxColour = 0xFFD2B48Cu; // tan

QString anosimnum(double v) { return numfmt::gen(v, 4, 2); }

// Both texts go in as markup, so a caption may carry tags such as <i>, and plain text must not
// contain characters that markup would interpret.
QString anosimline(const QString &caption, const QString &value)
{
    return QStringLiteral("<b>") + caption + QStringLiteral(":</b><ind x=\"150\">") + value + QStringLiteral("<br>");
}

} // namespace anosimform

using namespace anosimform;

TanosimForm::TanosimForm(QWidget *owner) : TdistancetestForm(owner, QStringLiteral("anosim.html"))
{
    setObjectName(QStringLiteral("anosimForm"));
    setWindowTitle(QStringLiteral("One-way ANOSIM"));
    addtab(summarypage(), QStringLiteral("Summary"));
    // The order of these entries is bound to PairDisplay: fillstringgrid casts the combo's index
    // straight to it.
    addtab(pairwisetab({QStringLiteral("p-values, uncorrected significance"),
                        QStringLiteral("p-values, sequential Bonferroni significance"),
                        QStringLiteral("Bonferroni-corrected p values"), QStringLiteral("R values")},
                       pairwiseCombo, pairGrid),
           QStringLiteral("Pairwise"));

    boxPanel = new TgraphPanel(this, 381, 346);
    boxPanel->setObjectName(QStringLiteral("TabItemPlot"));
    outlierCheck = boxPanel->addoption(new QCheckBox(QStringLiteral("Outliers")));
    outlierCheck->setObjectName(QStringLiteral("outlierCheck"));
    QGroupBox *quartiles = boxPanel->addoption(radioGroup(
        QStringLiteral("Quartile method"),
        {{"roundingRadio", QStringLiteral("Rounding")}, {"interpRadio", QStringLiteral("Interpolation")}}));
    roundingRadio = quartiles->findChild<QRadioButton *>(QStringLiteral("roundingRadio"));
    interpRadio = quartiles->findChild<QRadioButton *>(QStringLiteral("interpRadio"));
    interpRadio->setChecked(true);
    boxPanel->graphsetButton->setEnabled(false); // until a box plot exists
    addtab(boxPanel, QStringLiteral("Box plot"));

    finishcontrols();
    connect(pairwiseCombo, &QComboBox::currentIndexChanged, this, &TanosimForm::fillstringgrid);
    connect(outlierCheck, &QCheckBox::toggled, this, &TanosimForm::columnsplot);
    // One connection is enough: the two radio buttons exclude each other, so interpRadio toggles
    // at each change of method, and connecting both would draw twice.
    connect(interpRadio, &QRadioButton::toggled, this, &TanosimForm::columnsplot);
    resize(541, 409);
}

// Returns the reason the data can't be tested, or an empty string when they can.
QString TanosimForm::refusal(const Tmyarray &a) const
{
    if (a.numrows < 2)
        return QStringLiteral("At least 2 rows required");
    if (a.numgroups1 < 2)
        return QStringLiteral("At least 2 groups required");
    std::vector<int> sizes(a.numgroups1 + 1, 0);
    for (int i = 1; i <= a.numrows; ++i) {
        // Must come before the count below, which uses the group number as an index into sizes.
        if (a.group1nums[i] == missinggroup)
            return QStringLiteral("Group column can not contain unknown values");
        ++sizes[a.group1nums[i]];
    }
    // Skips slot 0, which belongs to no group and stays 0. A group number without rows is refused
    // as well, as its count is below 2.
    if (std::any_of(sizes.begin() + 1, sizes.end(), [](int n) { return n < 2; }))
        return QStringLiteral("Each group must contain at least two rows");
    return {};
}

void TanosimForm::compute()
{
    int P = 0;
    if (!beginrun(P))
        return;
    // "Mixed" asked once for the whole data and every pair
    OnewayAnosimInput in = grouptestinput(*arr, *corrCombo, this, P);
    // Each function holds its own copy of the input; the completion is mutable so that it can move
    // its copy on to startpairs.
    task.start([in] { return onewayanosim(in); },
               [this, in](OnewayAnosim result) mutable {
                   if (result.outcome == AnosimOutcome::distancefailed) {
                       platform::showError(QStringLiteral("Error in distance computation"));
                       return endwithoutresult();
                   }
                   // Returns before anything is stored, so global, grouporg and pairs keep their
                   // earlier values.
                   if (result.outcome == AnosimOutcome::cancelled)
                       return;
                   global = std::move(result);
                   grouporg = in.groups;
                   hasresult = true;
                   QString s = QStringLiteral("<b>ANOSIM</b><br><br>");
                   s += anosimline(QStringLiteral("Permutation <i>N</i>"), QString::number(global.permutations));
                   s += anosimline(QStringLiteral("Mean rank within"), anosimnum(global.stat.meanwithin));
                   s += anosimline(QStringLiteral("Mean rank between"), anosimnum(global.stat.meanbetween));
                   s += anosimline(QStringLiteral("<i>R</i>"), anosimnum(global.stat.R));
                   s += anosimline(QStringLiteral("<i>p</i> (same)"), anosimnum(global.p));
                   TMSFMXHTMLText1->setmarkup(s);
                   pairs = pairwisetests(in.ng); // the previous run's pairs go
                   setpairgrid(*pairGrid, arr->group1names);
                   // Comes after pairs is replaced, because columnsplot takes the number of groups
                   // from pairs.k.
                   columnsplot();
                   startpairs(std::move(in));
               });
}

void TanosimForm::startpairs(OnewayAnosimInput input)
{
    task.start(
        [input] {
            // Only needed as an argument: anosimpairs returns the pairs it has tested whatever the
            // outcome, so the grid can be filled from a partial set.
            AnosimOutcome outcome;
            return anosimpairs(input, outcome);
        },
        [this](PairwiseTests tests) {
            pairs = std::move(tests);
            fillstringgrid();
        });
}

void TanosimForm::fillstringgrid()
{
    // k is 0 until a global test has finished, and the combo box can be changed before that.
    if (pairs.k == 0)
        return;
    fillpairgrid(*pairGrid, pairs, PairDisplay(pairwiseCombo->currentIndex()), 4, QString());
}

void TanosimForm::columnsplot()
{
    if (!hasresult)
        return;
    // These settings are made only when beginplot returns true; the labels, positions and scale
    // further down are set again at each draw.
    if (boxPanel->beginplot([this] { columnsplot(); })) {
        grcontextP grc = boxPanel->graph();
        grc->axes = true;
        grc->xlabels = true;
        grc->ylabeltext = QStringLiteral("Ranked distance");
    }
    grcontextP grc = boxPanel->graph();
    const int ng = int(pairs.k);
    const int method = roundingRadio->isChecked() ? 0 : 1;
    // The labels are appended below, so without clearing them a redraw would add a second set.
    // Position 0 is a placeholder, as the positions are 1-based.
    grc->xlabelstringlist.clear();
    grc->xlabelpos.assign(1, 0);
    grc->M = ng + 1;
    grsetscale(grc);
    const auto boxes = anosimboxranks(global.ranks, grouporg, ng);
    // "Between" stands at position 1 and group b at b + 1: 3 groups give four boxes at 1 to 4.
    for (int b = 0; b <= ng; ++b) {
        grc->xlabelstringlist.append(b == 0 ? QStringLiteral("Between") : QStringLiteral("Group %1").arg(b));
        grc->xlabelpos.push_back(b + 1);
        // One slot more than the ranks, since plotboxplot is given a 1-based array. Two groups of
        // two rows, the least refusal accepts, put at least one rank in each box.
        TarrayD values(int(boxes[b].size()) + 1);
        std::copy(boxes[b].begin(), boxes[b].end(), &values[1]);
        plotboxplot(grc, values, b + 1, 1, method, false, outlierCheck->isChecked(), false, BoxColour);
    }
    grautoscale(grc, true, true);
    // Overrides the x range found by grautoscale, so it has to follow it, and grsetscale is called
    // again for the new limits. With 3 groups the axis runs from 0 to 5, one unit beyond the outer
    // positions.
    grc->xscalestart = 0;
    grc->xscaleend = ng + 2;
    grsetscale(grc);
    boxPanel->endplot();
    boxPanel->graphsetButton->setEnabled(true);
}
