#pragma once
// The mixed-data distance, which combines one measure per column type, and
// the matrices that users supply themselves. The contract shared by all
// builders is described in distances.h.

#include "numlib/arrays.h"
#include "numlib/distances.h"

#include <QStringList>
#include <vector>

class QWidget;

// The column types that take part in the mixed distance, in the order in
// which their partial distances are formed.
enum class mixedtype { continuous, ordinal, nominal, binary };
constexpr int mixedtypes = 4;

// The type of a column from its type string ("-", "Ordinal", "Nominal",
// "Binary"); false for the types that do not take part.
bool mixedtypeof(const QString &datatype, mixedtype &type);

// The measures offered for a column type, in the order of its list.
const std::vector<simindex> &mixedmeasures(mixedtype type);
// Their list texts.
QStringList mixedmeasureitems(mixedtype type);

// The distance of the columns of each type by the chosen measure, averaged
// over the types weighted by their numbers of columns. Unless reuse is set,
// the four choices are reset and the options dialog (owned by owner) asks
// for them, and the choices are written back. A type whose measure fails is
// left out without a message; when no type is left, "Matrix contains too
// many unknowns" is shown and err set.
void distmixed(const TarrayDD &data, TarrayDD &dist, int nrows, int ncols, const QStringList &datatypes, int &err,
               bool reuse, int &contchoice, int &ordchoice, int &nomchoice, int &binchoice, QWidget *owner);
// Asks for the four choices alone (the options dialog, owned by
// request.owner, over the first ncols column types) and sets request.reuse,
// so every later build of the run uses them without asking again.
void askmixedchoices(Tmixeddistrequest &request, int ncols);
// 1 - d; the options dialog is always shown.
void simmixed(const TarrayDD &data, TarrayDD &dist, int nrows, int ncols, const QStringList &datatypes, int &err,
              bool reuse, int &contchoice, int &ordchoice, int &nomchoice, int &binchoice, QWidget *owner);

// The selected block read as a square matrix: rows 1..nrows of data,
// columns 1..nrows (ncols is not used). Nothing is checked; an entry whose
// column lies outside data is NaN.
// User-supplied distance: used as it stands.
void distuserdist(const TarrayDD &data, TarrayDD &dist, int nrows, int ncols);
// User-supplied similarity: s(1,1) - s(i,j), the first diagonal value taken
// as the similarity of an object with itself.
void distusersim(const TarrayDD &data, TarrayDD &dist, int nrows, int ncols);
// Their similarity forms: -d(i,j), and s(i,j) - s(1,1).
void simuserdist(const TarrayDD &data, TarrayDD &dist, int nrows, int ncols);
void simusersim(const TarrayDD &data, TarrayDD &dist, int nrows, int ncols);
