#include "spatial/spatautocorrUnit.h"

#include "analysis/graphpanel.h"
#include "graph/graphpoints.h"
#include "graph/graphseries.h"
#include "graph/graphviewport.h"
#include "platform/entries.h"
#include "platform/formparts.h"
#include "platform/modal.h"
#include "platform/numberformat.h"
#include "platform/resultgrid.h"

#include <QToolButton>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

#include <cmath>

TspatautocorrForm::TspatautocorrForm(QWidget *owner) : TtestForm(owner, QStringLiteral("spatautocorr.html"))
{
    setObjectName(QStringLiteral("spatautocorrForm"));
    setWindowTitle(QStringLiteral("Spatial autocorrelation"));
    plotPanel = new TgraphPanel(this, 381, 345);
    critCheck = plotPanel->addoption(named(new QCheckBox(QStringLiteral("p<0.05 critical level")), "critCheck"));
    plotPanel->addoption(new QLabel(QStringLiteral("Bins:")));
    TMSFMXEdit1 = plotPanel->addoption(named(new QLineEdit(QString::number(MoranDefaultBins)), "TMSFMXEdit1"));
    auto *group = plotPanel->addoption(radioGroup(
        QStringLiteral("Plot"), {{"moranRadio", QStringLiteral("Moran's I")}, {"countsRadio", QStringLiteral("Distance counts")}}));
    moranRadio = group->findChild<QRadioButton *>(QStringLiteral("moranRadio"));
    countsRadio = group->findChild<QRadioButton *>(QStringLiteral("countsRadio"));
    connect(critCheck, &QCheckBox::toggled, this, &TspatautocorrForm::columnsplot);
    connect(TMSFMXEdit1, &QLineEdit::editingFinished, this, &TspatautocorrForm::calcbins);
    // A switch toggles both buttons, one off and one on; acting on the checked one alone draws
    // once.
    for (QRadioButton *radio : {moranRadio, countsRadio})
        connect(radio, &QRadioButton::toggled, this, [this](bool checked) {
            if (checked)
                columnsplot();
        });
    addtab(plotPanel, QStringLiteral("Plot"));
    TMSFMXGrid1 = named(new platform::ResultGrid, "TMSFMXGrid1");
    addtab(TMSFMXGrid1, QStringLiteral("Numbers"));
    resize(560, 440);
}

void TspatautocorrForm::execute()
{
    TmyarrayP taken;
    if (!takearray(taken))
        return;
    // Loaded into a local first, so a refused selection leaves the points and classes on show
    // untouched.
    MoranPoints loaded;
    QString message;
    if (!takemoranpoints(*taken, loaded, message)) {
        platform::showError(message);
        return;
    }
    points = std::move(loaded);
    // The classes of the data before must not stay on show: bins that these
    // points refuse give way to the default.
    if (!calcbins()) {
        // setText does not emit editingFinished, hence the explicit second call. The default is
        // within the limit for any number of points, as moranmostbins never returns less than it:
        // 4 points make only 6 pairs but may still have 10 bins.
        TMSFMXEdit1->setText(QString::number(MoranDefaultBins));
        calcbins();
    }
    show();
}

// A bins text that is not a whole number, or more classes than the points
// can fill (a typing slip would ask for memory for each of them), leaves the
// classes as they were.
bool TspatautocorrForm::calcbins()
{
    int bins = 0;
    // The edit can finish before any points are loaded; there is nothing to sort then.
    if (points.n == 0 || !platform::readinteger(TMSFMXEdit1, bins))
        return false;
    // For 20 points the limit is 20 * 19 / 2 = 190 bins.
    if (const int most = moranmostbins(points.n); bins > most) {
        platform::showError(QStringLiteral("At most %1 bins for %2 points").arg(most).arg(points.n));
        return false;
    }
    // A number below 1 is raised to 1 there, so later code must use classes.numbins and not the
    // text. With a largest distance of 100 and 10 bins, class 2 holds distances from 5 to below 15
    // and class 10 ends below 95, so the counts need not add up to all pairs.
    classes = moranclasses(points, bins);
    columnsplot();
    fillgrid();
    return true;
}

void TspatautocorrForm::columnsplot()
{
    // Also reached from the option signals before the first classes exist.
    if (classes.numbins == 0)
        return;
    if (plotPanel->beginplot([this] { columnsplot(); }))
        plotPanel->graph()->xlabeltext = QStringLiteral("Distance");
    grcontextP grc = plotPanel->graph();
    const bool moran = moranRadio->isChecked();
    grc->ylabeltext = moran ? QStringLiteral("Moran I") : QStringLiteral("Number of point pairs");
    grsetscale(grc);
    grc->xlabels = false;
    if (moran) {
        // Empty classes leave no dot.
        TarrayD x{0}, I{0};
        for (int t = 1; t <= classes.numbins; t++)
            if (classes.binNvec[t] > 0) {
                x.push_back(classes.bindvec[t]);
                I.push_back(classes.binsvec[t]);
            }
        plotxydots(grc, x, I, 0xFF000000, false);
        if (critCheck->isChecked()) {
            // No point on the line where the level is not defined.
            TarrayD critical = classes.bincrit;
            // A negative variance gives NaN, while empty classes already carry missingcode; after
            // this both look the same to the line. Done on a copy, so the table still sees the
            // original values.
            for (double &c : critical)
                if (std::isnan(c))
                    c = missingcode;
            addpolyline(grc, classes.bindvec, critical, 1, 0xFFFF0000, TStrokeDash::Dash, false);
        }
    } else
        plotxydots(grc, classes.bindvec, classes.binNvec, 0xFF0000FF, false);
    grautoscale(grc, true, true);
    grc->xscalestart = 0;
    if (!moran)
        grc->yscalestart = 0;
    grsetscale(grc);
    plotPanel->endplot();
}

void TspatautocorrForm::fillgrid()
{
    const int m = classes.numbins;
    TMSFMXGrid1->beginupdate();
    // Row 0 holds the headings, so class t stands in row t.
    TMSFMXGrid1->setsize(4, m + 1);
    const QString heads[] = {QStringLiteral("Lag class"), QStringLiteral("Average dist."), QStringLiteral("Moran I"),
                             QStringLiteral("p<0.05 critical")};
    for (int c = 0; c < 4; c++)
        TMSFMXGrid1->setcell(c, 0, heads[c]);
    for (int t = 1; t <= m; t++) {
        TMSFMXGrid1->setcell(0, t, QString::number(t));
        // An empty class has its centre as distance, not an average: with classes 2 wide, an empty
        // class 3 holds 4. The table therefore shows NA for the distance too. A class with pairs
        // but an undefined level shows NA in the last column only.
        const bool empty = classes.binNvec[t] == 0;
        const double values[] = {classes.bindvec[t], classes.binsvec[t], classes.bincrit[t]};
        for (int c = 0; c < 3; c++)
            TMSFMXGrid1->setcell(c + 1, t,
                                 empty || std::isnan(values[c]) ? QStringLiteral("NA")
                                                                : numfmt::gen(values[c], 5));
    }
    TMSFMXGrid1->endupdate();
}
