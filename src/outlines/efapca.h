#pragma once
// Principal components of outline shapes without a window: the normalised
// elliptic Fourier coefficients of every outline of a selection
// (efafourier.h) analysed by the shape principal components engine of the
// landmark analyses (landmarks/landpca.h) as M x 4 kmax variables named
// "cosx 1" ... "siny kmax". The coefficients have no missing values, so
// there is no imputation; the group choice and the bootstrap are the
// engine's.

#include "landmarks/landpca.h"
#include "outlines/efafourier.h"

#include <memory>

struct Efapcaresult : Efashapes {
    Landpcaresult pca;
};

// data: outlines accepted by acceptoutlines (at least two rows); options as
// for landpcacompute (missing is ignored).
Efapcaresult efapcacompute(const Tmyarray &data, int kmax, bool rotinv, const Pcaoptions &options,
                           const Pcaprogress &progress = {}, const Pcacancelled &cancelled = {});
