/*
 * Checks a stacked table, collects a measure for each block and the permutation number, and leaves
 * the test to a background task. execute stores the selection together with its block rows, which
 * compute later turns into one DistanceData per block. The task works on its own copy of that
 * input, and its result comes back to the dialog as an error message or as the result text. While
 * the task is busy both entry points return at once.
 */
#include "multivariate/mantelUnit.h"

#include "multivariate/mantel.h"
#include "multivariate/permutationentry.h"
#include "numlib/distances.h"
#include "numlib/distmixed.h"
#include "platform/formparts.h"
#include "platform/modal.h"
#include "platform/numberformat.h"
#include "platform/resultview.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

namespace mantelform {

QString mantelrefusal(const Tmyarray &a)
{
    if (a.numrows < 6)
        return QStringLiteral("At least 6 rows required");
    if (a.numgroups != 1)
        return QStringLiteral("One group column required");
    if (a.numgroups1 != 2 && a.numgroups1 != 3)
        return QStringLiteral("Two or three groups required");
    // The number of groups is checked first because it sets the number of blocks. Block sizes are
    // compared, not the row total: 3 + 3 rows pass, 3 + 4 do not, and a row without a group number
    // counts in neither.
    const auto rows = mantelblockrows(a, a.numgroups1);
    for (const auto &block : rows)
        if (block.size() != rows[0].size())
            return QStringLiteral("The groups must have equal numbers of rows");
    return {};
}

QString mantelline(const QString &caption, const QString &value)
{
    // Both strings are inserted as markup, so a caption can carry italics and a value must not
    // hold stray markup characters.
    return QStringLiteral("<b>") + caption + QStringLiteral(":</b><ind x=\"200\">") + value + QStringLiteral("<br>");
}

QString mantelnum(double v) { return numfmt::gen(v, 4, 2); }

} // namespace mantelform

using namespace mantelform;

TmantelForm::TmantelForm(QWidget *owner) : TtestForm(owner, QStringLiteral("manteltest.html"), 180)
{
    setObjectName(QStringLiteral("mantelForm"));
    setWindowTitle(QStringLiteral("Mantel test"));
    TMSFMXHTMLText1 = new platform::ResultText;
    TMSFMXHTMLText1->setObjectName(QStringLiteral("TMSFMXHTMLText1"));
    setview(TMSFMXHTMLText1);
    // Adds a label and its combo box as a pair. The list given here must be the one compute uses
    // to turn the index back into a measure.
    auto measure = [this](const char *labelname, const QString &caption, const char *name, simindexlist list) {
        QLabel *label = addoption(named(new QLabel(caption), labelname));
        auto *combo = addoption(named(new QComboBox, name));
        combo->setMaxVisibleItems(26);
        fillsimindexcombo(*combo, list);
        return std::pair{label, combo};
    };
    corrCombo1 = measure("Label1", QStringLiteral("Similarity index 1"), "corrCombo1", simindexlist::withgeographic).second;
    corrCombo2 = measure("Label2", QStringLiteral("Similarity index 2"), "corrCombo2", simindexlist::withgeographic).second;
    std::tie(corrLabel3, corrCombo3) =
        measure("Label3", QStringLiteral("Similarity index 3"), "corrCombo3", simindexlist::geographicnotamura);
    // Stays disabled until execute finds three blocks.
    corrLabel3->setEnabled(false);
    corrCombo3->setEnabled(false);
    addoption(named(new QLabel(QStringLiteral("Permutation N:")), "Label4"));
    NEdit = addoption(named(new QLineEdit(QStringLiteral("9999")), "NEdit"));
    NEdit->setAlignment(Qt::AlignRight);
    recomputeButton = addoption(named(new QToolButton, "recomputeButton"));
    recomputeButton->setText(QStringLiteral("Compute"));
    task.lock({recomputeButton});
    connect(recomputeButton, &QToolButton::clicked, this, &TmantelForm::compute);
    resize(541, 409);
}

void TmantelForm::execute()
{
    // Refusing a new selection during a task ensures that the result which arrives belongs to the
    // table held in arr.
    if (task.busy() || !takeselection(arr, mantelrefusal))
        return;
    // These row numbers point into arr, so the two must be replaced together.
    blockrows = mantelblockrows(*arr, arr->numgroups1);
    const bool third = blockrows.size() == 3;
    corrLabel3->setEnabled(third);
    corrCombo3->setEnabled(third);
    show();
}

void TmantelForm::compute()
{
    if (!arr || task.busy())
        return;
    int P = 0;
    if (!readpermutations(NEdit, P))
        return;
    // In block order; mantelrefusal limits the blocks to three, which keeps k inside this array.
    const QComboBox *combos[] = {corrCombo1, corrCombo2, corrCombo3};
    MantelInput in;
    in.permutations = P;
    for (size_t k = 0; k < blockrows.size(); ++k) {
        DistanceData d;
        d.n = int(blockrows[k].size());
        // Found for each block separately, so the matrices may rest on different numbers of
        // columns.
        d.ncols = mantelfindN(*arr, blockrows[k]);
        d.data = mantelblockdata(*arr, blockrows[k], d.ncols);
        // The third combo box was filled from a different list, so the same index there may mean
        // another measure.
        d.index = simindexat(k == 2 ? simindexlist::geographicnotamura : simindexlist::withgeographic,
                             combos[k]->currentIndex());
        d.mixed.owner = this;
        // Stops at the shorter of the two, as the type list may not cover all columns.
        for (int j = 0; j < d.ncols && j < arr->datatypes.size(); ++j)
            d.mixed.datatypes.append(arr->datatypes[j]);
        if (d.index == simindex::mixed)
            askmixedchoices(d.mixed, d.ncols); // asked here, before the task
        in.blocks.push_back(std::move(d));
    }
    // Kept for the result handler, which does not hold the input.
    const bool partial = in.blocks.size() == 3;
    // The input is captured by value because compute may have returned, and its locals be gone,
    // before the task reads it.
    task.start([in] { return manteltest(in); },
               [this, partial](const MantelResult &r) {
                   const QString K = QString::number(r.matrix);
                   if (r.outcome == MantelOutcome::buildfailed)
                       return platform::showError(QStringLiteral("Error computing matrix ") + K);
                   if (r.outcome == MantelOutcome::zerovariance)
                       return platform::showError(QStringLiteral("Zero variance in distance matrix ") + K);
                   // A cancelled run leaves the previous text on display.
                   if (r.outcome == MantelOutcome::cancelled)
                       return;
                   QString s = QStringLiteral("<b>Mantel test</b><br><br>");
                   s += mantelline(QStringLiteral("Permutation <i>N</i>"), QString::number(r.permutations));
                   s += mantelline(partial ? QStringLiteral("Partial correlation <i>R</i>")
                                           : QStringLiteral("Correlation <i>R</i>"),
                                   mantelnum(r.R));
                   s += mantelline(QStringLiteral("<i>p</i> (uncorr; onetailed)"), mantelnum(r.p));
                   TMSFMXHTMLText1->setmarkup(s);
               });
}
