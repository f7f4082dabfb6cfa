#pragma once
// What the tests of the landmark dialogs share: the tables of the 3D
// regression and allometric component dialogs (their unit and end-to-end
// tests check them against R), and the texts of a result grid or a list.

#include "platform/resultgrid.h"

#include <QComboBox>
#include <QStringList>
#include <initializer_list>

namespace landmarkdialogtest {

using Table = std::initializer_list<std::initializer_list<const char *>>;

// x, then two 3D landmarks, of nine specimens.
inline const Table regression3d = {{"11.2", "0.178", "0.060", "1.113", "0.921", "-0.035", "0.346"},
                                   {"16.9", "0.188", "0.052", "1.057", "0.957", "0.035", "0.298"},
                                   {"11.7", "0.151", "0.018", "1.079", "0.960", "0.002", "0.331"},
                                   {"10.4", "0.147", "0.100", "1.073", "0.965", "0.045", "0.377"},
                                   {"16.1", "0.146", "0.059", "1.047", "0.952", "0.047", "0.345"},
                                   {"12.7", "0.160", "0.103", "1.092", "0.960", "0.071", "0.368"},
                                   {"10.7", "0.087", "0.061", "1.059", "0.926", "-0.050", "0.354"},
                                   {"15.2", "0.134", "0.017", "1.116", "0.973", "0.044", "0.352"},
                                   {"17.9", "0.110", "0.005", "1.125", "0.981", "0.014", "0.317"}};

// Size, then three 3D landmarks, of twelve specimens.
inline const Table allometry3d = {
    {"5.96", "0.028", "-0.052", "0.013", "0.988", "0.023", "0.017", "-0.012", "1.008", "-0.051"},
    {"2.91", "0.035", "-0.053", "0.022", "1.017", "0.028", "0.021", "-0.012", "1.020", "-0.026"},
    {"3.02", "-0.021", "-0.012", "-0.031", "0.993", "0.018", "0.038", "0.022", "1.037", "-0.054"},
    {"5.07", "-0.018", "-0.028", "-0.001", "0.992", "0.014", "0.000", "-0.046", "0.974", "-0.001"},
    {"4.48", "0.030", "-0.013", "0.018", "0.965", "0.013", "-0.002", "-0.014", "0.997", "-0.045"},
    {"3.02", "0.010", "-0.042", "0.004", "1.016", "0.016", "0.010", "-0.010", "1.010", "-0.001"},
    {"2.49", "0.006", "-0.007", "0.042", "1.026", "0.033", "0.026", "-0.010", "1.041", "-0.028"},
    {"4.32", "0.006", "-0.045", "0.023", "1.003", "0.014", "-0.009", "0.013", "0.994", "-0.037"},
    {"2.40", "-0.003", "0.010", "0.023", "0.966", "0.049", "-0.023", "-0.001", "0.984", "-0.013"},
    {"4.50", "0.024", "-0.065", "0.006", "0.986", "0.077", "-0.014", "-0.005", "0.997", "-0.024"},
    {"2.93", "0.020", "-0.014", "-0.016", "0.966", "0.048", "-0.013", "0.026", "1.002", "-0.057"},
    {"3.00", "0.024", "-0.012", "0.035", "0.987", "0.053", "-0.019", "0.014", "1.010", "-0.009"}};

// The cells of g row by row.
inline QStringList griditems(const platform::ResultGrid &g)
{
    QStringList cells;
    for (int r = 0; r < g.rowCount(); ++r)
        for (int c = 0; c < g.colCount(); ++c)
            cells << g.cell(c, r);
    return cells;
}

inline QStringList comboitems(const QComboBox *c)
{
    QStringList items;
    for (int i = 0; i < c->count(); ++i)
        items << c->itemText(i);
    return items;
}

} // namespace landmarkdialogtest
