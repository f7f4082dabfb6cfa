/*
 * Builds the page on which the user picks how many standard errors a table shows, and turns that
 * pick into the column's header and numbers.
 */
#include "diversity/rarefactionparts.h"

#include "platform/formparts.h"
#include "platform/resultgrid.h"

#include <QComboBox>
#include <QVBoxLayout>

QWidget *rarefactionnumberspage(QComboBox *&gridCombo, platform::ResultGrid *&grid)
{
    auto *page = new QWidget;
    auto *column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    gridCombo = named(new QComboBox, "gridCombo");
    // The order matters, because the choice is read by index: 0 is one sigma, 2 is no errors.
    gridCombo->addItems({QStringLiteral("One-sigma"), QStringLiteral("Two-sigma"), QStringLiteral("None")});
    gridCombo->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    column->addWidget(gridCombo);
    grid = named(new platform::ResultGrid, "TMSFMXGrid1");
    column->addWidget(grid, 1);
    return page;
}

QString stderrheader(const QComboBox &gridCombo)
{
    return gridCombo.currentIndex() == 0 ? QStringLiteral("Std.err 1s") : QStringLiteral("Std.err 2s");
}

// An error of 1.5 shows as 1.5 at index 0 and as 3 at any other index.
double shownerror(const QComboBox &gridCombo, double se) { return gridCombo.currentIndex() == 0 ? se : 2 * se; }
