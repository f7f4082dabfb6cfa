/*
 * Predicts an environmental value for downcore samples and, as a check, for the modern samples
 * themselves. execute() takes a table, splits it into modern and downcore arrays, then calls
 * newdistance() for the two dissimilarity matrices and the threshold and compute() for the
 * reconstructions, plots and grids. That order matters, because compute() reads the matrices and
 * takes the threshold back from the edit that newdistance() fills. The redraws work from the
 * stored results, and the computed flag holds back plot() and the measure's handler until there
 * are any.
 */
#include "multivariate/matUnit.h"

#include "analysis/graphpanel.h"
#include "analysis/ordinationplots.h"
#include "analysis/semivariogrampanel.h"
#include "graph/graphUnit.h"
#include "multivariate/calibrationtable.h"
#include "platform/entries.h"
#include "platform/formparts.h"
#include "platform/modal.h"
#include "platform/numberformat.h"
#include "platform/resultgrid.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <algorithm>
#include <cmath>

namespace matform {

QLineEdit *matedit(const char *name, const QString &text)
{
    auto *edit = named(new QLineEdit(text), name);
    edit->setMaximumWidth(90);
    return edit;
}

// A real number typed into an edit, with a message naming the field when refused.
bool matreal(const QLineEdit *edit, const QString &field, double &v)
{
    // The caption carries its own colon, so a typed abc gives "Jump level: 'abc' is not a valid
    // number".
    if (numfmt::parse(edit->text(), v))
        return true;
    platform::showError(field + QStringLiteral(" '") + edit->text() + QStringLiteral("' is not a valid number"));
    return false;
}

// The refusal of a selection, or empty.
QString matrefusal(const Tmyarray &a, const Calibrationrows &rows)
{
    if (!rows.error.isEmpty())
        return rows.error;
    if (rows.nmod == a.numrows)
        return QStringLiteral("No downcore samples specified");
    // Leave-one-out takes each modern sample's analogs from the other nmod - 1, so a single sample
    // would have none.
    if (rows.nmod < 2)
        return QStringLiteral("At least two modern samples required");
    return {};
}

} // namespace matform

using namespace matform;

TmatForm::TmatForm(QWidget *owner) : TtestForm(owner, QStringLiteral("modern-analog.html"))
{
    setObjectName(QStringLiteral("matForm"));
    setWindowTitle(QStringLiteral("Modern Analog Technique"));
    buildplotpage();
    distPanel = named(new TgraphPanel(this), "distTab");
    distPanel->PaintBox1->setObjectName(QStringLiteral("PaintBox2"));
    distPanel->graphsetButton->setObjectName(QStringLiteral("graphsetButton2"));
    addtab(distPanel, QStringLiteral("Dissimilarities"));
    semiPanel = new TsemivariogramPanel(this, {"PaintBox3", "graphsetButton3", "r2matLabel"});
    addtab(semiPanel, QStringLiteral("Semivariogram"));
    TMSFMXGrid1 = named(new platform::ResultGrid, "TMSFMXGrid1");
    addtab(TMSFMXGrid1, QStringLiteral("Reconstructions"));
    TMSFMXGrid2 = named(new platform::ResultGrid, "TMSFMXGrid2");
    addtab(TMSFMXGrid2, QStringLiteral("Cross validation"));
    for (platform::ResultGrid *g : {TMSFMXGrid1, TMSFMXGrid2})
        for (int c = 0; c < 4; ++c)
            g->setcolwidth(c, 120);
    resize(640, 480);
}

void TmatForm::buildplotpage()
{
    plotPanel = named(new TgraphPanel(this), "plotTab");
    plotPanel->graphsetButton->setObjectName(QStringLiteral("graphsetButton1"));
    // The check boxes redraw from stored results through plot(), which returns at once while
    // computed is false.
    checks = addcalibrationchecks(plotPanel, this, [this] { plot(); });
    plotPanel->addoption(new QLabel(QStringLiteral("Weighting")));
    weightCombo = plotPanel->addoption(named(new QComboBox, "weightCombo"));
    // The item order must match the values of Matweighting, since readoptions() casts the index
    // straight to it.
    weightCombo->addItems({QStringLiteral("Equal"), QStringLiteral("Inverse dissimilarity"), QStringLiteral("Inverse rank")});
    plotPanel->addoption(new QLabel(QStringLiteral("Dissimilarity measure")));
    corrCombo = plotPanel->addoption(named(new QComboBox, "corrCombo"));
    corrCombo->addItems(matmeasurenames());
    corrCombo->setCurrentIndex(matdefaultmeasure);
    plotPanel->addoption(new QLabel(QStringLiteral("Dist. thresh.:")));
    distEdit = plotPanel->addoption(matedit("distEdit", QStringLiteral("0")));
    plotPanel->addoption(new QLabel(QStringLiteral("N analogs:")));
    NanaEdit = plotPanel->addoption(matedit("NanaEdit", QStringLiteral("5")));
    plotPanel->addoption(new QLabel(QStringLiteral("Jump level:")));
    jumpEdit = plotPanel->addoption(matedit("jumpEdit", QStringLiteral("0")));
    jumpCheck = plotPanel->addoption(named(new QCheckBox(QStringLiteral("Jump method")), "jumpCheck"));
    const auto labels = addfitlabels(plotPanel, {{QStringLiteral("R2:"), "r2Label"}, {QStringLiteral("RMSEP:"), "rmsepLabel"}});
    r2Label = labels[0];
    rmsepLabel = labels[1];
    computeButton = plotPanel->addoption(named(new QPushButton(QStringLiteral("Recompute")), "computeButton"));
    connect(computeButton, &QPushButton::clicked, this, [this] { compute(); });
    // Connected after the default measure is set, and idle before the first results, when the
    // arrays of modern and downcore samples are still empty.
    connect(corrCombo, &QComboBox::currentIndexChanged, this, [this] {
        if (computed)
            newdistance();
    });
    addtab(plotPanel, QStringLiteral("Plot"));
}

// A repeated execute whose checks fail keeps the previous data and results.
void TmatForm::execute()
{
    TmyarrayP taken;
    if (!takearray(taken))
        return;
    const Calibrationrows rows = calibrationrows(*taken);
    QString refusal = matrefusal(*taken, rows);
    // Runs only on an accepted selection and changes the local table in place; arr takes it over
    // once this has succeeded too.
    if (refusal.isEmpty())
        refusal = matproportions(*taken);
    if (!refusal.isEmpty()) {
        platform::showError(refusal);
        return;
    }
    arr = std::move(taken);
    ntax = rows.ntax;
    nmod = rows.nmod;
    npal = rows.npal;
    env = calibrationenv(*arr, nmod);
    modernarr = calibrationtaxa(*arr, 0, nmod);
    palarr = calibrationtaxa(*arr, nmod, npal);
    // The default number of analogs is more than a small table allows.
    int nretain = 0;
    // Text that is no integer or exceeds nmod - 1 is replaced: with four modern samples the preset
    // 5 becomes min(5, 3) = 3.
    if (!platform::toInteger(NanaEdit->text(), nretain) || nretain > nmod - 1)
        NanaEdit->setText(QString::number(std::min(5, nmod - 1)));
    newdistance();
    // compute() sets the flag itself before plotting; the assignment clears it when the options
    // are refused, so that plot() does not set the previous reconstructions against the new env.
    computed = compute();
    show();
}

void TmatForm::newdistance()
{
    moddist = TarrayDD(nmod + 1, nmod + 1, 0.0);
    crossdist = TarrayDD(npal + 1, nmod + 1, 0.0);
    const Matmeasure measure = matmeasure(corrCombo->currentIndex());
    measure(moddist, modernarr, modernarr, nmod, nmod, ntax);
    moddist_vec = matpairdistances(moddist, nmod);
    // Overwrites a threshold typed earlier. Twenty modern samples make 190 pairs, so the 19th
    // smallest is shown; four make 6 pairs, which gives 0.
    distEdit->setText(numfmt::gen(matthreshold(moddist_vec), 4, 2));
    measure(crossdist, palarr, modernarr, npal, nmod, ntax);
}

bool TmatForm::readoptions(Matoptions &o)
{
    int nretain = 0;
    if (!platform::readinteger(NanaEdit, nretain))
        return false;
    // One limit serves both runs of matrecon: the downcore run could use all nmod samples, but the
    // leave-one-out run has only nmod - 1 to choose from.
    if (nretain < 1 || nretain > nmod - 1) {
        platform::showError(QStringLiteral("N analogs must be between 1 and ") + QString::number(nmod - 1));
        return false;
    }
    if (!matreal(distEdit, QStringLiteral("Dist. thresh.:"), o.threshold) ||
        !matreal(jumpEdit, QStringLiteral("Jump level:"), o.jumplevel))
        return false;
    o.nretain = nretain;
    o.weighting = Matweighting(weightCombo->currentIndex());
    o.jump = jumpCheck->isChecked();
    return true;
}

bool TmatForm::compute()
{
    Matoptions o;
    if (!arr || !readoptions(o))
        return false;
    // Here the targets are the modern samples themselves, so each must be kept from being its own
    // analog at distance zero; the downcore targets below need no such exclusion.
    modreconenv_ = matrecon(moddist, env, nmod, nmod, true, o);
    palreconenv_ = matrecon(crossdist, env, nmod, npal, false, o);
    rmsepLabel->setText(numfmt::gen(matrmsep(env, modreconenv_, nmod), 4, 2));
    // Must be set before plot(), which draws nothing while it is false.
    computed = true;
    plot();
    plotdistances();
    semiPanel->setpairs(SemivarPairs::fromdistances(moddist, env, nmod));
    fillcalibrationrecon(*TMSFMXGrid1, *arr, env, nmod, npal, palreconenv_);
    fillcalibrationcrossval(*TMSFMXGrid2, *arr, nmod, env, modreconenv_);
    return true;
}

void TmatForm::plot()
{
    if (!computed)
        return;
    const Calibrationfit fit = calibrationfit(env, modreconenv_, nmod);
    if (!fit.error.isEmpty()) {
        r2Label->clear();
        platform::showError(fit.error);
        return;
    }
    r2Label->setText(numfmt::gen(fit.r2, 4, 2));
    plotcalibration(plotPanel, [this] { plot(); }, env, modreconenv_, nmod, *arr, checks);
}

void TmatForm::plotdistances()
{
    if (distPanel->beginplot([this] { plotdistances(); })) {
        distPanel->graph()->xlabeltext = QStringLiteral("Distance");
        distPanel->graph()->ylabeltext = QStringLiteral("Frequency");
    }
    grcontextP grc = distPanel->graph();
    grsetscale(grc);
    // A pair without a taxon in common lies beyond the histogram.
    double lo = 0, hi = 0;
    // Element 0 is unused. An infinite upper end would give the bins no finite width, so pairs of
    // 0.2, 0.5 and infinity set hi to 0.5; without a finite pair it stays 0.
    for (size_t i = 1; i < moddist_vec.size(); ++i)
        if (std::isfinite(moddist_vec[i]))
            hi = std::max(hi, moddist_vec[i]);
    plothistogram(grc, moddist_vec, 0, 1, ordplot::Blue, 50, lo, hi, false, false, false, false, false);
    grautoscale(grc, false, true);
    distPanel->endplot();
}
