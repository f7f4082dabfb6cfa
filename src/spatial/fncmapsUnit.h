#pragma once
// Geometry > "Map": the selected rows on a map of the world (mapview.h):
// markers in the rows' symbols, circles of a radius in kilometres, or a
// polygon or line per group. Every option change draws the selection as it
// stands in the table then.

#include "platform/viewform.h"
#include "spatial/mapcontent.h"

class QRadioButton;
class QToolButton;
class TmapView;

namespace platform {
class TrackBar;
}

class TfncmapsForm : public TviewForm {
    Q_OBJECT
public:
    explicit TfncmapsForm(QWidget *owner = nullptr);

    void execute();
    void replot();
    // Copy has no action on the map.
    void copyButtonClick() override {}

    void minusButtonClick();
    void plusButtonClick();

    TmapView *TMSFNCMaps1 = nullptr;
    QRadioButton *pointsRadio = nullptr, *polygonRadio = nullptr, *lineRadio = nullptr;
    QRadioButton *RadioBlack = nullptr, *RadioRed = nullptr, *RadioBlue = nullptr, *RadioGreen = nullptr;
    platform::TrackBar *TMSFMXTrackBar1 = nullptr;
    QToolButton *minusButton = nullptr, *plusButton = nullptr, *helpButton = nullptr;

private:
    Mapmode mode() const;
    TAlphaColor pointcolour() const;

    TmyarrayP arr; // the latest copy of the selection
};
