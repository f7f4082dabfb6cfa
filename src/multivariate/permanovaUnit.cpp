/*
 * Runs the one-way PERMANOVA dialog: it checks the selection, computes the overall test in a task
 * and then starts a second task for the pairs of groups. compute gathers all input before the
 * first task starts, and the summary is written before the pairwise run begins. The pairwise
 * results stay in pairs, so that changing the displayed table only refills the grid. fillfpairgrid
 * overwrites the cells whose F is infinite or undefined after the general fill.
 */
#include "multivariate/permanovaUnit.h"

#include "multivariate/permutationentry.h"
#include "platform/modal.h"
#include "platform/numberformat.h"
#include "platform/resultgrid.h"
#include "platform/resultview.h"

#include <QCheckBox>
#include <QComboBox>
#include <cmath>


void fillfpairgrid(platform::ResultGrid &grid, const FPairs &pairs, int display)
{
    fillpairgrid(grid, pairs.tests, PairDisplay(display), 4, QString());
    grid.beginupdate();
    // These cells are replaced in every display, F values included, and in both halves of the
    // grid. It has to follow fillpairgrid, which would otherwise write over them.
    for (auto [i, j] : pairs.undefinedp) {
        grid.setcell(i, j, QStringLiteral("NA"));
        grid.setcell(j, i, QStringLiteral("NA"));
    }
    // Only the F display needs this: an infinite F still has an ordinary p. The diagonal holds no
    // test and is left out.
    if (PairDisplay(display) == PairDisplay::Statistic)
        for (int i = 1; i <= pairs.tests.k; ++i)
            for (int j = 1; j <= pairs.tests.k; ++j)
                if (i != j && std::isinf(pairs.tests.stat[i][j]))
                    grid.setcell(i, j, ftext(pairs.tests.stat[i][j], 4));
    grid.endupdate();
}

QStringList fpairitems()
{
    // The order matters: the combo's index is cast straight to PairDisplay, so a moved or added
    // entry has to match that enumeration.
    return {QStringLiteral("p-values, uncorrected significance"),
            QStringLiteral("p-values, sequential Bonferroni significance"),
            QStringLiteral("Bonferroni-corrected p values"), QStringLiteral("F values")};
}

namespace permanovaform {

QString permanovaline(const QString &caption, const QString &value)
{
    return QStringLiteral("<b>") + caption + QStringLiteral(":</b><ind x=\"200\">") + value + QStringLiteral("<br>");
}

} // namespace permanovaform

using namespace permanovaform;

TpermanovaForm::TpermanovaForm(QWidget *owner) : TdistancetestForm(owner, QStringLiteral("permanova.html"))
{
    setObjectName(QStringLiteral("permanovaForm"));
    setWindowTitle(QStringLiteral("One-way PERMANOVA"));
    repmeasCheck = new QCheckBox(QStringLiteral("Repeated measures"));
    repmeasCheck->setObjectName(QStringLiteral("repmeasCheck"));
    addtab(summarypage(repmeasCheck), QStringLiteral("Summary"));
    addtab(pairwisetab(fpairitems(), pairwiseCombo, pairGrid), QStringLiteral("Pairwise"));
    finishcontrols();
    connect(pairwiseCombo, &QComboBox::currentIndexChanged, this, &TpermanovaForm::fillstringgrid);
    resize(640, 380);
}

QString TpermanovaForm::refusal(const Tmyarray &a) const
{
    return grouprefusal(a, 4, QStringLiteral("At least four rows required"));
}

void TpermanovaForm::compute()
{
    int P = 0;
    if (!beginrun(P))
        return;
    // The layout is checked before any task starts, since permanovadesign reads subjects purely
    // from row positions. group1nums is 1-based, so the range starts at element 1 and the copied
    // labels are 0-based.
    if (repmeasCheck->isChecked() &&
        !subjectblocks(std::vector<int>(&arr->group1nums[1], &arr->group1nums[1] + arr->numrows), arr->numgroups1)) {
        platform::showError(QStringLiteral("Repeated measures requires each group's rows in one consecutive block, "
                                           "all blocks of equal N with the subjects in the same order"));
        repmeasCheck->setChecked(false);
        return endwithoutresult();
    }
    // "Mixed" asked once for the whole data and every pair
    PermanovaInput in{grouptestinput(*arr, *corrCombo, this, P), repmeasCheck->isChecked()};
    // The input is captured by value twice: the worker computes from its own copy, and the
    // completion handler keeps another for the pairwise run. The handler is mutable so that it can
    // move that copy on.
    task.start([in] { return onewaypermanova(in); },
               [this, in](const OnewayPermanova &r) mutable {
                   if (r.outcome == PermanovaOutcome::distancefailed || r.outcome == PermanovaOutcome::zerowithin) {
                       platform::showError(r.outcome == PermanovaOutcome::zerowithin
                                               ? QStringLiteral("Zero within-group sum of squares")
                                               : QStringLiteral("Error in distance computation"));
                       return endwithoutresult();
                   }
                   // A cancelled run returns before hasresult is set and leaves the summary and
                   // the pairs untouched.
                   if (r.outcome == PermanovaOutcome::cancelled)
                       return;
                   hasresult = true;
                   auto num = [](double v) { return numfmt::gen(v, 4, 2); };
                   QString s = QStringLiteral("<b>PERMANOVA</b><br><br>");
                   s += permanovaline(QStringLiteral("Permutation <i>N</i>"), QString::number(r.permutations));
                   s += permanovaline(QStringLiteral("Total sum of squares"), num(r.sums.sst));
                   s += permanovaline(QStringLiteral("Within-group sum of squares"), num(r.sums.ssw));
                   if (in.repeated)
                       s += permanovaline(QStringLiteral("Error sum of squares"), num(r.sums.error()));
                   s += permanovaline(QStringLiteral("<i>F</i>"), ftext(r.F, 4));
                   s += permanovaline(QStringLiteral("<i>p</i> (same)"), num(r.p));
                   TMSFMXHTMLText1->setmarkup(s);
                   pairs = FPairs{pairwisetests(in.ng), {}}; // the previous run's pairs go
                   setpairgrid(*pairGrid, arr->group1names);
                   // Moving the input away has to be the last step, because in.repeated and in.ng
                   // are read above.
                   startpairs(std::move(in));
               });
}

void TpermanovaForm::startpairs(PermanovaInput input)
{
    task.start(
        [input] {
            // The outcome is not passed on: after a failed build the pairs tested so far are still
            // shown, and the others stay untested.
            PermanovaOutcome outcome;
            return permanovapairs(input, outcome);
        },
        [this](FPairs tests) {
            pairs = std::move(tests);
            fillstringgrid();
        });
}

void TpermanovaForm::fillstringgrid()
{
    // The combo can change before any run has produced pairs; k is then 0 and there is nothing to
    // fill.
    if (pairs.tests.k > 0)
        fillfpairgrid(*pairGrid, pairs, pairwiseCombo->currentIndex());
}
