#pragma once
// The Plot menu's "Barchart/Boxplot": one symbol per selected column (or per
// group of one column) along a category axis: a bar or a dot of the mean
// with whiskers of the standard deviation or standard error, a box plot,
// jittered points, a violin, or combinations. The columns stand at 1 to K,
// or at the positions read from their first rows.

#include "plots/plotframe.h"

#include <vector>

class QGroupBox;
class QRadioButton;
class QSlider;
class RuntimeRandom;

// The plot types in the order of the "Plot type" list.
enum class BoxPlotType { Bar, Box, MeanWhisker, Jitter, BoxJitter, Violin, ViolinBox };

// Which option groups a plot type uses: the whiskers of the mean, the box
// (quartile method, notches, outliers) and the jitter.
struct BoxPlotOptions {
    bool whiskers, box, jitter;
};
BoxPlotOptions boxplotoptions(BoxPlotType type);

// One column as the box plot takes it: its present values from its first
// row, or from its second when the first gives its position, and its
// position (k, or the first row's value, missing when that is empty).
struct BoxColumn {
    TarrayD values;
    double position;
};
BoxColumn boxcolumn(const Tcolumn &column, int k, bool positionrow);

// The mean of the values and the half-lengths of its whiskers: the sample
// standard deviation and the standard error, 1.96 times longer for the 95%
// interval.
struct MeanWhiskers {
    double mean, stdev, stderror;
};
MeanWhiskers meanwhiskers(const TarrayD &values, bool interval95);

// Jittered positions of rows 1..rows around position: position + width
// (u - 0.5) jitter / 100, u the generator's next draws in [0, 1).
TarrayD jitterpositions(RuntimeRandom &generator, int rows, double position, double width, double jitter);

// The violin outline of the values at position: 200 points up the right
// side of the Gaussian kernel density (its widest point 0.4 width from the
// centre) and back down the left side. Empty when the bandwidth is 0.
void violinoutline(const TarrayD &values, double position, double width, bool flip, std::vector<double> &xs,
                   std::vector<double> &ys);

class TboxplotForm : public TplotForm {
    Q_OBJECT
public:
    explicit TboxplotForm(QWidget *owner = nullptr);

    void execute() override;
    void columnsplot() override;

    QLabel *Label1 = nullptr;
    QComboBox *typeComboBox = nullptr;
    QGroupBox *GroupBox1 = nullptr;
    QCheckBox *stderrCheck = nullptr;
    QCheckBox *stdevCheck = nullptr;
    QGroupBox *GroupBox2 = nullptr;
    QRadioButton *onesigmaRadio = nullptr;
    QRadioButton *conf95Radio = nullptr;
    QCheckBox *notchCheck = nullptr;
    QCheckBox *outlierCheck = nullptr;
    QGroupBox *quartileGroup = nullptr;
    QRadioButton *roundingButton = nullptr;
    QRadioButton *interpolButton = nullptr;
    QLabel *jitterLabel = nullptr;
    QSlider *jitterTrack = nullptr;
    QLabel *widthLabel = nullptr;
    QSlider *widthTrack = nullptr;
    QCheckBox *flipCheck = nullptr;
    QCheckBox *xposCheck = nullptr;

private:
    QSlider *addslider(const char *name, int minimum, int maximum, int value);
    BoxPlotType type() const;
    void enableoptions();
    void plotmean(const BoxColumn &c, double w, TAlphaColor colour);
    void plotwhiskers(double x, double m, double e, double w);
    void plotbox(BoxColumn c, double w, TAlphaColor colour);
    void plotjitter(const Tcolumn &column, double x, double w, RuntimeRandom &generator);
    void plotviolin(const BoxColumn &c, double w, TAlphaColor colour);

    bool groupdata = false; // the columns are the groups of one column
};
