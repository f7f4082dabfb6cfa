/*
 * Builds the grid and graph pages and fills in the header cells and row numbers that result grids
 * have in common. The caller supplies the page widget, which gets a new layout here, so it must
 * not have one yet. The returned grid or panel belongs to that page through Qt parenting and must
 * not be deleted separately.
 */
#include "strat/unitarypages.h"

#include "analysis/graphpanel.h"
#include "platform/formparts.h"
#include "platform/numberformat.h"
#include "platform/resultgrid.h"

#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

using platform::ResultGrid;

namespace unitarypages {

ResultGrid *gridpage(QWidget *page, const char *name, const QString &heading)
{
    auto *layout = new QVBoxLayout(page);
    if (!heading.isEmpty())
        layout->addWidget(new QLabel(heading));
    auto *grid = named(new ResultGrid, name);
    layout->addWidget(grid);
    return grid;
}

TgraphPanel *graphpage(QWidget *dialog, QWidget *page, int number)
{
    auto *panel = new TgraphPanel(dialog, 472, 392);
    panel->setObjectName(QStringLiteral("graphPanel%1").arg(number));
    panel->PaintBox1->setObjectName(QStringLiteral("PaintBox%1").arg(number));
    panel->graphsetButton->setObjectName(QStringLiteral("graphsetButton%1").arg(number));
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(panel);
    return panel;
}

void setheaders(ResultGrid &grid, const QStringList &headers, int width)
{
    for (int c = 0; c < headers.size(); ++c) {
        grid.setcell(c, 0, headers[c]);
        if (width > 0)
            grid.setcolwidth(c, width);
    }
}

// The conversion to double is exact for whole numbers up to 2^53.
QString inttext(std::int64_t n) { return numfmt::floattostr(double(n)); }

void uasectiongrid(ResultGrid &grid, const TarrayI &seclist, int sections, int uas, int firstwidth)
{
    grid.setsize(sections + 1, 1);
    grid.setsize(sections + 1, uas + 1);
    grid.setcolwidth(0, firstwidth);
    for (int c = 1; c <= sections; ++c) {
        grid.setcolwidth(c, 32);
        // Grid columns count from 1 because column 0 holds the row numbers, while seclist counts
        // from 0.
        grid.setcell(c, 0, inttext(seclist[size_t(c) - 1]));
    }
    // With 5 associations, row 1 shows 5 and row 5 shows 1.
    for (int r = 1; r <= uas; ++r)
        grid.setcell(0, r, inttext(uas - r + 1));
}

} // namespace unitarypages
