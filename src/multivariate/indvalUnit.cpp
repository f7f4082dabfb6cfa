/*
 * Runs the indicator species analysis for a selection and shows its result as a grid and a plot.
 * execute copies what the computation needs into an IndvalInput, and a background task passes it
 * to indvalues. When that ends, the callback stores the result, sets hasresult and fills both
 * views. The controls call fillgrid and columnsplot directly, so these return at once while
 * hasresult is false. Changing an option needs no new permutations, because the raw p values are
 * kept and corrected on display.
 */
#include "multivariate/indvalUnit.h"

#include "analysis/graphpanel.h"
#include "graph/graphUnit.h"
#include "multivariate/permutationentry.h"
#include "platform/formparts.h"
#include "platform/modal.h"
#include "platform/numberformat.h"
#include "platform/resultgrid.h"
#include "plots/busybar.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace indvalform {

// The first check that fails supplies the message, and an empty string accepts the selection. The
// group minimum matters to the result: with a single group, A would be 1 for every taxon present.
QString indvalrefusal(const Tmyarray &a)
{
    if (a.numrows < 6)
        return QStringLiteral("At least 6 rows required");
    if (a.numgroups1 < 2)
        return QStringLiteral("At least two groups required");
    // Negative values would give shares of the abundance above 100 %.
    const QString unknowns = unknownsrefusal(a);
    return unknowns.isEmpty() ? negativecountsrefusal(a) : unknowns;
}

} // namespace indvalform

using namespace indvalform;

TindvalForm::TindvalForm(QWidget *owner) : TtestForm(owner, QStringLiteral("indval.html"))
{
    setObjectName(QStringLiteral("indvalForm"));
    setWindowTitle(QStringLiteral("Indicator species"));

    auto *numbers = new QWidget;
    numbers->setObjectName(QStringLiteral("TabItemNumbers"));
    auto *column = new QVBoxLayout(numbers);
    ComboBox1 = named(new QComboBox, "ComboBox1");
    // The order of the items is the index that fillgrid switches on, so a new or moved item needs
    // its case changed there too; the first item is the default case.
    ComboBox1->addItems({QStringLiteral("IndVal (%)"), QStringLiteral("p(raw)"), QStringLiteral("p(Bonferroni)"),
                         QStringLiteral("Specificity A"), QStringLiteral("Fidelity B")});
    column->addWidget(ComboBox1, 0, Qt::AlignLeft);
    TMSFMXGrid1 = named(new platform::ResultGrid, "TMSFMXGrid1");
    column->addWidget(TMSFMXGrid1, 1);
    addtab(numbers, QStringLiteral("Numbers"));

    plotPanel = new TgraphPanel(this, 419, 380);
    plotPanel->setObjectName(QStringLiteral("TabItemPlot"));
    QGroupBox *significance = plotPanel->addoption(radioGroup(QStringLiteral("Significance"),
                                                              {{"pnoneRadio", QStringLiteral("None")},
                                                               {"pcrossRadio", QStringLiteral("p>0.05 crossed")},
                                                               {"pblankRadio", QStringLiteral("p>0.05 blank")},
                                                               {"ppinkRadio", QStringLiteral("p<0.05 boxed")}}));
    // Found by the object names given to radioGroup above. The two spellings must agree, or
    // findChild returns null and the calls below fail.
    pnoneRadio = significance->findChild<QRadioButton *>(QStringLiteral("pnoneRadio"));
    pcrossRadio = significance->findChild<QRadioButton *>(QStringLiteral("pcrossRadio"));
    pblankRadio = significance->findChild<QRadioButton *>(QStringLiteral("pblankRadio"));
    ppinkRadio = significance->findChild<QRadioButton *>(QStringLiteral("ppinkRadio"));
    // Checked before the signals are connected, so this does not call columnsplot.
    pnoneRadio->setChecked(true);
    bonfCheck = plotPanel->addoption(named(new QCheckBox(QStringLiteral("Bonferroni correction")), "bonfCheck"));
    plotPanel->graphsetButton->setEnabled(false); // until the plot exists
    addtab(plotPanel, QStringLiteral("Plot"));

    task.setprogressbar(addbusybar(Panel1, "TMSFMXProgressBar1", 100));
    connect(ComboBox1, &QComboBox::currentIndexChanged, this, &TindvalForm::fillgrid);
    connect(bonfCheck, &QCheckBox::toggled, this, &TindvalForm::columnsplot);
    for (QRadioButton *radio : {pnoneRadio, pcrossRadio, pblankRadio, ppinkRadio})
        connect(radio, &QRadioButton::toggled, this, [this](bool checked) {
            // A change of radio toggles two buttons, one off and one on; acting on the checked one
            // draws the plot once.
            if (checked)
                columnsplot();
        });
    resize(640, 460);
}

void TindvalForm::execute()
{
    // busy comes first so that arr, which the views read beside result, is not replaced under a
    // running task.
    if (task.busy() || !takeselection(arr, indvalrefusal))
        return;
    IndvalInput in;
    in.data = arr->arr;
    in.M = arr->numrows;
    in.N = arr->numcolumns;
    in.g = arr->numgroups1;
    // group1nums is read from 1 but groups is filled from 0, so row i lands at groups[i - 1],
    // where IndvalWork::compute looks for it.
    for (int i = 1; i <= in.M; ++i)
        in.groups.push_back(arr->group1nums[i]);
    // Needed before any view can be redrawn: arr is already the new selection while result still
    // has the old one's size, and the views take g and N from arr to index result.
    hasresult = false; // the views wait for this selection's values
    show();
    // The input is captured by value, so it outlives this call while the task runs.
    task.start([in] { return indvalues(in); },
               [this](IndvalResult r) {
                   // A cancelled run leaves hasresult false, so its partial p values are not
                   // shown.
                   if (!r.complete)
                       return;
                   result = std::move(r);
                   hasresult = true;
                   fillgrid();
                   columnsplot();
               });
}

void TindvalForm::fillgrid()
{
    if (!hasresult)
        return;
    const int g = arr->numgroups1, N = arr->numcolumns;
    const int view = ComboBox1->currentIndex();
    TMSFMXGrid1->beginupdate();
    // One column and one row more than the cells: column 0 holds the group names and row 0 the
    // taxon names. Grid calls take the column first, whereas result is indexed by group first.
    TMSFMXGrid1->setsize(N + 1, g + 1);
    TMSFMXGrid1->setcell(0, 0, QString());
    for (int j = 1; j <= N; ++j)
        TMSFMXGrid1->setcell(j, 0, arr->colnames.value(j - 1));
    for (int k = 1; k <= g; ++k) {
        TMSFMXGrid1->setcell(0, k, arr->group1names.value(k - 1));
        for (int j = 1; j <= N; ++j) {
            TMSFMXGrid1->setbackground(j, k, 0xFFFFFFFFu);
            const double p = result.p[k][j];
            switch (view) {
            case 1: TMSFMXGrid1->setp(j, k, p, 4); break;
            // Corrected from the raw p at each fill, by the same function the plot uses, so grid
            // and plot agree.
            case 2: TMSFMXGrid1->setp(j, k, indvalbonferroni(p, N, g), 4); break;
            case 3: TMSFMXGrid1->setcell(j, k, numfmt::gen(result.A[k][j], 4, 2)); break;
            case 4: TMSFMXGrid1->setcell(j, k, numfmt::gen(result.B[k][j], 4, 2)); break;
            default: TMSFMXGrid1->setcell(j, k, numfmt::gen(result.IV[k][j], 4, 2));
            }
        }
    }
    TMSFMXGrid1->endupdate();
}

void TindvalForm::columnsplot()
{
    if (!hasresult)
        return;
    const int g = arr->numgroups1, N = arr->numcolumns;
    plotPanel->beginplot([this] { columnsplot(); });
    grcontextP grc = plotPanel->graph();
    grclear(grc);
    grc->axes = true;
    // i - 0.5 is the middle of taxon i's column, the x at which indvalcells centres its circles.
    for (int i = 1; i <= N; ++i)
        addtoplabel(grc, i - 0.5, N - 1, 10, 0xFF000000u, arr->colnames.value(i - 1));
    grc->xlabels = true;
    grc->M = 0;
    grc->xlabeloffset = g - 0.5;
    grc->ylabels = true;
    grc->N = g;
    grc->ylabelstringlist = arr->group1names.mid(0, g);
    grc->colorscale = true;
    // IndVal stays within 0..100 because indvalrefusal turns away negative values, which could
    // push A beyond 1.
    grc->colorscalemin = 0;
    grc->colorscalemax = 100;
    grc->colorscheme = 0;
    grc->filledpoly = true;
    grc->grid = true;
    grsetscale(grc);
    // With none of these three checked the marks are none, so pnoneRadio itself is not asked.
    const IndvalSignificance marks = ppinkRadio->isChecked()    ? IndvalSignificance::boxed
                                     : pcrossRadio->isChecked() ? IndvalSignificance::crossed
                                     : pblankRadio->isChecked() ? IndvalSignificance::blank
                                                                : IndvalSignificance::none;
    indvalcells(grc, result, g, N, marks, bonfCheck->isChecked());
    // The axes are set to span exactly the cells: 12 taxa in 3 groups give x 0..12 and y 0..3. The
    // assignments stand before the second grsetscale so that it works with these limits.
    grc->xscalestart = 0;
    grc->xscaleend = N;
    grc->yscalestart = 0;
    grc->yscaleend = g;
    grsetscale(grc);
    plotPanel->endplot();
    plotPanel->graphsetButton->setEnabled(true);
}
