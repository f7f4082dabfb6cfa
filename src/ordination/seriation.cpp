/*
 * Orders a table by sorting its rows and, unless constrained, its columns by the mean position of
 * their presences until a pass changes nothing or a limit is reached. seriate works on a copy,
 * carries index arrays along so that the names follow, and scores the outcome with criterion. In
 * the constrained case it then shuffles and reorders that same copy 30 times to compare the score
 * with chance. seriationsvg draws from the result record alone.
 */
#include "ordination/seriation.h"

#include "numlib/descriptive.h"
#include "numlib/distributions.h"
#include "numlib/random.h"
#include "platform/backgroundtask.h"

#include <cmath>

namespace seriationpass {

// Larger than any possible position, so that rows or columns without presences sort to the end.
constexpr double Nopresence = 1e10;

// The mean position of the presences of every row (along j) or column (along i).
TarrayD meanpositions(const TarrayDD &data, int M, int N, bool ofrows)
{
    const int count = ofrows ? M : N, along = ofrows ? N : M;
    TarrayD m(count + 1, 0);
    for (int a = 1; a <= count; ++a) {
        double sum = 0;
        int n = 0;
        for (int b = 1; b <= along; ++b)
            if ((ofrows ? data[a][b] : data[b][a]) > 0) {
                // Only the position counts, not the value: presences in columns 2, 3 and 7 give 12
                // / 3 = 4, whatever their abundance.
                sum += b;
                ++n;
            }
        m[a] = n > 0 ? sum / n : Nopresence;
    }
    return m;
}

// Sorts the rows (or columns) by their mean positions; true when a cell changed.
bool orderstep(TarrayDD &data, int M, int N, bool ofrows, TarrayI *order)
{
    const int count = ofrows ? M : N, along = ofrows ? N : M;
    TarrayD key = meanpositions(data, M, N, ofrows), from(count + 1, 0);
    for (int p = 1; p <= count; ++p)
        from[p] = p;
    sortvec2(count, key, from);
    // The copy is needed because rows are overwritten in place while later places may still draw
    // on them.
    const TarrayDD old = data;
    bool changed = false;
    for (int p = 1; p <= count; ++p) {
        const int q = int(from[p]);
        for (int b = 1; b <= along; ++b) {
            double &cell = ofrows ? data[p][b] : data[b][p];
            const double value = ofrows ? old[q][b] : old[b][q];
            // Cells are compared, not places, so swapping two identical rows is no change and
            // cannot keep aniteration going.
            changed = changed || cell != value;
            cell = value;
        }
    }
    if (order) {
        // Combines this step with the earlier ones, so that entries keep naming original items:
        // was 3, 1, 2 with from 2, 3, 1 gives 1, 2, 3.
        const TarrayI was = *order;
        for (int p = 1; p <= count; ++p)
            (*order)[p] = was[int(from[p])];
    }
    return changed;
}

// The apostrophe is replaced after toHtmlEscaped, which would otherwise escape the ampersand of
// the new entity too.
QString xmlescaped(const QString &text) { return text.toHtmlEscaped().replace(QLatin1Char('\''), QLatin1String("&#39;")); }

} // namespace seriationpass

using namespace seriationpass;

int aniteration(TarrayDD &data, int M, int N, bool unconstrained, TarrayI *roworder, TarrayI *colorder)
{
    int level = 0;
    bool changed = true;
    while (changed && level < 50 && !platform::BackgroundTask::cancelled()) {
        changed = orderstep(data, M, N, true, roworder);
        // orderstep stands left of the || so that the columns are sorted even when the rows have
        // already changed.
        if (unconstrained)
            changed = orderstep(data, M, N, false, colorder) || changed;
        // The final pass that changes nothing is counted too, so a table already in order gives 1.
        ++level;
    }
    return level;
}

double criterion(const TarrayDD &data, int M, int N)
{
    double spans = 0, holes = 0;
    for (int i = 1; i <= M; ++i) {
        int first = 0, last = 0;
        for (int j = 1; j <= N; ++j)
            if (data[i][j] > 0) {
                // 0 means no presence yet, which works because columns count from 1. A single row
                // 1 0 1 1 has span 4 and one hole, giving 1 - 1 / 4 = 0.75.
                first = first ? first : j;
                last = j;
            }
        if (!first)
            continue;
        spans += last - first + 1;
        for (int j = first; j <= last; ++j)
            holes += data[i][j] <= 0;
    }
    return spans == 0 ? 0 : 1 - holes / spans;
}

void randomdata(TarrayDD &data, int M, int N, RuntimeRandom &gen)
{
    // Exchanges stay within a row, so each row keeps its number of presences while the column
    // totals may change.
    for (int i = 1; i <= M; ++i)
        for (int k = 1; k <= N; ++k) {
            int a, b;
            do {
                a = gen.integer(N) + 1;
                b = gen.integer(N) + 1;
            } while (a == b);
            std::swap(data[i][a], data[i][b]);
        }
}

Seriationresult seriate(const TarrayDD &table, int M, int N, const QStringList &rownames,
                        const QStringList &colnames, bool constrained, RuntimeRandom &gen)
{
    Seriationresult r;
    r.M = M;
    r.N = N;
    TarrayDD data = table;
    TarrayI rows(M + 1, 0), cols(N + 1, 0);
    for (int i = 0; i <= M; ++i)
        rows[i] = i;
    for (int j = 0; j <= N; ++j)
        cols[j] = j;
    r.passes = aniteration(data, M, N, !constrained, &rows, &cols);
    r.serdata = TarrayII(M + 1, N + 1, 0);
    for (int i = 1; i <= M; ++i) {
        r.rownames << rownames.value(rows[i] - 1);
        for (int j = 1; j <= N; ++j)
            r.serdata[i][j] = saturatedint(data[i][j]);
    }
    for (int j = 1; j <= N; ++j)
        r.colnames << colnames.value(cols[j] - 1);
    r.crit = criterion(data, M, N);
    if (!constrained)
        return r;
    // Each random table starts from the one the previous ordering left.
    TarrayD c(31, 0);
    for (int k = 1; k <= 30 && !platform::BackgroundTask::cancelled(); ++k) {
        randomdata(data, M, N, gen);
        // Only rows are sorted, as for the observed table, and no names have to follow.
        aniteration(data, M, N, false, nullptr, nullptr);
        c[k] = criterion(data, M, N);
    }
    r.montecarlo = true;
    r.mean = meanvec(c);
    r.sd = stdevvec(c);
    // Negative when the observed table is more compact than the random ones: crit 0.9, mean 0.6
    // and sd 0.1 give z = -3 and a two-sided normal p of about 0.0027. Without spread z is 0,
    // which avoids a division by zero.
    r.z = r.sd == 0 ? 0 : (r.mean - r.crit) / r.sd;
    r.p = erfcc(std::abs(r.z) / std::sqrt(2.0));
    return r;
}

QString seriationsvg(const Seriationresult &r)
{
    const int C = r.N + 1, R = r.M + 1;
    const QString end = QStringLiteral("\r\n");
    const QString textstyle =
        QStringLiteral("font-size=\"12\" fill=\"black\" font-family=\"Arial\" text-anchor=\"end\">");
    QString svg = QStringLiteral("<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.2\" "
                                 "xmlns:xlink=\"http://www.w3.org/1999/xlink\" viewBox=\"0 0 %1 %2\" "
                                 "width=\"100%\" height=\"100%\">")
                      .arg(20 * C + 200)
                      .arg(20 * R + 80) +
                  end;
    auto line = [&](int x1, int y1, int x2, int y2) {
        svg += QStringLiteral("<line x1=\"%1\" y1=\"%2\" x2=\"%3\" y2=\"%4\" stroke-width=\"1\" stroke=\"black\" />")
                   .arg(x1)
                   .arg(y1)
                   .arg(x2)
                   .arg(y2) +
               end;
    };
    for (int c = 1; c < C; ++c) {
        line(20 * c + 200, 100, 20 * c + 200, 20 * R + 80);
        svg += QStringLiteral("<text transform=\"translate(%1,96),rotate(90)\" ").arg(20 * c + 197) + textstyle +
               xmlescaped(r.colnames.value(c - 1)) + QStringLiteral("</text>") + end;
    }
    for (int row = 1; row < R; ++row) {
        line(210, 20 * row + 90, 20 * (C - 1) + 210, 20 * row + 90);
        svg += QStringLiteral("<text x=\"200\" y=\"%1\" ").arg(20 * row + 95) + textstyle +
               xmlescaped(r.rownames.value(row - 1)) + QStringLiteral("</text>") + end;
        // Squares are centred where the two lines cross: for row 1 and column 1 that is 220, 110,
        // and the square runs from 212, 102 to 228, 118.
        for (int c = 1; c < C; ++c)
            if (r.serdata[row][c] > 0)
                svg += QStringLiteral("<rect x=\"%1\" y=\"%2\" width=\"16\" height=\"16\" fill=\"black\" stroke=\"none\" />")
                           .arg(20 * c + 192)
                           .arg(20 * row + 82) +
                       end;
    }
    return svg + QStringLiteral("</svg>") + end;
}
