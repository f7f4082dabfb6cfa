#pragma once
// The "Regular interpolation" window: shows the number of rows and their
// mean spacing, takes a new number of points or a new spacing and a method,
// and on "Apply" resamples the selected series evenly into the table.

#include "landmarks/reginterpol.h"
#include "platform/backgroundtask.h"
#include "platform/forms.h"

class QLabel;
class QLineEdit;
class QProgressBar;
class QRadioButton;

class TreginterpolForm : public Tform {
    Q_OBJECT
public:
    explicit TreginterpolForm(QWidget *owner = nullptr);

    // Reads the selection (missing cells become column means), orders it by
    // the first column and shows the window.
    void execute();

private:
    void nButtonClick();
    void dtButtonClick();
    InterpolationMethod method() const;
    // Resamples into `points` rows at spacing newdt on the window's task,
    // then writes them and closes.
    void compute(double newdt, double points);

    TmyarrayP arr;
    SortedSeries series;
    QLabel *nLabel, *dtLabel;
    QLineEdit *nEdit, *dtEdit;
    QRadioButton *nearestRadio, *quadRadio, *sincRadio;
    QProgressBar *progressBar;
    platform::BackgroundTask task{this};
};
