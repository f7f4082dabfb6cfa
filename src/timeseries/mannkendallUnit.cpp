/*
 * Computes the trend test from values moved into the closure, so the computation owns its data;
 * slot 0 is unused, hence the size minus 1 as count.
 */
#include "timeseries/mannkendallUnit.h"

#include "timeseries/seriestests.h"

TmannkendallForm::TmannkendallForm(QWidget *owner)
    : TseriestextForm(owner, "mannkendallForm", QStringLiteral("Mann-Kendall trend test"),
                      QStringLiteral("mannkendall.html"))
{
}

void TmannkendallForm::execute()
{
    TarrayD values;
    if (task.busy() || !takevalues(values, 4, QStringLiteral("At least 4 values required")))
        return;
    showcomputed([values = std::move(values)] { return mannkendallmarkup(mannkendall(values, int(values.size()) - 1)); });
}
