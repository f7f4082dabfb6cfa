#pragma once
// The Plot menu's "Bubble plot": the rows of three columns as circles at
// (column 1, column 2) whose radius grows with column 3, or, with "Color
// map", circles of one size coloured on the graph's gradient by column 3;
// with row labels, the minimum spanning tree of the points and the groups'
// 95 % confidence ellipses. The ternary plot draws its bubbles the same way.

#include "plots/plotframe.h"

#include <vector>

class QDoubleSpinBox;

// The factor of a "Bubble size" track value v: 10^((v - 50) / 25), so 50
// gives 1 and each 25 units multiply by 10.
double bubblefactor(double v);

// Rows 1..n ordered by decreasing value (the missing value first), so that
// small bubbles are drawn over large ones.
std::vector<int> bubbleorder(const TarrayD &values, int n);

// The size values s[1..n] as bubbles use them: with subtract the smallest
// present value taken from each present value, then values below 0 set to 0;
// missing values stay missing. smin receives the smallest present value
// before the subtraction (the missing value when there is none), smax the
// largest value after it (0 at least).
void bubblesizes(TarrayD &s, bool subtract, double &smin, double &smax);

class TbubbleplotForm : public TplotForm {
    Q_OBJECT
public:
    explicit TbubbleplotForm(QWidget *owner = nullptr);

    void execute() override;
    void columnsplot() override;

    QCheckBox *labelsCheck = nullptr;
    QCheckBox *ellipseCheck = nullptr;
    QCheckBox *mstCheck = nullptr;
    QCheckBox *flipCheck = nullptr;
    QCheckBox *colorCheck = nullptr;
    QLabel *Label1 = nullptr;
    QDoubleSpinBox *bubbleComboTrackBar = nullptr;
    QCheckBox *subtractCheck = nullptr;
};
