#pragma once
// The radix-2 complex Fourier transform shared by the Fourier routines of the
// library. x points to n doubles holding n / 2 complex values as (real,
// imaginary) pairs, n / 2 a power of two.

#include "numlib/arrays.h"

// The pairs of x into bit-reversed order.
void fftbitreversal(double *x, int n);
// The butterflies, on pairs in bit-reversed order: value k becomes the sum
// over j of x[j] exp(sign 2 pi i j k / (n / 2)), counted from 0, unscaled.
// twopi is the value of 2 pi the caller's method is written with.
void fftbutterflies(double *x, int n, int sign, double twopi);

// Both on nn values held from 1: data[2k - 1] (real) and data[2k]
// (imaginary), k = 1..nn. Nothing happens unless nn is a power of two and
// data holds them.
void radix2fft(TarrayD &data, int nn, int sign, double twopi);
