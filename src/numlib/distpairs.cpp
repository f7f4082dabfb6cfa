/*
 * Serves the pair loop of the distance builders before and after it runs. A builder of counts
 * first calls refusednegativecounts and stops if it returns true; others take completerows, so
 * that their kernels test for missing values only where a row has some. The failure of the pair
 * loop then goes to reportdistfailure, which turns it into err and a message. Nothing here sets
 * err back to 0, and an err left from an earlier build makes negatedistances and
 * complementdistances do nothing.
 */
#include "numlib/distpairs.h"
#include "numlib/distances.h"
#include "numlib/numericmessage.h"
#include "numlib/records.h"
#include "platform/backgroundtask.h"

const char *distfailuremessage(distfailure f)
{
    // There is no default label, so a compiler that warns about unhandled enumerators points out a
    // new failure that has no message.
    switch (f) {
    case distfailure::nocommon:
        return "Matrix contains pairs of rows with no common known values";
    case distfailure::jukescantor:
        return "Undefined Jukes-Cantor distance (p>0.75)";
    case distfailure::unknowncodes:
        return "Matrix contains unknown sequence codes";
    case distfailure::missingnucleotides:
        return "Matrix contains row with missing nucleotides";
    case distfailure::tajimanei:
        return "Undefined Tajima-Nei distance (p/b>1)";
    case distfailure::kimura:
        return "Undefined Kimura distance (1-2P-Q<=0 or 1-2Q<=0)";
    case distfailure::tamura:
        return "Undefined Tamura distance (1-P/C-Q<=0 or 1-2Q<=0)";
    case distfailure::nocg:
        return "No C or G in data - Tamura can not be computed";
    case distfailure::toomanyunknowns:
        return "Matrix contains too many unknowns";
    case distfailure::nocoordinates:
        return "Geographical distance needs two columns: latitude and longitude";
    case distfailure::missingcoordinate:
        return "Matrix contains rows with missing latitude or longitude";
    case distfailure::nomemory:
        return "Not enough memory for the distance matrix";
    case distfailure::negativecounts:
        return "Negative counts are not allowed (the index compares counts, abundances or presences)";
    case distfailure::none:
    case distfailure::quiet:
    case distfailure::cancelled:
        break;
    }
    return "";
}

void reportdistfailure(distfailure f, int &err, bool silent)
{
    if (f == distfailure::none)
        return;
    // quiet and cancelled set err too, so a build that shows no message still counts as failed.
    err = 1;
    if (!silent && f != distfailure::quiet && f != distfailure::cancelled)
        shownumericerror(QString::fromLatin1(distfailuremessage(f)));
}

bool distancecancelled() { return platform::BackgroundTask::cancelled(); }

bool refusednegativecounts(const TarrayDD &data, int nrows, int ncols, int &err, bool silent)
{
    if (!hasnegativecount(data, nrows, ncols))
        return false;
    // Builders call this before they size dist, so a refusal leaves dist as it was.
    reportdistfailure(distfailure::negativecounts, err, silent);
    return true;
}

std::vector<char> completerows(const TarrayDD &data, int nrows, int ncols)
{
    // Entry 0 only keeps the index 1-based. With ncols = 0 each row counts as complete.
    std::vector<char> complete(nrows + 1, 1);
    for (int i = 1; i <= nrows; ++i) {
        const double *x = data[i];
        for (int k = 1; k <= ncols && complete[i]; ++k)
            complete[i] = !ismissing(x[k]);
    }
    return complete;
}

namespace {

// d := twin(d) over rows and columns 1..nrows unless err is set; a
// cancelled task stops at its next row, the matrix then not to be used.
template <class Twin> void twindistances(TarrayDD &dist, int nrows, int err, Twin twin)
{
    if (err != 0)
        return;
    for (int i = 1; i <= nrows && !distancecancelled(); ++i)
        for (int j = 1; j <= nrows; ++j)
            dist[i][j] = twin(dist[i][j]);
}

} // namespace

void negatedistances(TarrayDD &dist, int nrows, int err)
{
    twindistances(dist, nrows, err, [](double d) { return -d; });
}

// The diagonal is converted as well: a distance of 0 becomes 1, and 0.25 becomes 0.75.
void complementdistances(TarrayDD &dist, int nrows, int err)
{
    twindistances(dist, nrows, err, [](double d) { return 1.0 - d; });
}
