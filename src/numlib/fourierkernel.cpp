/*
 * Transforms complex data in place, without scaling: the pairs are first put into bit-reversed
 * order, which the butterfly passes need to leave the result in natural order. Both steps count n
 * in doubles, twice the number of points, and index from 0.
 */
#include "numlib/fourierkernel.h"

#include <cmath>
#include <utility>

void fftbitreversal(double *x, int n)
{
    int j = 0;
    for (int i = 0; i < n; i += 2) {
        // Swapping only when j is ahead exchanges each pair once.
        if (j > i) {
            std::swap(x[j], x[i]);
            std::swap(x[j + 1], x[i + 1]);
        }
        // Adds one to the reversed counter, carrying downwards from the top bit: n = 8 gives j =
        // 0, 4, 2, 6.
        int m = n / 2;
        while (m >= 2 && j >= m) {
            j -= m;
            m /= 2;
        }
        j += m;
    }
}

// The twiddle factors advance by the trigonometric recurrence.
void fftbutterflies(double *x, int n, int sign, double twopi)
{
    for (int mmax = 2; n > mmax; mmax *= 2) {
        const int istep = 2 * mmax;
        const double theta = twopi / (sign * mmax);
        const double wtemp = std::sin(theta / 2);
        // This is cos(theta) - 1 without the cancellation at small angles.
        const double wpr = -2 * wtemp * wtemp, wpi = std::sin(theta);
        double wr = 1, wi = 0;
        for (int m = 0; m < mmax; m += 2) {
            for (int i = m; i < n; i += istep) {
                const int j = i + mmax;
                const double tr = wr * x[j] - wi * x[j + 1];
                const double ti = wr * x[j + 1] + wi * x[j];
                x[j] = x[i] - tr;
                x[j + 1] = x[i + 1] - ti;
                x[i] += tr;
                x[i + 1] += ti;
            }
            const double wrOld = wr;
            wr = wr + (wr * wpr - wi * wpi);
            wi = wi + (wi * wpr + wrOld * wpi);
        }
    }
}

void radix2fft(TarrayD &data, int nn, int sign, double twopi)
{
    // A length that is not a power of two, or a short array, leaves data unchanged.
    if (nn < 1 || (nn & (nn - 1)) != 0 || data.size() < 2 * size_t(nn) + 1)
        return;
    fftbitreversal(data.data() + 1, 2 * nn);
    fftbutterflies(data.data() + 1, 2 * nn, sign, twopi);
}
