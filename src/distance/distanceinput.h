#pragma once
// What the distance-based ordinations read on the GUI thread before their
// background task starts: the data of the rows, the chosen index of the
// "Similarity index" list, and for "Mixed" the choices of its options window,
// asked there once per computation so that the task builds without asking.

#include "numlib/arrays.h"
#include "numlib/distances.h"
#include "numlib/records.h"

#include <QString>
#include <memory>

class QComboBox;
class QLineEdit;
class QWidget;

struct Distanceinput {
    TarrayDD data; // rows 1..n, columns 1..m
    int n = 0, m = 0;
    simindex index = simindex::euclidean;
    Tmixeddistrequest mixed;
};

// The selection for a new computation into arr: false, arr unchanged, when
// getarray refuses it or it has fewer than 2 rows or fewer than mincols
// columns (refusal shown).
bool takedistancerows(std::shared_ptr<const Tmyarray> &arr, int mincols, const QString &refusal);

// The rows of arr over its columns first..last (1-based) with the index at
// the combo's position of the list; "Mixed" asks its options here.
Distanceinput readdistanceinput(const Tmyarray &arr, int first, int last, const QComboBox &corrCombo, QWidget *owner,
                                simindexlist list = simindexlist::master);

// The distance matrix of the input into dist, formed from distancesource
// (columns as recorded for distances free of the origin); false when the
// builder failed (it has reported why).
bool builddistancematrix(Distanceinput &in, TarrayDD &dist);

// A decimal number typed with "." or "," as its separator, showing
// "'x' is not a valid floating point value" when refused.
bool readdecimal(const QLineEdit *edit, double &v);

// The "Similarity index" combo (corrCombo) with a list.
QComboBox *distanceindexcombo(simindexlist list = simindexlist::master);
