/*
 * Shows one column of angles as a rose or arrow plot beside its statistics text. execute checks
 * the selection and keeps it, recompute hands a copy of the values to the background task, and
 * showresult stores what comes back and calls columnsplot. The axial and geographic options change
 * the converted angles, so they go through recompute, while the other options only redraw from the
 * stored result. hasresult guards that result: until showresult sets it, columnsplot draws
 * nothing. Within columnsplot, the largest bin count fixes the radius R to which grid, mean, rose
 * and arrows are all scaled.
 */
#include "spatial/circoneUnit.h"

#include "analysis/graphpanel.h"
#include "graph/graphellipses.h"
#include "graph/graphlines.h"
#include "graph/graphrose.h"
#include "graph/graphshapes.h"
#include "graph/graphtexts.h"
#include "graph/graphviewport.h"
#include "platform/colors.h"
#include "platform/formparts.h"
#include "platform/modal.h"
#include "platform/resultview.h"
#include "spatial/circular.h"

#include <QCheckBox>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QToolButton>

#include <cmath>
#include <numbers>

namespace circoneform {


double radians(double degrees) { return degrees * std::numbers::pi / 180.0; }

} // namespace circoneform

using namespace circoneform;

TcirconeForm::TcirconeForm(QWidget *owner) : TtestForm(owner, QStringLiteral("circ-onesample.html"))
{
    setObjectName(QStringLiteral("circoneForm"));
    setWindowTitle(QStringLiteral("Circular analysis, one sample"));

    // 405 is 385 plus 20, the proportion eventFilter keeps when the box is resized later.
    TabItemRose = named(new TgraphPanel(this, 385, 405), "TabItemRose");
    QGroupBox *plotType = TabItemRose->addoption(
        radioGroup(QStringLiteral("Plot type"), {{"roseRadio", QStringLiteral("Rose plot")},
                                                {"arrowRadio", QStringLiteral("Arrow plot")}}));
    QGroupBox *gridType = TabItemRose->addoption(radioGroup(
        QStringLiteral("Grid type"), {{"noneRadio", QStringLiteral("None")},
                                      {"coarseRadio", QStringLiteral("Coarse")},
                                      {"fineRadio", QStringLiteral("Fine")}}));
    roseRadio = plotType->findChild<QRadioButton *>(QStringLiteral("roseRadio"));
    arrowRadio = plotType->findChild<QRadioButton *>(QStringLiteral("arrowRadio"));
    noneRadio = gridType->findChild<QRadioButton *>(QStringLiteral("noneRadio"));
    coarseRadio = gridType->findChild<QRadioButton *>(QStringLiteral("coarseRadio"));
    fineRadio = gridType->findChild<QRadioButton *>(QStringLiteral("fineRadio"));
    fineRadio->setChecked(true);
    const auto check = [this](const char *name, const char *caption) {
        return TabItemRose->addoption(named(new QCheckBox(QString::fromUtf8(caption)), name));
    };
    orientCheck = check("orientCheck", "Axial (orientations)");
    geoCheck = check("geoCheck", "Geogr. convention");
    equalareaCheck = check("equalareaCheck", "Equal area");
    meanCheck = check("meanCheck", "Mean");
    countsCheck = check("countsCheck", "Counts");
    kdeCheck = check("kdeCheck", "Kernel density");
    TabItemRose->addoption(new QLabel(QStringLiteral("Plot bins:")));
    plotbinsEdit = TabItemRose->addoption(named(new QLineEdit(QStringLiteral("10")), "plotbinsEdit"));
    addtab(TabItemRose, QStringLiteral("Plot"));
    TMSFMXHTMLText1 = named(new platform::ResultText, "TMSFMXHTMLText1");
    addtab(TMSFMXHTMLText1, QStringLiteral("Statistics"), "TabItemStats");

    // Switching within a group toggles two buttons, one off and one on. Acting on the one turned
    // on gives a single redraw for each change.
    for (QRadioButton *radio : {roseRadio, arrowRadio, noneRadio, coarseRadio, fineRadio})
        connect(radio, &QRadioButton::toggled, this, [this](bool on) {
            if (on)
                columnsplot();
        });
    for (QCheckBox *box : {equalareaCheck, meanCheck, countsCheck, kdeCheck})
        connect(box, &QCheckBox::toggled, this, &TcirconeForm::columnsplot);
    // These two alter the angles themselves and not just their drawing: the result holds values
    // already converted and doubled for the old setting, so a redraw from it would not do.
    for (QCheckBox *box : {orientCheck, geoCheck})
        connect(box, &QCheckBox::toggled, this, &TcirconeForm::recompute);
    connect(plotbinsEdit, &QLineEdit::textEdited, this, &TcirconeForm::columnsplot);
    // recompute returns at once while the task is busy, so a change of either box during a run
    // would not be computed.
    task.lock({geoCheck, orientCheck});
    TabItemRose->PaintBox1->installEventFilter(this);
    resize(600, 520);
}

// The paint box keeps its height at its width plus 20.
bool TcirconeForm::eventFilter(QObject *watched, QEvent *event)
{
    // setFixedHeight causes another resize event. By then the height equals the width plus 20, so
    // the inner test fails and the chain ends. The event still goes on to the base class.
    if (watched == TabItemRose->PaintBox1 && event->type() == QEvent::Resize) {
        QWidget *box = TabItemRose->PaintBox1;
        if (box->height() != box->width() + 20)
            box->setFixedHeight(box->width() + 20);
    }
    return TtestForm::eventFilter(watched, event);
}

void TcirconeForm::execute()
{
    // A running task delivers its result to showresult, which draws it with the current columns.
    // Replacing them now would pair the old angles with another column's name and row colours.
    if (task.busy())
        return;
    TcolumnsP taken;
    if (!getcolumns(taken))
        return;
    if (taken->columnlist.size() != 1) {
        platform::showError(QStringLiteral("Please select one column"));
        return;
    }
    const Tcolumn &column = taken->columnlist[0];
    // circonesample requires at least one present value, so a column of missing codes alone is
    // refused here.
    bool any = false;
    for (int i = 1; i <= column.nall && !any; ++i)
        any = !ismissing(column.vec[i]);
    if (!any) {
        platform::showError(QStringLiteral("The selected column holds no values"));
        return;
    }
    if (const QString lost = circstat::lostdirection(*taken); !lost.isEmpty()) {
        platform::showError(lost);
        return;
    }
    // The members change only after every check has passed, so a refused selection leaves the
    // earlier plot and statistics usable. hasresult is cleared because origrow in the old result
    // refers to rows of the old column.
    columns = std::move(taken);
    hasresult = false;
    show();
    recompute();
}

// Starts again from the column's values, so the options never convert twice.
void TcirconeForm::recompute()
{
    if (!columns || task.busy())
        return;
    const Tcolumn &column = columns->columnlist[0];
    // Values and options are captured by value at the start, so the computation reads neither the
    // widgets nor the columns member while it runs.
    task.start([values = column.vec, nall = column.nall, axial = orientCheck->isChecked(),
                geographic = geoCheck->isChecked()] { return circonesample(values, nall, axial, geographic); },
               [this](CirconeResult computed) { showresult(std::move(computed)); });
}

void TcirconeForm::showresult(CirconeResult computed)
{
    // The result and its flag must be set before columnsplot, which returns early without them.
    result = std::move(computed);
    hasresult = true;
    TMSFMXHTMLText1->setmarkup(result.markup);
    columnsplot();
}

void TcirconeForm::columnsplot()
{
    bool ok = false;
    const int bins = plotbinsEdit->text().trimmed().toInt(&ok);
    // An empty or half-typed bin count, or one below 1, leaves the last plot standing instead of
    // raising an error at each keystroke.
    if (!hasresult || !ok || bins < 1)
        return;
    const bool axial = orientCheck->isChecked(), equalarea = equalareaCheck->isChecked();
    if (TabItemRose->beginplot([this] { columnsplot(); })) {
        grcontextP g = TabItemRose->graph();
        g->axes = false;
        g->polargrid = true;
        g->frame = false;
        g->title = columns->columnlist[0].name;
    }
    grcontextP grc = TabItemRose->graph();
    grsetscale(grc);
    // The rose counts both ends of an axis, so axial data use the 2n angles of vecd. The arrows
    // below use the n angles of vec, since one line through the centre already shows both ends.
    const TarrayD &data = axial ? result.vecd : result.vec;
    int maxcount = 0;
    // This call comes first for its maxcount, which must be known before the grid and the mean can
    // be sized.
    plotrose(grc, data, bins, equalarea, axial, false, true, false, false, maxcount);
    // The outer radius stands for the largest count and R2 for half of it. With equal area the
    // radius grows as the root of the count: a maxcount of 16 gives R = 4 and R2 = 2.83, not 2.
    double R = maxcount, R2 = maxcount / 2.0;
    if (equalarea) {
        R = std::sqrt(R);
        R2 = std::sqrt(R2);
    }
    R = std::max(R, 1e-9); // an empty rose still gets a viewport
    plotgrid(R, R2, maxcount);
    if (meanCheck->isChecked() && result.hasmean)
        plotmean(R);
    if (roseRadio->isChecked()) {
        plotrose(grc, data, bins, equalarea, axial, true, true, kdeCheck->isChecked(), countsCheck->isChecked(),
                 maxcount);
    } else {
        const Tcolumn &column = columns->columnlist[0];
        for (int i = 1; i <= result.n; ++i) {
            const double a = radians(result.vec[i]);
            // origrow counts within the column and rowcolors from the first row of the selection.
            // Row 3 of a column starting at 5, in a selection starting at 2, is row 3 + 5 - 2 = 6.
            // Rows without a colour entry are drawn black.
            const int row = result.origrow[i] + column.firstrow - columns->firstrow;
            const TAlphaColor colour =
                row >= 1 && row < int(columns->rowcolors.size()) ? columns->rowcolors[row] : colors::Black;
            const double inner = axial ? -R : 0;
            addline(grc, inner * std::cos(a), inner * std::sin(a), R * std::cos(a), R * std::sin(a), 1, colour,
                    TStrokeDash::Solid, -1);
        }
        if (kdeCheck->isChecked())
            plotrose(grc, data, bins, equalarea, axial, true, false, true, false, maxcount);
    }
    // The margin leaves room for the mean line and its arc at 1.2 R and the labels at 1.1 R.
    grfitviewport(grc, -1.25 * R, 1.25 * R, -1.25 * R, 1.25 * R);
    TabItemRose->endplot();
}

void TcirconeForm::plotgrid(double R, double R2, int maxcount)
{
    grcontextP grc = TabItemRose->graph();
    const bool geo = geoCheck->isChecked(), arrow = arrowRadio->isChecked();
    // With the choice "None" neither branch runs and no grid is added.
    if (coarseRadio->isChecked()) {
        addellipse(grc, 0, 0, R, R, 0, 0, colors::Grey, TStrokeDash::Solid, 0, false, true);
        if (!arrow)
            addellipse(grc, 0, 0, R2, R2, 0, 0, colors::Grey, TStrokeDash::Solid, 0, false, true);
        addline(grc, -R, 0, R, 0, 0, colors::Grey, TStrokeDash::Solid, -1);
        addline(grc, 0, -R, 0, R, 0, colors::Grey, TStrokeDash::Solid, -1);
        addtextcenter(grc, 1.1 * R, 0, 2, colors::Black, geo ? QStringLiteral("90") : QStringLiteral("0"), true);
        addtextcenter(grc, 0, 1.1 * R, 2, colors::Black, geo ? QStringLiteral("0") : QStringLiteral("90"), true);
    } else if (fineRadio->isChecked()) {
        for (int k = 0; k < 12; ++k) {
            // In an arrow plot the spokes shrink to ticks over the outer tenth of the radius,
            // leaving the inside to the arrows.
            const double a = k * std::numbers::pi / 6, inner = arrow ? 0.9 * R : 0;
            addline(grc, inner * std::cos(a), inner * std::sin(a), R * std::cos(a), R * std::sin(a), 0, colors::Grey,
                    TStrokeDash::Solid, -1);
            // The label is moved, not the spoke: geographic angles run clockwise from the top. For
            // k = 0 the label 0 stands at 90 degrees, and for k = 3 the label 90 stands at 0, on
            // the right.
            const double at = geo ? (3 - k) * std::numbers::pi / 6 : a;
            addtextcenter(grc, 1.1 * R * std::cos(at), 1.1 * R * std::sin(at), 2, colors::Black, QString::number(30 * k),
                          true);
        }
        // Rings stand at quarters of the largest count, so a maxcount of 8 gives 2, 4, 6 and 8, or
        // with equal area 1.41, 2, 2.45 and 2.83. An arrow plot keeps just the outer one, whose
        // radius equals R.
        for (int k = arrow ? 4 : 1; k <= 4; ++k) {
            double radius = k * maxcount / 4.0;
            if (equalareaCheck->isChecked())
                radius = std::sqrt(radius);
            addellipse(grc, 0, 0, radius, radius, 0, 0, colors::Grey, TStrokeDash::Solid, 0, false, true);
        }
    }
}

// The mean direction and its bootstrapped interval in red; with the
// geographic convention an angle a is drawn at 90 - a.
void TcirconeForm::plotmean(double R)
{
    grcontextP grc = TabItemRose->graph();
    const bool geo = geoCheck->isChecked(), axial = orientCheck->isChecked();
    const auto drawn = [geo](double a) { return geo ? 90 - a : a; };
    // Taking 90 - a reverses the order of the limits: 20 to 50 becomes 70 to 40, and the swap
    // restores 40 to 70. Without it the arc would be given its ends in the wrong order.
    double low = drawn(result.bconflow), high = drawn(result.bconfhigh);
    if (geo)
        std::swap(low, high);
    const double theta = drawn(result.theta);
    // One angle has no interval to draw.
    const bool interval = !std::isnan(low);
    if (interval)
        addarc(grc, radians(low), radians(high), 1.2 * R, 0, colors::Red, TStrokeDash::Solid);
    const double t = radians(theta);
    // An axis has two ends, so the interval is repeated half a turn away and the line runs through
    // the centre.
    if (axial) {
        if (interval)
            addarc(grc, radians(low + 180), radians(high + 180), 1.2 * R, 0, colors::Red, TStrokeDash::Solid);
        addline(grc, -1.2 * R * std::cos(t), -1.2 * R * std::sin(t), 1.2 * R * std::cos(t), 1.2 * R * std::sin(t),
                2, colors::Red, TStrokeDash::Solid, -1);
    } else {
        addline(grc, 0, 0, 1.2 * R * std::cos(t), 1.2 * R * std::sin(t), 2, colors::Red, TStrokeDash::Solid, -1);
    }
}
