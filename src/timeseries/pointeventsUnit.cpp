#include "timeseries/pointeventsUnit.h"

#include "numlib/descriptive.h"
#include "platform/modal.h"
#include "platform/resultview.h"
#include "timeseries/seriestests.h"

TpointeventsForm::TpointeventsForm(QWidget *owner)
    : TseriestextForm(owner, "pointeventsForm", QStringLiteral("Point events"), QStringLiteral("pointevents.html"))
{
}

void TpointeventsForm::execute()
{
    TarrayD times;
    if (!takevalues(times, 1, QStringLiteral("At least two distinct event times required")))
        return;
    const int N = int(times.size()) - 1;
    sortvec(N, times);
    PointEvents result;
    QString message;
    if (!pointevents(times, N, result, message)) {
        platform::showError(message);
        return;
    }
    TMSFMXHTMLText1->setmarkup(pointeventsmarkup(result));
    show();
}
