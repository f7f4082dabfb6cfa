/*
 * Computes the 1st to 100th percentile of each column and shows them as curves and as a table.
 * columnsplot reads the method and the flip option from the controls, gets a curve per column from
 * percentilecurve, and passes the same curves to the graph and to percentiletable. Curves and
 * sorted values are used from index 1, with index 0 as filler.
 */
#include "plots/percentilesUnit.h"

#include "graph/graphUnit.h"
#include "numlib/descriptive.h"
#include "platform/modal.h"
#include "platform/numberformat.h"
#include "platform/resultnumber.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

double percentilevalue(const TarrayD &sorted, int p, Percentilemethod method)
{
    if (method == Percentilemethod::Interpolation)
        return percentilevec(sorted, p / 100.0);
    // The rank p (n + 1) / 100 rounded in whole numbers, so that a half is
    // recognised exactly.
    const int n = static_cast<int>(sorted.size()) - 1;
    // The product is formed in long long because 100 (n + 1) passes the range of a 32-bit int
    // beyond about 21 million values.
    const long long scaled = static_cast<long long>(p) * (n + 1);
    long long k = scaled / 100;
    const long long rest = scaled % 100;
    // A half goes to the even rank. With 9 values, p = 25 gives 250, so rank 2 with rest 50 stays
    // 2, while p = 75 gives 750 and rank 7 becomes 8.
    if (rest > 50 || (rest == 50 && k % 2 == 1))
        ++k;
    // The ends can fall outside the sample: with 10 values p = 1 gives rank 0, taken as 1, and p =
    // 100 gives rank 11, taken as 10. The clamp needs at least one value.
    return sorted[static_cast<int>(std::clamp<long long>(k, 1, n))];
}

TarrayD percentilecurve(const TarrayD &v, Percentilemethod method)
{
    // Missing values are dropped before sorting, so they do not count in n. One sort then serves
    // all hundred lookups.
    TarrayD sorted = presentvalues(v);
    sortvec(static_cast<int>(sorted.size()) - 1, sorted);
    TarrayD curve(101, 0);
    for (int p = 1; p <= 100; ++p)
        curve[p] = percentilevalue(sorted, p, method);
    return curve;
}

CellStore percentiletable(const std::vector<TarrayD> &curves)
{
    CellStore cells;
    cells.resize(2 * static_cast<int>(curves.size()), 100);
    for (size_t c = 0; c < curves.size(); ++c) {
        // 6 significant digits, or as many more as differing percentiles
        // need, and far from 0 a thousandth of the percentiles' spread (that
        // of the values' quantiles, close to theirs).
        const QStringList texts = numfmt::spreadtexts(std::vector<double>(curves[c].begin() + 1, curves[c].end()),
                                                      stdevvec(curves[c]), 6);
        // There is no heading row: percentile p stands in row p - 1, beside its text at the same
        // index.
        for (int p = 1; p <= 100; ++p) {
            cells.set(2 * static_cast<int>(c), p - 1, QString::number(p));
            cells.set(2 * static_cast<int>(c) + 1, p - 1, texts[p - 1]);
        }
    }
    return cells;
}

TpercentilesForm::TpercentilesForm(QWidget *owner) : TtabbedplotForm(owner, 400, 346, QStringLiteral("Graph"))
{
    setObjectName(QStringLiteral("percentilesForm"));
    setWindowTitle(QStringLiteral("Percentile plot"));
    addnumberstab();
    GroupBox1 = addoption(new QGroupBox(QStringLiteral("Method")));
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    roundingRadio = new QRadioButton(QStringLiteral("Rounding"), GroupBox1);
    roundingRadio->setObjectName(QStringLiteral("roundingRadio"));
    // Checked before the signal is connected below, so that setting the default does not call
    // replot while the window is being built.
    roundingRadio->setChecked(true);
    interpolRadio = new QRadioButton(QStringLiteral("Interpolation"), GroupBox1);
    interpolRadio->setObjectName(QStringLiteral("interpolRadio"));
    auto *methods = new QVBoxLayout(GroupBox1);
    methods->addWidget(roundingRadio);
    methods->addWidget(interpolRadio);
    // The two buttons are exclusive: every change of the method toggles
    // "Rounding".
    connect(roundingRadio, &QRadioButton::toggled, this, [this] { replot(); });
    flipCheck = addcheck("flipCheck", QStringLiteral("Flip axes"));
    addoption(graphsetButton);
    resize(541, 409);
}

void TpercentilesForm::execute()
{
    restart();
    if (!takedatacolumns())
        return;
    if (columns->columnlist[0].n < 2) {
        platform::showError(QStringLiteral("More than one value must be given"));
        return;
    }
    showplot();
}

void TpercentilesForm::columnsplot()
{
    if (beginplot()) {
        grc->xlabeltext = QStringLiteral("Percentile");
        grc->ylabeltext = QStringLiteral("Value");
    }
    const int K = columns->numcolumns;
    const bool flip = flipCheck->isChecked();
    const Percentilemethod method =
        roundingRadio->isChecked() ? Percentilemethod::Rounding : Percentilemethod::Interpolation;
    const TarrayCol colours = columnlegend();
    grsetscale(grc);
    grc->flipaxes = flip;
    // The percentiles themselves, 1 to 100, are the coordinates shared by all the curves.
    TarrayD percentiles(101, 0);
    for (int p = 1; p <= 100; ++p)
        percentiles[p] = p;
    std::vector<TarrayD> curves;
    for (int c = 1; c <= K; ++c) {
        const Tcolumn &column = columns->columnlist[c - 1];
        curves.push_back(percentilecurve(column.vec, method));
        // The curve is drawn from the list that later fills the table, so both show the same
        // numbers.
        addpolyline(grc, percentiles, curves.back(), 1, colours[c - 1], TStrokeDash::Solid, flip);
    }
    shownumbers(percentiletable(curves));
    // Both axes are fitted to the data first, then the percentile axis, which is y when flipped,
    // is set to 0..100. In the other order the automatic scaling could replace these limits.
    grautoscale(grc, true, true);
    (flip ? grc->yscalestart : grc->xscalestart) = 0;
    (flip ? grc->yscaleend : grc->xscaleend) = 100;
    // Called again because the limits have changed since the scale was last set.
    grsetscale(grc);
    endplot();
}
