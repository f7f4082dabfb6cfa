#pragma once
// Multivariate > Clustering > "K-means": the selected rows in the number of
// clusters the user types in, by k-means on Euclidean distances (missing
// cells take their column's mean), listed with their cluster numbers.

#include "analysis/testframe.h"

#include <vector>

#include <QStringList>
namespace platform {
class ResultGrid;
}

class TkmeansForm : public TtestForm {
    Q_OBJECT
public:
    explicit TkmeansForm(QWidget *owner = nullptr);

    void execute();

    platform::ResultGrid *kmeansGrid = nullptr;

private:
    void fillgrid(const QStringList &names, const std::vector<int> &cluster);

    TmyarrayP arr; // the selection of the rows shown
};
