#pragma once
// Outlines for the elliptic Fourier dialog tests, typed into the table, and
// the dialogs' fixture.

#include "../analysis/dialogfixture.h"
#include "../table/tabletest.h"

#include <QPushButton>

#include <cmath>

namespace efatest {

// n ten-point outlines r = 1 + w cos(3t) on ellipses of varying axes, one a row.
inline void putoutlines(TmainData &data, int n)
{
    using namespace tabletest;
    for (int i = 1; i <= n; ++i) {
        const double a = 3 + 0.1 * (i % 4), b = 2 - 0.07 * (i % 3), w = 0.05 * (i % 5);
        for (int k = 0; k < 10; ++k) {
            const double t = 2 * M_PI * k / 10, r = 1 + w * std::cos(3 * t + 0.1 * i);
            data.MainGrid.setCell(col(2 * k + 1), row(i), QString::number(a * r * std::cos(t), 'f', 3));
            data.MainGrid.setCell(col(2 * k + 2), row(i), QString::number(b * r * std::sin(t), 'f', 3));
        }
    }
    saveAsLoaded(data);
}

// A dialog of the elliptic Fourier analyses on the table; compute presses
// "Compute" and waits for the task.
template <class Form> class EfaDialog : public DialogOnTable<Form> {
protected:
    void compute()
    {
        this->form->recomputeButton->click();
        this->wait();
    }
};

} // namespace efatest
