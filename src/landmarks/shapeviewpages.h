#pragma once
// The pages that the component views of the shape analyses share: the
// scatter plot tab with its axis lists and overlays, the score and loading
// grids, and the scree plot tab with "Broken stick".

#include "analysis/ordinationplots.h"

class QCheckBox;
class QWidget;
class TgraphPanel;
namespace platform {
class ResultGrid;
}

struct Tshapeviewpages : public ordplot::Tpcascattercontrols {
    TgraphPanel *scatterPanel = nullptr, *screePanel = nullptr;
    platform::ResultGrid *TMSFMXGrid1 = nullptr, *TMSFMXGrid2 = nullptr;
    QCheckBox *brstickCheck = nullptr;

protected:
    // The pages, owned by dialog, their graphs of width x height (0: the
    // panel's default); the caller adds the scatter controls.
    void makepages(QWidget *dialog, int width = 0, int height = 0);
    // Empty grids and graphs, and no items in the axis lists.
    void clearpages();
};
