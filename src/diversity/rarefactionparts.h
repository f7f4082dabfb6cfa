#pragma once
// What the two rarefaction windows share: the "Numbers" page, a choice of
// the error column ("One-sigma", "Two-sigma", "None") above the result grid.

#include "platform/colors.h"

#include <QString>

class QComboBox;
class QWidget;

namespace platform {
class ResultGrid;
}

// A single curve is drawn red, its limits blue.
constexpr TAlphaColor CurveRed = 0xFFFF0000u;

// The page holding gridCombo above grid (TMSFMXGrid1).
QWidget *rarefactionnumberspage(QComboBox *&gridCombo, platform::ResultGrid *&grid);
// The header of the error column for the choice of gridCombo.
QString stderrheader(const QComboBox &gridCombo);
// The error shown: one or two standard errors.
double shownerror(const QComboBox &gridCombo, double se);
