/*
 * Turns a selection of counts into a page of test results and a grid of cell measures. execute
 * reads and checks the selection, keeps it both as selected (arr) and cut to whole counts (arrI),
 * and starts the chain runfisher, columnsplot, filltable, in which the hand-back of the exact test
 * starts the other two. In the observed against expected mode the exact test is put off, and
 * fisherpending remembers that until the box is cleared. The long computations share one
 * background task, work on copies of their input and leave the form to their hand-backs;
 * columnsplot and execute turn away while that task is busy.
 */
#include "association/contingencyUnit.h"

#include "association/contingencytests.h"
#include "platform/colors.h"
#include "platform/entries.h"
#include "platform/modal.h"
#include "platform/numberformat.h"
#include "platform/resultgrid.h"
#include "platform/resultview.h"
#include "table/selection.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <cmath>
#include <new>

namespace contingencyform {

// The numbers of the tests text and the residual grid.
QString number(double v) { return numfmt::gen(v, 5, 2); }
// The result is markup, with the less-than sign escaped, so it belongs in the tests text and not
// in a grid cell. 5e-7 gives the bound, while 1e-6 itself is still written as a number, as is a
// NaN, for which the comparison is false.
QString pvalue(double p) { return p < 1e-6 ? QStringLiteral("&lt;0.000001") : number(p); }

// The children come without a parent; adding them to the layout of the new page makes the page
// their parent, and so their owner.
QWidget *page(const char *name, std::initializer_list<QWidget *> widgets)
{
    auto *w = new QWidget;
    w->setObjectName(QString::fromLatin1(name));
    auto *layout = new QVBoxLayout(w);
    layout->setContentsMargins(0, 0, 0, 0);
    for (QWidget *child : widgets)
        layout->addWidget(child);
    return w;
}

// The chi-squared part of the text, common to both modes.
QString chisquaredmarkup(int rows, int columns, double df, double chisq, double p, double montecarlop)
{
    // The two integer calls fill %1 and %2, the lowest markers left each time, and the last call
    // fills %3 to %6 together, so the arguments must keep the order of the markers. A montecarlop
    // of -1 is the mark of a test without a result, not a p.
    return QStringLiteral("<p align=\"center\"><b>Chi squared</b></p><br><p align=\"left\"><b>Rows, columns:</b>"
                          "<ind x=\"110\">%1, %2<ind x=\"200\"><b>Degrees freedom:</b><ind x=\"310\">%3<br>"
                          "<b>Chi<sup>2</sup>:</b><ind x=\"110\">%4<ind x=\"200\"><b><i>p</i> (no assoc.):</b>"
                          "<ind x=\"310\">%5<br><b>Monte Carlo <i>p</i> :</b><ind x=\"110\">%6</p><br><hr><br>")
        .arg(rows)
        .arg(columns)
        .arg(QString::number(static_cast<long long>(df)), number(chisq), pvalue(p),
             montecarlop == -1 ? QStringLiteral("NA") : number(montecarlop));
}

// Without a usable exact test (fisher.ok false) the p gives way to "Not available", while V and C,
// which come from chi-squared, are still written.
QString fishermarkup(const FisherResult &fisher, double cramerv, double c)
{
    QString text = QStringLiteral("<p align=\"center\"><b>Fisher's exact</b></p><br>");
    if (fisher.ok)
        text += QStringLiteral("<p align=\"left\"><b><i>p</i> (no assoc.):</b><ind x=\"110\">") + pvalue(fisher.pre);
    else
        text += QStringLiteral("<p align=\"left\">Not available");
    // Both branches above leave their paragraph open; this text closes it.
    return text + QStringLiteral("</p><hr><br><p align=\"center\"><b>Other statistics</b></p><br>"
                                 "<p align=\"left\"><b>Cramer's <i>V</i> :</b><ind x=\"110\">%1"
                                 "<ind x=\"200\"><b>Contingency <i>C</i> :</b><ind x=\"310\">%2</p>")
                      .arg(number(cramerv), number(c));
}

// Column j of the selection, [1..numrows].
TarrayD selectioncolumn(const Tmyarray &a, int j)
{
    // One slot more than there are rows: the tests count from 1 and skip slot 0, and they take the
    // number of rows from the size of the vector.
    TarrayD v(size_t(a.numrows + 1));
    for (int i = 1; i <= a.numrows; ++i)
        v[size_t(i)] = a.arr[i][j];
    return v;
}

} // namespace contingencyform


// Builds the two result tabs and the options, and connects the signals last, so that filling the
// controls here sets off no computation.
TcontingencyForm::TcontingencyForm(QWidget *owner) : TtestForm(owner, QStringLiteral("contigency.html"), 130)
{
    setObjectName(QStringLiteral("contingencyForm"));
    setWindowTitle(QStringLiteral("Contingency table"));

    contingency_HTMLText = new platform::ResultText;
    contingency_HTMLText->setObjectName(QStringLiteral("contingency_HTMLText"));
    addtab(contingencyform::page("TabItemTests", {contingency_HTMLText}), QStringLiteral("Tests"));

    residCombo = new QComboBox;
    residCombo->setObjectName(QStringLiteral("residCombo"));
    // The order is that of CellMeasure, since filltable casts the index of the choice to it;
    // fillgoodnessoffit also relies on raw and standardized residuals being 0 and 1. A new entry
    // has to be added at the same place in both.
    residCombo->addItems({QStringLiteral("Raw residuals"), QStringLiteral("Standardized residuals"),
                          QStringLiteral("Adjusted residuals"), QStringLiteral("p values"),
                          QStringLiteral("Bonferroni corrected p"), QStringLiteral("Expected values")});
    TMSFMXGrid1 = new platform::ResultGrid;
    TMSFMXGrid1->setObjectName(QStringLiteral("TMSFMXGrid1"));
    TMSFMXGrid1->horizontalHeader()->setDefaultSectionSize(80);
    addtab(contingencyform::page("TabItemResiduals", {residCombo, TMSFMXGrid1}), QStringLiteral("Residuals"));

    expectedCheck = addoption(new QCheckBox(QStringLiteral("Sample vs. expected")));
    expectedCheck->setObjectName(QStringLiteral("expectedCheck"));
    addoption(new QLabel(QStringLiteral("Permutation N:")))->setObjectName(QStringLiteral("Label1"));
    // With N = 9999 the smallest Monte Carlo p is (0 + 1) / (9999 + 1) = 0.0001.
    permEdit = addoption(new QLineEdit(QStringLiteral("9999")));
    permEdit->setObjectName(QStringLiteral("permEdit"));
    permEdit->setAlignment(Qt::AlignRight);
    computeButton = addoption(new QPushButton(QStringLiteral("Recompute")));
    computeButton->setObjectName(QStringLiteral("computeButton"));

    // Nothing may show a Fisher result that is still being computed, nor
    // change the N the hand-back computes with.
    task.lock({computeButton, expectedCheck, residCombo, permEdit});
    // Recompute repeats chi-squared and its Monte Carlo test with the N now in the box; the exact
    // test does not depend on N and keeps its result.
    connect(computeButton, &QPushButton::clicked, this, &TcontingencyForm::columnsplot);
    connect(expectedCheck, &QCheckBox::toggled, this, [this] {
        if (!expectedCheck->isChecked() && fisherpending) {
            // A table taken under goodness of fit may have no independence tests.
            if (const QString refused = emptymarginrefusal(arrI); !refused.isEmpty()) {
                platform::showError(refused);
                // Putting the tick back would otherwise emit toggled and enter this handler again,
                // recomputing results that have not changed. The table stays pending, so the next
                // attempt to clear the box is checked anew.
                const QSignalBlocker keep(expectedCheck);
                expectedCheck->setChecked(true);
                return;
            }
            // The hand-back of the exact test calls columnsplot and filltable itself, so nothing
            // more is to be done here.
            runfisher();
            return;
        }
        // Only the Monte Carlo test has to be waited for; the grid is filled at once from the
        // stored table.
        columnsplot();
        filltable();
    });
    // Another measure changes the grid alone and starts no test.
    connect(residCombo, &QComboBox::currentIndexChanged, this, &TcontingencyForm::filltable);
    resize(439, 400);
}

// The selection as counts: every cell a number from 0 to 2^31 - 1 (truncated
// toward zero), not all of them 0.
bool TcontingencyForm::readtable(TmyarrayP &taken, TarrayII &counts) const
{
    // On false the two outputs may be partly filled, so a caller must not use them then; execute
    // passes locals for this reason.
    if (!getarray(taken, false))
        return false;
    const Tmyarray &a = *taken;
    counts = TarrayII(a.numrows + 1, a.numcolumns + 1);
    bool anycount = false;
    for (int i = 1; i <= a.numrows; ++i)
        for (int j = 1; j <= a.numcolumns; ++j) {
            // The missing code is an ordinary number, compared with ==, so it is looked for first;
            // the range tests below could otherwise answer for it with the wrong message.
            const double v = a.arr[i][j];
            if (v == missingcode) {
                platform::showError(QStringLiteral("Missing values not supported"));
                return false;
            }
            if (v < 0) {
                platform::showError(QStringLiteral("Negative values not supported"));
                return false;
            }
            // The largest int: beyond it the conversion below would be undefined.
            if (v > 2147483647.0) {
                platform::showError(QStringLiteral("Counts above 2147483647 not supported"));
                return false;
            }
            // 2.9 counts as 2 and 0.4 as 0, so a table holding nothing but 0.4 is refused as all
            // zero. The fractions live on in arr, which the goodness-of-fit test reads.
            counts[i][j] = int(std::trunc(v));
            anycount = anycount || counts[i][j] > 0;
        }
    // A total of 0 would make the expected counts 0 / 0.
    if (!anycount)
        platform::showError(QStringLiteral("All counts are zero"));
    return anycount;
}

// N = 0 is accepted: no random table is drawn and the Monte Carlo p is (0 + 1) / (0 + 1) = 1.
bool TcontingencyForm::readpermutations(int &n) const
{
    if (!platform::readinteger(permEdit, n))
        return false;
    if (n < 0) {
        platform::showError(QStringLiteral("The permutation N must not be negative"));
        return false;
    }
    return true;
}

// Takes a new selection in two stages: everything that can refuse it works on locals, and the
// members change after the last check. A refused selection therefore leaves the previous table and
// its results in place.
void TcontingencyForm::execute()
{
    TmyarrayP taken;
    TarrayII counts;
    int n = 0;
    if (task.busy() || !readtable(taken, counts) || !readpermutations(n))
        return;
    // A row or column without counts leaves the Monte Carlo test no random
    // table: the independence tests refuse it here, before the exact test's
    // search, which on the rest of such a table can take many seconds.
    if (!expectedCheck->isChecked()) {
        if (const QString refused = emptymarginrefusal(counts); !refused.isEmpty()) {
            platform::showError(refused);
            return;
        }
    }
    arr = std::move(taken);
    arrI = std::move(counts);
    // The exact result of the previous table must not appear beside the new one, so it is cleared
    // together with the change of table.
    fisher = FisherResult();
    fisherpending = true;
    show();
    // Observed against expected is no contingency table: its exact test, and
    // any refusal of it, waits until the independence mode is chosen.
    if (expectedCheck->isChecked()) {
        columnsplot();
        filltable();
        return;
    }
    runfisher();
}

// The pending mark is cleared at the start, not at the hand-back: a test that fails is not tried
// again for this table when the mode is switched back and forth.
void TcontingencyForm::runfisher()
{
    fisherpending = false;
    contingency_HTMLText->setmarkup(QStringLiteral("Processing ..."));
    // The first function gets copies of the table and the limits and touches no member, so the
    // form's own table plays no part in the run; the second one brings the result into the form.
    task.start(
        [table = arrI, limits = fisherlimits] {
            // A workspace that cannot be allocated ends the test as its
            // other failures do: a message, and no Fisher p.
            FisherResult result;
            try {
                result = fexact(table, limits);
            } catch (const std::bad_alloc &) {
                result.message = QStringLiteral("Not enough memory for Fisher's exact test");
            }
            // The failed result is still handed back: chi-squared and the grid do not depend on
            // it, and the text then says that the exact test is not available.
            if (!result.ok)
                platform::BackgroundTask::message(result.message);
            return result;
        },
        [this](const FisherResult &result) {
            // Stored first, because the text that columnsplot prepares includes it. columnsplot
            // does nothing while the task is busy, so this hand-back relies on the task being free
            // again when it is called.
            fisher = result;
            columnsplot();
            filltable();
        });
}

// The chi-squared test with its Monte Carlo p, which takes long on a large
// table: it runs in the background and stops when the window closes.
void TcontingencyForm::columnsplot()
{
    int n = 0;
    // Before the first selection there is no table. N is read anew on each call, as it may have
    // been edited since execute checked it.
    if (!arr || task.busy() || !readpermutations(n))
        return;
    const Tmyarray &a = *arr;
    const int rows = a.numrows, columns = a.numcolumns;
    if (expectedCheck->isChecked()) {
        if (columns != 2) {
            platform::showError(QStringLiteral("Two columns required (sample and expected values)"));
            return;
        }
        // Taken from arr rather than arrI, so that an expected count of 12.5 is not cut to 12.
        const TarrayD observed = contingencyform::selectioncolumn(a, 1);
        const TarrayD expected = contingencyform::selectioncolumn(a, 2);
        const GoodnessOfFit g = goodnessoffit(observed, expected);
        if (g.impossible > 0) {
            // No multinomial sample reaches an infinite statistic either.
            contingency_HTMLText->setmarkup(
                contingencyform::chisquaredmarkup(rows, columns, g.df, g.chisq, g.prob, -1) +
                QStringLiteral("<p align=\"left\">Row %1 holds %2 where its expected count is %3: such counts cannot "
                               "arise in the expected proportions, so chi-squared has no finite value, and neither "
                               "it nor the Monte Carlo test has a <i>p</i>.</p>")
                    .arg(a.rownames.value(g.impossible - 1), contingencyform::number(observed[size_t(g.impossible)]),
                         contingencyform::number(expected[size_t(g.impossible)])));
            return;
        }
        contingency_HTMLText->setmarkup(QStringLiteral("Processing ..."));
        // The statistic and its p are already in g; only the simulation goes to the background,
        // with the cancel check that lets it stop between rounds.
        task.start([observed, expected, n] {
            return montecarl_exp(observed, expected, n, &platform::BackgroundTask::cancelled);
        },
                   [this, rows, columns, g](double montecarlop) {
                       contingency_HTMLText->setmarkup(
                           contingencyform::chisquaredmarkup(rows, columns, g.df, g.chisq, g.prob, montecarlop));
                   });
        return;
    }
    // Computed here, once, and used twice: its chisq is what the random tables are compared with,
    // and the whole of t is written by the hand-back.
    const IndependenceTest t = cntab1(arrI);
    contingency_HTMLText->setmarkup(QStringLiteral("Processing ..."));
    task.start([table = arrI, chisq = t.chisq, n] {
        return montecarl(table, chisq, n, &platform::BackgroundTask::cancelled);
    },
               [this, rows, columns, t](const MonteCarloP &mc) {
                   // A p of -1 with an empty message is not an error, as for a table of a single
                   // row or column; it is shown as NA, with the other statistics beside it.
                   if (!mc.message.isEmpty())
                       platform::showError(mc.message);
                   contingency_HTMLText->setmarkup(
                       contingencyform::chisquaredmarkup(rows, columns, t.df, t.chisq, t.prob, mc.p) +
                       contingencyform::fishermarkup(fisher, t.cramrv, t.ccc));
               });
}

void TcontingencyForm::filltable()
{
    if (!arr)
        return;
    const Tmyarray &a = *arr;
    platform::ResultGrid &grid = *TMSFMXGrid1;
    grid.beginupdate();
    // Column and row 0 hold the names, so the grid is one larger each way and cell (j, i) matches
    // the table's [i][j]; the lists of names count from 0, hence the - 1 below.
    grid.setsize(a.numcolumns + 1, a.numrows + 1);
    for (int j = 1; j <= a.numcolumns; ++j)
        grid.setcell(j, 0, a.colnames.value(j - 1));
    for (int i = 1; i <= a.numrows; ++i) {
        grid.setcell(0, i, a.rownames.value(i - 1));
        for (int j = 1; j <= a.numcolumns; ++j) {
            // Text and tint are wiped first, since a choice of p values may have coloured cells
            // that the next choice writes without setting a background, and some paths write no
            // values at all.
            grid.setcell(j, i, QString());
            grid.setbackground(j, i, colors::White);
        }
    }
    const int choice = residCombo->currentIndex();
    if (expectedCheck->isChecked()) {
        fillgoodnessoffit(choice);
    } else {
        // Valid as long as the entries of residCombo follow the order of CellMeasure.
        const auto measure = static_cast<CellMeasure>(choice);
        const TarrayDD values = cellmeasures(arrI, measure);
        const bool tinted = measure == CellMeasure::P || measure == CellMeasure::Bonferroni;
        for (int i = 1; i <= a.numrows; ++i)
            for (int j = 1; j <= a.numcolumns; ++j) {
                if (tinted)
                    grid.setp(j, i, values[i][j], 5);
                else
                    grid.setcell(j, i, contingencyform::number(values[i][j]));
            }
    }
    // Closes beginupdate. fillgoodnessoffit may leave early, but it returns to here, so the pair
    // stays matched; a return added in between would break it.
    grid.endupdate();
}

// Observed against expected: the residual of each row in the first column,
// "0" in the second; no other measure. Without exactly two columns the grid
// keeps its headers only.
void TcontingencyForm::fillgoodnessoffit(int choice)
{
    const Tmyarray &a = *arr;
    if (a.numcolumns != 2)
        return;
    platform::ResultGrid &grid = *TMSFMXGrid1;
    for (int i = 1; i <= a.numrows; ++i) {
        // Read from arr, with fractions kept. Observed 12 against expected 9 gives a raw residual
        // of 3 and a standardized one of 3 / sqrt(9) = 1.
        const double o = a.arr[i][1], e = a.arr[i][2], d = o - e;
        // Beyond raw and standardized residuals the measures need the margins of a contingency
        // table, which this mode does not have.
        if (choice > 1) {
            grid.setcell(1, i, QStringLiteral("N/A"));
            grid.setcell(2, i, QStringLiteral("N/A"));
            continue;
        }
        // The raw difference needs no division and is shown for any e; the standardized one is NaN
        // where e is 0 rather than infinite.
        grid.setcell(1, i, contingencyform::number(choice == 0 ? d : e > 0 ? d / std::sqrt(e) : std::nan("")));
        grid.setcell(2, i, QStringLiteral("0"));
    }
}
