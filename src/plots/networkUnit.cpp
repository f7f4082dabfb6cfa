#include "plots/networkUnit.h"

#include "graph/graphUnit.h"
#include "platform/entries.h"
#include "platform/modal.h"
#include "platform/numberformat.h"
#include "plots/busybar.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRandomGenerator>

TnetworkForm::TnetworkForm(QWidget *owner) : TplotForm(owner, 424, 450, QStringLiteral("network.html"))
{
    setObjectName(QStringLiteral("networkForm"));
    setWindowTitle(QStringLiteral("Network plot"));
    Panel2->setFixedWidth(216);
    Label19 = addlabel("Label19", QStringLiteral("Similarity index"));
    corrCombo = addoption(new QComboBox);
    corrCombo->setObjectName(QStringLiteral("corrCombo"));
    fillsimindexcombo(*corrCombo, simindexlist::master);
    Label1 = addlabel("Label1", QStringLiteral("Algorithm"));
    algoCombo = addoption(new QComboBox);
    algoCombo->setObjectName(QStringLiteral("algoCombo"));
    algoCombo->addItems({QStringLiteral("Circular"), QStringLiteral("Fruchterman-Reingold")});
    Label2 = addlabel("Label2", QStringLiteral("Edge cutoff (%):"));
    cutoffEdit = addoption(new QLineEdit(QStringLiteral("50")));
    cutoffEdit->setObjectName(QStringLiteral("cutoffEdit"));
    cutofftext = cutoffEdit->text();
    redrawButton = addoption(new QPushButton(QStringLiteral("Redraw")));
    redrawButton->setObjectName(QStringLiteral("redrawButton"));
    labelsCheck = addcheck("labelsCheck", QStringLiteral("Row labels"));
    scalenodesCheck = addcheck("scalenodesCheck", QStringLiteral("Scale nodes by no. edges"), true);
    edgelengthCheck = addcheck("edgelengthCheck", QStringLiteral("Scale edges by similarity"), true);
    TMSFMXProgressBar1 = addbusybar(Panel1, "TMSFMXProgressBar1", 100);
    task.setprogressbar(TMSFMXProgressBar1);
    resize(640, 490);

    connect(corrCombo, &QComboBox::currentIndexChanged, this, &TnetworkForm::recomputeandplot);
    connect(algoCombo, &QComboBox::currentIndexChanged, this, &TnetworkForm::recomputeandplot);
    connect(redrawButton, &QPushButton::clicked, this, &TnetworkForm::recomputeandplot);
    // Enter or leaving the edit takes a changed cutoff.
    connect(cutoffEdit, &QLineEdit::editingFinished, this, [this] {
        if (cutoffEdit->text() != cutofftext)
            cutoffEditChange();
    });
}

void TnetworkForm::execute()
{
    // A window run again keeps its graph and what was set for it; refused
    // data take the graph with them, so that nothing re-plots without data.
    if (!takearray(false)) {
        restart();
        return;
    }
    cutoff = 50;
    cutoffEdit->setText(QStringLiteral("50"));
    cutofftext = cutoffEdit->text();
    // A network of other rows, or one still computed for them, is not drawn.
    task.stop();
    pending = false;
    net = Network();
    if (arr->numrows < 2 || arr->numcolumns < 2) {
        platform::showError(QStringLiteral("At least 2 rows and 2 columns required"));
        restart();
        return;
    }
    // The similarity matrix, and an edge for each of its pairs.
    if (!platform::storeallowed(networkbytes(arr->numrows), QStringLiteral("a network of %1 rows").arg(arr->numrows))) {
        restart();
        return;
    }
    recompute();
    showplot();
}

void TnetworkForm::cutoffEditChange()
{
    cutofftext = cutoffEdit->text();
    double value;
    if (!numfmt::parse(cutofftext, value)) {
        platform::showError(QStringLiteral("Invalid value for cutoff"));
        return;
    }
    cutoff = value;
    recomputeandplot();
}

void TnetworkForm::recomputeandplot()
{
    if (arr)
        recompute();
}

bool TnetworkForm::circular() const { return algoCombo->currentIndex() == 0; }

void TnetworkForm::recompute()
{
    if (task.busy()) {
        pending = true;
        return;
    }
    NetworkRequest request;
    request.index = simindexat(simindexlist::master, corrCombo->currentIndex());
    request.data = arr->arr;
    request.M = arr->numrows;
    request.N = arr->numcolumns;
    request.datatypes = arr->datatypes;
    request.circular = circular();
    request.cutoff = cutoff;
    if (!request.circular) {
        // A new random start at every layout.
        QRandomGenerator *random = QRandomGenerator::global();
        request.startx.assign(request.M + 1, 0);
        request.starty.assign(request.M + 1, 0);
        for (int i = 1; i <= request.M; ++i) {
            request.startx[i] = random->generateDouble() - 0.5;
            request.starty[i] = random->generateDouble() - 0.5;
        }
    }
    task.start([request = std::move(request)] { return computenetwork(request); },
               [this](Network computed) { shownetwork(std::move(computed)); });
}

// A network asked for meanwhile follows at once: the one handed back,
// already outdated, is not drawn.
void TnetworkForm::shownetwork(Network computed)
{
    net = std::move(computed);
    if (std::exchange(pending, false))
        recompute();
    else
        replot();
}

void TnetworkForm::columnsplot()
{
    if (beginplot()) {
        grc->axes = false;
        grc->filledpoly = true;
    }
    grsetscale(grc);
    const bool scaled = scalenodesCheck->isChecked();
    const int M = net.M;
    for (int i = 1; i <= M; ++i)
        addbubble(grc, net.Vposx[i], net.Vposy[i], noderadius(net.circular, scaled, net.cardinality[i], net.maxcard, M),
                  arr->rowcolors[i], 0, false, 0);
    if (labelsCheck->isChecked())
        for (int i = 1; i <= M; ++i)
            addtext(grc, net.Vposx[i] + 0.05, net.Vposy[i], 2, arr->rowcolors[i], arr->rownames.value(i - 1), true);
    if (net.haveedges) {
        const std::vector<std::pair<int, int>> edges = networkedges(net.carr, M, net.cutoff);
        grc->grobjects.reserve(grc->grobjects.size() + edges.size());
        for (const auto &[i, j] : edges)
            addline(grc, net.Vposx[i], net.Vposy[i], net.Vposx[j], net.Vposy[j], 0, colors::Black, TStrokeDash::Solid,
                    edgewidth(net.carr[i][j], net.cutoff, edgelengthCheck->isChecked()));
    }
    grsetviewport(grc, -1.1, 1.1, -1.1, 1.1);
    endplot();
}
