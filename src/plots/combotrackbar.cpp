/*
 * Pairs a spin box, which holds the value, with a slider in a popup window. The slider takes its
 * position from the edit box only when it drops down, and each slider move writes back to the edit
 * box at once.
 */
#include "plots/combotrackbar.h"

#include <QDoubleSpinBox>
#include <QHBoxLayout>
#include <QSignalBlocker>
#include <QSlider>
#include <QToolButton>

namespace {
constexpr int sliderSteps = 100;
}

TcomboTrackBar::TcomboTrackBar(const char *name, double min, double max, double value, int decimals, QWidget *parent)
    : QWidget(parent), edit(new QDoubleSpinBox(this)), button_(new QToolButton(this))
{
    edit->setObjectName(QLatin1String(name));
    edit->setDecimals(decimals);
    edit->setRange(min, max);
    edit->setValue(value);
    button_->setArrowType(Qt::DownArrow);
    button_->setToolTip(tr("Slider"));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(2);
    row->addWidget(edit, 1);
    row->addWidget(button_);

    popup_ = new QWidget(this, Qt::Popup);
    slider_ = new QSlider(Qt::Horizontal, popup_);
    slider_->setRange(0, sliderSteps);
    auto *inside = new QHBoxLayout(popup_);
    inside->setContentsMargins(4, 4, 4, 4);
    inside->addWidget(slider_);
    connect(button_, &QToolButton::clicked, this, &TcomboTrackBar::dropdown);
    connect(slider_, &QSlider::valueChanged, this, [this](int step) {
        edit->setValue(edit->minimum() + step * (edit->maximum() - edit->minimum()) / sliderSteps);
    });
}

void TcomboTrackBar::dropdown()
{
    const double range = edit->maximum() - edit->minimum();
    {
        // Signals are blocked so that opening the slider cannot round a typed value: over 0 to 10,
        // 3.14 puts the slider at step 31, which would otherwise write 3.1 back.
        const QSignalBlocker quiet(slider_);
        slider_->setValue(range > 0 ? qRound((edit->value() - edit->minimum()) / range * sliderSteps) : 0);
    }
    popup_->setFixedWidth(std::max(width(), 120));
    popup_->move(mapToGlobal(QPoint(0, height())));
    popup_->show();
}
