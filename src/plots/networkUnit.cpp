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
        task.stop();
        restart();
        return;
    }
    cutoff = 50;
    cutoffEdit->setText(QStringLiteral("50"));
    cutofftext = cutoffEdit->text();
    // A network of other rows, or one still computed or drawn for them, is
    // not drawn.
    task.stop();
    pending = drawing_ = false;
    net.reset();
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
    // A drawing under way is of the network this one replaces.
    if (task.busy() && !drawing_) {
        pending = true;
        return;
    }
    task.stop();
    drawing_ = false;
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
    net = std::make_shared<const Network>(std::move(computed));
    if (std::exchange(pending, false))
        recompute();
    else
        columnsplot();
}

namespace {

// What the drawing options and the rows give the graph of a network.
struct NetworkLook {
    bool labels = false, scalenodes = true, scaleedges = true;
    TarrayCol rowcolors; // from index 1
    QStringList rownames;
};

// The graph of the network, on the drawing's task: its nodes, their labels
// and its edges, looking at the task's cancel flag every few thousand
// edges; the edges move the progress bar up to half.
void addnetwork(grcontextP grc, const Network &net, const NetworkLook &look)
{
    constexpr size_t edgesbetweenpolls = 4096;
    grsetviewport(grc, -1.1, 1.1, -1.1, 1.1);
    const int M = net.M;
    for (int i = 1; i <= M; ++i)
        addbubble(grc, net.Vposx[i], net.Vposy[i], noderadius(net.circular, look.scalenodes, net.cardinality[i], net.maxcard, M),
                  look.rowcolors[i], 0, false, 0);
    if (look.labels)
        for (int i = 1; i <= M; ++i)
            addtext(grc, net.Vposx[i] + 0.05, net.Vposy[i], 2, look.rowcolors[i], look.rownames.value(i - 1), true);
    if (!net.haveedges)
        return;
    const std::vector<std::pair<int, int>> edges = networkedges(net.carr, M, net.cutoff);
    // The edges are one object: a drawing of millions of them is freed at
    // once when a close drops it.
    std::vector<SeriesSegment> segments;
    segments.reserve(edges.size());
    int shown = 0;
    for (size_t e = 0; e < edges.size(); ++e) {
        if (e % edgesbetweenpolls == 0) {
            if (platform::BackgroundTask::cancelled())
                return;
            if (const int percent = int(50 * e / edges.size()); percent > shown)
                platform::BackgroundTask::progress(shown = percent);
        }
        const auto [i, j] = edges[e];
        segments.push_back({net.Vposx[i], net.Vposy[i], net.Vposx[j], net.Vposy[j], colors::Black,
                            edgewidth(net.carr[i][j], net.cutoff, look.scaleedges)});
    }
    addlineseries(grc, std::move(segments), 0, TStrokeDash::Solid);
}

} // namespace

void TnetworkForm::columnsplot()
{
    // A network still computed is drawn when it is done; a drawing under way
    // gives way to this one.
    if (!arr || !net || (task.busy() && !drawing_))
        return;
    task.stop();
    if (!grc) {
        beginplot();
        grc->axes = false;
        grc->filledpoly = true;
    }
    const std::shared_ptr<GraphDrawing> picture = PaintBox1->detach();
    const NetworkLook look{labelsCheck->isChecked(), scalenodesCheck->isChecked(), edgelengthCheck->isChecked(),
                           arr->rowcolors, arr->rownames};
    drawing_ = true;
    task.start(
        [picture, network = net, look] {
            picture->make([&](grcontextP graph) { addnetwork(graph, *network, look); });
            return picture;
        },
        [this](std::shared_ptr<GraphDrawing> drawn) {
            drawing_ = false;
            PaintBox1->attach(*drawn);
        });
}
