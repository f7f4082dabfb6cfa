#pragma once
// What the distance-based ordinations read on the GUI thread before their
// background task starts: the data of the rows, the chosen index of the
// "Similarity index" list, and for "Mixed" the choices of its options window,
// asked there once per computation so that the task builds without asking.

#include "numlib/arrays.h"
#include "numlib/distances.h"
#include "numlib/records.h"

class QComboBox;
class QWidget;

struct Distanceinput {
    TarrayDD data; // rows 1..n, columns 1..m
    int n = 0, m = 0;
    simindex index = simindex::euclidean;
    Tmixeddistrequest mixed;
};

// The rows of arr over its columns first..last (1-based) with the index at
// the combo's position of the list; "Mixed" asks its options here.
Distanceinput readdistanceinput(const Tmyarray &arr, int first, int last, const QComboBox &corrCombo, QWidget *owner,
                                simindexlist list = simindexlist::master);

// The distance matrix of the input into dist; false when the builder failed
// (it has reported why).
bool builddistancematrix(Distanceinput &in, TarrayDD &dist);

// The "Similarity index" combo (corrCombo) with a list.
QComboBox *distanceindexcombo(simindexlist list = simindexlist::master);
