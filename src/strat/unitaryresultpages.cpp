// The Unitary Associations window's Z4 cycles, clique statistics and UA
// result pages: correlations, reproducibility with its graph, the
// cumulative plot, real arcs and diachronism.
#include "strat/unitaryUnit.h"

#include "analysis/graphpanel.h"
#include "graph/graphlines.h"
#include "graph/graphpoints.h"
#include "graph/graphtexts.h"
#include "graph/graphviewport.h"
#include "platform/formparts.h"
#include "platform/modal.h"
#include "platform/numberformat.h"
#include "platform/resultgrid.h"
#include "strat/unitarypages.h"
#include "strat/unitaryresultviews.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <climits>

using platform::ResultGrid;

using namespace unitarypages;

// Sets up the result pages and fills them from run_, the finished run, while the sums themselves
// are done by free functions such as cliquestatistics and diachronism that know no widget. The
// page builder has to run first, because the fill methods write straight into the grids and panels
// it creates. computeZ4 stores its result in z4_, and fillstatsgrid reads the cycles per taxon
// from there, so the cycles must be computed before the statistics of the same run. The two plots
// hand beginplot a call to themselves, so they can be drawn again from the stored results without
// a new run.
void TunitaryForm::buildResultViewPages()
{
    QWidget *z4page = taxaPages->widget(6);
    auto *z4layout = new QGridLayout(z4page);
    Z4Grid = named(new ResultGrid, "Z4Grid");
    z4Label = named(new QLabel, "z4Label");
    z4satLabel = named(new QLabel, "z4satLabel");
    z4layout->addWidget(Z4Grid, 0, 0, 1, 4);
    z4layout->addWidget(new QLabel(QStringLiteral("Number of Z4 cycles:")), 1, 0);
    z4layout->addWidget(z4Label, 1, 1);
    z4layout->addWidget(new QLabel(QStringLiteral("Saturation index:")), 1, 2);
    z4layout->addWidget(z4satLabel, 1, 3);

    diachronGrid = gridpage(taxaPages->widget(5), "diachronGrid");
    statsGrid = gridpage(cliquesPages->widget(2), "statsGrid");
    corrGrid = gridpage(uaPages->widget(1), "corrGrid");
    reproGrid = gridpage(uaPages->widget(2), "reproGrid");
    realarcsGrid = gridpage(uaPages->widget(5), "realarcsGrid");

    reproPanel = graphpage(this, uaPages->widget(3), 2);
    reprosuperCheck = named(reproPanel->addoption(new QCheckBox(QStringLiteral("Superpositions"))), "reprosuperCheck");
    // Checked before the connections below are made, so this first change of state does not start
    // a redraw.
    reprosuperCheck->setChecked(true);
    repromergeCheck = named(reproPanel->addoption(new QCheckBox(QStringLiteral("Suggested merges"))), "repromergeCheck");
    cumulPanel = graphpage(this, uaPages->widget(4), 4);
    connect(reprosuperCheck, &QCheckBox::toggled, this, &TunitaryForm::reprosuperCheckChange);
    connect(repromergeCheck, &QCheckBox::toggled, this, &TunitaryForm::repromergeCheckChange);
}

// ---- Z4 cycles ----

void TunitaryForm::computeZ4()
{
    const int N = run_.N;
    // The question is passed as a callback, so it is up to the enumeration whether and when the
    // user sees it.
    z4_ = enumerateZ4(run_.BGD, N, [] {
        return platform::confirm(QStringLiteral("Truncate list after 10000 cycles, to save memory?"));
    });
    Z4Grid->beginupdate();
    Z4Grid->setsize(4, 0);
    Z4Grid->setsize(4, static_cast<int>(z4_.listed.size()));
    // Cycles hold taxon numbers from 1 while colnames counts from 0, hence the - 1; value gives an
    // empty name instead of failing when a number is out of range.
    for (size_t r = 0; r < z4_.listed.size(); ++r)
        for (int c = 0; c < 4; ++c)
            Z4Grid->setcell(c, static_cast<int>(r), arr->colnames.value(z4_.listed[r][size_t(c)] - 1));
    Z4Grid->endupdate();
    z4Label->setText(inttext(z4_.count));
    // Below four taxa there is no index; a label left from another table's
    // run would not belong to this one.
    z4satLabel->setText(N > 3 ? numfmt::gen(z4saturation(z4_.count, N), 4, 3) : QString());
}

// ---- Clique statistics ----

// The youngest clique at the top.
void TunitaryForm::fillstatsgrid()
{
    // An empty z4_.pertaxon is accepted and gives Z = 0 for each clique, so a missing call of
    // computeZ4 shows up as zeros and not as an error.
    const std::vector<CliqueStatistics> rows = cliquestatistics(
        run_.BGE, run_.BGI, run_.BGA, run_.BGDOrig, run_.revers, run_.contralist, z4_.pertaxon, run_.N);
    const int K = static_cast<int>(rows.size());
    statsGrid->beginupdate();
    statsGrid->setsize(9, 1);
    statsGrid->setsize(9, K + 1);
    setheaders(*statsGrid,
                   {QStringLiteral("Clique"), QStringLiteral("Z"), QStringLiteral("Zfrac"), QStringLiteral("D"),
                    QStringLiteral("Dfrac"), QStringLiteral("V"), QStringLiteral("Vfrac"), QStringLiteral("C"),
                    QStringLiteral("Cfrac")},
                   67);
    statsGrid->setcolwidth(0, 90);
    for (int k = 1; k <= K; ++k) {
        const CliqueStatistics &s = rows[size_t(k - 1)];
        // Row 0 holds the headers and the list runs from the oldest clique, so the order is turned
        // round: with K = 3, clique 3 goes to row 1 and clique 1 to row 3.
        const int r = K - k + 1;
        // Kept as a double so that the integer sums D and V are not cut off when divided: V = 3
        // over 4 taxa gives 0.75, not 0.
        const double n = s.n;
        const QString cells[] = {s.label,
                                 inttext(s.Z),
                                 numfmt::gen(double(s.Z) / n, 5),
                                 inttext(s.D),
                                 numfmt::gen(s.D / n, 5),
                                 inttext(s.V),
                                 numfmt::gen(s.V / n, 5),
                                 numfmt::gen(s.C, 4),
                                 numfmt::gen(s.C / n, 4)};
        for (int c = 0; c < 9; ++c)
            statsGrid->setcell(c, r, cells[c]);
    }
    statsGrid->endupdate();
}

// ---- Correlations, reproducibility ----

void TunitaryForm::fillcorrtable()
{
    const std::vector<levelT> &levels = run_.BGA;
    corrGrid->beginupdate();
    corrGrid->setsize(4, 1);
    corrGrid->setsize(4, static_cast<int>(levels.size()) + 1);
    setheaders(*corrGrid,
                   {QStringLiteral("Section"), QStringLiteral("Level"), QStringLiteral("First UA"),
                    QStringLiteral("Last UA")},
                   100);
    for (size_t k = 0; k < levels.size(); ++k) {
        const levelT &level = levels[k];
        const int r = static_cast<int>(k) + 1;
        // Two lookups with different bases: gridrow counts from 1 and indexes group1nums as it
        // stands, but the section number found there also counts from 1 and needs - 1 to index the
        // names.
        corrGrid->setcell(0, r, arr->group1names.value(arr->group1nums[size_t(level.gridrow)] - 1));
        corrGrid->setcell(1, r, level.levelabel);
        // A level that lies in no UA keeps the range (INT_MAX, 0), so the first column tests for
        // INT_MAX and the last for 0; both then show a question mark.
        corrGrid->setcell(2, r, level.ua1 == INT_MAX ? QStringLiteral("?") : inttext(level.ua1));
        corrGrid->setcell(3, r, level.ua2 == 0 ? QStringLiteral("?") : inttext(level.ua2));
    }
    corrGrid->endupdate();
}

// Columns by the sections' numbers in the data; the youngest UA at the top;
// black where a level identifies the UA alone, grey where it is one of
// several.
void TunitaryForm::uareprofillgrid()
{
    const int M = static_cast<int>(run_.BGI.size()), S = run_.numsections;
    reproGrid->beginupdate();
    uasectiongrid(*reproGrid, run_.seclist, S, M, 32);
    for (int r = 1; r <= M; ++r) {
        const int u = M - r + 1;
        for (int k = 1; k <= S; ++k) {
            const int code = run_.BGL[u][k];
            reproGrid->setcell(k, r, inttext(code));
            reproGrid->setswatch(k, r, code == 2 ? 0xFF000000u : code == 1 ? 0xFF808080u : 0xFFFFFFFFu);
        }
    }
    reproGrid->endupdate();
}

void TunitaryForm::graphreproplot()
{
    if (!computed)
        return;
    // The axes are switched off only when beginplot returns true; otherwise the graph keeps the
    // setting it already has.
    if (reproPanel->beginplot([this] { graphreproplot(); }))
        reproPanel->graph()->axes = false;
    grcontextP g = reproPanel->graph();
    grsetscale(g);
    const ReproGraph graph = reprograph(reproBp_, reprosuperCheck->isChecked(), repromergeCheck->isChecked());
    // Row 0 of the matrix is unused. An empty matrix gives M = -1, which reprograph accepts and
    // which leaves the loop below without a pass.
    const int M = reproBp_.rows() - 1;
    size_t line = 0;
    for (int i = 1; i <= M; ++i) {
        // The number sits just outside the circle: UA 1 at (1, 0) gets its label at (1.05, 0.03).
        addtext(g, 1.08 * graph.x[i] - 0.03, 1.08 * graph.y[i] + 0.03, 1, 0xFF000000u, inttext(i), true);
        // One cursor walks the whole list, which works because reprograph appends its lines in
        // ascending order of from. With lines from UAs 1, 1 and 3, the first pass draws two, the
        // second none and the third one. A list in another order would stall the cursor and lose
        // lines.
        for (; line < graph.lines.size() && graph.lines[line].from == i; ++line) {
            const ReproLine &l = graph.lines[line];
            addline(g, l.x1, l.y1, l.x2, l.y2, 0, l.colour, l.style, -1);
        }
    }
    // A fixed window keeps the circle centred whichever lines are shown; labels start at most 1.11
    // from the centre along either axis, inside the 1.2.
    grsetviewport(g, -1.2, 1.2, -1.2, 1.2);
    reproPanel->endplot();
}

void TunitaryForm::reprosuperCheckChange() { refreshview(&TunitaryForm::graphreproplot); }

// Both boxes can share one handler because graphreproplot reads the state of each box itself.
void TunitaryForm::repromergeCheckChange() { reprosuperCheckChange(); }

// ---- Cumulative plot, real arcs, diachronism ----

void TunitaryForm::cumulplot()
{
    if (run_.BGI.empty())
        return;
    cumulPanel->beginplot([this] { cumulplot(); });
    grcontextP g = cumulPanel->graph();
    grsetscale(g);
    g->xlabeltext = QStringLiteral("Cumulated FADs");
    g->ylabeltext = QStringLiteral("Cumulated LADs");
    // Two UAs with taxa {1, 2} and {2, 3} give the points (2, 1) and (3, 3): taxon 1 has ended
    // after the first UA, and all three have begun and ended after the second.
    const CumulativePoints points = cumulativepoints(run_.BGI, run_.N);
    plotxydots(g, points.X, points.Y, 0xFF0000FFu, false);
    grautoscale(g, true, true);
    cumulPanel->endplot();
}

// The top boundary first.
void TunitaryForm::fillrealarcsgrid()
{
    const int M = static_cast<int>(run_.BGI.size());
    const std::vector<int> frequency = realarcs(run_.BGI, run_.BGD, run_.N);
    realarcsGrid->beginupdate();
    realarcsGrid->setsize(3, 1);
    // M UAs have M - 1 boundaries, which with the header makes M rows; the lower limit of 1 keeps
    // the header when there are no UAs.
    realarcsGrid->setsize(3, std::max(M, 1));
    setheaders(*realarcsGrid,
                   {QStringLiteral("UA above"), QStringLiteral("UA below"), QStringLiteral("Frequency")}, 120);
    for (int i = 1; i < M; ++i) {
        // With M = 4 the boundary between UAs 4 and 3 (i = 3) goes to row 1 and that between UAs 2
        // and 1 to row 3.
        const int r = M - i;
        realarcsGrid->setcell(0, r, inttext(i + 1));
        realarcsGrid->setcell(1, r, inttext(i));
        realarcsGrid->setcell(2, r, inttext(frequency[size_t(i)]));
    }
    realarcsGrid->endupdate();
}

void TunitaryForm::filldiachrongrid()
{
    const int N = run_.N;
    const std::vector<Diachronism> rows = diachronism(run_.BGA, N);
    diachronGrid->beginupdate();
    diachronGrid->setsize(17, 1);
    diachronGrid->setsize(17, N + 1);
    setheaders(*diachronGrid,
                   {QStringLiteral("Taxon"), QString(), QStringLiteral("FADmin"), QString(), QStringLiteral("Section"),
                    QStringLiteral("FADmax"), QString(), QStringLiteral("Section"), QStringLiteral("Da"),
                    QStringLiteral("LADmin"), QString(), QStringLiteral("Section"), QStringLiteral("LADmax"), QString(),
                    QStringLiteral("Section"), QStringLiteral("Dd"), QStringLiteral("Dt")},
                   50);
    diachronGrid->setcolwidth(1, 96);
    for (int t = 1; t <= N; ++t) {
        // The spread counts only a clear gap between the extreme ranges: fadmin 3 to 4 and fadmax
        // 7 to 9 give Da = 7 - 4 = 3, while 3 to 6 and 5 to 9 overlap and give 0.
        const Diachronism &d = rows[size_t(t)];
        diachronGrid->setcell(0, t, inttext(t));
        diachronGrid->setcell(1, t, arr->colnames.value(t - 1));
        const int fad[] = {d.fadmin.lo, d.fadmin.hi, d.fadmin.section, d.fadmax.lo, d.fadmax.hi, d.fadmax.section,
                           d.Da};
        const int lad[] = {d.ladmin.lo, d.ladmin.hi, d.ladmin.section, d.ladmax.lo, d.ladmax.hi, d.ladmax.section,
                           d.Dd};
        // Each side fills seven columns in the order of its array, the first appearance 2 to 8 and
        // the last 9 to 15. A side that was not found stays blank, since its fields still hold
        // start values such as 99999.
        for (int c = 0; c < 7; ++c) {
            diachronGrid->setcell(2 + c, t, d.fadfound ? inttext(fad[c]) : QString());
            diachronGrid->setcell(9 + c, t, d.ladfound ? inttext(lad[c]) : QString());
        }
        // Dt needs both sides: a missing one leaves its spread at 0, and the sum would pass for a
        // complete total.
        diachronGrid->setcell(16, t, d.fadfound && d.ladfound ? inttext(d.Dt) : QString());
    }
    diachronGrid->endupdate();
}
