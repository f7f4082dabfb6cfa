/*
 * Runs the mixture analysis window: it fits one selected column and shows the parameters, the
 * density of each value in each group, and a histogram with the fitted curves. execute takes the
 * column, compute fits it and fills both grids, and columnsplot draws from the stored fit, so a
 * fit must come before a plot. A change of distribution or group count fits again, while a change
 * of bins or range only redraws. vec and rows run in parallel from 1, and vec without values means
 * that nothing has been accepted yet.
 */
#include "fitting/mixtureUnit.h"

#include "fitting/fittingparts.h"

#include "graph/graphUnit.h"
#include "numlib/descriptive.h"
#include "platform/modal.h"
#include "platform/numberformat.h"
#include "platform/resultnumber.h"
#include "platform/resultgrid.h"
#include "table/selection.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QToolButton>

#include <cmath>

namespace mixtureform {

constexpr TAlphaColor curvered = 0xFFFF0000u;

QSpinBox *newspin(const char *name, int lo, int hi, int value)
{
    // The range is set before the value, because a spin box cuts a value to the range it has at
    // that moment, by default 0 to 99.
    auto *spin = new QSpinBox;
    spin->setObjectName(QLatin1String(name));
    spin->setRange(lo, hi);
    spin->setValue(value);
    return spin;
}

// The number of values the histogram over start..end with bins bins counts.
int histogramcount(const TarrayD &values, int bins, double start, double end)
{
    int counted = 0;
    // The negated test catches a NaN bound as well as an empty or reversed span, and keeps the
    // division below from dividing by zero.
    if (!(end > start))
        return 0;
    // A bin number taken as a double: a value far beyond the span (or a
    // span that overflows) gives one that no int holds. The last bin takes
    // the end itself.
    for (std::size_t i = 1; i < values.size(); ++i) {
        const double b = std::trunc(bins * (values[i] - start) / (end - start));
        if (b >= 0 && b <= bins)
            ++counted;
    }
    return counted;
}

} // namespace mixtureform

using namespace mixtureform;

TmixtureForm::TmixtureForm(QWidget *owner)
    : TtabbedplotForm(owner, 390, 343, QStringLiteral("Plot"), QStringLiteral("mixture.html"), 150)
{
    setObjectName(QStringLiteral("mixtureForm"));
    setWindowTitle(QStringLiteral("Mixture analysis"));
    resize(550, 409);
    addlabel("Label1", QStringLiteral("Distributions"));
    modelCombo = addoption(new QComboBox);
    modelCombo->setObjectName(QStringLiteral("modelCombo"));
    modelCombo->addItems({QStringLiteral("Normal"), QStringLiteral("Exponential"), QStringLiteral("Poisson")});
    addlabel("Label2", QStringLiteral("Groups:"));
    groupSpin = addoption(newspin("groupSpin", 1, 8, 2));
    lhoodLabel = addvaluelabel("lhoodLabel", QStringLiteral("Log lk.hood:"));
    akaLabel = addvaluelabel("akaLabel", QStringLiteral("Akaike IC:"));
    addlabel("Label5", QStringLiteral("Bins:"));
    binsSpin = addoption(newspin("binsSpin", 1, 1000, 10));
    addlabel("Label6", QStringLiteral("Start:"));
    startEdit = addoption(new QLineEdit);
    startEdit->setObjectName(QStringLiteral("startEdit"));
    addlabel("Label7", QStringLiteral("End:"));
    endEdit = addoption(new QLineEdit);
    endEdit->setObjectName(QStringLiteral("endEdit"));
    kdeCheck = addcheck("kdeCheck", QStringLiteral("Kernel density"));
    flipCheck = addcheck("flipCheck", QStringLiteral("Flip axes"));
    addoption(graphsetButton);

    TMSFMXGrid1 = addresult<platform::ResultGrid>(QStringLiteral("Numbers"), "TabItemNumbers", "TMSFMXGrid1");
    TMSFMXGrid1->horizontalHeader()->setDefaultSectionSize(120);
    TMSFMXGrid2 = addresult<platform::ResultGrid>(QStringLiteral("Assignments"), "TabItemAssignments", "TMSFMXGrid2");
    TMSFMXGrid2->horizontalHeader()->setDefaultSectionSize(80);

    // Until a selection has been accepted there is nothing to fit, so changing the controls of an
    // empty window does nothing. Element 0 of vec is a filler, hence the comparison with 1.
    auto refit = [this] {
        if (vec.size() > 1) {
            compute();
            columnsplot();
        }
    };
    // Connected only after the controls have their first contents: adding items to an empty combo
    // box already changes its index and would call the handler.
    connect(modelCombo, &QComboBox::currentIndexChanged, this, refit);
    connect(groupSpin, &QSpinBox::valueChanged, this, refit);
    // The mixture is fitted to the values themselves, not to the bins, so no new fit is needed.
    connect(binsSpin, &QSpinBox::valueChanged, this, [this](int bins) {
        numbins = bins;
        replot();
    });
    // textChanged also fires when code sets the text, which is why columnsplot blocks signals
    // before it writes the bounds back.
    connect(startEdit, &QLineEdit::textChanged, this, [this] { rangeEditChange(startEdit, startbin); });
    connect(endEdit, &QLineEdit::textChanged, this, [this] { rangeEditChange(endEdit, endbin); });
}

// The combo index counts from 0 and MixtureKind from 1, so index 2 is Poisson. The order of the
// items in the constructor must stay that of the enum.
MixtureKind TmixtureForm::kind() const { return static_cast<MixtureKind>(modelCombo->currentIndex() + 1); }

// A Start or End text that is no number is ignored.
void TmixtureForm::rangeEditChange(QLineEdit *edit, double &bound)
{
    double value;
    // This runs at every keystroke, so half-typed text keeps the last good bound and the plot
    // drawn with it.
    if (!numfmt::parse(edit->text(), value) || !std::isfinite(value))
        return;
    bound = value;
    replot();
}

// A refused selection leaves the window as it was.
void TmixtureForm::execute()
{
    // The selection is collected in locals and moved into the members only after every check has
    // passed.
    TcolumnsP fresh = takeonecolumn();
    if (!fresh)
        return;
    // Both vectors start with a filler so that the values count from 1, and each value keeps the
    // row it came from for the row names in the grid.
    TarrayD values(1, 0.0);
    std::vector<int> valuerows(1, 0);
    for (auto [value, row] : valueswithrows(*fresh)) {
        values.push_back(value);
        valuerows.push_back(row);
    }
    // The size includes the filler: five values give 6 and pass, four give 5 and are refused.
    if (values.size() < 6) {
        platform::showError(QStringLiteral("More than 4 values must be given"));
        return;
    }
    restart();
    columns = std::move(fresh);
    vec = std::move(values);
    rows = std::move(valuerows);
    // Dropping the old fit keeps a failure on the new column from showing the parameters of the
    // previous one; zeros are held instead.
    fit = MixtureFit{};
    compute();
    numbins = histbins(vec);
    // The bounds of the previous column are discarded, so a range typed for it does not carry over
    // to this one.
    startbin = endbin = missingcode;
    showplot();
}

void TmixtureForm::compute()
{
    const int groups = groupSpin->value();
    // The present fit goes in as the held one, so after a failure its parameters stay, adjusted to
    // the new number of groups. The grids are filled from them in either case, while the
    // likelihood and AICc show a dash.
    fit = mixturefit(vec, kind(), groups, fit);
    if (fit.failed) {
        platform::showError(QStringLiteral("Mixture analysis failed - distribution is too far from model"));
        lhoodLabel->setText(QStringLiteral("-"));
        akaLabel->setText(QStringLiteral("-"));
    } else {
        lhoodLabel->setText(numfmt::gen(fit.logl, 4, 2));
        akaLabel->setText(std::isnan(fit.aicc) ? QStringLiteral("NA") : numfmt::gen(fit.aicc, 4, 2));
    }
    fillgrid();
}

void TmixtureForm::fillgrid()
{
    // The count comes from the fit and not from the spin box, so the loops match the length of the
    // parameter vectors.
    const int groups = int(fit.pk.size()) - 1;
    const bool normal = kind() == MixtureKind::Normal;
    TMSFMXGrid1->beginupdate();
    TMSFMXGrid1->setsize(normal ? 3 : 2, groups + 1);
    TMSFMXGrid1->setcell(0, 0, QStringLiteral("Prob"));
    TMSFMXGrid1->setcell(1, 0, QStringLiteral("Mean"));
    if (normal)
        TMSFMXGrid1->setcell(2, 0, QStringLiteral("Stdev"));
    // The means move with the data: far from 0 they show a thousandth of
    // its standard deviation.
    const auto texts = [groups](const TarrayD &v, double spread) {
        // The filler is skipped here, so the texts count from 0 and group j is found at j - 1.
        return numfmt::spreadtexts(std::vector<double>(v.begin() + 1, v.begin() + groups + 1), spread, 5, 2);
    };
    const QStringList pk = texts(fit.pk, numfmt::unknownspread), mk = texts(fit.mk, stdevvec(vec)),
                      sk = normal ? texts(fit.sk, numfmt::unknownspread) : QStringList();
    for (int j = 1; j <= groups; ++j) {
        TMSFMXGrid1->setcell(0, j, pk[j - 1]);
        TMSFMXGrid1->setcell(1, j, mk[j - 1]);
        if (normal)
            TMSFMXGrid1->setcell(2, j, sk[j - 1]);
    }
    TMSFMXGrid1->endupdate();

    const int N = int(vec.size()) - 1;
    TMSFMXGrid2->beginupdate();
    // One column for the row name, one for each group and one for the likeliest group; row 0 holds
    // the headings.
    TMSFMXGrid2->setsize(groups + 2, N + 1);
    for (int j = 1; j <= groups; ++j)
        TMSFMXGrid2->setcell(j, 0, QStringLiteral("Group ") + QString::number(j));
    TMSFMXGrid2->setcell(groups + 1, 0, QStringLiteral("Max group"));
    for (int i = 1; i <= N; ++i) {
        // rows counts from 1 and rownames from 0.
        TMSFMXGrid2->setcell(0, i, columns->rownames.value(rows[i] - 1));
        // 0 means no group found yet, so the first density that is not NaN is taken even when it
        // is 0. On a tie the lower group stays: 0.02, 0.05, 0.05 gives group 2. If all are NaN the
        // cell shows NA.
        int most = 0;
        double largest = 0;
        for (int j = 1; j <= groups; ++j) {
            // This is the density times the group's proportion, not a probability of membership,
            // so the cells of a row need not add up to 1.
            const double d = mixturedensity(kind(), fit.pk[j], fit.mk[j], fit.sk[j], vec[i]);
            TMSFMXGrid2->setcell(j, i, std::isnan(d) ? QStringLiteral("NA") : numfmt::gen(d, 4, 2));
            if (!std::isnan(d) && (most == 0 || d > largest)) {
                most = j;
                largest = d;
            }
        }
        TMSFMXGrid2->setcell(groups + 1, i, most ? QString::number(most) : QStringLiteral("NA"));
    }
    TMSFMXGrid2->endupdate();
}

void TmixtureForm::columnsplot()
{
    if (vec.size() < 2)
        return;
    if (beginplot()) {
        grc->axes = true;
        grc->xlabels = false;
    }
    const bool flip = flipCheck->isChecked();
    // The value axis is titled with the column's name.
    const QString variable = columns ? columns->columnlist[0].name : QString();
    grc->xlabeltext = flip ? QStringLiteral("Frequency") : variable;
    grc->ylabeltext = flip ? variable : QStringLiteral("Frequency");
    grsetscale(grc);
    plothistogram(grc, vec, 0, 1, 0, numbins, startbin, endbin, false, kdeCheck->isChecked(), flip, false, false);
    grautoscale(grc, true, true);
    const double width = (endbin - startbin) / numbins;
    // Turns a density into an expected count per bin, the scale of the bars. With 40 counted
    // values and bins 0.5 wide the area is 20, and a density of 0.3 is drawn at a height of 6.
    const double area = histogramcount(vec, numbins, startbin, endbin) * width;
    // The curves span the value axis, which is the y axis when flipped. The limits are read after
    // the scaling above, so they belong to this histogram.
    const double lo = flip ? grc->yscalestart : grc->xscalestart, hi = flip ? grc->yscaleend : grc->xscaleend;
    const int groups = int(fit.pk.size()) - 1;
    for (int j = 1; j <= groups; ++j) {
        if (kind() == MixtureKind::Normal ? fit.sk[j] == 0 : fit.mk[j] == 0)
            continue; // no density, no curve
        TarrayD t(101), h(101);
        // Poisson groups are evaluated between whole numbers too, which gives a continuous curve
        // instead of separate points.
        for (int p = 1; p <= 100; ++p) {
            t[p] = lo + (hi - lo) * (p - 1) / 100;
            h[p] = area * mixturedensity(kind(), fit.pk[j], fit.mk[j], fit.sk[j], t[p]);
        }
        // t and h are the same for both orientations; the flip argument is left to place them.
        addpolyline(grc, t, h, 1, curvered, TStrokeDash::Solid, flip);
    }
    grautoscale(grc, false, false);
    endplot();
    // Written by code: no handler runs, so the range keeps its full precision.
    // The bounds move with the data: far from 0 they show a thousandth of its
    // standard deviation.
    const QSignalBlocker quietBins(binsSpin), quietStart(startEdit), quietEnd(endEdit);
    // With signals on, a changed value here would call replot from within the plot. The blockers
    // last until the function returns.
    binsSpin->setValue(numbins);
    const double spread = stdevvec(vec);
    startEdit->setText(numfmt::spreadresult(startbin, spread, 4, 0));
    endEdit->setText(numfmt::spreadresult(endbin, spread, 4, 0));
}
