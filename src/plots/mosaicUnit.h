#pragma once
// The Plot menu's "Mosaic plot": a contingency table of counts as vertical
// strips whose widths follow the column totals, each cut into stacked
// rectangles whose heights follow the counts within it, one colour per row
// category; with three factors the mosaic is split again into horizontal
// blocks. The table is given as two columns of counts, or as one column of
// counts whose rows are classified by two or three group columns.
//
// The layout is in world units in which the mosaic without its gaps is
// 100 wide and 100 high; a gap a separates strips, rectangles and blocks.

#include "plots/plotframe.h"

#include <vector>

class QGroupBox;
class QRadioButton;
class QSlider;

// One cell of the table: its category in each factor (p = 1 with two
// factors) and its count.
struct MosaicCell {
    int i = 0, j = 0, p = 1;
    double count = 0;
};

struct MosaicTable {
    int dims = 2;               // factors: 2 or 3
    int N1 = 0, N2 = 0, N3 = 1; // categories of each factor
    bool grouplayout = false;   // read from group columns
    QStringList names1, names2, names3;
    std::vector<MosaicCell> cells; // one per data row; absent combinations have none
};

// The table of the selection, or the message that refuses it. Two columns:
// rows by columns. One column: the counts of rows classified by two or three
// group columns, each combination at most once; rows with a missing group
// take no part. Missing counts count as 0; negative counts are refused,
// naming their rows.
QString mosaictable(const Tmyarray &arr, MosaicTable &table);

enum class MosaicAnnotation { None, Given, Percent };

struct MosaicRect {
    double x1, y1, x2, y2; // (x1, y1) top left, y2 = y1 - height
    int colour;            // index into the palette, from 0
};
struct MosaicText {
    double x, y;
    QString text;
    bool rotated; // a row or block label, turned
    int layer;
};
struct MosaicLayout {
    std::vector<MosaicRect> rects;
    std::vector<MosaicText> texts;
    int colours = 0; // palette entries: one per row category (per third-factor group)
    double xstart = 0, xend = 0, ystart = 0, yend = 0;
};

// The rectangles, texts and viewport of the mosaic with gap a. A cell whose
// height is not positive is left out with hidezero, its gap still taken.
// A strip, block or table whose total is 0 has no width and no heights.
MosaicLayout mosaiclayout(const MosaicTable &table, double a, MosaicAnnotation annotation, bool hidezero);

class TmosaicForm : public TplotForm {
    Q_OBJECT
public:
    explicit TmosaicForm(QWidget *owner = nullptr);

    void execute() override;
    void columnsplot() override;

    QSlider *spacingTrack = nullptr;
    QLabel *Label1 = nullptr;
    QGroupBox *GroupBox1 = nullptr;
    QRadioButton *noneRadio = nullptr;
    QRadioButton *givenRadio = nullptr;
    QRadioButton *percentRadio = nullptr;
    QCheckBox *hidezeroCheck = nullptr;

    int dims = 0, N1 = 0, N2 = 0, N3 = 0;

private:
    MosaicTable table_;
};
