#include "outlines/hanglematch.h"

#include "numlib/arrays.h"
#include "numlib/parallel.h"

#include <cmath>
#include <numbers>

namespace hanglematching {

constexpr double matchpi = std::numbers::pi;
constexpr int walkcap = hanglesamples; // a full turn

int harmonic(int p) { return p + hanglefirstharmonic; }

// exp(i n sigma) for the kept harmonics n.
Hanglecoeffs phasors(double sigma)
{
    Hanglecoeffs e;
    const Hanglecomplex one = std::polar(1.0, sigma);
    Hanglecomplex power = one * one;
    for (int p = 0; p < hangleharmonics; ++p) {
        e[p] = power;
        power *= one;
    }
    return e;
}

// The phasors of every whole step s = 0..hanglesamples - 1 of 2 matchpi / hanglesamples.
std::vector<Hanglecoeffs> stepphasors()
{
    std::vector<Hanglecoeffs> table(hanglesamples);
    for (int s = 0; s < hanglesamples; ++s)
        for (int p = 0; p < hangleharmonics; ++p)
            table[s][p] = std::polar(1.0, 2 * matchpi / hanglesamples * double(harmonic(p)) * s);
    return table;
}

// Calls term(p, n, zr, zi) for every kept harmonic n with z = c[p] exp(i n
// sigma), in plain real arithmetic: the distance search runs this millions
// of times.
template <class Term> void rotatedterms(const Hanglecoeffs &c, double sigma, Term term)
{
    const double cs = std::cos(sigma), sn = std::sin(sigma);
    double er = cs * cs - sn * sn, ei = 2 * cs * sn; // exp(2 i sigma)
    for (int p = 0; p < hangleharmonics; ++p) {
        const double cr = c[p].real(), ci = c[p].imag();
        term(p, double(harmonic(p)), cr * er - ci * ei, cr * ei + ci * er);
        const double next = er * cs - ei * sn;
        ei = er * sn + ei * cs;
        er = next;
    }
}

// Follows the descent of the distance from one start; returns the shift
// where it stops. product[p] = conj(a_n) b_n, so that the derivatives of the
// squared distance at sigma are sums over Im and Re of product exp(i n sigma).
double descend(const Hanglecoeffs &product, double scale, double sigma, bool &capped)
{
    int previous = 0;
    for (int step = 0;; ++step) {
        if (step == hangleiterationcap) {
            capped = true;
            return sigma;
        }
        double g1 = 0, g2 = 0;
        rotatedterms(product, sigma, [&g1, &g2](int, double n, double zr, double zi) {
            g1 += 2 * n * zi;
            g2 += 2 * n * n * zr;
        });
        if (g1 == 0)
            return sigma;
        const double u = std::fabs(g2) + std::sqrt(2 * std::fabs(g1) * scale + g2 * g2);
        const double move = g2 >= 0 ? -2 * g1 / u : (g1 >= 0 ? -u / scale : u / scale);
        const int sign = g1 >= 0 ? 1 : -1;
        const double next = sigma + move;
        if ((sign == 1 && next >= sigma) || (sign == -1 && next <= sigma) || sign == -previous)
            return sigma;
        previous = sign;
        sigma = next;
    }
}

double distanceat(const Hanglecoeffs &a, const Hanglecoeffs &b, double sigma)
{
    double f = 0;
    rotatedterms(b, sigma, [&f, &a](int p, double, double zr, double zi) {
        const double dr = a[p].real() - zr, di = a[p].imag() - zi;
        f += dr * dr + di * di;
    });
    return std::sqrt(f);
}

// The mean of two clusters, each moved by its shift and weighted.
void weightedmean(Hanglecoeffs &into, const Hanglecoeffs &other, double fi, double fj, double si, double sj)
{
    const Hanglecoeffs ei = phasors(si), ej = phasors(sj);
    for (int p = 0; p < hangleharmonics; ++p)
        into[p] = fi * into[p] * ei[p] + fj * other[p] * ej[p];
}

// Distance and best shift of every pair (i < j) of clusters, by index.
class Pairtable {
public:
    explicit Pairtable(int n) : n_(n), d_(size_t(n) * n) {}
    Shiftdistance &at(int i, int j) { return d_[size_t(i) * n_ + j]; }

private:
    int n_;
    std::vector<Shiftdistance> d_;
};


// The move of -hanglesamples/2 + 1 .. hanglesamples/2 steps with the smallest
// distance(move); 0 unless it gains more than rounding on distance(0).
template <class Distance> int bestwholestep(Distance distance, const Hanglecoeffs &own, const Hanglecoeffs &mean)
{
    const double d0 = distance(0);
    double best = d0;
    int bestmove = 0;
    for (int move = -hanglesamples / 2 + 1; move <= hanglesamples / 2; ++move) {
        const double d = distance(move);
        if (d < best) {
            best = d;
            bestmove = move;
        }
    }
    double size = 0;
    for (int p = 0; p < hangleharmonics; ++p)
        size += std::norm(own[p]) + std::norm(mean[p]);
    return best < d0 - 1e-12 * size ? bestmove : 0;
}

// Steps the shift down while that lowers distance(shift), then up; at most a
// full turn each way.
template <class Distance> void walk(Distance distance, int &shift, Hanglelog &log)
{
    double d0 = distance(shift);
    for (int direction : {-1, 1}) {
        for (int step = 0;; ++step) {
            const double d = distance(shift + direction);
            if (!(d < d0))
                break;
            if (step == walkcap) {
                log.capreached(log.walkcapped, walkcap);
                break;
            }
            shift += direction;
            d0 = d;
        }
    }
}

} // namespace hanglematching

using namespace hanglematching;

Shiftdistance bestshift(const Hanglecoeffs &a, const Hanglecoeffs &b)
{
    double scale = 0;
    Hanglecoeffs product;
    for (int p = 0; p < hangleharmonics; ++p) {
        const double n = harmonic(p);
        scale += 2 * std::abs(a[p]) * std::abs(b[p]) * n * n * n;
        product[p] = std::conj(a[p]) * b[p];
    }
    const int highest = hangleharmonics + hanglefirstharmonic; // the highest coefficient index
    Shiftdistance best;
    for (int start = 0; start <= 2 * highest - 2; ++start) {
        const double sigma = descend(product, scale, start * matchpi / (highest - 1 + 0.5), best.capped);
        const double d = distanceat(a, b, sigma);
        if (start == 0 || d < best.distance)
            best = {d, sigma, best.capped};
    }
    if (best.shift > matchpi)
        best.shift -= 2 * matchpi;
    return best;
}

void matchincremental(std::vector<Hanglecoeffs> &coeffs, Hanglelog &log, const std::function<bool()> &cancelled)
{
    const int count = int(coeffs.size());
    if (count < 2)
        return;
    const std::vector<Hanglecoeffs> phase = stepphasors();
    auto at = [&phase](int s) -> const Hanglecoeffs & { return phase[((s % hanglesamples) + hanglesamples) % hanglesamples]; };
    std::vector<int> shift(count, 0);
    // The sum of the shifted coefficients of the outlines taken so far.
    Hanglecoeffs sum = coeffs[0];
    auto resum = [&](int taken) {
        sum.fill(0);
        for (int r = 0; r < taken; ++r)
            for (int p = 0; p < hangleharmonics; ++p)
                sum[p] += coeffs[r][p] * at(shift[r])[p];
    };
    for (int taken = 2; taken <= count; ++taken) {
        for (int p = 0; p < hangleharmonics; ++p)
            sum[p] += coeffs[taken - 1][p];
        bool moved = true;
        for (int pass = 0; moved; ++pass) {
            if (pass == hangleiterationcap) {
                log.capreached(log.passcapped, hangleiterationcap);
                break;
            }
            moved = false;
            for (int l = taken - 1; l >= 0; --l) {
                if (cancelled && cancelled())
                    return;
                const Hanglecoeffs &own = coeffs[l];
                Hanglecoeffs mean;
                for (int p = 0; p < hangleharmonics; ++p)
                    mean[p] = (sum[p] - own[p] * at(shift[l])[p]) / double(taken - 1);
                auto distance = [&](int s) {
                    const Hanglecoeffs &e = at(s);
                    double d = 0;
                    for (int p = 0; p < hangleharmonics; ++p)
                        d += std::norm(own[p] * e[p] - mean[p]);
                    return d;
                };
                const int from = shift[l];
                // An outline just added takes the best of every whole step: a
                // walk from its start would stop in the nearest dip, which for
                // outlines led by their even harmonics is often the one half a
                // turn away, with the odd harmonics flipped. Later passes walk.
                if (pass == 0 && l == taken - 1)
                    shift[l] = from + bestwholestep([&](int move) { return distance(from + move); }, own, mean);
                else
                    walk(distance, shift[l], log);
                if (shift[l] != from) {
                    moved = true;
                    for (int p = 0; p < hangleharmonics; ++p)
                        sum[p] += own[p] * (at(shift[l])[p] - at(from)[p]);
                }
            }
        }
        int total = 0;
        for (int r = 0; r < taken; ++r)
            total += shift[r];
        const int centre = total / taken; // truncated towards zero
        for (int r = 0; r < taken; ++r)
            shift[r] -= centre;
        resum(taken);
    }
    for (int r = 0; r < count; ++r)
        for (int p = 0; p < hangleharmonics; ++p)
            coeffs[r][p] *= at(shift[r])[p];
}

void matchtree(std::vector<Hanglecoeffs> &coeffs, Hanglelog &log, const std::function<bool()> &cancelled)
{
    const int count = int(coeffs.size());
    if (count < 2)
        return;
    std::vector<Hanglecoeffs> mean = coeffs;
    std::vector<int> size(count, 1), cluster(count);
    std::vector<double> shift(count, 0);
    for (int r = 0; r < count; ++r)
        cluster[r] = r;
    Pairtable pairs(count);
    auto pair = [&pairs, &mean](int i, int j) { pairs.at(i, j) = bestshift(mean[i], mean[j]); };
    // The distances of all pairs, each column of pairs (i < j) a piece.
    parallelpieces(count - 1, 3e5 * count * count, [&pair](int piece) {
        const int j = piece + 1;
        for (int i = 0; i < j; ++i)
            pair(i, j);
    });
    if (cancelled && cancelled())
        return;
    int bp = 0, bq = 1;
    for (int j = 1; j < count; ++j)
        for (int i = 0; i < j; ++i) {
            if (pairs.at(i, j).capped)
                log.capreached(log.searchcapped, hangleiterationcap);
            if (pairs.at(i, j).distance <= pairs.at(bp, bq).distance)
                bp = i, bq = j;
        }
    for (int join = 1; join < count; ++join) {
        if (cancelled && cancelled())
            return;
        const int p = bp, q = bq;
        const double s = pairs.at(p, q).shift;
        const double n = size[p] + size[q], fi = size[p] / n, fj = size[q] / n, si = -fj * s, sj = fi * s;
        weightedmean(mean[p], mean[q], fi, fj, si, sj);
        size[p] += size[q];
        size[q] = 0;
        for (int r = 0; r < count; ++r) {
            if (cluster[r] == p) {
                shift[r] += si;
            } else if (cluster[r] == q) {
                shift[r] += sj;
                cluster[r] = p;
            }
        }
        parallelpieces(count, 3e5 * count, [&](int i) {
            if (i != p && size[i] > 0)
                pair(std::min(i, p), std::max(i, p));
        });
        bool found = false;
        for (int j = 1; j < count; ++j) {
            if (size[j] == 0)
                continue;
            for (int i = 0; i < j; ++i) {
                if (size[i] == 0)
                    continue;
                if (pairs.at(i, j).capped)
                    log.capreached(log.searchcapped, hangleiterationcap);
                if (!found || pairs.at(i, j).distance <= pairs.at(bp, bq).distance)
                    bp = i, bq = j;
                found = true;
            }
        }
    }
    for (int r = 0; r < count; ++r)
        shiftstart(coeffs[r], shift[r]);
}
