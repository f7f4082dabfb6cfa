/*
 * Runs the Box-Cox dialog. execute reads and checks the selection, estimates lambda and shows the
 * window only if that succeeds. The columns, the sample and the work space stay in the form, so
 * that a typed lambda is scored against the same sample and Transform acts on the same columns.
 * Transform uses lambdaval, not the text of the edit.
 */
#include "app/boxcoxUnit.h"

#include "platform/formparts.h"
#include "table/maindata.h"
#include "table/typednumber.h"
#include "platform/modal.h"
#include "platform/numberformat.h"

#include <QBoxLayout>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>

TboxcoxForm::TboxcoxForm(QWidget *owner) : Tform(owner)
{
    setObjectName(QStringLiteral("boxcoxForm"));
    setWindowTitle(QStringLiteral("Box-Cox transformation"));
    setAttribute(Qt::WA_DeleteOnClose);
    resize(303, 160);

    lambdaEdit = new QLineEdit;
    lambdaEdit->setObjectName(QStringLiteral("lambdaEdit"));
    loglikeLabel = new QLabel;
    loglikeLabel->setObjectName(QStringLiteral("loglikeLabel"));
    auto *fields = new QFormLayout;
    fields->addRow(QStringLiteral("Lambda:"), lambdaEdit);
    fields->addRow(QStringLiteral("Log likelihood:"), loglikeLabel);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addStretch();
    layout->addLayout(buttonPanel(this, {{"closeButton", QStringLiteral("Close")},
                                         {"helpButton", QStringLiteral("Help")},
                                         {"computeButton", QStringLiteral("Transform")}},
                                  QStringLiteral("boxcox.html")));

    connect(lambdaEdit, &QLineEdit::editingFinished, this, &TboxcoxForm::lambdaEditChange);
    // The button is looked up by name, so buttonPanel must have created it before this line.
    connect(findChild<QPushButton *>(QStringLiteral("computeButton")), &QPushButton::clicked, this,
            &TboxcoxForm::computeButtonClick);
}

// The edit loses its focus while the window's widgets are destroyed, after
// this part of the window is gone: its "editing finished" must not come here.
TboxcoxForm::~TboxcoxForm() { lambdaEdit->disconnect(this); }

void TboxcoxForm::execute()
{
    if (!mainForm->getcolumns(columns))
        return;
    sample = boxcoxsample(*columns);
    // Equal values have variance 0, and a single value leaves the divisor n - 1 at 0, so neither
    // gives a likelihood. The scan starts after the filler in slot 0.
    if (sample.N < 2 || std::all_of(sample.vec.begin() + 1, sample.vec.end(),
                                    [&](double v) { return v == sample.vec[1]; })) {
        platform::showError(QStringLiteral("At least two different values needed"));
        return;
    }
    // With a smallest value of -2 the message names 3, the amount that shift adds to each value.
    if (sample.shifted())
        platform::showWarning(QStringLiteral("Adding ") + numfmt::floattostr(1 - sample.minval) +
                              QStringLiteral(" to avoid zero or negative input values"));
    // boxcoxfunc writes to tvec[1..N] without resizing it, so it needs this length before
    // lambdaEditChange can use it.
    tvec.assign(sample.N + 1, 0);
    double fmin = 0;
    lambdaval = optimizelambda(sample, fmin);
    if (fmin >= boxcoxpenalty) {
        platform::showError(QStringLiteral("The log likelihood cannot be computed for these values"));
        return;
    }
    // boxcoxfunc yields the negative log likelihood, hence the change of sign.
    showLoglike(-fmin);
    // setText does not emit editingFinished, so lambdaval keeps its full precision although the
    // edit shows six digits.
    lambdaEdit->setText(numfmt::gen(lambdaval, 6));
    show();
}

void TboxcoxForm::showLoglike(double loglike) { loglikeLabel->setText(numfmt::gen(loglike, 6)); }

void TboxcoxForm::lambdaEditChange()
{
    // The error message can take the focus from the edit, which emits editingFinished again; the
    // flag stops that nested call from repeating the message.
    if (changing)
        return;
    changing = true;
    double v = 0;
    switch (readtypednumber(lambdaEdit->text(), v)) {
    // An empty edit stands for lambda 0, the logarithm.
    case TypedNumber::Empty: lambdaval = 0; break;
    case TypedNumber::Invalid: break;
    case TypedNumber::Number:
        if (v < -4 || v > 4) {
            platform::showError(QStringLiteral("Lambda must be between -4 and 4"));
        } else {
            lambdaval = v;
            showLoglike(-boxcoxfunc(sample, lambdaval, tvec));
        }
    }
    changing = false;
}

void TboxcoxForm::computeButtonClick()
{
    // The window closes only after a successful write; otherwise it stays open for another lambda.
    if (boxcoxtransform(*mainForm, *columns, sample, lambdaval))
        close();
}
