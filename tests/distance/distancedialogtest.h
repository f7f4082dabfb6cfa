#pragma once
// A distance window on a table of eight rows by four columns: opened on a
// selection, waited for while its background task runs, its index chosen.
#include "../analysis/dialogfixture.h"
#include "numlib/distances.h"

#include <QPushButton>

namespace distancetest {

template <class Form> class DistanceDialog : public DialogOnTable<Form> {
protected:
    void SetUp() override
    {
        DialogOnTable<Form>::SetUp();
        puteightbyfour(this->data);
    }
    void click(QPushButton *button)
    {
        button->click();
        this->wait();
    }
    void choose(simindex index)
    {
        this->form->corrCombo->setCurrentIndex(simindexposition(simindexlist::master, index));
    }
};

} // namespace distancetest
