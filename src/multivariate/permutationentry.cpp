/*
 * Supplies the input side shared by the distance-based permutation tests: the controls, the checks
 * of the selected table and the plain input structs the tests run on. A refusal is a message, with
 * an empty string meaning accepted; takeselection shows it and keeps the table out. The input
 * builders check nothing themselves, so the table and permutation count should have passed their
 * checks first. They read a combo box and may ask the user, so they belong on the GUI thread.
 */
#include "multivariate/permutationentry.h"

#include "numlib/distmixed.h"
#include "platform/entries.h"
#include "platform/modal.h"
#include "univariate/pairwise.h"

#include "table/selection.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

// The first failing check gives the message: too few rows, then too few groups, then a row without
// a group. Rows of the table count from 1.
QString grouprefusal(const Tmyarray &a, int minrows, const QString &rowsmessage)
{
    if (a.numrows < minrows)
        return rowsmessage;
    if (a.numgroups1 < 2)
        return QStringLiteral("At least two groups required");
    for (int i = 1; i <= a.numrows; ++i)
        if (a.group1nums[i] == missinggroup)
            return QStringLiteral("Group column can not contain unknown values");
    return {};
}

bool readpermutations(const QLineEdit *edit, int &permutations)
{
    if (!platform::readinteger(edit, permutations))
        return false;
    // Both ends are allowed, 0 and 10000000. On refusal permutations already holds the rejected
    // number, so callers must heed the return value.
    if (permutations < 0 || permutations > 10000000) {
        platform::showError(QStringLiteral("Illegal value for permutation N"));
        return false;
    }
    return true;
}

// Unlike grouprefusal this sets no minimum of rows or groups, but goes on to look for missing data
// values.
QString unknownsrefusal(const Tmyarray &a)
{
    for (int i = 1; i <= a.numrows; ++i)
        if (a.group1nums[i] == missinggroup)
            return QStringLiteral("Group column can not contain unknown values");
    return missingvaluesrefusal(a);
}

DistanceData distancedata(const Tmyarray &arr, const QComboBox &corrCombo, QWidget *owner)
{
    DistanceData d;
    d.data = arr.arr;
    d.n = arr.numrows;
    d.ncols = arr.numcolumns;
    // The combo's position is looked up in the master list, so the combo must have been filled
    // from that same list, as distancetestoptions does.
    d.index = simindexat(simindexlist::master, corrCombo.currentIndex());
    d.mixed.datatypes = arr.datatypes;
    d.mixed.owner = owner;
    // Asked only for the mixed index, once the column types and owner are in place.
    if (d.index == simindex::mixed)
        askmixedchoices(d.mixed, d.ncols);
    return d;
}

GroupTestInput grouptestinput(const Tmyarray &arr, const QComboBox &corrCombo, QWidget *owner, int permutations)
{
    GroupTestInput in;
    in.d = distancedata(arr, corrCombo, owner);
    in.ng = arr.numgroups1;
    in.permutations = permutations;
    // Labels shift from 1-based to 0-based: row 1 goes to groups[0], which permdisp reads as
    // groups[row - 1].
    for (int i = 1; i <= arr.numrows; ++i)
        in.groups.push_back(arr.group1nums[i]);
    return in;
}

TwoFactorInput twofactorinput(const Tmyarray &arr, const QComboBox &corrCombo, QWidget *owner, int permutations)
{
    TwoFactorInput in;
    in.d = distancedata(arr, corrCombo, owner);
    in.nA = arr.numgroups1;
    in.nB = arr.numgroups2;
    in.permutations = permutations;
    // Both factors are appended in step, so a[i] and b[i] belong to the same row.
    for (int i = 1; i <= arr.numrows; ++i) {
        in.a.push_back(arr.group1nums[i]);
        in.b.push_back(arr.group2nums[i]);
    }
    return in;
}

// The widgets are made without a parent and handed to add in display order, so add has to give
// them one. The button is left unconnected for the caller.
DistanceTestOptions distancetestoptions(const std::function<void(QWidget *)> &add)
{
    auto label = [&add](const char *name, const QString &text) {
        auto *l = new QLabel(text);
        l->setObjectName(QLatin1String(name));
        add(l);
    };
    DistanceTestOptions o;
    label("Label19", QStringLiteral("Similarity index"));
    o.corrCombo = new QComboBox;
    o.corrCombo->setObjectName(QStringLiteral("corrCombo"));
    o.corrCombo->setMaxVisibleItems(24);
    fillsimindexcombo(*o.corrCombo, simindexlist::master);
    add(o.corrCombo);
    label("Label1", QStringLiteral("Permutation N:"));
    o.NEdit = new QLineEdit(QStringLiteral("9999"));
    o.NEdit->setObjectName(QStringLiteral("NEdit"));
    add(o.NEdit);
    o.recomputeButton = new QToolButton;
    o.recomputeButton->setObjectName(QStringLiteral("recomputeButton"));
    o.recomputeButton->setText(QStringLiteral("Recompute"));
    add(o.recomputeButton);
    return o;
}

bool takeselection(TmyarrayP &arr, const std::function<QString(const Tmyarray &)> &refusal)
{
    // Fetched into a local table, so that a failed or refused selection leaves the caller's arr as
    // it was.
    TmyarrayP taken;
    if (!getarray(taken, false))
        return false;
    const QString refused = refusal(*taken);
    if (!refused.isEmpty()) {
        platform::showError(refused);
        return false;
    }
    arr = std::move(taken);
    return true;
}

// Sets the caller's combo pointer through the reference, so signals can be connected only after
// this call.
QWidget *pairwisetab(const QStringList &items, QComboBox *&combo, platform::ResultGrid *&grid)
{
    combo = new QComboBox;
    combo->setObjectName(QStringLiteral("pairwiseCombo"));
    combo->addItems(items);
    QWidget *page = pairgridpage("pairGrid", combo, grid);
    page->setObjectName(QStringLiteral("TabItemPairwise"));
    return page;
}
