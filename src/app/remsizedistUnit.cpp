#include "app/remsizedistUnit.h"

#include "platform/formparts.h"
#include "table/maindata.h"
#include "table/selection.h"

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
    if (getfilledarray(arr))
        show();
    else
        close(); // a window already open keeps no selection to work on
}

// OK closes the window also after a refused computation.
void TremsizedistForm::computeButtonClick()
{
    const SizeMethod method = RadioIsoBurnaby->isChecked()    ? SizeMethod::IsoBurnaby
                              : RadioAlloBurnaby->isChecked() ? SizeMethod::AlloBurnaby
                                                              : SizeMethod::AlloStandard;
    remsizedisttransform(*mainForm, *arr, method);
    close();
}
