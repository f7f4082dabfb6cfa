#pragma once
// The Markov chain of one or more sequences of states (numeric codes): the
// observed transitions between consecutive present values of each column,
// and the test of the next state's independence of the current one.

#include "numlib/arrays.h"
#include "numlib/records.h"

#include <QString>

struct MarkovChain {
    int nsyms = 0;
    TarrayD states;               // states[1 .. nsyms], ascending
    TarrayDD obsfreq, obsprob;    // (k + 1) x (k + 1), row from-state, column to-state
    TarrayDD expfreq, expprob;
    TarrayD obsrowtots;           // 1 .. k
    double obsgrandtot = 0;
    double chi2 = 0, df = 0, p = NaN; // p NaN when df <= 0
};

// The most states a chain may have: its four k x k matrices and the grid
// that shows one stay within memory.
constexpr int MaxMarkovStates = 1000;

// The states and observed matrices of the columns; false with the message
// when no column is selected, a state is never followed by another value or
// there are more than MaxMarkovStates states.
bool markovobserved(const Tcolumns &columns, MarkovChain &chain, QString &message);
// The expected matrices, chi-squared, its degrees of freedom and p; the
// embedded chain has no repeats (its diagonal is structurally zero).
void markovexpected(MarkovChain &chain, bool embedded);
