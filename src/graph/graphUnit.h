#pragma once
// The graph engine: everything a dialog needs to build, scale and draw a
// graph and to write it as SVG or PDF.

#include "graph/graphaxes.h"
#include "graph/graphcolors.h"
#include "graph/graphdocs.h"
#include "graph/graphdraw.h"
#include "graph/graphlines.h"
#include "graph/graphpolys.h"
#include "graph/graphrecord.h"
#include "graph/graphshapes.h"
#include "graph/graphsymbols.h"
#include "graph/graphtexts.h"
#include "graph/graphviewport.h"
// The composite plotting routines that analysis dialogs call.
#include "graph/graphboxplot.h"
#include "graph/graphcontours.h"
#include "graph/graphellipses.h"
#include "graph/graphgroups.h"
#include "graph/graphhistogram.h"
#include "graph/graphlabels.h"
#include "graph/graphmatrix.h"
#include "graph/graphmst.h"
#include "graph/graphpoints.h"
#include "graph/graphrose.h"
#include "graph/graphseries.h"
#include "graph/graphtps.h"
