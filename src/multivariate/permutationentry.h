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
namespace platform {
class ResultGrid;
}

// The option controls of the tests: "Similarity index" over corrCombo,
// "Permutation N:" over NEdit (9999) and recomputeButton, each handed to add
// in that order.
struct DistanceTestOptions {
    QComboBox *corrCombo = nullptr;
    QLineEdit *NEdit = nullptr;
    QToolButton *recomputeButton = nullptr;
};
DistanceTestOptions distancetestoptions(const std::function<void(QWidget *)> &add);

// A run's input from the selection: its data with the index of corrCombo
// ("Mixed" asked here, once), the groups of the first Group column or the
// levels of the first two, and the permutations.
GroupTestInput grouptestinput(const Tmyarray &arr, const QComboBox &corrCombo, QWidget *owner, int permutations);
TwoFactorInput twofactorinput(const Tmyarray &arr, const QComboBox &corrCombo, QWidget *owner, int permutations);

// The "Pairwise" tab: pairwiseCombo with items over the grid pairGrid.
QWidget *pairwisetab(const QStringList &items, QComboBox *&combo, platform::ResultGrid *&grid);

// The selection for a new run into arr: false, arr unchanged, when getarray
// refused it or refusal (the check's message, empty to accept) did, after
// showing the message.
bool takeselection(TmyarrayP &arr, const std::function<QString(const Tmyarray &)> &refusal);

// The refusal of a selection for a test of the groups of the first Group
// column: fewer than minrows rows (rowsmessage), fewer than two groups, or
// a "?" in the Group column; empty to accept.
QString grouprefusal(const Tmyarray &a, int minrows, const QString &rowsmessage);
// The refusal of a table of taxa by group: a "?" in the first group column
// or a missing data cell; empty to accept.
QString unknownsrefusal(const Tmyarray &a);

// "Permutation N:" as a whole number from 0 to 10,000,000; false after its
// message ("Illegal value for permutation N" outside that range).
bool readpermutations(const QLineEdit *edit, int &permutations);

// The selection's data with the index of corrCombo; for "Mixed" the choices
// are asked here, once for the whole run.
DistanceData distancedata(const Tmyarray &arr, const QComboBox &corrCombo, QWidget *owner);
