#include "landmarks/procrustesUnit.h"

#include "platform/formparts.h"
#include "table/maindata.h"
#include "table/selection.h"
#include "landmarks/procrustes.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>

namespace {

QCheckBox *checkBox(const char *name, const QString &caption, bool checked)
{
    auto *check = new QCheckBox(caption);
    check->setObjectName(QLatin1String(name));
    check->setChecked(checked);
    return check;
}

} // namespace

TprocrustesForm::TprocrustesForm(QWidget *owner) : Tform(owner)
{
    setObjectName(QStringLiteral("procrustesForm"));
    setWindowTitle(QStringLiteral("Procrustes fit"));
    setAttribute(Qt::WA_DeleteOnClose);
    resize(290, 230);

    QGroupBox *group = radioGroup(QStringLiteral("Dimensionality"), {{"Radio2D", QStringLiteral("2D")}, {"Radio3D", QStringLiteral("3D")}});
    Radio3D = group->findChild<QRadioButton *>(QStringLiteral("Radio3D"));
    majorCheck = checkBox("majorCheck", QStringLiteral("Rotate to major axis"), true);
    rescaleCheck = checkBox("rescaleCheck", QStringLiteral("Keep size (only translate+rotate)"), false);
    addsizeCheck = checkBox("addsizeCheck", QStringLiteral("Add size column"), false);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addWidget(majorCheck);
    layout->addWidget(rescaleCheck);
    layout->addWidget(addsizeCheck);
    layout->addStretch();
    layout->addLayout(buttonPanel(this, {{"closeButton", QStringLiteral("Close")},
                                         {"helpButton", QStringLiteral("Help")},
                                         {"computeButton", QStringLiteral("OK")}},
                                  QStringLiteral("procrustes.html")));
    connect(findChild<QPushButton *>(QStringLiteral("computeButton")), &QPushButton::clicked, this,
            &TprocrustesForm::computeButtonClick);
}

void TprocrustesForm::execute()
{
    if (getarray(arr, false))
        show();
    else
        close(); // a window already open keeps no selection to work on
}

// OK closes the window also after a refused fit.
void TprocrustesForm::computeButtonClick()
{
    const ProcrustesOptions options{Radio3D->isChecked() ? 3 : 2, majorCheck->isChecked(), rescaleCheck->isChecked()};
    procrustestransform(*mainForm, *arr, options, addsizeCheck->isChecked());
    close();
}
