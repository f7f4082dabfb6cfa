/*
 * Runs the allometry computation for a landmark dialog and passes its result on. execute takes and
 * checks a selection, recompute reuses the kept one, and both go through startcompute, whose first
 * lambda computes and whose second reports messages and commits. showresult then fills the summary
 * and the shared views and lets the derived dialog draw its own tab.
 */
#include "landmarks/landcacform.h"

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

// N leaves out the size column. With dims 2, 9 columns give N = 8, four landmarks, while 8 columns
// give N = 7 and are refused.
QString landcacselectionfault(const Tmyarray &a, int dims)
{
    const int M = a.numrows, N = a.numcolumns - 1;
    if (M < 2 || N < 2 * dims)
        return QStringLiteral("At least 2 rows and %1 columns required").arg(2 * dims + 1);
    if (N % dims != 0)
        return dims == 2 ? QStringLiteral("Odd number of columns required (size plus x-y landmarks)")
                         : QStringLiteral("Incorrect number of columns (require size plus x-y-z landmarks)");
    if (N > 10000)
        return QStringLiteral("PCA handles maximum 10,000 columns");
    // Tested whatever logCheck says, because recompute can turn the logarithm on later without
    // running these checks again.
    for (int i = 1; i <= M; ++i)
        if (ismissing(a.arr[i][1]) || a.arr[i][1] <= 0)
            return QStringLiteral("Size values (column 1) must be non-zero, positive");
    if (hasmissing(a))
        return QStringLiteral("Missing values not supported");
    return {};
}

TlandcacForm::TlandcacForm(QWidget *owner, const QString &helpPage, int dims, int bitmapwidth, int bitmapheight)
    : TtestForm(owner, helpPage), dims_(dims)
{
    setWindowTitle(QStringLiteral("Landmark Common Allometric Component"));
    buildsummarytab();
    views = new Tcacviews(this, bitmapwidth, bitmapheight);
    // The lock needs recomputeButton, which exists only after buildsummarytab.
    task.lock({recomputeButton});
    resize(760, 460);
}

void TlandcacForm::buildsummarytab()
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
    connect(recomputeButton, &QPushButton::clicked, this, &TlandcacForm::recompute);
}

// Called from the derived constructor, where the deformation page is made; by then the base
// constructor has created views.
void TlandcacForm::addviewtabs(const QString &scattercaption, QWidget *deformations)
{
    addtab(views->scatterPanel, scattercaption);
    addtab(views->TMSFMXGrid1, QStringLiteral("Scores"));
    addtab(deformations, QStringLiteral("Deformations"));
    addtab(views->TMSFMXGrid2, QStringLiteral("Loadings"));
    addtab(views->screePanel, QStringLiteral("Scree plot"));
}

void TlandcacForm::execute()
{
    TmyarrayP taken;
    if (!takearray(taken))
        return;
    const QString fault = landcacselectionfault(*taken, dims_);
    if (!fault.isEmpty()) {
        platform::showError(fault);
        return;
    }
    startcompute(std::move(taken), true);
}

// Does nothing before the first complete result, when data_ is still null, or while a task runs.
// Only the log option is read anew.
void TlandcacForm::recompute()
{
    if (data_ && !task.busy())
        startcompute(data_, false);
}

// Superimposition takes three degrees of freedom from 2D landmarks and five
// are left out of the 3D tables.
void TlandcacForm::startcompute(std::shared_ptr<const Tmyarray> data, bool fromexecute)
{
    // Read here and captured by value, so the computation touches no widget; the captured pointer
    // keeps the selection alive meanwhile.
    const bool logsizes = logCheck->isChecked();
    const int spared = dims_ == 3 ? 5 : 3;
    task.start([data, logsizes, spared] { return landcaccompute(*data, logsizes, spared); },
               [this, data, fromexecute](const Landcacresult &r) {
                   for (const QString &message : r.messages)
                       platform::showError(message);
                   if (!r.complete)
                       return;
                   // Must precede showresult, which hands data_ to the views for the row and
                   // column names that go with the new result.
                   if (fromexecute)
                       data_ = data;
                   showresult(r);
                   if (fromexecute)
                       show();
               });
}

void TlandcacForm::showresult(const Landcacresult &r)
{
    result_ = std::make_shared<const Landcacresult>(r);
    ordplot::fillsummarygrid(*summaryGrid, r.d, r.rsccount(), r.total, false, {}, {}, QStringLiteral("RSC"));
    R2Label->setText(ordplot::gridnumber(r.r2, 6));
    // The 1 skips the size column: coordinate j takes its name from colnames entry 1 + j - 1 = j,
    // entry 0 being the size.
    views->setresult(result_, data_, 1, {componentcombo()});
    // Comes last because setresult has just filled the component list that the deformation drawing
    // reads.
    showdeformation();
}
