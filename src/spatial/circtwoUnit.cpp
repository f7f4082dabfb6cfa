/*
 * Compares two columns of angles and shows the outcome as one text. execute validates the
 * selection and stores the present values of both columns, and compute derives the text from them,
 * so a toggle of the axial box repeats the tests without reading the selection again.
 */
#include "spatial/circtwoUnit.h"

#include "numlib/descriptive.h"
#include "platform/modal.h"
#include "platform/resultview.h"
#include "spatial/circcompare.h"
#include "spatial/circtextform.h"
#include "spatial/circular.h"

#include <QCheckBox>

TcirctwoForm::TcirctwoForm(QWidget *owner) : TtestForm(owner, QStringLiteral("circ-twosample.html"))
{
    setObjectName(QStringLiteral("circtwoForm"));
    setWindowTitle(QStringLiteral("Circular analysis, two samples"));
    setview(circtextpage(this, "circtwo_HTMLText", circtwo_HTMLText, orientationsCheck, [this] { compute(); }));
    resize(480, 360);
}

void TcirctwoForm::execute()
{
    TcolumnsP taken;
    if (!getcolumns(taken))
        return;
    if (taken->columnlist.size() != 2) {
        platform::showError(QStringLiteral("Two columns must be selected"));
        return;
    }
    if (const QString lost = circstat::lostdirection(*taken); !lost.isEmpty()) {
        platform::showError(lost);
        return;
    }
    // The arrays count from 1 and element 0 is unused, so the number of values is size() - 1: five
    // cells with one missing give a size of 5 and a count of 4.
    TarrayD first = presentvalues(taken->columnlist[0].vec), second = presentvalues(taken->columnlist[1].vec);
    const int size1 = int(first.size()) - 1, size2 = int(second.size()) - 1;
    if (size1 < 2 || size2 < 2) {
        platform::showError(QStringLiteral("More than one value must be given"));
        return;
    }
    // Nothing is stored until every check has passed, so a refused selection leaves the earlier
    // samples and text in place.
    columns = std::move(taken);
    vec1 = std::move(first);
    vec2 = std::move(second);
    n1 = size1;
    n2 = size2;
    compute();
    show();
}

void TcirctwoForm::compute()
{
    // The check box can call this before a selection has been accepted.
    if (!columns)
        return;
    circtwo_HTMLText->setmarkup(circtwosample(vec1, n1, vec2, n2, orientationsCheck->isChecked(),
                                              columns->columnlist[0].name, columns->columnlist[1].name)
                                    .markup);
}
