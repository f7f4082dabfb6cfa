#include "distance/similarityUnit.h"

#include "distance/similarityview.h"
#include "platform/formparts.h"
#include "platform/numberformat.h"
#include "platform/resultgrid.h"
#include "platform/resultgridsource.h"

#include <QComboBox>
#include <QLabel>

#include <algorithm>
#include <cmath>

TsimilarityForm::TsimilarityForm(QWidget *owner) : TtestForm(owner, QStringLiteral("similarity.html"), 170)
{
    setObjectName(QStringLiteral("similarityForm"));
    setWindowTitle(QStringLiteral("Similarity and distance indices"));
    simGrid = named(new platform::ResultGrid, "simGrid");
    setview(simGrid);
    addoption(new QLabel(QStringLiteral("Similarity or distance index")));
    corrCombo = addoption(distanceindexcombo(simindexlist::withgeographic));
    connect(corrCombo, &QComboBox::currentIndexChanged, this, &TsimilarityForm::recompute);
    resize(600, 420);
}

// A repeated execute whose checks fail keeps the previous selection and matrix.
void TsimilarityForm::execute()
{
    if (task.busy())
        return;
    if (!takedistancerows(arr, 0, QStringLiteral("At least two rows required")))
        return;
    show();
    recompute();
}

void TsimilarityForm::recompute()
{
    if (!arr)
        return;
    // A run of the index chosen before would show its matrix under the new
    // name: it stops, and the new index starts at once.
    task.stop();
    Distanceinput in = readdistanceinput(*arr, 1, arr->numcolumns, *corrCombo, this, simindexlist::withgeographic);
    std::shared_ptr<const Tmyarray> data = arr;
    task.start([in = std::move(in)] { return std::make_shared<const Similarityview>(similarityview(in)); },
               [this, data](std::shared_ptr<const Similarityview> view) {
                   const int n = data->numrows;
                   // Column c, row r shows entry (r, c); row 0 and column 0 the row names.
                   platform::setcellsource(*simGrid, n + 1, n + 1, [view, data](int c, int r) -> QString {
                       if (c == 0 || r == 0)
                           return c == r ? QString() : data->rownames.value(std::max(c, r) - 1);
                       if (view->failed)
                           return {};
                       const double v = view->matrix[r][c];
                       return std::isnan(v) ? QStringLiteral("NA") : numfmt::gen(v, 8, 2);
                   });
               });
}
