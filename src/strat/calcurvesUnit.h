#pragma once
// The radiocarbon calibration curves the program carries: IntCal20 (Reimer
// et al. 2020) and Marine20 (Heaton et al. 2020), as published by the IntCal
// working group, compiled in as resources and read once at first use.

#include <QByteArray>
#include <vector>

// Rows of a curve in order of descending calendar age, numbered from 0.
struct CalCurve {
    std::vector<double> cal; // calendar age, cal BP
    std::vector<double> c14; // the curve's 14C age, 14C years BP
    std::vector<double> sig; // its 1-sigma, 14C years
    int last() const { return static_cast<int>(cal.size()) - 1; }
};

// The curve of a published text: the first three numbers of each line
// (separated by commas or blanks); lines starting with "#" and lines
// without three numbers are skipped.
CalCurve parsecurve(const QByteArray &text);

const CalCurve &intcal20();
const CalCurve &marine20();
