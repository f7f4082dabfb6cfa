#include "distance/neighjoinUnit.h"

#include "analysis/graphpanel.h"
#include "distance/cladeboot.h"
#include "distance/nexustree.h"
#include "graph/graphUnit.h"
#include "graph/graphcanvas.h"
#include "platform/entries.h"
#include "platform/formparts.h"
#include "platform/modal.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointF>
#include <QPushButton>

#include <algorithm>

namespace neighjoinform {

constexpr TAlphaColor njblue = 0xFF0000FFu;
constexpr TAlphaColor njblack = 0xFF000000u;

} // namespace neighjoinform

using namespace neighjoinform;

TneighjoinForm::TneighjoinForm(QWidget *owner) : TtestForm(owner, QStringLiteral("neighborjoin.html"))
{
    setObjectName(QStringLiteral("neighjoinForm"));
    setWindowTitle(QStringLiteral("Neighbour joining clustering"));
    graphPanel = new TgraphPanel(this, 391, 380, 160);
    // The room for the names is laid out anew at each size of the picture.
    graphPanel->scrollable([this](QSize visible) { return picturesize(visible); },
                           [this] {
                               if (graphPanel->graph() && !tips_.empty()) {
                                   placetree();
                                   graphPanel->endplot();
                               }
                           });
    TgraphPanel &p = *graphPanel;
    p.addoption(new QLabel(QStringLiteral("Similarity index")));
    corrCombo = p.addoption(distanceindexcombo());
    p.addoption(new QLabel(QStringLiteral("Root")));
    rootCombo = p.addoption(named(new QComboBox, "rootCombo"));
    rootCombo->addItem(QStringLiteral("Final branch"));
    p.addoption(new QLabel(QStringLiteral("Boot N:")));
    bootEdit = p.addoption(named(new QLineEdit(QStringLiteral("0")), "bootEdit"));
    recomputeButton = p.addoption(named(new QPushButton(QStringLiteral("Compute")), "recomputeButton"));
    flipCheck = p.addoption(named(new QCheckBox(QStringLiteral("Rotate tree")), "flipCheck"));
    saveButton = p.addoption(named(new QPushButton(QStringLiteral("Save Nexus")), "saveButton"));
    setview(graphPanel);
    connect(recomputeButton, &QPushButton::clicked, this, &TneighjoinForm::rerun);
    connect(flipCheck, &QCheckBox::toggled, this, &TneighjoinForm::replot);
    connect(saveButton, &QPushButton::clicked, this, &TneighjoinForm::saveButtonClick);
    task.lock({recomputeButton});
    resize(570, 420);
}

// A repeated execute whose checks fail keeps the previous selection and results.
void TneighjoinForm::execute()
{
    if (task.busy())
        return;
    if (!takedistancerows(arr, 1, QStringLiteral("At least 2 rows required")))
        return;
    rootCombo->clear();
    rootCombo->addItem(QStringLiteral("Final branch"));
    for (int i = 0; i < arr->numrows; ++i)
        rootCombo->addItem(arr->rownames.value(i));
    rootCombo->setCurrentIndex(0);
    rerun();
}

bool TneighjoinForm::readrequest(Njrequest &r)
{
    if (!platform::readinteger(bootEdit, r.bootn))
        return false;
    const simindex index = simindexat(simindexlist::master, corrCombo->currentIndex());
    QString refusal;
    if (r.bootn > 0 && arr->numrows > maxbootstraprows)
        refusal = QStringLiteral("Maximum 4095 rows in bootstrap mode");
    else if (r.bootn > 0 && (index == simindex::usersimilarity || index == simindex::userdistance))
        refusal = QStringLiteral("Cannot bootstrap a user-defined distance matrix");
    else if (r.bootn > 0 && index == simindex::mixed)
        refusal = QStringLiteral("Cannot bootstrap in mixed-distance mode");
    if (!refusal.isEmpty()) {
        platform::showError(refusal);
        bootEdit->setText(QStringLiteral("0"));
        return false;
    }
    r.in = readdistanceinput(*arr, 1, arr->numcolumns, *corrCombo, this);
    r.outgroup = rootCombo->currentIndex();
    r.rownames = arr->rownames;
    r.rowcolors = arr->rowcolors;
    return true;
}

void TneighjoinForm::rerun()
{
    if (!arr || task.busy())
        return;
    Njrequest r;
    if (!readrequest(r))
        return;
    std::shared_ptr<const Tmyarray> data = arr;
    // The window shows while the tree is made, with its busy indicator, so
    // that it can be closed; a run that fails leaves it as it was.
    const bool wasvisible = isVisible();
    show();
    task.start([r] { return njcompute(r, &platform::BackgroundTask::cancelled); },
               [this, data, wasvisible](Njresult result) {
                   if (!result.root) {
                       setVisible(wasvisible);
                       return; // the previous tree and picture stay
                   }
                   result_ = std::move(result);
                   data_ = data;
                   replot();
                   if (result_.failed)
                       setVisible(wasvisible);
               });
}

void TneighjoinForm::replot()
{
    if (!result_.root)
        return;
    const bool rotate = flipCheck->isChecked();
    if (graphPanel->beginplot([this] { replot(); })) {
        grcontextP grc = graphPanel->graph();
        grc->frame = false;
        grc->fixedlabels = true;
    }
    graphPanel->sizepicture();
    grcontextP grc = graphPanel->graph();
    grc->vertfontrotation = rotate ? 0 : 90;
    // The axis of the path length from the root is the tree's scale; the
    // other axis is hidden.
    const QString title = QStringLiteral("Distance");
    grc->xlabeltext = rotate ? title : QString();
    grc->ylabeltext = rotate ? QString() : title;
    grc->nohorizaxis = !rotate;
    grc->novertaxis = rotate;
    index_ = 0;
    tips_.clear();
    lowest_ = highest_ = 0;
    plotnode(*result_.root, 0);
    placetree();
    graphPanel->endplot();
    graphPanel->applypicture();
}

// The names stand at the tips and run away from the root; the path-length
// axis reaches far enough beyond the tips for each name to end inside the
// plot area (a name longer than two thirds of it is moved inside the
// picture by the drawing), however small the distances: the room in path
// length grows with the tree's height.
void TneighjoinForm::placetree()
{
    grcontextP grc = graphPanel->graph();
    const bool rotate = flipCheck->isChecked();
    if (rotate)
        grc->left = plotmargin; // no vertical axis to make room for
    grsetscale(grc);
    const double pixels = rotate ? grc->width : grc->height;
    TCanvas canvas(*grc->bitmap);
    canvas.setFont(grc->font, grc->fontsize);
    constexpr double gap = 4; // pixels between a name's end and the plot area's edge
    double span = highest_ - lowest_;
    for (const auto &[tip, name] : tips_) {
        const double room = std::min(canvas.textWidth(rotate ? QStringLiteral(" ") + name : name) + gap,
                                     pixels * 2 / 3);
        span = std::max(span, (tip - lowest_) / (1 - room / pixels));
    }
    const double end = lowest_ + (span > 0 ? span : 1);
    const int M = data_->numrows;
    if (rotate)
        grsetviewport(grc, lowest_, end, 0, M + 1);
    else
        grsetviewport(grc, 0, M + 1, lowest_, end);
}

// The subtree of node, whose path length from the root is y; with rotation
// each point (p, y) is drawn at (y, M + 1 - p).
void TneighjoinForm::plotnode(Njnode &node, double y)
{
    grcontextP grc = graphPanel->graph();
    const bool rotate = flipCheck->isChecked();
    const int M = data_->numrows;
    const auto at = [&](double p, double level) { return rotate ? QPointF(level, M + 1 - p) : QPointF(p, level); };
    lowest_ = std::min(lowest_, y);
    highest_ = std::max(highest_, y);
    if (node.isleaf()) {
        node.xpos = ++index_;
        tips_.push_back({y, node.name});
        if (rotate)
            addtext(grc, y, M + 1 - node.xpos, 1, node.color, QStringLiteral(" ") + node.name, true);
        else
            addtextrot(grc, node.xpos, y, 1, 0, node.color, node.name);
        return;
    }
    if (node.left->nodesabove > node.right->nodesabove) {
        plotnode(*node.left, y + node.lbranchlength);
        plotnode(*node.right, y + node.rbranchlength);
    } else {
        plotnode(*node.right, y + node.rbranchlength);
        plotnode(*node.left, y + node.lbranchlength);
    }
    node.xpos = (node.left->xpos + node.right->xpos) / 2;
    const double lx = node.left->xpos, rx = node.right->xpos;
    const auto line = [&](double p1, double y1, double p2, double y2) {
        const QPointF a = at(p1, y1), b = at(p2, y2);
        addline(grc, a.x(), a.y(), b.x(), b.y(), 1, njblue, TStrokeDash::Solid, -1);
    };
    line(lx, y, rx, y);
    line(lx, y, lx, y + node.lbranchlength);
    line(rx, y, rx, y + node.rbranchlength);
    if (result_.bootn > 0) {
        const QPointF m = at(node.xpos, y);
        addtext(grc, m.x(), m.y(), 1, njblack, QString::number(bootpercent(node.numrep, result_.bootn)), true);
    }
}

QSize TneighjoinForm::picturesize(QSize visible) const
{
    const int M = data_ ? data_->numrows : 0;
    const int length = marginlabellength(graphPanel->graph(), M, 10 * M + 100); // a line of the font a tip
    return flipCheck->isChecked() ? visible.expandedTo(QSize(0, length)) : visible.expandedTo(QSize(length, 0));
}

void TneighjoinForm::saveButtonClick()
{
    if (result_.root)
        savenexustree(njnewick(*result_.root));
}
