#pragma once
// The colours of the model plots: fitted lines and curves in red, row
// labels and confidence bands in blue.

#include "platform/colors.h"

namespace modelcolors {
constexpr TAlphaColor Fit = 0xFFFF0000u;
constexpr TAlphaColor Labels = 0xFF0000FFu;
constexpr TAlphaColor Band = 0xFF0000FFu;
} // namespace modelcolors
