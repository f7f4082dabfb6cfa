#include "numlib/fourierkernel.h"

#include <cmath>
#include <utility>

void radix2fft(TarrayD &data, int nn, int sign, double twopi)
{
    const int n = 2 * nn;
    if (nn < 1 || data.size() < size_t(n) + 1)
        return;
    double *x = data.data();
    // Bit reversal.
    int j = 1;
    for (int i = 1; i < n; i += 2) {
        if (j > i) {
            std::swap(x[j], x[i]);
            std::swap(x[j + 1], x[i + 1]);
        }
        int m = n / 2;
        while (m >= 2 && j > m) {
            j -= m;
            m /= 2;
        }
        j += m;
    }
    // Butterflies, the twiddle factors by the trigonometric recurrence.
    for (int mmax = 2; n > mmax; mmax *= 2) {
        const int istep = 2 * mmax;
        const double theta = twopi / (sign * mmax);
        const double wtemp = std::sin(0.5 * theta);
        const double wpr = -2 * wtemp * wtemp, wpi = std::sin(theta);
        double wr = 1, wi = 0;
        for (int m = 1; m < mmax; m += 2) {
            for (int i = m; i <= n; i += istep) {
                const int k = i + mmax;
                const double tr = wr * x[k] - wi * x[k + 1];
                const double ti = wr * x[k + 1] + wi * x[k];
                x[k] = x[i] - tr;
                x[k + 1] = x[i + 1] - ti;
                x[i] += tr;
                x[i + 1] += ti;
            }
            const double wrOld = wr;
            wr = wr + wr * wpr - wi * wpi;
            wi = wi + wi * wpr + wrOld * wpi;
        }
    }
}
