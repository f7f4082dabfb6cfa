#pragma once
// The catalogue of similarity and distance indices: the "Similarity index"
// lists that dialogs show, and one entry point that builds the matrix of any
// index. The measures themselves are in distquant.h (measured and counted
// data, geographical distance), distpresence.h (presence-absence),
// distsequence.h (aligned sequences) and distmixed.h (mixed data and
// user-supplied matrices).
//
// Every builder follows one contract: dist is resized to
// (nrows + 1) x (nrows + 1) and its rows and columns 1..nrows are filled with
// the distances between the rows of data (rows 1..nrows, columns 1..ncols).
// A missing value (missingcode) leaves its column out of the comparisons of
// its row only (pairwise deletion). A builder that fails sets err to 1 (it
// never clears it: callers set it to 0 first), shows its message unless
// silent, and leaves dist partly filled for the caller to discard. Each
// similarity twin calls its builder and, if err is still 0, turns every
// distance d into -d or 1 - d.

#include "numlib/arrays.h"

#include <QString>
#include <QStringList>
#include <vector>

class QComboBox;
class QWidget;

// The indices in the order of the master "Similarity index" list; the value
// of each of the first 25 is its position there. Geographic is offered by a
// few dialogs only, inserted into the list.
enum class simindex {
    euclidean,
    gower,
    chord,
    manhattan,
    braycurtis,
    cosine,
    morisita,
    horn,
    mahalanobis,
    correlation,
    rho,
    dice,
    jaccard,
    ochiai,
    kulczynski,
    simpson,
    raupcrick,
    hamming,
    jukescantor,
    kimura,
    tajimanei,
    tamura,
    mixed,
    usersimilarity,
    userdistance,
    geographic,
};

// The list text of an index ("Euclidean", ..., "Geographical distance").
QString simindexname(simindex index);

// The lists the dialogs show.
enum class simindexlist {
    master,            // the 25 indices
    withgeographic,    // 26: "Geographical distance" before "Mixed"
    withoutmixed,      // 24: the master list without "Mixed"
    geographicnotamura // 25: without "Tamura", "Geographical distance" before "Mixed"
};

std::vector<simindex> simindexentries(simindexlist list);
QStringList simindexitems(simindexlist list);
// The index at a position of a list (a combo's item index); the first entry
// for a position outside the list.
simindex simindexat(simindexlist list, int position);
// The position of an index in a list, -1 when the list lacks it.
int simindexposition(simindexlist list, simindex index);

// Fills a "Similarity index" combo with a list and selects its first entry.
void fillsimindexcombo(QComboBox &combo, simindexlist list);

// True for the indices that are similarities by nature (their twin is
// 1 - d, or the user-supplied similarity); the others measure distance.
bool simindexissimilarity(simindex index);

// True for the measures of counts, abundances or presences (Bray-Curtis,
// Morisita, Horn and the presence-absence indices), which refuse negative
// values.
bool simindexneedscounts(simindex index);

// The per-type measures of the mixed index (positions in the four lists of
// its options dialog) and what its options dialog needs.
struct Tmixeddistchoices {
    int cont = 0, ord = 0, nom = 0, bin = 0;
};
struct Tmixeddistrequest {
    QStringList datatypes;       // one type string per data column
    bool reuse = false;          // true: use choices without asking
    Tmixeddistchoices choices;   // written back when the dialog was shown
    QWidget *owner = nullptr;    // the calling dialog
};

// Builds the distance matrix of any index: the index's builder with the
// arguments it takes (silent is ignored by builders that always speak). A
// matrix that does not fit in memory sets err with a message unless silent. For simindex::mixed, mixed carries the column
// types and the choices; the options dialog is shown unless mixed->reuse
// or silent is set (a silent call uses the choices as they are). The
// user-supplied indices need at least nrows columns; with fewer, err is set
// and a message shown unless silent.
void distancematrix(simindex index, const TarrayDD &data, TarrayDD &dist, int nrows, int ncols, int &err,
                    bool silent, Tmixeddistrequest *mixed = nullptr);
// The same with the similarity twin of the index. Tamura and the
// geographical distance, which have no twin, are negated like the other
// distances.
void similaritymatrix(simindex index, const TarrayDD &data, TarrayDD &dist, int nrows, int ncols, int &err,
                      bool silent, Tmixeddistrequest *mixed = nullptr);

// The two twin rules: unless err is set, every entry d of rows and columns
// 1..nrows becomes -d, or 1 - d (row by row, until the task running them is
// cancelled: the matrix is then not to be used).
void negatedistances(TarrayDD &dist, int nrows, int err);
void complementdistances(TarrayDD &dist, int nrows, int err);
