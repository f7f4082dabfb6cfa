/*
 * Turns table rows into Hangle coefficients in two stages. takehanglerows checks and packs the
 * rows, and only an empty message clears them for hanglecompute. That takes each row from tangent
 * angle to spectrum, then lets a matching option shift the finished sets against one another, with
 * one log passed through every step.
 */
#include "outlines/hanglecompute.h"

#include "outlines/outlinerows.h"

namespace hanglecomputing {

// The harmonic whose coefficient fixes the starting point, 0 for none.
int normalisingharmonic(Hanglestart start)
{
    switch (start) {
    case Hanglestart::Second: return 1;
    case Hanglestart::Third: return 2;
    case Hanglestart::Fourth: return 3;
    case Hanglestart::Matchtree: return 5;
    default: return 0;
    }
}

} // namespace hanglecomputing

QString takehanglerows(const Tmyarray &a, Hanglerows &rows)
{
    if (a.numcolumns < 8)
        return QStringLiteral("At least 8 columns required (four x/y pairs)");
    // Cleared only after the column check; a refusal further down leaves the rows accepted so far,
    // so use them only when the message is empty.
    rows = {};
    for (int i = 1; i <= a.numrows; ++i) {
        const QString name = a.rownames.value(i - 1);
        std::vector<double> values = presentrowvalues(a, i);
        if (values.size() < 8)
            return QStringLiteral("At least 8 columns required (four x/y pairs), row ") + name;
        if (values.size() % 2 != 0)
            return QStringLiteral("Even number of columns required (x/y pairs), row ") + name;
        // An even count can hide two half points: with 10 columns, lacking y of point 2 and x of
        // point 4 leaves 8 values, and points 2 and 4 are named here.
        if (const std::vector<int> broken = incompletepoints(a, i); !broken.empty()) {
            QStringList numbers;
            for (int p : broken)
                numbers.append(QString::number(p));
            return (broken.size() == 1 ? QStringLiteral("Missing x or y value of point ")
                                       : QStringLiteral("Missing x or y values of points ")) +
                   numbers.join(QStringLiteral(", ")) + QStringLiteral(", row ") + name;
        }
        if (distinctoutlinepoints(values).count() < 3)
            return QStringLiteral("At least 3 distinct points required, row ") + name;
        rows.values.push_back(std::move(values));
        rows.names.append(name);
    }
    return {};
}

Hangleresult hanglecompute(const Hanglerows &rows, Hanglestart start, int smoothing,
                           const std::function<bool()> &cancelled)
{
    Hangleresult r;
    const int harmonic = hanglecomputing::normalisingharmonic(start);
    for (size_t i = 0; i < rows.values.size(); ++i) {
        if (cancelled && cancelled())
            return r;
        const std::vector<double> angle = tangentangle(rows.values[i], rows.names.value(int(i)), smoothing, r.log);
        r.coeffs.push_back(hanglespectrum(angle, harmonic, r.log));
    }
    // Matching needs every row's coefficients, so it follows the loop; a cancel during it still
    // returns a full-length set, only unmatched.
    if (start == Hanglestart::Matchincremental)
        matchincremental(r.coeffs, r.log, cancelled);
    else if (start == Hanglestart::Matchtree)
        matchtree(r.coeffs, r.log, cancelled);
    return r;
}
