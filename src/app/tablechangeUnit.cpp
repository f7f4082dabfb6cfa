#include "app/tablechangeUnit.h"

#include "platform/formparts.h"

#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

namespace {

// Opens the window of a slow insertion; it frees itself when closed.
SlowInsertion inwindow(TmainData &d, QWidget *owner)
{
    return [&d, owner](Insertion plan) { (new TtablechangeForm(owner, d, std::move(plan)))->show(); };
}

} // namespace

void insertRowsCommand(TmainData &d, QWidget *owner) { insertRowsCommand(d, inwindow(d, owner)); }

void insertColumnsCommand(TmainData &d, QWidget *owner) { insertColumnsCommand(d, inwindow(d, owner)); }

TtablechangeForm::TtablechangeForm(QWidget *owner, TmainData &d, Insertion plan) : Tform(owner)
{
    setObjectName(QStringLiteral("tablechangeForm"));
    setWindowTitle(plan.rows ? QStringLiteral("Insert more rows") : QStringLiteral("Insert more columns"));
    setAttribute(Qt::WA_DeleteOnClose);
    // The table stays as it is until the insertion is taken into it.
    setWindowModality(Qt::ApplicationModal);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Inserting %1 ...").arg(platform::counted(plan.count, plan.rows ? "row" : "column"))));
    progressBar = named(new QProgressBar, "progressBar");
    layout->addWidget(progressBar);
    layout->addLayout(buttonPanel(this, {{"closeButton", QStringLiteral("Cancel")}}));
    task.setprogressbar(progressBar);
    // The window is gone by the hand-back only if it was closed, which
    // drops the hand-back: the table is reached through it while it lives.
    task.start(
        [plan] {
            return buildInsertion(plan, &platform::BackgroundTask::cancelled, &platform::BackgroundTask::progress);
        },
        [this, &d, plan](std::optional<CellStore> cells) {
            if (cells)
                adoptInsertion(d, plan, std::move(*cells));
            close();
        });
}
