/*
 * Embeds the selected rows in two dimensions, by the spectral method or UMAP, and shows the points
 * as a scatter and a table. execute only takes the selection and proposes neighbour counts; the
 * calculation waits for the Compute button, whose handler recompute checks the entries and starts
 * the background task. A finished run replaces result_ and shown_ together, and both tabs are
 * filled from that pair. The plot options redraw from it without computing again.
 */
#include "distance/umapUnit.h"

#include "analysis/graphpanel.h"
#include "distance/distanceinput.h"
#include "graph/graphUnit.h"
#include "analysis/ordinationplots.h"
#include "platform/entries.h"
#include "platform/formparts.h"
#include "platform/modal.h"
#include "platform/numberformat.h"
#include "platform/resultgrid.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace umapform {

QCheckBox *umapcheck(const char *name, const QString &caption) { return named(new QCheckBox(caption), name); }

} // namespace umapform

using namespace umapform;

TumapForm::TumapForm(QWidget *owner) : TtestForm(owner, QStringLiteral("umap.html"), 150)
{
    setObjectName(QStringLiteral("umapForm"));
    setWindowTitle(QStringLiteral("UMAP"));
    buildoptions();
    scatterPanel = new TgraphPanel(this, 461, 429);
    scatterPanel->setObjectName(QStringLiteral("TabItemScatter"));
    ellipseCheck = scatterPanel->addoption(umapcheck("ellipseCheck", QStringLiteral("95% ellipses")));
    convexCheck = scatterPanel->addoption(umapcheck("convexCheck", QStringLiteral("Convex hulls")));
    mstCheck = scatterPanel->addoption(umapcheck("mstCheck", QStringLiteral("Min. spanning tree")));
    labelsCheck = scatterPanel->addoption(umapcheck("labelsCheck", QStringLiteral("Row labels")));
    grouplabelsCheck = scatterPanel->addoption(umapcheck("grouplabelsCheck", QStringLiteral("Group labels")));
    for (QCheckBox *c : {ellipseCheck, convexCheck, mstCheck, labelsCheck, grouplabelsCheck})
        connect(c, &QCheckBox::toggled, this, &TumapForm::columnsplot);
    addtab(scatterPanel, QStringLiteral("Scatter plot"));
    TMSFMXGrid1 = named(new platform::ResultGrid, "TMSFMXGrid1");
    addtab(TMSFMXGrid1, QStringLiteral("Scores"));
    // buildoptions must have run by now, as it makes the button; before that the pointer is null.
    task.lock({recomputeButton});
    resize(720, 500);
}

void TumapForm::buildoptions()
{
    addoption(new QLabel(QStringLiteral("Similarity index")));
    corrCombo = addoption(distanceindexcombo());
    QGroupBox *method = addoption(radioGroup(
        QStringLiteral("Method"),
        {{"spectralRadio", QStringLiteral("Spectral embedding")}, {"umapRadio", QStringLiteral("UMAP")}}));
    // The buttons are found by object name, so these names must equal those given to radioGroup
    // above; a mismatch yields null, which methodchanged would dereference.
    spectralRadio = method->findChild<QRadioButton *>(QStringLiteral("spectralRadio"));
    umapRadio = method->findChild<QRadioButton *>(QStringLiteral("umapRadio"));
    auto entry = [this](const QString &caption, const char *name, const QString &text) {
        addoption(new QLabel(caption));
        return addoption(named(new QLineEdit(text), name));
    };
    embednEdit = entry(QStringLiteral("Embed neighbors:"), "embednEdit", QStringLiteral("50"));
    kernelCheck = addoption(umapcheck("kernelCheck", QStringLiteral("Embed kernel")));
    umapnEdit = entry(QStringLiteral("UMAP neighbors:"), "umapnEdit", QStringLiteral("15"));
    mindistEdit = entry(QStringLiteral("Min dist:"), "mindistEdit", QString::fromStdString(numfmt::fixed(0.2, 2)));
    iterEdit = entry(QStringLiteral("UMAP iterations:"), "iterEdit", QStringLiteral("100"));
    recomputeButton = addoption(named(new QPushButton(QStringLiteral("Compute")), "recomputeButton"));
    auto methodchanged = [this] {
        for (QLineEdit *e : {umapnEdit, mindistEdit, iterEdit})
            e->setEnabled(umapRadio->isChecked());
    };
    // One button's signal is enough: the two exclude each other, so choosing either one toggles
    // spectralRadio. The call below sets the state the window opens with.
    connect(spectralRadio, &QRadioButton::toggled, this, methodchanged);
    methodchanged();
    connect(recomputeButton, &QPushButton::clicked, this, &TumapForm::recompute);
}

// A repeated execute whose checks fail keeps the previous selection and results.
void TumapForm::execute()
{
    if (task.busy())
        return;
    // The rows go into a local pointer first because the size limit is tested after they are
    // taken; arr changes only once both checks have passed. 1000 rows are accepted, 1001 refused.
    std::shared_ptr<const Tmyarray> taken;
    if (!takedistancerows(taken, 2, QStringLiteral("At least 2 rows and 2 columns required")))
        return;
    if (taken->numrows > 1000) {
        platform::showError(QStringLiteral("UMAP handles maximum 1000 rows"));
        return;
    }
    arr = std::move(taken);
    // Counts typed for an earlier selection are overwritten here. For 20 rows both defaults are 20
    // / 2 + 1 = 11; for 300 rows they are 300 / 10 + 1 = 31 and 15.
    embednEdit->setText(QString::number(defaultembedneighbors(arr->numrows)));
    umapnEdit->setText(QString::number(defaultumapneighbors(arr->numrows)));
    show();
}

bool TumapForm::readoptions(Umapoptions &o) const
{
    if (!platform::readinteger(umapnEdit, o.umapneighbors) || !platform::readinteger(iterEdit, o.iterations) ||
        !platform::readinteger(embednEdit, o.embedneighbors) || !readdecimal(mindistEdit, o.mindist))
        return false;
    // The ranges hold for both methods, even for entries the spectral one does not use. Zero
    // iterations are allowed: the descent loop is then skipped and UMAP shows its spectral
    // starting points. An embedding count above n - 1 passes too, as umapcompute lowers it.
    if (o.embedneighbors < 1 || o.umapneighbors < 1 || o.iterations < 0 || o.mindist < 0) {
        platform::showError(QStringLiteral("Invalid numerical value"));
        return false;
    }
    o.umap = umapRadio->isChecked();
    o.kernel = kernelCheck->isChecked();
    return true;
}

void TumapForm::recompute()
{
    Umapoptions o;
    // The order matters: readoptions may show an error, so it is asked last and stays silent while
    // there is no selection or a run is busy.
    if (!arr || task.busy() || !readoptions(o))
        return;
    Distanceinput in = readdistanceinput(*arr, 1, arr->numcolumns, *corrCombo, this);
    std::shared_ptr<const Tmyarray> data = arr;
    task.start([in = std::move(in), o] { return umapcompute(in, o, &platform::BackgroundTask::cancelled); },
               [this, data](Umapresult r) {
                   if (const QString why = umapfailure(r.outcome); !why.isEmpty())
                       platform::showError(why);
                   if (r.outcome != Umapresult::Outcome::done)
                       return;
                   // Both members must be set before fillscores, which dereferences them without a
                   // check. A run that ends in another outcome has returned above, leaving the
                   // earlier result on show.
                   result_ = std::make_shared<const Umapresult>(std::move(r));
                   shown_ = data;
                   fillscores();
                   columnsplot();
               });
}

void TumapForm::fillscores()
{
    const Umapresult &r = *result_;
    platform::ResultGrid &g = *TMSFMXGrid1;
    g.beginupdate();
    g.setsize(3, r.n + 1);
    g.setcell(0, 0, QString());
    g.setcell(1, 0, QStringLiteral("Coord 1"));
    g.setcell(2, 0, QStringLiteral("Coord 2"));
    for (int i = 1; i <= r.n; ++i) {
        g.setcell(0, i, shown_->rownames.value(i - 1));
        for (int k = 1; k <= 2; ++k)
            g.setcell(k, i, numfmt::gen(r.y[i][k], 5, 2));
    }
    g.endupdate();
}

void TumapForm::columnsplot()
{
    if (scatterPanel->beginplot([this] { columnsplot(); }))
        scatterPanel->graph()->axes = true;
    grcontextP grc = scatterPanel->graph();
    grc->xlabeltext = QStringLiteral("Coordinate 1");
    grc->ylabeltext = QStringLiteral("Coordinate 2");
    grsetscale(grc);
    // An option can be toggled before the first result exists; the plot then has axes and labels
    // but no points.
    if (result_) {
        const Umapresult &r = *result_;
        TarrayD x(r.n + 1, 0.0), y(r.n + 1, 0.0);
        for (int i = 1; i <= r.n; ++i)
            x[i] = r.y[i][1], y[i] = r.y[i][2];
        const ordplot::Tscatteroptions o{ellipseCheck->isChecked(), convexCheck->isChecked(), mstCheck->isChecked(),
                                         labelsCheck->isChecked(), grouplabelsCheck->isChecked()};
        // The pair function gives the squared input distances, not those between the plotted
        // points. Squaring keeps the order of distances, which are not negative: 0.3 < 0.5 and
        // 0.09 < 0.25.
        ordplot::plotrowscatter(grc, x, y, *shown_, o, [&r](int i, int j) { return r.dist[i][j]; });
    }
    grautoscale(grc, true, true);
    scatterPanel->endplot();
}
