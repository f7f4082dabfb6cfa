/*
 * Runs the nonlinear-fit window. A new selection or a changed option ends in compute, which fits
 * the selected model and, on success, replaces the stored fit and data, refreshes the labels and
 * redraws the graph. With the confidence box ticked it then starts the bootstrap in the
 * background, whose result adds the intervals and redraws the graph with the band. The flags
 * hasfit and hasboot tell the drawing code which of the stored results belong to the present
 * selection, so they must be set before columnsplot is called.
 */
#include "fitting/nonlinearUnit.h"

#include "graph/graphUnit.h"
#include "linear/modelcolors.h"
#include "numlib/random.h"
#include "platform/modal.h"
#include "platform/numberformat.h"
#include "plots/busybar.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QProgressBar>
#include <QStyle>
#include <QToolButton>

namespace nonlinearform {

// The picture of a model's formula in the list, drawn from its text.
QPixmap formulapicture(const QString &formula)
{
    // The picture is at least 150 pixels wide, the width of the list's icons, and grows with a
    // longer formula. The 8 extra pixels leave a margin of 4 on either side of the text, which is
    // drawn 4 pixels in from the left.
    QFont font;
    font.setItalic(true);
    const QFontMetrics metrics(font);
    QPixmap pixmap(std::max(150, metrics.horizontalAdvance(formula) + 8), metrics.height() + 6);
    pixmap.fill(Qt::white);
    QPainter painter(&pixmap);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(pixmap.rect().adjusted(4, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft, formula);
    return pixmap;
}

QLabel *nonlinearlabel(const char *name, const QString &text = {})
{
    auto *label = new QLabel(text);
    label->setObjectName(QLatin1String(name));
    return label;
}

} // namespace nonlinearform

using namespace nonlinearform;

// The widgets are created before the task locks them and before their signals are connected, as
// both need the finished pointers. Connecting last also means that filling the list cannot start a
// fit.
TnonlinearForm::TnonlinearForm(QWidget *owner)
    : TplotForm(owner, 504, 457, QStringLiteral("nonlinearfit.html"), 296), task(this)
{
    setObjectName(QStringLiteral("nonlinearForm"));
    setWindowTitle(QStringLiteral("Nonlinear fit"));
    resize(800, 497);
    addmodellist();
    zeroCheck = addoption(new QCheckBox(QStringLiteral("Zero constant")));
    zeroCheck->setObjectName(QStringLiteral("zeroCheck"));
    confCheck = addoption(new QCheckBox(QStringLiteral("95% confidence")));
    confCheck->setObjectName(QStringLiteral("confCheck"));
    addparameterrows();
    labelsCheck = addcheck("labelsCheck", QStringLiteral("Labels"));
    addoption(graphsetButton);

    TMSFMXProgressBar1 = addbusybar(Panel1, "TMSFMXProgressBar1", 100);
    task.setprogressbar(TMSFMXProgressBar1);
    // "Zero constant" is locked too: a change while the bootstrap runs
    // would leave the shown fit behind the option.
    task.lock({TMSFMXTableView1, confCheck, zeroCheck});

    // All three signals lead to the same slot, which drops their arguments and reads the state of
    // the controls itself. Toggling the confidence box therefore also refits.
    connect(TMSFMXTableView1, &QListWidget::currentRowChanged, this, &TnonlinearForm::optionChange);
    connect(zeroCheck, &QCheckBox::toggled, this, &TnonlinearForm::optionChange);
    connect(confCheck, &QCheckBox::toggled, this, &TnonlinearForm::optionChange);
}

void TnonlinearForm::addmodellist()
{
    addoption(nonlinearlabel("TableViewHeader", QStringLiteral("Function")));
    TMSFMXTableView1 = addoption(new QListWidget);
    TMSFMXTableView1->setObjectName(QStringLiteral("TMSFMXTableView1"));
    TMSFMXTableView1->setFixedHeight(273);
    TMSFMXTableView1->setIconSize(QSize(150, 24));
    // Items are appended in the order of the model ids, so the current row of the list is the
    // model id and needs no translation. Sorting or inserting rows would break compute.
    for (int id = 0; id < curvemodel::NonlinearCount; ++id) {
        const NonlinearModelText &t = nonlinearmodeltext(id);
        auto *item = new QListWidgetItem(QIcon(formulapicture(QString::fromUtf8(t.formula))),
                                         QString::fromUtf8(t.caption) + QLatin1Char('\n') +
                                             QString::fromUtf8(t.description));
        TMSFMXTableView1->addItem(item);
    }
    addoption(nonlinearlabel("TableViewFooter", QStringLiteral("scroll and select on the right")));
    // Wide enough for each picture beside its whole caption and description.
    int widest = 0;
    // Caption and description are two lines of one item text, so each is measured by itself and
    // the longest line of all items counts.
    for (int row = 0; row < TMSFMXTableView1->count(); ++row)
        for (const QString &line : TMSFMXTableView1->item(row)->text().split(QLatin1Char('\n')))
            widest = std::max(widest, TMSFMXTableView1->fontMetrics().horizontalAdvance(line));
    const int scrollbar = TMSFMXTableView1->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    TMSFMXTableView1->setMinimumWidth(TMSFMXTableView1->iconSize().width() + widest + scrollbar +
                                      2 * TMSFMXTableView1->frameWidth() + 24);
}

void TnonlinearForm::addparameterrows()
{
    auto *rows = new QWidget;
    auto *grid = new QGridLayout(rows);
    grid->setContentsMargins(0, 0, 0, 0);
    // These tables hold the addresses of the member pointers, so the loop can assign the members
    // themselves. The tables run in parallel: entry r of each belongs to parameter a, b, c or d.
    QLabel **captions[] = {&Label1, &Label2, &Label3, &Label5};
    QLabel **values[] = {&aLabel, &bLabel, &cLabel, &dLabel};
    QLabel **intervals[] = {&aconfLabel, &bconfLabel, &cconfLabel, &dconfLabel};
    static const char *const names[][3] = {{"Label1", "aLabel", "aconfLabel"},
                                           {"Label2", "bLabel", "bconfLabel"},
                                           {"Label3", "cLabel", "cconfLabel"},
                                           {"Label5", "dLabel", "dconfLabel"}};
    static const char *const letters[] = {"a:", "b:", "c:", "d:"};
    for (int r = 0; r < 4; ++r) {
        *captions[r] = nonlinearlabel(names[r][0], QLatin1String(letters[r]));
        *values[r] = nonlinearlabel(names[r][1]);
        *intervals[r] = nonlinearlabel(names[r][2]);
        (*intervals[r])->hide();
        grid->addWidget(*captions[r], r, 0);
        grid->addWidget(*values[r], r, 1);
        grid->addWidget(*intervals[r], r, 2);
    }
    grid->addWidget(new QLabel(QStringLiteral("Akaike ICc:")), 4, 0);
    grid->addWidget(aicLabel = nonlinearlabel("aicLabel"), 4, 1);
    grid->addWidget(new QLabel(QStringLiteral("R^2:")), 5, 0);
    grid->addWidget(R2Label = nonlinearlabel("R2Label"), 5, 1);
    addoption(rows);
}

// The new selection is taken and fitted before anything of the window
// changes: a refused one leaves the window as it was.
void TnonlinearForm::execute()
{
    // While the bootstrap runs, a new selection is ignored: its result would otherwise arrive
    // beside a fit it was not made for.
    if (task.busy())
        return;
    // Every new selection starts with the straight line. The list's signals are blocked while the
    // row is set, because optionChange would otherwise fit the earlier pairs before compute gets
    // the new ones.
    const bool fitted = fitnewselection(columns, [this](const XYPairs &data) {
        TMSFMXTableView1->blockSignals(true);
        TMSFMXTableView1->setCurrentRow(curvemodel::Linear);
        TMSFMXTableView1->blockSignals(false);
        return compute(data);
    });
    if (fitted)
        show();
}

// A model the data refuse leaves no fit on screen: the old one would stand
// under the new model's name.
void TnonlinearForm::optionChange()
{
    // The order of the tests matters: compute runs only when there are columns and no bootstrap is
    // running. When it succeeds it has already updated the window, so the code below handles the
    // refused fit alone.
    if (!columns || task.busy() || compute(pairs))
        return;
    // The emptied fit keeps the chosen model and option, so that currentfit() still agrees with
    // the controls. With hasfit false, columnsplot draws the points without curve or title.
    fit = NonlinearFit{};
    fit.model = std::max(0, TMSFMXTableView1->currentRow());
    fit.zero = zeroCheck->isChecked();
    hasfit = false;
    hasboot = false;
    for (QLabel *label : {aLabel, bLabel, cLabel, dLabel, aicLabel, R2Label})
        label->clear();
    showintervals(false);
    columnsplot();
}

bool TnonlinearForm::compute(const XYPairs &data)
{
    // The list reports row -1 when nothing is current; that becomes 0, the straight line.
    const int model = std::max(0, TMSFMXTableView1->currentRow());
    // The result goes into a local first, so a refusal leaves the stored fit, pairs and flags
    // untouched for the caller to deal with.
    NonlinearFit f = nonlinearfit(data.x, data.y, data.n, model, zeroCheck->isChecked());
    if (!f.ok) {
        if (!f.message.isEmpty())
            platform::showError(f.message);
        return false;
    }
    // Stopping at the evaluation limit is not a refusal: after the warning the parameters reached
    // are stored and shown like those of any other fit.
    if (f.evaluationLimit)
        platform::showWarning(QStringLiteral("The fit did not converge within the evaluation limit"));
    // From here on the new fit counts. An earlier bootstrap belongs to the old fit, so hasboot is
    // cleared before columnsplot, which would otherwise draw the old band around the new curve.
    fit = std::move(f);
    pairs = data;
    hasfit = true;
    hasboot = false;
    showparameters();
    showintervals(false);
    columnsplot();
    // The curve and parameters are already on screen at this point; the bootstrap only adds to
    // them later.
    if (confCheck->isChecked())
        startbootstrap();
    return true;
}

void TnonlinearForm::showparameters()
{
    const ShownParameters shown = shownparameters(fit.model, fit.zero);
    const bool visible[] = {shown.a, shown.b, shown.c, shown.d};
    // The Hill c is shown with its sign reversed: a fitted c of -2 appears as 2. The stored fit
    // keeps its own sign.
    const double values[] = {fit.a, fit.b, fit.model == curvemodel::Hill ? -fit.c : fit.c, fit.d};
    QLabel *captions[] = {Label1, Label2, Label3, Label5};
    QLabel *labels[] = {aLabel, bLabel, cLabel, dLabel};
    for (int r = 0; r < 4; ++r) {
        // Row r counts from 0, but nonlineardigits numbers the parameters from 1, hence r + 1.
        // Parameters the model lacks get a text too, but their labels are hidden.
        labels[r]->setText(numfmt::gen(values[r], nonlineardigits(fit, r + 1, 5), 2));
        labels[r]->setVisible(visible[r]);
        captions[r]->setVisible(visible[r]);
    }
    R2Label->setText(numfmt::gen(fit.R2, 4, 2));
    aicLabel->setText(numfmt::gen(fit.aicc, 5, 2));
}

// The interval texts are made from boot only when shown is true, so callers pass true only after a
// bootstrap has been stored. Otherwise the texts are emptied, so no old interval lingers.
void TnonlinearForm::showintervals(bool shown)
{
    const ShownParameters s = shownparameters(fit.model, fit.zero);
    const bool visible[] = {s.a, s.b, s.c, s.d};
    QLabel *labels[] = {aconfLabel, bconfLabel, cconfLabel, dconfLabel};
    for (int r = 0; r < 4; ++r) {
        labels[r]->setVisible(shown && visible[r]);
        labels[r]->setText(shown && visible[r] ? nonlinearinterval(fit, boot, r + 1) : QString());
    }
}

void TnonlinearForm::startbootstrap()
{
    // The work function captures copies of the data and the fit, so it reads no member of the
    // window while it runs.
    task.start(
        [x = pairs.x, y = pairs.y, n = pairs.n, f = fit] {
            return nonlinearbootstrap(x, y, n, f, runtimegenerator(), &platform::BackgroundTask::progress,
                                      &platform::BackgroundTask::cancelled);
        },
        [this](CurveBootstrap b) {
            // After an unsuccessful bootstrap hasboot stays false, as compute left it, and the
            // window keeps the fit without intervals or band.
            if (!bootstrapsucceeded(b))
                return;
            boot = std::move(b);
            hasboot = true;
            showintervals(true);
            columnsplot();
        });
}

void TnonlinearForm::columnsplot()
{
    // Without columns, or before a first fit has filled pairs, there is nothing to draw.
    if (!columns || pairs.n == 0)
        return;
    beginplot();
    grc->title = hasfit ? nonlineartitle(fit) : QString();
    grsetscale(grc);
    // The curve is added before the point symbols and row labels, and the automatic scaling comes
    // after everything has been added.
    if (hasfit)
        plotcurve();
    const Tcolumn &cx = columns->columnlist[0], &cy = columns->columnlist[1];
    plotpointsymbols(grc, cx.vec, cy.vec, 1, columns->rowsymbols, columns->rowcolors, false);
    plotrowlabels(grc, cx.vec, cy.vec, modelcolors::Labels, columns->rownames, labelsCheck->isChecked(), false);
    grautoscale(grc, true, true);
    endplot();
}

void TnonlinearForm::plotcurve()
{
    // The arrays are used from element 1, hence the extra element. The band is drawn over the same
    // xs, so boot.conflo and boot.confhi must hold their values for these very abscissae in the
    // same order.
    TarrayD xs(curvepoints + 1), ys(curvepoints + 1);
    for (int k = 1; k <= curvepoints; ++k) {
        xs[k] = curveabscissa(k, pairs.minx, pairs.maxx);
        ys[k] = nonlinearfitvalue(fit, xs[k]);
    }
    addpolyline(grc, xs, ys, 1, modelcolors::Fit, TStrokeDash::Solid, false);
    if (hasboot && confCheck->isChecked()) {
        addpolyline(grc, xs, boot.conflo, 1, modelcolors::Band, TStrokeDash::Solid, false);
        addpolyline(grc, xs, boot.confhi, 1, modelcolors::Band, TStrokeDash::Solid, false);
    }
}
