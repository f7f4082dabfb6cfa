/*
 * Turns a table with two Group columns into a two-way PERMANOVA run and its result into marked-up
 * text. compute reads the inputs, hands copies of them to the background task and, when that ends,
 * either reports why there is no result or sets the text. refusal holds the conditions the table
 * must meet for the partition of sums of squares to have a positive residual df. The text is built
 * row by row, and the fields of a row are told apart by position alone.
 */
#include "multivariate/twowaypermanovaUnit.h"

#include "multivariate/permanova.h"
#include "multivariate/permutationentry.h"
#include "platform/modal.h"
#include "platform/numberformat.h"
#include "platform/resultview.h"

namespace twowaypermanovaform {

// One row of the table: the source in bold, then the fields at their tab
// stops, each number with its own count of significant digits (as the
// table has always been written: pB with 6, pA and the interaction's p
// with 5; SST with 5, the other sums of squares with 6).
struct TwowayField {
    double value;
    int digits; // 0: a whole number (df)
};

// The position of a field decides both its tab stop and its formatting, so a row may leave out
// fields only at its end, and it can have no more than the five that stops holds.
QString twowaypermanovarow(const QString &source, std::initializer_list<TwowayField> fields)
{
    // The same positions are written out in the heading of twowaypermanovatext; a column moved
    // here has to be moved there too.
    static const char *const stops[] = {"100", "180", "220", "300", "380"};
    QString s = QStringLiteral("<b>") + source + QStringLiteral("</b>");
    int k = 0;
    for (const TwowayField &f : fields) {
        // the fourth field is F, which may be infinite
        const QString text = f.digits == 0 ? QString::number(int(f.value))
                             : k == 3      ? ftext(f.value, f.digits)
                                           : numfmt::gen(f.value, f.digits, 2);
        // k steps only after the text is chosen, so the test for F above sees the field's index
        // from 0: F is index 3 and lands at stop 300.
        s += QStringLiteral("<ind x=\"%1\">").arg(QLatin1String(stops[k++])) + text;
    }
    return s + QStringLiteral("<br>");
}

QString twowaypermanovatext(const TwowayPermanova &r, const QString &nameA, const QString &nameB)
{
    QString s = QStringLiteral("<b>Two-way PERMANOVA</b><br><br><b>Permutation <i>N</i>:</b><ind x=\"100\">") +
                QString::number(r.permutations) + QStringLiteral("<br><br>");
    if (!r.balanced)
        s += QStringLiteral("Unbalanced design: sequential sums of squares<br><br>");
    s += QStringLiteral("<b>Source<ind x=\"100\">Sum of sqrs<ind x=\"180\">df<ind x=\"220\">Mean square<ind "
                        "x=\"300\"><i>F</i><ind x=\"380\"><i>p</i></b><br>");
    s += twowaypermanovarow(nameA, {{r.A.ss, 6}, {double(r.A.df), 0}, {r.A.ms, 5}, {r.A.F, 5}, {r.A.p, 5}});
    s += twowaypermanovarow(nameB, {{r.B.ss, 6}, {double(r.B.df), 0}, {r.B.ms, 5}, {r.B.F, 5}, {r.B.p, 6}});
    const PermanovaTerm &i = r.interaction;
    s += twowaypermanovarow(QStringLiteral("Interaction"), {{i.ss, 6}, {double(i.df), 0}, {i.ms, 5}, {i.F, 5}, {i.p, 5}});
    // Three fields only: F is measured against this row's own mean square, so the residual has
    // neither F nor p.
    s += twowaypermanovarow(QStringLiteral("Residual"), {{r.residual.ss, 6}, {double(r.residual.df), 0}, {r.residual.ms, 5}});
    s += twowaypermanovarow(QStringLiteral("Total"), {{r.sst, 5}, {double(r.dft), 0}});
    return s;
}

} // namespace twowaypermanovaform

using namespace twowaypermanovaform;

TtwowaypermanovaForm::TtwowaypermanovaForm(QWidget *owner)
    : TdistancetestForm(owner, QStringLiteral("permanova-twoway.html"), 157)
{
    setObjectName(QStringLiteral("twowaypermanovaForm"));
    setWindowTitle(QStringLiteral("Two-way PERMANOVA"));
    optionsview();
    finishcontrols();
    resize(640, 277);
}

QString TtwowaypermanovaForm::refusal(const Tmyarray &a) const
{
    if (a.numrows < 2)
        return QStringLiteral("At least two rows required");
    if (a.numgroups != 2)
        return QStringLiteral("Two group columns required");
    if (a.numgroups1 < 2 || a.numgroups2 < 2)
        return QStringLiteral("At least two levels required for each factor");
    for (int i = 1; i <= a.numrows; ++i)
        if (a.group1nums[i] == missinggroup || a.group2nums[i] == missinggroup)
            return QStringLiteral("Group column can not contain unknown values");
    // With more rows than combinations the residual df is positive, also when some combinations
    // are empty. Two levels by three make 6 combinations: 6 rows are refused and 7 are accepted,
    // leaving a residual df of at least 1.
    if (a.numgroups1 * a.numgroups2 >= a.numrows)
        return QStringLiteral("No replication, not supported");
    return {};
}

void TtwowaypermanovaForm::compute()
{
    int P = 0;
    if (!beginrun(P))
        return;
    const TwowayPermanovaInput in = twofactorinput(*arr, *corrCombo, this, P);
    // Copied before the task starts, so the table is labelled with the factors that were tested
    // whatever arr holds when the result arrives.
    const QString nameA = arr->group1name, nameB = arr->group2name;
    task.start([in] { return twowaypermanova(in); },
               [this, nameA, nameB](const TwowayPermanova &r) {
                   // A failed distance computation and a zero total both come back with complete
                   // still false, so after their message they also end below without a result. A
                   // cancelled run takes that exit with no message here.
                   if (r.distancefailed)
                       platform::showError(QStringLiteral("Error in distance computation"));
                   if (r.zerototal)
                       platform::showError(QStringLiteral("Zero total sum of squares: every distance between the "
                                                          "rows is 0 within the rounding the values carry"));
                   if (!r.complete)
                       return endwithoutresult();
                   hasresult = true;
                   TMSFMXHTMLText1->setmarkup(twowaypermanovatext(r, nameA, nameB));
               });
}
