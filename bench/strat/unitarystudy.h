#pragma once
// A large study for the unitary associations benchmarks.

#include "numlib/records.h"
#include "strat/unitaryconstraints.h"
#include "strat/unitaryrun.h"

#include <QString>
#include <algorithm>
#include <memory>
#include <random>
#include <vector>

namespace unitarystudy {

// Sections sample random times of one history in which every taxon lives
// over an interval; a taxon is missed in a sample now and then. Marker bed b
// lies at time 100 b / (beds + 1), named in every section by the sample
// just below it. A share `strays` of the other samples holds a taxon out of
// its range (reworked or misidentified), which makes contradictions.
struct Study {
    std::unique_ptr<Tmyarray> arr = std::make_unique<Tmyarray>();
    ConstraintRows markers;
    int sections = 0;

    // A run over every section, with the marker beds.
    UnitaryInput input() const
    {
        UnitaryInput in;
        in.arr = arr.get();
        in.selected.assign(size_t(sections), true);
        in.markerRows = markers;
        return in;
    }
};

inline Study study(int taxa, int sections, int levelsPerSection, int beds, double strays = 0)
{
    std::mt19937 random(2026);
    std::uniform_real_distribution<double> uniform(0, 1);
    std::vector<double> first(taxa + 1), last(taxa + 1);
    for (int t = 1; t <= taxa; ++t) {
        first[t] = uniform(random) * 100;
        last[t] = first[t] + 3 + uniform(random) * 15;
    }
    Study s;
    s.sections = sections;
    Tmyarray &a = *s.arr;
    a.numrows = sections * levelsPerSection;
    a.numcolumns = taxa;
    a.numgroups = 1;
    a.numgroups1 = sections;
    a.arr = TarrayDD(a.numrows + 1, taxa + 1, 0);
    a.group1nums.assign(a.numrows + 1, 0);
    for (int t = 1; t <= taxa; ++t)
        a.colnames << QStringLiteral("taxon %1").arg(t);
    int r = 1;
    for (int k = 1; k <= sections; ++k) {
        a.group1names << QStringLiteral("section %1").arg(k);
        std::vector<double> times(levelsPerSection);
        for (double &time : times)
            time = uniform(random) * 120;
        std::sort(times.rbegin(), times.rend()); // the youngest at the top
        for (int b = 1; b <= beds; ++b) {
            const double bed = 100.0 * b / (beds + 1);
            const auto below = std::find_if(times.begin(), times.end(), [&](double t) { return t < bed; });
            if (below != times.begin() && below != times.end())
                s.markers.push_back({QStringLiteral("s%1l%2").arg(k).arg(below - times.begin() + 1), QString(),
                                     QStringLiteral("bed %1").arg(b)});
        }
        for (int l = 1; l <= levelsPerSection; ++l, ++r) {
            a.group1nums[r] = k;
            a.rownames << QStringLiteral("s%1l%2").arg(k).arg(l);
            for (int t = 1; t <= taxa; ++t)
                a.arr[r][t] = (times[l - 1] >= first[t] && times[l - 1] <= last[t] && uniform(random) < 0.8) ||
                              (strays > 0 && uniform(random) < strays);
        }
    }
    return s;
}

} // namespace unitarystudy
