#pragma once
// The records that hand the selected cells of the data table to a dialog.
// The caller owns them; the pointer types release everything on reset.

#include "numlib/arrays.h"

#include <QStringList>
#include <cstdint>
#include <memory>
#include <vector>

// The table a selection was read from and the moment it was read
// (TmainData::stamp): what is computed from it may go back only into that
// table, its cells unchanged since (TmainData::changedSince). None for a
// record that was not read from the table.
struct TableStamp {
    std::uint64_t table = 0, moment = 0;
};

// The selection as a matrix of rows by data columns.
struct Tmyarray {
    TarrayDD arr;               // arr[i][j], i = 1..numrows, j = 1..numcolumns
    QStringList rownames;       // entry i-1 belongs to row i
    QStringList rowsymbols;     // valid symbol names
    QStringList colnames;       // entry j-1 belongs to column j
    QStringList datatypes;      // column types (row 1)
    QStringList group1names, group2names, group3names, group4names, group5names, group6names;
    TarrayI group1nums, group2nums, group3nums, group4nums, group5nums, group6nums;
    TarrayI datacolnums;        // per data column: its grid column
    int group1col = 0;          // grid column of group column 1, 0 without one
    TarrayCol rowcolors;        // per row
    int firstrow = 0, firstcol = 0;
    int numrows = 0, numcolumns = 0;
    int numgroups = 0;
    int numgroups1 = 0, numgroups2 = 0, numgroups3 = 0, numgroups4 = 0, numgroups5 = 0, numgroups6 = 0;
    TableStamp read;            // where and when it was read
    QString group1name, group2name, group3name, group4name, group5name, group6name;

    // Group column k = 1..6 by number.
    QStringList &groupnames(int k);
    TarrayI &groupnums(int k);
    int &numgroupsof(int k);
    QString &groupname(int k);
};
using TmyarrayP = std::unique_ptr<Tmyarray>;

// The grid columns of its data columns, in order.
std::vector<int> datacolumns(const Tmyarray &a);

// Whether a cell of rows 1..nrows, columns 1..ncols is below 0, which no
// count, abundance or presence can be (missing values are not).
bool hasnegativecount(const TarrayDD &data, int nrows, int ncols);
// "Negative counts are not allowed (-2 in row 3, column B)": the refusal of
// a negative count or abundance, naming its cell as the user sees it.
QString negativecountrefusal(double value, const QString &row, const QString &column);
// negativecountrefusal of the first data cell of columns firstcolumn.. of
// the selection below 0 (row by row): the one check of every analysis that
// takes counts; empty to accept.
QString negativecountsrefusal(const Tmyarray &a, int firstcolumn = 1);
// Whether a cell of the matrix is missing.
bool hasmissing(const Tmyarray &a);
// "Missing values not supported in this analysis" when a data cell of a is
// missing, else empty: for the analyses that would otherwise read an
// unknown count as 0.
QString missingvaluesrefusal(const Tmyarray &a);
// "Counts must be whole numbers": the refusal of decimal values where
// individuals are drawn, permuted or counted one by one.
QString notwholecounts();
// notwholecounts() when a present data cell of a is not a whole number,
// else empty.
QString wholecountsrefusal(const Tmyarray &a);

// The result markup of a table, or the message that refuses it.
struct TableText {
    QString error, markup;
};

// One selected column.
struct Tcolumn {
    QString name;
    QString datatype;
    int colnum = 0;       // grid column (in getgroups_ascolumns: the group's number)
    int firstrow = 0;     // grid row of the first non-empty selected cell
    int nall = 0;         // rows from the first to the last non-empty selected cell
    int n = 0;            // readable numbers ("String" columns: nall)
    TarrayD vec;          // values 1..nall, missing cells coded
    QStringList strings;  // "String" columns: the nall cell texts
};
using TcolumnP = Tcolumn *;

// The selection column by column.
struct Tcolumns {
    std::vector<Tcolumn> columnlist;
    QStringList rownames, rowsymbols;
    QStringList group1names, group2names;
    TarrayI group1nums, group2nums;
    TarrayCol rowcolors;
    int firstrow = 0, firstcol = 0;
    int numrows = 0, numcolumns = 0;
    int numgroups = 0, numgroups1 = 0, numgroups2 = 0;
    TableStamp read; // where and when it was read

    QStringList &groupnames(int k) { return k == 1 ? group1names : group2names; }
    TarrayI &groupnums(int k) { return k == 1 ? group1nums : group2nums; }
    int &numgroupsof(int k) { return k == 1 ? numgroups1 : numgroups2; }
};
using TcolumnsP = std::unique_ptr<Tcolumns>;

// negativecountrefusal of the first value of a column of the selection
// below 0, top down; empty to accept.
QString negativecountsrefusal(const Tcolumns &columns, const Tcolumn &column);
