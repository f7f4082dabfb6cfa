/*
 * Builds the dialog of the landmark fit and carries a selection from the table through the fit and
 * back. The constructor lays out the choices and ties the progress bar and the OK button to the
 * task. execute() must have stored a selection in arr before OK can work, as the click handler
 * dereferences arr both for the fit and for writing the result.
 */
#include "landmarks/procrustesUnit.h"

#include "platform/formparts.h"
#include "table/maindata.h"
#include "table/selection.h"
#include "landmarks/procrustes.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QGroupBox>
#include <QProgressBar>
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

TprocrustesForm::TprocrustesForm(QWidget *owner) : Tform(owner), task(this)
{
    setObjectName(QStringLiteral("procrustesForm"));
    setWindowTitle(QStringLiteral("Procrustes fit"));
    // close() destroys the window and its member task with it, so callers must not keep a pointer
    // to the window past that.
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
    QHBoxLayout *buttons = buttonPanel(this, {{"closeButton", QStringLiteral("Close")},
                                              {"helpButton", QStringLiteral("Help")},
                                              {"computeButton", QStringLiteral("OK")}},
                                       QStringLiteral("procrustes.html"));
    layout->addLayout(buttons);
    // Created without a parent; inserting it into the form's layout below gives it its owner.
    auto *indicator = new QProgressBar;
    indicator->setObjectName(QStringLiteral("AniIndicator1"));
    indicator->setFixedWidth(80);
    buttons->insertWidget(0, indicator);
    task.setindicator(indicator);
    computeButton = findChild<QPushButton *>(QStringLiteral("computeButton"));
    task.lock({computeButton});
    connect(computeButton, &QPushButton::clicked, this, &TprocrustesForm::computeButtonClick);
}

void TprocrustesForm::execute()
{
    // arr must remain the selection being fitted: the completion writes the result back through
    // it.
    if (task.busy())
        return;
    TmyarrayP taken;
    if (getarray(taken, false)) {
        arr = std::move(taken);
        show();
    } else {
        close(); // a window already open keeps no selection to work on
    }
}

// The fit runs on the task (seconds for a thousand specimens); its end
// writes the table and closes the window, also after a refused fit.
void TprocrustesForm::computeButtonClick()
{
    // The widgets are read here, before the task starts, so the fit works on plain values. Column
    // counts are checked by the fit: 10 columns in 3D give k = 3, and 3 * 3 is not 10, so it
    // refuses.
    const ProcrustesOptions options{Radio3D->isChecked() ? 3 : 2, majorCheck->isChecked(), rescaleCheck->isChecked()};
    // The captured shared pointer keeps the selection alive for the fit, independently of the
    // window.
    task.start([data = arr, options] { return procrustesfit(*data, options); },
               [this, addsize = addsizeCheck->isChecked()](const ProcrustesFit &fit) {
                   writeprocrustes(*mainForm, *arr, fit, addsize);
                   close();
               });
}
