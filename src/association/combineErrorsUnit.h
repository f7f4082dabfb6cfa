#pragma once
// Univariate > Combine errors: two columns, a measured value and its
// standard deviation per row; their inverse-variance weighted mean with its
// standard error, and a histogram of the values under the average of the
// measurements' normal densities. Bins, range and flip redraw the graph.

#include "analysis/testframe.h"
#include "numlib/arrays.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QSpinBox;
class TgraphPanel;

class TcombineErrorsForm : public TtestForm {
    Q_OBJECT
public:
    explicit TcombineErrorsForm(QWidget *owner = nullptr);

    void execute();
    void columnsplot();

    TgraphPanel *graphPanel = nullptr;
    QSpinBox *binsSpin = nullptr;
    QLineEdit *startEdit = nullptr, *endEdit = nullptr;
    QCheckBox *flipCheck = nullptr;
    QLabel *meanLabel = nullptr, *stdLabel = nullptr;

private:
    void rangeEdited(QLineEdit *edit, double &bound);
    void showoptions();

    QString valuename;       // the first column's name
    TarrayD vec1, vec2;      // values and standard deviations, [1..n]
    int numbins = 2;
    double startbin = missingcode, endbin = missingcode;
    double spread = 0; // the standard deviation of the values: the resolution of the mean and the bin edges
    QLineEdit *typing = nullptr; // the range edit being typed in, left as typed
};
