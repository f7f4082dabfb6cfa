#pragma once
// The conversion of the map coordinate dialog: every selected row from one
// coordinate format to another, through latitude and longitude in degrees.
// No datum shift: a position read on one datum is projected on the target's
// as it stands.

#include "numlib/records.h"
#include "platform/cellstore.h"

#include <QString>
#include <QStringList>

enum Coordformat {
    coordDecimal,
    coordDegMin,
    coordDegMinSec,
    coordUtmED50,
    coordUtmWGS84,
    coordUtmNAD27,
    coordUtmNAD83,
    coordRT90,
};

// The formats' names in the order of Coordformat.
const QStringList &coordformatnames();
// The number of columns a format takes and gives.
int coordcolumns(int format);

struct Coordconversion {
    QString error; // a refusal, and no cells
    CellStore cells;
    QString notice; // rows the target format does not reach, left empty
};

// Row 0 the target's headers, column 0 the row names; a row with a missing
// input cell gets empty output cells. A latitude outside -90..90 or a
// longitude outside -360..360 refuses the whole conversion, naming the row,
// and so do minutes or seconds of 60 or more, a UTM zone outside 1..60, a UTM position beyond its zone's reach
// and a latitude beyond UTM's for a UTM target; a row outside RT90's area
// gets empty cells and is named in the notice.
Coordconversion convertcoordinates(const Tmyarray &selection, int from, int to);
