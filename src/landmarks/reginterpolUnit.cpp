/*
 * Runs a window that resamples the table's selection onto evenly spaced positions. execute reads
 * the selection into arr and series, which then stay as they are until the next execute. Both
 * Apply handlers reduce their field to a spacing and a point count and pass these to compute.
 * compute checks that the table still matches arr, has a background task work out the cells from
 * copies, and writes them in the task's completion callback. Since that callback uses arr and
 * series again, execute does nothing while the task is busy.
 */
#include "landmarks/reginterpolUnit.h"

#include "platform/entries.h"
#include "platform/formparts.h"
#include "table/maindata.h"
#include "table/selection.h"
#include "table/tablecommand.h"
#include "platform/modal.h"
#include "platform/numberformat.h"

#include <QBoxLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <cmath>

namespace {

// Returns the widget with its own type, so creating, naming and assigning it fit in one
// expression.
template <class T> T *named(const char *name, T *w)
{
    w->setObjectName(QLatin1String(name));
    return w;
}

} // namespace

TreginterpolForm::TreginterpolForm(QWidget *owner) : Tform(owner)
{
    setObjectName(QStringLiteral("reginterpolForm"));
    setWindowTitle(QStringLiteral("Regular interpolation"));
    // An accepted close() also deletes the form, so code that follows a close() here does nothing
    // but return.
    setAttribute(Qt::WA_DeleteOnClose);
    resize(330, 300);

    nLabel = named("nLabel", new QLabel);
    dtLabel = named("dtLabel", new QLabel);
    nEdit = named("nEdit", new QLineEdit);
    dtEdit = named("dtEdit", new QLineEdit);
    auto *nButton = named("nButton", new QPushButton(QStringLiteral("Apply")));
    auto *dtButton = named("dtButton", new QPushButton(QStringLiteral("Apply")));
    // In a dialog Qt lets an auto-default button answer the Enter key; with two Apply buttons,
    // Enter could start the one that does not belong to the edited field.
    nButton->setAutoDefault(false);
    dtButton->setAutoDefault(false);
    auto *fields = new QGridLayout;
    fields->addWidget(new QLabel(QStringLiteral("N:")), 0, 0);
    fields->addWidget(nLabel, 0, 1);
    fields->addWidget(new QLabel(QStringLiteral("Mean spacing:")), 0, 2);
    fields->addWidget(dtLabel, 0, 3);
    fields->addWidget(new QLabel(QStringLiteral("New N:")), 1, 0);
    fields->addWidget(nEdit, 1, 1);
    fields->addWidget(nButton, 1, 2);
    fields->addWidget(new QLabel(QStringLiteral("New spacing:")), 2, 0);
    fields->addWidget(dtEdit, 2, 1);
    fields->addWidget(dtButton, 2, 2);

    QGroupBox *methods = radioGroup(QStringLiteral("Interpolation method"), {{"nearestRadio", QStringLiteral("Nearest")},
                                                                             {"linearRadio", QStringLiteral("Linear")},
                                                                             {"quadRadio", QStringLiteral("Quadratic")},
                                                                             {"sincRadio", QStringLiteral("Antialiasing")}});
    // The Linear button is not kept: method() takes Linear when none of these three is checked.
    nearestRadio = methods->findChild<QRadioButton *>(QStringLiteral("nearestRadio"));
    quadRadio = methods->findChild<QRadioButton *>(QStringLiteral("quadRadio"));
    sincRadio = methods->findChild<QRadioButton *>(QStringLiteral("sincRadio"));
    methods->findChild<QRadioButton *>(QStringLiteral("linearRadio"))->setChecked(true);

    progressBar = named("progressBar", new QProgressBar);
    task.setprogressbar(progressBar);
    task.lock({nButton, dtButton});

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addWidget(methods);
    layout->addStretch();
    layout->addWidget(progressBar);
    layout->addLayout(buttonPanel(this, {{"closeButton", QStringLiteral("Close")}, {"helpButton", QStringLiteral("Help")}},
                                  QStringLiteral("reginterpol.html")));

    connect(nButton, &QPushButton::clicked, this, &TreginterpolForm::nButtonClick);
    connect(dtButton, &QPushButton::clicked, this, &TreginterpolForm::dtButtonClick);
}

void TreginterpolForm::execute()
{
    if (task.busy()) // its resampling is written to the selection it was opened on
        return;
    // A refused selection is released at once, because the tests of arr further down are what tell
    // a usable selection from none.
    if (getarray(arr, false) && (arr->numcolumns < 2 || arr->numrows < 2)) {
        platform::showError(arr->numcolumns < 2 ? QStringLiteral("Need at least two selected columns")
                                                : QStringLiteral("At least two rows required"));
        freearray(arr);
    }
    QStringList unplaced, filled;
    if (arr) {
        // Fills series as a side effect; an empty refusal means that it is ready for compute.
        if (const QString refusal = placedseries(*arr, series, unplaced, filled); !refusal.isEmpty()) {
            platform::showError(refusal);
            freearray(arr);
        }
    }
    if (!arr) {
        close(); // a window already open keeps no selection to work on
        return;
    }
    QStringList notes;
    if (!unplaced.isEmpty())
        notes << QStringLiteral("%1 without a position (x) left out of the series: %2")
                     .arg(platform::counted(unplaced.size(), "row"), platform::someNames(unplaced));
    if (!filled.isEmpty())
        notes << QStringLiteral("%1 with a missing value, filled with the mean of its column: %2")
                     .arg(platform::counted(filled.size(), "row"), platform::someNames(filled));
    if (!notes.isEmpty())
        platform::showInformation(notes.join(QLatin1Char('\n')));
    // M counts only the rows that have a position, so it can be smaller than the number of
    // selected rows.
    nLabel->setText(QString::number(series.M));
    nEdit->setText(QString::number(series.M));
    dtLabel->setText(numfmt::gen(series.meandt, 4));
    // The spacing applied later is parsed back from this text, so an untouched field gives the
    // rounded figure shown, not meandt itself.
    dtEdit->setText(dtLabel->text());
    show();
}

InterpolationMethod TreginterpolForm::method() const
{
    return nearestRadio->isChecked() ? InterpolationMethod::Nearest
           : quadRadio->isChecked()  ? InterpolationMethod::Quadratic
           : sincRadio->isChecked()  ? InterpolationMethod::Antialiasing
                                     : InterpolationMethod::Linear;
}

void TreginterpolForm::nButtonClick()
{
    int newM = -1;
    // At least 2 points are needed because the spacing divides by newM - 1.
    if (!platform::toInteger(nEdit->text(), newM) || newM < 2) {
        platform::showError(QStringLiteral("Invalid N value"));
        return;
    }
    // The new points span the whole range: over a range of 10, 5 points give a spacing of 10 / 4 =
    // 2.5. If all positions coincide the spacing is 0, and interpolationallowed refuses the series
    // for its equal positions.
    compute(series.range() / (newM - 1), newM);
}

void TreginterpolForm::dtButtonClick()
{
    double newdt = 0;
    // Written as a negated comparison so that NaN is refused along with zero and negative values.
    if (!numfmt::parse(dtEdit->text(), newdt) || !(newdt > 0)) {
        platform::showError(QStringLiteral("Invalid numerical value"));
        return;
    }
    // Counts the whole steps that fit, plus the starting point: a range of 10 at spacing 3 gives
    // trunc(3.33) + 1 = 4 points, at offsets 0, 3, 6 and 9. The count stays a double because a
    // tiny spacing can push it beyond the range of int.
    compute(newdt, std::trunc(series.range() / newdt) + 1);
}

void TreginterpolForm::compute(double newdt, double points)
{
    if (task.busy())
        return;
    // A table changed since the window read it would refuse the result.
    if (const QString changed = mainForm->changedSince(*arr); !changed.isEmpty()) {
        platform::showError(changed);
        close();
        return;
    }
    // Must come before the cast below: converting a double that does not fit an int is undefined,
    // and this call refuses counts too large for the table.
    if (!interpolationallowed(*mainForm, *arr, series, method(), points))
        return;
    const int newM = static_cast<int>(points);
    // The worker gets its own copy of the selection and of the series, made here on the calling
    // thread, and reads no member of the form. The method is likewise read from the radio buttons
    // now, so a later click does not affect a running task.
    task.start([data = std::make_shared<const Tmyarray>(*arr), s = series, how = method(), newdt,
                newM] { return interpolatedcells(*data, s, how, newdt, newM); },
               [this, newM](Interpolated computed) {
                   // A result with neither an error nor done was cancelled and is dropped
                   // silently. The window closes only after the cells were written, so after an
                   // error or a declined overwrite another method or spacing can be tried.
                   if (!computed.error.isEmpty())
                       platform::showError(computed.error);
                   else if (computed.done && writeinterpolation(*mainForm, *arr, series, newM, std::move(computed.writes)))
                       close();
               });
}
