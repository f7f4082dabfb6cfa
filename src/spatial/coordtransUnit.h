#pragma once
// Geometry > "Map coordinate transformation": the selected rows converted
// between decimal degrees, degrees and minutes, degrees, minutes and
// seconds, UTM on four datums and the Swedish RT90 grid. The selection is
// kept while the window is open; Convert may be pressed again with other
// formats.

#include "analysis/testframe.h"

class QListWidget;
class QToolButton;

namespace platform {
class ResultGrid;
}

class TcoordtransForm : public TtestForm {
    Q_OBJECT
public:
    explicit TcoordtransForm(QWidget *owner = nullptr);

    void execute();
    void goButtonClick();

    QListWidget *fromListBox = nullptr;
    QListWidget *toListBox = nullptr;
    QToolButton *goButton = nullptr;
    platform::ResultGrid *outGrid = nullptr;

private:
    TmyarrayP arr;
};
