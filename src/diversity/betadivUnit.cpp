/*
 * Builds a window with a summary tab and a pairwise grid, both filled from one selection. execute
 * stores the presence table and column names, and pairwise reads them again when another index is
 * chosen, without taking the data anew.
 */
#include "diversity/betadivUnit.h"

#include "platform/formparts.h"
#include "platform/modal.h"
#include "platform/resultgrid.h"
#include "platform/resultview.h"

#include <QComboBox>
#include <QVBoxLayout>

TbetadivForm::TbetadivForm(QWidget *owner) : TtestForm(owner, QStringLiteral("betadiversity.html"))
{
    setObjectName(QStringLiteral("betadivForm"));
    setWindowTitle(QStringLiteral("Beta diversity"));
    TMSFMXHTMLText1 = named(new platform::ResultText, "TMSFMXHTMLText1");
    addtab(TMSFMXHTMLText1, QStringLiteral("Summary"));
    auto *page = named(new QWidget, "TabItemPairwise");
    auto *column = new QVBoxLayout(page);
    indexCombo = named(new QComboBox, "indexCombo");
    indexCombo->addItems(betaindexnames());
    column->addWidget(indexCombo, 0, Qt::AlignLeft);
    TMSFMXGrid1 = named(new platform::ResultGrid, "TMSFMXGrid1");
    column->addWidget(TMSFMXGrid1, 1);
    addtab(page, QStringLiteral("Pairwise comparisons"));
    // Connected after addItems, which sets the current index and would otherwise call pairwise
    // during construction.
    connect(indexCombo, &QComboBox::currentIndexChanged, this, &TbetadivForm::pairwise);
    resize(480, 380);
}

void TbetadivForm::execute()
{
    TmyarrayP arr;
    if (!takearray(arr))
        return;
    if (arr->numcolumns < 2) {
        platform::showError(QStringLiteral("At least two columns (samples) required"));
        return;
    }
    // presencetable would silently read a negative count as an absence.
    if (const QString negative = negativecountsrefusal(*arr); !negative.isEmpty()) {
        platform::showError(negative);
        return;
    }
    // Stored only after the checks, so a refused selection leaves the previous samples in place.
    samples = presencetable(*arr);
    names = arr->colnames;
    compute();
    pairwise();
    show();
}

void TbetadivForm::compute() { TMSFMXHTMLText1->setmarkup(betasummary(betadiversities(samples))); }

void TbetadivForm::pairwise()
{
    if (samples.empty())
        return;
    TMSFMXGrid1->beginupdate();
    // The cast relies on the combo box listing the names in enum order.
    TMSFMXGrid1->setcells(betapairwise(samples, BetaIndex(indexCombo->currentIndex()), names));
    TMSFMXGrid1->endupdate();
}
