#pragma once
// The "Spherical data / stereoplot" dialog: two columns of orientations
// (trend and plunge, dip azimuth and dip, or strike and dip) on a
// lower-hemisphere stereonet, with the mean direction, Bingham's test of
// uniformity and an optional Kamb density map and contours. Every option
// change redraws from the pairs taken at execute.

#include "analysis/testframe.h"
#include "spatial/pairintake.h"
#include "spatial/stereonet.h"

#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class TgraphPanel;

class TsphericalForm : public TtestForm {
    Q_OBJECT
public:
    explicit TsphericalForm(QWidget *owner = nullptr);

    void execute();
    void columnsplot();

    TgraphPanel *graphPanel = nullptr;
    QComboBox *formatCombo = nullptr, *projectCombo = nullptr, *smoothCombo = nullptr;
    QCheckBox *contourCheck = nullptr, *mapCheck = nullptr, *labelsCheck = nullptr, *meanCheck = nullptr,
              *planeCheck = nullptr;
    QLabel *meanLabel = nullptr, *sLabel = nullptr, *ssLabel = nullptr, *pLabel = nullptr;

private:
    void plotdata(const std::vector<stereo::Stereodatum> &data, int proj);
    void plotmean(double trend, double plunge, int proj);
    void plotdensity(const TarrayDD &data, int proj);

    TcolumnsP columns;
    ColumnPairs pairs;
};
