#pragma once
// The result grid of an analysis window: a read-only table of texts, each
// cell on a background colour of its own (white unless set), and a cell
// may be bold, centred or right-aligned, or merged with the cells to its
// right (a heading across the table). Row 0 and
// column 0 are ordinary cells (headings and labels), so copying the grid
// (gridtotext of cells()) and the test driver's dump include them. Cells are
// left-aligned; columns are 100 pixels wide and rows 20 high unless set,
// and a column grows to show the widest text it holds (at most 600 pixels),
// from the width setcolwidth gives it where that is set.
//
// A window that fills many cells does so between beginupdate and endupdate,
// so the grid repaints once; where the grid keeps its size (new results of
// an option) the view stays where it was scrolled.

#include "platform/cellstore.h"
#include "platform/colors.h"

#include <QTableView>
#include <map>
#include <memory>
#include <utility>
#include <vector>

class QPainter;
class ResultGridModel;

namespace platform {

// The background of a p value's cell: antique white below 0.05, white for
// every other p (0.05 itself and an undefined p included).
TAlphaColor ptint(double p);

// A colour swatch over a grid cell: the colour, inset by one pixel, and no
// text, since a colour's name or code written over it cannot be read. The
// grids keep the text in their cells for copying and editing.
void paintswatch(QPainter &painter, const QRect &cell, const QColor &colour);

class ResultGrid : public QTableView {
    Q_OBJECT
public:
    explicit ResultGrid(QWidget *parent = nullptr);

    int colCount() const;
    int rowCount() const;
    // New size; the cells inside both sizes keep their texts and colours.
    void setsize(int cols, int rows);
    void setcell(int c, int r, const QString &text);
    void setbackground(int c, int r, TAlphaColor colour);
    // A p value with precision significant digits on its tint (ptint).
    void setp(int c, int r, double p, int precision);
    // All cells at once, at their size, on white, unformatted.
    void setcells(const CellStore &cells);
    // Cell (c, r) merged with the cells to its right over cols columns.
    void setspan(int c, int r, int cols);
    void setbold(int c, int r, bool bold);
    // The horizontal alignment of the cell's text (left unless set).
    void setalignment(int c, int r, Qt::Alignment horizontal);

    // A swatch cell: a fill of the colour, inset by one pixel, that hides
    // the cell's text (Copy and the driver's dump still give the text).
    void setswatch(int c, int r, TAlphaColor colour);
    TAlphaColor swatch(int c, int r) const; // 0 when the cell shows its text
    // A white swatch crossed by its two diagonals in black (setswatch of
    // the cell takes the cross away).
    void setcrossed(int c, int r);
    bool crossed(int c, int r) const;
    // A link cell: its text is <a href="target">caption</a>, which Copy and
    // the driver's dump give; it shows the caption as a link, and a click on
    // it reports the target (anchorclicked).
    void setlink(int c, int r, const QString &target, const QString &caption);
    bool islink(int c, int r) const;
    // Row 0 becomes a header of the given height with its texts turned by
    // 90 degrees, reading upward; 0 restores an ordinary row.
    void setturnedheader(int height);
    // A column's least width, which stays through later changes of the
    // grid's size; wider texts widen it.
    void setcolwidth(int c, int width);

    // Single-row selection: a click selects its whole row, which the window
    // reads back; refilling the grid clears it.
    void setrowselection();
    int selectedrow() const; // -1 when no row is selected
    void selectrow(int r);

    QString cell(int c, int r) const;
    TAlphaColor background(int c, int r) const;
    const CellStore &cells() const;
    int span(int c, int r) const; // 1 for a cell not merged
    bool bold(int c, int r) const;
    Qt::Alignment alignment(int c, int r) const;

    void beginupdate();
    void endupdate();

    // Room for the columns up to MostWidthShown pixels and for the first rows
    // (at most 20): the window opens wide enough to show a table of a few
    // columns whole, and a wider one (species, grid nodes) scrolls rather
    // than taking the whole screen.
    static constexpr int MostWidthShown = 1000;
    QSize sizeHint() const override;

signals:
    void anchorclicked(int c, int r, const QString &target);

private:
    struct TextMeasure;
    const TextMeasure &measure() const;
    void fitlater();
    void fitcolumns();
    void cellclicked(const QModelIndex &at);
    void applysizes();
    void applyspans();

    ResultGridModel *model_;
    std::vector<int> colwidths_; // 0: the default width
    int turnedheight_ = 0;
    std::map<std::pair<int, int>, int> spans_; // (c, r) -> columns
    mutable std::shared_ptr<TextMeasure> measure_;
    bool fitpending_ = false;
    bool fitfromleast_ = false; // the pending fit follows a refill
};

} // namespace platform
