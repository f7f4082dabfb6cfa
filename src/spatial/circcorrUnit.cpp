/*
 * Correlates two chosen columns as angles and shows the resulting markup. The execute step checks
 * the input and stores it; compute reads just that stored state and the checkbox, so the page's
 * callback can redo the result without fetching columns again.
 */
#include "spatial/circcorrUnit.h"

#include "platform/modal.h"
#include "platform/resultview.h"
#include "spatial/circcompare.h"
#include "spatial/circtextform.h"
#include "spatial/circular.h"

#include <QCheckBox>

TcirccorrForm::TcirccorrForm(QWidget *owner) : TtestForm(owner, QStringLiteral("circ-corr.html"))
{
    setObjectName(QStringLiteral("circcorrForm"));
    setWindowTitle(QStringLiteral("Circular correlation"));
    setview(circtextpage(this, "circcorr_HTMLText", circcorr_HTMLText, orientationsCheck, [this] { compute(); }));
    resize(480, 300);
}

void TcirccorrForm::execute()
{
    TcolumnsP taken;
    if (!getcolumns(taken))
        return;
    ColumnPairs taken_pairs;
    QString message;
    if (!takecolumnpairs(*taken, taken_pairs, message)) {
        platform::showError(message);
        return;
    }
    if (const QString lost = circstat::lostdirection(*taken); !lost.isEmpty()) {
        platform::showError(lost);
        return;
    }
    // Stored only after both checks pass, so a refused selection leaves the earlier columns and
    // pairs matching the text on display.
    columns = std::move(taken);
    pairs = std::move(taken_pairs);
    compute();
    show();
}

void TcirccorrForm::compute()
{
    // Stays null until execute first succeeds, and the callback has nothing to correlate before
    // then.
    if (!columns)
        return;
    circcorr_HTMLText->setmarkup(circcorrelation(pairs.x, pairs.y, pairs.n, orientationsCheck->isChecked(),
                                                 columns->columnlist[0].name, columns->columnlist[1].name)
                                     .markup);
}
