#pragma once
// Timeseries > Point events: the Laplace test of a trend in the density of
// the events of one column of times, and the M test of their waiting times
// against a Poisson process, each with a Monte Carlo p.

#include "timeseries/seriestextform.h"

class TpointeventsForm : public TseriestextForm {
    Q_OBJECT
public:
    explicit TpointeventsForm(QWidget *owner = nullptr);

    void execute();
};
