#pragma once
// What the modern analog and WA-PLS windows share: the observed against
// reconstructed plot of the modern samples with its option boxes, and the
// "Reconstructions" and "Cross validation" grids.

#include "numlib/records.h"

#include <QString>
#include <functional>
#include <utility>
#include <vector>

class QCheckBox;
class QLabel;
class QWidget;
class TgraphPanel;
namespace platform {
class ResultGrid;
}

// "Row labels", "95% ellipses" and "Convex hulls" on the panel, each
// calling replot when toggled.
struct Calibrationchecks {
    QCheckBox *labelsCheck = nullptr, *ellipseCheck = nullptr, *convexCheck = nullptr;
};
Calibrationchecks addcalibrationchecks(TgraphPanel *panel, QWidget *dialog, const std::function<void()> &replot);

// Rows of a caption and a value label (named) under the panel's options;
// the value labels in order.
std::vector<QLabel *> addfitlabels(TgraphPanel *panel, const std::vector<std::pair<QString, const char *>> &rows);

// The squared correlation of observed and reconstructed values 1..n, or the
// refusal "Zero variance on X" (observed) or "Zero variance on Y".
struct Calibrationfit {
    double r2 = NaN;
    QString error;
};
Calibrationfit calibrationfit(const TarrayD &observed, const TarrayD &reconstructed, int n);

// The plot of reconstructed against observed values of the modern rows
// 1..n of data, with the 1:1 line; the axis title of x is the first
// column's name.
void plotcalibration(TgraphPanel *panel, const std::function<void()> &replot, const TarrayD &observed,
                     const TarrayD &reconstructed, int n, const Tmyarray &data, const Calibrationchecks &checks);

// The resolution of every figure of the calibrated variable (observed,
// reconstructed, optima): the standard deviation of observed[1..nmod].
double calibrationspread(const TarrayD &observed, int nmod);

// "Sample" and the first column's name, then the downcore rows nmod + 1 ..
// nmod + npal with values[p] (4 digits, or the more that show a thousandth
// of the standard deviation of the observed values 1..nmod); no values, only
// the names, when values is empty.
void fillcalibrationrecon(platform::ResultGrid &g, const Tmyarray &data, const TarrayD &observed, int nmod, int npal,
                          const TarrayD &values);
// The modern rows: observed, reconstructed and the residual reconstructed
// minus observed (5 digits, the values as many more as their standard
// deviation asks; "NA" where there is no reconstruction).
void fillcalibrationcrossval(platform::ResultGrid &g, const Tmyarray &data, int nmod, const TarrayD &observed,
                             const TarrayD &reconstructed);
