#pragma once
// The "Quadrat counts" dialog: Morisita's dispersion test of one column of
// counts per quadrat, as one result text, computed on the window's task
// once it shows (the permutation rounds take long on large counts).

#include "analysis/tabletextform.h"

class TquadratcountForm : public TtabletextForm {
    Q_OBJECT
public:
    explicit TquadratcountForm(QWidget *owner = nullptr);
};
