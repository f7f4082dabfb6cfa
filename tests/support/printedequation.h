#pragma once
// A printed equation evaluated as a reader would, from the text alone and in
// more than double precision: "y = 0.03447x^2 - 0.01311x + 2.575",
// "1.5x2-0.3x+2" (a digit right after the variable is its power), "y = 25 /
// (1 + 40.14*exp(-0.3003u)), u = x-13". It reads numbers (with an E
// exponent), the variable x or u, + - * / ^, exp( ), parentheses and
// products written without a sign ("0.8x", "2(x - 1)"); a trailing
// ", u = x-c" or ", u = x+c" says what u is. NaN when the text does not read
// as an equation. The checks that a printed equation or line gives its fit
// back evaluate it with this.

#include <QString>

namespace printedequation {

long double evaluate(const QString &equation, long double x);

} // namespace printedequation
