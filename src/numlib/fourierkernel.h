#pragma once
// The radix-2 complex Fourier transform shared by the outline and spectral
// routines: nn complex values (nn a power of two) held 1-based as data[2k - 1]
// (real) and data[2k] (imaginary), transformed in place without scaling;
// value k becomes the sum over j of x[j] exp(sign 2 pi i j k / nn), counted
// from 0. twopi is the value of 2 pi the caller's method is written with.

#include "numlib/arrays.h"

void radix2fft(TarrayD &data, int nn, int sign, double twopi);
