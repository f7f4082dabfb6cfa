#pragma once
// The Plot menu's "Venn diagram": two or three sets drawn as circles whose
// areas and overlaps follow the sizes of the diagram's regions when
// "Proportional" is on, each region's number written in it, and the
// elements in no set shown, when asked, as a grey box around the circles
// whose area follows their count. The user types the region sizes into the
// table in one of these layouts:
//   2 rows x 2 columns: A and B, A only / B only, in no set;
//   1 column: A only, B only, A and B (3 rows), then in no set (4 rows);
//   1 column: A only, B only, A and B, C only, A and C, B and C, all three
//             (7 rows), then in no set (8 rows).
// "A and B" of three sets means in A and B but not in C.

#include "plots/plotframe.h"

// The region values of a selection.
struct Tvenndata {
    int numsets = 0;          // 2 or 3
    bool haveoutside = false; // the count in no set is given
    double values[7] = {};    // two sets: A only, B only, A and B
    double outside = 0;       // the count in no set
};
// Reads the region values of a selection of rows x columns, cell (i, j) in
// cell(i, j); false for a selection of any other shape.
bool venndata(int rows, int columns, const TarrayDD &cells, Tvenndata &data);

// Two circles: A of radius r1 at the origin, B of radius r2 at (d, 0).
struct Tvenn2circles {
    double r1 = 0, r2 = 0, d = 0;
};
// The circles for the sizes A only, B only and A and B (not negative; the
// dialog passes absolute values). Without overlap the circles lie apart by
// 0.1 r1; a set without elements of its own lies inside the other, touching
// its boundary. Three sizes of 0 give two circles of area 1, apart.
Tvenn2circles venn2circles(double aonly, double bonly, double ab);

// The "none" box of area `area` around circles that extend over width x
// height: as wide against high as the circles, but never narrower or lower
// than they are. An area of 0 gives the circles' extent.
void vennbox(double area, double width, double height, double &W, double &H);

class TvennForm : public TplotForm {
    Q_OBJECT
public:
    explicit TvennForm(QWidget *owner = nullptr);

    void execute() override;
    void columnsplot() override;

    QCheckBox *proportionalCheck = nullptr;
    QCheckBox *outsideboxCheck = nullptr;
    QCheckBox *numbersCheck = nullptr;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void plot2();
    void plot3();
    bool showbox() const;

    Tvenndata data;
};
