/*
 * Drives the window that fits a straight line to each selected x-y pair and shows the outcome as
 * plots, texts and a grid. execute turns the column selection into complete points, compute fits
 * every pair on a background task, and the task's completion stores the results and redraws all
 * the tabs. The whole columns, the points, the pair names and the results share one pair number p,
 * which is also the index in the three pair combos. The views take the log and zero-intercept
 * settings from shown, the options of the stored fit, because the checkboxes may already say
 * something else. execute and compute both return while the task is busy, so the points stay as
 * they were when a run began.
 */
#include "linear/linmodUnit.h"

#include "graph/graphUnit.h"
#include "graph/graphview.h"
#include "linear/modelcolors.h"
#include "numlib/descriptive.h"
#include "plots/busybar.h"
#include "platform/modal.h"
#include "platform/resultgrid.h"
#include "platform/resultnumber.h"
#include "plots/radiogroup.h"
#include "table/selection.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>

namespace linmodform {

constexpr TAlphaColor Green = 0xFF008000u, Brown = 0xFFA52A2Au, Black = 0xFF000000u;

QString num(double v) { return numfmt::result(v); }

// A label above a combo box of the pairs, for the top of a result tab.
QComboBox *pairchooser(QVBoxLayout *column, const char *labelName, QLabel *&label, const char *comboName)
{
    // The label goes back through the reference so that execute can hide it together with the
    // combo when there is only one pair.
    label = new QLabel(QStringLiteral("x-y pair:"));
    label->setObjectName(QLatin1String(labelName));
    auto *combo = new QComboBox;
    combo->setObjectName(QLatin1String(comboName));
    auto *row = new QHBoxLayout;
    row->addWidget(label);
    row->addWidget(combo, 1);
    column->addLayout(row);
    return combo;
}

QCheckBox *namedcheck(const char *name, const QString &caption)
{
    auto *check = new QCheckBox(caption);
    check->setObjectName(QLatin1String(name));
    return check;
}

// Missing, zero and negative values come back unchanged, so no infinity or NaN arises from the
// logarithm: 1000 gives 3, while -5 stays -5.
double logvalue(double v) { return !ismissing(v) && v > 0 ? std::log10(v) : v; }

} // namespace linmodform

using linmodform::num;

TlinmodForm::TlinmodForm(QWidget *owner)
    : TtabbedplotForm(owner, 381, 346, QStringLiteral("Plot"), QStringLiteral("linearmod-bi.html"), 160), task(this)
{
    setObjectName(QStringLiteral("linmodForm"));
    setWindowTitle(QStringLiteral("Linear fit"));
    // The two build calls create the controls that the lock list below names, so they must come
    // first; otherwise the list would take pointers not yet set.
    buildplottab();
    buildresidualtabs();

    TMSFMXProgressBar1 = addbusybar(Panel1, "TMSFMXProgressBar1", 100);
    task.setprogressbar(TMSFMXProgressBar1);
    // These controls determine the fit or what is drawn over it, and they are held while a fit
    // runs. The end of the run enables them all again, which is why the completion in compute has
    // to restore the method's own restrictions.
    task.lock({OLSButton, RMAButton, MAButton, RobustButton, praisButton, zeroCheck, loglogCheck, confidenceCheck,
               bootconfCheck, forecastCheck, labelsCheck});
}

// Controls that change the fit itself, the method, zero intercept and log-log, call compute when
// toggled. The band and label checks only choose what columnsplot draws from results already held.
void TlinmodForm::buildplottab()
{
    const RadioGroup methods = makeradiogroup("GroupBox1", QStringLiteral("Method"),
                                              {{"OLSButton", QStringLiteral("Ordinary LS")},
                                               {"RMAButton", QStringLiteral("RMA")},
                                               {"MAButton", QStringLiteral("MA")},
                                               {"RobustButton", QStringLiteral("Robust")},
                                               {"praisButton", QStringLiteral("Prais-Winsten")}},
                                              0, [this] { compute(); });
    addoption(methods.box);
    // The buttons are picked by position, so these five lines must follow the order of the
    // captions in the call above.
    OLSButton = methods.buttons[0];
    RMAButton = methods.buttons[1];
    MAButton = methods.buttons[2];
    RobustButton = methods.buttons[3];
    praisButton = methods.buttons[4];
    zeroCheck = addoption(linmodform::namedcheck("zeroCheck", QStringLiteral("Zero intercept")));
    loglogCheck = addoption(linmodform::namedcheck("loglogCheck", QStringLiteral("Log-log")));
    connect(zeroCheck, &QCheckBox::toggled, this, &TlinmodForm::compute);
    connect(loglogCheck, &QCheckBox::toggled, this, &TlinmodForm::compute);
    confidenceCheck = addcheck("confidenceCheck", QStringLiteral("95% regression"));
    bootconfCheck = addcheck("bootconfCheck", QStringLiteral("95% bootstrap"));
    forecastCheck = addcheck("forecastCheck", QStringLiteral("95% forecast"));
    labelsCheck = addcheck("labelsCheck", QStringLiteral("Labels"));
    Label3 = addlabel("Label3", QStringLiteral("Slope:"));
    slopeLabel = addlabel("slopeLabel", QString());
    Label5 = addlabel("Label5", QStringLiteral("Intercept:"));
    intLabel = addlabel("intLabel", QString());
    addoption(graphsetButton);
}

// Builds the tabs behind the plot. Each of the first three has its own pair combo, so the
// statistics, the residual table's text and the residual plot can show different pairs at once.
void TlinmodForm::buildresidualtabs()
{
    auto *stats = new QWidget;
    auto *statsColumn = new QVBoxLayout(stats);
    pairCombo = linmodform::pairchooser(statsColumn, "Label1", Label1, "pairCombo");
    stat_HTMLText = new platform::ResultText;
    stat_HTMLText->setObjectName(QStringLiteral("stat_HTMLText"));
    statsColumn->addWidget(stat_HTMLText, 1);
    addresulttab(QStringLiteral("Statistics"), "TabItemStats", stats);

    auto *residuals = new QWidget;
    auto *residualsRow = new QHBoxLayout(residuals);
    TMSFMXGrid1 = new platform::ResultGrid;
    TMSFMXGrid1->setObjectName(QStringLiteral("TMSFMXGrid1"));
    TMSFMXGrid1->horizontalHeader()->setDefaultSectionSize(80);
    residualsRow->addWidget(TMSFMXGrid1, 3);
    auto *residualColumn = new QVBoxLayout;
    pairCombo2 = linmodform::pairchooser(residualColumn, "Label2", Label2, "pairCombo2");
    res_HTMLText = new platform::ResultText;
    res_HTMLText->setObjectName(QStringLiteral("res_HTMLText"));
    residualColumn->addWidget(res_HTMLText, 1);
    residualsRow->addLayout(residualColumn, 2);
    addresulttab(QStringLiteral("Residuals"), "TabItemResiduals", residuals);

    auto *plot2 = new QWidget;
    auto *plot2Row = new QHBoxLayout(plot2);
    plot2Row->setContentsMargins(0, 0, 0, 0);
    PaintBox2 = new TgraphView(381, 346);
    PaintBox2->setObjectName(QStringLiteral("PaintBox2"));
    plot2Row->addWidget(PaintBox2, 1);
    auto *panel = new QWidget;
    panel->setObjectName(QStringLiteral("Panel3"));
    panel->setFixedWidth(160);
    auto *options = new QVBoxLayout(panel);
    pairCombo3 = linmodform::pairchooser(options, "Label4", Label4, "pairCombo3");
    // Changing the plot type only redraws: columnsplot2 computes the residuals anew from the
    // stored line, so no refit is needed.
    const RadioGroup type = makeradiogroup("GroupBox2", QStringLiteral("Plot type"),
                                           {{"res_scatRadio", QStringLiteral("Scatter plot")},
                                            {"res_histRadio", QStringLiteral("Histogram")}},
                                           0, [this] { columnsplot2(); });
    res_scatRadio = type.buttons[0];
    res_histRadio = type.buttons[1];
    options->addWidget(type.box);
    normalCheck = linmodform::namedcheck("normalCheck", QStringLiteral("Fit normal"));
    kernelCheck = linmodform::namedcheck("kernelCheck", QStringLiteral("Kernel density"));
    labelsCheck2 = linmodform::namedcheck("labelsCheck2", QStringLiteral("Labels"));
    for (QCheckBox *check : {normalCheck, kernelCheck, labelsCheck2}) {
        options->addWidget(check);
        connect(check, &QCheckBox::toggled, this, &TlinmodForm::columnsplot2);
    }
    graphsetButton2 = new QToolButton;
    graphsetButton2->setObjectName(QStringLiteral("graphsetButton2"));
    graphsetButton2->setText(QStringLiteral("Graph settings"));
    connect(graphsetButton2, &QToolButton::clicked, PaintBox2, &TgraphView::showsettings);
    options->addWidget(graphsetButton2);
    options->addStretch(1);
    plot2Row->addWidget(panel);
    addresulttab(QStringLiteral("Plot residuals"), "TabItemPlot2", plot2);

    compare_HTMLText =
        addresult<platform::ResultText>(QStringLiteral("Compare regressions"), "TabItemCompare", "compare_HTMLText");

    // Each combo refreshes only its own tab. Code that refills or resets the combos blocks these
    // signals and calls the fill methods itself.
    connect(pairCombo, &QComboBox::currentIndexChanged, this, &TlinmodForm::fillstats);
    connect(pairCombo2, &QComboBox::currentIndexChanged, this, &TlinmodForm::fillresidualstats);
    connect(pairCombo3, &QComboBox::currentIndexChanged, this, &TlinmodForm::columnsplot2);
}

// A refused selection leaves the window with its former data copy and
// results, so its texts and plots keep describing one fit.
void TlinmodForm::execute()
{
    TcolumnsP taken;
    // While a fit runs a new selection is ignored, since the completion compares its results with
    // points and labels them by pairnames.
    if (task.busy() || !getcolumns(taken))
        return;
    const Tcolumns &cols = *taken;
    const int K = cols.numcolumns;
    const auto refuse = [](const char *message) { platform::showError(QString::fromLatin1(message)); };
    if (K == 0)
        return refuse("No data selected");
    // One column is fitted against its row numbers; otherwise the columns are taken two by two, so
    // 3 columns are refused and 4 give two pairs.
    if (K > 1 && K % 2 == 1)
        return refuse("Need either one or an even number of columns");
    std::vector<PairPoints> pts;
    QStringList names;
    const int numreg = K == 1 ? 1 : K / 2;
    for (int p = 0; p < numreg; ++p) {
        // In each pair x comes first: with 4 columns pair 0 is columns 0 and 1, and pair 1 is
        // columns 2 and 3. A single column serves as y and leaves cx null.
        const Tcolumn &cy = cols.columnlist[K == 1 ? 0 : 2 * p + 1];
        const Tcolumn *cx = K == 1 ? nullptr : &cols.columnlist[2 * p];
        if (cx && cx->nall != cy.nall)
            return refuse("x-y columns must have equal numbers of values");
        PairPoints pp;
        // A dummy element fills index 0 because oneregress reads its points from 1 to n; this is
        // also why n is the size less one.
        pp.x.assign(1, 0.0);
        pp.y.assign(1, 0.0);
        for (int i = 1; i <= cy.nall; ++i) {
            // The row number counts skipped rows too: a single column holding 4, missing, 7 gives
            // the points (1, 4) and (3, 7), with n = 2.
            const double x = cx ? cx->vec[i] : i;
            if (ismissing(x) || ismissing(cy.vec[i]))
                continue;
            pp.x.push_back(x);
            pp.y.push_back(cy.vec[i]);
        }
        pp.n = int(pp.x.size()) - 1;
        pts.push_back(std::move(pp));
        names << (cx ? cx->name + QStringLiteral("-") + cy.name : cy.name);
    }
    // All checks are behind us here, so the window's state is replaced as a whole. Until this line
    // only local copies were filled.
    columns = std::move(taken);
    points = std::move(pts);
    pairnames = names;
    // The old results belong to the former columns. With results empty, the fill and plot methods
    // return early until the new fit arrives.
    results.clear();
    for (QComboBox *combo : {pairCombo, pairCombo2, pairCombo3}) {
        // Clearing and refilling would otherwise emit index changes and run the fill methods
        // halfway through the update.
        const QSignalBlocker block(combo);
        combo->clear();
        combo->addItems(pairnames);
    }
    const bool single = numreg == 1;
    for (QWidget *w : std::initializer_list<QWidget *>{pairCombo, pairCombo2, pairCombo3, Label1, Label2, Label4})
        w->setVisible(!single);
    // The slope and intercept labels have room for one line only, so they appear just for a single
    // pair; with several, the Statistics tab gives the values by pair.
    for (QWidget *w : std::initializer_list<QWidget *>{Label3, Label5, slopeLabel, intLabel})
        w->setVisible(single);
    if (single)
        compare_HTMLText->setmarkup(QStringLiteral("Only one regression"));
    compute();
    show();
}

// Ordinary least squares is the fallback when none of the other four buttons is checked.
LinMethod TlinmodForm::method() const
{
    if (RMAButton->isChecked())
        return LinMethod::RMA;
    if (MAButton->isChecked())
        return LinMethod::MA;
    if (RobustButton->isChecked())
        return LinMethod::Robust;
    if (praisButton->isChecked())
        return LinMethod::PraisWinsten;
    return LinMethod::OLS;
}

// The regression and forecast bands belong to ordinary least squares, the
// bootstrap band to every method but Prais-Winsten.
void TlinmodForm::setavailability()
{
    const bool ols = method() == LinMethod::OLS;
    const bool prais = method() == LinMethod::PraisWinsten;
    // A check that does not apply is cleared as well as disabled, because columnsplot looks only
    // at its state. Changing from ordinary least squares to RMA clears the regression and forecast
    // checks and keeps the bootstrap one; Prais-Winsten clears all three.
    for (QCheckBox *check : {confidenceCheck, forecastCheck, bootconfCheck}) {
        const bool enabled = check == bootconfCheck ? !prais : ols;
        // Without the blocker, clearing a check would signal a change in the middle of this loop,
        // before the new fit exists.
        const QSignalBlocker block(check);
        if (!enabled)
            check->setChecked(false);
        check->setEnabled(enabled);
    }
}

// Starts a fit of all pairs with the options now set. Old results stay in place until the new ones
// are complete, so a cancelled run leaves the texts and plots of the previous fit.
void TlinmodForm::compute()
{
    // Points are empty before the first accepted selection, when the option controls can already
    // be toggled.
    if (task.busy() || points.empty())
        return;
    setavailability();
    LinOptions options;
    options.method = method();
    options.zero = zeroCheck->isChecked();
    options.loglog = loglogCheck->isChecked();
    // The work gets its own copies of the points and options and does not capture the window, so
    // it reads none of the window's members while it runs.
    task.start(
        [pts = points, options] {
            std::vector<LinPair> out;
            const LinHooks hooks{&platform::BackgroundTask::progress, &platform::BackgroundTask::cancelled};
            for (const PairPoints &pp : pts) {
                out.push_back(oneregress(pp.x, pp.y, pp.n, options, hooks));
                // The cancelled pair stays as the last element, which tells the completion that
                // the run was cut short; its messages are not passed on and later pairs are not
                // fitted.
                if (out.back().cancelled)
                    break;
                for (const QString &message : out.back().messages)
                    platform::BackgroundTask::message(message);
            }
            return out;
        },
        [this, options](std::vector<LinPair> out) {
            setavailability(); // the end of the busy state enabled every locked control
            // Both tests are needed: cancelling pair 1 of 3 leaves too few results, but cancelling
            // the last pair leaves the full number with the flag set. The size test also comes
            // first so that back() is not reached on an empty vector, as points is not empty here.
            if (out.size() != points.size() || out.back().cancelled)
                return;
            // results and shown change together, so that headings, axis titles and the log
            // transform in the views describe the same fit as the numbers.
            results = std::move(out);
            shown = options;
            showresults();
        });
}

// Refreshes every view from results. Its caller has checked that there is one result for each
// pair, and there is at least one, so front() is valid.
void TlinmodForm::showresults()
{
    const LinPair &first = results.front();
    slopeLabel->setText(linslopetext(first));
    intLabel->setText(linintercepttext(first));
    // The combos go back to the first pair with their signals blocked; the calls below then fill
    // each tab once, even where the index was already 0 and no signal would have come.
    for (QComboBox *combo : {pairCombo, pairCombo2, pairCombo3}) {
        const QSignalBlocker block(combo);
        combo->setCurrentIndex(0);
    }
    fillstats();
    fillresidualstats();
    fillgrid();
    columnsplot();
    columnsplot2();
    compare_HTMLText->setmarkup(compareslopes(results, pairnames, shown));
}

void TlinmodForm::fillstats()
{
    const int p = pairCombo->currentIndex();
    // The index is -1 in an empty combo, and results is empty between a new selection and its fit;
    // in both cases the text stays as it is.
    if (p < 0 || size_t(p) >= results.size())
        return;
    stat_HTMLText->setmarkup(linstatstext(results[p], shown, pairnames[p]));
}

void TlinmodForm::fillresidualstats()
{
    const int p = pairCombo2->currentIndex();
    if (p < 0 || size_t(p) >= results.size())
        return;
    res_HTMLText->setmarkup(linresidualtext(results[p]));
}

// Lays the pairs side by side, four grid columns each: x, y, the line and the residual. Rows hold
// the points as fitted, with incomplete ones left out, so a row here need not be the same row of
// the table.
void TlinmodForm::fillgrid()
{
    const int numreg = int(results.size());
    int rows = columns ? columns->numrows : 0;
    for (const LinPair &r : results)
        rows = std::max(rows, r.n);
    const QString log = shown.loglog ? QStringLiteral("log10 ") : QString();
    const bool single = columns && columns->numcolumns == 1;
    TMSFMXGrid1->beginupdate();
    // The extra row is row 0 for the headings. Pair p starts at column 4p, so the second pair
    // takes columns 4 to 7.
    TMSFMXGrid1->setsize(4 * numreg, rows + 1);
    for (int p = 0; p < numreg; ++p) {
        const int c = 4 * p;
        if (single) {
            TMSFMXGrid1->setcell(c, 0, log + QStringLiteral("x"));
            TMSFMXGrid1->setcell(c + 1, 0, log + QStringLiteral("y"));
            TMSFMXGrid1->setcell(c + 2, 0, QStringLiteral("Regr. y"));
        } else if (columns) {
            TMSFMXGrid1->setcell(c, 0, log + columns->columnlist[2 * p].name);
            TMSFMXGrid1->setcell(c + 1, 0, log + columns->columnlist[2 * p + 1].name);
            TMSFMXGrid1->setcell(c + 2, 0, QStringLiteral("Regress."));
        }
        TMSFMXGrid1->setcell(c + 3, 0, QStringLiteral("Residual"));
        const LinPair &r = results[p];
        // A pair that stopped keeps its headings but gets no numbers.
        if (!r.fitted)
            continue;
        // x, y, the line and the residuals, each column with as many digits
        // as its differing rows need (data far from zero);
        std::vector<std::vector<double>> values(4, std::vector<double>(r.n));
        const TarrayD residuals = r.residuals();
        for (int i = 1; i <= r.n; ++i) {
            const double residual = residuals[size_t(i)];
            values[0][i - 1] = r.x[i];
            values[1][i - 1] = r.y[i];
            // The line's value is y less the residual instead of intercept plus slope times x:
            // residuals() works about the centres, so data far from zero lose less to rounding,
            // and line and residual add up to y. With y = 12 and residual 0.5 this gives 11.5.
            values[2][i - 1] = r.y[i] - residual;
            values[3][i - 1] = residual;
        }
        // x, y and the line also to a thousandth of the spread of x or y.
        const double sy = r.yspread(), spreads[] = {stdevvec(r.x, r.n), sy, sy, numfmt::unknownspread};
        for (int k = 0; k < 4; ++k) {
            const QStringList texts = numfmt::spreadtexts(values[k], spreads[k], 5, 2);
            for (int i = 1; i <= r.n; ++i)
                TMSFMXGrid1->setcell(c + k, i, texts[i - 1]);
        }
    }
    TMSFMXGrid1->endupdate();
}

// Gives the full columns of pair p with missing values still in them, unlike points. Index i
// therefore remains the table row, and the row symbols, colours and names used by the plots fall
// on the right points.
void TlinmodForm::spanvalues(int p, TarrayD &x, TarrayD &y) const
{
    const Tcolumns &cols = *columns;
    const bool single = cols.numcolumns == 1;
    y = cols.columnlist[single ? 0 : 2 * p + 1].vec;
    if (single) {
        // For a single column x is the row number, as in execute, with index 0 left as the unused
        // element.
        x.assign(y.size(), 0.0);
        for (size_t i = 1; i < x.size(); ++i)
            x[i] = double(i);
    } else {
        x = cols.columnlist[2 * p].vec;
    }
    // The transform follows shown, the options of the stored fit, since the line's slope and
    // intercept are in log units only if that fit was.
    if (shown.loglog)
        for (size_t i = 1; i < x.size(); ++i) {
            x[i] = linmodform::logvalue(x[i]);
            y[i] = linmodform::logvalue(y[i]);
        }
}

QString TlinmodForm::xtitle(int p, bool residualplot) const
{
    const QString log = shown.loglog ? QStringLiteral("log10 ") : QString();
    if (columns->numcolumns == 1)
        return log + (residualplot ? columns->columnlist[0].name : QStringLiteral("i"));
    return log + (columns->numcolumns == 2 ? columns->columnlist[0].name : columns->columnlist[2 * p].name);
}

// Draws the points of all pairs, then for each fitted pair its line and the bands asked for. It
// reads only stored results, so showing or hiding a band costs no refit.
void TlinmodForm::columnsplot()
{
    // After a new selection columns is already replaced while results is still empty, so there is
    // no line to match the data yet.
    if (!columns || results.empty() || results.size() != points.size())
        return;
    beginplot();
    const int numreg = int(results.size());
    const TarrayCol colours = seriescolors(numreg);
    const QString log = shown.loglog ? QStringLiteral("log10 ") : QString();
    if (columns->numcolumns == 1) {
        grc->xlabeltext = xtitle(0);
        grc->ylabeltext = log + columns->columnlist[0].name;
    } else if (numreg == 1) {
        grc->xlabeltext = xtitle(0);
        grc->ylabeltext = log + columns->columnlist[1].name;
    } else {
        grc->xlabeltext = log + QStringLiteral("x");
        grc->ylabeltext = log + QStringLiteral("y");
    }
    grc->legend = numreg > 1;
    // Colours are stored from index 1 for the legend but come from index 0 in colours, hence p + 1
    // here and one element more than there are pairs. Legend entries carry the name of the y
    // column.
    grc->legendcolors.assign(numreg + 1, 0);
    if (grc->legend)
        for (int p = 0; p < numreg; ++p) {
            grc->legendstringlist.append(columns->columnlist[2 * p + 1].name);
            grc->legendcolors[p + 1] = colours[p];
        }
    grsetscale(grc);
    TarrayD xs, ys, bx, blo, bhi;
    for (int p = 0; p < numreg; ++p) {
        const TAlphaColor colour = numreg == 1 ? modelcolors::Fit : colours[p];
        spanvalues(p, xs, ys);
        // A single series can show the symbols and colours set for its rows. With several pairs,
        // colour has to tell the pairs apart, so each gets one colour, shared with its line and
        // legend entry.
        if (numreg == 1)
            plotpointsymbols(grc, xs, ys, 1, columns->rowsymbols, columns->rowcolors, false);
        else
            plotxydots(grc, xs, ys, colours[p], false);
        plotrowlabels(grc, xs, ys, modelcolors::Labels, columns->rownames, labelsCheck->isChecked(), false);
        const LinPair &r = results[p];
        // The points of a pair that could not be fitted are already drawn above; only its line and
        // bands are left out.
        if (!r.fitted)
            continue;
        // The line is drawn only over the range of the fitted x, from minx to maxx, and is not
        // extended to the edges of the axis.
        addline(grc, r.minx, r.intercept + r.slope * r.minx, r.maxx, r.intercept + r.slope * r.maxx, 1, colour,
                TStrokeDash::Solid, -1);
        // linband holds for ordinary least squares only; setavailability clears this check and the
        // forecast one for other methods.
        if (confidenceCheck->isChecked()) {
            linband(r, shown.zero, false, bx, blo, bhi);
            addpolyline(grc, bx, blo, 1, modelcolors::Band, TStrokeDash::Solid, false);
            addpolyline(grc, bx, bhi, 1, modelcolors::Band, TStrokeDash::Solid, false);
        }
        // boot.ok is false when the bootstrap was cancelled or found too few valid replicates; the
        // band is then left out while the line remains.
        if (bootconfCheck->isChecked() && r.boot.ok) {
            bx.assign(linBandPoints + 1, 0.0);
            // Rebuilds the 21 even x at which the bootstrap stored its limits, in the same order
            // from index 1. For x from 0 to 10 the step is 0.5, with j = 0 at 0 and j = 20 at 10.
            // Other positions would shift the band against the line.
            for (int j = 0; j < linBandPoints; ++j)
                bx[j + 1] = r.minx + j * (r.maxx - r.minx) / (linBandPoints - 1);
            addpolyline(grc, bx, r.boot.bandlo, 1, linmodform::Green, TStrokeDash::Solid, false);
            addpolyline(grc, bx, r.boot.bandhi, 1, linmodform::Green, TStrokeDash::Solid, false);
        }
        if (forecastCheck->isChecked()) {
            linband(r, shown.zero, true, bx, blo, bhi);
            addpolyline(grc, bx, blo, 1, linmodform::Brown, TStrokeDash::Solid, false);
            addpolyline(grc, bx, bhi, 1, linmodform::Brown, TStrokeDash::Solid, false);
        }
    }
    // Scaling comes after all drawing, so that the axes can take in the bands as well as the
    // points.
    grautoscale(grc, true, true);
    endplot();
}

// Draws the residuals of the pair chosen in pairCombo3, against x or as a histogram. Both forms
// use the same residuals, worked out here by table row.
void TlinmodForm::columnsplot2()
{
    if (!columns || results.empty() || results.size() != points.size())
        return;
    // The view receives this method as a callback, so it can have the plot built again.
    PaintBox2->beginplot(this, [this] { columnsplot2(); });
    grcontextP g = PaintBox2->grc;
    const bool scatter = res_scatRadio->isChecked();
    // The normal curve and the kernel density belong to the histogram and row labels to the
    // scatter plot, so only the checks that act on the chosen type are enabled.
    normalCheck->setEnabled(!scatter);
    kernelCheck->setEnabled(!scatter);
    labelsCheck2->setEnabled(scatter);
    const int p = pairCombo3->currentIndex();
    g->xlabeltext = scatter && p >= 0 ? xtitle(p, true) : QStringLiteral("Residual");
    g->ylabeltext = scatter ? QStringLiteral("Residual") : QStringLiteral("Frequency");
    grsetscale(g);
    // A p of 0 or more is within results, because the combo has one entry per pair and the test at
    // the top matched results to points.
    if (p >= 0 && results[p].fitted) {
        const LinPair &r = results[p];
        TarrayD xs, ys;
        spanvalues(p, xs, ys);
        // Every row starts as missing and gets a residual only if both x and y are present, which
        // keeps the indices in step with the row symbols and names.
        TarrayD res(xs.size(), missingcode);
        for (size_t i = 1; i < xs.size(); ++i)
            if (!ismissing(xs[i]) && !ismissing(ys[i]))
                res[i] = ys[i] - (r.intercept + r.slope * xs[i]);
        if (scatter) {
            plotpointsymbols(g, xs, res, 1, columns->rowsymbols, columns->rowcolors, false);
            plotrowlabels(g, xs, res, modelcolors::Labels, columns->rownames, labelsCheck2->isChecked(), false);
        } else {
            double start = missingcode, end = missingcode;
            plothistogram(g, res, 1, 1, 0, histbins(res), start, end, normalCheck->isChecked(),
                          kernelCheck->isChecked(), false, false, false);
        }
    }
    grautoscale(g, true, true);
    // The zero line needs the final ends of the x axis, so it is added after the scaling. It is
    // drawn even when the pair has no fit.
    addline(g, g->xscalestart, 0, g->xscaleend, 0, 1, linmodform::Black, TStrokeDash::Solid, -1);
    PaintBox2->endplot();
}
