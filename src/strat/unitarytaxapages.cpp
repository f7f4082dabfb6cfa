// The taxa views of the Unitary Associations window: the biostratigraphic
// graph, the co-occurrences, frequencies and distribution of the taxa, and
// the similarities of the sections; and the "Show" combos of both graphs.
#include "analysis/graphpanel.h"
#include "graph/graphviewport.h"
#include "platform/formparts.h"
#include "platform/numberformat.h"
#include "platform/resultgrid.h"
#include "strat/unitaryUnit.h"
#include "strat/unitarypages.h"
#include "strat/unitarytable.h"
#include "strat/unitaryviews.h"
#include "table/maindata.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSpinBox>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

using platform::ResultGrid;

namespace unitarytaxapages {

// Taxa count from 1 and colnames from 0; value() gives an empty string for a number out of range.
QString taxaname(const Tmyarray &arr, int t) { return arr.colnames.value(t - 1); }

QString dictionaryname(const QString &code)
{
    return mainForm ? finddict(code, mainForm->dictionarycode, mainForm->dictionaryname) : code;
}

// With "All" at index 0, the index of an entry equals its number. graphbioplot relies on this when
// it passes the current index on as the taxon to show.
void fillcombo(QComboBox *combo, int n)
{
    // clear, addItem and setCurrentIndex would each be able to emit currentIndexChanged, which
    // circlegraphpage connects to a redraw.
    const QSignalBlocker block(combo);
    combo->clear();
    combo->addItem(QStringLiteral("All"));
    for (int k = 1; k <= n; ++k)
        combo->addItem(numfmt::floattostr(k));
    combo->setCurrentIndex(0);
}

} // namespace unitarytaxapages

using namespace unitarytaxapages;
using namespace unitarypages;

// Creates the widgets that the fill and plot methods below write to, so it has to run before them.
// taxaPages needs its four pages and controlPages its second one by then.
void TunitaryForm::buildTaxaViews()
{
    // An entry names the member that receives the check box, its object name, its caption and its
    // state at the start. circlegraphpage fills those members and the combo pointer.
    biostratPanel = circlegraphpage(taxaPages->widget(0), 3,
                                    {{&biostratlabelCheck, "biostratlabelCheck", "Taxon names", false},
                                     {&biostratedgeCheck, "biostratedgeCheck", "Co-occurrences", true},
                                     {&biostratarcCheck, "biostratarcCheck", "Superpositions", false},
                                     {&biostratcycleCheck, "biostratcycleCheck", "Cn cycles", false},
                                     {&biostrats3Check, "biostrats3Check", "S3 cycles", false}},
                                    QStringLiteral("Show taxa"), biostratCombo, "biostratCombo",
                                    &TunitaryForm::graphbioplot);

    cooccurGrid = gridpage(taxaPages->widget(1), "cooccurGrid");
    taxfreqGrid = gridpage(taxaPages->widget(2), "taxfreqGrid");

    QWidget *distribution = taxaPages->widget(3);
    auto *layout = new QVBoxLayout(distribution);
    auto *taxonRow = new QHBoxLayout;
    taxdistribSpin = named(new QSpinBox, "taxdistribSpin");
    taxdistribSpin->setMinimum(1);
    taxdistribSpin->setValue(1);
    taxLabel2 = named(new QLabel, "taxLabel2");
    taxLabel3 = named(new QLabel, "taxLabel3");
    taxonRow->addWidget(new QLabel(QStringLiteral("Taxon:")));
    taxonRow->addWidget(taxdistribSpin);
    taxonRow->addWidget(taxLabel2);
    taxonRow->addWidget(taxLabel3);
    taxonRow->addStretch();
    layout->addLayout(taxonRow);
    distributionGrid = named(new ResultGrid, "distributionGrid");
    layout->addWidget(distributionGrid);
    // Connected after the start value is set, so building the page triggers no fill.
    connect(taxdistribSpin, &QSpinBox::valueChanged, this, [this] { refreshview(&TunitaryForm::filldistributiongrid); });

    secsimGrid = gridpage(controlPages->widget(1), "secsimGrid", QStringLiteral("Taxa common to two sections"));
    // The header row is written once here; fillsecsimgrid changes the number of rows but does not
    // write the headers again.
    secsimGrid->setsize(4, 1);
    setheaders(*secsimGrid, {QStringLiteral("Section 1"), QStringLiteral("Section 2"), QStringLiteral("Common species"),
                             QStringLiteral("Percentage")},
               120);
}

// Makes a graph page with its row of options and stores the new widgets through the pointers in
// checks and through the combo reference. The plot method is passed as a member pointer, so the
// same code can serve different circle graphs.
TgraphPanel *TunitaryForm::circlegraphpage(QWidget *page, int number, std::initializer_list<ViewCheck> checks,
                                           const QString &showCaption, QComboBox *&combo, const char *comboName,
                                           void (TunitaryForm::*plot)())
{
    TgraphPanel *panel = graphpage(this, page, number);
    // Goes through refreshview, so an option changed before there are results, or during a run,
    // redraws nothing.
    const auto redraw = [this, plot] { refreshview(plot); };
    // The state is set before the signal is connected; the other way round, a box that starts
    // checked would call the plot while the page is still being built.
    for (const ViewCheck &c : checks) {
        *c.check = panel->addoption(named(new QCheckBox(QLatin1String(c.caption)), c.name));
        (*c.check)->setChecked(c.on);
        connect(*c.check, &QCheckBox::toggled, this, redraw);
    }
    panel->addoption(new QLabel(showCaption));
    combo = panel->addoption(named(new QComboBox, comboName));
    connect(combo, &QComboBox::currentIndexChanged, this, redraw);
    return panel;
}

// The gate between the widgets and the results: a view is filled only when a result exists and no
// run is under way, as the views read the members of run_ directly.
void TunitaryForm::refreshview(void (TunitaryForm::*view)())
{
    if (computed && !running())
        (this->*view)();
}

// N is the number of entries for the taxon graph, M that for the other combo. The signals are
// blocked in fillcombo, so both combos fall back to "All" without a redraw, which is left to the
// caller.
void TunitaryForm::fillshowcombos(int N, int M)
{
    fillcombo(biostratCombo, N);
    fillcombo(maxcliqCombo, M);
}

// Taxa on a circle: co-occurrences blue, superpositions red from the
// dotted half at the lower taxon, cycles of superpositions green and
// three-taxon contradictions purple.
void TunitaryForm::graphbioplot()
{
    // Tested here as well as in refreshview, because a direct call does not pass that gate.
    if (!computed)
        return;
    if (biostratPanel->beginplot([this] { refreshview(&TunitaryForm::graphbioplot); }))
        biostratPanel->graph()->axes = false;
    grcontextP grc = biostratPanel->graph();
    grsetscale(grc);
    const int N = numspecies;
    QStringList labels;
    // Names or plain numbers, in taxon order; the label of taxon t ends up at index t-1, where
    // uvcirclelabels looks for it.
    for (int t = 1; t <= N; ++t)
        labels << (biostratlabelCheck->isChecked() ? taxaname(*arr, t) : inttext(t));
    BiostratOptions options;
    options.cooccurrences = biostratedgeCheck->isChecked();
    options.superpositions = biostratarcCheck->isChecked();
    options.cycles = biostratcycleCheck->isChecked();
    options.s3cycles = biostrats3Check->isChecked();
    // An empty combo has index -1. Raised to 0 it means no filter, the same as "All".
    options.show = std::max(biostratCombo->currentIndex(), 0);
    // Takes the finished matrix, in which pairs seen in both orders already count as co-occurring,
    // unlike the table of co-occurrences, which reads BGDOrig.
    const UaDrawing d = biostratgraph(run_.BGD, N, labels, options);
    uaaddtexts(grc, d.texts, 1, 0xFF000000u);
    uaaddlines(grc, d.lines, 0);
    // The circle has radius 1 and the labels sit a little outside it, hence limits beyond 1.
    uasetviewport(grc, -1.2, 1.2);
    biostratPanel->endplot();
}

void TunitaryForm::cooccurfillgrid()
{
    const std::vector<CooccurrenceRow> rows = cooccurrences(run_.BGB, run_.BGDOrig, numspecies);
    cooccurGrid->beginupdate();
    // Shrunk to the header first to drop the former rows: columns 3 and 4 are not written for a
    // pair without superposition and could otherwise keep an old text.
    cooccurGrid->setsize(6, 1);
    cooccurGrid->setsize(6, static_cast<int>(rows.size()) + 1);
    setheaders(*cooccurGrid,
               {QStringLiteral("Taxon 1"), QStringLiteral("Taxon 2"), QStringLiteral("Cooccurrences"),
                QStringLiteral("Superpositions"), QStringLiteral("Ratio"), QStringLiteral("FAD tax 1 (sol)")},
               90);
    int r = 0;
    for (const CooccurrenceRow &row : rows) {
        ++r;
        cooccurGrid->setcell(0, r, taxaname(*arr, row.i));
        cooccurGrid->setcell(1, r, taxaname(*arr, row.j));
        cooccurGrid->setcell(2, r, inttext(row.cooc));
        if (row.superposed) {
            cooccurGrid->setcell(3, r, inttext(row.sup));
            // The divisor is at least 1, since cooccurrences leaves out pairs that co-occur
            // nowhere. 3 superpositions and 4 co-occurrences give 0.75.
            cooccurGrid->setcell(4, r, numfmt::gen(double(row.sup) / row.cooc, 4));
        }
        cooccurGrid->setcell(5, r, row.firstlevel);
    }
    cooccurGrid->endupdate();
}

// The sections each taxon occurs in; with a taxon dictionary its full name
// beside it. The dialog keeps its size.
void TunitaryForm::filltaxfreqgrid()
{
    const int N = numspecies;
    const TarrayI count = taxonfrequency(run_.BGA, N);
    const bool dictionary = mainForm && mainForm->dictionarynum >= 1;
    // The counts stand in the last column, which is 2 when the full names take column 1 and 1
    // otherwise. The width of column 1 depends on the same choice.
    const int last = dictionary ? 2 : 1;
    taxfreqGrid->beginupdate();
    taxfreqGrid->setsize(last + 1, 0); // no text of a former layout stays
    taxfreqGrid->setsize(last + 1, N + 1);
    taxfreqGrid->setcolwidth(0, 120);
    taxfreqGrid->setcolwidth(1, dictionary ? 145 : 80);
    if (dictionary)
        taxfreqGrid->setcolwidth(2, 120);
    taxfreqGrid->setcell(0, 0, QStringLiteral("Taxon"));
    taxfreqGrid->setcell(last, 0, QStringLiteral("Localities"));
    for (int t = 1; t <= N; ++t) {
        taxfreqGrid->setcell(0, t, taxaname(*arr, t));
        if (dictionary)
            taxfreqGrid->setcell(1, t, dictionaryname(taxaname(*arr, t)));
        taxfreqGrid->setcell(last, t, inttext(count[size_t(t)]));
    }
    taxfreqGrid->endupdate();
}

// The last unitary association in the top row; a column per selected
// section headed by its number among all sections of the data.
void TunitaryForm::setupdistribution()
{
    // Has to run for the current result before filldistributiongrid, which writes into a grid of
    // exactly this size and leaves any other alone.
    const int U = static_cast<int>(run_.BGI.size()), S = run_.numsections;
    distributionGrid->beginupdate();
    uasectiongrid(*distributionGrid, run_.seclist, S, U, 60);
    distributionGrid->endupdate();
    // A lower maximum can change the value, as can setValue; blocked, neither calls
    // filldistributiongrid.
    const QSignalBlocker block(taxdistribSpin);
    // At least 1, so that the range stays valid when there are no taxa.
    taxdistribSpin->setMaximum(std::max(numspecies, 1));
    taxdistribSpin->setValue(1);
}

// Black where the taxon is in a level of the section that belongs to the
// association alone, grey where it is in the association and the section
// but in no such level.
void TunitaryForm::filldistributiongrid()
{
    if (!computed)
        return;
    const int t = taxdistribSpin->value();
    const int U = static_cast<int>(run_.BGI.size()), S = run_.numsections;
    const QString name = taxaname(*arr, t);
    taxLabel2->setText(name);
    const QString full = dictionaryname(name);
    // Left empty when the dictionary has no other name to offer, so the same text does not appear
    // twice.
    taxLabel3->setText(full != name ? full : QString());
    // A size that does not match the result means that setupdistribution has not prepared the grid
    // for it. The labels are updated by then, the cells stay.
    if (distributionGrid->rowCount() != U + 1 || distributionGrid->colCount() != S + 1)
        return;
    const TarrayII code = taxondistribution(run_.BGI, run_.BGA, S, t);
    distributionGrid->beginupdate();
    for (int u = 1; u <= U; ++u)
        for (int c = 1; c <= S; ++c) {
            const int k = code[u][c];
            // Turns the order round below the header row: with U = 5, association 5 goes to row 1
            // and association 1 to row 5.
            distributionGrid->setcell(c, U - u + 1, inttext(k));
            distributionGrid->setswatch(c, U - u + 1, k == 2 ? 0xFF000000u : k == 1 ? 0xFF808080u : 0xFFFFFFFFu);
        }
    distributionGrid->endupdate();
}

// From the data as selected in the main window, every section whether
// chosen for the run or not; "NA" for two sections without any taxon.
void TunitaryForm::fillsecsimgrid()
{
    // Asks for data rather than for a result, because the table does not depend on a run.
    if (!arr)
        return;
    const SectionSimilarities s = sectionsimilarities(*arr);
    secsimGrid->beginupdate();
    secsimGrid->setsize(4, static_cast<int>(s.pairs.size()) + 1);
    int r = 0;
    // The pairs arrive sorted by falling percentage, with the "NA" pairs, marked by a negative
    // value, at the end.
    for (const SectionPair &p : s.pairs) {
        ++r;
        secsimGrid->setcell(0, r, s.names.value(p.a - 1));
        secsimGrid->setcell(1, r, s.names.value(p.b - 1));
        secsimGrid->setcell(2, r, inttext(p.common));
        secsimGrid->setcell(3, r, p.percentage < 0 ? QStringLiteral("NA") : inttext(p.percentage));
    }
    secsimGrid->endupdate();
}
