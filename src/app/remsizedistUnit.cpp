/*
 * Holds one selected block from opening until OK is clicked. Opening reads the block, refuses it
 * when a column has no valid value, and fills the other gaps with column means before the window
 * is shown, so the click works on a complete block. The click turns the radio buttons into a
 * method, hands the block to remsizedisttransform, which computes and writes the cells, and closes
 * the window.
 */
#include "app/remsizedistUnit.h"

#include "platform/formparts.h"
#include "table/maindata.h"
#include "numlib/vurnlib.h"
#include "platform/modal.h"

#include <QBoxLayout>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>

TremsizedistForm::TremsizedistForm(QWidget *owner) : Tform(owner)
{
    setObjectName(QStringLiteral("remsizedistForm"));
    setWindowTitle(QStringLiteral("Remove size from distances"));
    setAttribute(Qt::WA_DeleteOnClose);
    resize(265, 175);

    // The first string of each entry is the object name looked up below, so the two must change
    // together. The third button needs no pointer, being the case left over in computeButtonClick.
    QGroupBox *group = radioGroup(QStringLiteral("Method"), {{"RadioIsoBurnaby", QStringLiteral("Isometric Burnaby")},
                                                             {"RadioAlloBurnaby", QStringLiteral("Allometric Burnaby")},
                                                             {"RadioAlloStandard", QStringLiteral("Allometric vs. standard")}});
    RadioIsoBurnaby = group->findChild<QRadioButton *>(QStringLiteral("RadioIsoBurnaby"));
    RadioAlloBurnaby = group->findChild<QRadioButton *>(QStringLiteral("RadioAlloBurnaby"));

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addLayout(buttonPanel(this, {{"closeButton", QStringLiteral("Close")}, {"computeButton", QStringLiteral("OK")}}));
    connect(findChild<QPushButton *>(QStringLiteral("computeButton")), &QPushButton::clicked, this,
            &TremsizedistForm::computeButtonClick);
}

void TremsizedistForm::execute()
{
    if (!mainForm->getarray(arr, false))
        return;
    // A column of missing cells only has no mean to fill them with.
    for (int j = 1; j <= arr->numcolumns; ++j) {
        int present = 0;
        // Adds 1 for a valid cell and 0 for a missing one: 5, missing, 7 gives 2 and passes.
        for (int i = 1; i <= arr->numrows; ++i)
            present += !ismissing(arr->arr[i][j]);
        if (present == 0) {
            // colnames counts from 0, the columns of the block from 1.
            platform::showError(QStringLiteral("No valid data in column %1").arg(arr->colnames.value(j - 1)));
            TmainData::freearray(arr);
            return;
        }
    }
    fillcolmeans(arr->arr);
    show();
}

// OK closes the window also after a refused computation.
void TremsizedistForm::computeButtonClick()
{
    const SizeMethod method = RadioIsoBurnaby->isChecked()    ? SizeMethod::IsoBurnaby
                              : RadioAlloBurnaby->isChecked() ? SizeMethod::AlloBurnaby
                                                              : SizeMethod::AlloStandard;
    // A refused computation leaves the table as it was, because remsizedisttransform returns
    // before it collects any cell writes.
    remsizedisttransform(*mainForm, *arr, method);
    close();
}
