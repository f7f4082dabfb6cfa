#pragma once
// A number typed into an edit box or set with a slider that drops down below
// it (a "combo track bar"). The edit box is the control that carries the
// option's component name; the slider follows it over the same range.

#include <QWidget>

class QDoubleSpinBox;
class QSlider;
class QToolButton;

class TcomboTrackBar : public QWidget {
    Q_OBJECT
public:
    // The edit box shows decimals digits; the slider moves in 1/100 of the range.
    TcomboTrackBar(const char *name, double min, double max, double value, int decimals, QWidget *parent = nullptr);

    QDoubleSpinBox *edit = nullptr;

private:
    void dropdown();

    QToolButton *button_ = nullptr;
    QWidget *popup_ = nullptr;
    QSlider *slider_ = nullptr;
};
