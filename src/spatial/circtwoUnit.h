#pragma once
// The "Circular analysis, two samples" dialog: two columns of directions (or
// axial orientations) compared by the Watson-Williams and the
// Mardia-Watson-Wheeler tests, in one result text.

#include "analysis/testframe.h"

class QCheckBox;
namespace platform {
class ResultText;
}

class TcirctwoForm : public TtestForm {
    Q_OBJECT
public:
    explicit TcirctwoForm(QWidget *owner = nullptr);

    void execute();
    void compute();

    platform::ResultText *circtwo_HTMLText = nullptr;
    QCheckBox *orientationsCheck = nullptr;

private:
    TcolumnsP columns;
    TarrayD vec1, vec2;
    int n1 = 0, n2 = 0;
};
