/*
 * Maps real numbers onto the integer steps of a Qt slider, and draws an angle as a number over a
 * Qt dial. The slider stores only a step count, and setting and reading the position convert
 * through the same first step and resolution.
 */
#include "platform/trackbar.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

namespace platform {

TrackBar::TrackBar(double lowest, double highest, double value, double resolution, QWidget *parent)
    : QSlider(Qt::Horizontal, parent), lowest_(lowest), highest_(std::max(lowest, highest)), resolution_(resolution),
      first_(std::lround(lowest / resolution))
{
    // From 0.1 to 2 in steps of 0.1, first_ is 1 and the range is 0 to 19; slider value 19 reads
    // back as 20 * 0.1 = 2. The range must precede the position, which setValue would otherwise
    // clamp to the default range, and connecting last keeps the initial value from emitting
    // positionChanged.
    setRange(0, int(std::lround(highest_ / resolution_) - first_));
    setPosition(value);
    connect(this, &QSlider::valueChanged, this, [this] { emit positionChanged(position()); });
}

// A whole number of steps times the resolution: 2 rather than 0.1 + 1.9.
double TrackBar::position() const { return std::clamp(double(first_ + value()) * resolution_, lowest_, highest_); }

void TrackBar::setPosition(double v)
{
    // Infinities and NaN leave the slider where it is, since lround has no usable result for them.
    if (std::isfinite(v))
        setValue(int(std::lround(std::clamp(v, lowest_, highest_) / resolution_) - first_));
}

AngleDial::AngleDial(int degrees, QWidget *parent) : QDial(parent)
{
    // Set before the value: the default range starts at 0 and would clamp negative angles.
    setRange(-180, 180);
    setWrapping(true);
    setNotchesVisible(true);
    setValue(degrees);
}

void AngleDial::paintEvent(QPaintEvent *event)
{
    QDial::paintEvent(event);
    QPainter painter(this);
    painter.drawText(rect(), Qt::AlignCenter, QString::number(value()));
}

} // namespace platform
