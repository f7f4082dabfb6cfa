#pragma once
// Small tables of taxa by levels for the unitary associations tests, and a
// run that collects its messages.

#include "strat/unitaryrun.h"

#include <QStringList>
#include <gtest/gtest.h>
#include <initializer_list>
#include <memory>
#include <vector>

namespace unitarytest {

// Rows "section label v1 v2 ...", a value "?" being a missing cell; the
// taxa are named t1, t2, ... unless names are given.
inline std::unique_ptr<Tmyarray> tableOf(const std::vector<const char *> &rows, QStringList names = {})
{
    auto a = std::make_unique<Tmyarray>();
    std::vector<QStringList> cells;
    for (const char *row : rows)
        cells.push_back(QString::fromLatin1(row).split(u' ', Qt::SkipEmptyParts));
    a->numrows = static_cast<int>(cells.size());
    a->numcolumns = static_cast<int>(cells.front().size()) - 2;
    if (names.isEmpty())
        for (int t = 1; t <= a->numcolumns; ++t)
            names << QStringLiteral("t%1").arg(t);
    a->colnames = names;
    a->arr = TarrayDD(a->numrows + 1, a->numcolumns + 1, 0);
    a->group1nums.assign(a->numrows + 1, 0);
    a->numgroups = 1;
    for (int r = 1; r <= a->numrows; ++r) {
        const QStringList &row = cells[r - 1];
        if (row[0] == QLatin1String("?")) {
            a->group1nums[r] = missinggroup;
        } else {
            if (!a->group1names.contains(row[0]))
                a->group1names << row[0];
            a->group1nums[r] = static_cast<int>(a->group1names.indexOf(row[0])) + 1;
        }
        a->rownames << row[1];
        for (int t = 1; t <= a->numcolumns; ++t)
            a->arr[r][t] = row[t + 1] == QLatin1String("?") ? missingcode : row[t + 1].toDouble();
    }
    a->numgroups1 = static_cast<int>(a->group1names.size());
    return a;
}

inline std::unique_ptr<Tmyarray> table(std::initializer_list<const char *> rows, QStringList names = {})
{
    return tableOf(std::vector<const char *>(rows), std::move(names));
}

// A run on a table with every section selected, collecting its messages.
struct UaRun {
    explicit UaRun(std::unique_ptr<Tmyarray> data) : arr(std::move(data))
    {
        in.arr = arr.get();
        in.selected.assign(arr->numgroups1, true);
    }
    UnitaryRunEnd go() { return run.runToCliques(in); }
    UnitaryRunEnd goToEnd() { return run.run(in); }
    // The levels after range-through filling, with their horizons.
    void throughHorizons()
    {
        run.setuplevels(*arr, in.selected);
        run.setupmarkers(in.markerRows);
        run.makemarkerlinklist();
        ASSERT_TRUE(run.orderLevels());
        run.rangeThroughFilling();
        run.local_maximal_horizons();
        run.residual_maximal_horizons();
    }

    const QStringList &messages() const { return *log; }

    std::unique_ptr<Tmyarray> arr;
    UnitaryInput in;
    std::shared_ptr<QStringList> log = std::make_shared<QStringList>();
    UnitaryRun run{UnitaryHooks{[log = log](const QString &m) { *log << m; }, {}, {}, {}, {}}};
};

inline QList<int> elements(const setofbyte16 &s)
{
    QList<int> v;
    for (int x = 0; x < 4096; ++x)
        if (inset16(x, s))
            v << x;
    return v;
}

inline QStringList labels(const std::vector<levelT> &list)
{
    QStringList l;
    for (const levelT &level : list)
        l << level.levelabel;
    return l;
}

} // namespace unitarytest
