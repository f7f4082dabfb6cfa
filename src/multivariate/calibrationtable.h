#pragma once
// The table of a calibration: samples are rows, the first data column holds
// the environmental variable and every further data column a taxon. The
// modern samples (environmental value present) come first, the downcore
// samples (value missing) follow them without a gap.

#include "numlib/records.h"

#include <QString>

struct Calibrationrows {
    int ntax = 0, nmod = 0, npal = 0;
    // "No modern samples specified" or "Modern and downcore samples must be
    // in contiguous rows"; empty when the rows are usable.
    QString error;
};
Calibrationrows calibrationrows(const Tmyarray &a);

// The first column of the modern rows, env[1..nmod].
TarrayD calibrationenv(const Tmyarray &a, int nmod);
// The taxon cells (columns 2..) of rows first + 1 .. first + count as a
// count x ntax matrix from 1.
TarrayDD calibrationtaxa(const Tmyarray &a, int first, int count);
// "Missing values not supported in this analysis" when a taxon cell of the
// first `rows` rows is missing, else empty.
QString calibrationmissing(const Tmyarray &a, int rows, int firstcol);
