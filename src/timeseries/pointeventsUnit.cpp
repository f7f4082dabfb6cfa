/*
 * Reads and sorts the event times of one column, then hands showcomputed a function that runs the
 * tests and returns their markup.
 */
#include "timeseries/pointeventsUnit.h"

#include "numlib/descriptive.h"
#include "platform/modal.h"
#include "timeseries/seriestests.h"

#include <stdexcept>

TpointeventsForm::TpointeventsForm(QWidget *owner)
    : TseriestextForm(owner, "pointeventsForm", QStringLiteral("Point events"), QStringLiteral("pointevents.html"))
{
}

void TpointeventsForm::execute()
{
    TarrayD times;
    if (task.busy() || !takevalues(times, 1, QStringLiteral("At least two distinct event times required")))
        return;
    const int N = int(times.size()) - 1;
    sortvec(N, times);
    // After sorting, the first and last times differ unless all are equal.
    if (!(times[size_t(N)] > times[1])) { // as pointevents refuses it, before the window shows
        platform::showError(QStringLiteral("At least two distinct event times required"));
        return;
    }
    // The function owns the times, so it does not depend on execute's locals.
    showcomputed([times = std::move(times), N] {
        PointEvents result;
        QString message;
        // A refusal leaves the function as an exception carrying the message.
        if (!pointevents(times, N, result, message))
            throw std::runtime_error(message.toStdString());
        return pointeventsmarkup(result);
    });
}
