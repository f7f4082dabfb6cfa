// The Mantel correlogram dialog on series in small units: the axes of its
// correlogram, spectrum and scalogram label every tick with its value.
#include "../graph/drawnaxes.h"
#include "../table/tabletest.h"
#include "analysis/graphpanel.h"
#include "timeseries/mantelcorrUnit.h"

#include <QPointer>

namespace mantelcorrUnit_test {

using namespace tabletest;

// Lake Huron's levels (feet, 1875 to 1886) and the yearly sunspot numbers of
// those years, both in units of 1e-9: ten ticks read "0.00" on the
// correlogram's similarity axis.
TEST(MantelcorrDialog, AxisLabelsShowTheirTicksInSmallUnits)
{
    const std::vector<double> huron = {580.38, 581.86, 580.97, 580.8, 579.79, 580.39,
                                       580.42, 580.82, 581.4,  581.32, 581.44, 581.68};
    const std::vector<double> sunspots = {17.0, 11.0, 12.2, 3.4, 6.0, 32.3, 54.3, 59.7, 63.7, 63.5, 52.2, 25.4};
    std::vector<double> a, b;
    for (size_t i = 0; i < huron.size(); ++i) {
        a.push_back(huron[i] * 1e-9);
        b.push_back(sunspots[i] * 1e-9);
    }
    TmainData data;
    putNumbers(data, 1, 1, a);
    putNumbers(data, 2, 1, b);
    selectCells(data, 1, 1, 2, 12);
    QPointer<TmantelcorrForm> f = new TmantelcorrForm;
    f->execute();
    ASSERT_TRUE(f->isVisible()) << testsupport::modal().messages().join("; ").toStdString();
    for (TgraphPanel *panel : {f->TabItemPlot, f->TabItemSpectrum, f->TabItemScalogram})
        if (panel->graph())
            graphtest::expectaxesshowticks(panel->graph(), panel->objectName().toStdString());
    delete f;
}

} // namespace mantelcorrUnit_test
