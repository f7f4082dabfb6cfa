#pragma once
// The entries every distance-based permutation dialog reads on the GUI
// thread before its task starts.

#include "multivariate/distancetests.h"
#include "numlib/records.h"

class QComboBox;
class QLineEdit;
class QWidget;

// "Permutation N:" as a whole number from 0 to 10,000,000; false after its
// message ("Illegal value for permutation N" outside that range).
bool readpermutations(const QLineEdit *edit, int &permutations);

// The selection's data with the index of corrCombo; for "Mixed" the choices
// are asked here, once for the whole run.
DistanceData distancedata(const Tmyarray &arr, const QComboBox &corrCombo, QWidget *owner);
