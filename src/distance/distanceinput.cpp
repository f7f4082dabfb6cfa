/*
 * Gathers what a distance computation needs from the table and the widgets, and checks it, showing
 * an error for refused input. readdistanceinput copies the chosen columns, the index and any mixed
 * options into one structure, from which builddistancematrix later works without the table.
 */
#include "distance/distanceinput.h"

#include "numlib/distmixed.h"
#include "numlib/distranks.h"
#include "platform/modal.h"
#include "table/selection.h"

#include <QComboBox>
#include <QLineEdit>

#include <cmath>

bool takedistancerows(std::shared_ptr<const Tmyarray> &arr, int mincols, const QString &refusal)
{
    TmyarrayP taken;
    if (!getarray(taken, false))
        return false;
    if (taken->numrows < 2 || taken->numcolumns < mincols) {
        platform::showError(refusal);
        return false;
    }
    // The selection is held in a local until it passes both checks, so a refusal leaves the
    // caller's earlier data in place.
    arr = std::move(taken);
    return true;
}

Distanceinput readdistanceinput(const Tmyarray &arr, int first, int last, const QComboBox &corrCombo, QWidget *owner,
                                simindexlist list)
{
    Distanceinput in;
    in.n = arr.numrows;
    in.m = last - first + 1;
    in.data = TarrayDD(in.n + 1, in.m + 1);
    for (int i = 1; i <= in.n; ++i)
        for (int j = 1; j <= in.m; ++j)
            in.data[i][j] = arr.arr[i][first + j - 1];
    // The combo must have been filled with the same list, as only its position is read.
    in.index = simindexat(list, corrCombo.currentIndex());
    // Data types count from 0 and columns from 1: for columns 3 to 5 this takes three entries
    // starting at entry 2. They must be set before the options are asked.
    in.mixed.datatypes = arr.datatypes.mid(first - 1, in.m);
    in.mixed.owner = owner;
    if (in.index == simindex::mixed)
        askmixedchoices(in.mixed, in.m);
    return in;
}

bool builddistancematrix(Distanceinput &in, TarrayDD &dist)
{
    int err = 0;
    distancematrix(in.index, distancesource(in.index, in.data, in.n, in.m), dist, in.n, in.m, err, false, &in.mixed);
    return err == 0;
}

bool readdecimal(const QLineEdit *edit, double &v)
{
    const QString text = edit->text();
    bool ok = false;
    v = QString(text).replace(QLatin1Char(','), QLatin1Char('.')).trimmed().toDouble(&ok);
    if (ok && std::isfinite(v))
        return true;
    platform::showError(QStringLiteral("'%1' is not a valid floating point value").arg(text));
    return false;
}

QComboBox *distanceindexcombo(simindexlist list)
{
    auto *combo = new QComboBox;
    combo->setObjectName(QStringLiteral("corrCombo"));
    combo->setMaxVisibleItems(24);
    fillsimindexcombo(*combo, list);
    return combo;
}
