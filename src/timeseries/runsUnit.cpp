/*
 * Takes one column of values and shows the runs test on it under the chosen preprocessing. The
 * values are kept in the form, so choosing another radio button repeats the test without a new
 * selection.
 */
#include "timeseries/runsUnit.h"

#include "platform/formparts.h"
#include "timeseries/seriestests.h"

#include <QGroupBox>
#include <QRadioButton>

TrunsForm::TrunsForm(QWidget *owner)
    : TseriestextForm(owner, "runsForm", QStringLiteral("Runs test"), QStringLiteral("runstest.html"), 200)
{
    QGroupBox *group = addoption(named(radioGroup(QStringLiteral("Preprocessing"),
                                                  {{"noneRadio", QStringLiteral("None (binary data)")},
                                                   {"meanRadio", QStringLiteral("Runs about the mean")},
                                                   {"diffRadio", QStringLiteral("Runs up and down (on differences)")}}),
                                       "GroupBox1"));
    // The lookup goes by object name, so these strings must match those given to radioGroup above.
    noneRadio = group->findChild<QRadioButton *>(QStringLiteral("noneRadio"));
    meanRadio = group->findChild<QRadioButton *>(QStringLiteral("meanRadio"));
    diffRadio = group->findChild<QRadioButton *>(QStringLiteral("diffRadio"));
    task.lock({group});
    for (QRadioButton *radio : {noneRadio, meanRadio, diffRadio})
        connect(radio, &QRadioButton::toggled, this, [this](bool on) {
            // A change of choice toggles two buttons, one off and one on; reacting to the one
            // switched on computes once.
            if (on)
                compute();
        });
}

void TrunsForm::execute()
{
    TarrayD values;
    if (task.busy() || !takevalues(values, 10, QStringLiteral("At least 10 values required")))
        return;
    vec = std::move(values);
    // Element 0 is not a value: 10 values make a vector of 11.
    N = int(vec.size()) - 1;
    compute();
}

void TrunsForm::compute()
{
    // N is 0 until execute has taken a column.
    if (N == 0 || task.busy())
        return;
    const RunsPreprocessing how = meanRadio->isChecked()   ? RunsPreprocessing::mean
                                  : diffRadio->isChecked() ? RunsPreprocessing::differences
                                                           : RunsPreprocessing::none;
    // The function holds copies of the values and the choice, independent of later changes in the
    // form.
    showcomputed([vec = vec, N = N, how] { return runsmarkup(runstest(vec, N, how)); });
}
