#pragma once
// Forty points with x and y rounded to 0.1 in [0, 100] (numpy's
// default_rng(57).uniform), the fixture of the point-pattern tests.
#include "numlib/arrays.h"

namespace fortypoints {

inline const TarrayD X40 = {0,    68.4, 84.1, 39.4, 42.9, 29.1, 18.8, 94.9, 55.0, 7.1,  55.4, 34.6, 95.9, 52.7,
                            23.7, 85.8, 7.0,  97.7, 19.8, 61.9, 93.7, 33.7, 69.8, 67.2, 62.1, 30.1, 60.9, 59.5,
                            89.3, 60.4, 19.7, 42.5, 45.6, 6.9,  73.5, 81.6, 85.4, 8.5,  65.2, 15.0, 4.5};
inline const TarrayD Y40 = {0,    46.8, 34.0, 15.6, 72.6, 33.7, 48.3, 96.1, 64.5, 25.1, 49.3, 79.7, 58.9, 68.3,
                            90.0, 75.1, 77.1, 49.4, 65.9, 20.7, 58.8, 15.0, 2.1,  16.4, 15.5, 64.5, 76.3, 20.4,
                            25.8, 26.3, 68.6, 16.7, 73.5, 84.4, 25.7, 77.5, 84.1, 75.2, 69.4, 23.4, 79.2};

} // namespace fortypoints
