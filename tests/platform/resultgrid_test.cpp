#include "platform/resultgrid.h"
#include "platform/resultgridsource.h"
#include "platform/resulttext.h"
#include "testsupport.h"

#include <QFont>
#include <QHeaderView>
#include <QCoreApplication>
#include <QImage>
#include <QMouseEvent>
#include <QScrollBar>
#include <QStyleOptionViewItem>
#include <cmath>
#include <gtest/gtest.h>

namespace resultgrid_test {

using platform::ResultGrid;

TEST(ResultGrid, PValuesBelowFivePercentAreTinted)
{
    const std::pair<double, TAlphaColor> cases[] = {
        {0.05, colors::White},  {0.0499, colors::AttributeBackground}, {NAN, colors::White},
        {0, colors::AttributeBackground}, {0.5, colors::White},
    };
    for (const auto &[p, tint] : cases)
        EXPECT_EQ(platform::ptint(p), tint) << p;

    ResultGrid grid;
    grid.setsize(2, 2);
    grid.setp(1, 1, 0.012345678, 4);
    EXPECT_EQ(grid.cell(1, 1), "0.01235");
    EXPECT_EQ(grid.background(1, 1), colors::AttributeBackground);
    EXPECT_EQ(grid.model()->index(1, 1).data(Qt::BackgroundRole).value<QColor>(), QColor(0xFA, 0xEB, 0xD7));
    // A recomputed p that is no longer small turns its cell white again.
    grid.setp(1, 1, 0.00009999, 4);
    EXPECT_EQ(grid.cell(1, 1), "9.999E-05");
    grid.setp(1, 1, NAN, 4);
    EXPECT_EQ(grid.cell(1, 1), "NA");
    EXPECT_EQ(grid.background(1, 1), colors::White);
}

// A window opens as wide as its grid asks: a narrow table whole, a table of
// many columns (species, grid nodes) no wider than MostWidthShown, scrolling.
TEST(ResultGrid, AsksForRoomForANarrowTableOnly)
{
    ResultGrid narrow, wide;
    narrow.setsize(3, 4);
    wide.setsize(60, 4);
    const int frame = 2 * narrow.frameWidth();
    EXPECT_EQ(narrow.sizeHint().width(), frame + 300); // three columns of 100 pixels
    EXPECT_LE(wide.sizeHint().width(), frame + ResultGrid::MostWidthShown);
    EXPECT_GE(wide.sizeHint().width(), frame + 500);
    EXPECT_GT(wide.sizeHint().height(), narrow.sizeHint().height()) << "room for the horizontal scroll bar";
}

TEST(ResultGrid, ResizingKeepsTheCellsThatRemain)
{
    ResultGrid grid;
    grid.setsize(3, 3);
    grid.setcell(1, 2, "x");
    grid.setbackground(1, 2, colors::AttributeBackground);
    grid.setcell(2, 0, "gone");
    grid.setsize(2, 4);
    EXPECT_EQ(grid.colCount(), 2);
    EXPECT_EQ(grid.rowCount(), 4);
    EXPECT_EQ(grid.cell(1, 2), "x");
    EXPECT_EQ(grid.background(1, 2), colors::AttributeBackground);
    EXPECT_EQ(grid.background(1, 3), colors::White);
    grid.setsize(3, 4);
    EXPECT_EQ(grid.cell(2, 0), "") << "a column dropped and added again comes back empty";
    // Row 0 and column 0 are cells: the empty corner is the first field.
    grid.setcell(0, 1, "N");
    grid.setcell(1, 0, "A");
    EXPECT_EQ(gridtotext(grid.cells()), "\tA\t\r\nN\t\t\r\n\tx\t\r\n\t\t\r\n");
}

TEST(ResultGrid, ShowsLeftAlignedCellsWithoutHeaders)
{
    ResultGrid grid;
    grid.setsize(1, 1);
    grid.setcell(0, 0, "label");
    EXPECT_TRUE(grid.horizontalHeader()->isHidden());
    EXPECT_TRUE(grid.verticalHeader()->isHidden());
    EXPECT_EQ(grid.columnWidth(0), 100);
    EXPECT_EQ(grid.rowHeight(0), 20);
    EXPECT_EQ(grid.editTriggers(), QAbstractItemView::NoEditTriggers);
    EXPECT_EQ(grid.selectionMode(), QAbstractItemView::NoSelection);
    const auto align = grid.model()->index(0, 0).data(Qt::TextAlignmentRole).value<Qt::Alignment>();
    EXPECT_TRUE(align & Qt::AlignLeft);
}

TEST(ResultGrid, AnUpdateReachesTheViewOnce)
{
    ResultGrid grid;
    int resets = 0, changes = 0;
    QObject::connect(grid.model(), &QAbstractItemModel::modelReset, [&] { ++resets; });
    QObject::connect(grid.model(), &QAbstractItemModel::dataChanged, [&] { ++changes; });
    grid.beginupdate();
    grid.setsize(4, 16);
    for (int r = 0; r < 16; ++r)
        grid.setcell(1, r, QString::number(r));
    grid.setp(2, 3, 0.01, 4);
    grid.endupdate();
    EXPECT_EQ(resets, 1);
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(grid.model()->rowCount(), 16);
    EXPECT_EQ(grid.model()->index(15, 1).data().toString(), "15");
    grid.setcell(1, 0, "one");
    EXPECT_EQ(changes, 1) << "outside an update every change is shown";
}

// New results in a grid of the same shape (an option switched) reach the
// view as one change of the cells: the view stays where it was scrolled and
// repaints only the cells, while the columns fit the new texts as after a
// reset (narrower again, down to a width of their own) and no row stays
// selected.
TEST(ResultGrid, ARefillOfTheSameShapeKeepsTheViewAndFitsTheColumns)
{
    ResultGrid grid;
    grid.setrowselection();
    grid.resize(300, 200);
    grid.show();
    const auto fill = [&](const QString &text) {
        grid.beginupdate();
        grid.setsize(3, 100);
        for (int r = 0; r < 100; ++r) {
            grid.setcell(1, r, text);
            grid.setcell(2, r, text);
        }
        grid.endupdate();
        QCoreApplication::processEvents();
    };
    grid.setcolwidth(2, 70);
    fill(QStringLiteral("-1.2345678901234E+300 and more"));
    ASSERT_GT(grid.columnWidth(1), 100);
    ASSERT_GT(grid.columnWidth(2), 70);
    grid.verticalScrollBar()->setValue(grid.verticalScrollBar()->maximum() / 2);
    const int scrolled = grid.verticalScrollBar()->value();
    ASSERT_GT(scrolled, 0);
    grid.selectrow(50);
    ASSERT_EQ(grid.selectedrow(), 50);

    int resets = 0, changes = 0;
    QObject::connect(grid.model(), &QAbstractItemModel::modelReset, [&] { ++resets; });
    QObject::connect(grid.model(), &QAbstractItemModel::dataChanged, [&] { ++changes; });
    fill(QStringLiteral("0.5"));
    EXPECT_EQ(resets, 0);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(grid.verticalScrollBar()->value(), scrolled);
    EXPECT_EQ(grid.selectedrow(), -1);
    EXPECT_EQ(grid.columnWidth(1), 100) << "the default width again";
    EXPECT_EQ(grid.columnWidth(2), 70) << "the column's own width again";
    EXPECT_EQ(grid.model()->index(99, 2).data().toString(), "0.5");
}

// The width Qt's own delegate asks for to show the cell's text whole.
int delegatewidth(const ResultGrid &grid, int c, int r)
{
    QStyleOptionViewItem option;
    option.initFrom(&grid);
    option.font = grid.font();
    const QModelIndex index = grid.model()->index(r, c);
    option.features |= QStyleOptionViewItem::HasDisplay;
    option.text = index.data().toString();
    return grid.itemDelegate()->sizeHint(option, index).width();
}

// A column grows to show its widest text (a p value of a crabs pair was cut
// to "2...."), after writes in an update and after single writes, and never
// narrows; a column with a width of its own grows from it for a wider text
// (a heading "Armed.Forces" was cut), and a swatch's hidden text and a
// heading merged across columns leave the widths as they are.
TEST(ResultGrid, ColumnsGrowToShowTheirTexts)
{
    ResultGrid grid;
    grid.horizontalHeader()->setDefaultSectionSize(40);
    grid.setsize(4, 3);
    grid.setcolwidth(3, 30);
    grid.beginupdate();
    grid.setcell(0, 0, "a heading across every column of the grid");
    grid.setspan(0, 0, 4);
    grid.setcell(1, 1, "2.1093E-138");
    grid.setcell(0, 2, "a row label");
    grid.setcell(2, 1, "hidden under a swatch");
    grid.setswatch(2, 1, 0xFF000000u);
    grid.setcell(3, 2, "a text wider than its fixed column");
    grid.endupdate();
    QCoreApplication::processEvents();
    EXPECT_GE(grid.columnWidth(1), delegatewidth(grid, 1, 1));
    EXPECT_GE(grid.columnWidth(0), delegatewidth(grid, 0, 2));
    EXPECT_LT(grid.columnWidth(0), delegatewidth(grid, 0, 0)) << "the heading spans the grid";
    EXPECT_EQ(grid.columnWidth(2), 40);
    EXPECT_GE(grid.columnWidth(3), delegatewidth(grid, 3, 2));

    grid.setcell(2, 2, "-1.2345678901234E+300");
    grid.sizeHint(); // the window's size takes the wider column at once
    const int wide = grid.columnWidth(2);
    EXPECT_GE(wide, delegatewidth(grid, 2, 2));
    grid.setcell(2, 2, "1");
    QCoreApplication::processEvents();
    EXPECT_EQ(grid.columnWidth(2), wide);
}

TEST(ResultGrid, SwatchesHideTheirTextOnlyOnScreen)
{
    ResultGrid grid;
    grid.setsize(2, 2);
    grid.setcolwidth(1, 30);
    grid.setcell(1, 1, "1");
    grid.setswatch(1, 1, 0xFF000000u);
    grid.setcell(0, 1, "label");
    grid.setturnedheader(80);
    grid.resize(200, 200);
    grid.setsize(3, 2); // sizes survive a change of size
    EXPECT_EQ(grid.columnWidth(1), 30);
    EXPECT_EQ(grid.rowHeight(0), 80);
    EXPECT_EQ(grid.swatch(1, 1), 0xFF000000u);
    EXPECT_EQ(grid.swatch(0, 1), 0u);
    EXPECT_EQ(gridtotext(grid.cells()), "\t\t\r\nlabel\t1\t\r\n");

    const QImage image = grid.viewport()->grab().toImage();
    const QRect cell = grid.visualRect(grid.model()->index(1, 1));
    EXPECT_EQ(image.pixelColor(cell.center()), QColor(Qt::black));
    EXPECT_EQ(image.pixelColor(cell.topLeft()), QColor(Qt::white)); // the inset edge
}

// The columns of a cell's text that hold dark pixels, as [first, last]
// relative to the cell; {-1, -1} when none does.
std::pair<int, int> inkcolumns(ResultGrid &grid, int c, int r)
{
    const QImage image = grid.viewport()->grab().toImage();
    const QRect cell = grid.visualRect(grid.model()->index(r, c));
    int first = -1, last = -1;
    for (int x = cell.left(); x <= cell.right(); ++x)
        for (int y = cell.top(); y <= cell.bottom(); ++y)
            if (image.pixelColor(x, y).lightness() < 128) {
                if (first < 0)
                    first = x - cell.left();
                last = x - cell.left();
                break;
            }
    return {first, last};
}

// Plain cells show their text on their background in their alignment, a
// text wider than its cell cut to it.
TEST(ResultGrid, PlainCellsShowTheirTextAligned)
{
    ResultGrid grid;
    grid.setsize(1, 4);
    grid.setcolwidth(0, 200);
    grid.resize(300, 200);
    grid.setcell(0, 0, "88");
    grid.setcell(0, 1, "88");
    grid.setalignment(0, 1, Qt::AlignRight);
    grid.setcell(0, 2, QString(60, QLatin1Char('8')));
    grid.setbackground(0, 3, colors::AttributeBackground);
    const auto [leftfirst, leftlast] = inkcolumns(grid, 0, 0);
    const auto [rightfirst, rightlast] = inkcolumns(grid, 0, 1);
    EXPECT_GE(leftfirst, 0) << "no text drawn";
    EXPECT_LT(leftlast, 50);
    EXPECT_GT(rightfirst, 150);
    EXPECT_LT(rightlast, 200);
    const auto [longfirst, longlast] = inkcolumns(grid, 0, 2);
    EXPECT_LT(longfirst, 10);
    EXPECT_LT(longlast, 200) << "the text ran past its cell";
    EXPECT_GT(longlast, 150);
    const QImage image = grid.viewport()->grab().toImage();
    EXPECT_EQ(image.pixelColor(grid.visualRect(grid.model()->index(3, 0)).center()),
              colors::toQColor(colors::AttributeBackground));
}

// A heading merged across the grid, bold and centred, shows so in the view,
// survives a growing grid and goes with a new set of cells.
TEST(ResultGrid, MergedBoldAndAlignedCells)
{
    ResultGrid grid;
    grid.setsize(7, 3);
    grid.setcell(0, 1, "Heading");
    grid.setspan(0, 1, 7);
    grid.setbold(0, 1, true);
    grid.setalignment(0, 1, Qt::AlignHCenter);
    grid.setalignment(3, 2, Qt::AlignRight);
    EXPECT_EQ(grid.columnSpan(1, 0), 7);
    EXPECT_TRUE(grid.model()->index(1, 0).data(Qt::FontRole).value<QFont>().bold());
    EXPECT_EQ(grid.model()->index(1, 0).data(Qt::TextAlignmentRole).value<Qt::Alignment>(),
              Qt::AlignHCenter | Qt::AlignVCenter);
    EXPECT_EQ(grid.alignment(3, 2), Qt::AlignRight);
    EXPECT_FALSE(grid.bold(1, 1));

    grid.beginupdate();
    grid.setsize(7, 5);
    grid.endupdate();
    EXPECT_EQ(grid.span(0, 1), 7);
    EXPECT_EQ(grid.columnSpan(1, 0), 7);
    EXPECT_TRUE(grid.bold(0, 1));

    grid.setsize(7, 1);
    EXPECT_EQ(grid.span(0, 1), 1) << "the row is gone";
    grid.setsize(7, 3);
    EXPECT_FALSE(grid.bold(0, 1));

    grid.setspan(0, 0, 3);
    grid.setcells(CellStore());
    EXPECT_EQ(grid.span(0, 0), 1);
}

TEST(ResultGrid, ACellSourceIsReadOnDemandAndStoredOnAWrite)
{
    ResultGrid grid;
    grid.setsize(1, 1);
    grid.setbackground(0, 0, colors::AttributeBackground);
    int reads = 0;
    platform::setcellsource(grid, 3, 2, [&reads](int c, int r) {
        ++reads;
        return QStringLiteral("%1,%2").arg(c).arg(r);
    });
    EXPECT_EQ(reads, 0);
    EXPECT_EQ(grid.colCount(), 3);
    EXPECT_EQ(grid.rowCount(), 2);
    EXPECT_EQ(grid.cell(2, 1), "2,1");
    EXPECT_EQ(grid.model()->index(1, 2).data().toString(), "2,1");
    EXPECT_EQ(grid.background(0, 0), colors::White);
    EXPECT_EQ(gridtotext(grid.cells()), "0,0\t1,0\t2,0\r\n0,1\t1,1\t2,1\r\n");
    // A write keeps the source's texts as stored cells.
    grid.setcell(0, 0, "corner");
    EXPECT_EQ(gridtotext(grid.cells()), "corner\t1,0\t2,0\r\n0,1\t1,1\t2,1\r\n");
    grid.setsize(2, 2);
    EXPECT_EQ(grid.cell(1, 1), "1,1");
}

// The text of a source of 200 rows, made in pieces of rows in any order
// (here the last first), is the cells in their order: ASCII, a letter
// outside it, a text longer than a number and empty cells.
TEST(ResultGrid, TheTextOfAGridIsItsCellsInOrderHoweverItsPiecesAreMade)
{
    ResultGrid grid;
    const QString longtext(100, QLatin1Char('x'));
    const auto text = [&longtext](int c, int r) -> QString {
        switch (c) {
        case 0: return QString::number(r);
        case 1: return r % 3 == 0 ? QStringLiteral("\u00b5m %1").arg(r) : r % 3 == 1 ? longtext : QString();
        default: return QStringLiteral("%1.5").arg(-r);
        }
    };
    platform::setcellsource(grid, 3, 200, text);
    QString expected;
    for (int r = 0; r < 200; ++r)
        expected += text(0, r) + "\t" + text(1, r) + "\t" + text(2, r) + "\r\n";
    int pieces = 0;
    const QByteArray made = platform::gridtoutf8(grid, [&pieces](int count, const std::function<void(int)> &work) {
        pieces = count;
        for (int k = count - 1; k >= 0; --k)
            work(k);
    });
    EXPECT_GT(pieces, 1);
    EXPECT_EQ(made, expected.toUtf8());
    EXPECT_EQ(platform::gridtotext(grid), expected);
}

// A link cell keeps its markup for Copy, and a click on it (not on a
// plain cell) reports its target.
TEST(ResultGrid, LinkCellsReportTheirTargetWhenClicked)
{
    ResultGrid grid;
    grid.setsize(2, 8);
    grid.setcell(0, 7, "plain");
    grid.setlink(1, 7, "7", "Click");
    EXPECT_EQ(grid.cell(1, 7), "<a href=\"7\">Click</a>");
    EXPECT_TRUE(grid.islink(1, 7));
    EXPECT_FALSE(grid.islink(0, 7));
    EXPECT_EQ(gridtotext(grid.cells()).split("\r\n").value(7), "plain\t<a href=\"7\">Click</a>");

    QStringList clicks;
    QObject::connect(&grid, &ResultGrid::anchorclicked, [&](int c, int r, const QString &target) {
        clicks << QStringLiteral("%1,%2:%3").arg(c).arg(r).arg(target);
    });
    grid.resize(300, 300);
    const auto clickrow7 = [&grid] {
        for (int c : {0, 1}) {
            const QPointF at = grid.visualRect(grid.model()->index(7, c)).center();
            const QPointF global = grid.viewport()->mapToGlobal(at);
            for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
                QMouseEvent click(type, at, global, Qt::LeftButton,
                                  type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
                QCoreApplication::sendEvent(grid.viewport(), &click);
            }
        }
    };
    clickrow7();
    EXPECT_EQ(clicks, QStringList{"1,7:7"});

    // A cell dropped and added again is no link.
    grid.setsize(2, 1);
    grid.setsize(2, 8);
    EXPECT_FALSE(grid.islink(1, 7));

    // The link texts of a cell source are links as well.
    platform::setcellsource(grid, 2, 8, [](int c, int r) {
        return c == 1 ? platform::linktext(QString::number(r), "Click") : QStringLiteral("plain");
    });
    EXPECT_TRUE(grid.islink(1, 7));
    EXPECT_FALSE(grid.islink(0, 7));
    clicks.clear();
    clickrow7();
    EXPECT_EQ(clicks, QStringList{"1,7:7"});
}

} // namespace resultgrid_test
