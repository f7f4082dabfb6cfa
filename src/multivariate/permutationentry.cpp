#include "multivariate/permutationentry.h"

#include "numlib/distmixed.h"
#include "platform/entries.h"
#include "platform/modal.h"

#include <QComboBox>

bool readpermutations(const QLineEdit *edit, int &permutations)
{
    if (!platform::readinteger(edit, permutations))
        return false;
    if (permutations < 0 || permutations > 10000000) {
        platform::showError(QStringLiteral("Illegal value for permutation N"));
        return false;
    }
    return true;
}

DistanceData distancedata(const Tmyarray &arr, const QComboBox &corrCombo, QWidget *owner)
{
    DistanceData d;
    d.data = arr.arr;
    d.n = arr.numrows;
    d.ncols = arr.numcolumns;
    d.index = simindexat(simindexlist::master, corrCombo.currentIndex());
    d.mixed.datatypes = arr.datatypes;
    d.mixed.owner = owner;
    if (d.index == simindex::mixed)
        askmixedchoices(d.mixed, d.ncols);
    return d;
}
