/*
 * Drives both two-way ANOSIM dialogs with one class, whose Variant holds what differs: texts,
 * least number of levels, the one-row rule and the test function. refusal decides whether a
 * selection suits the variant. compute gathers the input on the GUI thread, starts the test as a
 * task and writes the result as markup when a complete one comes back.
 */
#include "multivariate/twowayanosimUnit.h"

#include "multivariate/permutationentry.h"
#include "platform/modal.h"
#include "platform/numberformat.h"
#include "platform/resultview.h"

#include <QComboBox>

#include <set>
#include <utility>

namespace twowayanosimform {

QString factorlines(const TwowayFactor &f)
{
    auto num = [](double v) { return numfmt::gen(v, 5, 2); };
    return QStringLiteral("<b><i>R</i>:</b><ind x=\"150\">") + num(f.R) +
           QStringLiteral("<br><b><i>p</i> (same):</b><ind x=\"150\">") + num(f.p);
}

QString factorheading(const QString &name) { return QStringLiteral("<b>Factor ") + name + QStringLiteral("</b><br>"); }

// The levels of the other factor left out of a factor's R, named.
QString leftoutnote(const TwowayFactor &f, const QString &tested, const QString &other, const QStringList &levels)
{
    // Also the way out for the test without replication, which leaves no level out.
    if (f.leftout.empty())
        return {};
    QStringList names;
    for (int level : f.leftout)
        names << levels.value(level - 1);
    // One call with all four texts fills the places in a single pass, so a "%1" inside a group
    // name is not replaced in turn.
    return QStringLiteral("<br><i>Left out of R: %1 of %2 (%3), where every row is at another level of %4</i>")
        .arg(platform::counted(names.size(), "level"), other, platform::someNames(names), tested);
}

} // namespace twowayanosimform

using namespace twowayanosimform;

TtwowayanosimForm::TtwowayanosimForm(QWidget *owner)
    : TtwowayanosimForm(owner, {"twowayanosimForm", "Two-way ANOSIM", "two-way-anosim.html", "Two-way ANOSIM", 2,
                                "At least 2 levels required for each factor", false, "<br>", twowayanosim})
{
}

// Three levels are the least here: a block of 2 rows has a single distance, q = 1, and blockrho
// would divide by q * (q * q - 1) = 0. With 3 rows q = 3 and the divisor is 24.
TtwowayanosimNorepForm::TtwowayanosimNorepForm(QWidget *owner)
    : TtwowayanosimForm(owner, {"twowayanosimNorepForm", "Two-way ANOSIM without replication",
                                "two-way-anosim-without-replication.html", "Two-way ANOSIM without replicates", 3,
                                "At least 3 levels required for each factor", true, "<br><br>", twowayanosimnorep})
{
}

TtwowayanosimForm::TtwowayanosimForm(QWidget *owner, const Variant &variant)
    : TdistancetestForm(owner, QString::fromLatin1(variant.helppage), 160), variant_(variant)
{
    setObjectName(QLatin1String(variant.name));
    setWindowTitle(QLatin1String(variant.caption));
    optionsview();
    finishcontrols();
    resize(541, 300);
}

QString TtwowayanosimForm::refusal(const Tmyarray &a) const
{
    if (a.numrows < 2)
        return QStringLiteral("At least two rows required");
    if (a.numgroups != 2)
        return QStringLiteral("Two group columns required");
    if (a.numgroups1 < variant_.minlevels || a.numgroups2 < variant_.minlevels)
        return QLatin1String(variant_.levelsmessage);
    // Missing group numbers must be gone before the combinations are counted below, where they
    // would pass for a level.
    for (int i = 1; i <= a.numrows; ++i)
        if (a.group1nums[i] == missinggroup || a.group2nums[i] == missinggroup)
            return QStringLiteral("Group column can not contain unknown values");
    if (variant_.onerowpercombination) {
        std::set<std::pair<int, int>> seen;
        for (int i = 1; i <= a.numrows; ++i)
            seen.insert({a.group1nums[i], a.group2nums[i]});
        // Both conditions are needed. With 3 and 4 levels there must be 12 rows, but 12 rows with
        // one combination repeated still leave another empty; seen then holds fewer than 12 pairs.
        if (a.numgroups1 * a.numgroups2 != a.numrows || int(seen.size()) != a.numrows)
            return QStringLiteral("There must be one row for each group combination");
    }
    return {};
}

void TtwowayanosimForm::compute()
{
    int P = 0;
    // Nothing is started when beginrun declines.
    if (!beginrun(P))
        return;
    // "Mixed" asked once for every level and block
    const TwowayAnosimInput in = twofactorinput(*arr, *corrCombo, this, P);
    const QString header = QStringLiteral("<b>") + QLatin1String(variant_.title) +
                           QStringLiteral("</b><br><br><b>Permutation <i>N</i>:</b><ind x=\"150\">") +
                           QString::number(P) + QStringLiteral("<br><br>");
    // Names and levels are copied now and captured by value, so the text matches this run's input
    // even if arr has changed by the time it ends.
    const QString nameA = arr->group1name, nameB = arr->group2name;
    const QStringList levelsA = arr->group1names, levelsB = arr->group2names;
    // The task gets its own copies of the input and the function pointer and does not touch the
    // form; only the second function does.
    task.start([in, test = variant_.test] { return test(in); },
               [this, header, nameA, nameB, levelsA, levelsB](const TwowayAnosim &r) {
                   // An early end has already given its messages, so no partial R or p is shown.
                   if (!r.complete)
                       return endwithoutresult();
                   hasresult = true;
                   // Levels left out for one factor belong to the other, so A is paired with
                   // levelsB and B with levelsA.
                   TMSFMXHTMLText1->setmarkup(header + factorheading(nameA) + factorlines(r.A) +
                                              leftoutnote(r.A, nameA, nameB, levelsB) + QStringLiteral("<br><br>") +
                                              factorheading(nameB) + factorlines(r.B) +
                                              leftoutnote(r.B, nameB, nameA, levelsA) + QLatin1String(variant_.trailer));
               });
}
