#pragma once
// The "Paired Hotelling's test" dialog: Hotelling's T^2 of the differences
// of paired rows, with the exact sign-flip p for up to 16 pairs.

#include "analysis/tabletextform.h"

class TpairhotelForm : public TtabletextForm {
    Q_OBJECT
public:
    explicit TpairhotelForm(QWidget *owner = nullptr);
};
