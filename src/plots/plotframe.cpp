/*
 * Carries a plot dialog from taking its data to every later redraw. The take routines fill columns
 * or arr, showplot checks the span of what they hold and calls the dialog's columnsplot, and the
 * option controls come back through replot, which draws from the same members without taking data
 * again. A graph must therefore not outlive its data, and restart drops both together.
 */
#include "plots/plotframe.h"

#include "table/selection.h"
#include "graph/graphcolors.h"
#include "platform/modal.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <algorithm>
#include <cmath>

void TplotForm::restart()
{
    // The graph has to go with the data: replot tests only grc, so a graph left behind would let
    // an option change plot from freed columns.
    freegraph();
    freecolumns(columns);
    freearray(arr);
}

bool TplotForm::takecolumns() { return getcolumns(columns); }

bool TplotForm::takedatacolumns()
{
    if (!takecolumns())
        return false;
    if (columns->numcolumns > 0)
        return true;
    platform::showError(QStringLiteral("No data selected"));
    // Group columns alone leave numcolumns at 0; what was taken is freed so that a refused
    // selection does not linger in columns.
    freecolumns(columns);
    return false;
}

bool TplotForm::takearray(bool acceptempty) { return getarray(arr, acceptempty); }

bool TplotForm::takecolumnsorgroups() { return getcolumnsorgroups(columns); }

void TplotForm::showplot()
{
    // A dialog normally fills only one of the two, and the other goes in as null. replot does not
    // repeat this check, since the data stay the same between runs.
    if (const QString refusal = spanrefusal(columns.get(), arr.get()); !refusal.isEmpty()) {
        platform::showError(refusal);
        return;
    }
    columnsplot();
    show();
}

void TplotForm::replot()
{
    // The option controls exist from the constructor on and can change before the first plot, when
    // there is no graph to redraw.
    if (grc)
        columnsplot();
}

TarrayCol TplotForm::seriescolors(int n) const
{
    TarrayCol colours;
    // Reads the scheme from grc, so a graph must exist before this or columnlegend is called.
    makepalette(colours, n, grc->discretecolorscheme);
    return colours;
}

TarrayCol TplotForm::columnlegend()
{
    const int K = columns->numcolumns;
    const TarrayCol colours = seriescolors(K);
    grc->legend = K > 1;
    grc->legendcolors.assign(K + 1, 0);
    if (grc->legend)
        for (int k = 1; k <= K; ++k) {
            grc->legendstringlist.append(columns->columnlist[k - 1].name);
            // Legend colours count from 1 with slot 0 unused, while the palette counts from 0.
            grc->legendcolors[k] = colours[k - 1];
        }
    return colours;
}

QCheckBox *TplotForm::addcheck(const char *name, const QString &caption, bool checked)
{
    auto *check = addoption(new QCheckBox(caption));
    check->setObjectName(QLatin1String(name));
    // Set before the connection is made, so the initial state triggers no re-plot; addcombo keeps
    // the same order.
    check->setChecked(checked);
    connect(check, &QCheckBox::toggled, this, [this] { replot(); });
    return check;
}

QComboBox *TplotForm::addcombo(const char *name, const QStringList &items, int index)
{
    auto *combo = addoption(new QComboBox);
    combo->setObjectName(QLatin1String(name));
    combo->addItems(items);
    combo->setCurrentIndex(index);
    connect(combo, &QComboBox::currentIndexChanged, this, [this] { replot(); });
    return combo;
}

QLabel *TplotForm::addlabel(const char *name, const QString &caption)
{
    auto *label = addoption(new QLabel(caption));
    label->setObjectName(QLatin1String(name));
    return label;
}

QLabel *TplotForm::addvaluelabel(const char *name, const QString &caption)
{
    // The caption label gets no object name and is not returned; the caller receives the value
    // label below it.
    addoption(new QLabel(caption));
    return addlabel(name, {});
}

TarrayD valuesbyrow(const Tcolumns &columns, const Tcolumn &column)
{
    TarrayD v(columns.numrows + 1, missingcode);
    v[0] = 0;
    // With the selection starting at row 3 and the column at row 5 the offset is 2: vec[1] lands
    // in v[3], and v[1] and v[2] stay missing. The loop also stops at numrows, so a longer column
    // cannot write past the end.
    const int offset = column.firstrow - columns.firstrow;
    for (int i = 1; i <= column.nall && offset + i <= columns.numrows; ++i)
        v[offset + i] = column.vec[i];
    return v;
}

QString negativecounts(const Tmyarray &a, const char *what)
{
    QStringList rows;
    for (int i = 1; i <= a.numrows; ++i)
        if (std::any_of(&a.arr[i][1], &a.arr[i][1] + a.numcolumns, [](double v) { return v < 0; }))
            rows << a.rownames.value(i - 1);
    return negativecountrows(rows, what);
}

QString negativecountrows(const QStringList &rows, const char *what)
{
    if (rows.isEmpty())
        return {};
    return QStringLiteral("Negative counts in %1 (%2): a %3 shows counts of 0 or more only")
        .arg(platform::counted(rows.size(), "row"), platform::someNames(rows), QLatin1String(what));
}

QString spanrefusal(const Tcolumns *columns, const Tmyarray *array)
{
    double lowest = INFINITY, highest = -INFINITY;
    const auto add = [&](double v) {
        if (!ismissing(v)) {
            lowest = std::min(lowest, v);
            highest = std::max(highest, v);
        }
    };
    if (columns)
        for (const Tcolumn &column : columns->columnlist)
            for (size_t i = 1; i < column.vec.size(); ++i)
                add(column.vec[i]);
    if (array)
        for (int i = 1; i <= array->numrows; ++i)
            for (int j = 1; j <= array->numcolumns; ++j)
                add(array->arr[i][j]);
    // -1e308 and 1e308 differ by more than a double holds, so the difference becomes infinite and
    // is refused. Without any value lowest is still +infinity and highest -infinity, also an
    // infinite difference; the first test lets that case pass, along with equal values.
    return lowest < highest && !std::isfinite(highest - lowest) ? QStringLiteral("Values too far apart to plot") : QString();
}
