#pragma once
// Tests of normality: Shapiro-Wilk W, Jarque-Bera, Lilliefors and
// Anderson-Darling. The last three add a Monte Carlo p from samples of the
// shared normal generator; the normality dialog empties the generator's
// normal cache first (resetgausscache(0)) so that these p values repeat
// from one run of the program to the next.
//
// A constant sample sets the statistic to missingcode and leaves p and pmc
// as the caller initialised them.

#include "numlib/arrays.h"

// Shapiro-Wilk W of the ascending x[1..n] with Royston's p (AS R94). nu is the
// number of uncensored values (callers pass n), nh = n div 2 the number of
// coefficients a[1..nh]. init says that a already holds the coefficients for
// this n; the routine sets it after filling a. A negative w on entry holds -W
// for a known W, whose p alone is then computed. When a precondition fails
// the routine leaves pw = 1 and, unless w was negative, w = 1.
void swilk(bool &init, const TarrayD &x, int n, int nu, int nh, TarrayD &a, double &w, double &pw);
// c[0] + c[1] x + ... + c[nord - 1] x^(nord - 1).
double polyeval(const double c[], int nord, double x);

// Jarque-Bera JB of x[1..n] (x unchanged), its chi-square p and a Monte Carlo
// p from nmc simulated samples.
void jarquebera(const TarrayD &x, int n, int nmc, double &jb, double &p, double &pmc);
// Lilliefors D of x[1..n] (sorted in place), its tabulated p and a Monte
// Carlo p (1 when nmc <= 1).
void lilliefors(TarrayD &x, int n, int nmc, double &l, double &p, double &pmc);
// Anderson-Darling A^2 of x[1..n] (sorted in place), its p and a Monte Carlo p
// (1 when nmc <= 1). p comes from D'Agostino and Stephens' approximation on
// A* = A^2 (1 + 0.75/n + 2.25/n^2), taken up to A* = 100; beyond, p is its
// value there (about 2.5e-167), which the p of a larger A^2 is below.
void andersondarling(TarrayD &x, int n, int nmc, double &a2, double &p, double &pmc);
// Whether the p of A^2 for n values is that bound: the true p is less.
bool andersondarlingpbound(double a2, int n);
