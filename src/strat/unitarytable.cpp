/*
 * Builds the matrix of codes that tells how a taxon stands in a unitary association, reorders its
 * columns, derives row counts and dissimilarities from it and writes it out as SVG text. prepareUA
 * makes the matrix; the functions after it expect the same layout, rows and columns counted from 1
 * with index 0 unused, while the header texts count from 0. uasort changes matrix and headers
 * together, which keeps them matched. uatablesvg takes the columns in the order it finds them, so
 * sorting has to come before drawing.
 */
#include "strat/unitarytable.h"

#include "graph/graphdocs.h"

#include <algorithm>
#include <string>

TarrayII prepareUA(const std::vector<levelT> &ualist, const std::vector<levelT> &cliqlist,
                   const std::vector<levelT> &levelist, int N)
{
    const int M = static_cast<int>(ualist.size());
    TarrayII codes(M + 1, N + 1, uaAbsent);
    for (int u = 1; u <= M; ++u)
        for (int t = 1; t <= N; ++t)
            if (inset16(t, ualist[u - 1].taxa))
                codes[u][t] = uaObserved;
    // Taxa that no UA holds get a range instead, spanning the unmerged cliques that contain them.
    // Cliques placed at 2..3 and 5..6 give lo 2 and hi 6, so UA 4 between them is coded as well.
    for (int t = 1; t <= N; ++t) {
        bool inSome = false;
        for (int u = 1; u <= M && !inSome; ++u)
            inSome = codes[u][t] == uaObserved;
        if (inSome)
            continue;
        // These start values cross each other: without a matching clique the range stays 99999..0,
        // the loop below does not run and the column stays uaAbsent.
        int lo = 99999, hi = 0;
        for (const levelT &clique : cliqlist)
            if (clique.notmerged && inset16(t, clique.taxa)) {
                lo = std::min(lo, clique.ua1);
                hi = std::max(hi, clique.ua2);
            }
        // Clamped to 1..M because the clique ranges are used as row numbers of codes.
        for (int u = std::max(lo, 1); u <= std::min(hi, M); ++u)
            codes[u][t] = uaUnmerged;
    }
    // The taxa observed in the levels identified with each UA alone.
    std::vector<setofbyte16> observed(M + 1);
    // A level correlated with a range of UAs proves nothing about one of them, so just those with
    // equal ends count. The test uses origtaxa, not the taxa set of the level.
    for (const levelT &level : levelist)
        if (level.ua1 == level.ua2 && level.ua1 >= 1 && level.ua1 <= M)
            unionset16(observed[level.ua1], observed[level.ua1], level.origtaxa);
    // Has to follow the range step above, which looks for uaObserved to tell whether a taxon is in
    // some UA. uaUnmerged cells are left as they are.
    for (int u = 1; u <= M; ++u)
        for (int t = 1; t <= N; ++t)
            if (codes[u][t] == uaObserved && !inset16(t, observed[u]))
                codes[u][t] = uaUnobserved;
    return codes;
}

namespace unitarytable {

// The start values serve as the key of a column without any code from uaObserved up: its first is
// the largest int, which puts it behind the columns that have one.
struct ColumnKey {
    int first = 2147483647, last = -1;
};

// Column a stands before column b.
bool before(const ColumnKey &a, const ColumnKey &b)
{
    // Equal keys count as before each other because of the <=. That suits the heap sort below, but
    // it is no strict ordering, so std::sort must not be given this function.
    return a.first < b.first || (a.first == b.first && a.last <= b.last);
}

// Sorts column[1..n], which holds column numbers; key is looked up by those numbers, not by
// position. n must be at least 2, since the exit test waits for ir to come down to exactly 1;
// uasort returns early for less.
void heapsort(std::vector<int> &column, const std::vector<ColumnKey> &key, int n)
{
    const auto before = [&](int a, int b) { return unitarytable::before(key[a], key[b]); };
    // While l is above 1 the loop builds the heap from the middle down; after that it takes the
    // root off and shrinks ir by one in every round.
    int l = n / 2 + 1, ir = n;
    for (;;) {
        int taken;
        if (l > 1) {
            taken = column[--l];
        } else {
            taken = column[ir];
            // The root holds the key that comes last among those left, so it goes to the end of
            // the shrinking part and the element displaced there is sifted in again from the top.
            column[ir] = column[1];
            if (--ir == 1) {
                column[1] = taken;
                return;
            }
        }
        int i = l, j = 2 * l;
        while (j <= ir) {
            if (j < ir && before(column[j], column[j + 1]))
                ++j;
            if (before(taken, column[j])) {
                column[i] = column[j];
                i = j;
                j *= 2;
            } else {
                // Puts j past the end to leave the loop; taken then lands at i.
                j = ir + 1;
            }
        }
        column[i] = taken;
    }
}

void line(std::string &doc, const std::string &text)
{
    doc += text;
    doc += "\r\n";
}

std::string number(int v) { return std::to_string(v); }

} // namespace unitarytable

void uasort(TarrayII &uaarray, QStringList &headers, int uaM, int uaN)
{
    if (uaN < 2)
        return;
    std::vector<unitarytable::ColumnKey> key(uaN + 1);
    std::vector<int> column(uaN + 1);
    for (int t = 1; t <= uaN; ++t) {
        column[t] = t;
        // Both codes from uaObserved up count, uaUnmerged does not. A column coded 0, 2, 3, 2 from
        // UA 1 on gets first 2 and last 4.
        for (int u = 1; u <= uaM; ++u)
            if (uaarray[u][t] >= uaObserved) {
                key[t].first = std::min(key[t].first, u);
                key[t].last = std::max(key[t].last, u);
            }
    }
    unitarytable::heapsort(column, key, uaN);
    // The columns are overwritten in place, so the permutation has to read from copies.
    const TarrayII codes = uaarray;
    const QStringList names = headers;
    for (int t = 1; t <= uaN; ++t) {
        for (int u = 1; u <= uaM; ++u)
            uaarray[u][t] = codes[u][column[t]];
        headers[t - 1] = names.value(column[t] - 1);
    }
}

int uataxa(const TarrayII &uaarray, int u, int uaN)
{
    int n = 0;
    for (int t = 1; t <= uaN; ++t)
        n += uaarray[u][t] >= uaObserved;
    return n;
}

// Adds the share of the taxa of u that are absent from u-1 to the share of those of u-1 absent
// from u. With 1 of 4 and 2 of 5 that is 0.25 + 0.4 = 0.65; two rows without a common taxon reach
// 2. A uaUnmerged cell is not absent, so it adds to neither side.
double uadissimilarity(const TarrayII &uaarray, int u, int uaN)
{
    int a = 0, b = 0;
    for (int t = 1; t <= uaN; ++t) {
        a += uaarray[u][t] >= uaObserved && uaarray[u - 1][t] == uaAbsent;
        b += uaarray[u - 1][t] >= uaObserved && uaarray[u][t] == uaAbsent;
    }
    return double(a) / uataxa(uaarray, u, uaN) + double(b) / uataxa(uaarray, u - 1, uaN);
}

// Drawn in the layout of the table as it stands; transposed, every point
// (x, y) goes to (y, x) and the texts are written across the other way.
QByteArray uatablesvg(const TarrayII &uaarray, const QStringList &headers, int uaM, bool discontinuities,
                      bool transposed)
{
    using unitarytable::line;
    using unitarytable::number;
    // T comes from the headers, so they need one entry per taxon column of the matrix.
    const int T = static_cast<int>(headers.size()), R = uaM + 1;
    // The code below computes in the untransposed frame and swaps only here, on output.
    const auto xy = [transposed](int x, int y) { return transposed ? std::pair{y, x} : std::pair{x, y}; };
    const auto [W, H] = xy(20 * T + 110, 20 * R + 80);
    std::string doc;
    const auto stroke = [&](int x1, int y1, int x2, int y2, const char *width) {
        const auto [a1, b1] = xy(x1, y1);
        const auto [a2, b2] = xy(x2, y2);
        line(doc, R"(<line x1=")" + number(a1) + R"(" y1=")" + number(b1) + R"(" x2=")" + number(a2) + R"(" y2=")" +
                      number(b2) + R"(" stroke-width=")" + width + R"(" stroke="black" />)");
    };
    line(doc, R"(<?xml version="1.0" encoding="UTF-8"?>)");
    line(doc, R"(<svg xmlns="http://www.w3.org/2000/svg" version="1.2" xmlns:xlink="http://www.w3.org/1999/xlink" viewBox="0 0 )" +
                  number(W) + " " + number(H) + R"(" width="100%" height="100%">)");
    // The far end of the taxon lines in the untransposed frame. W and H are already swapped when
    // transposed, and stroke swaps again, so the original height has to be picked back out.
    const int length = transposed ? W : H;
    for (int i = 1; i <= T; ++i)
        stroke(20 * i + 100, 100, 20 * i + 100, length, "0.5");
    for (int i = 1; i <= T; ++i) {
        const std::string name = xmlescape(headers[i - 1]);
        if (transposed)
            line(doc, R"(<text x="96" y=")" + number(20 * i + 104) +
                          R"(" font-size="12" fill="black" font-family="Arial" text-anchor="end">)" + name + "</text>");
        else
            line(doc, "<text transform=\"translate(" + number(20 * i + 97) +
                          R"svg(,96),rotate(90)" font-size="12" fill="black" font-family="Arial" text-anchor="end">)svg" +
                          name + "</text>");
    }
    const int breadth = transposed ? H : W;
    for (int i = 1; i <= R - 1; ++i) {
        stroke(110, 20 * i + 90, breadth, 20 * i + 90, "0.5");
        const std::string ua = number(uaM - i + 1);
        if (transposed)
            line(doc, R"(<text x=")" + number(20 * i + 90) +
                          R"(" y="95" font-size="16" fill="black" font-family="Arial" text-anchor="middle">)" + ua +
                          "</text>");
        else
            line(doc, R"(<text x="85" y=")" + number(20 * i + 95) +
                          R"(" font-size="16" fill="black" font-family="Arial">)" + ua + "</text>");
        for (int j = 1; j <= T; ++j) {
            // The cell's corner lies 8 units before the crossing of its grid lines at (20j+100,
            // 20i+90), which centres the 16 unit square on it.
            const int code = uaarray[uaM - i + 1][j], x = 20 * j + 92, y = 20 * i + 82;
            const auto square = [&](const char *fill) {
                const auto [a, b] = xy(x, y);
                line(doc, R"(<rect x=")" + number(a) + R"(" y=")" + number(b) + R"(" width="16" height="16" fill=")" +
                              fill + R"(" stroke="none" />)");
            };
            if (code == uaObserved || (code == uaUnobserved && !discontinuities))
                square("black");
            else if (code == uaUnmerged)
                square("gray");
            else if (code == uaUnobserved) {
                stroke(x, y, x + 16, y + 16, "1");
                stroke(x + 16, y, x, y + 16, "1");
            }
        }
    }
    line(doc, "</svg>");
    return QByteArray::fromStdString(doc);
}

// Spaces around the codes are ignored on both sides and the first match wins. A code without a
// match comes back untrimmed, as does one whose entry lies beyond the end of names.
QString finddict(const QString &code, const QStringList &codes, const QStringList &names)
{
    const QString key = code.trimmed();
    for (qsizetype k = 0; k < codes.size(); ++k)
        if (codes[k].trimmed() == key)
            return names.value(k, code);
    return code;
}
