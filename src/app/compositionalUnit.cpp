/*
 * Runs the log-ratio dialog. execute takes the selected block and shows the window only if the
 * block passes the check; arr and haszero then stay in the form until Transform passes them on
 * with zeroval and the chosen transform. zeroval follows the edit through zeroEditChange and keeps
 * its last accepted value when a text is refused.
 */
#include "app/compositionalUnit.h"

#include "platform/formparts.h"
#include "table/maindata.h"
#include "table/typednumber.h"
#include "platform/modal.h"
#include "platform/numberformat.h"

#include <QBoxLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

TcompositionalForm::TcompositionalForm(QWidget *owner) : Tform(owner)
{
    setObjectName(QStringLiteral("compositionalForm"));
    setWindowTitle(QStringLiteral("Compositional data"));
    setAttribute(Qt::WA_DeleteOnClose);
    resize(389, 174);

    QGroupBox *group = radioGroup(QStringLiteral("Transform"), {{"alrRadio", QStringLiteral("Additive logratio (ALR)")},
                                                                 {"clrRadio", QStringLiteral("Center logratio (CLR)")},
                                                                 {"ilrRadio", QStringLiteral("Isometric logratio (ILR)")}});
    alrRadio = group->findChild<QRadioButton *>(QStringLiteral("alrRadio"));
    clrRadio = group->findChild<QRadioButton *>(QStringLiteral("clrRadio"));

    // The edit is filled from zeroval, so text and value agree before anything is typed.
    zeroEdit = new QLineEdit(numfmt::floattostr(zeroval));
    zeroEdit->setObjectName(QStringLiteral("zeroEdit"));
    auto *threshold = new QHBoxLayout;
    threshold->addWidget(new QLabel(QStringLiteral("Zero threshold")));
    threshold->addWidget(zeroEdit);

    auto *options = new QHBoxLayout;
    options->addWidget(group);
    options->addLayout(threshold);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(options);
    layout->addLayout(buttonPanel(this, {{"closeButton", QStringLiteral("Close")},
                                         {"helpButton", QStringLiteral("Help")},
                                         {"computeButton", QStringLiteral("Transform")}},
                                  QStringLiteral("compositional.html")));

    // editingFinished comes on Return or when the edit loses the focus, so a half-typed number
    // such as "0." is not judged at each keystroke.
    connect(zeroEdit, &QLineEdit::editingFinished, this, &TcompositionalForm::zeroEditChange);
    connect(findChild<QPushButton *>(QStringLiteral("computeButton")), &QPushButton::clicked, this,
            &TcompositionalForm::computeButtonClick);
}

void TcompositionalForm::execute()
{
    if (!mainForm->getarray(arr, false))
        return;
    if (!checkcomposition(*arr, haszero)) {
        // A refused block is released at once, since the window that would use it does not open.
        TmainData::freearray(arr);
        return;
    }
    show();
}

void TcompositionalForm::computeButtonClick()
{
    // ILR has no pointer of its own: it is what remains when neither of the other two buttons is
    // checked.
    const LogratioTransform t = alrRadio->isChecked()   ? LogratioTransform::ALR
                                : clrRadio->isChecked() ? LogratioTransform::CLR
                                                        : LogratioTransform::ILR;
    // A refused threshold leaves the window open, and because arr is not modified, Transform can
    // be tried again with a smaller one.
    if (compositionaltransform(*mainForm, *arr, haszero, zeroval, t))
        close();
}

void TcompositionalForm::zeroEditChange()
{
    // Showing the error can move the focus out of the edit and emit editingFinished again; the
    // flag makes that nested call return.
    if (changing)
        return;
    changing = true;
    double v = 0;
    switch (readtypednumber(zeroEdit->text(), v)) {
    // Clearing the edit brings back a threshold of 0.01, while an unreadable text keeps the value
    // in use.
    case TypedNumber::Empty: zeroval = 0.01; break;
    case TypedNumber::Invalid: break;
    case TypedNumber::Number:
        // A threshold of 0 would leave the zeros in place, and their logarithm is not finite.
        if (v <= 0)
            platform::showError(QStringLiteral("Zero threshold must be positive"));
        else
            zeroval = v;
    }
    changing = false;
}
