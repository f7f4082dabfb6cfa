#pragma once
// The F and t tests of two samples known by their means, variances and sizes.

#include <QString>

// The six entries as typed: means and variances in the number format of the
// user's locale, sizes as whole numbers.
struct FandtEntries {
    QString mean1, var1, n1, mean2, var2, n2;
};

// The result markup of the entries: the F test and both t tests, or the
// message of the first entry that cannot be used.
QString fandttext(const FandtEntries &entries);
