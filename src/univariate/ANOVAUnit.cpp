/*
 * Takes the samples from the table, has both analyses run as one background job, and spreads their
 * stored results over the tabs. The path is execute, then the task, then showresults, which keeps
 * nothing of its own: the grids, texts and plot are filled from the members anova and kruskal.
 * Changing a combo box, check box or bin entry later calls one of the fill methods or columnsplot,
 * which read those same members again. The grids must be given their size and names by setpairgrid
 * before a fill method writes cells, and prepareresiduals must set the bin values before
 * columnsplot draws.
 */
#include "univariate/ANOVAUnit.h"

#include "analysis/graphpanel.h"
#include "graph/graphUnit.h"
#include "numlib/descriptive.h"
#include "numlib/normality.h"
#include "numlib/normprob.h"
#include "platform/modal.h"
#include "platform/numberformat.h"
#include "platform/resultgrid.h"
#include "platform/resultview.h"
#include "table/selection.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QSpinBox>

#include <algorithm>

namespace anovaform {

constexpr TAlphaColor ReferenceLine = 0xFFFF0000u; // red
constexpr TAlphaColor HistogramBars = 0xFF0000FFu; // blue

// The widget is returned without a parent, so the caller must hand it to a layout, panel or page
// that takes ownership.
QLabel *label(const char *name, const QString &text)
{
    auto *l = new QLabel(text);
    l->setObjectName(QLatin1String(name));
    return l;
}

QComboBox *combo(const char *name, const QStringList &items, int start)
{
    auto *c = new QComboBox;
    c->setObjectName(QLatin1String(name));
    c->addItems(items);
    c->setCurrentIndex(start);
    return c;
}

QCheckBox *check(const char *name, const QString &caption)
{
    auto *c = new QCheckBox(caption);
    c->setObjectName(QLatin1String(name));
    return c;
}

// Widgets side by side, at the left of a row.
QWidget *row(std::initializer_list<QWidget *> widgets)
{
    // Adding the widgets to the layout makes this panel their parent, so they are deleted with it.
    auto *panel = new QWidget;
    auto *layout = new QHBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    for (QWidget *w : widgets)
        layout->addWidget(w);
    return panel;
}

} // namespace anovaform

using namespace anovaform;

TANOVAForm::TANOVAForm(QWidget *owner) : TtestForm(owner, QStringLiteral("anova.html"))
{
    setObjectName(QStringLiteral("ANOVAForm"));
    setWindowTitle(QStringLiteral("Several-sample tests"));

    anova_HTMLText = new platform::ResultText;
    anova_HTMLText->setObjectName(QStringLiteral("anova_HTMLText"));
    addtab(anova_HTMLText, QStringLiteral("One-way ANOVA"));

    addtab(pairgridpage("TMSFMXGrid4",
                        label("Label8", QStringLiteral("95% confidence intervals for group differences (Multiple-t), "
                                                       "row-column")),
                        TMSFMXGrid4),
           QStringLiteral("Effects"));

    // The position in this list selects the p table: 0 reads anova.lundP and 1, the start value,
    // reads anova.copenhaverP. The items cannot be reordered without changing filltukey and
    // showresults.
    ComboBox2 = combo("ComboBox2", {QStringLiteral("Lund-Lund 1983"), QStringLiteral("Copenhaver-Holland 1988")}, 1);
    QWidget *tukeyBar = row({label("Label7", QStringLiteral("Tukey's Q below the diagonal, p(same) above the diagonal. "
                                                            "Significant comparisons are pink.")),
                             ComboBox2});
    addtab(pairgridpage("TMSFMXGrid1", tukeyBar, TMSFMXGrid1), QStringLiteral("Tukey's pairwise"));

    Panel2 = new TgraphPanel(this, 381, 346, 170);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    Panel2->addoption(label("Label1", QStringLiteral("Plot type")));
    // columnsplot branches on these positions (0, 1, 2), so a new plot type belongs at the end of
    // the list.
    ComboBox1 = Panel2->addoption(combo("ComboBox1",
                                        {QStringLiteral("Normal probability"), QStringLiteral("Residuals vs means"),
                                         QStringLiteral("Histogram")},
                                        0));
    Panel2->addoption(label("Label2", QStringLiteral("Bins:")));
    binsSpin = Panel2->addoption(new QSpinBox);
    binsSpin->setObjectName(QStringLiteral("binsSpin"));
    binsSpin->setRange(1, 1000);
    Panel2->addoption(label("Label3", QStringLiteral("Start:")));
    startEdit = Panel2->addoption(new QLineEdit);
    startEdit->setObjectName(QStringLiteral("startEdit"));
    Panel2->addoption(label("Label4", QStringLiteral("End:")));
    endEdit = Panel2->addoption(new QLineEdit);
    endEdit->setObjectName(QStringLiteral("endEdit"));
    normalCheck = Panel2->addoption(check("normalCheck", QStringLiteral("Fit normal")));
    kernelCheck = Panel2->addoption(check("kernelCheck", QStringLiteral("Kernel density")));
    flipCheck = Panel2->addoption(check("flipCheck", QStringLiteral("Flip axes")));
    Panel2->addoption(label("Label5", QStringLiteral("Shapiro-Wilk W:")));
    WLabel = Panel2->addoption(label("WLabel", QString()));
    Panel2->addoption(label("Label6", QStringLiteral("p(normal)")));
    pLabel = Panel2->addoption(label("pLabel", QString()));
    addtab(Panel2, QStringLiteral("Residuals"));

    kruskal_HTMLText = new platform::ResultText;
    kruskal_HTMLText->setObjectName(QStringLiteral("kruskal_HTMLText"));
    addtab(kruskal_HTMLText, QStringLiteral("Kruskal-Wallis"));

    // The chosen index is cast straight to PairDisplay when the grid is filled, so the items have
    // to stand in the order of that enumeration. The same holds for dunnsCombo.
    mannwhitCombo = combo("mannwhitCombo", pairdisplayitems(QStringLiteral("Mann-Whitney U")), 0);
    addtab(pairgridpage("TMSFMXGrid2", mannwhitCombo, TMSFMXGrid2), QStringLiteral("Mann-Whitney pairwise"));
    dunnsCombo = combo("dunnsCombo", pairdisplayitems(QStringLiteral("z statistic")), 0);
    addtab(pairgridpage("TMSFMXGrid3", dunnsCombo, TMSFMXGrid3), QStringLiteral("Dunn's post hoc"));

    // The signals are connected last, once every widget exists. Setting the start indexes and the
    // spin box range above would otherwise already call slots that use members still null.
    connect(ComboBox2, &QComboBox::currentIndexChanged, this, &TANOVAForm::filltukey);
    connect(mannwhitCombo, &QComboBox::currentIndexChanged, this, &TANOVAForm::fillmannwhit);
    connect(dunnsCombo, &QComboBox::currentIndexChanged, this, &TANOVAForm::filldunns);
    connect(ComboBox1, &QComboBox::currentIndexChanged, this, &TANOVAForm::columnsplot);
    connect(binsSpin, &QSpinBox::valueChanged, this, &TANOVAForm::columnsplot);
    for (QCheckBox *box : {normalCheck, kernelCheck, flipCheck})
        connect(box, &QCheckBox::toggled, this, &TANOVAForm::columnsplot);
    // Both entries share edgechange; the lambda ties each one to the bin edge it controls.
    connect(startEdit, &QLineEdit::textChanged, this, [this] { edgechange(startEdit, startbin); });
    connect(endEdit, &QLineEdit::textChanged, this, [this] { edgechange(endEdit, endbin); });
    resize(739, 409);
}

void TANOVAForm::execute()
{
    TcolumnsP taken;
    if (!takecolumnsorgroups(taken))
        return;
    if (taken->numcolumns < 2) {
        platform::showError(QStringLiteral("Need at least two columns or groups for ANOVA"));
        return;
    }
    // Names and samples are filled in step, so the name at position i - 1 belongs to group i of
    // the results, which count from 1.
    QStringList names;
    std::vector<TarrayD> samples;
    for (const Tcolumn &column : taken->columnlist) {
        names << column.name;
        samples.push_back(presentvalues(column.vec));
    }
    // The permutation p takes long on large samples: the window shows and
    // stays responsive (and closable) while it runs.
    show();
    // The samples are moved into the job, which captures nothing of the window and so touches no
    // widget or member while it computes. The members are written only in the second function,
    // just before they are shown.
    task.start([samples = std::move(samples)] { return std::pair(onewayanova(samples), kruskalwallis(samples)); },
               [this, names](std::pair<OnewayAnova, KruskalWallis> results) {
                   anova = std::move(results.first);
                   kruskal = std::move(results.second);
                   showresults(names);
               });
}

// The two analyses are shown independently: when the ANOVA fails, its error is reported and the
// Kruskal-Wallis text and both of its pairwise grids are still filled.
void TANOVAForm::showresults(const QStringList &names)
{
    if (!anova.ok)
        platform::showError(anova.error);
    kruskal_HTMLText->setmarkup(kruskal.markup);
    for (platform::ResultGrid *grid : {TMSFMXGrid2, TMSFMXGrid3})
        setpairgrid(*grid, names);
    fillmannwhit();
    filldunns();
    // Emptied before the outcome is looked at, so that a failed ANOVA leaves no cells in the
    // effects and Tukey grids.
    for (platform::ResultGrid *grid : {TMSFMXGrid4, TMSFMXGrid1})
        grid->setsize(0, 0);
    if (anova.ok) {
        anova_HTMLText->setmarkup(anova.markup);
        for (platform::ResultGrid *grid : {TMSFMXGrid4, TMSFMXGrid1})
            setpairgrid(*grid, names);
        filleffects();
        // Writes Q and p together; a later change of method goes through filltukey, which replaces
        // only the p values because the same Q serves both methods.
        filltukeygrid(*TMSFMXGrid1, anova.tukeyQ, ComboBox2->currentIndex() == 0 ? anova.lundP : anova.copenhaverP);
    } else {
        anova_HTMLText->setmarkup(QStringLiteral("ANOVA failed"));
    }
    prepareresiduals();
    columnsplot();
}

void TANOVAForm::filleffects()
{
    platform::ResultGrid &grid = *TMSFMXGrid4;
    grid.beginupdate();
    for (int i = 1; i <= anova.k; ++i)
        for (int j = 1; j <= anova.k; ++j) {
            // A group is not compared with itself, so the diagonal gets no interval.
            if (i == j)
                continue;
            const double lo = anova.effectlo[i][j], hi = anova.effecthi[i][j];
            grid.setcell(j, i, numfmt::gen(lo, 4, 2) + QStringLiteral("; ") + numfmt::gen(hi, 4, 2));
            // The product of the ends is negative only when the interval spans zero: -1.2 to 3.4
            // gives -4.08 and stays white, while 0.5 to 2.1 gives 1.05 and is coloured. An end of
            // exactly 0 gives 0 and is coloured too.
            grid.setbackground(j, i, lo * hi < 0 ? colors::White : colors::AttributeBackground);
        }
    grid.endupdate();
}

void TANOVAForm::filltukey()
{
    if (!anova.ok)
        return;
    // The index is -1 when nothing is selected; the grid then keeps the p values it has.
    const int method = ComboBox2->currentIndex();
    if (method == 0 || method == 1)
        filltukeyp(*TMSFMXGrid1, method == 0 ? anova.lundP : anova.copenhaverP);
}

void TANOVAForm::fillmannwhit()
{
    // k is the number of groups in the stored result; at 0 there are no pairs to write. The index
    // test keeps -1, no selection, from being cast to a PairDisplay.
    if (kruskal.mannwhit.k > 0 && mannwhitCombo->currentIndex() >= 0)
        fillpairgrid(*TMSFMXGrid2, kruskal.mannwhit, PairDisplay(mannwhitCombo->currentIndex()), 15);
}

void TANOVAForm::filldunns()
{
    if (kruskal.dunn.k > 0 && dunnsCombo->currentIndex() >= 0)
        fillpairgrid(*TMSFMXGrid3, kruskal.dunn, PairDisplay(dunnsCombo->currentIndex()), 4);
}


void TANOVAForm::prepareresiduals()
{
    // Without the blockers, setText would call edgechange, which would parse the formatted text
    // back into startbin or endbin in place of the exact extreme, and each change would redraw a
    // half-prepared plot.
    const QSignalBlocker blockbins(binsSpin), blockstart(startEdit), blockend(endEdit);
    // With a failed ANOVA this is what keeps the entries disabled, as columnsplot returns before
    // its own enabling. After a successful one columnsplot narrows it to the histogram.
    for (QWidget *w : std::initializer_list<QWidget *>{startEdit, endEdit, binsSpin})
        w->setEnabled(anova.ok);
    if (!anova.ok) {
        WLabel->setText(QStringLiteral("N/A"));
        pLabel->setText(QStringLiteral("N/A"));
        return;
    }
    // A copy, because it is sorted below. anova.residuals must keep its order, in which each
    // residual pairs with its group mean in anova.resmeans for the second plot type.
    TarrayD r = anova.residuals;
    // Element 0 is unused, so 12 residuals make a size of 13 and N = 12; the searches below start
    // at begin() + 1 for the same reason.
    const int N = static_cast<int>(r.size()) - 1;
    numbins = histbins(r);
    startbin = *std::min_element(r.begin() + 1, r.end());
    endbin = *std::max_element(r.begin() + 1, r.end());
    startEdit->setText(numfmt::gen(startbin, 4));
    endEdit->setText(numfmt::gen(endbin, 4));
    // The spin box clamps to 1..1000, so 1500 bins would become 1000. columnsplot reads the number
    // back from the box and therefore draws what is displayed.
    binsSpin->setValue(numbins);
    // The Shapiro-Wilk routine expects its values in ascending order. Its coefficients are held at
    // 1..N/2, hence N/2 + 1 elements: 7 for N = 12.
    sortvec(N, r);
    bool init = false;
    TarrayD a(size_t(N / 2 + 1));
    double W = 0, p = 1;
    swilk(init, r, N, N, N / 2, a, W, p);
    WLabel->setText(numfmt::gen(W, 4));
    pLabel->setText(numfmt::gen(p, 4));
}

// Runs at every keystroke. Text that does not parse as a number leaves the edge and the plot as
// they were, so an entry can be retyped without disturbing the histogram.
void TANOVAForm::edgechange(QLineEdit *edit, double &edge)
{
    double value = 0;
    if (!numfmt::parse(edit->text(), value))
        return;
    edge = value;
    columnsplot();
}

void TANOVAForm::plotnormalprobability(const TarrayD &r)
{
    grcontextP grc = Panel2->graph();
    grc->xlabeltext = QStringLiteral("Normal order statistic medians");
    grc->ylabeltext = QStringLiteral("Residual");
    const Tnormprobsample s = normprobsample(r);
    if (s.zerox)
        platform::showError(QStringLiteral("Zero variance on X"));
    if (s.zeroy)
        platform::showError(QStringLiteral("Zero variance on Y"));
    if (s.fitted) {
        // Two points are enough for the fitted line, taken at the first and last x. With intercept
        // 0.1, slope 2 and x from -1.5 to 1.5 it runs from y = -2.9 to 3.1.
        const double x1 = s.x[1], x2 = s.x[size_t(s.n())];
        const double y1 = s.intercept + s.slope * x1, y2 = s.intercept + s.slope * x2;
        // addline has no flip argument here, so x and y are swapped by hand; plotxydots below is
        // given the flag instead.
        if (flipCheck->isChecked())
            addline(grc, y1, x1, y2, x2, 1, ReferenceLine, TStrokeDash::Solid, -1);
        else
            addline(grc, x1, y1, x2, y2, 1, ReferenceLine, TStrokeDash::Solid, -1);
    }
    plotxydots(grc, s.x, s.y, colors::Black, flipCheck->isChecked());
}

void TANOVAForm::columnsplot()
{
    Panel2->beginplot({});
    grcontextP grc = Panel2->graph();
    grsetscale(grc);
    const bool flip = flipCheck->isChecked();
    grc->flipaxes = flip;
    // The plot begun above still has to be ended on this early return; a failed ANOVA leaves it
    // without data.
    if (!anova.ok) {
        Panel2->endplot();
        return;
    }
    const TarrayD r = anova.residuals;
    const int type = ComboBox1->currentIndex();
    const bool histogram = type == 2;
    for (QWidget *w : std::initializer_list<QWidget *>{startEdit, endEdit, binsSpin, kernelCheck, normalCheck})
        w->setEnabled(histogram);
    if (type == 0) {
        plotnormalprobability(r);
    } else if (type == 1) {
        grc->xlabeltext = QStringLiteral("Group means");
        grc->ylabeltext = QStringLiteral("Residual");
        plotxydots(grc, anova.resmeans, r, colors::Black, flip);
    } else if (histogram) {
        grc->xlabeltext = QStringLiteral("Residual");
        grc->ylabeltext = QStringLiteral("Frequency");
        numbins = binsSpin->value();
        // Local copies, so startbin and endbin keep the user's edges whatever plothistogram does
        // with its arguments.
        double start = startbin, end = endbin;
        plothistogram(grc, r, 0, 1, HistogramBars, numbins, start, end, normalCheck->isChecked(),
                      kernelCheck->isChecked(), flip, false, false);
    }
    // Scaling comes after the drawing branches because the axis ranges depend on what they added.
    grautoscale(grc, true, true);
    Panel2->endplot();
}
