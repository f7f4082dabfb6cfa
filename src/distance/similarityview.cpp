#include "distance/similarityview.h"

#include "platform/backgroundtask.h"

#include <cmath>

bool viewedassimilarity(simindex index) { return simindexissimilarity(index) && index != simindex::usersimilarity; }

namespace simview {

bool anyunsettled(const TarrayDD &m, int n)
{
    for (int i = 1; i <= n; ++i)
        for (int j = 1; j <= n; ++j)
            if (std::isnan(m[i][j]))
                return true;
    return false;
}

} // namespace simview

Similarityview similarityview(Distanceinput in)
{
    using simview::anyunsettled;
    Similarityview v;
    int err = 0;
    if (viewedassimilarity(in.index))
        similaritymatrix(in.index, in.data, v.matrix, in.n, in.m, err, false, &in.mixed);
    else
        distancematrix(in.index, in.data, v.matrix, in.n, in.m, err, false, &in.mixed);
    // A cancelled build is dropped unread.
    if (platform::BackgroundTask::cancelled())
        return v;
    // A geographical pair that does not settle is NaN and the other pairs
    // stand; the refusals before any pair leave no NaN.
    v.failed = err > 0 && !(in.index == simindex::geographic && anyunsettled(v.matrix, in.n));
    return v;
}
