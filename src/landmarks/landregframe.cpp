/*
 * Runs the landmark regression from selection to display. execute checks a fresh selection, shows
 * the window and starts the computation on a copy of the values; its completion handler either
 * reports an error or calls commit. commit adjusts the score control, stores the fit, passes the
 * regression to the base form and asks the derived dialog to draw. The derived class must call
 * setscorecontrols beforehand, because commit uses both controls.
 */
#include "landmarks/landregframe.h"

#include "platform/modal.h"
#include "plots/busybar.h"
#include "table/selection.h"

#include <QDoubleSpinBox>
#include <QLabel>
#include <QProgressBar>
#include <QSignalBlocker>

TlandregForm::TlandregForm(QWidget *owner, const QString &helpPage)
    : TmultivarregForm(owner, 381, 346, helpPage), task(this)
{
    setWindowTitle(QStringLiteral("Landmarks linear regression"));
    AniIndicator1 = addbusybar(Panel1, "AniIndicator1", 100);
    task.setindicator(AniIndicator1);
}

void TlandregForm::setscorecontrols(QLabel *label, QDoubleSpinBox *spin)
{
    indvarLabel = label;
    scoreSpin = spin;
    scoreSpin->setDecimals(3);
    // A default record supplies the limits and the value shown before the first fit.
    const Landscorerange start;
    scoreSpin->setRange(start.minimum, start.maximum);
    scoreSpin->setSingleStep(start.increment);
    scoreSpin->setValue(start.value);
}

void TlandregForm::execute()
{
    if (task.busy())
        return;
    TmyarrayP fresh;
    if (!getarray(fresh, false))
        return;
    const int M = fresh->numrows, N = fresh->numcolumns;
    const QString fault = selectionfault(M, N);
    if (!fault.isEmpty()) {
        platform::showError(fault);
        return;
    }
    // Column numbers count from 1, with 0 for no empty column, hence empty - 1 for the name:
    // column 3 is colnames item 2.
    if (const int empty = landemptycolumn(fresh->arr, M, N)) {
        platform::showError(QStringLiteral("No valid data in column %1").arg(fresh->colnames.value(empty - 1)));
        return;
    }
    // Read before show() below changes visibility. It tells a window with earlier results from one
    // opened just for this run.
    const bool wasshown = isVisible() && computed();
    taken = std::move(fresh);
    show();
    // The worker gets its own copy of the values, while taken stays here for the names that commit
    // needs.
    task.start([values = taken->arr, M, N] { return landlinregcompute(values, M, N); },
               [this, wasshown](Landregresult r) {
                   if (!r.reg.error.isEmpty()) {
                       platform::showError(r.reg.error);
                       taken.reset();
                       // A window that had no results to show is hidden again.
                       if (!wasshown)
                           hide();
                       return;
                   }
                   // This message does not stop the commit; the regression itself is still shown.
                   if (!r.reg.manovaMessage.isEmpty())
                       platform::showError(r.reg.manovaMessage);
                   commit(std::move(r));
               });
}

void TlandregForm::commit(Landregresult r)
{
    indvarLabel->setText(taken->colnames.value(0));
    {
        // Changing the range can clamp the old score and signal a change, which would redraw with
        // the previous fit. The range is set before the value, or the new value could be clamped
        // to the old limits.
        const QSignalBlocker quiet(scoreSpin);
        scoreSpin->setRange(r.spin.minimum, r.spin.maximum);
        scoreSpin->setSingleStep(r.spin.increment);
        scoreSpin->setValue(r.spin.value);
    }
    // The frame keeps the values and the regression; fit keeps the rest.
    TarrayDD values = std::move(r.values);
    MultivarRegression reg = r.reg;
    fit = std::move(r);
    // Gives taken away, so the label above had to read its column name first.
    showregression(std::move(taken), std::move(values), std::move(reg));
    // Last, when both fit and the base form hold the new regression.
    showdeformation();
}
