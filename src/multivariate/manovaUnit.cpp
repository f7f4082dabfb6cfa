/*
 * Shows the MANOVA of one selection on two tabs that share a single stored fit. execute takes the
 * selection and fits it once; compute_p derives the overall tests and the pair tests from that fit
 * for the current number of constraints; fillstringgrid redraws the stored pair tests. A change of
 * the spin box enters at compute_p and a change of the combo box at fillstringgrid, so neither
 * repeats the fit.
 */
#include "multivariate/manovaUnit.h"

#include "multivariate/permutationentry.h"
#include "platform/modal.h"
#include "platform/resultgrid.h"
#include "platform/resultview.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QVBoxLayout>

TmanovaForm::TmanovaForm(QWidget *owner) : TtestForm(owner, QStringLiteral("manova.html"))
{
    setObjectName(QStringLiteral("manovaForm"));
    setWindowTitle(QStringLiteral("MANOVA"));

    auto *summary = new QWidget;
    summary->setObjectName(QStringLiteral("TabItemSummary"));
    auto *row = new QHBoxLayout(summary);
    TMSFMXHTMLText1 = new platform::ResultText;
    TMSFMXHTMLText1->setObjectName(QStringLiteral("TMSFMXHTMLText1"));
    row->addWidget(TMSFMXHTMLText1, 1);
    auto *options = new QWidget;
    options->setFixedWidth(117);
    auto *column = new QVBoxLayout(options);
    column->addWidget(new QLabel(QStringLiteral("Constraints:")));
    constraintSpin = new QSpinBox;
    constraintSpin->setObjectName(QStringLiteral("constraintSpin"));
    // Only 0 is possible until execute knows the number of variables.
    constraintSpin->setRange(0, 0);
    column->addWidget(constraintSpin);
    column->addStretch(1);
    row->addWidget(options);
    addtab(summary, QStringLiteral("Summary"));

    pairwiseCombo = new QComboBox;
    pairwiseCombo->setObjectName(QStringLiteral("pairwiseCombo"));
    pairwiseCombo->setFixedWidth(249);
    // fillstringgrid casts the index of the chosen item to PairDisplay, so the order here must
    // follow that enumeration.
    pairwiseCombo->addItems({QStringLiteral("p-values, uncorrected significance"),
                             QStringLiteral("p-values, sequential Bonferroni significance"),
                             QStringLiteral("Bonferroni-corrected p values"),
                             QStringLiteral("Squared Mahalanobis distances")});
    QWidget *pairPage = pairgridpage("pairGrid", pairwiseCombo, pairGrid);
    pairPage->setObjectName(QStringLiteral("TabItemPairwise"));
    addtab(pairPage, QStringLiteral("Pairwise"));

    // Connected after the items are added, because adding the first one already changes the
    // current index.
    connect(constraintSpin, &QSpinBox::valueChanged, this, &TmanovaForm::compute_p);
    connect(pairwiseCombo, &QComboBox::currentIndexChanged, this, &TmanovaForm::fillstringgrid);
    resize(541, 364);
}

void TmanovaForm::execute()
{
    if (!takeselection(arr, manovarefusal))
        return;
    fit = manovafit(*arr);
    // A refused fit also drops the selection, which keeps compute_p from testing a fit without
    // values.
    if (!fit.refusal.isEmpty()) {
        platform::showError(fit.refusal);
        arr.reset();
        return;
    }
    for (const QString &note : fit.notes)
        platform::showError(note);
    {
        // A lower maximum can change the value and so emit valueChanged; blocked, the tests run
        // just once, below, when the grid has its new groups.
        const QSignalBlocker quiet(constraintSpin);
        // With 4 variables the limit is 3, so n - c stays at least 1.
        constraintSpin->setMaximum(fit.n - 1);
    }
    setpairgrid(*pairGrid, arr->group1names.mid(0, fit.g));
    compute_p();
    show();
}

void TmanovaForm::compute_p()
{
    if (!arr)
        return;
    const int constraints = constraintSpin->value();
    const ManovaTests tests = manovatests(fit, constraints);
    for (const QString &note : tests.notes)
        platform::showError(note);
    TMSFMXHTMLText1->setmarkup(tests.markup);
    pairs = manovapairs(fit, constraints);
    fillstringgrid();
}

void TmanovaForm::fillstringgrid()
{
    // Without pair tests the grid is left as it is.
    if (pairs.k == 0)
        return;
    fillpairgrid(*pairGrid, pairs, PairDisplay(pairwiseCombo->currentIndex()), 5, QStringLiteral("fail"), 5);
}
