#include "landmarks/land2dCACUnit.h"

#include "analysis/graphpanel.h"
#include "analysis/ordinationplots.h"
#include "landmarks/landcacviews.h"
#include "platform/formparts.h"
#include "platform/modal.h"
#include "platform/resultgrid.h"
#include "table/selection.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace land2dcac {

// The first failed check of the selection's shape and sizes, empty when it passes.
QString selectionfault(const Tmyarray &a)
{
    const int M = a.numrows, N = a.numcolumns - 1;
    if (M < 2 || N < 4)
        return QStringLiteral("At least 2 rows and 5 columns required");
    if (N % 2 != 0)
        return QStringLiteral("Odd number of columns required (size plus x-y landmarks)");
    if (N > 10000)
        return QStringLiteral("PCA handles maximum 10,000 columns");
    for (int i = 1; i <= M; ++i)
        if (ismissing(a.arr[i][1]) || a.arr[i][1] <= 0)
            return QStringLiteral("Size values (column 1) must be non-zero, positive");
    if (hasmissing(a))
        return QStringLiteral("Missing values not supported");
    return {};
}

} // namespace land2dcac

using namespace land2dcac;

Tland2dCACForm::Tland2dCACForm(QWidget *owner) : TtestForm(owner, QStringLiteral("land2dcac.html"))
{
    setObjectName(QStringLiteral("land2dCACForm"));
    setWindowTitle(QStringLiteral("Landmark Common Allometric Component"));
    buildsummarytab();
    views = new Tcacviews(this);
    addtab(views->scatterPanel, QStringLiteral("Scatter"));
    addtab(views->TMSFMXGrid1, QStringLiteral("Scores"));
    vectorwidth = -1;
    adddeformationtab(this, [this] { columnsplot2(); }, Tcacviews::bitmapwidth, Tcacviews::bitmapheight);
    addtab(deformPanel, QStringLiteral("Deformations"));
    addtab(views->TMSFMXGrid2, QStringLiteral("Loadings"));
    addtab(views->screePanel, QStringLiteral("Scree plot"));

    task.lock({recomputeButton});
    resize(760, 460);
}

void Tland2dCACForm::buildsummarytab()
{
    QVBoxLayout *column = nullptr;
    addtab(ordplot::summarypage(summaryGrid, column, "TabItemSummary", 170), QStringLiteral("Summary"));
    logCheck = named(new QCheckBox(QStringLiteral("Log transform sizes")), "logCheck");
    logCheck->setChecked(true);
    column->addWidget(logCheck);
    recomputeButton = named(new QPushButton(QStringLiteral("Recompute")), "recomputeButton");
    column->addWidget(recomputeButton);
    Label1 = named(new QLabel(QStringLiteral("CAC R2:")), "Label1");
    R2Label = named(new QLabel(QStringLiteral("-")), "R2Label");
    column->addWidget(Label1);
    column->addWidget(R2Label);
    column->addStretch(1);
    connect(recomputeButton, &QPushButton::clicked, this, &Tland2dCACForm::recompute);
}

// A repeated execute whose checks or first computation fail keeps the
// previous selection and results.
void Tland2dCACForm::execute()
{
    TmyarrayP taken;
    if (!takearray(taken))
        return;
    const QString fault = selectionfault(*taken);
    if (!fault.isEmpty()) {
        platform::showError(fault);
        return;
    }
    startcompute(std::move(taken), true);
}

void Tland2dCACForm::recompute()
{
    if (data_ && !task.busy())
        startcompute(data_, false);
}

void Tland2dCACForm::startcompute(std::shared_ptr<const Tmyarray> data, bool fromexecute)
{
    const bool logsizes = logCheck->isChecked();
    task.start([data, logsizes] { return landcaccompute(*data, logsizes); },
               [this, data, fromexecute](const Landcacresult &r) {
                   for (const QString &message : r.messages)
                       platform::showError(message);
                   if (!r.complete)
                       return;
                   if (fromexecute)
                       data_ = data;
                   showresult(r);
                   if (fromexecute)
                       show();
               });
}

void Tland2dCACForm::showresult(const Landcacresult &r)
{
    result_ = std::make_shared<const Landcacresult>(r);
    newresult();
    ordplot::fillsummarygrid(*summaryGrid, r.d, r.rsccount(), r.total, false, {}, {}, QStringLiteral("RSC"));
    R2Label->setText(ordplot::gridnumber(r.r2, 6));
    views->setresult(result_, data_, 1, {compoCombo});
    columnsplot2();
}

void Tland2dCACForm::columnsplot2()
{
    if (!result_ || compoCombo->count() == 0)
        return;
    const Landcacresult &r = *result_;
    const int c = compoCombo->currentIndex();
    const bool eigenscale = eigenvalCheck->isChecked();
    drawdeformation(r.meanshape, r.N, [&r, c, eigenscale](int j) { return r.displacement(j, c, eigenscale); });
}

