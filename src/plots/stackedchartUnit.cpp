#include "plots/stackedchartUnit.h"

#include "graph/graphUnit.h"
#include "numlib/powerscale.h"
#include "numlib/shares.h"
#include "platform/modal.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <utility>

namespace {
constexpr double HalfBar = 0.3;
// With percentages the value axis ends just above 100, so that a full stack
// does not end on the frame line.
constexpr double PercentAxisEnd = 100.01;
} // namespace

TarrayDD stackedsums(const TarrayDD &a, int rows, int cols, bool percentages)
{
    TarrayDD sums(rows + 1, cols + 1);
    for (int i = 1; i <= rows; ++i) {
        if (percentages && mixedsigns(&a[i][1], &a[i][1] + cols)) {
            for (int j = 0; j <= cols; ++j)
                sums[i][j] = missingcode;
            continue;
        }
        // Shares of a row total taken on the values divided (exactly) by a
        // power of two at their largest: a row of 1e308 + 1e308 has shares,
        // though not a total.
        double total = 1, unit = 1;
        if (percentages) {
            double largest = 0;
            for (int j = 1; j <= cols; ++j)
                if (!ismissing(a[i][j]))
                    largest = std::max(largest, std::fabs(a[i][j]));
            unit = powerabove(largest);
            total = 0;
            for (int j = 1; j <= cols; ++j)
                if (!ismissing(a[i][j]))
                    total += a[i][j] / unit;
            if (total == 0)
                total = 1;
        }
        sums[i][0] = 0;
        for (int j = 1; j <= cols; ++j) {
            const double v = ismissing(a[i][j]) ? 0 : percentages ? a[i][j] / unit * 100 / total : a[i][j];
            sums[i][j] = sums[i][j - 1] + v;
        }
    }
    return sums;
}

void stackedband(const TarrayDD &sums, int rows, int j, std::vector<double> &xs, std::vector<double> &ys)
{
    xs.clear();
    ys.clear();
    const std::vector<int> kept = keptrows(sums, rows);
    if (kept.empty())
        return;
    for (int i : kept) {
        xs.push_back(i);
        ys.push_back(sums[i][j - 1]);
    }
    for (auto i = kept.rbegin(); i != kept.rend(); ++i) {
        xs.push_back(*i);
        ys.push_back(sums[*i][j]);
    }
    xs.push_back(kept.front());
    ys.push_back(sums[kept.front()][j - 1]);
}

TstackedchartForm::TstackedchartForm(QWidget *owner) : TplotForm(owner, 392, 360)
{
    setObjectName(QStringLiteral("stackedchartForm"));
    setWindowTitle(QStringLiteral("Stacked chart"));
    Label1 = addlabel("Label1", QStringLiteral("Graph style"));
    typeComboBox = addcombo("typeComboBox", {"Stacked bar", "Stacked area"});
    percCheck = addcheck("percCheck", QStringLiteral("Percentages"));
    connect(percCheck, &QCheckBox::toggled, this, [this](bool on) {
        if (on && arr)
            reportleftout();
    });
    flipCheck = addcheck("flipCheck", QStringLiteral("Flip axes"));
    resize(566, 405);
}

// A second run keeps the graph and what the settings window set in it;
// refused data take the graph with them, so that nothing re-plots without
// data.
void TstackedchartForm::execute()
{
    if (!takearray(false)) {
        restart();
        return;
    }
    showplot();
    if (percCheck->isChecked())
        reportleftout();
    else
        reportbeyond();
}

// Says which rows stack beyond the largest double: the segments past it
// cannot be drawn (their shares can).
void TstackedchartForm::reportbeyond() const
{
    const TarrayDD sums = stackedsums(arr->arr, arr->numrows, arr->numcolumns, false);
    QStringList beyond;
    for (int i = 1; i <= arr->numrows; ++i)
        for (int j = 1; j <= arr->numcolumns; ++j)
            if (!std::isfinite(sums[i][j])) {
                beyond << arr->rownames.value(i - 1);
                break;
            }
    if (!beyond.isEmpty())
        platform::showInformation(QStringLiteral("The stacks of %1 sum beyond the largest number (about 1.8E308): "
                                                 "their segments past it are not drawn. Percentages draw them.")
                                      .arg(beyond.join(QStringLiteral(", "))));
}

// Says once, when percentages are drawn from new data or turned on, which
// rows they leave out.
void TstackedchartForm::reportleftout() const
{
    QStringList mixed;
    for (int i = 1; i <= arr->numrows; ++i)
        if (mixedsigns(&arr->arr[i][1], &arr->arr[i][1] + arr->numcolumns))
            mixed << arr->rownames.value(i - 1);
    if (!mixed.isEmpty())
        platform::showInformation(QStringLiteral("Left out of the percentages: ") + mixedsignsrows(mixed));
}

void TstackedchartForm::columnsplot()
{
    beginplot();
    const int R = arr->numrows, C = arr->numcolumns;
    const bool flip = flipCheck->isChecked();
    const TarrayCol colours = seriescolors(C);
    grsetscale(grc);
    grc->flipaxes = flip;
    grc->xlabels = true;
    grc->M = R;
    grc->xlabelstringlist = arr->rownames.mid(0, R);
    grc->legend = C != 1;
    grc->legendstringlist = arr->colnames.mid(0, C);
    grc->legendcolors.assign(C + 1, 0);
    for (int j = 1; j <= C; ++j)
        grc->legendcolors[j] = colours[j - 1];
    // One column is named by the title instead of a legend.
    grc->title = C == 1 ? arr->colnames.value(0) : QString();
    const TarrayDD sums = stackedsums(arr->arr, R, C, percCheck->isChecked());
    if (typeComboBox->currentIndex() == 0)
        plotbars(sums, colours, flip);
    else
        plotareas(sums, colours, flip);
    grautoscale(grc, flip, !flip);
    // Shares lie within 0 and 100 whatever the data: the value axis starts
    // at 0 also where every row is left out and nothing was autoscaled (it
    // kept the last plot's range, -1.7e308 for huge values).
    if (percCheck->isChecked()) {
        (flip ? grc->xscalestart : grc->yscalestart) = 0;
        (flip ? grc->xscaleend : grc->yscaleend) = PercentAxisEnd;
        grsetscale(grc);
    }
    endplot();
}

// A missing cell adds no bar, and the next one starts where the stack ended.
void TstackedchartForm::plotbars(const TarrayDD &sums, const TarrayCol &colours, bool flip)
{
    for (int i = 1; i <= arr->numrows; ++i)
        for (int j = 1; j <= arr->numcolumns; ++j) {
            if (ismissing(arr->arr[i][j]) || ismissing(sums[i][0]))
                continue;
            const double base = sums[i][j - 1], top = sums[i][j];
            if (flip)
                addrect(grc, base, i - HalfBar, top, i + HalfBar, 1, colours[j - 1], false);
            else
                addrect(grc, i - HalfBar, base, i + HalfBar, top, 1, colours[j - 1], false);
        }
}

// Later columns are drawn over earlier ones.
void TstackedchartForm::plotareas(const TarrayDD &sums, const TarrayCol &colours, bool flip)
{
    for (int j = 1; j <= arr->numcolumns; ++j) {
        std::vector<double> xs, ys;
        stackedband(sums, arr->numrows, j, xs, ys);
        if (xs.empty())
            continue;
        if (flip)
            std::swap(xs, ys);
        addpolygonobject(grc, std::move(xs), std::move(ys), 0, colours[j - 1]).fillColor = colours[j - 1];
    }
}
