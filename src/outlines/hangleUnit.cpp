/*
 * Shows outline coefficients in a grid and the rebuilt shapes in a plot. A new selection enters
 * through execute, a changed option through compute; both reach startcompute, which runs the
 * computation in the background and then stores the rows and result, fills the grid and draws the
 * shape. Picking another shape or number of modes only redraws from the stored coefficients. rows_
 * and result_ are replaced together, so row names and coefficients belong to the same run.
 */
#include "outlines/hangleUnit.h"

#include "analysis/graphpanel.h"
#include "analysis/ordinationplots.h"
#include "graph/graphrecord.h"
#include "graph/graphviewport.h"
#include "outlines/hangleshape.h"
#include "platform/colors.h"
#include "platform/formparts.h"
#include "platform/modal.h"
#include "platform/numberformat.h"
#include "platform/resultgrid.h"

#include <QComboBox>
#include <QLabel>
#include <QSpinBox>
#include <QVBoxLayout>

namespace hangleform {

QComboBox *listof(const char *name, const QStringList &items, int selected)
{
    auto *c = named(new QComboBox, name);
    c->addItems(items);
    // Selected before the caller connects the signal, so the default starts no computation.
    c->setCurrentIndex(selected);
    return c;
}

// The smoothing passes of the items of smoothCombo.
constexpr int smoothingpasses[] = {0, 1, 5, 10, 20, 30};

} // namespace hangleform

using namespace hangleform;

ThangleForm::ThangleForm(QWidget *owner) : TtestForm(owner, QStringLiteral("hangle.html"))
{
    setObjectName(QStringLiteral("hangleForm"));
    setWindowTitle(QStringLiteral("Hangle Fourier shape analysis"));
    buildcoefficienttab();
    buildshapestab();
    task.lock({startCombo, smoothCombo});
    resize(541, 409);
}

void ThangleForm::buildcoefficienttab()
{
    QVBoxLayout *column = nullptr;
    QWidget *page = ordplot::summarypage(coeffGrid, column, "TabItemCoeff", 160);
    coeffGrid->setObjectName(QStringLiteral("coeffGrid"));
    // The entry order must follow the values of Hanglestart, because startcompute casts the index
    // to it.
    startCombo = listof("startCombo",
                        {QStringLiteral("None"), QStringLiteral("2nd harmonic"), QStringLiteral("3rd harmonic"),
                         QStringLiteral("4th harmonic"), QStringLiteral("Match all (Hmatch)"),
                         QStringLiteral("Match all (Htree)")},
                        int(Hanglestart::Matchincremental));
    ordplot::addlabelled(column, QStringLiteral("Starting point normal.:"), startCombo);
    // Each entry stands for the value at the same index of smoothingpasses; the default index 2
    // means 5 passes.
    smoothCombo = listof("smoothCombo",
                         {QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("5"), QStringLiteral("10"),
                          QStringLiteral("20"), QStringLiteral("30")},
                         2);
    ordplot::addlabelled(column, QStringLiteral("Smooth at least N times:"), smoothCombo);
    column->addStretch(1);
    connect(startCombo, &QComboBox::currentIndexChanged, this, &ThangleForm::compute);
    connect(smoothCombo, &QComboBox::currentIndexChanged, this, &ThangleForm::compute);
    addtab(page, QStringLiteral("Coefficients"));
}

void ThangleForm::buildshapestab()
{
    shapesPanel = named(new TgraphPanel(this, 381, 346), "TabItemShapes");
    shapesPanel->addoption(new QLabel(QStringLiteral("Shape:")));
    shapeCombo = shapesPanel->addoption(named(new QComboBox, "shapeCombo"));
    shapesPanel->addoption(new QLabel(QStringLiteral("Modes:")));
    modeSpin = shapesPanel->addoption(named(new QSpinBox, "modeSpin"));
    modeSpin->setRange(1, hangleharmonics);
    modeSpin->setValue(5);
    connect(shapeCombo, &QComboBox::currentIndexChanged, this, &ThangleForm::drawshape);
    connect(modeSpin, &QSpinBox::valueChanged, this, &ThangleForm::drawshape);
    addtab(shapesPanel, QStringLiteral("Shapes"));
}

const std::vector<Hanglecoeffs> &ThangleForm::coefficients() const
{
    // A static empty vector gives callers a valid reference before the first result. A reference
    // into a result should not be kept, as a later run replaces that result.
    static const std::vector<Hanglecoeffs> none;
    return result_ ? result_->coeffs : none;
}

void ThangleForm::execute()
{
    TmyarrayP taken;
    if (!takearray(taken))
        return;
    // Read into a fresh object, so a refused selection leaves the rows and result on display
    // untouched.
    auto rows = std::make_shared<Hanglerows>();
    const QString refusal = takehanglerows(*taken, *rows);
    if (!refusal.isEmpty()) {
        platform::showError(refusal);
        return;
    }
    startcompute(std::move(rows), true);
}

void ThangleForm::compute()
{
    if (rows_)
        startcompute(rows_, false);
}

void ThangleForm::startcompute(std::shared_ptr<const Hanglerows> rows, bool fromexecute)
{
    // The combos are read here, not in the worker, which receives plain copies. For smoothing, the
    // clamp turns the index -1 of a combo without a selection into 0.
    const auto start = Hanglestart(startCombo->currentIndex());
    const int smoothing = smoothingpasses[std::clamp(smoothCombo->currentIndex(), 0, 5)];
    // The window shows while the outlines are computed, with its busy
    // indicator, so that it can be closed.
    if (fromexecute)
        show();
    task.start(
        [rows, start, smoothing] {
            auto r = std::make_shared<Hangleresult>(
                hanglecompute(*rows, start, smoothing, &platform::BackgroundTask::cancelled));
            for (const Hanglelog::Message &m : r->log.messages)
                platform::BackgroundTask::message(m.text, m.kind);
            return std::shared_ptr<const Hangleresult>(std::move(r));
        },
        [this, rows, fromexecute](std::shared_ptr<const Hangleresult> r) {
            // Stored only now, so that until the task has finished the grid and plot stay matched
            // to the earlier rows.
            rows_ = rows;
            result_ = std::move(r);
            // Only a new selection refills the combo, so a changed option keeps the chosen shape.
            // Blocked signals leave the drawing to the single call below.
            if (fromexecute) {
                const QSignalBlocker blocker(shapeCombo);
                shapeCombo->clear();
                shapeCombo->addItems(rows_->names);
                shapeCombo->setCurrentIndex(0);
            }
            fillgrid();
            drawshape();
        });
}

void ThangleForm::fillgrid()
{
    const std::vector<Hanglecoeffs> &c = result_->coeffs;
    const int rows = int(c.size());
    coeffGrid->beginupdate();
    // One name column plus a cosine and a sine column for each of 23 harmonics makes 47; harmonic
    // 2 is in columns 1 and 2, harmonic 24 in 45 and 46.
    coeffGrid->setsize(2 * hangleharmonics + 1, rows + 1);
    coeffGrid->setcell(0, 0, QString());
    for (int p = 0; p < hangleharmonics; ++p) {
        const QString n = QString::number(p + hanglefirstharmonic);
        coeffGrid->setcell(2 * p + 1, 0, QStringLiteral("cos ") + n);
        coeffGrid->setcell(2 * p + 2, 0, QStringLiteral("sin ") + n);
    }
    for (int r = 1; r <= rows; ++r) {
        coeffGrid->setcell(0, r, rows_->names.value(r - 1));
        for (int p = 0; p < hangleharmonics; ++p) {
            coeffGrid->setcell(2 * p + 1, r, numfmt::gen(c[r - 1][p].real(), 6, 2));
            coeffGrid->setcell(2 * p + 2, r, numfmt::gen(c[r - 1][p].imag(), 6, 2));
        }
    }
    coeffGrid->endupdate();
}

void ThangleForm::drawshape()
{
    const int item = shapeCombo->currentIndex();
    // An empty combo has index -1, so redraws requested before the first result end here.
    if (!result_ || item < 0 || item >= int(result_->coeffs.size()))
        return;
    if (shapesPanel->beginplot([this] { drawshape(); })) {
        shapesPanel->graph()->axes = false;
        shapesPanel->graph()->filledpoly = true;
    }
    grcontextP grc = shapesPanel->graph();
    grsetscale(grc);
    grc->title = QStringLiteral("Shape ") + QString::number(item + 1);
    const Hangleshape shape = rebuildoutline(result_->coeffs[item], modeSpin->value());
    if (!shape.error.isEmpty()) {
        // The plot is closed before the message is shown, so that beginplot has its endplot on
        // this path too.
        shapesPanel->endplot();
        platform::showError(shape.error);
        return;
    }
    grobject &polygon = grnewobject(grc, otype::Polygon, 0, 0, 0, 0, 0, colors::Blue);
    polygon.pointlistx = TpointList(std::vector<double>(shape.x));
    polygon.pointlisty = TpointList(std::vector<double>(shape.y));
    // Scaling follows the polygon, whose points set the extent; equal scales then keep the shape
    // from being stretched.
    grautoscale(grc, true, true);
    grequalscale(grc);
    shapesPanel->endplot();
}
