/*
 * Builds one distance matrix from columns of different types, and reads user-supplied square
 * matrices. For mixed data the columns are grouped by their type string, each group gets a partial
 * matrix from distancematrix with the measure chosen for its type, and the partials are averaged
 * with the column counts as weights. Choices are positions in the lists of mixedmeasures, taken
 * from the options dialog or from an earlier answer. The user-supplied readers share one loop and
 * differ only in the formula applied to an entry.
 */
#include "numlib/distmixed.h"
#include "numlib/distpairs.h"
#include "numlib/mixeddistUnit.h"
#include "platform/modal.h"

#include <QComboBox>
#include <array>
#include <limits>

// The match is exact, case included, and the position in names becomes the enumerator, so both
// must keep one order. On false, type is left unset and must not be read.
bool mixedtypeof(const QString &datatype, mixedtype &type)
{
    static const char *const names[mixedtypes] = {"-", "Ordinal", "Nominal", "Binary"};
    for (int t = 0; t < mixedtypes; ++t)
        if (datatype == QLatin1String(names[t])) {
            type = mixedtype(t);
            return true;
        }
    return false;
}

// A choice is a position in one of these lists, so reordering a list changes what a kept choice
// means. None holds mixed, which keeps distmixed from calling itself through distancematrix.
const std::vector<simindex> &mixedmeasures(mixedtype type)
{
    using enum simindex;
    static const std::vector<simindex> lists[mixedtypes] = {
        {gower, chord, braycurtis, cosine, morisita, horn, correlation, rho, dice, jaccard, ochiai, kulczynski, simpson,
         raupcrick, hamming, jukescantor, kimura, tajimanei},
        {gower, correlation, rho, hamming, chord},
        {hamming, jukescantor, kimura, tajimanei},
        {jaccard, dice, ochiai, kulczynski, simpson, raupcrick, hamming},
    };
    return lists[int(type)];
}

// Item p has to name measure p of mixedmeasures, because the dialog's combo index is used directly
// as the position there.
QStringList mixedmeasureitems(mixedtype type)
{
    QStringList items;
    for (simindex index : mixedmeasures(type))
        // The ordinal list names the p-distance plainly.
        items << (type == mixedtype::ordinal && index == simindex::hamming ? QString("Hamming") : simindexname(index));
    return items;
}

namespace {

// The columns 1..ncols of each type.
std::array<std::vector<int>, mixedtypes> columnsbytype(const QStringList &datatypes, int ncols)
{
    std::array<std::vector<int>, mixedtypes> columns;
    // Columns count from 1 but the type strings from 0. With "-", "Nominal", "-" the first type
    // gets columns 1 and 3 and the nominal type column 2. A column with no string or an unknown
    // one joins no group and has no part in the distances.
    for (int k = 1; k <= ncols && k <= datatypes.size(); ++k) {
        mixedtype type;
        if (mixedtypeof(datatypes[k - 1], type))
            columns[int(type)].push_back(k);
    }
    return columns;
}

// Shows the options dialog and reads the chosen list positions.
void askchoices(const QStringList &datatypes, int ncols, std::array<int *, mixedtypes> &choices, QWidget *owner)
{
    TmixeddistForm form(owner);
    form.counttypes(datatypes.mid(0, ncols));
    platform::ui().execDialog(form);
    // Only types that have columns are read; the choices of the others stay as the caller set
    // them.
    for (int t = 0; t < mixedtypes; ++t)
        if (form.count(mixedtype(t)) > 0)
            *choices[t] = form.combo(mixedtype(t))->currentIndex();
}

} // namespace

// Asks ahead of the build: with reuse set afterwards, a later distancematrix or similaritymatrix
// on this request takes the answers without opening the dialog again.
void askmixedchoices(Tmixeddistrequest &request, int ncols)
{
    Tmixeddistchoices &c = request.choices;
    std::array<int *, mixedtypes> choices = {&c.cont, &c.ord, &c.nom, &c.bin};
    for (int *choice : choices)
        *choice = 0;
    askchoices(request.datatypes, ncols, choices, request.owner);
    request.reuse = true;
}

void distmixed(const TarrayDD &data, TarrayDD &dist, int nrows, int ncols, const QStringList &datatypes, int &err,
               bool reuse, int &contchoice, int &ordchoice, int &nomchoice, int &binchoice, QWidget *owner)
{
    // The order must follow mixedtype, since choices[t] is paired with columns[t] and
    // mixedmeasures(t) below.
    std::array<int *, mixedtypes> choices = {&contchoice, &ordchoice, &nomchoice, &binchoice};
    if (!reuse) {
        for (int *c : choices)
            *c = 0;
        askchoices(datatypes, ncols, choices, owner);
    }
    dist.setlength(nrows + 1, nrows + 1);
    const auto columns = columnsbytype(datatypes, ncols);

    // The partial matrix of each type by its measure; a type whose measure
    // fails is dropped.
    std::array<TarrayDD, mixedtypes> partial;
    // Zero marks a type that takes no part, whether it has no columns or its measure failed.
    std::array<int, mixedtypes> weight{};
    for (int t = 0; t < mixedtypes; ++t) {
        const int count = int(columns[t].size());
        if (count == 0)
            continue;
        TarrayDD sub(nrows + 1, count + 1);
        for (int i = 1; i <= nrows; ++i)
            for (int c = 0; c < count; ++c)
                sub[i][c + 1] = data[i][columns[t][c]];
        const std::vector<simindex> &measures = mixedmeasures(mixedtype(t));
        // A position outside the list, such as the -1 of a combo without selection, falls back to
        // the type's first measure.
        const int choice = *choices[t] >= 0 && *choices[t] < int(measures.size()) ? *choices[t] : 0;
        // A refused negative count fails the whole matrix: dropping its
        // columns unseen would give a distance of the other types only.
        if (simindexneedscounts(measures[choice]) && refusednegativecounts(sub, nrows, count, err, false))
            return;
        // A separate error and a silent call keep the failure of one type from failing the whole
        // matrix; its weight just stays 0.
        int typeerr = 0;
        distancematrix(measures[choice], sub, partial[t], nrows, count, typeerr, true);
        weight[t] = typeerr == 0 ? count : 0;
    }
    // A cancelled build leaves its types unfinished: they are no failure of the data.
    if (distancecancelled()) {
        reportdistfailure(distfailure::cancelled, err, false);
        return;
    }
    int total = 0;
    for (int w : weight)
        total += w;
    if (total == 0) {
        // Without rows there is nothing to compare, so an empty matrix is returned without an
        // error.
        if (nrows > 0)
            reportdistfailure(distfailure::toomanyunknowns, err, false);
        return;
    }
    for (int i = 1; i <= nrows; ++i)
        for (int j = 1; j <= nrows; ++j) {
            // Three columns at a distance of 0.2 and one binary column at 0.6 give (3 * 0.2 + 1 *
            // 0.6) / 4 = 0.3. Had the binary measure failed, total would be 3 and the result 0.2.
            // The partial matrix of a failed type may be incomplete and is not read.
            double sum = 0;
            for (int t = 0; t < mixedtypes; ++t)
                if (weight[t] > 0)
                    sum += weight[t] * partial[t][i][j];
            dist[i][j] = sum / total;
        }
}

void simmixed(const TarrayDD &data, TarrayDD &dist, int nrows, int ncols, const QStringList &datatypes, int &err,
              bool, int &contchoice, int &ordchoice, int &nomchoice, int &binchoice, QWidget *owner)
{
    // The unnamed flag is ignored and false passed on, so the dialog opens each time; mixedmatrix
    // calls distmixed itself when the choices are settled.
    distmixed(data, dist, nrows, ncols, datatypes, err, false, contchoice, ordchoice, nomchoice, binchoice, owner);
    complementdistances(dist, nrows, err);
}

namespace {

// Fills dist[i][j] = value(s(i,j), s(1,1)) from the square block of data;
// NaN where the block lacks the column.
template <class Value> void fromsquare(const TarrayDD &data, TarrayDD &dist, int nrows, Value value)
{
    dist.setlength(nrows + 1, nrows + 1);
    // Column 0 is unused, hence the - 1. With 5 rows and cols() of 4, columns 1 to 3 are read and
    // 4 and 5 become NaN.
    const int cols = std::min(nrows, data.cols() - 1);
    const double s11 = cols >= 1 ? data[1][1] : std::numeric_limits<double>::quiet_NaN();
    for (int i = 1; i <= nrows; ++i)
        for (int j = 1; j <= nrows; ++j)
            dist[i][j] = j <= cols ? value(data[i][j], s11) : std::numeric_limits<double>::quiet_NaN();
}

} // namespace

void distuserdist(const TarrayDD &data, TarrayDD &dist, int nrows, int)
{
    fromsquare(data, dist, nrows, [](double s, double) { return s; });
}

// The first diagonal entry stands for full similarity: with s11 = 1 an entry of 0.7 becomes 0.3.
// Another diagonal entry gives 0 only if it equals s11.
void distusersim(const TarrayDD &data, TarrayDD &dist, int nrows, int)
{
    fromsquare(data, dist, nrows, [](double s, double s11) { return s11 - s; });
}

void simuserdist(const TarrayDD &data, TarrayDD &dist, int nrows, int)
{
    fromsquare(data, dist, nrows, [](double s, double) { return -s; });
}

// The negative of distusersim rather than 1 - d: with s11 = 1 an entry of 0.7 becomes -0.3, and
// the first diagonal entry becomes 0.
void simusersim(const TarrayDD &data, TarrayDD &dist, int nrows, int)
{
    fromsquare(data, dist, nrows, [](double s, double s11) { return s - s11; });
}
