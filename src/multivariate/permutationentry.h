#pragma once
// The entries every distance-based permutation dialog reads on the GUI
// thread before its task starts.

#include "multivariate/distancetests.h"
#include "numlib/records.h"

#include <QString>

#include <functional>

class QComboBox;
class QLineEdit;
class QToolButton;
class QWidget;

// The option controls of the tests: "Similarity index" over corrCombo,
// "Permutation N:" over NEdit (9999) and recomputeButton, each handed to add
// in that order.
struct DistanceTestOptions {
    QComboBox *corrCombo = nullptr;
    QLineEdit *NEdit = nullptr;
    QToolButton *recomputeButton = nullptr;
};
DistanceTestOptions distancetestoptions(const std::function<void(QWidget *)> &add);

// The selection for a new run into arr: false, arr unchanged, when getarray
// refused it or refusal (the check's message, empty to accept) did, after
// showing the message.
bool takeselection(TmyarrayP &arr, const std::function<QString(const Tmyarray &)> &refusal);

// The refusal of a table of taxa by group: a "?" in the first group column
// or a missing data cell; empty to accept.
QString unknownsrefusal(const Tmyarray &a);

// "Permutation N:" as a whole number from 0 to 10,000,000; false after its
// message ("Illegal value for permutation N" outside that range).
bool readpermutations(const QLineEdit *edit, int &permutations);

// The selection's data with the index of corrCombo; for "Mixed" the choices
// are asked here, once for the whole run.
DistanceData distancedata(const Tmyarray &arr, const QComboBox &corrCombo, QWidget *owner);
