/*
 * Turns a choice from a dialog's list of indices into an index value and builds that index's
 * distance or similarity matrix. The list functions share simindexentries, so texts, positions and
 * values agree as long as a caller uses the same simindexlist throughout. A build passes through
 * guardmemory, which tests the matrix size and catches failed allocations, then through a switch
 * to the index's builder. Similarities are mostly made from the finished distances by a twin rule,
 * with the mixed and user-supplied indices taking their own path. The caller sets err to 0 first,
 * since it decides whether the twin rule runs.
 */
#include "numlib/distances.h"
#include "numlib/distmixed.h"
#include "numlib/distpairs.h"
#include "numlib/distpresence.h"
#include "numlib/distquant.h"
#include "numlib/distsequence.h"
#include "numlib/numericmessage.h"
#include "platform/entries.h"
#include "platform/numberformat.h"

#include <QComboBox>
#include <algorithm>
#include <cmath>
#include <limits>
#include <new>

QString simindexname(simindex index)
{
    // Looked up by the enumerator's value, so the texts must stay in the order of simindex, one
    // for each: Dice is 11 in the enum and names[11] here. An enumerator added without a text
    // would read past the end of the array.
    static const char *const names[] = {
        "Euclidean", "Gower",    "Chord",       "Manhattan",          "Bray-Curtis",  "Cosine", "Morisita",
        "Horn",      "Mahalanobis", "Correlation", "Rho",              "Dice",         "Jaccard", "Ochiai",
        "Kulczynski", "Simpson", "Raup-Crick",  "Hamming/p-distance", "Jukes-Cantor", "Kimura", "Tajima-Nei",
        "Tamura",    "Mixed",    "User-supplied similarity", "User-supplied distance", "Geographical distance"};
    return QString::fromLatin1(names[int(index)]);
}

std::vector<simindex> simindexentries(simindexlist list)
{
    std::vector<simindex> entries;
    // Stops at userdistance, the last of the master list, so geographic, which follows it in the
    // enum, enters only through beforemixed.
    for (int p = 0; p <= int(simindex::userdistance); ++p)
        entries.push_back(simindex(p));
    // The index must be in the list: erasing at the end iterator, which find returns for an absent
    // one, is undefined.
    auto drop = [&](simindex index) { entries.erase(std::find(entries.begin(), entries.end(), index)); };
    auto beforemixed = [&](simindex index) {
        entries.insert(std::find(entries.begin(), entries.end(), simindex::mixed), index);
    };
    // In withgeographic, geographic takes position 22 and moves mixed to 23. In geographicnotamura
    // the removal of tamura (21) first moves mixed down to 21, so geographic lands at 21 and mixed
    // is back at 22.
    switch (list) {
    case simindexlist::master:
        break;
    case simindexlist::withgeographic:
        beforemixed(simindex::geographic);
        break;
    case simindexlist::withoutmixed:
        drop(simindex::mixed);
        break;
    case simindexlist::geographicnotamura:
        drop(simindex::tamura);
        beforemixed(simindex::geographic);
        break;
    }
    return entries;
}

QStringList simindexitems(simindexlist list)
{
    QStringList items;
    for (simindex index : simindexentries(list))
        items << simindexname(index);
    return items;
}

simindex simindexat(simindexlist list, int position)
{
    const std::vector<simindex> entries = simindexentries(list);
    // A combo with nothing selected gives -1, which falls back to the first entry, Euclidean in
    // each of the lists. No list is empty, so front() is valid.
    return position >= 0 && position < int(entries.size()) ? entries[position] : entries.front();
}

int simindexposition(simindexlist list, simindex index)
{
    // Positions differ between lists: usersimilarity is at 23 in the master list, 24 in
    // withgeographic and 22 in withoutmixed. A stored position therefore means something only
    // together with its list.
    const std::vector<simindex> entries = simindexentries(list);
    const auto found = std::find(entries.begin(), entries.end(), index);
    return found == entries.end() ? -1 : int(found - entries.begin());
}

void fillsimindexcombo(QComboBox &combo, simindexlist list)
{
    // Clearing and refilling can emit the combo's currentIndexChanged; a caller whose handler must
    // not run yet has to block the signals.
    combo.clear();
    combo.addItems(simindexitems(list));
    combo.setMaxVisibleItems(24);
    combo.setCurrentIndex(0);
}

namespace {

// The presence-absence indices: a cell above 0 is a presence.
bool presenceindex(simindex index)
{
    switch (index) {
    case simindex::dice:
    case simindex::jaccard:
    case simindex::ochiai:
    case simindex::kulczynski:
    case simindex::simpson:
    case simindex::raupcrick:
        return true;
    default:
        return false;
    }
}

} // namespace

// Decides between 1 - d and -d in similaritymatrix. Mixed gets false here although its twin is 1 -
// d, because similaritymatrix handles it before this test is reached.
bool simindexissimilarity(simindex index)
{
    switch (index) {
    case simindex::braycurtis:
    case simindex::cosine:
    case simindex::morisita:
    case simindex::horn:
    case simindex::correlation:
    case simindex::rho:
    case simindex::usersimilarity:
        return true;
    default:
        return presenceindex(index);
    }
}

// distmixed asks this too, to check a type's columns for negative values before it builds their
// partial matrix.
bool simindexneedscounts(simindex index)
{
    return presenceindex(index) || index == simindex::braycurtis || index == simindex::morisita ||
           index == simindex::horn;
}

namespace {

// Why the square block of a user-supplied matrix cannot serve (empty when
// it can): a missing entry, or two entries across the diagonal that differ
// by more than rounding, which every analysis of the matrix would read from
// one side or the other without a word. Rounding is judged beside the
// spread of the entries and beside their own size (an offset of 1e9 carries
// 1e-7), so neither an offset nor a unit changes the verdict.
QString usermatrixfault(const TarrayDD &data, int n)
{
    // The bounds are seeded from the first entry rather than from these zeros. With entries
    // between 1e9 and 1e9 + 1, a bound left at 0 would make the spread 1e9 instead of 1, and the
    // tolerance would grow to about 1.
    double lo = 0, hi = 0, largest = 0;
    for (int i = 1; i <= n; ++i)
        for (int j = 1; j <= n; ++j) {
            const double v = data[i][j];
            if (ismissing(v))
                return QStringLiteral("The user-supplied matrix has no value in row %1, column %2").arg(i).arg(j);
            lo = i == 1 && j == 1 ? v : std::min(lo, v);
            hi = i == 1 && j == 1 ? v : std::max(hi, v);
            largest = std::max(largest, std::fabs(v));
        }
    constexpr double SpreadShare = 1e-9, LastPlaces = 16 * std::numeric_limits<double>::epsilon();
    // For entries from 0 to 10 the spread gives 1e-8 and the last places add next to nothing. For
    // entries near 1e9 with a spread of 1 the second term rules, about 3.6e-6. In a constant
    // matrix only the second term is left.
    const double tolerance = SpreadShare * (hi - lo) + LastPlaces * largest;
    // Visits each pair across the diagonal once; the diagonal itself is not examined, so its
    // values need not be equal.
    for (int i = 2; i <= n; ++i)
        for (int j = 1; j < i; ++j)
            if (std::fabs(data[i][j] - data[j][i]) > tolerance)
                return QStringLiteral("The user-supplied matrix is not symmetric: row %1, column %2 holds %3 but row "
                                      "%2, column %1 holds %4")
                    .arg(i)
                    .arg(j)
                    .arg(numfmt::floattostr(data[i][j]), numfmt::floattostr(data[j][i]));
    return {};
}

// The user-supplied matrices: the first n columns of the block, refused
// unless they are there, complete and symmetric.
void usermatrix(bool similarity, simindex index, const TarrayDD &data, TarrayDD &dist, int nrows, int ncols, int &err,
                bool silent)
{
    // The column count is tested first because usermatrixfault reads nrows columns of each row and
    // would run outside a narrower block.
    const QString fault = ncols < nrows ? QStringLiteral("A user-supplied matrix needs as many columns as rows")
                                         : usermatrixfault(data, nrows);
    if (!fault.isEmpty()) {
        // err is set in silent calls too, being then the only sign of the refusal. dist has not
        // been resized or written at this point.
        err = 1;
        if (!silent)
            shownumericerror(fault);
        return;
    }
    using Reader = void (*)(const TarrayDD &, TarrayDD &, int, int);
    const bool fromsimilarity = index == simindex::usersimilarity;
    // The four readers differ in how they turn an entry s, with s11 the first diagonal entry:
    // simusersim gives s - s11, simuserdist -s, distusersim s11 - s and distuserdist s itself.
    const Reader reader = similarity ? (fromsimilarity ? simusersim : simuserdist)
                                     : (fromsimilarity ? distusersim : distuserdist);
    reader(data, dist, nrows, ncols);
}

// The mixed index with the caller's request, or a request that asks. A
// silent call never opens the options dialog: it uses the choices given.
void mixedmatrix(bool similarity, const TarrayDD &data, TarrayDD &dist, int nrows, int ncols, int &err, bool silent,
                 Tmixeddistrequest *mixed)
{
    // The fallback holds no column types, so a caller that wants distances must pass a request.
    // The references below reach into the caller's request, which is how choices made in the
    // dialog get back to it.
    Tmixeddistrequest fallback;
    Tmixeddistrequest &r = mixed ? *mixed : fallback;
    Tmixeddistchoices &c = r.choices;
    const bool reuse = r.reuse || silent;
    // simmixed always opens the dialog, whatever reuse it is given. A similarity with settled
    // choices therefore goes through distmixed, and the 1 - d step is added here.
    if (similarity && !reuse)
        simmixed(data, dist, nrows, ncols, r.datatypes, err, reuse, c.cont, c.ord, c.nom, c.bin, r.owner);
    else {
        distmixed(data, dist, nrows, ncols, r.datatypes, err, reuse, c.cont, c.ord, c.nom, c.bin, r.owner);
        if (similarity)
            complementdistances(dist, nrows, err);
    }
}

} // namespace

namespace {

// Plain dispatch without a default, so that a compiler can warn of an enumerator left out. The
// request cannot be called mixed as in the header: using enum brings an enumerator of that name
// into the same scope.
void buildmatrix(simindex index, const TarrayDD &data, TarrayDD &dist, int nrows, int ncols, int &err, bool silent,
                 Tmixeddistrequest *request)
{
    using enum simindex;
    switch (index) {
    case euclidean: return disteuclidean(data, dist, nrows, ncols, err);
    case gower: return distgower(data, dist, nrows, ncols, err, silent);
    case chord: return distchord(data, dist, nrows, ncols, err, silent);
    case manhattan: return distmanhattan(data, dist, nrows, ncols, err);
    case braycurtis: return distbraycurtis(data, dist, nrows, ncols, err, silent);
    case cosine: return distcosine(data, dist, nrows, ncols, err, silent);
    case morisita: return distmorisita(data, dist, nrows, ncols, err, silent);
    case horn: return disthorn(data, dist, nrows, ncols, err, silent);
    case mahalanobis: return distmahalanobis(data, dist, nrows, ncols, err);
    case correlation: return distcorrelation(data, dist, nrows, ncols, err, silent);
    case rho: return distrho(data, dist, nrows, ncols, err, silent);
    case dice: return distdice(data, dist, nrows, ncols, err, silent);
    case jaccard: return distjaccard(data, dist, nrows, ncols, err, silent);
    case ochiai: return distochiai(data, dist, nrows, ncols, err, silent);
    case kulczynski: return distkulczynski(data, dist, nrows, ncols, err, silent);
    case simpson: return distsimpson(data, dist, nrows, ncols, err, silent);
    case raupcrick: return distraupcrick(data, dist, nrows, ncols, err, silent);
    case hamming: return disthamming(data, dist, nrows, ncols, err, silent);
    case jukescantor: return distjukescantor(data, dist, nrows, ncols, err, silent);
    case kimura: return distkimura(data, dist, nrows, ncols, err, silent);
    case tajimanei: return disttajimanei(data, dist, nrows, ncols, err, silent);
    case tamura: return disttamura(data, dist, nrows, ncols, err, silent);
    case mixed: return mixedmatrix(false, data, dist, nrows, ncols, err, silent, request);
    case usersimilarity:
    case userdistance: return usermatrix(false, index, data, dist, nrows, ncols, err, silent);
    case geographic: return distgeographic(data, dist, nrows, ncols, err);
    }
}

// Runs a build; a work space or matrix too large for memory fails it with
// a message instead of ending the program. A matrix that would take more
// than the memory left allows is refused before it is made.
template <class Build> void guardmemory(int nrows, int &err, bool silent, Build build)
{
    // Computed in double, since the count of cells can pass the range of int: 50000 rows make
    // about 2.5e9 cells, or 20 GB.
    if (!platform::largestorefits((nrows + 1.0) * (nrows + 1.0) * sizeof(double))) {
        reportdistfailure(distfailure::nomemory, err, silent);
        return;
    }
    // The size test covers the result matrix alone; a builder's own work space can still fail to
    // allocate and is caught here, with dist possibly half filled. Other exceptions pass through
    // to the caller.
    try {
        build();
    } catch (const std::bad_alloc &) {
        reportdistfailure(distfailure::nomemory, err, silent);
    }
}

} // namespace

void distancematrix(simindex index, const TarrayDD &data, TarrayDD &dist, int nrows, int ncols, int &err, bool silent,
                    Tmixeddistrequest *request)
{
    // The lambda captures by reference, which holds because guardmemory runs it before returning.
    guardmemory(nrows, err, silent, [&] { buildmatrix(index, data, dist, nrows, ncols, err, silent, request); });
}

void similaritymatrix(simindex index, const TarrayDD &data, TarrayDD &dist, int nrows, int ncols, int &err,
                      bool silent, Tmixeddistrequest *request)
{
    using enum simindex;
    // These indices bypass the twin rule below because mixedmatrix and usermatrix already deliver
    // finished similarities; turning them again would undo that. They need their own guardmemory,
    // which the other indices get inside distancematrix.
    switch (index) {
    case mixed:
        return guardmemory(nrows, err, silent,
                           [&] { mixedmatrix(true, data, dist, nrows, ncols, err, silent, request); });
    case usersimilarity:
    case userdistance:
        return guardmemory(nrows, err, silent, [&] { usermatrix(true, index, data, dist, nrows, ncols, err, silent); });
    default:
        break;
    }
    // Every other twin is its builder followed by the twin rule; the
    // similarity indices (and mixed, above) are 1 - d, the distances -d.
    distancematrix(index, data, dist, nrows, ncols, err, silent, request);
    // A Jaccard distance of 0.25 becomes 0.75 and a Euclidean distance of 3 becomes -3, so larger
    // means more alike in both. An err left over from an earlier call would stop the step and
    // leave plain distances in dist.
    if (simindexissimilarity(index))
        complementdistances(dist, nrows, err);
    else
        negatedistances(dist, nrows, err);
}
