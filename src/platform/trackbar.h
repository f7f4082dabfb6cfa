#pragma once
// Controls that pick a number by dragging: a horizontal track bar over a
// range of real numbers, and a dial that picks an angle and shows it.

#include <QDial>
#include <QSlider>

namespace platform {

// A track bar from lowest to highest in steps of `resolution` (both ends
// whole multiples of it). Its integer slider value counts the steps from the
// lowest; position() is the number.
class TrackBar : public QSlider {
    Q_OBJECT
public:
    TrackBar(double lowest, double highest, double value, double resolution, QWidget *parent = nullptr);

    double position() const;
    // The nearest step within the range.
    void setPosition(double v);
    double lowest() const { return lowest_; }
    double highest() const { return highest_; }

signals:
    void positionChanged(double position);

private:
    double lowest_, highest_, resolution_;
    long first_; // lowest / resolution
};

// A dial of whole degrees from -180 to 180 that turns round without a stop
// and shows its value in its middle.
class AngleDial : public QDial {
    Q_OBJECT
public:
    explicit AngleDial(int degrees, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};

} // namespace platform
