#pragma once
// Opening a data file into the table and writing the native data file.
//
// Provisional: the file readers and writers are not part of the program yet,
// so every file fails to open and every save fails; the file subsystem
// replaces this pair of files with the real routines of the same names.

#include <QString>

class TmainData;

// Loads the file into the table; failures are reported to the user.
void openfile(TmainData &data, const QString &fname);

// Writes the native data file; 0 when written, 1 after reporting a failure.
int writeVurn(TmainData &data, const QString &filename);
