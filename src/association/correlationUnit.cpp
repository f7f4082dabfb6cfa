/*
 * Runs the correlation window: a grid of pairwise column statistics on one tab and a matrix plot
 * on the other. Taking in an array resets the shared state (array, dimensions, matrices, computed
 * flag) and starts a computation, which either runs directly or, for permutation p values, goes
 * through the window's task. Both routes store their result in the same matrices, and the table
 * and plot are then drawn from those. Changes of format, Bonferroni or plot options therefore
 * redraw without computing again, while a change of statistic, or a first request for permutation
 * values, computes anew.
 */
#include "association/correlationUnit.h"

#include "analysis/graphpanel.h"
#include "numlib/parallel.h"
#include "platform/colors.h"
#include "platform/formparts.h"
#include "platform/modal.h"
#include "platform/numberformat.h"
#include "platform/resultgrid.h"
#include "table/selection.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QRadioButton>
#include <QVBoxLayout>
#include <utility>
#include <vector>

namespace correlationform {

// Finds a button by its object name, so the names looked up must match those given to radioGroup
// exactly. Qt returns null when no descendant has both the name and the type.
template <class W> W *child(QWidget *parent, const char *name) { return parent->findChild<W *>(QLatin1String(name)); }

QString cellnumber(double v) { return ismissing(v) ? QStringLiteral("NA") : numfmt::gen(v, 5, 2); }

} // namespace correlationform


// The order matters: the plot options are added to plotPanel, so the panel has to exist before
// makePlotOptions is called.
TcorrelationForm::TcorrelationForm(QWidget *owner) : TtestForm(owner, QStringLiteral("correlation.html"))
{
    setObjectName(QStringLiteral("correlationForm"));
    setWindowTitle(QStringLiteral("Correlation"));
    addtab(makeTablePage(), QStringLiteral("Table"), "TabItemTable");
    plotPanel = new TgraphPanel(this, 388, 408, 160);
    plotPanel->setObjectName(QStringLiteral("TabItemPlot"));
    plotPanel->PaintBox1->setdrawwhenshown(true);
    makePlotOptions();
    addtab(plotPanel, QStringLiteral("Plot"));
    resize(640, 480);
}

QWidget *TcorrelationForm::makeTablePage()
{
    auto *page = new QWidget;
    corrGrid = new platform::ResultGrid;
    corrGrid->setObjectName(QStringLiteral("corrGrid"));
    corrGrid->horizontalHeader()->setDefaultSectionSize(80);
    // Only an initial size; execute sets the grid to the dimensions of the array it takes.
    corrGrid->setsize(4, 4);
    auto *panel = new QWidget;
    panel->setObjectName(QStringLiteral("Panel2"));
    panel->setFixedWidth(170);
    auto *options = new QVBoxLayout(panel);
    QGroupBox *corr = radioGroup(QStringLiteral("Correlation statistic"),
                                 {{"pearsonRadio", QStringLiteral("Linear r (Pearson)")},
                                  {"spearmanDRadio", QStringLiteral("Spearman's D")},
                                  {"spearmanRSRadio", QStringLiteral("Spearman's rs")},
                                  {"kendallRadio", QStringLiteral("Kendall's tau")},
                                  {"polyserialRadio", QStringLiteral("Polyserial rho")},
                                  {"partialRadio", QStringLiteral("Partial linear")},
                                  {"phiRadio", QStringLiteral("Phi (compositional)")}});
    corr->setObjectName(QStringLiteral("corrGroup"));
    QGroupBox *table = radioGroup(QStringLiteral("Table format"),
                                  {{"stat_and_pRadio", QStringLiteral("Statistic \\ p(uncorr)")},
                                   {"statisticRadio", QStringLiteral("Statistic")},
                                   {"pRadio", QStringLiteral("p(uncorr)")},
                                   {"permutRadio", QStringLiteral("Permutation p")}});
    table->setObjectName(QStringLiteral("tableGroup"));
    bonfCheck = new QCheckBox(QStringLiteral("Bonferroni correction"));
    bonfCheck->setObjectName(QStringLiteral("bonfCheck"));
    options->addWidget(corr);
    options->addWidget(table);
    options->addWidget(bonfCheck);
    options->addStretch();
    auto *row = new QHBoxLayout(page);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(corrGrid);
    row->addWidget(panel);

    // Addresses of the member pointers, so that the loop can assign the members themselves. This
    // array and the names below are matched by index and must keep the same order.
    QRadioButton **statistics[] = {&pearsonRadio, &spearmanDRadio, &spearmanRSRadio, &kendallRadio,
                                   &polyserialRadio, &partialRadio, &phiRadio};
    const char *statisticNames[] = {"pearsonRadio", "spearmanDRadio", "spearmanRSRadio", "kendallRadio",
                                    "polyserialRadio", "partialRadio", "phiRadio"};
    for (int k = 0; k < 7; ++k) {
        *statistics[k] = correlationform::child<QRadioButton>(corr, statisticNames[k]);
        // Switching within a group toggles two buttons, one off and one on. Reacting only to the
        // one going on gives a single computation per change.
        connect(*statistics[k], &QRadioButton::toggled, this, [this](bool on) {
            if (on)
                recalc();
        });
    }
    stat_and_pRadio = correlationform::child<QRadioButton>(table, "stat_and_pRadio");
    statisticRadio = correlationform::child<QRadioButton>(table, "statisticRadio");
    pRadio = correlationform::child<QRadioButton>(table, "pRadio");
    permutRadio = correlationform::child<QRadioButton>(table, "permutRadio");
    // These three formats are only views of matrices already held, so they refill the table
    // without computing.
    for (QRadioButton *format : {stat_and_pRadio, statisticRadio, pRadio})
        connect(format, &QRadioButton::toggled, this, [this](bool on) {
            if (on)
                filltable();
        });
    // Permutation values are computed on demand and reused while haveperm is set. The callback
    // ignores the outcome, so the table is refilled after a failed run as well.
    connect(permutRadio, &QRadioButton::toggled, this, [this](bool on) {
        if (!on)
            return;
        if (mats.haveperm)
            filltable();
        else
            compute([this](bool) { filltable(); });
    });
    // The permutation p values run on the task: no other statistic or format meanwhile.
    for (QRadioButton **radio : statistics)
        task.lock({*radio});
    task.lock({stat_and_pRadio, statisticRadio, pRadio, permutRadio});
    // The correction is applied when values are shown and the stored p values stay uncorrected, so
    // toggling it needs a redraw of table and plot but no computation.
    connect(bonfCheck, &QCheckBox::toggled, this, [this] {
        filltable();
        columnsplot();
    });
    return page;
}

void TcorrelationForm::makePlotOptions()
{
    QGroupBox *sig = radioGroup(QStringLiteral("Significance"), {{"pnoneRadio", QStringLiteral("None")},
                                                                  {"pcrossRadio", QStringLiteral("p>0.05 crossed")},
                                                                  {"pblankRadio", QStringLiteral("p>0.05 blank")},
                                                                  {"ppinkRadio", QStringLiteral("p<0.05 boxed")}});
    sig->setObjectName(QStringLiteral("sigGroup"));
    plotPanel->addoption(sig);
    plotPanel->optionPanel->setObjectName(QStringLiteral("Panel3"));
    pnoneRadio = correlationform::child<QRadioButton>(sig, "pnoneRadio");
    pcrossRadio = correlationform::child<QRadioButton>(sig, "pcrossRadio");
    pblankRadio = correlationform::child<QRadioButton>(sig, "pblankRadio");
    ppinkRadio = correlationform::child<QRadioButton>(sig, "ppinkRadio");
    for (QRadioButton *r : {pnoneRadio, pcrossRadio, pblankRadio, ppinkRadio})
        connect(r, &QRadioButton::toggled, this, [this](bool on) {
            if (on)
                columnsplot();
        });
    const auto check = [this](const char *name, const QString &caption, bool checked) {
        auto *box = plotPanel->addoption(new QCheckBox(caption));
        box->setObjectName(QLatin1String(name));
        box->setChecked(checked);
        // Connected after the initial state is set, so creating the box does not itself ask for a
        // redraw.
        connect(box, &QCheckBox::toggled, this, &TcorrelationForm::columnsplot);
        return box;
    };
    diagonalCheck = check("diagonalCheck", QStringLiteral("Main diagonal"), true);
    lowerCheck = check("lowerCheck", QStringLiteral("Lower triangle"), true);
    ellipseCheck = check("ellipseCheck", QStringLiteral("Ellipses"), false);
    numbersCheck = check("numbersCheck", QStringLiteral("Numbers"), false);
}

void TcorrelationForm::execute()
{
    // The array is held in a local until it passes the size check, so a refused one leaves the
    // current array, dimensions and results as they were.
    TmyarrayP taken;
    if (!takearray(taken))
        return;
    if (taken->numrows <= 2 || taken->numcolumns <= 1) {
        platform::showError(QStringLiteral("At least 3 rows and 2 columns required"));
        return;
    }
    arr = std::move(taken);
    M = arr->numrows;
    N = arr->numcolumns;
    // Dropping the old results before recalc matters if the new computation fails: columnsplot
    // then draws nothing, as computed is false, and no figures of the previous array remain in the
    // matrices.
    mats = CorrelationMatrices();
    computed = false;
    corrGrid->beginupdate();
    corrGrid->setsize(0, 0); // blank and white: a window used before holds another table
    // One extra row and column hold the names, so matrix index i is also grid index i. The names
    // themselves count from 0, hence i - 1 below.
    corrGrid->setsize(N + 1, N + 1);
    for (int i = 1; i <= N; ++i) {
        corrGrid->setcell(i, 0, arr->colnames.value(i - 1));
        corrGrid->setcell(0, i, arr->colnames.value(i - 1));
    }
    corrGrid->endupdate();
    recalc();
    show();
}

CorrStatistic TcorrelationForm::statistic() const
{
    if (spearmanDRadio->isChecked())
        return CorrStatistic::SpearmanD;
    if (spearmanRSRadio->isChecked())
        return CorrStatistic::SpearmanRs;
    if (kendallRadio->isChecked())
        return CorrStatistic::Kendall;
    if (polyserialRadio->isChecked())
        return CorrStatistic::Polyserial;
    if (partialRadio->isChecked())
        return CorrStatistic::Partial;
    if (phiRadio->isChecked())
        return CorrStatistic::Phi;
    // Pearson is the fallback, also when no button is checked.
    return CorrStatistic::Pearson;
}

namespace {

// One computation of the matrices with its outcome.
struct CorrelationRun {
    CorrelationMatrices mats;
    QString message;
    bool ok = false;
};

// Uses nothing of the form, so the same function serves the direct call and the task. Each run
// starts from empty matrices, so no values of an earlier statistic can remain in them.
CorrelationRun runcorrelation(const TarrayDD &data, int M, int N, CorrStatistic statistic, bool permutation)
{
    CorrelationRun run;
    run.ok = computecorrelation(data, M, N, statistic, permutation, run.mats, run.message);
    return run;
}

} // namespace

// Both routes end in finish, which stores the matrices, reports an error or note and then calls
// then with the outcome. Without an array it returns at once and then is not called.
void TcorrelationForm::compute(std::function<void(bool ok)> then)
{
    if (!arr)
        return;
    auto finish = [this, then = std::move(then)](CorrelationRun run) {
        // The matrices are taken over even when the run failed; computed is set only on success.
        mats = std::move(run.mats);
        if (run.ok)
            computed = true;
        else
            platform::showError(run.message);
        if (run.ok && !mats.note.isEmpty())
            platform::showInformation(mats.note);
        then(run.ok);
    };
    const CorrStatistic chosen = statistic();
    // The route depends on the table format and not on the statistic: choosing another statistic
    // while permutation p is selected also goes through the task.
    if (!permutRadio->isChecked()) {
        finish(runcorrelation(arr->arr, M, N, chosen, false));
        return;
    }
    // Permutation p values take minutes on large tables: the window's task
    // computes them on a copy of the data.
    task.start([data = arr->arr, M = M, N = N, chosen] { return runcorrelation(data, M, N, chosen, true); },
               std::move(finish));
}

// After a failure the table and plot are not redrawn; compute has already shown the message.
void TcorrelationForm::recalc()
{
    compute([this](bool ok) {
        if (!ok)
            return;
        filltable();
        columnsplot();
    });
}

// The grid takes the column first. With j < i, cell (j, i) is column j of row i and so lies below
// the diagonal, and (i, j) is its mirror above.
void TcorrelationForm::writepair(int i, int j, const QString &below, const QString &above)
{
    corrGrid->setcell(j, i, below);
    corrGrid->setcell(i, j, above);
}

void TcorrelationForm::filltable()
{
    // Default matrices, as execute leaves them, do not have N + 1 rows, so nothing is read from
    // them before a computation has sized them.
    if (!arr || mats.rvals.rows() != N + 1)
        return;
    using correlationform::cellnumber;
    const bool bonferroni = bonfCheck->isChecked();
    enum class Shown { Both, Statistic, P, Permutation };
    const Shown shown = statisticRadio->isChecked() ? Shown::Statistic
                        : pRadio->isChecked()       ? Shown::P
                        : permutRadio->isChecked()  ? Shown::Permutation
                                                    : Shown::Both;
    // The texts below and above the diagonal of each pair, formatted on the
    // cores (a table of 100 columns has 9,900 of them), then written here.
    std::vector<std::pair<QString, QString>> texts(size_t(N + 1) * size_t(N + 1));
    // Piece 0 to N - 1 stands for row 1 to N, and each piece writes only its own row of texts, so
    // the pieces need no locking. With N = 3 the pair i = 3, j = 2 goes to index 3 * 4 + 2 = 14 of
    // 16. The grid is left alone here and filled afterwards.
    parallelpieces(N, 2000.0 * N * N, [&](int piece) {
        const int i = piece + 1;
        for (int j = 1; j < i; ++j) {
            const double r = mats.rvals[i][j];
            double p = mats.pvals[i][j], q = mats.ppvals[i][j];
            // Works on local copies. With N = 4 there are 6 pairs, so p = 0.02 is shown as 0.12
            // and p = 0.3 as 1.
            if (bonferroni) {
                p = bonferronip(p, N);
                q = bonferronip(q, N);
            }
            auto &[below, above] = texts[size_t(i) * size_t(N + 1) + size_t(j)];
            // A missing statistic blanks both halves, whatever the p matrices hold for that pair.
            if (ismissing(r))
                below = above = QStringLiteral("NA");
            else if (shown == Shown::Both) {
                below = cellnumber(r);
                above = cellnumber(p);
            } else
                below = above = cellnumber(shown == Shown::Statistic ? r : shown == Shown::P ? p : q);
        }
    });
    corrGrid->beginupdate();
    for (int i = 1; i <= N; ++i)
        for (int j = 1; j < i; ++j) {
            corrGrid->setbackground(j, i, colors::White);
            corrGrid->setbackground(i, j, colors::White);
            const auto &[below, above] = texts[size_t(i) * size_t(N + 1) + size_t(j)];
            writepair(i, j, below, above);
        }
    corrGrid->endupdate();
}

CorrPlotOptions TcorrelationForm::plotoptions() const
{
    CorrPlotOptions o;
    o.significance = pcrossRadio->isChecked()   ? CorrSignificance::Crossed
                     : pblankRadio->isChecked() ? CorrSignificance::Blank
                     : ppinkRadio->isChecked()  ? CorrSignificance::Boxed
                                                : CorrSignificance::None;
    o.diagonal = diagonalCheck->isChecked();
    o.lower = lowerCheck->isChecked();
    o.ellipses = ellipseCheck->isChecked();
    o.numbers = numbersCheck->isChecked();
    // Passed on as an option because the plot receives the stored, uncorrected p values.
    o.bonferroni = bonfCheck->isChecked();
    return o;
}

// Nothing is drawn before the first successful computation; the graph has
// no re-plot callback and a viewport fixed at 0..N.
void TcorrelationForm::columnsplot()
{
    if (!computed)
        return;
    if (plotPanel->beginplot(nullptr)) {
        plotPanel->graph()->axes = true;
        plotPanel->graph()->colorscheme = 4;
    }
    buildcorrelationplot(plotPanel->graph(), mats, N, arr->colnames, plotoptions());
    plotPanel->endplot();
}
