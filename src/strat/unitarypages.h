#pragma once
// Pieces the result pages of the Unitary Associations dialog share: a page
// holding one grid or one graph, header rows, whole-number texts and the
// frame of a grid of unitary associations by section.

#include "numlib/arrays.h"

#include <QString>
#include <QStringList>
#include <cstdint>

class QWidget;
class TgraphPanel;
namespace platform {
class ResultGrid;
}

namespace unitarypages {

// A page holding one result grid under an optional heading.
platform::ResultGrid *gridpage(QWidget *page, const char *name, const QString &heading = {});
// A page holding a graph panel of 472 by 392 whose paint box and settings
// button carry the graph's number (PaintBox3, graphsetButton3).
TgraphPanel *graphpage(QWidget *dialog, QWidget *page, int number);
// Row 0 of the grid; each column given the width unless it is 0.
void setheaders(platform::ResultGrid &grid, const QStringList &headers, int width);
QString inttext(std::int64_t n);
// A grid of uas rows below a header row and a column per selected section
// headed by its number among all sections of the data (seclist); the
// youngest association in the top row.
void uasectiongrid(platform::ResultGrid &grid, const TarrayI &seclist, int sections, int uas, int firstwidth);

} // namespace unitarypages
