#pragma once
// The "Gridding (spatial interpolation)" dialog: points with z values from
// three columns interpolated onto a matrix by inverse distance weighting,
// thin-plate spline, multiquadric or kriging (after a trend surface), with
// the semivariogram of the residuals, the map, the matrix and the jackknife.
// Compute runs in the window's background task with the settings read when
// it starts.

#include "analysis/testframe.h"
#include "spatial/gridding.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class TgraphPanel;
class TsemivariogramPanel;
namespace platform {
class ResultGrid;
}

class TgriddingForm : public TtestForm {
    Q_OBJECT
public:
    explicit TgriddingForm(QWidget *owner = nullptr);

    void execute();
    void compute();

    QRadioButton *inverseRadio = nullptr, *splineRadio = nullptr, *multiRadio = nullptr, *krigingRadio = nullptr;
    QLineEdit *NNEdit = nullptr, *columnEdit = nullptr, *rowEdit = nullptr;
    QCheckBox *crossvalCheck = nullptr;
    QPushButton *computeButton = nullptr;
    TsemivariogramPanel *semivariogram = nullptr;
    TgraphPanel *plotPanel = nullptr;
    QCheckBox *dataCheck = nullptr, *labelsCheck = nullptr, *contourCheck = nullptr, *convexCheck = nullptr;
    QGroupBox *plotGroupBox = nullptr;
    QRadioButton *valuesRadio = nullptr, *stdRadio = nullptr;
    platform::ResultGrid *numbersGrid = nullptr, *crossvalGrid = nullptr;
    QLabel *mseLabel = nullptr;
    QProgressBar *TMSFMXProgressBar1 = nullptr;

private:
    QWidget *buildsettings();
    QWidget *buildcrossvalpage();
    bool readsettings(GriddingSettings &settings) const;
    void showresult(GriddingResult computed, int algorithm);
    // The kriging standard errors are shown, not the estimates.
    bool showingerrors() const;
    // The matrix shown: values or standard errors, missing when cropping
    // where the cell's centre (the map) or its node (the table) lies outside
    // the hull.
    TarrayDD shownmatrix(bool atnodes) const;
    void columnsplot();
    void fillnumbers();
    void fillcrossval();

    GriddingPoints points;
    TarrayD convexx, convexy;
    GriddingResult result;
    int resultalgorithm = inversedistance;
    bool computed = false;
};
