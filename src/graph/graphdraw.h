#pragma once
// The drawing pass: paints a graph onto its bitmap in a fixed order (frame,
// layers 0 to 3 clipped to the plot area with the grid above layer 0, colour
// scale, axes, legend, margin labels, title) and, with the graph's svg or pdf
// flag set, writes the same drawing into svgfile or pdffile. Drawn on a
// background task (a graph detached from its window), it looks at the task's
// cancel flag every few thousand objects and stops there, unfinished.

#include "graph/graphrecord.h"

#include <string>

class TCanvas;

void grdraw(grcontextP grc);

// The draw routine of one object of layers 0 to 3 (kinds without one are
// skipped).
void grdrawobject(grcontextP grc, int index, TCanvas &canvas);

// Draws the graph once more with svg or pdf set and returns the document
// (empty when the bitmap is too small or the viewport empty): the graph's
// svgfile or pdffile, valid until the next such pass. The export writes it to
// its file. The buffers keep their memory for the next export.
const std::string &grsvgdocument(grcontextP grc);
const std::string &grpdfdocument(grcontextP grc);
