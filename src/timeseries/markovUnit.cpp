/*
 * Shows the observed or expected transitions between states, with the chi-squared test beside
 * them. A run counts the observed transitions once into the shared chain; compute adds the
 * expected matrices and the test, and fillgrid shows the matrix chosen. The embedded box therefore
 * needs compute before fillgrid, while the matrix list needs fillgrid alone.
 */
#include "timeseries/markovUnit.h"

#include "platform/formparts.h"
#include "platform/modal.h"
#include "platform/numberformat.h"
#include "platform/resultgrid.h"
#include "table/selection.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>

TmarkovForm::TmarkovForm(QWidget *owner) : TtestForm(owner, QStringLiteral("markov.html"), 190)
{
    setObjectName(QStringLiteral("markovForm"));
    setWindowTitle(QStringLiteral("Markov chain"));
    TMSFMXGrid1 = named(new platform::ResultGrid, "TMSFMXGrid1");
    setview(TMSFMXGrid1);
    addoption(new QLabel(QStringLiteral("Matrix")));
    matrixCombo = addoption(named(new QComboBox, "matrixCombo"));
    matrixCombo->addItems({QStringLiteral("Transition frequencies"), QStringLiteral("Transition probabilities"),
                           QStringLiteral("Expected frequencies"), QStringLiteral("Expected probabilities")});
    connect(matrixCombo, &QComboBox::currentIndexChanged, this, [this] { fillgrid(); });
    embedCheck = addoption(named(new QCheckBox(QStringLiteral("Embedded (no repeats)")), "embedCheck"));
    connect(embedCheck, &QCheckBox::toggled, this, [this] {
        compute();
        fillgrid();
    });
    auto *values = new QWidget;
    auto *rows = new QGridLayout(values);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->addWidget(new QLabel(QStringLiteral("chi2:")), 0, 0);
    rows->addWidget(chi2Label = named(new QLabel, "chi2Label"), 0, 1);
    rows->addWidget(new QLabel(QStringLiteral("p:")), 1, 0);
    rows->addWidget(pLabel = named(new QLabel, "pLabel"), 1, 1);
    addoption(values);
    resize(620, 400);
}

void TmarkovForm::execute()
{
    TcolumnsP taken;
    if (!getcolumns(taken))
        return;
    // Counting goes into a local chain, and columns and chain are replaced together once it
    // succeeds, so refused data leaves the earlier result whole.
    MarkovChain observed;
    QString message;
    if (!markovobserved(*taken, observed, message)) {
        platform::showError(message);
        return;
    }
    columns = std::move(taken);
    chain = std::move(observed);
    compute();
    fillgrid();
    show();
}

void TmarkovForm::compute()
{
    // The box can be ticked before any data is taken.
    if (!columns)
        return;
    // The observed counts stay as they are and the expected matrices are overwritten, so the box
    // can be switched back and forth without counting again.
    markovexpected(chain, embedCheck->isChecked());
    chi2Label->setText(numfmt::gen(chain.chi2, 4));
    pLabel->setText(numfmt::gen(chain.p, 4));
}

// The states head the rows (from) and the columns (to).
void TmarkovForm::fillgrid()
{
    if (!columns)
        return;
    const int k = chain.nsyms, choice = matrixCombo->currentIndex();
    // The numbers follow the order of the items in matrixCombo; a reordered list needs the same
    // change here.
    const TarrayDD &shown = choice == 0   ? chain.obsfreq
                            : choice == 1 ? chain.obsprob
                            : choice == 2 ? chain.expfreq
                                          : chain.expprob;
    TMSFMXGrid1->beginupdate();
    TMSFMXGrid1->setsize(0, 0);
    TMSFMXGrid1->setsize(k + 1, k + 1);
    for (int i = 1; i <= k; ++i) {
        const QString state = numfmt::floattostr(chain.states[size_t(i)]);
        TMSFMXGrid1->setcell(i, 0, state);
        TMSFMXGrid1->setcell(0, i, state);
        // Cells are addressed column first, so (j, i) puts the from state i in the row and the to
        // state j in the column.
        for (int j = 1; j <= k; ++j)
            TMSFMXGrid1->setcell(j, i, choice == 0 ? numfmt::floattostr(shown[i][j]) : numfmt::gen(shown[i][j], 4));
    }
    TMSFMXGrid1->endupdate();
}
