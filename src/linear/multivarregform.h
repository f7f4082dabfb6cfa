#pragma once
// The frame of the dialogs that regress several dependent variables on one
// independent variable (multivarregression): the "Plot" tab with the line of
// one chosen dependent and its six numbers, the "Statistics" tab with R^2,
// MSE and the MANOVA, and the "Numbers" tab with the table in three views
// ("Slopes and intercepts", "Residuals", "Predictions"). A dialog computes,
// hands the result over with showregression, and "Variate", "Labels" and the
// table's view redraw from it without computing again.

#include "linear/linmultivar.h"
#include "numlib/records.h"
#include "platform/resultgrid.h"
#include "platform/resultview.h"
#include "plots/tabbedframe.h"

class QCheckBox;
class QComboBox;
class QLabel;

class TmultivarregForm : public TtabbedplotForm {
    Q_OBJECT
public:
    TmultivarregForm(QWidget *owner, int bitmapWidth, int bitmapHeight, const QString &helpPage);

    void columnsplot() override;
    void filltable();
    // The "Statistics" text of the shown result.
    QString resulttext() const;
    bool computed() const { return computed_; }

    QComboBox *varCombo = nullptr, *gridCombo = nullptr;
    QCheckBox *labelsCheck = nullptr;
    QLabel *slopeLabel = nullptr, *intLabel = nullptr, *erraLabel = nullptr, *errbLabel = nullptr, *rLabel = nullptr,
           *pLabel = nullptr;
    platform::ResultText *stat_HTMLText = nullptr;
    platform::ResultGrid *TMSFMXGrid1 = nullptr;

protected:
    // Shows r, computed on values (x in column 1, rows whose x is missing
    // there are left out), from the selection data: its names, symbols and
    // colours, and a "?" in the tables for the rows whose x it lacks and
    // among the residuals for the cells it lacks. The plot shows only the
    // points the selection holds, not cells filled in values.
    void showregression(TmyarrayP data, TarrayDD values, MultivarRegression r);

    const Tmyarray &data() const { return *orgarr; }
    const TarrayDD &values() const { return work; }
    const MultivarRegression &regression() const { return result; }

private:
    // The standard deviation of column c of the rows with an x: the
    // resolution of the intercepts and predictions of that variable.
    double spread(int c) const;
    // The slope (power 1) or intercept (power 0) of dependent column c at
    // the digits that give its line back wherever the data's x lie.
    QString linecoefficient(int c, double v, int power) const;

    TmyarrayP orgarr;
    TarrayDD work;
    MultivarRegression result;
    bool computed_ = false;
};
