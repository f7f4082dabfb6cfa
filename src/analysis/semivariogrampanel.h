#pragma once
// The semivariogram page of a dialog: the classes of a pair list drawn with a
// model curve (or the histogram of the pair distances), the model's controls
// and its fit. Controls: modelCombo, nuggetEdit, rangeEdit, scaleEdit,
// optimButton, the "SSerror:" value, binsEdit, semiRadio and countRadio; the
// dialog names the paint box, the settings button and the SSerror label.
//
// Typed parameters take effect at once; a nugget, range or scale text that is
// not a number, a range not above 0 and a bin count outside 1..1000 leave the
// value. Texts the page writes itself are not read back.

#include "analysis/graphpanel.h"
#include "numlib/semivariogram.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

struct SemivariogramNames {
    const char *paintBox = "PaintBox1";
    const char *graphsetButton = "graphsetButton";
    const char *sserrorLabel = "r2Label";
    int width = 381, height = 345;
};

class TsemivariogramPanel : public TgraphPanel {
    Q_OBJECT
public:
    TsemivariogramPanel(QWidget *dialog, const SemivariogramNames &names);

    // A new pair list: 10 classes, the start values of the model shown in the
    // combo box, the page drawn.
    void setpairs(SemivarPairs pairs);
    bool specified() const { return current_.model >= 0; }
    // The model in use (model -1 before the first pair list).
    const SemivarModel &model() const { return current_; }
    int numbins() const { return numbins_; }
    const SemivarBins &bins() const { return bins_; }

    QComboBox *modelCombo = nullptr;
    QLineEdit *nuggetEdit = nullptr, *rangeEdit = nullptr, *scaleEdit = nullptr, *binsEdit = nullptr;
    QPushButton *optimButton = nullptr;
    QLabel *sserrorLabel = nullptr;
    QRadioButton *semiRadio = nullptr, *countRadio = nullptr;

private:
    void semicolumnsplot();
    void optimize();
    void showparameters(int digits);
    void takeparameter(QLineEdit *edit, double &value, bool positive);
    void takebins();

    SemivarPairs pairs_;
    SemivarBins bins_;
    SemivarModel current_;
    int numbins_ = 10;
    bool haspairs_ = false;
};
