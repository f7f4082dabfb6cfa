/*
 * Pairs two numeric columns row by row, runs three paired tests on them in the background and
 * shows the joined text in one view. takepairs makes the checks on the data, with a message for
 * each cause, before execute shows the window. The work function holds its own copy of the pairs.
 */
#include "univariate/twosamplepairedUnit.h"

#include "platform/modal.h"
#include "platform/resultview.h"
#include "table/selection.h"
#include "univariate/pairedtests.h"

#include <algorithm>

namespace {

// The complete pairs of two columns of equal span, with a message when
// there is nothing to pair.
bool takepairs(const Tcolumns &columns, PairedSamples &pairs)
{
    // Text columns are passed over, so two numeric columns and one of type String are accepted.
    std::vector<const Tcolumn *> valued;
    for (const Tcolumn &c : columns.columnlist)
        if (c.datatype != QLatin1String("String"))
            valued.push_back(&c);
    if (valued.size() != 2) {
        platform::showError(QStringLiteral("Two columns must be selected"));
        return false;
    }
    const Tcolumn &a = *valued[0], &b = *valued[1];
    if (a.nall != b.nall) {
        platform::showError(QStringLiteral("Paired tests require equal number of values in the two columns"));
        return false;
    }
    // Slot 0 is filler, so pairs start at index 1. A row missing in either column is dropped from
    // both: 5, missing, 7 against 1, 2, 3 leaves (5, 1) and (7, 3).
    pairs = {a.name, b.name, {0}, {0}};
    for (int k = 1; k <= a.nall; ++k)
        if (!ismissing(a.vec[k]) && !ismissing(b.vec[k])) {
            pairs.x1.push_back(a.vec[k]);
            pairs.x2.push_back(b.vec[k]);
        }
    if (pairs.count() < 2) {
        platform::showError(QStringLiteral("More than one value pair must be given"));
        return false;
    }
    // The sign and Wilcoxon tests use only these differences.
    if (pairs.nonzerodifferences().size() < 2) {
        platform::showError(QStringLiteral("The samples are identical"));
        return false;
    }
    return true;
}

} // namespace

TtwosamplepairedForm::TtwosamplepairedForm(QWidget *owner) : TtestForm(owner, QStringLiteral("twosamplepaired.html"))
{
    setObjectName(QStringLiteral("twosamplepairedForm"));
    setWindowTitle(QStringLiteral("Two-sample paired tests"));
    TMSFMXHTMLText1 = new platform::ResultText;
    TMSFMXHTMLText1->setObjectName(QStringLiteral("TMSFMXHTMLText1"));
    TMSFMXHTMLText1->setmarkup(QStringLiteral("Computing ..."));
    setview(TMSFMXHTMLText1);
    resize(461, 377);
}

void TtwosamplepairedForm::execute()
{
    // A call during a run is ignored without a message.
    if (task.busy())
        return;
    TcolumnsP columns;
    if (!getcolumns(columns))
        return;
    PairedSamples pairs;
    if (!takepairs(*columns, pairs))
        return;
    show();
    task.start(
        [pairs] {
            TarrayD rounding;
            // Also fills rounding, so it must precede wilcoxontest.
            const TarrayD nonzero = pairs.nonzerodifferences(&rounding);
            return pairedttest(pairs) + signtest(nonzero) + wilcoxontest(nonzero, rounding);
        },
        [this](const QString &text) { TMSFMXHTMLText1->setmarkup(text); });
}
