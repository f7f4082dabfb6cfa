/*
 * Asks for a cluster count, clusters the selected rows and lists each row beside its cluster
 * number. The selection stays in a local until clusters exist and only then replaces the member.
 * Matrix rows, matrix columns and the cluster vector count from 1, row names from 0.
 */
#include "distance/kmeansUnit.h"

#include "distance/kmeans.h"
#include "numlib/geometry.h"
#include "numlib/random.h"
#include "platform/entries.h"
#include "platform/formparts.h"
#include "platform/modal.h"
#include "platform/resultgrid.h"

#include <cmath>

TkmeansForm::TkmeansForm(QWidget *owner) : TtestForm(owner, QStringLiteral("kmeans.html"))
{
    setObjectName(QStringLiteral("kmeansForm"));
    setWindowTitle(QStringLiteral("K-means clustering"));
    kmeansGrid = named(new platform::ResultGrid, "kmeansGrid");
    setview(kmeansGrid);
    resize(360, 420);
}

// A selection refused at any step is released; the rows shown stay.
void TkmeansForm::execute()
{
    TmyarrayP taken;
    if (!takearray(taken))
        return;
    TarrayDD &x = taken->arr;
    fillcolmeans(x);
    for (int i = 1; i <= taken->numrows; ++i)
        for (int j = 1; j <= taken->numcolumns; ++j)
            if (std::isnan(x[i][j])) // a column without a known value
                x[i][j] = 0;
    QString answer;
    if (!platform::ui().inputQuery(QStringLiteral("K-means clustering"), QStringLiteral("Number of clusters:"), answer) ||
        answer.isEmpty())
        return;
    int nc = 0;
    if (!platform::readinteger(answer, nc))
        return;
    if (nc < 2 || nc > 100) {
        platform::showError(QStringLiteral("The number of clusters must be from 2 to 100"));
        return;
    }
    const int n = taken->numrows, d = taken->numcolumns;
    // Equality is refused too: 5 items in 5 clusters stop here, while 6 items go on.
    if (n <= nc) {
        platform::showError(QStringLiteral("Need more items than clusters"));
        return;
    }
    const Kmeansresult r = kmeans(x, n, d, nc, runtimegenerator());
    // A failure text does not end the run by itself. It is shown, and the list is still filled
    // when cluster numbers came with it.
    if (!r.failure.isEmpty())
        platform::showError(r.failure);
    if (r.cluster.empty())
        return;
    arr = std::move(taken);
    fillgrid(arr->rownames, r.cluster);
    show();
}

void TkmeansForm::fillgrid(const QStringList &names, const std::vector<int> &cluster)
{
    platform::ResultGrid &g = *kmeansGrid;
    // Element 0 is unused, so 6 elements mean 5 items. An empty vector would give -1, which is why
    // execute returns before calling with one.
    const int n = int(cluster.size()) - 1;
    g.beginupdate();
    g.setsize(2, n + 1);
    g.setcolwidth(0, 150);
    g.setcolwidth(1, 150);
    g.setcell(0, 0, QStringLiteral("Item"));
    g.setcell(1, 0, QStringLiteral("Cluster"));
    for (int i = 1; i <= n; ++i) {
        // value gives an empty string past the end of the list, so a missing name leaves a blank
        // cell.
        g.setcell(0, i, names.value(i - 1));
        g.setcell(1, i, QString::number(cluster[i]));
    }
    g.endupdate();
}
